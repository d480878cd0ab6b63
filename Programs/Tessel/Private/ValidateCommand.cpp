// tessel validate: compiles the schema once (documents it refers to come from --resource files
// and --resource-dir folders, never from the network), then validates each file, or each line of
// each file with --lines, and reports every error as a line or in one JSON document.

#include "ValidateCommand.h"

#include "CommandInput.h"
#include "CommandOutput.h"
#include "Dom/JsonObject.h"
#include "TesselJsonSchema.h"
#include "TesselPlugin.h"

namespace
{
/// What --resource and --resource-dir map: a URI to a file, or a URI prefix to a folder.
struct FMapping
{
    // Compared case-sensitively: the whole URI for a file, its beginning for a folder.
    FString Uri;
    // For a folder, the rest of the URI is appended to this after a slash.
    FString Path;
    bool bFolder = false;
};

/// Splits URI=PATH at its first '='; false when either side is empty.
bool SplitMapping(const FString& Text, bool bFolder, FMapping& OutMapping)
{
    // The first '=' decides, so a path may contain '=' but a URI may not: "urn:a=b=c.json" maps
    // "urn:a" to "b=c.json". OutMapping is left untouched when the text is refused.
    int32 Equals = INDEX_NONE;
    if (!Text.FindChar(TEXT('='), Equals) || Equals == 0 || Equals == Text.Len() - 1)
    {
        return false;
    }
    OutMapping.Uri = Text.Left(Equals);
    OutMapping.Path = Text.RightChop(Equals + 1);
    OutMapping.bFolder = bFolder;
    return true;
}

/// Whether a path below a --resource-dir stays below it: no empty, "." or ".." segment, no
/// backslash, so a reference cannot reach a file outside the folder.
bool StaysBelow(const FString& Relative)
{
    // An empty rest means the URI is the prefix itself, which names the folder and no file in it.
    if (Relative.IsEmpty() || Relative.Contains(TEXT("\\")))
    {
        return false;
    }
    TArray<FString> Segments;
    // Passing false keeps empty segments, so "a//b", "/a" and "a/" each yield one and are refused
    // below. A --resource-dir prefix therefore has to include its own trailing slash: with prefix
    // "urn:s", the URI "urn:s/a.json" leaves "/a.json", which is refused, while prefix "urn:s/"
    // leaves "a.json".
    Relative.ParseIntoArray(Segments, TEXT("/"), false);
    for (const FString& Segment : Segments)
    {
        if (Segment.IsEmpty() || Segment.Equals(TEXT(".")) || Segment.Equals(TEXT("..")))
        {
            return false;
        }
    }
    return true;
}

/// Hands the validator the files the command line maps URIs to.
class FMappedLoader : public IJsonSchemaLoader
{
public:
    // Searched from the front, so the order in which ValidateDocuments adds them is their
    // precedence.
    TArray<FMapping> Mappings;
    /// The first file that a mapping names but that cannot be read, for the error message.
    FString Failure;

