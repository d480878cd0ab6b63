// The node reference: one HTML page with a section per category. Everything about a function
// (its library, category, kind, pins, defaults, tooltip, the enums its pins use) comes from the
// registration; only what a function gives on failure and the log lines it can write are kept
// here by hand, in one table by function name, as the registration does not say them.
#include "Docs.h"

#include "Catalogue.h"
#include "Containers/StringConv.h"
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
const TCHAR* const FileNotFound = TEXT("LogTemp: Error: Tessel: File not found: <resolved path>");
const TCHAR* const CannotRead = TEXT("LogTemp: Error: Tessel: Can't read File: <resolved path>");
const TCHAR* const DirectoryMissing =
    TEXT("LogTemp: Error: Tessel: Directory not exists: <target directory>");
const TCHAR* const CannotSave = TEXT("LogTemp: Error: Tessel: Can't save File: <resolved path>");
const TCHAR* const ObjectReferenceSkipped =
    TEXT("LogTemp: Warning: Tessel: '<member>' was skipped. Object references are currently not "
         "supported. Possibly in the future certain types (Materials, Actors..) will be "
         "supported. ");

const TCHAR* const SchemaInvalid =
    TEXT("LogTemp: Warning: TesselExtras: The schema is invalid: <reason>");
const TCHAR* const SchemaTextNotJson = TEXT("LogTemp: Warning: TesselExtras: The <schema text, "
                                            "JSON text or document> is not JSON: <reason>");
const TCHAR* const NoCompiledSchema =
    TEXT("LogTemp: Warning: TesselExtras: The schema handle holds no compiled schema.");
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
const TCHAR* const GetterFails =
    TEXT("A missing value or one of another kind: Found is false and the default is returned; a "
         "malformed pointer also logs one warning line.");
const TCHAR* const SetterFails =
    TEXT("Returns false and changes nothing when the pointer is malformed, leads through a value "
         "that is not an object or array, names a missing member (without bCreatePath) or an "
         "index beyond the end; changes of the whole value, of a root array's own elements and "
         "of a value without a document are refused. Each log line is one warning.");

const TCHAR* const HelperNeverFails =
    TEXT("Cannot fail: every input is valid, an empty key and an empty map included.");
const TCHAR* const ReaderFails =
    TEXT("An empty path, a missing file or a failed read: the output is left untouched (after a "
         "failed read it holds what the read left in it) and one error line is logged.");
const TCHAR* const WriterFails =
    TEXT("Returns false with one error line, the first failing condition in the order listed; "
         "the old file keeps its content and a missing directory is not created.");
const TCHAR* const MathNeverFails =
    TEXT("Nothing is reported. A missing component field reads as 0; a value without a JSON "
         "object gives the zero value.");

struct FFailureNote
{
    const TCHAR* Function;
    const TCHAR* OnFailure;
    /// The lines a call can log, in the order they are tested; a call logs at most one of them
    /// unless the note says otherwise.
    TArray<const TCHAR*> LogLines;
};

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
    {TEXT("ValidateJsonWithSchema"),
     TEXT("An invalid schema: false, one error saying why and one warning line. A document that "
          "departs from the schema: false and one error per departure, without a log line."),
     {SchemaInvalid}},
    {TEXT("ValidateJsonTextWithSchema"),
     TEXT("A text that is not JSON or an invalid schema: false, one error saying why and one "
          "warning line. A document that departs from the schema: false and one error per "
          "departure, without a log line."),
     {SchemaTextNotJson, SchemaInvalid}},
    {TEXT("AddJsonSchemaDocument"),
     TEXT("A text that is not JSON or a URI that is not absolute: successful is false, the "
          "handle is returned unchanged and one warning line is written."),
     {SchemaTextNotJson, TEXT("LogTemp: Warning: TesselExtras: '<URI>' is not an absolute URI "
                              "without a fragment")}},
    {TEXT("CompileJsonSchema"),
     TEXT("A text that is not JSON or an invalid schema (a reference to a document not added "
          "among them): successful is false, one error saying why and one warning line; the "
          "handle then holds no compiled schema."),
     {SchemaTextNotJson, SchemaInvalid}},
    {TEXT("ValidateJsonWithCompiledSchema"),
     TEXT("A handle without a compiled schema: false, one error and one warning line."),
     {NoCompiledSchema}},
    {TEXT("ValidateJsonTextWithCompiledSchema"),
     TEXT("A text that is not JSON, or a handle without a compiled schema: false, one error and "
          "one warning line."),
     {SchemaTextNotJson, NoCompiledSchema}},
};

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

