// Checking a graph document and compiling it into a script function. Each node becomes one call
// statement: inputs from variables are variable references, inputs given as literals (or left to
// their defaults) are script literals when the script has a literal of that type and otherwise
// travel in a temporary variable, and every output is a variable reference, so the thunk binds it
// to that variable and an output the function leaves untouched keeps the variable's value.
#include "Graph.h"

#include "Catalogue.h"
#include "Dom/JsonObject.h"
#include "Engine/UserDefinedStruct.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TesselPlugin.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/Package.h"
#include "UObject/PropertyTypeText.h"
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/StructOnScope.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace
{
/// Errors past this many are counted, not listed: a generated graph can hold thousands.
constexpr int32 MaxListedErrors = 100;

/// Text of the input, quoted for a message and cut to a readable length.
FString Quote(const FString& Text)
{
    return QuoteInputForMessage(Text);
}

/// Text of the input in a message without quotes (a pin after "pin "), cut like Quote.
FString Cut(const FString& Text)
{
    return QuoteInputForMessage(Text, TEXT(""));
}

/// The edit distance of two names, ignoring the case of A-Z as names do.
int32 GetNameDistance(const FString& A, const FString& B)
{
    // Two rows of the edit-distance table are enough: while Row is worked on, Previous holds the
    // distances from the first Row - 1 letters of A to every prefix of B. The starting row says
    // that making Column letters out of nothing takes Column insertions.
    TArray<int32> Previous;
    TArray<int32> Current;
    for (int32 Column = 0; Column <= B.Len(); ++Column)
    {
        Previous.Add(Column);
    }
    Current.SetNumZeroed(B.Len() + 1);
    for (int32 Row = 1; Row <= A.Len(); ++Row)
    {
        Current[0] = Row;
        for (int32 Column = 1; Column <= B.Len(); ++Column)
        {
            const bool bSame = FChar::ToLower(A[Row - 1]) == FChar::ToLower(B[Column - 1]);
            // The three candidates are dropping a letter of A, inserting a letter of B, and
            // replacing one (free when both match). Two swapped letters therefore count as two
            // edits: "int23" is at distance 2 from "int32".
            Current[Column] = std::min({Previous[Column] + 1, Current[Column - 1] + 1,
                                        Previous[Column - 1] + (bSame ? 0 : 1)});
        }
        Swap(Previous, Current);
    }
    // The last swap moved the finished row into Previous. For an empty A no row was worked on and
    // the starting row answers: the distance is B's length.
    return Previous[B.Len()];
}

/// " (did you mean `X`?)" for the candidate closest to Name when one is close (two letters or a
/// third of the name's letters differ at most); nothing otherwise.
FString Suggest(const FString& Name, const TArray<FString>& Candidates)
{
    // Longer names are not names anyone typed.
    const int32 MaxNameLength = 64;
    if (Name.Len() > MaxNameLength)
    {
        return FString();
    }
    const FString* Best = nullptr;
    // Starts one past the accepted limit, because the comparison below is strict. A name of 5
    // letters gives max(2, 1) + 1 = 3 and so accepts distances up to 2; one of 12 letters gives 5
    // and accepts up to 4. Among equally close candidates the first one stays.
    int32 BestDistance = std::max(2, Name.Len() / 3) + 1;
    for (const FString& Candidate : Candidates)
    {
        // An overlong candidate is given the current best distance, which the strict comparison
        // rejects, so the table is never larger than 64 by 64 letters.
        const int32 Distance =
            Candidate.Len() > MaxNameLength ? BestDistance : GetNameDistance(Name, Candidate);
        // Offering the exact spelling that was just refused would help nobody, but a name that
        // differs in case only has distance 0 and is still offered.
        if (Distance < BestDistance && !Candidate.Equals(Name, ESearchCase::CaseSensitive))
        {
            Best = &Candidate;
            BestDistance = Distance;
        }
    }
    return Best ? FString::Printf(TEXT(" (did you mean `%s`?)"), **Best) : FString();
}

/// Adds an error for every key other than the allowed ones, so a misspelt key is not silently
/// ignored; false when there was one.
bool CheckKeys(const FJsonObject& Object, std::initializer_list<const TCHAR*> Allowed,
               const FString& Place, TArray<FString>& OutErrors)
{
    TArray<FString> AllowedNames;
    FString Names;
    for (const TCHAR* Name : Allowed)
    {
        AllowedNames.Add(Name);
        Names += Names.IsEmpty() ? FString(Name) : FString(TEXT(", ")) + Name;
    }
    bool bAllKnown = true;
    for (const auto& Field : Object.Values)
    {
        // This comparison respects case, although names elsewhere in a graph do not: "Nodes" is
        // refused as a key, with `nodes` suggested at distance 0. All unknown keys are reported,
        // not just the first.
        if (!AllowedNames.ContainsByPredicate([&Field](const FString& Name)
                                              { return Field.Key.Equals(Name); }))
        {
            OutErrors.Add(FString::Printf(TEXT("%s: unknown key %s (expected %s)%s"), *Place,
                                          *Quote(Field.Key), *Names,
                                          *Suggest(Field.Key, AllowedNames)));
            bAllKnown = false;
        }
    }
    return bAllKnown;
}

/// The field as an object; null when it is absent. False when it holds something else.
bool GetOptionalObject(const FJsonObject& Object, const TCHAR* Name, const FString& Place,
                       const FJsonObject*& OutObject, FString& OutError)
{
    // Cleared first, so the caller sees null both for an absent field and for a refused one; only
    // the return value tells them apart.
    OutObject = nullptr;
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Name);
    if (!Value.IsValid())
    {
        return true;
    }
    // A field that is present with the JSON value null is of another kind than an object and is
    // refused here, not treated as absent.
    if (Value->Type != EJson::Object || !Value->AsObject().IsValid())
    {
        OutError = FString::Printf(TEXT("%s: \"%s\" must be an object, not %s"), *Place, Name,
                                   FGraphValues::DescribeKind(*Value));
        return false;
    }
    // Borrowed from the document, which has to stay alive for as long as the caller uses the
    // pointer.
    OutObject = Value->AsObject().Get();
    return true;
}

/// The field as an array; null when it is absent. False when it holds something else.
bool GetOptionalArray(const FJsonObject& Object, const TCHAR* Name,
                      const TArray<TSharedPtr<FJsonValue>>*& OutArray, FString& OutError)
{
    OutArray = nullptr;
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Name);
    if (!Value.IsValid())
    {
        return true;
    }
    if (Value->Type != EJson::Array)
    {
        OutError = FString::Printf(TEXT("\"%s\" must be an array, not %s"), Name,
                                   FGraphValues::DescribeKind(*Value));
        return false;
    }
    OutArray = &Value->AsArray();
    return true;
}

