/*
 * Turns a reflected function into an SVG picture of its Blueprint node. DrawNode sorts the
 * function's parameters into input and output pins, derives the node's size from estimated text
 * widths, and only then writes markup, appending to one string from the title bar down to the last
 * output. Measuring and drawing are separate passes that repeat the same offsets, so a change to
 * the position of a label or widget has to be made in both. Labels and widget texts stay raw in
 * the pins and are escaped as they are written, which keeps the width estimates in visible
 * characters.
 */
#include "DocsPicture.h"

#include "Catalogue.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <algorithm>

namespace
{
// Pins and their colours

/// The editor's pin colours of single values, by the property's kind.
const struct
{
    // A mask rather than a single kind: one row can serve several property classes, as the byte
    // and enum row does.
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
    // Structs are told apart by name, since the table goes by property class and all structs share
    // one. GetName leaves out the C++ prefix, hence "Vector" and not "FVector".
    if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
    {
        const FString Name = Struct->Struct->GetName();
        return Name.Equals(TEXT("Vector"))      ? TEXT("#ffca23")
               : Name.Equals(TEXT("Rotator"))   ? TEXT("#9da3ff")
               : Name.Equals(TEXT("Transform")) ? TEXT("#ff7300")
                                                : TEXT("#0b58c6");
    }
    // The first row sharing a flag with the property's class wins.
    for (const auto& Entry : PinColours)
    {
        if (Property->GetClass()->HasAnyCastFlags(Entry.Kinds))
        {
            return Entry.Colour;
        }
    }
    // Grey for kinds without a row. Containers do not end up here through AppendPinIcon, which
    // passes their element, key or value property instead.
    return TEXT("#8c8c8c");
}

// A pin as DrawNode collects it, before anything is measured or drawn.
struct FDrawnPin
{
    FString Label;
    // Null marks an execution pin, which AppendPinIcon draws as an arrow.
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
    // Unescaped, because WidgetWidth counts its characters; AppendWidget escapes it when writing.
    FString WidgetText;
    bool bChecked = false;
};

/// The text of the registered default, else of the type's default, as the pin's inline editor
/// shows it.
void SetDefaultWidget(const UFunction* Function, FDrawnPin& Pin)
{
    const FProperty* Property = Pin.Property;
    // Null when no default is registered for the pin; each branch below then falls back to a
    // default of the type.
    const FString* Default = FindPinDefault(Function, Property);
    if (Property->IsA<FBoolProperty>())
    {
        Pin.Widget = FDrawnPin::EWidget::CheckBox;
        Pin.bChecked = Default && Default->Equals(TEXT("true"));
        return;
    }
    // Must come before the numeric test: a byte property is numeric too, so one that carries an
    // enum would otherwise get a text box with a number.
    if (const UEnum* Enum = EnumOf(Property))
    {
        Pin.Widget = FDrawnPin::EWidget::DropDown;
        // A name the enum does not have gives INDEX_NONE (-1), which the max below turns into
        // entry 0, the same entry shown without a default. An enum with no entries gives an empty
        // text instead of an index out of range.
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
        // An empty text still gets a box, as WidgetWidth sets a minimum. Types that match none of
        // the branches, such as structs and containers, keep EWidget::None and show the label
        // alone.
        Pin.Widget = FDrawnPin::EWidget::TextBox;
        Pin.WidgetText = Default ? *Default : FString();
    }
}

// ---------------------------------------------------------------------------------------------
// The node picture

constexpr int32 TitleHeight = 30;
constexpr int32 RowHeight = 24;
// An estimate: no font is measured here, so a text is taken to be 7 units per character whatever
// its letters.
constexpr int32 CharWidth = 7;
// The x of the input icons, and the distance of the output icons from Width.
constexpr int32 PinInset = 14;

int32 TextWidth(const FString& Text)
{
    return Text.Len() * CharWidth;
}

// The room a widget takes in its row, including a gap of 8 after a text box or drop-down that
// AppendWidget subtracts again. For "0.0" the text needs 3 * 7 + 12 = 33, raised to the minimum of
// 40, so 48 is reserved and a box of 40 is drawn.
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
    // Nine squares of 3 with a step of 4, filled row by row: cell 5 is column 2 of row 1, so it
    // lands at X + 3, Y - 1.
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
        // Top, right, bottom and left of the centre.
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
        // The key bar is 11 high to match the value cells beside it: three rows of 3 with two gaps
        // of 1.
        Svg.Appendf(TEXT("<rect x=\"%d\" y=\"%d\" width=\"5\" height=\"11\" fill=\"%s\"/>"), X - 6,
                    Y - 5, ColourOf(Map->KeyProp));
        for (int32 Cell = 0; Cell < 6; ++Cell)
        {
            Svg.Appendf(TEXT("<rect x=\"%d\" y=\"%d\" width=\"3\" height=\"3\" fill=\"%s\"/>"),
                        X + (Cell % 2) * 4, Y - 5 + (Cell / 2) * 4, ColourOf(Map->ValueProp));
        }
        return;
    }
    // The wildcard grey applies to single values; the container branches above have returned by
    // now and take their colour from the inner property.
    Svg.Appendf(TEXT("<circle cx=\"%d\" cy=\"%d\" r=\"5\" fill=\"none\" stroke=\"%s\" "
                     "stroke-width=\"2\"/>"),
                X, Y, bWildcard ? TEXT("#8c8c8c") : ColourOf(Property));
}