FString Escape(const FString& Text)
{
    FString Escaped;
    for (const TCHAR Char : Text)
    {
        switch (Char)
        {
            case TEXT('&'):
                Escaped += TEXT("&amp;");
                break;
            case TEXT('<'):
                Escaped += TEXT("&lt;");
                break;
            case TEXT('>'):
                Escaped += TEXT("&gt;");
                break;
            case TEXT('"'):
                Escaped += TEXT("&quot;");
                break;
            default:
                Escaped.AppendChar(Char);
        }
    }
    return Escaped;
}

/// A name as the graph editor shows it: words split at case changes and underscores, the first
/// letter capitalised ("JSON_String" is "JSON String", "removeLineBreaks" "Remove Line Breaks").
FString ToDisplayName(const FString& Name)
{
    auto IsUpper = [](TCHAR C) { return C >= TEXT('A') && C <= TEXT('Z'); };
    auto IsLowerOrDigit = [](TCHAR C)
    { return (C >= TEXT('a') && C <= TEXT('z')) || (C >= TEXT('0') && C <= TEXT('9')); };
    FString Display;
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const TCHAR Char = Name[Index];
        if (Char == TEXT('_'))
        {
            Display += TEXT(" ");
            continue;
        }
        const bool bAfterLower = Index > 0 && IsLowerOrDigit(Name[Index - 1]);
        const bool bEndsCapitals = Index > 0 && IsUpper(Name[Index - 1]) &&
                                   Index + 1 < Name.Len() && IsLowerOrDigit(Name[Index + 1]);
        if (IsUpper(Char) && (bAfterLower || bEndsCapitals) && !Display.EndsWith(TEXT(" ")))
        {
            Display += TEXT(" ");
        }
        Display.AppendChar(Index == 0 && Char >= TEXT('a') && Char <= TEXT('z')
                               ? static_cast<TCHAR>(Char - TEXT('a') + TEXT('A'))
                               : Char);
    }
    return Display;
}