// Whether a graph may introduce a variable of this name; OutError is written only on refusal. It
// guards declared variables and the names a node's "out" introduces. Keeping '#' reserved means
// that a temporary such as "#3.Value", for pin Value of node 3, cannot meet a variable of the
// document.
bool CheckVariableName(const FString& Name, FString& OutError)
{
    // Names work like the engine's: "None" and the empty name are no name at all, and the
    // command's own temporaries start with '#'.
    if (FName(*Name).IsNone() || Name.StartsWith(TEXT("#")))
    {
        OutError = FString::Printf(TEXT("%s cannot name a variable"), *Quote(Name));
        return false;
    }
    return true;
}

/// A map whose keys are not strings could be printed but not read back from the printed form.
bool CheckMapKeys(const FProperty* Property)
{
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        return CheckMapKeys(ArrayProperty->Inner);
    }
    if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        return CheckMapKeys(SetProperty->ElementProp);
    }
    if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        // Both halves count: the key has to be a string, and the value type is walked in turn, so
        // a bad map inside an array or another map is found too.
        return MapProperty->KeyProp->IsA<FStrProperty>() && CheckMapKeys(MapProperty->ValueProp);
    }
    // A struct ends the walk. The members of a graph's own struct go through this check one by one
    // in CompileStructs.
    return true;
}

/// Whether a graph may call the function: the catalogue offers only Blueprint-callable ones.
bool IsCallableFromGraphs(const UFunction* Function)
{
    return Function->HasAnyFunctionFlags(FUNC_BlueprintCallable);
}

// The candidates for a misspelt "call". Each class gives just the functions it declares itself, so
// a library class that derives from another does not repeat the inherited names, and functions a
// graph may not call are never suggested.
TArray<FString> GetCallableFunctionNames(const TArray<UClass*>& LibraryClasses)
{
    TArray<FString> Names;
    for (const UClass* LibraryClass : LibraryClasses)
    {
        for (TFieldIterator<UFunction> It(LibraryClass, EFieldIteratorFlags::ExcludeSuper); It;
             ++It)
        {
            if (IsCallableFromGraphs(*It))
            {
                Names.Add(It->GetName());
            }
        }
    }
    return Names;
}

// The names of all parameters, the return value included, as candidates for a misspelt pin. The
// loop stops at the first property that is not a parameter, which relies on a function's
// parameters coming before its local variables; the other pin loops here do the same.
TArray<FString> GetPinNames(const UFunction* Function)
{
    TArray<FString> Names;
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        Names.Add(It->GetName());
    }
    return Names;
}

/// The pin of that name; like every name of the engine, pin names ignore the case of A-Z.
FProperty* FindPin(const UFunction* Function, const FString& Name)
{
    const FName PinName(*Name);
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        if (It->GetFName() == PinName)
        {
            return *It;
        }
    }
    return nullptr;
}

/// Every pin a node names must exist and be given the way its direction allows: inputs under
/// "in" (literals) or "from" (variables), outputs under "out". Adds an error for each pin that
/// is not; false when there was one.
bool CheckNodePins(const UFunction* Function, const FJsonObject* In, const FJsonObject* From,
                   const FJsonObject* Out, const FString& Place, TArray<FString>& OutErrors)
{
    // One row for each section of a node: the pins given there, whether they have to be outputs,
    // and whether their values are variable names instead of literals. A section the node leaves
    // out is null and skipped.
    const struct
    {
        const FJsonObject* Pins;
        bool bOutputs;
        bool bVariables;
    } Sections[] = {{In, false, false}, {From, false, true}, {Out, true, true}};
    bool bAllGood = true;
    for (const auto& Section : Sections)
    {
        if (!Section.Pins)
        {
            continue;
        }
        for (const auto& Field : Section.Pins->Values)
        {
            const FProperty* Pin = FindPin(Function, Field.Key);
            FString Problem;
            // The order of these tests matters. The pin must exist before its direction can be
            // asked, and the direction must fit before the value is judged. Each pin gets the
            // first problem that applies, so one mistake makes one error.
            if (!Pin)
            {
                Problem = TEXT("no such pin") + Suggest(Field.Key, GetPinNames(Function));
            }
            else if (IsOutputPin(Pin) != Section.bOutputs)
            {
                Problem = Section.bOutputs
                              ? TEXT("an input pin cannot be bound under \"out\"")
                              : TEXT("an output pin cannot be given as an input; bind it under "
                                     "\"out\"");
            }
            else if (Section.bVariables && Field.Value->Type != EJson::String)
            {
                Problem = FString::Printf(TEXT("expected a variable name, not %s"),
                                          FGraphValues::DescribeKind(*Field.Value));
            }
            else if (!Section.bVariables && FScriptFunctionBuilder::IsWildcard(Function, Pin))
            {
                Problem = TEXT("a wildcard pin takes a struct variable under \"from\", not a "
                               "literal");
            }
            else if (!Section.bVariables && From && From->HasField(Field.Key))
            {
                Problem = TEXT("given both under \"in\" and under \"from\"");
            }
            if (!Problem.IsEmpty())
            {
                OutErrors.Add(Place + TEXT(", pin ") + Cut(Field.Key) + TEXT(": ") + Problem);
                bAllGood = false;
            }
        }
    }
    return bAllGood;
}

/// Whether the type text describes a type; OutError says why not.
bool IsTypeText(const FString& TypeText, FString& OutError)
{
    // The parse itself is the test: the property is made without an owner, thrown away at once,
    // and only whether it could be made counts. A failed parse leaves its reason in OutError.
    FProperty* Probe =
        CreatePropertyFromTypeText(FFieldVariant(), TEXT("Probe"), TypeText, OutError);
    delete Probe;
    return Probe != nullptr;
}

/// Whether the name, as a type text, already names a type: a built-in one (int32, FString), a
/// registered struct or enum, or a graph's earlier struct.
bool NamesType(const FString& Name)
{
    // A template's name alone lacks its arguments, so these are matched as plain names before the
    // text is tried as a type. That lets SuggestType pass over TArray in "TArray<Itm>" and reach
    // Itm, the name that is really wrong.
    static const TCHAR* const Templates[] = {TEXT("TArray"),      TEXT("TSet"),
                                             TEXT("TMap"),        TEXT("TEnumAsByte"),
                                             TEXT("TSubclassOf"), TEXT("TSoftObjectPtr")};
    for (const TCHAR* Template : Templates)
    {
        if (Name.Equals(Template, ESearchCase::CaseSensitive))
        {
            return true;
        }
    }
    FString Error;
    return IsTypeText(Name, Error);
}

