// The node reference: one HTML page with a section per category. Everything about a function
// (its library, category, kind, pins, defaults, tooltip, the enums its pins use) comes from the
// registration; only what a function gives on failure and the log lines it can write are kept
// here by hand, in one table by function name, as the registration does not say them.
#include "Docs.h"

#include "Catalogue.h"
#include "Containers/StringConv.h"
#include "DocsPicture.h"
#include "Misc/FileHelper.h"
#include "TesselPlugin.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// ---------------------------------------------------------------------------------------------
// What the registration does not say

const TCHAR* const FilePathNotSet = TEXT("LogTemp: Error: Tessel: FilePath not set.");
// Written as plain text with its placeholder in angle brackets. DescribeFunction passes each log
// line through Escape before it reaches the page, so these strings must not hold HTML entities or
// tags of their own.
const TCHAR* const FileNotFound = TEXT("LogTemp: Error: Tessel: File not found: <resolved path>");
const TCHAR* const CannotRead = TEXT("LogTemp: Error: Tessel: Can't read File: <resolved path>");
const TCHAR* const DirectoryMissing =
    TEXT("LogTemp: Error: Tessel: Directory not exists: <target directory>");
const TCHAR* const CannotSave = TEXT("LogTemp: Error: Tessel: Can't save File: <resolved path>");
const TCHAR* const ObjectReferenceSkipped =
    TEXT("LogTemp: Warning: Tessel: '<member>' was skipped. Object references are currently not "
         "supported. Possibly in the future certain types (Materials, Actors..) will be "
         "supported. ");

// The lines from here to RootArrayChange are shared by the entries of the pointer functions
// further down. Changing the wording here changes it for each entry that lists the constant.
const TCHAR* const MalformedPointer =
    TEXT("LogTemp: Warning: TesselExtras: '<pointer>' is not a JSON Pointer.");
const TCHAR* const EmptyPointerChange =
    TEXT("LogTemp: Warning: TesselExtras: The empty pointer "
         "names the whole value, which cannot change in place.");
const TCHAR* const UnsharedChange =
    TEXT("LogTemp: Warning: TesselExtras: The value holds no object or array its copies share, "
         "so '<pointer>' cannot change in place.");
const TCHAR* const RootArrayChange =
    TEXT("LogTemp: Warning: TesselExtras: '<pointer>' names an element of the value's root "
         "array, which its copies do not share; hold the array in an object to change it in "
         "place.");
// Shared by the string, number, bool and object getters. The two integer getters carry texts of
// their own, because they also turn down a number that is not whole or is out of range.
const TCHAR* const GetterFails =
    TEXT("A missing value or one of another kind: Found is false and the default is returned; a "
         "malformed pointer also logs one warning line.");
// Shared by the four setters and RemoveJsonValue, which also list the same four log lines. The
// ways to fail are packed into one text because the table has a single OnFailure for each
// function.
const TCHAR* const SetterFails =
    TEXT("Returns false and changes nothing when the pointer is malformed, leads through a value "
         "that is not an object or array, names a missing member (without bCreatePath) or an "
         "index beyond the end; changes of the whole value, of a root array's own elements and "
         "of a value without a document are refused. Each log line is one warning.");

const TCHAR* const HelperNeverFails =
    TEXT("Cannot fail: every input is valid, an empty key and an empty map included.");
// Used for the two readers with one output. fileToBase64String logs the same three lines but has
// its own text, as it speaks of two outputs that both stay untouched after a failed read.
const TCHAR* const ReaderFails =
    TEXT("An empty path, a missing file or a failed read: the output is left untouched (after a "
         "failed read it holds what the read left in it) and one error line is logged.");
// "In the order listed" refers to the LogLines of the entry that uses this text, so the order of
// those arrays is part of what the page tells the reader. A writer's empty-input line comes first
// and CannotSave last.
const TCHAR* const WriterFails =
    TEXT("Returns false with one error line, the first failing condition in the order listed; "
         "the old file keeps its content and a missing directory is not created.");
// Used for the vector and the rotator. The transform has a text of its own, since a missing part
// there keeps its identity value instead of reading as 0.
const TCHAR* const MathNeverFails =
    TEXT("Nothing is reported. A missing component field reads as 0; a value without a JSON "
         "object gives the zero value.");

// One hand-written row of the reference. The pointers refer to string literals, which live as long
// as the program, so a row owns nothing but its array of line pointers.
struct FFailureNote
{
    // The bare function name, compared with UFunction::GetName. A function renamed in the
    // registration needs the same change here, or its section falls back to "(not described)".
    const TCHAR* Function;
    // Plain text, escaped when it is printed, so quotes, angle brackets and ampersands can be
    // written as they are.
    const TCHAR* OnFailure;
    /// The lines a call can log, in the order they are tested; a call logs at most one of them
    /// unless the note says otherwise.
    TArray<const TCHAR*> LogLines;
};