FString AnchorOf(const FString& Name)
{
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
// Pins and their colours

/// The editor's pin colours of single values, by the property's kind.
const struct
{
    EClassCastFlags Kinds;
    const TCHAR* Colour;
} PinColours[] = {
    {CASTCLASS_FBoolProperty, TEXT("#950000")},
    {CASTCLASS_FByteProperty | CASTCLASS_FEnumProperty, TEXT("#006f65")},
    {CASTCLASS_FIntProperty, TEXT("#1fe3af")},
    {CASTCLASS_FInt64Property, TEXT("#acf59b")},
    {CASTCLASS_FFloatProperty | CASTCLASS_FDoubleProperty, TEXT("#a0ff39")},
    {CASTCLASS_FStrProperty, TEXT("#ff00d4")},
    {CASTCLASS_FNameProperty, TEXT("#c890ff")},
    {CASTCLASS_FTextProperty, TEXT("#e5608e")},
    {CASTCLASS_FObjectProperty, TEXT("#00a8f4")},
};

/// The editor's pin colour of a single value of the property's type.
const TCHAR* ColourOf(const FProperty* Property)
{
    if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
    {
        const FString Name = Struct->Struct->GetName();
        return Name.Equals(TEXT("Vector"))      ? TEXT("#ffca23")
               : Name.Equals(TEXT("Rotator"))   ? TEXT("#9da3ff")
               : Name.Equals(TEXT("Transform")) ? TEXT("#ff7300")
                                                : TEXT("#0b58c6");
    }
    for (const auto& Entry : PinColours)
    {
        if (Property->GetClass()->HasAnyCastFlags(Entry.Kinds))
        {
            return Entry.Colour;
        }
    }
    return TEXT("#8c8c8c");
}

struct FDrawnPin
{
    FString Label;
    const FProperty* Property = nullptr;
    bool bWildcard = false;
    /// What the editor shows beside an unconnected input: empty for none.
    enum class EWidget : uint8
    {
        None,
        CheckBox,
        TextBox,
        DropDown,
    } Widget = EWidget::None;
    FString WidgetText;
    bool bChecked = false;
};

/// The text of the registered default, else of the type's default, as the pin's inline editor
/// shows it.
void SetDefaultWidget(const UFunction* Function, FDrawnPin& Pin)
{
    const FProperty* Property = Pin.Property;
    const FString* Default = FindPinDefault(Function, Property);
    if (Property->IsA<FBoolProperty>())
    {
        Pin.Widget = FDrawnPin::EWidget::CheckBox;
        Pin.bChecked = Default && Default->Equals(TEXT("true"));
        return;
    }
    if (const UEnum* Enum = EnumOf(Property))
    {
        Pin.Widget = FDrawnPin::EWidget::DropDown;
        const int32 Index = Default ? Enum->GetIndexByName(FName(**Default)) : 0;
        Pin.WidgetText = Enum->NumEnums() > 0
                             ? Enum->GetDisplayNameTextByIndex(std::max(Index, 0)).ToString()
                             : FString();
        return;
    }
    if (Property->IsA<FNumericProperty>())
    {
        Pin.Widget = FDrawnPin::EWidget::TextBox;
        Pin.WidgetText = Default ? *Default
                         : Property->IsA<FFloatProperty>() || Property->IsA<FDoubleProperty>()
                             ? FString(TEXT("0.0"))
                             : FString(TEXT("0"));
        return;
    }
    if (Property->IsA<FStrProperty>() || Property->IsA<FNameProperty>() ||
        Property->IsA<FTextProperty>())
    {
        Pin.Widget = FDrawnPin::EWidget::TextBox;
        Pin.WidgetText = Default ? *Default : FString();
    }
}

// ---------------------------------------------------------------------------------------------
// The node picture

constexpr int32 TitleHeight = 30;
constexpr int32 RowHeight = 24;
constexpr int32 CharWidth = 7;
constexpr int32 PinInset = 14;

int32 TextWidth(const FString& Text)
{
    return Text.Len() * CharWidth;
}

int32 WidgetWidth(const FDrawnPin& Pin)
{
    switch (Pin.Widget)
    {
        case FDrawnPin::EWidget::CheckBox:
            return 22;
        case FDrawnPin::EWidget::TextBox:
            return std::max(40, TextWidth(Pin.WidgetText) + 12) + 8;
        case FDrawnPin::EWidget::DropDown:
            return TextWidth(Pin.WidgetText) + 30;
        default:
            return 0;
    }
}

/// A pin's icon at (X, Y): a circle for a value, a grid for an array, dots for a set, a key half
/// and a value half for a map, an arrow for execution.
void AppendPinIcon(FString& Svg, const FProperty* Property, bool bWildcard, int32 X, int32 Y)
{
    if (!Property)
    {
        Svg.Appendf(TEXT("<path d=\"M%d %d h6 l5 6 l-5 6 h-6 z\" fill=\"none\" stroke=\"#fff\" "
                         "stroke-width=\"1.5\"/>"),
                    X - 5, Y - 6);
        return;
    }
    if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
    {
        for (int32 Cell = 0; Cell < 9; ++Cell)
        {
            Svg.Appendf(TEXT("<rect x=\"%d\" y=\"%d\" width=\"3\" height=\"3\" fill=\"%s\"/>"),
                        X - 5 + (Cell % 3) * 4, Y - 5 + (Cell / 3) * 4, ColourOf(Array->Inner));
        }
        return;
    }
    if (const FSetProperty* Set = CastField<FSetProperty>(Property))
    {
        const int32 Offsets[4][2] = {{0, -4}, {4, 0}, {0, 4}, {-4, 0}};
        for (const auto& Offset : Offsets)
        {
            Svg.Appendf(TEXT("<circle cx=\"%d\" cy=\"%d\" r=\"2\" fill=\"%s\"/>"), X + Offset[0],
                        Y + Offset[1], ColourOf(Set->ElementProp));
        }
        return;
    }
    if (const FMapProperty* Map = CastField<FMapProperty>(Property))
    {
        Svg.Appendf(TEXT("<rect x=\"%d\" y=\"%d\" width=\"5\" height=\"11\" fill=\"%s\"/>"), X - 6,
                    Y - 5, ColourOf(Map->KeyProp));
        for (int32 Cell = 0; Cell < 6; ++Cell)
        {
            Svg.Appendf(TEXT("<rect x=\"%d\" y=\"%d\" width=\"3\" height=\"3\" fill=\"%s\"/>"),
                        X + (Cell % 2) * 4, Y - 5 + (Cell / 2) * 4, ColourOf(Map->ValueProp));
        }
        return;
    }
    Svg.Appendf(TEXT("<circle cx=\"%d\" cy=\"%d\" r=\"5\" fill=\"none\" stroke=\"%s\" "
                     "stroke-width=\"2\"/>"),
                X, Y, bWildcard ? TEXT("#8c8c8c") : ColourOf(Property));
}

void AppendWidget(FString& Svg, const FDrawnPin& Pin, int32 X, int32 Y)
{
    switch (Pin.Widget)
    {
        case FDrawnPin::EWidget::CheckBox:
            Svg.Appendf(TEXT("<rect x=\"%d\" y=\"%d\" width=\"12\" height=\"12\" rx=\"2\" "
                             "fill=\"#0f0f0f\" stroke=\"#777\"/>"),
                        X, Y - 6);
            if (Pin.bChecked)
            {
                Svg.Appendf(TEXT("<path d=\"M%d %d l3 3 l6 -7\" fill=\"none\" stroke=\"#ddd\" "
                                 "stroke-width=\"2\"/>"),
                            X + 2, Y);
            }
            break;
        case FDrawnPin::EWidget::TextBox:
        case FDrawnPin::EWidget::DropDown:
        {
            // A drop-down is a lighter box with an arrow after its text.
            const bool bDropDown = Pin.Widget == FDrawnPin::EWidget::DropDown;
            Svg.Appendf(TEXT("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"16\" rx=\"3\" "
                             "fill=\"%s\" stroke=\"#555\"/><text x=\"%d\" y=\"%d\" "
                             "class=\"value\">%s%s</text>"),
                        X, Y - 8, WidgetWidth(Pin) - 8,
                        bDropDown ? TEXT("#2a2a2a") : TEXT("#0f0f0f"), X + 6, Y + 4,
                        *Escape(Pin.WidgetText), bDropDown ? TEXT(" \u25BE") : TEXT(""));
            break;
        }
        default:
            break;
    }
}

/// The node as the graph editor draws it: a title bar (blue for a callable function, green for a
/// pure one, grey for one with no node), execution pins on a callable node's first row, inputs
/// with their inline editors on the left, outputs (the return value first) on the right.
FString DrawNode(const UFunction* Function)
{
    const bool bPure = Function->HasAnyFunctionFlags(FUNC_BlueprintPure);
    const bool bCallable = !bPure && Function->HasAnyFunctionFlags(FUNC_BlueprintCallable);
    TArray<FDrawnPin> Inputs;
    TArray<FDrawnPin> Outputs;
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        FDrawnPin Pin;
        Pin.Property = *It;
        Pin.bWildcard = FScriptFunctionBuilder::IsWildcard(Function, *It);
        Pin.Label = ToDisplayName(It->GetName());
        if (!IsOutputPin(*It))
        {
            if (!Pin.bWildcard)
            {
                SetDefaultWidget(Function, Pin);
            }
            Inputs.Add(MoveTemp(Pin));
        }
        else if (It->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            Outputs.Insert(MoveTemp(Pin), 0);
        }
        else
        {
            Outputs.Add(MoveTemp(Pin));
        }
    }
    int32 LeftWidth = 0;
    for (const FDrawnPin& Pin : Inputs)
    {
        LeftWidth =
            std::max(LeftWidth, PinInset + 12 + TextWidth(Pin.Label) + 8 + WidgetWidth(Pin));
    }
    int32 RightWidth = 0;
    for (const FDrawnPin& Pin : Outputs)
    {
        RightWidth = std::max(RightWidth, PinInset + 12 + TextWidth(Pin.Label));
    }
    const FString Title = ToDisplayName(Function->GetName());
    const int32 Width = std::max(TextWidth(Title) + 48, LeftWidth + RightWidth + 24);
    const int32 FirstRow = bCallable ? 1 : 0;
    const int32 Rows = FirstRow + std::max(std::max(Inputs.Num(), Outputs.Num()), 1);
    const int32 Height = TitleHeight + Rows * RowHeight + 8;
    const TCHAR* TitleColour = bPure ? TEXT("#3d7a3a") : bCallable ? TEXT("#2f5d8f") : TEXT("#555");

    FString Svg;
    Svg.Appendf(TEXT("<svg class=\"node\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" "
                     "height=\"%d\" viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"%s node\">"),
                Width + 4, Height + 4, Width + 4, Height + 4, *Escape(Title));
    Svg.Appendf(TEXT("<rect x=\"2\" y=\"2\" width=\"%d\" height=\"%d\" rx=\"8\" fill=\"#1d1d1d\" "
                     "fill-opacity=\"0.92\" stroke=\"#000\" stroke-width=\"1.5\"/>"),
                Width, Height);
    Svg.Appendf(TEXT("<path d=\"M2 %d v-%d a8 8 0 0 1 8 -8 h%d a8 8 0 0 1 8 8 v%d z\" "
                     "fill=\"%s\"/>"),
                TitleHeight + 2, TitleHeight - 8, Width - 16, TitleHeight - 8, TitleColour);
    Svg.Appendf(TEXT("<text x=\"12\" y=\"21\" class=\"icon\">f</text><text x=\"28\" y=\"21\" "
                     "class=\"title\">%s</text>"),
                *Escape(Title));
    auto RowY = [](int32 Row) { return TitleHeight + 2 + Row * RowHeight + RowHeight / 2 + 4; };
    if (bCallable)
    {
        AppendPinIcon(Svg, nullptr, false, PinInset, RowY(0));
        AppendPinIcon(Svg, nullptr, false, Width - PinInset, RowY(0));
    }
    for (int32 Index = 0; Index < Inputs.Num(); ++Index)
    {
        const FDrawnPin& Pin = Inputs[Index];
        const int32 Y = RowY(FirstRow + Index);
        AppendPinIcon(Svg, Pin.Property, Pin.bWildcard, PinInset, Y);
        Svg.Appendf(TEXT("<text x=\"%d\" y=\"%d\" class=\"pin\">%s</text>"), PinInset + 12, Y + 4,
                    *Escape(Pin.Label));
        AppendWidget(Svg, Pin, PinInset + 12 + TextWidth(Pin.Label) + 8, Y);
    }
    for (int32 Index = 0; Index < Outputs.Num(); ++Index)
    {
        const FDrawnPin& Pin = Outputs[Index];
        const int32 Y = RowY(FirstRow + Index);
        AppendPinIcon(Svg, Pin.Property, Pin.bWildcard, Width - PinInset, Y);
        Svg.Appendf(TEXT("<text x=\"%d\" y=\"%d\" class=\"pin\" text-anchor=\"end\">%s</text>"),
                    Width - PinInset - 12, Y + 4, *Escape(Pin.Label));
    }
    Svg += TEXT("</svg>");
    return Svg;
}