/// The names a type text may use, for suggestions: the built-in types, the templates and the
/// graph's structs.
TArray<FString> GetTypeNames(const FJsonObject* Structs)
{
    TArray<FString> Names;
    for (const TCHAR* Name :
         {TEXT("bool"),         TEXT("uint8"),   TEXT("int8"),          TEXT("int16"),
          TEXT("int32"),        TEXT("int64"),   TEXT("uint16"),        TEXT("uint32"),
          TEXT("uint64"),       TEXT("float"),   TEXT("double"),        TEXT("FString"),
          TEXT("FName"),        TEXT("FText"),   TEXT("EJsonDataType"), TEXT("EJSONDirectoryType"),
          TEXT("FSJsonObject"), TEXT("FVector"), TEXT("FRotator"),      TEXT("FTransform"),
          TEXT("TArray"),       TEXT("TSet"),    TEXT("TMap")})
    {
        Names.Add(Name);
    }
    if (Structs)
    {
        for (const auto& Entry : Structs->Values)
        {
            Names.Add(Entry.Key);
        }
    }
    return Names;
}

/// The names a type text is made of: "TMap<FString, Item>" gives TMap, FString and Item.
TArray<FString> GetTypeTextNames(const FString& TypeText)
{
    TArray<FString> Names;
    int32 Start = 0;
    while (Start < TypeText.Len())
    {
        int32 End = Start;
        while (End < TypeText.Len() &&
               (FChar::IsUpper(TypeText[End]) || FChar::IsLower(TypeText[End]) ||
                FChar::IsDigit(TypeText[End]) || TypeText[End] == '_'))
        {
            ++End;
        }
        if (End > Start)
        {
            Names.Add(TypeText.Mid(Start, End - Start));
        }
        // Always moves on by at least one character: after a name to its end, on a separator by
        // one. For "TMap<FString, Item>" Start goes 0, 4, 5 (FString), 12, 13, 14 (Item), 18, 19,
        // and the names found are TMap, FString and Item.
        Start = std::max(End, Start + 1);
    }
    return Names;
}

/// " (did you mean `X`?)" for the first name of the type text that names no type and no struct
/// of the graph.
FString SuggestType(const FString& TypeText, const FJsonObject* Structs)
{
    for (const FString& Name : GetTypeTextNames(TypeText))
    {
        // A struct of the graph counts as known even when it was refused, since its spelling is
        // right. The search ends at the first unknown name, whether or not anything close to it
        // exists.
        if (!NamesType(Name) && !(Structs && Structs->HasField(Name)))
        {
            return Suggest(Name, GetTypeNames(Structs));
        }
    }
    return FString();
}

/// The literal text the script builder takes for this value of the pin, when the script has a
/// literal of the pin's type; false when the value has to travel in a variable.
bool GetScriptLiteral(const FProperty* Pin, const void* Value, FString& OutText)
{
    if (const FBoolProperty* BoolProperty = CastField<FBoolProperty>(Pin))
    {
        OutText = BoolProperty->GetPropertyValue(Value) ? TEXT("true") : TEXT("false");
        return true;
    }
    const FNumericProperty* Numeric = CastField<FNumericProperty>(Pin);
    // An enum has no literal of its own kind and is written as the number it is stored as, through
    // its underlying integer property.
    if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Pin))
    {
        Numeric = EnumProperty->GetUnderlyingProperty();
    }
    if (Numeric)
    {
        if (Numeric->IsFloatingPoint())
        {
            // Seventeen significant digits are enough to give back any double exactly; 0.1 is
            // written as 0.10000000000000001.
            OutText = FString::Printf(TEXT("%.17g"), Numeric->GetFloatingPointPropertyValue(Value));
            return true;
        }
        OutText = FString::Printf(
            TEXT("%lld"), static_cast<long long>(Numeric->GetSignedIntPropertyValue(Value)));
        // The script has literals for these three integer types only. For others, such as int16 or
        // uint32, the result is false although OutText has been filled, and the caller has to use
        // a variable.
        return Numeric->IsA<FByteProperty>() || Numeric->IsA<FIntProperty>() ||
               Numeric->IsA<FInt64Property>();
    }
    if (const FStrProperty* StrProperty = CastField<FStrProperty>(Pin))
    {
        OutText = StrProperty->GetPropertyValue(Value);
    }
    else if (const FTextProperty* TextProperty = CastField<FTextProperty>(Pin))
    {
        OutText = TextProperty->GetPropertyValue(Value).ToString();
    }
    else if (const FNameProperty* NameProperty = CastField<FNameProperty>(Pin))
    {
        OutText = NameProperty->GetPropertyValue(Value).ToString();
    }
    else
    {
        return false;
    }
    // A script string literal ends at its first zero character.
    int32 ZeroIndex;
    // Such a string would arrive cut short as a literal, so it travels in a variable, which keeps
    // the zero and what follows it.
    return !OutText.FindChar(TCHAR(0), ZeroIndex);
}

/// The registered default text of a pin as a JSON value of the literal form: strings as they are,
/// everything else (true, 1.5, an enumerator name) read as the JSON it spells, or as a string.
TSharedPtr<FJsonValue> ParseDefault(const FProperty* Pin, const FString& Text)
{
    // Textual pins skip the JSON reading, so that a default of "true" or "12" on a string pin
    // stays those letters and does not become a boolean or a number.
    const bool bText =
        Pin->IsA<FStrProperty>() || Pin->IsA<FNameProperty>() || Pin->IsA<FTextProperty>();
    TArray<TSharedPtr<FJsonValue>> Parsed;
    // The brackets make a document out of a bare value: "1.5" is read as [1.5] and gives the
    // number. Text that is no JSON, such as an enumerator name, and text that yields no element or
    // several, such as "1,2", falls through to the string below.
    if (!bText &&
        FJsonSerializer::Deserialize(FJsonStringReader::Create(TEXT("[") + Text + TEXT("]")),
                                     Parsed) &&
        Parsed.Num() == 1)
    {
        return Parsed[0];
    }
    return MakeShared<FJsonValueString>(Text);
}
} // namespace

FTesselGraph::FTesselGraph(const FTesselPlugin& InPlugin)
    : Plugin(InPlugin), Values(InPlugin.JsonValueStruct)
{
}

// Defined here, where FStructOnScope is a complete type, because destroying the std::unique_ptr in
// Locals needs the full definition.
FTesselGraph::~FTesselGraph() = default;