// X is the widget's left edge and Y the middle of the row, the same Y the pin's icon and label are
// placed by.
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
            // The arrow is not part of WidgetText, so WidgetWidth allows for it: a drop-down's box
            // is 22 wider than its text, a text box's only 12 (unless the minimum applies).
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
} // namespace

FString Escape(const FString& Text)
{
    FString Escaped;
    // One pass over the source characters, so the ampersand of an entity just written is not
    // escaped again. The quote matters because DrawNode also puts the title inside an attribute.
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

FString ToDisplayName(const FString& Name)
{
    // Both tests cover ASCII alone; other letters are copied through and never start a new word.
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
        // A digit counts as lower case, so "Base64Encode" becomes "Base64 Encode".
        const bool bAfterLower = Index > 0 && IsLowerOrDigit(Name[Index - 1]);
        // The last capital of a run belongs to the word after it: in "HTTPRequest" the R follows a
        // capital and precedes a small letter, which gives "HTTP Request". A run at the end has no
        // next character and stays whole, as in "ToJSON", shown as "To JSON".
        const bool bEndsCapitals = Index > 0 && IsUpper(Name[Index - 1]) &&
                                   Index + 1 < Name.Len() && IsLowerOrDigit(Name[Index + 1]);
        if (IsUpper(Char) && (bAfterLower || bEndsCapitals) && !Display.EndsWith(TEXT(" ")))
        {
            Display += TEXT(" ");
        }
        // Later words keep their case: "to_json" becomes "To json".
        Display.AppendChar(Index == 0 && Char >= TEXT('a') && Char <= TEXT('z')
                               ? static_cast<TCHAR>(Char - TEXT('a') + TEXT('A'))
                               : Char);
    }
    return Display;
}