// ---------------------------------------------------------------------------------------------
// The page

FString DescribePinDefault(const UFunction* Function, const FProperty* Pin)
{
    if (IsOutputPin(Pin))
    {
        return FString();
    }
    if (FScriptFunctionBuilder::IsWildcard(Function, Pin))
    {
        return TEXT("(any struct variable)");
    }
    if (const FString* Default = FindPinDefault(Function, Pin))
    {
        return TEXT("<code>") + Escape(*Default) + TEXT("</code>");
    }
    return TEXT("(the type's default)");
}

FString DescribeFunction(const UFunction* Function)
{
    const FString Name = Function->GetName();
    const FString* Category = FindCategory(Function);
    FString Html;
    Html.Appendf(TEXT("<section class=\"function\" id=\"%s\" data-library=\"%s\">\n"),
                 *AnchorOf(Name), *Escape(Function->GetOuterUClass()->GetName()));
    Html.Appendf(TEXT("<h3>%s</h3>\n<p class=\"facts\">%s function of <code>%s</code>, category "
                      "%s</p>\n"),
                 *Escape(Name), GetFunctionKindName(Function),
                 *Escape(Function->GetOuterUClass()->GetName()),
                 Category ? *(TEXT("<code>") + Escape(*Category) + TEXT("</code>"))
                          : TEXT("none (the graph editor offers no node for it)"));
    Html += TEXT("<figure>") + DrawNode(Function) + TEXT("</figure>\n");
    const FString& Tooltip = Function->GetMetaData(TEXT("ToolTip"));
    if (!Tooltip.IsEmpty())
    {
        Html += TEXT("<pre class=\"tooltip\">") + Escape(Tooltip) + TEXT("</pre>\n");
    }
    Html += TEXT("<table><tr><th>pin</th><th>type</th><th>direction</th><th>default</th></tr>\n");
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        const UEnum* Enum = EnumOf(*It);
        const FString Type =
            Enum ? FString::Printf(TEXT("<a href=\"#%s\"><code>%s</code></a>"),
                                   *AnchorOf(Enum->GetName()), *Escape(It->GetCPPType()))
                 : TEXT("<code>") + Escape(It->GetCPPType()) + TEXT("</code>");
        Html.Appendf(TEXT("<tr><td><code>%s</code></td><td>%s%s</td><td>%s</td><td>%s</td></tr>\n"),
                     *Escape(It->GetName()), *Type,
                     It->HasAnyPropertyFlags(CPF_ConstParm) ? TEXT(" (const)") : TEXT(""),
                     GetPinDirectionName(*It), *DescribePinDefault(Function, *It));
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

FString DescribeEnums(const TArray<const UFunction*>& Functions)
{
    TArray<const UEnum*> Enums;
    for (const UFunction* Function : Functions)
    {
        for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
        {
            if (const UEnum* Enum = EnumOf(*It))
            {
                Enums.AddUnique(Enum);
            }
        }
    }
    FString Html = TEXT("<h2>Enums</h2>\n");
    for (const UEnum* Enum : Enums)
    {
        Html.Appendf(TEXT("<section class=\"enum\" id=\"%s\"><h3>%s</h3>\n<table><tr><th>"
                          "enumerator</th><th>value</th><th>display name</th></tr>\n"),
                     *AnchorOf(Enum->GetName()), *Escape(Enum->GetName()));
        for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
        {
            Html.Appendf(TEXT("<tr><td><code>%s</code></td><td>%lld</td><td>%s</td></tr>\n"),
                         *Escape(Enum->GetNameStringByIndex(Index)),
                         static_cast<long long>(Enum->GetValueByIndex(Index)),
                         *Escape(Enum->GetDisplayNameTextByIndex(Index).ToString()));
        }
        Html += TEXT("</table></section>\n");
    }
    return Html;
}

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
         "#page-check { color: #777; font-size: 12px; }\n"
         "</style>\n</head>\n");