// Null when there is no accepted variable of that name. Refused variables are kept in
// BrokenVariables instead, and the '#' temporaries are never entered in Variables, so a graph can
// neither read nor output them.
FProperty* FTesselGraph::FindVariable(const FString& Name) const
{
    FProperty* const* Found = Variables.Find(Name);
    return Found ? *Found : nullptr;
}

// Whether the type text mentions a struct that was refused, in which case a failure to parse it
// follows from an error already handled. Ignored leaves out one name: CompileStructs lists a
// struct as broken while it is being made, and a struct that mentions itself must still get its
// own error.
bool FTesselGraph::UsesBrokenStruct(const FString& TypeText, const FString& Ignored) const
{
    return GetTypeTextNames(TypeText).ContainsByPredicate(
        [this, &Ignored](const FString& Name)
        { return BrokenStructs.Contains(Name) && !Name.Equals(Ignored); });
}

// Suggestions compare a name with every candidate, which is wasted work for an error that will
// only be counted. It is asked before the error is added, so with 99 errors present the hundredth,
// the last one listed, still gets its suggestion.
bool FTesselGraph::WantsSuggestions() const
{
    return Errors.Num() < MaxListedErrors;
}

FString FTesselGraph::SuggestVariable(const FString& Name) const
{
    if (!WantsSuggestions())
    {
        return FString();
    }
    TArray<FString> Names;
    for (const auto& Entry : Variables)
    {
        Names.Add(Entry.Key);
    }
    return Suggest(Name, Names);
}

// Works on the text, because a parsed object holds one value per key and the repeat would be gone.
// Keys and IsObject form a stack with one entry for each open object or array. A syntax error
// merely ends the loop and is not reported here, so true does not mean that the text is valid
// JSON.
bool FTesselGraph::CheckUniqueKeys(const FString& Text, FString& OutError)
{
    const TSharedRef<FJsonStringReader> Reader = FJsonStringReader::Create(Text);
    // The keys of each open object; an array's entry is unused.
    TArray<TSet<FString>> Keys;
    TArray<bool> IsObject;
    EJsonNotation Notation;
    while (Reader->ReadNext(Notation))
    {
        // Has to come before the push below: the key of a nested object belongs to the object
        // around it. In {"a": {"b": 1}, "A": 2}, "a" enters the outer set and "b" the inner one;
        // once the inner set is popped, "A" meets "a" and is refused. A closing brace carries no
        // key, and elements of an array have none.
        if (IsObject.Num() > 0 && IsObject.Last() && Notation != EJsonNotation::ObjectEnd)
        {
            const FString& Key = Reader->GetIdentifier();
            if (const FString* Earlier = Keys.Last().Find(Key))
            {
                // Keys ignore case, like every name of a graph.
                const FString Spelling = Earlier->Equals(Key, ESearchCase::CaseSensitive)
                                             ? FString()
                                             : TEXT(" (as ") + Quote(*Earlier) + TEXT(" before)");
                OutError = FString::Printf(TEXT("key %s is given twice in one object%s (line %d, "
                                                "column %d)"),
                                           *Quote(Key), *Spelling, Reader->GetLineNumber(),
                                           Reader->GetCharacterNumber());
                return false;
            }
            Keys.Last().Add(Key);
        }
        if (Notation == EJsonNotation::ObjectStart || Notation == EJsonNotation::ArrayStart)
        {
            Keys.AddDefaulted();
            IsObject.Add(Notation == EJsonNotation::ObjectStart);
        }
        else if (Notation == EJsonNotation::ObjectEnd || Notation == EJsonNotation::ArrayEnd)
        {
            Keys.Pop();
            IsObject.Pop();
        }
    }
    return true;
}

// How many levels a value of this type can nest: 0 for a plain value, one more for each struct or
// container around it, and INDEX_NONE when a refused struct is involved. TMap<FString,
// TArray<int32>> gives 0 for int32, 1 for the array and 2 for the map. Structs are measured once
// and remembered in StructDepths.
int32 FTesselGraph::GetValueDepth(const FProperty* Property)
{
    if (Values.IsJsonValue(Property))
    {
        // Its content is a document of any depth, which rendering bounds on its own.
        return 1;
    }
    int32 InnerDepth = 0;
    if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
    {
        if (const int32* Known = StructDepths.Find(StructProperty->Struct))
        {
            return *Known;
        }
        // A registered struct met for the first time; those are shallow C++ types.
        StructDepths.Add(StructProperty->Struct, INDEX_NONE);
        int32 Depth = 1;
        for (TFieldIterator<FProperty> It(StructProperty->Struct); It && Depth != INDEX_NONE; ++It)
        {
            const int32 MemberDepth = GetValueDepth(*It);
            // INDEX_NONE must be handled apart, since it would otherwise count as a small number
            // and vanish in the maximum. A struct with only plain members has depth 1, one that
            // holds an array of integers 2.
            Depth = MemberDepth == INDEX_NONE ? INDEX_NONE : std::max(Depth, MemberDepth + 1);
        }
        StructDepths.Add(StructProperty->Struct, Depth);
        return Depth;
    }
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        InnerDepth = GetValueDepth(ArrayProperty->Inner);
    }
    else if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        InnerDepth = GetValueDepth(SetProperty->ElementProp);
    }
    else if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        // Only the value type is followed: keys that are not strings are refused by CheckMapKeys,
        // and a string adds no depth.
        InnerDepth = GetValueDepth(MapProperty->ValueProp);
    }
    else
    {
        return 0;
    }
    return InnerDepth == INDEX_NONE ? INDEX_NONE : InnerDepth + 1;
}