    // Tries the mappings in order and returns the text of the first one that both matches and can
    // be read. False means that no mapping could supply the URI.
    bool Load(const FString& Uri, FString& OutText) override
    {
        for (const FMapping& Mapping : Mappings)
        {
            FString File;
            // The case rule is spelled out for StartsWith below in particular, because the
            // engine's default there ignores case and would let a differently cased prefix match.
            if (!Mapping.bFolder && Uri.Equals(Mapping.Uri, ESearchCase::CaseSensitive))
            {
                File = Mapping.Path;
            }
            else if (Mapping.bFolder && Uri.StartsWith(Mapping.Uri, ESearchCase::CaseSensitive) &&
                     StaysBelow(Uri.RightChop(Mapping.Uri.Len())))
            {
                // With prefix "urn:s/" mapped to "schemas", the URI "urn:s/a/b.json" reads
                // "schemas/a/b.json".
                File = Mapping.Path + TEXT("/") + Uri.RightChop(Mapping.Uri.Len());
            }
            else
            {
                continue;
            }
            FString Error;
            // An unreadable file does not end the search: a later mapping that also matches, such
            // as a folder whose prefix covers the same URI, still gets its turn.
            if (ReadInputText(File, OutText, Error))
            {
                return true;
            }
            if (Failure.IsEmpty())
            {
                Failure = File + TEXT(": ") + Error;
            }
        }
        return false;
    }
};

// Ends the command before any document is checked. Each call in ValidateDocuments comes ahead of
// its first write to standard output, so a refused run leaves no partial results there.
ETesselExitCode Refuse(const FString& Message)
{
    WriteToStderr(TEXT("tessel validate: ") + Message + TEXT("\n"));
    return ETesselExitCode::BadInput;
}

/// One document's result, for --json.
TSharedPtr<FJsonObject> MakeResult(const FString& Name, bool bValid,
                                   const TArray<FSJsonSchemaError>& Errors)
{
    TArray<TSharedPtr<FJsonValue>> ErrorValues;
    for (const FSJsonSchemaError& Error : Errors)
    {
        // All four fields are set even for a file that could not be read or parsed; its three
        // locations are then empty strings and the message alone says what happened.
        const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
        Entry->SetStringField(TEXT("instanceLocation"), Error.InstanceLocation);
        Entry->SetStringField(TEXT("keywordLocation"), Error.KeywordLocation);
        Entry->SetStringField(TEXT("absoluteKeywordLocation"), Error.AbsoluteKeywordLocation);
        Entry->SetStringField(TEXT("error"), Error.Message);
        ErrorValues.Add(MakeShared<FJsonValueObject>(Entry));
    }
    const TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
    Result->SetStringField(TEXT("file"), Name);
    Result->SetBoolField(TEXT("valid"), bValid);
    // A valid document gets an empty array, so consumers can read "errors" without testing for it.
    Result->SetArrayField(TEXT("errors"), ErrorValues);
    return Result;
}

/// The documents of one input: the whole text, or each line that is not blank with --lines
/// (named FILE:LINE).
void SplitDocuments(const FString& Name, const FString& Text, bool bLines,
                    TArray<TPair<FString, FString>>& OutDocuments)
{
    if (!bLines)
    {
        OutDocuments.Add(TPair<FString, FString>(Name, Text));
        return;
    }
    int32 Start = 0;
    int32 Line = 1;
    // The loop runs one step past the last character, so the end of the text closes the final line
    // just as a newline does. The length test comes first in the condition below to keep that step
    // from indexing the text. For "{}\n\n[1]" the cuts fall at 2, 3 and 7, giving FILE:1 and
    // FILE:3.
    for (int32 Index = 0; Index <= Text.Len(); ++Index)
    {
        if (Index < Text.Len() && Text[Index] != TEXT('\n'))
        {
            continue;
        }
        const FString Document = Text.Mid(Start, Index - Start);
        // Trimming is for the test alone; the document keeps its own whitespace. A text with
        // nothing but blank lines adds no document at all.
        if (!Document.TrimStartAndEnd().IsEmpty())
        {
            OutDocuments.Add(
                TPair<FString, FString>(FString::Printf(TEXT("%s:%d"), *Name, Line), Document));
        }
        Start = Index + 1;
        // Counted for blank lines too, so the number in a name is the line's position in the file.
        ++Line;
    }
}

// Works in three stages: check the arguments, load and compile the schema, then go through the
// files. A failure in the first two refuses the whole run; a failure in the third belongs to one
// document, and the rest are still processed.
ETesselExitCode ValidateDocuments(const FTesselPlugin&, const FTesselArguments& Arguments)
{
    if (Arguments.Files.Num() == 0)
    {
        return Refuse(TEXT("FILE is missing"));
    }
    EJsonSchemaDraft Draft = EJsonSchemaDraft::E_Draft2020_12;
    if (Arguments.Draft.Equals(TEXT("7")))
    {
        Draft = EJsonSchemaDraft::E_Draft7;
    }
    else if (!Arguments.Draft.IsEmpty() && !Arguments.Draft.Equals(TEXT("2020-12")))
    {
        return Refuse(
            FString::Printf(TEXT("--draft takes 2020-12 or 7, not '%s'"), *Arguments.Draft));
    }
    // Standard input is used up by its first reader, so the schema and the files together may name
    // it once. A schema of "-" with one file "-" counts 2 and is refused before anything is read.
    int32 StandardInputs = Arguments.Schema.Equals(TEXT("-")) ? 1 : 0;
    for (const FString& File : Arguments.Files)
    {
        StandardInputs += File.Equals(TEXT("-")) ? 1 : 0;
    }
    if (StandardInputs > 1)
    {
        return Refuse(TEXT("standard input (-) can be read only once"));
    }
    FMappedLoader Loader;
    // One index runs over both lists, files first: with two resources and one folder, index 2 is
    // ResourceDirs[0]. Exact mappings thus come before prefixes in the loader and win when both
    // match.
    for (int32 Index = 0; Index < Arguments.Resources.Num() + Arguments.ResourceDirs.Num(); ++Index)
    {
        const bool bFolder = Index >= Arguments.Resources.Num();
        const FString& Text = bFolder ? Arguments.ResourceDirs[Index - Arguments.Resources.Num()]
                                      : Arguments.Resources[Index];
        FMapping Mapping;
        if (!SplitMapping(Text, bFolder, Mapping))
        {
            return Refuse(FString::Printf(TEXT("%s takes URI=%s, not '%s'"),
                                          bFolder ? TEXT("--resource-dir") : TEXT("--resource"),
                                          bFolder ? TEXT("DIR") : TEXT("FILE"), *Text));
        }
        Loader.Mappings.Add(Mapping);
    }

    FString SchemaText;
    FString Error;
    const FString SchemaName =
        Arguments.Schema.Equals(TEXT("-")) ? FString(TEXT("<stdin>")) : Arguments.Schema;
    if (!ReadInputText(Arguments.Schema, SchemaText, Error))
    {
        return Refuse(SchemaName + TEXT(": ") + Error);
    }
    const TSharedPtr<FJsonValue> Schema = FJsonSchemaSet::ParseValue(SchemaText, Error);
    if (!Schema.IsValid())
    {
        return Refuse(SchemaName + TEXT(": ") + Error);
    }
    FJsonSchemaSet Set;
    // The loader needs its full list of mappings before Compile, which is where references are
    // resolved. It is declared ahead of Set and so is destroyed after it.
    Set.SetLoader(&Loader);
    if (!Set.Compile(Schema, Draft, Error))
    {
        // The compile error may stem from a mapped file that could not be read, so the loader's
        // first such failure is added in parentheses.
        return Refuse(
            SchemaName + TEXT(": the schema is invalid: ") + Error +
            (Loader.Failure.IsEmpty() ? FString() : TEXT(" (") + Loader.Failure + TEXT(")")));
    }

    bool bAllValid = true;
    TArray<TSharedPtr<FJsonValue>> Results;
    for (const FString& File : Arguments.Files)
    {
        const FString Name = File.Equals(TEXT("-")) ? FString(TEXT("<stdin>")) : File;
        FString Text;
        TArray<TPair<FString, FString>> Documents;
        // Also carries a read failure into the loop below: errors present before a document is
        // parsed mean that its file was unreadable.
        TArray<FSJsonSchemaError> Errors;
        if (!ReadInputText(File, Text, Error))
        {
            FSJsonSchemaError Unreadable;
            Unreadable.Message = Error;
            Errors.Add(Unreadable);
            // A placeholder document with no text, so that the unreadable file is reported through
            // the same code as the others.
            Documents.Add(TPair<FString, FString>(Name, FString()));
        }
        else
        {
            SplitDocuments(Name, Text, Arguments.bLines, Documents);
        }
        for (const TPair<FString, FString>& Document : Documents)
        {
            bool bValid = false;
            // Skips parsing for the placeholder, which leaves bValid false and its read error in
            // place.
            if (Errors.Num() == 0)
            {
                const TSharedPtr<FJsonValue> Value =
                    FJsonSchemaSet::ParseValue(Document.Value, Error);
                if (Value.IsValid())
                {
                    bValid = Set.Validate(Value, Arguments.bAssertFormats, &Errors);
                }
                else
                {
                    FSJsonSchemaError NotJson;
                    NotJson.Message = Error;
                    Errors.Add(NotJson);
                }
            }
            // One invalid document settles the exit code, but the loop goes on so that the others
            // are reported too.
            bAllValid = bAllValid && bValid;
            if (Arguments.bJson)
            {
                Results.Add(MakeShared<FJsonValueObject>(MakeResult(Document.Key, bValid, Errors)));
            }
            else
            {
                FString Lines;
                for (const FSJsonSchemaError& Failure : Errors)
                {
                    Lines += Document.Key + TEXT(": ") + Failure.Message + TEXT("\n");
                }
                // Text output goes out document by document; a valid one contributes an empty
                // string.
                WriteToStdout(Lines);
            }
            // Must happen before the next document: leftover errors would make the next line look
            // unreadable, leaving it unparsed and reported with its predecessor's errors.
            Errors.Empty();
        }
    }
    // The results are printed once, after the last file, so the output is a single JSON document
    // even when there are none.
    if (Arguments.bJson)
    {
        const TSharedPtr<FJsonObject> Output = MakeShared<FJsonObject>();
        Output->SetArrayField(TEXT("results"), Results);
        WriteToStdout(PrintJsonDocument(Output));
    }
    // Invalid, unparsable and unreadable documents all share this one failure code.
    return bAllValid ? ETesselExitCode::Success : ETesselExitCode::Unreadable;
}
} // namespace