/// Counts the node pictures the browser drew with a size, so a test reading the page back can
/// tell a drawn reference from a broken one.
const TCHAR* const PageCheck =
    TEXT("<script>\n"
         "(function () {\n"
         "  // index.html#CATEGORY shows that category alone.\n"
         "  var only = document.getElementById(decodeURIComponent(location.hash.slice(1)));\n"
         "  if (only && only.classList.contains('category')) {\n"
         "    document.querySelectorAll('div.category, body > h1, body > p, nav').forEach(function "
         "(part) {\n"
         "      if (part !== only) { part.style.display = 'none'; }\n"
         "    });\n"
         "  }\n"
         "  var listed = document.querySelectorAll('section.function').length;\n"
         "  var drawn = 0;\n"
         "  document.querySelectorAll('section.function svg.node').forEach(function (svg) {\n"
         "    var box = svg.getBoundingClientRect();\n"
         "    if (box.width > 0 && box.height > 0) { drawn += 1; }\n"
         "  });\n"
         "  var check = document.getElementById('page-check');\n"
         "  check.setAttribute('data-listed', String(listed));\n"
         "  check.setAttribute('data-drawn', String(drawn));\n"
         "  check.textContent = drawn + ' of ' + listed + ' node pictures drawn';\n"
         "})();\n"
         "</script>\n");