// Turns the document into GraphFunction and its memory, Locals. Mistakes in the document are
// gathered in Errors and the work goes on, so that one attempt reports as many as possible; they
// end as BadInput. Only Errors is emptied at the start, while the tables of structs, variables and
// outputs keep their entries, so an object serves for one document.
ETesselExitCode FTesselGraph::Compile(const FJsonObject& Document, FString& OutError)
{
    Errors.Empty();
    CheckKeys(Document, {TEXT("structs"), TEXT("variables"), TEXT("nodes"), TEXT("outputs")},
              TEXT("graph"), Errors);
    // Comes before the variables are declared, because their type texts find the graph's structs
    // by name.
    CompileStructs(Document);
    FScriptFunctionBuilder Builder(nullptr, NAME_None);
    const ETesselExitCode Result = CompileFunction(Document, Builder, OutError);
    if (Result != ETesselExitCode::Success || Errors.Num() > 0 || bRefusedWithoutError)
    {
        // The values read so far belong to variables that go with the unfinished function.
        InitialValues.Empty();
        // A result other than success has already put its own message into OutError, and it takes
        // precedence over the errors gathered from the document.
        if (Result != ETesselExitCode::Success)
        {
            return Result;
        }
        OutError.Empty();
        // One error to a line, up to the limit: with 130 errors the message has 100 lines and ends
        // with "(30 more errors)".
        for (int32 Index = 0; Index < std::min(Errors.Num(), MaxListedErrors); ++Index)
        {
            OutError += (Index > 0 ? TEXT("\n") : TEXT("")) + Errors[Index];
        }
        // Reached when something was refused only as a consequence of something else and no error
        // was recorded. The graph must still fail, and with a message.
        if (Errors.Num() == 0)
        {
            OutError = TEXT("graph: refused");
        }
        if (Errors.Num() > MaxListedErrors)
        {
            OutError += FString::Printf(TEXT("\n(%d more errors)"), Errors.Num() - MaxListedErrors);
        }
        return ETesselExitCode::BadInput;
    }
    GraphFunction = Builder.Finish();
    if (!GraphFunction)
    {
        OutError = Builder.GetError();
        return ETesselExitCode::InternalFailure;
    }
    // The memory can only be made now, as its layout is known once the function is finished. That
    // is why the values read during compilation wait in InitialValues and are copied to their
    // variables' places here.
    Locals = std::make_unique<FStructOnScope>(GraphFunction);
    for (const FInitialValue& Initial : InitialValues)
    {
        Initial.Variable->CopyCompleteValue(
            Initial.Variable->ContainerPtrToValuePtr<void>(Locals->GetStructMemory()),
            Initial.Value.GetData());
    }
    InitialValues.Empty();
    return ETesselExitCode::Success;
}

// Variables come first, then the nodes in document order, then the outputs. A node can therefore
// read a declared variable or one that an earlier node made, but none that a later node makes, and
// the outputs may name any of them.
ETesselExitCode FTesselGraph::CompileFunction(const FJsonObject& Document,
                                              FScriptFunctionBuilder& Builder, FString& OutError)
{
    DeclareVariables(Document, Builder);
    const TArray<TSharedPtr<FJsonValue>>* Nodes = nullptr;
    FString Error;
    if (!GetOptionalArray(Document, TEXT("nodes"), Nodes, Error))
    {
        AddError(Error);
    }
    for (int32 Index = 0; Nodes && Index < Nodes->Num(); ++Index)
    {
        ETesselExitCode Result = ETesselExitCode::Success;
        // A refused node returns false with Result still at success: its errors are recorded and
        // the next node is compiled. Only a failure that is not the document's doing ends the
        // loop.
        if (!CompileNode(Index, *(*Nodes)[Index], Builder, Result, OutError) &&
            Result != ETesselExitCode::Success)
        {
            return Result;
        }
    }
    ResolveOutputs(Document);
    return ETesselExitCode::Success;
}

// Makes the graph's structs in the order of the document. A struct can hold those made before it,
// as a type text finds only what exists. BrokenStructs lists the refused ones, so that later uses
// of them do not add errors that merely repeat the first.
void FTesselGraph::CompileStructs(const FJsonObject& Document)
{
    const FJsonObject* Structs = nullptr;
    FString Error;
    if (!GetOptionalObject(Document, TEXT("structs"), TEXT("graph"), Structs, Error))
    {
        AddError(Error);
        return;
    }
    if (!Structs)
    {
        return;
    }
    for (const auto& Entry : Structs->Values)
    {
        const FString Place = TEXT("struct ") + Quote(Entry.Key);
        if (Entry.Value->Type != EJson::Object || !Entry.Value->AsObject().IsValid())
        {
            AddError(FString::Printf(TEXT("%s: expected an object of member types, not %s"), *Place,
                                     FGraphValues::DescribeKind(*Entry.Value)));
            BrokenStructs.Add(Entry.Key);
            continue;
        }
        // A type text finds a struct by its name in any package, so a graph's struct must not
        // share its name with a type that exists already (built in, registered, or any other
        // transient object).
        const bool bTaken =
            FName(*Entry.Key).IsNone() || NamesType(Entry.Key) ||
            StaticFindObject(UObject::StaticClass(), GetTransientPackage(), *Entry.Key) ||
            FindObject<UField>(ANY_PACKAGE, *Entry.Key) ||
            (Entry.Key.StartsWith(TEXT("F"), ESearchCase::CaseSensitive) &&
             FindObject<UField>(ANY_PACKAGE, *Entry.Key.RightChop(1)));
        if (bTaken)
        {
            // A taken name is not added to BrokenStructs, so a type text that uses it is judged by
            // its own parse.
            AddError(Place + TEXT(": the name is taken by another type"));
            continue;
        }
        // Uses of a refused struct are not errors of their own; kept until it is made.
        BrokenStructs.Add(Entry.Key);
        TArray<TPair<FString, FString>> Members;
        bool bMembersGood = true;
        for (const auto& Member : Entry.Value->AsObject()->Values)
        {
            if (Member.Value->Type != EJson::String)
            {
                AddError(FString::Printf(TEXT("%s, member %s: expected a type text, not %s"),
                                         *Place, *Quote(Member.Key),
                                         FGraphValues::DescribeKind(*Member.Value)));
                bMembersGood = false;
                continue;
            }
            Members.Add(TPair<FString, FString>(Member.Key, Member.Value->AsString()));
        }
        if (!bMembersGood)
        {
            continue;
        }
        FString StructError;
        UUserDefinedStruct* Struct =
            UUserDefinedStruct::CreateFromMembers(nullptr, FName(*Entry.Key), Members, StructError);
        // Asked only after the struct could not be made. When a member uses a refused struct, that
        // is taken as the cause and no second error is added, but the flag makes sure that the
        // graph is still refused.
        if (!Struct &&
            Members.ContainsByPredicate([this, &Entry](const TPair<FString, FString>& Member)
                                        { return UsesBrokenStruct(Member.Value, Entry.Key); }))
        {
            bRefusedWithoutError = true;
            continue;
        }
        if (!Struct)
        {
            FString Suggestion;
            // Stops at the first member that yields a suggestion, so the message carries one at
            // most.
            for (int32 Index = 0;
                 WantsSuggestions() && Suggestion.IsEmpty() && Index < Members.Num(); ++Index)
            {
                Suggestion = SuggestType(Members[Index].Value, Structs);
            }
            AddError(Place + TEXT(": ") + StructError + Suggestion);
            continue;
        }
        int32 Depth = 1;
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            // A bad map key refuses the graph through its error, yet the struct itself stays
            // usable, so variables and structs that use it are checked as normal and bring no
            // errors on its account.
            if (!CheckMapKeys(*It))
            {
                AddError(FString::Printf(TEXT("%s, member %s: map keys must be FString"), *Place,
                                         *Quote(It->GetAuthoredName())));
            }
            const int32 MemberDepth = GetValueDepth(*It);
            Depth = Depth == INDEX_NONE || MemberDepth == INDEX_NONE
                        ? INDEX_NONE
                        : std::max(Depth, MemberDepth + 1);
        }
        if (Depth > MaxValueDepth)
        {
            AddError(FString::Printf(TEXT("%s: its values nest deeper than %d levels"), *Place,
                                     MaxValueDepth));
            // The structs that hold this one are refused with it, without an error each.
            Depth = INDEX_NONE;
        }
        // Recorded for a struct that is too deep as well. It exists as a type and its name would
        // parse, so this INDEX_NONE is what tells GetValueDepth to refuse the types that hold it.
        StructDepths.Add(Struct, Depth);
        if (Depth != INDEX_NONE)
        {
            BrokenStructs.Remove(Entry.Key);
        }
    }
}

