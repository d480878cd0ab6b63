// The schema nodes: each turns its plug-in values or texts into engine JSON values, compiles the
// schema into a set of its own (or the handle's), and returns what validation reports. An invalid
// schema or a text that is not JSON gives false, one error saying why, and one log line.

#include "ExtrasJsonValues.h"
#include "TesselExtrasBPLibrary.h"
#include "TesselJsonSchema.h"

namespace
{
// Records one failure in both places, the log and Errors. It returns false in every case, so that
// callers can end with "return Refuse(...)" or "succeeded || Refuse(...)". It adds to Errors
// without clearing it, which is why the nodes empty their list first. The location fields stay
// empty, as the message concerns no single place in a document.
bool Refuse(TArray<FSJsonSchemaError>& Errors, const FString& Message)
{
    UE_LOG(LogTemp, Warning, TEXT("TesselExtras: %s"), *Message);
    FSJsonSchemaError Error;
    Error.Message = Message;
    Errors.Add(Error);
    return false;
}

bool CompileInto(FJsonSchemaSet& Set, const TSharedPtr<FJsonValue>& Schema,
                 EJsonSchemaDraft DefaultDraft, TArray<FSJsonSchemaError>& Errors)
{
    FString Error;
    // The order matters: || runs Compile first, which fills Error, and builds the message only
    // when Compile has failed.
    return Set.Compile(Schema, DefaultDraft, Error) ||
           Refuse(Errors, TEXT("The schema is invalid: ") + Error);
}

/// The value of a text, or null with one error naming What.
TSharedPtr<FJsonValue> ParseOrRefuse(const FString& Text, const TCHAR* What,
                                     TArray<FSJsonSchemaError>& Errors)
{
    FString Error;
    TSharedPtr<FJsonValue> Value = FJsonSchemaSet::ParseValue(Text, Error);
    if (!Value.IsValid())
    {
        // Refuse's false is not needed here; callers recognise the failure by the invalid Value
        // returned below.
        Refuse(Errors, FString::Printf(TEXT("The %s is not JSON: %s"), What, *Error));
    }
    return Value;
}

// Gives a handle that is sure to have a set. An existing set is shared, not copied, so what the
// caller then adds or compiles also shows through the handle passed in and its copies. An empty
// handle gets a new set that the argument does not see, so the graph must go on with the returned
// handle.
FSJsonSchema WithSet(const FSJsonSchema& Schema)
{
    FSJsonSchema Result = Schema;
    if (!Result.Set.IsValid())
    {
        Result.Set = MakeShared<FJsonSchemaSet>();
    }
    return Result;
}

bool ValidateCompiled(const FSJsonSchema& Schema, const TSharedPtr<FJsonValue>& Document,
                      bool bAssertFormats, TArray<FSJsonSchemaError>& Errors)
{
    // An empty handle and one that has documents but no compiled schema are refused alike. The
    // pointer is tested first because IsCompiled is called through it.
    if (!Schema.Set.IsValid() || !Schema.Set->IsCompiled())
    {
        return Refuse(Errors, TEXT("The schema handle holds no compiled schema."));
    }
    return Schema.Set->Validate(Document, bAssertFormats, &Errors);
}
} // namespace

bool UTesselExtrasBPLibrary::ValidateJsonWithSchema(FSJsonObject JSON, FSJsonObject Schema,
                                                    bool bAssertFormats,
                                                    TArray<FSJsonSchemaError>& Errors)
{
    Errors.Empty();
    // The set lives for this one call, so the schema is compiled again each time and cannot refer
    // to documents added to a handle. The && below keeps Validate from running on a set whose
    // compilation failed.
    FJsonSchemaSet Set;
    return CompileInto(Set, TesselExtrasJson::RootOf(Schema), EJsonSchemaDraft::E_Draft2020_12,
                       Errors) &&
           Set.Validate(TesselExtrasJson::RootOf(JSON), bAssertFormats, &Errors);
}

bool UTesselExtrasBPLibrary::ValidateJsonTextWithSchema(FString JSONText, FString SchemaText,
                                                        bool bAssertFormats,
                                                        TArray<FSJsonSchemaError>& Errors)
{
    Errors.Empty();
    // The schema is parsed and compiled before the document text is looked at. When both texts are
    // malformed, Errors therefore holds one entry, the one about the schema.
    const TSharedPtr<FJsonValue> Schema = ParseOrRefuse(SchemaText, TEXT("schema text"), Errors);
    if (!Schema.IsValid())
    {
        return false;
    }
    FJsonSchemaSet Set;
    if (!CompileInto(Set, Schema, EJsonSchemaDraft::E_Draft2020_12, Errors))
    {
        return false;
    }
    const TSharedPtr<FJsonValue> Document = ParseOrRefuse(JSONText, TEXT("JSON text"), Errors);
    return Document.IsValid() && Set.Validate(Document, bAssertFormats, &Errors);
}

FSJsonSchema UTesselExtrasBPLibrary::AddJsonSchemaDocument(FSJsonSchema Schema, FString URI,
                                                           FString DocumentText, bool& successful)
{
    FSJsonSchema Result = WithSet(Schema);
    // This node has no error output, so the list is local and merely satisfies the helpers; the
    // reason for a failure reaches the user through the log line.
    TArray<FSJsonSchemaError> Errors;
    const TSharedPtr<FJsonValue> Document = ParseOrRefuse(DocumentText, TEXT("document"), Errors);
    FString Error;
    successful = Document.IsValid() && Result.Set->AddDocument(URI, Document, Error);
    // ParseOrRefuse has already logged a text that is not JSON. Testing Document again limits this
    // branch to a refusal by AddDocument, the one case where Error is filled, and so avoids a
    // second, empty log line.
    if (Document.IsValid() && !successful)
    {
        Refuse(Errors, Error);
    }
    return Result;
}

FSJsonSchema UTesselExtrasBPLibrary::CompileJsonSchema(FSJsonSchema Schema, FString SchemaText,
                                                       EJsonSchemaDraft DefaultDraft,
                                                       bool& successful,
                                                       TArray<FSJsonSchemaError>& Errors)
{
    Errors.Empty();
    FSJsonSchema Result = WithSet(Schema);
    const TSharedPtr<FJsonValue> Value = ParseOrRefuse(SchemaText, TEXT("schema text"), Errors);
    // WithSet guarantees the set dereferenced here. A text that does not parse stops before
    // Compile, so the set stays as it was, and the handle is returned either way.
    successful = Value.IsValid() && CompileInto(*Result.Set, Value, DefaultDraft, Errors);
    return Result;
}

bool UTesselExtrasBPLibrary::ValidateJsonWithCompiledSchema(FSJsonSchema Schema, FSJsonObject JSON,
                                                            bool bAssertFormats,
                                                            TArray<FSJsonSchemaError>& Errors)
{
    Errors.Empty();
    return ValidateCompiled(Schema, TesselExtrasJson::RootOf(JSON), bAssertFormats, Errors);
}

bool UTesselExtrasBPLibrary::ValidateJsonTextWithCompiledSchema(FSJsonSchema Schema,
                                                                FString JSONText,
                                                                bool bAssertFormats,
                                                                TArray<FSJsonSchemaError>& Errors)
{
    Errors.Empty();
    // The text is parsed before the handle is checked, so malformed text is the error reported
    // even when the handle holds no compiled schema.
    const TSharedPtr<FJsonValue> Document = ParseOrRefuse(JSONText, TEXT("JSON text"), Errors);
    return Document.IsValid() && ValidateCompiled(Schema, Document, bAssertFormats, Errors);
}