FString MakePage(const FTesselPlugin& Plugin)
{
    const TArray<const UFunction*> Functions = GetCatalogueFunctions(Plugin.LibraryClasses);
    const TArray<FString> Categories = GetCatalogueCategories(Functions);
    FString Libraries;
    for (const UClass* Class : Plugin.LibraryClasses)
    {
        Libraries += (Libraries.IsEmpty() ? TEXT("<code>") : TEXT(", <code>")) +
                     Escape(Class->GetName()) + TEXT("</code>");
    }
    FString Html = PageHead;
    Html.Appendf(TEXT("<body data-functions=\"%d\">\n<h1>Tessel node reference</h1>\n<p>The %d "
                      "Blueprint functions of %s, as the graph editor shows them, by category. "
                      "Written by <code>tessel docs</code> from the registered functions.</p>\n"
                      "<nav>"),
                 Functions.Num(), Functions.Num(), *Libraries);
    for (const FString& Category : Categories)
    {
        Html.Appendf(TEXT("<a href=\"#%s\">%s</a>"), *AnchorOf(Category), *Escape(Category));
    }
    Html += TEXT("<a href=\"#no-category\">(no category)</a><a href=\"#enums\">Enums</a></nav>\n");
    for (const FString& Category : Categories)
    {
        Html.Appendf(TEXT("<div class=\"category\" id=\"%s\">\n<h2>%s</h2>\n"), *AnchorOf(Category),
                     *Escape(Category));
        for (const UFunction* Function : Functions)
        {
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
    for (const UFunction* Function : Functions)
    {
        if (!FindCategory(Function))
        {
            Html += DescribeFunction(Function);
        }
    }
    Html += TEXT("</div>\n<div class=\"category\" id=\"enums\">\n");
    Html += DescribeEnums(Functions);
    Html += TEXT("</div>\n");
    Html += TEXT("<p id=\"page-check\"></p>\n");
    Html += PageCheck;
    Html += TEXT("</body>\n</html>\n");
    return Html;
}
} // namespace

bool WriteDocs(const FTesselPlugin& Plugin, const FString& OutputDir, FString& OutError)
{
    const std::filesystem::path Dir(TCHAR_TO_UTF8(*OutputDir));
    std::error_code FileError;
    std::filesystem::create_directories(Dir, FileError);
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
    if (!FFileHelper::SaveStringToFile(MakePage(Plugin), *File,
                                       FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
    {
        // The file helper gives no reason; the folder's permission is the usual one.
        const int Reason = access(Dir.c_str(), W_OK) == 0 ? EIO : errno;
        OutError = FString::Printf(TEXT("cannot write '%s': %s"), *File,
                                   UTF8_TO_TCHAR(std::strerror(Reason)));
        return false;
    }
    return true;
}