// FindFailureNote searches by name, so the order of the rows has no effect on the page, while the
// order of the lines inside a row is printed as it stands. An empty list of lines prints as
// "none". A newly registered function still gets its section without a row here, with "(not
// described)" as its failure text.
const FFailureNote FailureNotes[] = {
    {TEXT("MakeMapString"), HelperNeverFails, {}},
    {TEXT("MakeMapNumber"), HelperNeverFails, {}},
    {TEXT("MakeMapBool"), HelperNeverFails, {}},
    {TEXT("MakeMapObject"), HelperNeverFails, {}},
    {TEXT("AddMapString"), HelperNeverFails, {}},
    {TEXT("AddMapNumber"), HelperNeverFails, {}},
    {TEXT("AddMapBool"), HelperNeverFails, {}},
    {TEXT("AddMapObject"), HelperNeverFails, {}},
    {TEXT("ChangeMapString"), HelperNeverFails, {}},
    {TEXT("ChangeMapNumber"), HelperNeverFails, {}},
    {TEXT("ChangeMapBool"), HelperNeverFails, {}},
    {TEXT("ChangeMapObject"), HelperNeverFails, {}},
    {TEXT("MakeString"), HelperNeverFails, {}},
    {TEXT("MakeNumber"), HelperNeverFails, {}},
    {TEXT("MakeBool"), HelperNeverFails, {}},
    {TEXT("MakeJson_Object"), TEXT("Nothing is reported and nothing is logged."), {}},
    {TEXT("JsonObjectToString"),
     TEXT("Never fails on its own: successful is the writer's result (false for a value nested "
          "deeper than 512 levels, which no reader would take) and the text is returned in every "
          "case."),
     {}},
    {TEXT("JsonStringToObject"),
     TEXT("Text that is not one JSON object or array (read strictly, at most 512 levels deep): "
          "successful is false and the result is the empty value, but for the padding cut off."),
     {}},
    {TEXT("BreakJson_Object"),
     TEXT("Nothing is reported. A value without a JSON object gives four empty maps and its own "
          "four typed arrays; null fields and null elements of array fields are dropped."),
     {}},
    {TEXT("BreakMixedJSONArray"),
     TEXT("Nothing is reported. On an empty array the outputs are reset, lastIndex is 0 and type "
          "stays as it was; a null or nested-array element gives the reset outputs and leaves "
          "type as it was."),
     {}},
    {TEXT("MakeMixedJSONArray"), TEXT("Nothing is reported."), {}},
    {TEXT("VectorToJsonObject"), TEXT("Cannot fail."), {}},
    {TEXT("JsonObjectToVector"), MathNeverFails, {}},
    {TEXT("RotatorToJsonObject"), TEXT("Cannot fail."), {}},
    {TEXT("JsonObjectToRotator"), MathNeverFails, {}},
    {TEXT("TransformToJsonObject"), TEXT("Cannot fail."), {}},
    {TEXT("JsonObjectToTransform"),
     TEXT("Nothing is reported. A missing part keeps its identity value; a value without a JSON "
          "object gives the identity transform."),
     {}},
    {TEXT("PrepareStructToFillItWithJson"),
     TEXT("An argument that carries no struct stores nothing and returns an empty identifier."),
     {}},
    {TEXT("StructToJsonObject"),
     TEXT("Something that is not a struct gives an empty object. A member that cannot be "
          "converted is skipped with a warning (one per member, or per element inside a "
          "container) and the conversion goes on."),
     {ObjectReferenceSkipped,
      TEXT("LogTemp: Warning: Tessel: '<member>' was not merged into JSON because it is an "
           "unknown / not supported data type. ")}},
    {TEXT("FillStructWithJson"),
     TEXT("Nothing is reported to the caller. An identifier not in the cache does nothing; a "
          "missing field or a field of another JSON type leaves its member unchanged. A member "
          "that cannot be filled is skipped with a warning (one per member, whether or not the "
          "JSON has a field for it)."),
     {ObjectReferenceSkipped,
      TEXT("LogTemp: Warning: Tessel: '<member>' was not inserted into the structure because it "
           "is an unknown / not supported data type. ")}},
    {TEXT("fileToBase64String"),
     TEXT("An empty path, a missing file or a failed read: both outputs are left untouched and "
          "one error line is logged."),
     {FilePathNotSet, FileNotFound, CannotRead}},
    {TEXT("base64StringToFile"),
     WriterFails,
     {TEXT("LogTemp: Error: Tessel: Base64String not set."), FilePathNotSet, DirectoryMissing,
      TEXT("LogTemp: Error: Tessel: Base64 decode failed: <resolved path>"), CannotSave}},
    {TEXT("readStringFromFile"), ReaderFails, {FilePathNotSet, FileNotFound, CannotRead}},
    {TEXT("readBytesFromFile"), ReaderFails, {FilePathNotSet, FileNotFound, CannotRead}},
    {TEXT("writeStringToFile"),
     WriterFails,
     {TEXT("LogTemp: Error: Tessel: JSON String is empty."), FilePathNotSet, DirectoryMissing,
      CannotSave}},
    {TEXT("writeBytesToFile"),
     WriterFails,
     {TEXT("LogTemp: Error: Tessel: JSON Byte Array is empty."), FilePathNotSet, DirectoryMissing,
      CannotSave}},
    {TEXT("getTesselBPLibrary"), TEXT("Null before the library's default object exists."), {}},
    {TEXT("FillStructWithJsonChecked"),
     TEXT("An identifier not in the cache, or prepared without a struct: false, an empty report "
          "and one warning line. A value without a JSON object: false and one Skipped-wrong-kind "
          "entry. A strict fill that finds a departure writes nothing; a member that cannot be "
          "filled also logs the plug-in's warning."),
     {TEXT("LogTemp: Warning: TesselExtras: No struct was prepared under '<structID>'."),
      TEXT("LogTemp: Warning: TesselExtras: '<structID>' was prepared without a struct."),
      ObjectReferenceSkipped}},
    {TEXT("FindJsonValue"),
     TEXT("A missing value: false, Kind Null and every other output reset; a malformed pointer "
          "also logs one warning line."),
     {MalformedPointer}},
    {TEXT("GetJsonString"), GetterFails, {MalformedPointer}},
    {TEXT("GetJsonNumber"), GetterFails, {MalformedPointer}},
    {TEXT("GetJsonInteger"),
     TEXT("A missing value, one of another kind, or a number that is not whole or beyond 32 "
          "bits: Found is false and the default is returned; a malformed pointer also logs one "
          "warning line."),
     {MalformedPointer}},
    {TEXT("GetJsonInteger64"),
     TEXT("A missing value, one of another kind, or a number that is not whole or beyond "
          "+-2^53: Found is false and the default is returned; a malformed pointer also logs one "
          "warning line."),
     {MalformedPointer}},
    {TEXT("GetJsonBool"), GetterFails, {MalformedPointer}},
    {TEXT("GetJsonObject"), GetterFails, {MalformedPointer}},
    {TEXT("SetJsonValue"),
     SetterFails,
     {MalformedPointer, EmptyPointerChange, UnsharedChange, RootArrayChange}},
    {TEXT("SetJsonString"),
     SetterFails,
     {MalformedPointer, EmptyPointerChange, UnsharedChange, RootArrayChange}},
    {TEXT("SetJsonNumber"),
     SetterFails,
     {MalformedPointer, EmptyPointerChange, UnsharedChange, RootArrayChange}},
    {TEXT("SetJsonBool"),
     SetterFails,
     {MalformedPointer, EmptyPointerChange, UnsharedChange, RootArrayChange}},
    {TEXT("RemoveJsonValue"),
     SetterFails,
     {MalformedPointer, EmptyPointerChange, UnsharedChange, RootArrayChange}},
    {TEXT("JsonObjectToCanonicalString"),
     TEXT("A value holding a number that is not finite: successful is false and the text is "
          "empty."),
     {}},
    {TEXT("JsonEquals"), TEXT("Cannot fail."), {}},
    {TEXT("MergeJsonPatch"), TEXT("Cannot fail; neither input changes."), {}},
};

