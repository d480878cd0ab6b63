// The plug-in value checks. The expected results are built from a small model of each rule (which
// field a key ends up as, what a holder keeps), written here independently of the plug-in's code,
// and compared with what the library returns.
#include "TesselValueChecks.h"

#include "JsonChecks.h"
#include "Math/UnrealMathUtility.h"
#include "Serialization/Archive.h"
#include "TesselText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace TesselChecks
{
namespace
{
// =================================================================================================
// Comparing values

std::string DescribeValueDifferenceAt(const std::string& Path, const FSJsonObject& Expected,
                                      const FSJsonObject& Actual);

// The overloads of DescribeElement let the array and map templates below serve each element type.
// This one goes back into DescribeValueDifferenceAt, so nested holders are compared to any depth,
// with the path growing at each step.
std::string DescribeElement(const std::string& Path, const FSJsonObject& Expected,
                            const FSJsonObject& Actual)
{
    return DescribeValueDifferenceAt(Path, Expected, Actual);
}

// Elements match by pointer, so an equal copy counts as a difference, while two null pointers
// match.
std::string DescribeElement(const std::string& Path, const TSharedPtr<FJsonValue>& Expected,
                            const TSharedPtr<FJsonValue>& Actual)
{
    return Expected.Get() == Actual.Get() ? std::string() : Path + ": not the same engine value";
}

std::string DescribeElement(const std::string& Path, const FString& Expected, const FString& Actual)
{
    // Equals compares case by default, whereas the == of FString ignores it and would let "Name"
    // pass for "name".
    return Expected.Equals(Actual)
               ? std::string()
               : Path + ": expected \"" + ToUtf8(Expected) + "\", got \"" + ToUtf8(Actual) + "\"";
}

std::string DescribeElement(const std::string& Path, bool bExpected, bool bActual)
{
    return bExpected == bActual ? std::string()
                                : Path + ": expected " + (bExpected ? "true" : "false");
}

std::string DescribeElement(const std::string& Path, float Expected, float Actual)
{
    // The bits are compared, not the numbers: a NaN matches the same NaN, and 0.0 differs from
    // -0.0, both the opposite of what == says. The message has six decimals, so two tiny floats
    // that differ can look alike in it.
    return std::memcmp(&Expected, &Actual, sizeof(float)) == 0
               ? std::string()
               : Path + ": expected " + std::to_string(Expected) + ", got " +
                     std::to_string(Actual);
}

template <typename ElementType>
std::string DescribeArrayDifference(const std::string& Path, const TArray<ElementType>& Expected,
                                    const TArray<ElementType>& Actual)
{
    // The counts must match before the loop, which uses the indexes of Expected on both arrays.
    if (Expected.Num() != Actual.Num())
    {
        return Path + ": expected " + std::to_string(Expected.Num()) + " elements, got " +
               std::to_string(Actual.Num());
    }
    for (int32 Index = 0; Index < Expected.Num(); ++Index)
    {
        std::string Difference = DescribeElement(Path + "[" + std::to_string(Index) + "]",
                                                 Expected[Index], Actual[Index]);
        if (!Difference.empty())
        {
            return Difference;
        }
    }
    return {};
}

template <typename ValueType>
std::string DescribeMapDifference(const std::string& Path, const TMap<FString, ValueType>& Expected,
                                  const TMap<FString, ValueType>& Actual)
{
    if (Expected.Num() != Actual.Num())
    {
        return Path + ": expected " + std::to_string(Expected.Num()) + " entries, got " +
               std::to_string(Actual.Num());
    }
    // Both maps are walked in step, so the order of entries is compared as well as their content.
    // ActualEntry is not tested for its end in the loop; the equal counts checked above keep it
    // valid.
    auto ActualEntry = Actual.CreateConstIterator();
    for (auto ExpectedEntry = Expected.CreateConstIterator(); ExpectedEntry;
         ++ExpectedEntry, ++ActualEntry)
    {
        const std::string EntryPath = Path + "." + ToUtf8(ExpectedEntry.Key());
        // The keys of the maps ignore case, so the spelling needs this comparison of its own.
        if (!ExpectedEntry.Key().Equals(ActualEntry.Key()))
        {
            return EntryPath + ": the entry is \"" + ToUtf8(ActualEntry.Key()) + "\"";
        }
        std::string Difference =
            DescribeElement(EntryPath, ExpectedEntry.Value(), ActualEntry.Value());
        if (!Difference.empty())
        {
            return Difference;
        }
    }
    return {};
}

/// The first non-empty text of the list.
std::string FirstOf(std::initializer_list<std::string> Differences)
{
    // The texts in the list are all worked out before this function is entered. A check passed
    // later in the list therefore still runs when an earlier one failed; just its report is
    // dropped.
    for (const std::string& Difference : Differences)
    {
        if (!Difference.empty())
        {
            return Difference;
        }
    }
    return {};
}

std::string DescribeValueDifferenceAt(const std::string& Path, const FSJsonObject& Expected,
                                      const FSJsonObject& Actual)
{
    // Identity of the engine object is enough: a shared object has the same fields on both sides,
    // so they are not walked.
    if (Expected.JsonObject.Get() != Actual.JsonObject.Get())
    {
        return Path + ": not the same engine object";
    }
    return FirstOf(
        {DescribeArrayDifference(Path + ".JsonArray", Expected.JsonArray, Actual.JsonArray),
         DescribeArrayDifference(Path + ".ObjectArray", Expected.ObjectArray, Actual.ObjectArray),
         DescribeArrayDifference(Path + ".BoolArray", Expected.BoolArray, Actual.BoolArray),
         DescribeArrayDifference(Path + ".NumberArray", Expected.NumberArray, Actual.NumberArray),
         DescribeArrayDifference(Path + ".StringArray", Expected.StringArray, Actual.StringArray),
         DescribeElement(Path + ".PaddingPrefix", Expected.PaddingPrefix, Actual.PaddingPrefix),
         DescribeElement(Path + ".PaddingSuffix", Expected.PaddingSuffix, Actual.PaddingSuffix)});
}

std::string DescribePartsDifference(const FTypedParts& Expected, const FTypedParts& Actual)
{
    return FirstOf(
        {DescribeMapDifference("ObjectMap", Expected.ObjectMap, Actual.ObjectMap),
         DescribeMapDifference("BoolMap", Expected.BoolMap, Actual.BoolMap),
         DescribeMapDifference("NumberMap", Expected.NumberMap, Actual.NumberMap),
         DescribeMapDifference("StringMap", Expected.StringMap, Actual.StringMap),
         DescribeArrayDifference("ObjectArray", Expected.ObjectArray, Actual.ObjectArray),
         DescribeArrayDifference("BoolArray", Expected.BoolArray, Actual.BoolArray),
         DescribeArrayDifference("NumberArray", Expected.NumberArray, Actual.NumberArray),
         DescribeArrayDifference("StringArray", Expected.StringArray, Actual.StringArray)});
}

// =================================================================================================
// The model of breaking

FSJsonObject ObjectEntry(const TSharedPtr<FJsonObject>& Object)
{
    // The entry shares the object rather than copying it, which the pointer comparison in
    // DescribeValueDifferenceAt depends on.
    FSJsonObject Entry;
    Entry.JsonObject = Object;
    return Entry;
}

/// The elements sorted into typed arrays by kind, nulls dropped; nested arrays become nested
/// holders when bNestArrays, else they are dropped too.
FSJsonObject HolderOf(const TArray<TSharedPtr<FJsonValue>>& Elements, bool bNestArrays)
{
    // With bNestArrays, the elements 1, "a", [2, null] give NumberArray {1}, StringArray {"a"} and
    // one ObjectArray entry whose NumberArray is {2}. Without it, ObjectArray stays empty. Order
    // is kept within a kind but lost between kinds.
    FSJsonObject Holder;
    for (const TSharedPtr<FJsonValue>& Element : Elements)
    {
        // A null pointer is treated like a JSON null, and both fall to the default case.
        switch (Element.IsValid() ? Element->Type : EJson::Null)
        {
            case EJson::Object:
                Holder.ObjectArray.Add(ObjectEntry(Element->AsObject()));
                break;
            case EJson::String:
                Holder.StringArray.Add(Element->AsString());
                break;
            case EJson::Boolean:
                Holder.BoolArray.Add(Element->AsBool());
                break;
            case EJson::Number:
                Holder.NumberArray.Add(FMath::NarrowToFloat(Element->AsNumber()));
                break;
            case EJson::Array:
                if (bNestArrays)
                {
                    // An empty nested array still adds an entry here, a holder with nothing in it.
                    // The model of making drops such entries later, in ObjectsAfterMake.
                    Holder.ObjectArray.Add(HolderOf(Element->AsArray(), true));
                }
                break;
            default:
                break;
        }
    }
    return Holder;
}

/// One field as BreakJson_Object reports it: a scalar, or an object-map value.
struct FBrokenField
{
    FString Key;
    // Null stands for "nothing to report": PartsOf skips such a field, and CheckMixedReads takes
    // it as an index that gives no value. The defaults of the members below are also what that
    // check expects in the outputs that a read does not fill.
    EJson Kind = EJson::Null;
    FSJsonObject Object;
    FString String;
    bool bBool = false;
    float Number = 0.0f;
};

FBrokenField BrokenField(const FString& Key, const FJsonValue* Value)
{
    FBrokenField Field;
    Field.Key = Key;
    Field.Kind = Value ? Value->Type : EJson::Null;
    switch (Field.Kind)
    {
        case EJson::Object:
            Field.Object = ObjectEntry(Value->AsObject());
            break;
        case EJson::Array:
            // An array field uses the Object member too, as a holder, so PartsOf can put objects
            // and arrays into ObjectMap alike.
            Field.Object = HolderOf(Value->AsArray(), true);
            break;
        case EJson::String:
            Field.String = Value->AsString();
            break;
        case EJson::Boolean:
            Field.bBool = Value->AsBool();
            break;
        case EJson::Number:
            Field.Number = FMath::NarrowToFloat(Value->AsNumber());
            break;
        default:
            break;
    }
    return Field;
}

/// The parts that breaking a value with these fields and these typed arrays gives.
FTypedParts PartsOf(const TArray<FBrokenField>& Fields, const FSJsonObject& Arrays)
{
    // Fields are added in their order in the list, and that order matters because
    // DescribeMapDifference compares it. A caller that merges several maps has to settle repeated
    // keys first, as SetField does; otherwise one key could end up in two maps of different kinds.
    FTypedParts Parts;
    for (const FBrokenField& Field : Fields)
    {
        switch (Field.Kind)
        {
            case EJson::Object:
            case EJson::Array:
                Parts.ObjectMap.Add(Field.Key, Field.Object);
                break;
            case EJson::String:
                Parts.StringMap.Add(Field.Key, Field.String);
                break;
            case EJson::Boolean:
                Parts.BoolMap.Add(Field.Key, Field.bBool);
                break;
            case EJson::Number:
                Parts.NumberMap.Add(Field.Key, Field.Number);
                break;
            default:
                break;
        }
    }
    // Just the four typed arrays of the second argument are used, so a whole parsed value can be
    // passed as well as a holder filled for the purpose.
    Parts.ObjectArray = Arrays.ObjectArray;
    Parts.BoolArray = Arrays.BoolArray;
    Parts.NumberArray = Arrays.NumberArray;
    Parts.StringArray = Arrays.StringArray;
    return Parts;
}

// =================================================================================================
// The model of making

bool HasTypedContent(const FSJsonObject& Value)
{
    // An ObjectArray that holds nothing but an empty holder counts as content. Such a value is
    // still written as an array, and the empty entry is then dropped, so the model expects an
    // empty holder back rather than no value.
    return Value.ObjectArray.Num() > 0 || Value.StringArray.Num() > 0 ||
           Value.BoolArray.Num() > 0 || Value.NumberArray.Num() > 0;
}

// Declared ahead because ObjectsAfterMake and this function call each other, one level of nesting
// at a time.
FSJsonObject NestedHolderAfterMake(const FSJsonObject& Holder);

/// An object array of a holder after it was written as JSON and read back: objects as object
/// entries, holders with content as nested holders, empty ones gone.
TArray<FSJsonObject> ObjectsAfterMake(const TArray<FSJsonObject>& Objects)
{
    TArray<FSJsonObject> Result;
    for (const FSJsonObject& Element : Objects)
    {
        // A valid engine object wins over whatever arrays the same element carries, and those
        // arrays do not come back.
        if (Element.JsonObject.IsValid())
        {
            Result.Add(ObjectEntry(Element.JsonObject));
        }
        else if (HasTypedContent(Element))
        {
            Result.Add(NestedHolderAfterMake(Element));
        }
    }
    return Result;
}

// Unlike a holder that is an object-map value, a nested holder keeps all four kinds. With numbers
// {1} and strings {"a"} it comes back with both, while HolderFieldAfterMake would keep just {1}.
FSJsonObject NestedHolderAfterMake(const FSJsonObject& Holder)
{
    FSJsonObject Result;
    Result.ObjectArray = ObjectsAfterMake(Holder.ObjectArray);
    Result.StringArray = Holder.StringArray;
    Result.BoolArray = Holder.BoolArray;
    Result.NumberArray = Holder.NumberArray;
    return Result;
}

/// An object-map holder keeps the kind written last: numbers over booleans over objects over
/// strings.
FSJsonObject HolderFieldAfterMake(const FSJsonObject& Holder)
{
    FSJsonObject Result;
    // The tests run from the kind written last to the one written first, so the first match is the
    // survivor. The caller has already checked HasTypedContent, so the last branch means that
    // strings are all there is.
    if (Holder.NumberArray.Num() > 0)
    {
        Result.NumberArray = Holder.NumberArray;
    }
    else if (Holder.BoolArray.Num() > 0)
    {
        Result.BoolArray = Holder.BoolArray;
    }
    else if (Holder.ObjectArray.Num() > 0)
    {
        Result.ObjectArray = ObjectsAfterMake(Holder.ObjectArray);
    }
    else
    {
        Result.StringArray = Holder.StringArray;
    }
    return Result;
}

/// A key set again, ignoring case, keeps its place and takes the new spelling and value.
void SetField(TArray<FBrokenField>& Fields, FBrokenField Field)
{
    for (FBrokenField& Existing : Fields)
    {
        // The == of FString ignores case, which is the rule wanted here. If "Name" is a string
        // field and "name" is then set as a boolean, one boolean field spelled "name" is left, in
        // the first one's place.
        if (Existing.Key == Field.Key)
        {
            // The whole field is replaced, not just its value, so neither the old kind nor the old
            // spelling is left behind.
            Existing = MoveTemp(Field);
            return;
        }
    }
    Fields.Add(MoveTemp(Field));
}

/// Sets one field per entry of a scalar map, the value going to the member of its kind.
template <typename ValueType>
void SetScalarFields(TArray<FBrokenField>& Fields, const TMap<FString, ValueType>& Map, EJson Kind,
                     ValueType FBrokenField::*Member)
{
    // Member picks which value of FBrokenField is filled and must be the one that PartsOf reads
    // for Kind.
    for (const auto& Entry : Map)
    {
        FBrokenField Field;
        Field.Key = Entry.Key;
        Field.Kind = Kind;
        Field.*Member = Entry.Value;
        SetField(Fields, MoveTemp(Field));
    }
}

TArray<FBrokenField> FieldsAfterMake(const FTypedParts& Parts)
{
    // The maps are applied in the order objects, strings, booleans, numbers, and a later map takes
    // over a key that an earlier one set. Changing this order changes which kind the model expects
    // for a repeated key.
    TArray<FBrokenField> Fields;
    for (const auto& Entry : Parts.ObjectMap)
    {
        const FSJsonObject& Value = Entry.Value;
        FBrokenField Field;
        Field.Key = Entry.Key;
        if (Value.JsonObject.IsValid())
        {
            // Engine elements turn the field into an array even though an engine object is
            // present. They are looked at just when JsonObject is valid; without it, the typed
            // arrays decide.
            const bool bArray = Value.JsonArray.Num() > 0;
            Field.Kind = bArray ? EJson::Array : EJson::Object;
            Field.Object = bArray ? HolderOf(Value.JsonArray, true) : ObjectEntry(Value.JsonObject);
        }
        else if (HasTypedContent(Value))
        {
            Field.Kind = EJson::Array;
            Field.Object = HolderFieldAfterMake(Value);
        }
        else
        {
            // A value with neither object nor content makes no field, so its key does not hold a
            // place for a later map either.
            continue;
        }
        SetField(Fields, MoveTemp(Field));
    }
    // Take an object "a", a string "b" and numbers "c" and "a", in that order. The list grows to
    // a, b, c, and the number "a" replaces the object in first place. NumberMap is therefore
    // expected as a, c, although the input had c first.
    SetScalarFields(Fields, Parts.StringMap, EJson::String, &FBrokenField::String);
    SetScalarFields(Fields, Parts.BoolMap, EJson::Boolean, &FBrokenField::bBool);
    SetScalarFields(Fields, Parts.NumberMap, EJson::Number, &FBrokenField::Number);
    return Fields;
}

// =================================================================================================
// Text conversion

FString Print(const FSJsonObject& Value, bool bRemoveLineBreaks, bool bAddPadding, bool& bPrinted)
{
    return UTesselBPLibrary::JsonObjectToString(bPrinted, Value, bRemoveLineBreaks, bAddPadding);
}

/// What a parse gives beside its padding: an object root as an object entry; an array root as
/// its elements and its object, string, boolean and number elements by kind.
std::string CheckParsedShape(const FSJsonObject& Value, bool bParsed)
{
    // The engine object, the elements and the padding are copied from the value under test, so
    // they cannot differ. What is checked is the rest: an object root has no arrays, and a failed
    // parse has neither object nor arrays.
    FSJsonObject Expected;
    if (bParsed && Value.JsonObject.IsValid())
    {
        Expected.JsonObject = Value.JsonObject;
    }
    else if (bParsed)
    {
        // Arrays nested directly in the root are left out of ObjectArray, but they remain in
        // JsonArray.
        Expected = HolderOf(Value.JsonArray, false);
        Expected.JsonArray = Value.JsonArray;
    }
    Expected.PaddingPrefix = Value.PaddingPrefix;
    Expected.PaddingSuffix = Value.PaddingSuffix;
    return DescribeValueDifference(Expected, Value);
}

// Expects a value that was parsed successfully. The four texts are collected first, and the
// multi-line text without padding then serves as the reference for the others and for the texts
// printed after reading back.
std::string CheckPrinting(const FSJsonObject& Value)
{
    FString Printed[2][2]; // [removeLineBreaks][addPadding]
    for (const bool bRemoveLineBreaks : {false, true})
    {
        for (const bool bAddPadding : {false, true})
        {
            bool bPrinted = false;
            Printed[bRemoveLineBreaks][bAddPadding] =
                Print(Value, bRemoveLineBreaks, bAddPadding, bPrinted);
            if (!bPrinted)
            {
                return "a parsed value does not print";
            }
            bool bWritten = false;
            const FString Written =
                WriteThroughArchive(Value, bRemoveLineBreaks, bAddPadding, bWritten);
            if (!bWritten || !Written.Equals(Printed[bRemoveLineBreaks][bAddPadding]))
            {
                return "the text written to an archive is not the printed text: " + ToUtf8(Written);
            }
        }
    }
    const FString& Text = Printed[0][0];
    const bool bObject = Value.JsonObject.IsValid();
    // An array root prints the same text whether padding is asked for or not, even when the value
    // carries some.
    const FString Padded = bObject ? Value.PaddingPrefix + Text + Value.PaddingSuffix : Text;
    if (!Printed[0][1].Equals(Padded))
    {
        return "padding is not put back around the object alone: " + ToUtf8(Printed[0][1]);
    }
    for (const bool bAddPadding : {false, true})
    {
        // Layout is removed from the padded text as a whole, so line breaks and tabs in the
        // padding itself go too.
        if (!Printed[1][bAddPadding].Equals(WithoutLayout(Printed[0][bAddPadding])))
        {
            return "the compact text is not the multi-line one without line breaks and tabs";
        }
    }

    bool bParsed = false;
    bool bPrinted = false;
    // Both the multi-line and the compact form are parsed, and both must print as the multi-line
    // text again.
    const FString* const Forms[] = {&Text, &Printed[1][0]};
    for (const FString* Form : Forms)
    {
        const FSJsonObject Again = UTesselBPLibrary::JsonStringToObject(*Form, false, bParsed);
        if (!bParsed)
        {
            return "the printed text does not parse: " + ToUtf8(*Form);
        }
        const FString TextAgain = Print(Again, false, false, bPrinted);
        // This looks at the numbers directly in an array root. An object root is held to the rule
        // whatever its numbers are.
        const bool bAllFinite = std::all_of(Value.NumberArray.begin(), Value.NumberArray.end(),
                                            [](float Number) { return std::isfinite(Number); });
        if ((bObject || bAllFinite) && !TextAgain.Equals(Text))
        {
            return "the printed text reads back as a value that prints otherwise: " +
                   ToUtf8(TextAgain);
        }
    }
    if (!bObject)
    {
        return {};
    }
    for (const bool bRemoveLineBreaks : {false, true})
    {
        const FSJsonObject Again =
            UTesselBPLibrary::JsonStringToObject(Printed[bRemoveLineBreaks][1], true, bParsed);
        FSJsonObject Expected;
        // Parsing makes a new engine object, so its pointer is taken from the result and cannot
        // differ. The comparison then covers the padding and the empty arrays, while the content
        // is covered by printing again below.
        Expected.JsonObject = Again.JsonObject;
        // The compact form has lost the layout of its padding: a prefix "a", tab, "b" reads back
        // as "ab".
        Expected.PaddingPrefix =
            bRemoveLineBreaks ? WithoutLayout(Value.PaddingPrefix) : Value.PaddingPrefix;
        Expected.PaddingSuffix =
            bRemoveLineBreaks ? WithoutLayout(Value.PaddingSuffix) : Value.PaddingSuffix;
        std::string Difference = DescribeValueDifference(Expected, Again);
        if (!bParsed || !Difference.empty() || !Print(Again, false, false, bPrinted).Equals(Text))
        {
            return "an object printed with its padding reads back otherwise " + Difference;
        }
    }
    return {};
}

/// BreakMixedJSONArray at every index of the elements and just outside them.
std::string CheckMixedReads(const FSJsonObject& Value)
{
    // A kind no element has, to see which reads leave the caller's kind alone.
    constexpr EJsonDataType Untouched = static_cast<EJsonDataType>(0xA5);
    // Three elements give reads at -1 to 3, the first and last of them outside. Longer arrays are
    // read up to index 64, which is inside when there are more than 64 elements.
    constexpr int32 MostReads = 64;
    const TArray<TSharedPtr<FJsonValue>>& Elements = Value.JsonArray;
    for (int32 Index = -1; Index <= std::min(Elements.Num(), MostReads); ++Index)
    {
        // Each output starts with a value unlike the one expected when nothing is read, so an
        // output that is not reset shows. LastIndex is expected to be at least 0, which -7 is not.
        int32 LastIndex = -7;
        EJsonDataType Type = Untouched;
        FSJsonObject Object = Value;
        bool bBool = true;
        float Number = 1.0f;
        FString String = TEXT("previous");
        UTesselBPLibrary::BreakMixedJSONArray(Index, Value, LastIndex, Type, Object, bBool, Number,
                                              String);
        FBrokenField Expected;
        // An index outside the elements leaves the kind at Null, so it is held to the same outputs
        // as a null element.
        if (Elements.IsValidIndex(Index))
        {
            Expected = BrokenField(FString(), Elements[Index].Get());
        }
        // Arrays are not given by a mixed read, though BrokenField fills a holder for them. That
        // holder is replaced by an empty value in the comparison below.
        const bool bRead = Expected.Kind != EJson::Array && Expected.Kind != EJson::Null;
        const EJsonDataType ExpectedType =
            !bRead                            ? Untouched
            : Expected.Kind == EJson::Object  ? EJsonDataType::E_Object
            : Expected.Kind == EJson::String  ? EJsonDataType::E_String
            : Expected.Kind == EJson::Boolean ? EJsonDataType::E_Bool
                                              : EJsonDataType::E_Number;
        const std::string Where = "mixed read at " + std::to_string(Index) + ": ";
        std::string Difference = FirstOf(
            {DescribeValueDifferenceAt("Object", bRead ? Expected.Object : FSJsonObject(), Object),
             DescribeElement("String", Expected.String, String),
             DescribeElement("Bool", Expected.bBool, bBool),
             DescribeElement("Number", Expected.Number, Number)});
        // The last index is 0 for an empty array as well as for one with a single element, so it
        // does not tell the two apart.
        if (LastIndex != std::max(Elements.Num() - 1, 0) || Type != ExpectedType ||
            !Difference.empty())
        {
            return Where + "wrong outputs " + Difference;
        }
    }
    return {};
}

std::string CheckBreaking(const FSJsonObject& Value)
{
    TArray<FBrokenField> Fields;
    // An array root has no engine object and so no fields; all its parts come from the typed
    // arrays of the value.
    if (Value.JsonObject.IsValid())
    {
        for (const auto& Field : Value.JsonObject->Values)
        {
            Fields.Add(BrokenField(Field.Key, Field.Value.Get()));
        }
    }
    const FTypedParts Parts = BreakParts(Value);
    std::string Difference = DescribePartsDifference(PartsOf(Fields, Value), Parts);
    if (!Difference.empty())
    {
        return "the break disagrees with the fields, " + Difference;
    }
    // The parts just taken from the library are the input of the next check, so values found by
    // parsing go through making as well. Mixed reads also run for an object root, which has no
    // elements, at indexes -1 and 0.
    return FirstOf({CheckMakeBreakAgreement(Parts), CheckMixedReads(Value)});
}
} // namespace

std::string DescribeValueDifference(const FSJsonObject& Expected, const FSJsonObject& Actual)
{
    return DescribeValueDifferenceAt("value", Expected, Actual);
}

std::string CheckTextConversion(const FString& Text)
{
    for (const bool bCut : {false, true})
    {
        bool bParsed = false;
        const FSJsonObject Value = UTesselBPLibrary::JsonStringToObject(Text, bCut, bParsed);
        const bool bPadded = !Value.PaddingPrefix.IsEmpty() || !Value.PaddingSuffix.IsEmpty();
        // The shape is checked after a failed parse too, since that must leave the value empty
        // apart from the padding.
        std::string Failure =
            !bCut && bPadded ? "padding without cutting" : CheckParsedShape(Value, bParsed);
        // Printing and breaking are tried just on a parsed value of the right shape, because their
        // expected results are built from its members.
        if (Failure.empty() && bParsed)
        {
            Failure = FirstOf({CheckPrinting(Value), CheckBreaking(Value)});
        }
        if (!Failure.empty())
        {
            return (bCut ? "padding cut: " : "no padding cut: ") + Failure;
        }
    }
    return {};
}

std::string CheckMakeBreakAgreement(const FTypedParts& Parts)
{
    const FSJsonObject Made = MakeFromParts(Parts);
    // The top-level arrays are expected back unchanged, empty holders included, so they do not go
    // through ObjectsAfterMake as nested ones do.
    FSJsonObject Arrays;
    Arrays.ObjectArray = Parts.ObjectArray;
    Arrays.BoolArray = Parts.BoolArray;
    Arrays.NumberArray = Parts.NumberArray;
    Arrays.StringArray = Parts.StringArray;
    std::string Difference =
        DescribePartsDifference(PartsOf(FieldsAfterMake(Parts), Arrays), BreakParts(Made));
    if (!Difference.empty())
    {
        return "make then break disagrees, " + Difference;
    }
    bool bPrinted = false;
    // The text is dropped; just the success flag matters here.
    Print(Made, true, false, bPrinted);
    return bPrinted ? std::string() : "a made value does not print";
}
FString WriteThroughArchive(const FSJsonObject& Value, bool bRemoveLineBreaks, bool bAddPadding,
                            bool& bWritten)
{
    // Every piece is kept apart until the end, so a piece cut at any place shows.
    class FGatheringArchive : public FArchive
    {
    public:
        void Serialize(void* V, int64 Length) override
        {
            const TCHAR* Chars = static_cast<const TCHAR*>(V);
            // Length counts bytes, so with a two-byte TCHAR a piece of 6 bytes adds 3 characters.
            // No terminator is added yet, as it would end up in the middle of the text once the
            // next piece arrives.
            Text.GetCharArray().Append(Chars, static_cast<int32>(Length / sizeof(TCHAR)));
        }
        int64 TotalSize() override { return -1; }
        FString Text;
    };
    FGatheringArchive Archive;
    bWritten = TesselText::WriteJsonObject(Archive, Value, bRemoveLineBreaks, bAddPadding);
    // An FString keeps its terminating zero inside the character array, so it is added once, after
    // the last piece. With no pieces the array stays empty, which is already a valid empty string.
    if (Archive.Text.GetCharArray().Num() > 0)
    {
        Archive.Text.GetCharArray().Add(0);
    }
    return MoveTemp(Archive.Text);
}

// The text is taken by value because the replacements work in place, and callers go on using their
// own copy.
FString WithoutLayout(FString Text)
{
    Text.ReplaceInline(TEXT("\r"), TEXT(""));
    Text.ReplaceInline(TEXT("\n"), TEXT(""));
    Text.ReplaceInline(TEXT("\t"), TEXT(""));
    return Text;
}
} // namespace TesselChecks