void FTesselGraph::DeclareVariables(const FJsonObject& Document, FScriptFunctionBuilder& Builder)
{
    const FJsonObject* Declared = nullptr;
    const FJsonObject* Structs = nullptr;
    FString Error;
    if (!GetOptionalObject(Document, TEXT("variables"), TEXT("graph"), Declared, Error))
    {
        AddError(Error);
        return;
    }
    if (!Declared)
    {
        return;
    }
    // The result is ignored on purpose: CompileStructs has already reported a "structs" of the
    // wrong kind, and the names serve for suggestions only.
    GetOptionalObject(Document, TEXT("structs"), TEXT("graph"), Structs, Error);
    for (const auto& Entry : Declared->Values)
    {
        const FString Place = TEXT("variable ") + Quote(Entry.Key);
        // Uses of a refused variable are not errors of their own.
        BrokenVariables.Add(Entry.Key);
        if (Entry.Value->Type != EJson::Object || !Entry.Value->AsObject().IsValid())
        {
            AddError(FString::Printf(TEXT("%s: expected an object with \"type\", not %s"), *Place,
                                     FGraphValues::DescribeKind(*Entry.Value)));
            continue;
        }
        const FJsonObject& Declaration = *Entry.Value->AsObject();
        if (!CheckKeys(Declaration, {TEXT("type"), TEXT("value")}, Place, Errors))
        {
            continue;
        }
        if (!CheckVariableName(Entry.Key, Error))
        {
            AddError(FGraphValues::AppendDetail(Place, Error));
            continue;
        }
        if (!Declaration.HasTypedField<EJson::String>(TEXT("type")))
        {
            AddError(Place + TEXT(": \"type\" must be a type text"));
            continue;
        }
        const FString TypeText = Declaration.GetStringField(TEXT("type"));
        // Checked before the builder sees it: the builder stops at its first error.
        if (!IsTypeText(TypeText, Error))
        {
            // The type cannot be parsed because it uses a refused struct, which has had its error.
            // The variable stays in BrokenVariables, and the flag keeps the graph from being
            // accepted.
            if (UsesBrokenStruct(TypeText))
            {
                bRefusedWithoutError = true;
                continue;
            }
            AddError(Place + TEXT(": ") + Error +
                     (WantsSuggestions() ? SuggestType(TypeText, Structs) : FString()));
            continue;
        }
        FProperty* Variable = Builder.AddVariable(FName(*Entry.Key), TypeText);
        if (!Variable)
        {
            AddError(Builder.GetError());
            continue;
        }
        if (!CheckMapKeys(Variable))
        {
            AddError(FString::Printf(TEXT("%s: map keys must be FString (in %s)"), *Place,
                                     *Cut(TypeText)));
            continue;
        }
        const int32 Depth = GetValueDepth(Variable);
        // The type parses but holds a struct refused for its depth, so this is a consequence as
        // well and gets no message.
        if (Depth == INDEX_NONE)
        {
            bRefusedWithoutError = true;
            continue;
        }
        if (Depth > MaxValueDepth)
        {
            AddError(FString::Printf(TEXT("%s: its values nest deeper than %d levels"), *Place,
                                     MaxValueDepth));
            continue;
        }
        if (const TSharedPtr<FJsonValue> Initial = Declaration.TryGetField(TEXT("value")))
        {
            // Read into a value of its own, since the function has no memory yet. Reading it now
            // also lets a bad initial value be reported together with the other errors.
            FPropertyValue Value(Variable);
            FString ValueError;
            if (!Values.Read(Variable, *Initial, Value.GetData(), ValueError))
            {
                AddError(FGraphValues::AppendDetail(Place, ValueError));
                continue;
            }
            InitialValues.Add(FInitialValue{Variable, MoveTemp(Value)});
        }
        // Only a declaration that passed every check gets here. From now on the name is in
        // Variables and no longer in BrokenVariables, and lookups depend on that separation.
        BrokenVariables.Remove(Entry.Key);
        Variables.Add(Entry.Key, Variable);
    }
}