// Looks through the table from the top and returns the first row with the function's name,
// whatever library class the function belongs to. The pointer refers to the static table, so the
// caller must not free it. Null means that no row was written for the function, which
// DescribeFunction handles.
const FFailureNote* FindFailureNote(const UFunction* Function)
{
    for (const FFailureNote& Note : FailureNotes)
    {
        if (Function->GetName().Equals(Note.Function))
        {
            return &Note;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Text

FString AnchorOf(const FString& Name)
{
    // The result serves both as an element's id and as the target of links to it, so both sides
    // must be built with this function. Each character outside ASCII letters, digits and the
    // underscore becomes one hyphen: "Make|Map 2" gives "Make-Map-2". What is left needs no HTML
    // escaping inside an attribute and no percent-encoding in a URL fragment.
    FString Anchor;
    for (const TCHAR Char : Name)
    {
        const bool bPlain = (Char >= TEXT('a') && Char <= TEXT('z')) ||
                            (Char >= TEXT('A') && Char <= TEXT('Z')) ||
                            (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('_');
        Anchor.AppendChar(bPlain ? Char : TEXT('-'));
    }
    return Anchor;
}

// ---------------------------------------------------------------------------------------------
// The page

/// The pin's default as the node shows it: the registered default, else its type's default value.
FString DescribePinDefault(const UFunction* Function, const FProperty* Pin)
{
    // An output has no default to show, so its cell in the table stays empty.
    if (IsOutputPin(Pin))
    {
        return FString();
    }
    // Tested before the registered default and the property type, because a wildcard pin takes
    // whatever struct is connected and its declared type would describe it wrongly.
    if (FScriptFunctionBuilder::IsWildcard(Function, Pin))
    {
        return TEXT("(any struct variable)");
    }
    // A registered default wins over the type's own. It is tested by pointer, so a default
    // registered as an empty string still counts and prints as an empty code element.
    if (const FString* Default = FindPinDefault(Function, Pin))
    {
        return TEXT("<code>") + Escape(*Default) + TEXT("</code>");
    }
    // Null when the pin's type is not an enum, which the next expression and DescribePinType both
    // rely on.
    const UEnum* Enum = EnumOf(Pin);
    // The order of the tests matters. Float, double and byte properties are numeric properties
    // too, so the enum and floating-point cases must come before the general numeric one: a float
    // gives "0.0" and an int32 gives "0", while an enum stored in a byte gives the name of its
    // first entry instead of "0". That name is the entry at index 0, whatever its value. An enum
    // without entries falls through to the later tests.
    const FString Value =
        Pin->IsA<FBoolProperty>()                                   ? FString(TEXT("false"))
        : Enum && Enum->NumEnums() > 0                              ? Enum->GetNameStringByIndex(0)
        : Pin->IsA<FFloatProperty>() || Pin->IsA<FDoubleProperty>() ? FString(TEXT("0.0"))
        : Pin->IsA<FNumericProperty>()                              ? FString(TEXT("0"))
        : Pin->IsA<FStrProperty>() || Pin->IsA<FNameProperty>() || Pin->IsA<FTextProperty>()
            ? FString(TEXT("\"\""))
            : FString();
    // A string, name or text pin does not end up here as empty: its value is the two quote
    // characters, so the reader sees an empty string literal. Value is empty only when none of the
    // cases above matched.
    if (!Value.IsEmpty())
    {
        return TEXT("<code>") + Escape(Value) + TEXT("</code>");
    }
    // Containers are named by their state, and a pin of a remaining type, such as a struct, by
    // that of its members. These are words and not values, so they are printed without a code
    // element.
    return Pin->IsA<FArrayProperty>() || Pin->IsA<FSetProperty>() || Pin->IsA<FMapProperty>()
               ? TEXT("empty")
               : TEXT("every member at its default");
}

/// A tooltip split as the graph editor splits it: the text before its first "@param" or
/// "@return" line is the node's; each "@param NAME text" is the pin's, "@return text" the return
/// value's.
struct FTooltipParts
{
    // The lines before the first tag, joined again with line feeds; DescribeFunction leaves out
    // the tooltip block when this is empty.
    FString Node;
    // Text by pin name, with the return value under "ReturnValue". A pin without a tag has no
    // entry, and a tag repeated for the same pin replaces the earlier text.
    TMap<FString, FString> Pins;
};

// Reads the tooltip line by line, and the first tag ends the node's own text for good. "Adds a
// key.\n@param Key The name\n@return The map" gives Node "Adds a key." and the pins Key, "The
// name", and ReturnValue, "The map". A line after the first tag that does not itself start with a
// tag is dropped, so a pin's text is the one line of its tag.
FTooltipParts SplitTooltip(const FString& Tooltip)
{
    FTooltipParts Parts;
    TArray<FString> Lines;
    // The last argument keeps empty lines, so blank lines between paragraphs of the node's text
    // survive into the pre element.
    Tooltip.ParseIntoArray(Lines, TEXT("\n"), false);
    bool bInTags = false;
    for (const FString& Line : Lines)
    {
        FString Pin;
        FString Text;
        if (Line.StartsWith(TEXT("@param"), ESearchCase::CaseSensitive))
        {
            bInTags = true;
            // 6 is the length of "@param". The name ends at the first space after trimming, so
            // "@param Key The name" gives "Key" and "The name". Without a space the split fails,
            // and the whole rest becomes the name with an empty text.
            if (!Line.Mid(6).TrimStartAndEnd().Split(TEXT(" "), &Pin, &Text))
            {
                Pin = Line.Mid(6).TrimStartAndEnd();
            }
            Parts.Pins.Add(Pin, Text.TrimStartAndEnd());
        }
        else if (Line.StartsWith(TEXT("@return"), ESearchCase::CaseSensitive))
        {
            bInTags = true;
            // 7 is the length of "@return". The key has to be the name of the function's return
            // property, because DescribeFunction looks the text up by the property's name.
            Parts.Pins.Add(TEXT("ReturnValue"), Line.Mid(7).TrimStartAndEnd());
        }
        else if (!bInTags)
        {
            // The separator is added only once Node holds something, so blank lines at the start
            // vanish while later ones are kept.
            Parts.Node += (Parts.Node.IsEmpty() ? TEXT("") : TEXT("\n")) + Line;
        }
    }
    return Parts;
}

/// The pin's type, linked to its section when the reference describes the type.
FString DescribePinType(const FProperty* Pin)
{
    // At most one of the two is used, the enum first. The anchor must be built from the same name
    // as the id in DescribeTypes: GetName for an enum, GetStructCPPName for a struct. The link
    // text is the full C++ type, which may differ from that name. Such a link leads to a section
    // and not to a category, so the page script hides no category and the browser jumps to the
    // type.
    const UEnum* Enum = EnumOf(Pin);
    const FStructProperty* Struct = CastField<FStructProperty>(Pin);
    return Enum || Struct ? FString::Printf(TEXT("<a href=\"#%s\"><code>%s</code></a>"),
                                            *AnchorOf(Enum ? Enum->GetName()
                                                           : Struct->Struct->GetStructCPPName()),
                                            *Escape(Pin->GetCPPType()))
                          : TEXT("<code>") + Escape(Pin->GetCPPType()) + TEXT("</code>");
}

// Builds one section in a fixed order: heading, facts, picture, tooltip, pin table, failure text,
// log lines. The style sheet in PageHead depends on this. Heading and facts take the first two
// grid rows, the figure spans rows 3 to 8 on the left, and the rest stacks up on the right. At
// most five blocks land there (tooltip, table, two paragraphs and the list), so the figure's six
// rows hold them; more blocks need a larger span.
FString DescribeFunction(const UFunction* Function)
{
    const FString Name = Function->GetName();
    // Null for a function without a category; the facts line then says so, and MakePage puts the
    // section under "no-category".
    const FString* Category = FindCategory(Function);
    FString Html;
    Html.Appendf(TEXT("<section class=\"function\" id=\"%s\" data-library=\"%s\">\n"),
                 *AnchorOf(Name), *Escape(Function->GetOuterUClass()->GetName()));
    // The pointers passed here point into temporary strings, also inside the conditional. They
    // live until the end of the whole statement, so they must be used in this call and not stored
    // in a variable first.
    Html.Appendf(TEXT("<h3>%s</h3>\n<p class=\"facts\">%s function of <code>%s</code>, category "
                      "%s</p>\n"),
                 *Escape(Name), GetFunctionKindName(Function),
                 *Escape(Function->GetOuterUClass()->GetName()),
                 Category ? *(TEXT("<code>") + Escape(*Category) + TEXT("</code>"))
                          : TEXT("none (the graph editor offers no node for it)"));
    // DrawNode returns finished markup, so it goes in without Escape; escaping it would show the
    // picture's source as text.
    Html += TEXT("<figure>") + DrawNode(Function) + TEXT("</figure>\n");
    const FTooltipParts Tooltip = SplitTooltip(Function->GetMetaData(TEXT("ToolTip")));
    if (!Tooltip.Node.IsEmpty())
    {
        Html += TEXT("<pre class=\"tooltip\">") + Escape(Tooltip.Node) + TEXT("</pre>\n");
    }
    Html += TEXT("<table><tr><th>pin</th><th>type</th><th>direction</th><th>default</th>"
                 "<th>description</th></tr>\n");
    // A function's properties start with its parameters, the return value among them, and local
    // variables follow. The loop therefore ends at the first property without CPF_Parm instead of
    // skipping it.
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        // Null when the tooltip has no tag for this pin; the description cell then stays empty.
        const FString* PinText = Tooltip.Pins.Find(It->GetName());
        Html.Appendf(TEXT("<tr><td><code>%s</code></td><td>%s%s</td><td>%s</td><td>%s</td>"
                          "<td>%s</td></tr>\n"),
                     *Escape(It->GetName()), *DescribePinType(*It),
                     It->HasAnyPropertyFlags(CPF_ConstParm) ? TEXT(" (const)") : TEXT(""),
                     GetPinDirectionName(*It), *DescribePinDefault(Function, *It),
                     PinText ? *Escape(*PinText) : TEXT(""));
    }
    Html += TEXT("</table>\n");
    const FFailureNote* Note = FindFailureNote(Function);
    Html.Appendf(TEXT("<p><strong>On failure:</strong> %s</p>\n"),
                 Note ? *Escape(Note->OnFailure) : TEXT("(not described)"));
    if (Note && Note->LogLines.Num() > 0)
    {
        Html += TEXT("<p><strong>Log lines:</strong></p>\n<ul class=\"log\">\n");
        for (const TCHAR* Line : Note->LogLines)
        {
            Html += TEXT("<li><code>") + Escape(Line) + TEXT("</code></li>\n");
        }
        Html += TEXT("</ul>\n");
    }
    else
    {
        Html += TEXT("<p><strong>Log lines:</strong> none.</p>\n");
    }
    Html += TEXT("</section>\n");
    return Html;
}

// Writes the sections that the links from DescribePinType lead to. The types are gathered from the
// same list of functions the page shows, so the list passed here must be the one the function
// sections were made from.
FString DescribeTypes(const TArray<const UFunction*>& Functions)
{
    const FCatalogueTypes Types = GetCatalogueTypes(Functions);
    FString Html = TEXT("<h2>Enums</h2>\n");
    for (const UEnum* Enum : Types.Enums)
    {
        Html.Appendf(TEXT("<section class=\"enum\" id=\"%s\"><h3>%s</h3>\n<table><tr><th>"
                          "enumerator</th><th>value</th><th>display name</th></tr>\n"),
                     *AnchorOf(Enum->GetName()), *Escape(Enum->GetName()));
        for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
        {
            // The cast makes the argument match %lld whatever type int64 stands for on the
            // platform.
            Html.Appendf(TEXT("<tr><td><code>%s</code></td><td>%lld</td><td>%s</td></tr>\n"),
                         *Escape(Enum->GetNameStringByIndex(Index)),
                         static_cast<long long>(Enum->GetValueByIndex(Index)),
                         *Escape(Enum->GetDisplayNameTextByIndex(Index).ToString()));
        }
        Html += TEXT("</table></section>\n");
    }
    Html += TEXT("<h2>Structs</h2>\n");
    for (const UScriptStruct* Struct : Types.Structs)
    {
        const FString Name = Struct->GetStructCPPName();
        Html.Appendf(TEXT("<section class=\"struct\" id=\"%s\"><h3>%s</h3>\n"), *AnchorOf(Name),
                     *Escape(Name));
        // The temporary iterator converts to false when the struct has no property at all. A
        // sentence then takes the place of a table with nothing but a header row, and this branch
        // has to close the section itself because the continue skips the closing tags below.
        if (!TFieldIterator<FProperty>(Struct))
        {
            Html += TEXT("<p>No members a graph reads or writes one by one.</p></section>\n");
            continue;
        }
        Html += TEXT("<table><tr><th>member</th><th>type</th></tr>\n");
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            // Members are described like pins, so a member that is itself an enum or a struct is
            // linked in the same way.
            Html.Appendf(TEXT("<tr><td><code>%s</code></td><td>%s</td></tr>\n"),
                         *Escape(It->GetName()), *DescribePinType(*It));
        }
        Html += TEXT("</table></section>\n");
    }
    return Html;
}

// The error listener stands in the head, before the script at the end of the body, so that a
// failure of that script is caught too and left as an attribute on the html element. The rule for
// [hidden] needs its !important: section.function sets display: grid, which would otherwise
// override the browser's own hiding and leave filtered functions visible.
const TCHAR* const PageHead =
    TEXT("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>Tessel node reference</title>\n"
         "<script>\n"
         "window.addEventListener('error', function (event) {\n"
         "  document.documentElement.setAttribute('data-script-error', String(event.message));\n"
         "});\n"
         "</script>\n"
         "<style>\n"
         "body { font: 14px/1.45 sans-serif; margin: 0 auto; max-width: 980px; padding: 1em; "
         "color: #222; }\n"
         "nav a { margin-right: 1em; }\n"
         "section.function { border-top: 1px solid #ccc; padding: 0.5em 0 1em; display: grid; "
         "grid-template-columns: max-content 1fr; column-gap: 1.5em; align-items: start; }\n"
         "section.function > h3, section.function > p.facts { grid-column: 1 / 3; margin: "
         "0.3em 0; }\n"
         "section.function > figure { grid-row: 3 / 9; }\n"
         "section.function > :not(figure):not(h3):not(.facts) { grid-column: 2; }\n"
         "figure { margin: 0.5em 0; padding: 12px; background: #262626; border-radius: 6px; }\n"
         "svg.node text { font: 12px sans-serif; fill: #e8e8e8; }\n"
         "svg.node text.title { font-weight: bold; fill: #fff; }\n"
         "svg.node text.icon { font: italic bold 14px serif; fill: #fff; }\n"
         "svg.node text.value { fill: #cfcfcf; }\n"
         "table { border-collapse: collapse; margin: 0.5em 0; }\n"
         "td, th { border: 1px solid #ddd; padding: 2px 8px; text-align: left; }\n"
         "pre.tooltip { background: #f4f4f4; padding: 6px; white-space: pre-wrap; }\n"
         "p.search input { width: 100%; max-width: 30em; padding: 4px; }\n"
         "[hidden] { display: none !important; }\n"
         "</style>\n</head>\n");

/// Shown above each category, so that the view of one category leads back to the whole page.
const TCHAR* const BackLink =
    TEXT("<p class=\"back\"><a href=\"#\">\u2190 All categories</a></p>\n");

/// index.html#CATEGORY shows that category alone; the search box (or ?q=TEXT) shows the functions
/// whose name or text holds the words. The script also counts, for a test reading the page back,
/// the node pictures the browser drew with a size, into attributes of a hidden element.
const TCHAR* const PageScript =
    TEXT("<script>\n"
         "(function () {\n"
         "  var search = document.getElementById('search');\n"
         "  function show() {\n"
         "    var only = document.getElementById(decodeURIComponent(location.hash.slice(1)));\n"
         "    var single = only && only.classList.contains('category');\n"
         "    document.querySelectorAll('div.category, body > h1, body > p.intro, nav')"
         ".forEach(function (part) {\n"
         "      part.hidden = single && part !== only;\n"
         "    });\n"
         "    document.querySelectorAll('p.back').forEach(function (back) {\n"
         "      back.hidden = !single;\n"
         "    });\n"
         "    var words = search.value.toLowerCase().split(/\\s+/).filter(Boolean);\n"
         "    document.querySelectorAll('section.function').forEach(function (section) {\n"
         "      var text = (section.id + ' ' + section.textContent).toLowerCase();\n"
         "      section.hidden = !words.every(function (word) { return text.indexOf(word) >= 0; "
         "});\n"
         "    });\n"
         "  }\n"
         "  search.value = new URLSearchParams(location.search).get('q') || '';\n"
         "  search.addEventListener('input', show);\n"
         "  window.addEventListener('hashchange', show);\n"
         "  show();\n"
         "  var listed = document.querySelectorAll('section.function').length;\n"
         "  var drawn = 0;\n"
         "  document.querySelectorAll('section.function svg.node').forEach(function (svg) {\n"
         "    var box = svg.getBoundingClientRect();\n"
         "    if (box.width > 0 && box.height > 0) { drawn += 1; }\n"
         "  });\n"
         "  var check = document.getElementById('page-check');\n"
         "  check.setAttribute('data-listed', String(listed));\n"
         "  check.setAttribute('data-drawn', String(drawn));\n"
         "})();\n"
         "</script>\n");

// Collects the functions and categories once and builds everything from them: the counts, the
// navigation, one block per category, the block without category, the types and last the script.
// The whole page is held in one string and nothing is written to disk here.
FString MakePage(const FTesselPlugin& Plugin)
{
    const TArray<const UFunction*> Functions = GetCatalogueFunctions(Plugin.LibraryClasses);
    const TArray<FString> Categories = GetCatalogueCategories(Functions);
    FString Libraries;
    for (const UClass* Class : Plugin.LibraryClasses)
    {
        // Puts the comma in front of each name but the first: two classes A and B read "A, B",
        // each in its own code element.
        Libraries += (Libraries.IsEmpty() ? TEXT("<code>") : TEXT(", <code>")) +
                     Escape(Class->GetName()) + TEXT("</code>");
    }
    FString Html = PageHead;
    // The number of functions is passed twice, once for the body's data-functions attribute and
    // once for the sentence. The attribute can be compared with data-listed, which the page script
    // fills with the number of function sections it found.
    Html.Appendf(TEXT("<body data-functions=\"%d\">\n<h1>Tessel node reference</h1>\n<p "
                      "class=\"intro\">The %d "
                      "Blueprint functions of %s, as the graph editor shows them, by category, and "
                      "the types of their pins. "
                      "Written by <code>tessel docs</code> from the registered functions.</p>\n"
                      "<nav>"),
                 Functions.Num(), Functions.Num(), *Libraries);
    for (const FString& Category : Categories)
    {
        Html.Appendf(TEXT("<a href=\"#%s\">%s</a>"), *AnchorOf(Category), *Escape(Category));
    }
    // The two fixed targets must match the ids of the last two category blocks below. The search
    // box sits outside the elements the script hides, so it stays usable while a single category
    // is shown.
    Html += TEXT("<a href=\"#no-category\">(no category)</a><a href=\"#types\">Types</a></nav>\n"
                 "<p class=\"search\"><input type=\"search\" id=\"search\" placeholder=\"Search "
                 "functions by name or text\" aria-label=\"Search functions\"></p>\n");
    for (const FString& Category : Categories)
    {
        // The script recognises a block by its "category" class: with this id as the URL's
        // fragment it hides the other blocks, the heading, the introduction and the navigation.
        // BackLink is shown only in that view.
        Html.Appendf(TEXT("<div class=\"category\" id=\"%s\">\n<h2>%s</h2>\n%s"),
                     *AnchorOf(Category), *Escape(Category), BackLink);
        for (const UFunction* Function : Functions)
        {
            // Tested for null first, as functions without a category are in the same list; they
            // are left for the loop after this one.
            const FString* Own = FindCategory(Function);
            if (Own && Own->Equals(Category))
            {
                Html += DescribeFunction(Function);
            }
        }
        Html += TEXT("</div>\n");
    }
    Html += TEXT("<div class=\"category\" id=\"no-category\">\n<h2>No category: not offered "
                 "to graphs</h2>\n");
    Html += BackLink;
    for (const UFunction* Function : Functions)
    {
        // Takes up exactly the functions the category loop passes over for having no category, so
        // they appear on the page as well.
        if (!FindCategory(Function))
        {
            Html += DescribeFunction(Function);
        }
    }
    Html += TEXT("</div>\n<div class=\"category\" id=\"types\">\n");
    Html += BackLink;
    // The types stand in a block of class "category" too, which lets "#types" show them alone like
    // any other category.
    Html += DescribeTypes(Functions);
    Html += TEXT("</div>\n");
    // This element and the search box must come before the script, which runs as soon as it is
    // read and looks both up by id.
    Html += TEXT("<p id=\"page-check\" hidden></p>\n");
    // The script applies the URL's fragment and search words before it counts. A hidden picture
    // has no size, so data-drawn can equal data-listed only when the page is opened without a
    // filter that hides functions.
    Html += PageScript;
    Html += TEXT("</body>\n</html>\n");
    return Html;
}
} // namespace

// Makes the folder if needed, then builds the page and saves it as index.html inside, replacing an
// earlier one. On failure it returns false and OutError holds one sentence with the path and the
// reason; on success OutError is not touched.
bool WriteDocs(const FTesselPlugin& Plugin, const FString& OutputDir, FString& OutError)
{
    const std::filesystem::path Dir(TCHAR_TO_UTF8(*OutputDir));
    std::error_code FileError;
    // Creates missing parent folders as well, and a folder that already exists is no error. The
    // error_code overload reports failure through FileError instead of throwing.
    std::filesystem::create_directories(Dir, FileError);
    // The second test covers a path that exists but is not a folder. If FileError is clear in that
    // case, the message falls back to the text for not_a_directory, so it never reports success as
    // the reason.
    if (FileError || !std::filesystem::is_directory(Dir, FileError))
    {
        OutError = FString::Printf(
            TEXT("cannot make the directory '%s': %s"), *OutputDir,
            UTF8_TO_TCHAR((FileError ? FileError : std::make_error_code(std::errc::not_a_directory))
                              .message()
                              .c_str()));
        return false;
    }
    // Saved as the plug-in saves a text file: replaced whole, never left half written.
    const FString File = UTF8_TO_TCHAR((Dir / "index.html").string().c_str());
    // UTF-8 is forced because the page contains a character outside ASCII, the arrow in BackLink,
    // and its head declares that charset. With the declaration there, no byte order mark is
    // needed.
    if (!FFileHelper::SaveStringToFile(MakePage(Plugin), *File,
                                       FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
    {
        // The file helper gives no reason; the folder's permission is the usual one.
        const int Reason = access(Dir.c_str(), W_OK) == 0 ? EIO : errno;
        // Reason is the general input/output error when the folder can be written to, else the
        // errno value access left. It was copied before this formatting, which could itself change
        // errno.
        OutError = FString::Printf(TEXT("cannot write '%s': %s"), *File,
                                   UTF8_TO_TCHAR(std::strerror(Reason)));
        return false;
    }
    return true;
}