FString DrawNode(const UFunction* Function)
{
    const bool bPure = Function->HasAnyFunctionFlags(FUNC_BlueprintPure);
    // A pure function normally carries the callable flag as well, so pure has to be ruled out
    // first or it would get execution pins.
    const bool bCallable = !bPure && Function->HasAnyFunctionFlags(FUNC_BlueprintCallable);
    TArray<FDrawnPin> Inputs;
    TArray<FDrawnPin> Outputs;
    // An asynchronous node hides its world context and its action, and has an execution output
    // for each delegate, then the delegates' parameters as its data outputs.
    const UClass* ActionClass = GetAsyncActionClass(Function);
    const FString WorldContext =
        ActionClass ? Function->GetMetaData(TEXT("WorldContext")) : FString();
    if (ActionClass)
    {
        const TArray<const FMulticastDelegateProperty*> Delegates = GetDelegates(ActionClass);
        for (const FMulticastDelegateProperty* Delegate : Delegates)
        {
            FDrawnPin Pin;
            Pin.Label = ToDisplayName(Delegate->GetName());
            // Property stays null here, which makes the delegate an execution output.
            Outputs.Add(MoveTemp(Pin));
        }
        // The data outputs come from the first delegate's signature alone. Without delegates the
        // iterator gets null and the loop does not run.
        for (TFieldIterator<FProperty> It(Delegates.Num() > 0 ? Delegates[0]->SignatureFunction
                                                              : nullptr);
             It; ++It)
        {
            FDrawnPin Pin;
            Pin.Property = *It;
            Pin.Label = ToDisplayName(It->GetName());
            Outputs.Add(MoveTemp(Pin));
        }
    }
    // Parameters come before a function's other properties, so the first one without CPF_Parm ends
    // the walk.
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        if (ActionClass &&
            (It->HasAnyPropertyFlags(CPF_ReturnParm) || It->GetName() == WorldContext))
        {
            continue;
        }
        FDrawnPin Pin;
        Pin.Property = *It;
        Pin.bWildcard = FScriptFunctionBuilder::IsWildcard(Function, *It);
        Pin.Label = ToDisplayName(It->GetName());
        if (!IsOutputPin(*It))
        {
            // A wildcard has no type of its own yet, so there is no default or editor to show.
            if (!Pin.bWildcard)
            {
                SetDefaultWidget(Function, Pin);
            }
            Inputs.Add(MoveTemp(Pin));
        }
        else if (It->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            // Placed first wherever it stands in the parameter list; the remaining outputs keep
            // their order.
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
        // Adds up the offsets the input loop below draws with. An integer input "Count" without a
        // default takes 14 + 12 + 35 + 8 = 69 up to its widget, plus 48 for the widget: 117.
        LeftWidth =
            std::max(LeftWidth, PinInset + 12 + TextWidth(Pin.Label) + 8 + WidgetWidth(Pin));
    }
    int32 RightWidth = 0;
    for (const FDrawnPin& Pin : Outputs)
    {
        RightWidth = std::max(RightWidth, PinInset + 12 + TextWidth(Pin.Label));
    }
    const FString Title = ToDisplayName(Function->GetName());
    // The wider of the title bar and the two columns with a gap of 24. With a left column of 117
    // and an output "Result" (14 + 12 + 42 = 68), the columns need 209.
    const int32 Width = std::max(TextWidth(Title) + 48, LeftWidth + RightWidth + 24);
    const int32 FirstRow = bCallable ? 1 : 0;
    // At least one pin row is kept, so a node without pins still has a body. A callable node with
    // two inputs and one output has 1 + 2 = 3 rows and a height of 30 + 72 + 8 = 110.
    const int32 Rows = FirstRow + std::max(std::max(Inputs.Num(), Outputs.Num()), 1);
    const int32 Height = TitleHeight + Rows * RowHeight + 8;
    const TCHAR* TitleColour = bPure ? TEXT("#3d7a3a") : bCallable ? TEXT("#2f5d8f") : TEXT("#555");

    FString Svg;
    // The body starts at (2, 2), so the image is 4 larger each way and the outline is not cut off.
    Svg.Appendf(TEXT("<svg class=\"node\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" "
                     "height=\"%d\" viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"%s node\">"),
                Width + 4, Height + 4, Width + 4, Height + 4, *Escape(Title));
    Svg.Appendf(TEXT("<rect x=\"2\" y=\"2\" width=\"%d\" height=\"%d\" rx=\"8\" fill=\"#1d1d1d\" "
                     "fill-opacity=\"0.92\" stroke=\"#000\" stroke-width=\"1.5\"/>"),
                Width, Height);
    // Rounds the top corners with the body's radius of 8 and leaves the lower edge straight, where
    // the rows begin.
    Svg.Appendf(TEXT("<path d=\"M2 %d v-%d a8 8 0 0 1 8 -8 h%d a8 8 0 0 1 8 8 v%d z\" "
                     "fill=\"%s\"/>"),
                TitleHeight + 2, TitleHeight - 8, Width - 16, TitleHeight - 8, TitleColour);
    Svg.Appendf(TEXT("<text x=\"12\" y=\"21\" class=\"icon\">f</text><text x=\"28\" y=\"21\" "
                     "class=\"title\">%s</text>"),
                *Escape(Title));
    // The middle of a row, slightly lowered: 48 for row 0, 72 for row 1.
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
        // The same x that LeftWidth was summed from; if the two differ, widgets can run into the
        // outputs.
        AppendWidget(Svg, Pin, PinInset + 12 + TextWidth(Pin.Label) + 8, Y);
    }
    for (int32 Index = 0; Index < Outputs.Num(); ++Index)
    {
        const FDrawnPin& Pin = Outputs[Index];
        const int32 Y = RowY(FirstRow + Index);
        AppendPinIcon(Svg, Pin.Property, Pin.bWildcard, Width - PinInset, Y);
        // Anchored at its end, so the label grows leftwards from the icon and its width is not
        // needed here.
        Svg.Appendf(TEXT("<text x=\"%d\" y=\"%d\" class=\"pin\" text-anchor=\"end\">%s</text>"),
                    Width - PinInset - 12, Y + 4, *Escape(Pin.Label));
    }
    Svg += TEXT("</svg>");
    return Svg;
}