// Ties the command line to ValidateDocuments through member pointers into FTesselArguments. Each
// option names one target: a flag in the second place, a single text in the third, or a list in
// the last for the options that collect URI mappings. The fourth and fifth places are texts for
// options that take a value, and null for flags.
FTesselCommand GetValidateCommand()
{
    return {
        TEXT("validate"),
        TEXT("SCHEMA FILE"),
        &FTesselArguments::Schema,
        true,
        {{TEXT("--draft"), nullptr, &FTesselArguments::Draft, TEXT("2020-12|7"),
          TEXT("a draft, 2020-12 or 7")},
         {TEXT("--resource"), nullptr, nullptr, TEXT("URI=FILE"), TEXT("URI=FILE"),
          &FTesselArguments::Resources},
         {TEXT("--resource-dir"), nullptr, nullptr, TEXT("URI=DIR"), TEXT("URI=DIR"),
          &FTesselArguments::ResourceDirs},
         {TEXT("--assert-formats"), &FTesselArguments::bAssertFormats, nullptr, nullptr, nullptr},
         {TEXT("--lines"), &FTesselArguments::bLines, nullptr, nullptr, nullptr},
         {TEXT("--json"), &FTesselArguments::bJson, nullptr, nullptr, nullptr}},
        TEXT("validate JSON files against a JSON Schema"),
        TEXT("Validates each FILE (standard input for -) against the JSON Schema in SCHEMA\n"
             "(draft 2020-12 or draft 7: the schema's $schema says which, else --draft, else\n"
             "2020-12). Nothing is fetched from the network: a reference to another document\n"
             "needs --resource or --resource-dir, or names a built-in meta-schema.\n"
             "\n"
             "  --draft 2020-12|7        the draft when the schema's $schema names none\n"
             "  --resource URI=FILE      the document that URI names is FILE\n"
             "  --resource-dir URI=DIR   every URI under the prefix URI names the file at the\n"
             "                           same path under DIR (never above it)\n"
             "  --assert-formats         \"format\" fails values that do not match it\n"
             "  --lines                  each line of a file is one document (JSON Lines),\n"
             "                           named FILE:LINE; blank lines are skipped\n"
             "  --json                   one document: {\"results\": [{\"file\", \"valid\",\n"
             "                           \"errors\": [{\"instanceLocation\", \"keywordLocation\",\n"
             "                           \"absoluteKeywordLocation\", \"error\"}]}]}, one\n"
             "                           result per document in order\n"
             "\n"
             "Without --json each error is one line on standard output:\n"
             "FILE: /instance/pointer: message (FILE: message at the root).\n"
             "\n"
             "Exit codes: 0 every document is valid, 1 some document is invalid (or a file\n"
             "cannot be read or is not JSON), 2 a bad command line or an invalid schema,\n"
             "3 an internal failure.\n"),
        &ValidateDocuments,
        &FTesselArguments::Files};
}