// Checks one node and adds its call to the function. False with OutResult unchanged means that the
// node was refused for a mistake in the document; false with InternalFailure stops the
// compilation, with the message in OutError. The builder is given the call only after every pin
// has been resolved.
bool FTesselGraph::CompileNode(int32 Index, const FJsonValue& NodeValue,
                               FScriptFunctionBuilder& Builder, ETesselExitCode& OutResult,
                               FString& OutError)
{
    const FString NodePlace = FString::Printf(TEXT("node %d"), Index);
    if (NodeValue.Type != EJson::Object || !NodeValue.AsObject().IsValid())
    {
        AddError(FString::Printf(TEXT("%s: expected an object, not %s"), *NodePlace,
                                 FGraphValues::DescribeKind(NodeValue)));
        return false;
    }
    const FJsonObject& Node = *NodeValue.AsObject();
    const FJsonObject* In = nullptr;
    const FJsonObject* From = nullptr;
    const FJsonObject* Out = nullptr;
    FString Error;
    // The variables this node would make are broken when it is, whatever the reason.
    auto Refuse = [this, &Node]
    {
        const TSharedPtr<FJsonValue> Bound = Node.TryGetField(TEXT("out"));
        if (Bound.IsValid() && Bound->Type == EJson::Object && Bound->AsObject().IsValid())
        {
            for (const auto& Field : Bound->AsObject()->Values)
            {
                if (Field.Value->Type == EJson::String && !FindVariable(Field.Value->AsString()))
                {
                    BrokenVariables.Add(Field.Value->AsString());
                }
            }
        }
        return false;
    };
    // bGood collects the outcome of all checks from here on. The function goes on after most
    // failures to find further mistakes in the same node, and looks at bGood before it touches the
    // builder.
    bool bGood =
        CheckKeys(Node, {TEXT("call"), TEXT("in"), TEXT("from"), TEXT("out")}, NodePlace, Errors);
    if (!Node.HasTypedField<EJson::String>(TEXT("call")))
    {
        AddError(NodePlace + TEXT(": \"call\" must name a function"));
        return Refuse();
    }
    const FString FunctionName = Node.GetStringField(TEXT("call"));
    UFunction* Function = Plugin.FindFunction(FunctionName);
    if (!Function)
    {
        AddError(FString::Printf(
            TEXT("%s: unknown function %s%s"), *NodePlace, *Quote(FunctionName),
            *Suggest(FunctionName, GetCallableFunctionNames(Plugin.LibraryClasses))));
        return Refuse();
    }
    const FString Place = FString::Printf(TEXT("node %d (%s)"), Index, *Function->GetName());
    if (!IsCallableFromGraphs(Function))
    {
        AddError(Place + TEXT(": the function is not callable from graphs (it is not "
                              "BlueprintCallable)"));
        return Refuse();
    }
    for (const auto& Section :
         {std::make_pair(TEXT("in"), &In), std::make_pair(TEXT("from"), &From),
          std::make_pair(TEXT("out"), &Out)})
    {
        if (!GetOptionalObject(Node, Section.first, Place, *Section.second, Error))
        {
            AddError(Error);
            bGood = false;
        }
    }
    auto PinPlace = [&Place](const FString& PinName) { return Place + TEXT(", pin ") + PinName; };
    // The check stands first in the condition so that it runs, and reports its errors, even when
    // bGood is already false.
    bGood = CheckNodePins(Function, In, From, Out, Place, Errors) && bGood;

    // The inputs, all resolved before any output of this node creates a variable.
    struct FArgument
    {
        FProperty* Variable = nullptr;
        FString Literal;
        /// The literal as a graph value, for the trace.
        TSharedPtr<FJsonValue> Traced;
    };
    TArray<FArgument> Arguments;
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        FProperty* Pin = *It;
        if (Pin->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            continue;
        }
        // Output pins get an entry too, left empty for now. Arguments must have one entry for each
        // parameter except the return value, in the function's order, because the output loop
        // finds its entries by position.
        FArgument& Argument = Arguments.AddDefaulted_GetRef();
        if (IsOutputPin(Pin))
        {
            continue;
        }
        const FString PinName = Pin->GetName();
        if (From && From->HasField(PinName) && From->HasTypedField<EJson::String>(PinName))
        {
            const FString VariableName = From->GetStringField(PinName);
            Argument.Variable = FindVariable(VariableName);
            FString Problem;
            if (!Argument.Variable)
            {
                // An empty problem adds no message: the variable was refused earlier and its error
                // is recorded. The node is refused all the same through bGood.
                Problem = IsBrokenVariable(VariableName)
                              ? FString()
                              : FString::Printf(TEXT("unknown variable %s%s"), *Quote(VariableName),
                                                *SuggestVariable(VariableName));
                bGood = false;
            }
            else if (FScriptFunctionBuilder::IsWildcard(Function, Pin)
                         ? !Argument.Variable->IsA<FStructProperty>()
                         : !Argument.Variable->SameType(Pin))
            {
                Problem = FString::Printf(
                    TEXT("variable %s is %s, the pin takes %s"), *Quote(VariableName),
                    *Cut(Argument.Variable->GetCPPType()),
                    FScriptFunctionBuilder::IsWildcard(Function, Pin) ? TEXT("a struct")
                                                                      : *Pin->GetCPPType());
            }
            if (!Problem.IsEmpty())
            {
                AddError(PinPlace(PinName) + TEXT(": ") + Problem);
                bGood = false;
            }
            continue;
        }
        if (From && From->HasField(PinName))
        {
            // Not a variable name: CheckNodePins has said so.
            continue;
        }
        if (FScriptFunctionBuilder::IsWildcard(Function, Pin))
        {
            // A literal given for a wildcard pin was reported by CheckNodePins; only a pin given
            // nowhere needs an error here.
            if (!In || !In->HasField(PinName))
            {
                AddError(PinPlace(PinName) + TEXT(": a wildcard pin must come from a struct "
                                                  "variable under \"from\""));
            }
            bGood = false;
            continue;
        }
        // A literal, else the registered default, else the default value of the pin's type.
        FPropertyValue Value(Pin);
        TSharedPtr<FJsonValue> Literal = In ? In->TryGetField(PinName) : nullptr;
        const FString* DefaultText = FindPinDefault(Function, Pin);
        // A value in the document wins over the registered default. With neither, Literal stays
        // null, nothing is read, and Value keeps what it was constructed with.
        if (!Literal.IsValid() && DefaultText)
        {
            Literal = ParseDefault(Pin, *DefaultText);
        }
        FString ValueError;
        if (Literal.IsValid() && !Values.Read(Pin, *Literal, Value.GetData(), ValueError))
        {
            // The value did not come from the document, so the registered default itself cannot be
            // read. No change to the graph would help, hence an internal failure that ends the
            // compilation.
            if (!In || !In->HasField(PinName))
            {
                OutError = FGraphValues::AppendDetail(PinPlace(PinName), ValueError);
                OutResult = ETesselExitCode::InternalFailure;
                return false;
            }
            AddError(FGraphValues::AppendDetail(PinPlace(PinName), ValueError));
            bGood = false;
            continue;
        }
        // Has to happen before the value is moved into InitialValues below.
        if (bTrace)
        {
            Argument.Traced = RenderValue(Pin, Value.GetData());
        }
        // A refused node needs no temporary, so nothing more is added to the builder once bGood is
        // false. The node's index and the pin's name make the temporary's name unique: pin Items
        // of node 2 gets "#2.Items".
        if (bGood && !GetScriptLiteral(Pin, Value.GetData(), Argument.Literal))
        {
            Argument.Variable = Builder.AddVariable(
                FName(*FString::Printf(TEXT("#%d.%s"), Index, *PinName)), Pin->GetCPPType());
            if (Argument.Variable)
            {
                InitialValues.Add(FInitialValue{Argument.Variable, MoveTemp(Value)});
            }
        }
    }

    // The outputs: bound variables (created with the pin's type when undeclared), or temporaries.
    FProperty* ResultVariable = nullptr;
    int32 ArgumentIndex = -1;
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        FProperty* Pin = *It;
        const bool bResult = Pin->HasAnyPropertyFlags(CPF_ReturnParm);
        // Counts as the input loop did, skipping the return value. With pins A, B (output) and a
        // return value, A is 0, B is 1, and the return value leaves the index at 1 and goes to
        // ResultVariable instead.
        ArgumentIndex += bResult ? 0 : 1;
        if (!IsOutputPin(Pin))
        {
            continue;
        }
        const FString PinName = Pin->GetName();
        FProperty* Variable = nullptr;
        if (Out && Out->HasTypedField<EJson::String>(PinName))
        {
            const FString VariableName = Out->GetStringField(PinName);
            Variable = FindVariable(VariableName);
            // An existing variable is written in place and must have exactly the pin's type; one
            // that does not exist yet simply takes that type.
            if (Variable && !Variable->SameType(Pin))
            {
                AddError(FString::Printf(TEXT("%s: variable %s is %s, the pin gives %s"),
                                         *PinPlace(PinName), *Quote(VariableName),
                                         *Cut(Variable->GetCPPType()), *Pin->GetCPPType()));
                bGood = false;
                continue;
            }
            if (!Variable && !CheckVariableName(VariableName, Error))
            {
                AddError(FGraphValues::AppendDetail(PinPlace(PinName), Error));
                bGood = false;
                continue;
            }
            if (!Variable && bGood)
            {
                Variable = Builder.AddVariable(FName(*VariableName), Pin->GetCPPType());
                // No error is added here: the builder holds its own, which is read after EndCall
                // and reported as an internal failure.
                if (!Variable)
                {
                    break;
                }
                // Entered at once, so another output of this node that names the same variable is
                // checked against it, and later nodes can read it.
                Variables.Add(VariableName, Variable);
            }
        }
        else if (!bResult && bGood)
        {
            Variable = Builder.AddVariable(FName(*FString::Printf(TEXT("#%d.%s"), Index, *PinName)),
                                           Pin->GetCPPType());
        }
        if (bResult)
        {
            ResultVariable = Variable;
        }
        else
        {
            Arguments[ArgumentIndex].Variable = Variable;
        }
    }
    if (!bGood)
    {
        // Covers a node refused only because it reads a broken variable, for which no error was
        // added. Without the flag the graph could compile with this call left out.
        bRefusedWithoutError = true;
        return Refuse();
    }

    if (bTrace)
    {
        FTracedCall& Call = TracedCalls.AddDefaulted_GetRef();
        Call.Index = Index;
        Call.Function = Function;
        int32 PinIndex = 0;
        for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
        {
            const bool bResult = It->HasAnyPropertyFlags(CPF_ReturnParm);
            const FArgument* Argument = bResult ? nullptr : &Arguments[PinIndex++];
            Call.Pins.Add(FTracedPin{It->GetName(), IsOutputPin(*It),
                                     Argument ? Argument->Variable : nullptr,
                                     Argument ? Argument->Traced : nullptr});
        }
    }
    Builder.BeginCall(Function);
    // Arguments go to the builder in parameter order. A variable takes precedence, as Literal may
    // hold leftover text for a type that the script has no literal for.
    for (const FArgument& Argument : Arguments)
    {
        if (Argument.Variable)
        {
            Builder.AddVariableArgument(Argument.Variable);
        }
        else
        {
            Builder.AddLiteralArgument(Argument.Literal);
        }
    }
    Builder.EndCall(ResultVariable);
    // The document's part has been checked by now, so an error from the builder is not treated as
    // a mistake of the graph.
    if (!Builder.GetError().IsEmpty())
    {
        OutError = Place + TEXT(": ") + Builder.GetError();
        OutResult = ETesselExitCode::InternalFailure;
        return false;
    }
    return true;
}

// Runs after the nodes, so variables that only a node introduced are found. A name listed twice is
// kept twice, and RenderOutputs then sets the same field again with the same value.
void FTesselGraph::ResolveOutputs(const FJsonObject& Document)
{
    const TArray<TSharedPtr<FJsonValue>>* Outputs = nullptr;
    FString Error;
    if (!GetOptionalArray(Document, TEXT("outputs"), Outputs, Error))
    {
        AddError(Error);
        return;
    }
    for (int32 Index = 0; Outputs && Index < Outputs->Num(); ++Index)
    {
        const FJsonValue& Output = *(*Outputs)[Index];
        if (Output.Type != EJson::String)
        {
            AddError(FString::Printf(TEXT("outputs[%d]: expected a variable name, not %s"), Index,
                                     FGraphValues::DescribeKind(Output)));
            continue;
        }
        if (!FindVariable(Output.AsString()))
        {
            // A broken variable is passed over in silence, since whatever made it broken already
            // refuses the graph.
            if (!IsBrokenVariable(Output.AsString()))
            {
                AddError(FString::Printf(TEXT("outputs[%d]: unknown variable %s%s"), Index,
                                         *Quote(Output.AsString()),
                                         *SuggestVariable(Output.AsString())));
            }
            continue;
        }
        OutputNames.Add(Output.AsString());
    }
}

// Needs a successful Compile first, as the check demands. Locals is handed to the call as its
// memory, and RenderVariable reads the results from the same place afterwards. Nothing here puts
// the initial values back before another run.
void FTesselGraph::Run()
{
    check(GraphFunction && Locals);
    if (bTrace)
    {
        RunTraced();
        return;
    }
    Plugin.LibraryClass->GetDefaultObject()->ProcessEvent(GraphFunction, Locals->GetStructMemory());
}

TSharedPtr<FJsonObject> FTesselGraph::RenderOutputs() const
{
    TSharedPtr<FJsonObject> Outputs = MakeShared<FJsonObject>();
    for (const FString& Name : OutputNames)
    {
        Outputs->SetField(Name, RenderVariable(Name));
    }
    return Outputs;
}

TSharedPtr<FJsonValue> FTesselGraph::RenderVariable(const FString& Name) const
{
    const FProperty* Variable = FindVariable(Name);
    check(Variable && Locals);
    return RenderValue(Variable, Variable->ContainerPtrToValuePtr<void>(Locals->GetStructMemory()));
}

// Takes the address of a value instead of a variable's name, because CompileNode renders literals
// for the trace before Locals exists.
TSharedPtr<FJsonValue> FTesselGraph::RenderValue(const FProperty* Property, const void* Value) const
{
    // An output document holds a value two levels down, inside {"outputs": {NAME: ...}}.
    const TSharedPtr<FJsonValue> Rendered = Values.Render(Property, Value, JsonMaxNestingDepth - 2);
    if (!Rendered.IsValid())
    {
        // A value that is too deep becomes a string that says so, which keeps the document
        // readable and leaves the other outputs as they are.
        return MakeShared<FJsonValueString>(FString::Printf(
            TEXT("(not rendered: the value nests deeper than the %d levels a JSON reader takes)"),
            JsonMaxNestingDepth));
    }
    return Rendered;
}
