// Checking a graph document into its plan. Each node's inputs are variables, script literals when
// the script has a literal of the pin's type (given, or the default), or otherwise temporaries
// holding the value; each output is a variable, so the thunk binds it to that variable and an
// output the function leaves untouched keeps the variable's value.
#include "GraphChecker.h"

#include "Catalogue.h"
#include "Dom/JsonObject.h"
#include "Engine/UserDefinedStruct.h"
#include "GraphValues.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Suggestion.h"
#include "TesselPlugin.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/Package.h"
#include "UObject/PropertyTypeText.h"
#include "UObject/ScriptFunctionBuilder.h"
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

/// Adds an error for every key other than the allowed ones, so a misspelt key is not silently
/// ignored; false when there was one.
bool CheckKeys(const FJsonObject& Object, std::initializer_list<const TCHAR*> Allowed,
               const FString& Place, TArray<FString>& OutErrors)
{
    // The allowed keys are kept twice: as an array, for the comparison and for Suggest, and joined
    // with ", " for the message.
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
        // The comparison is exact, so "Nodes" is reported as unknown where "nodes" is expected.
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
    // Cleared first, so the caller finds null after a failure as well as for an absent field, and
    // can go on checking as if the field had not been given.
    OutObject = nullptr;
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Name);
    if (!Value.IsValid())
    {
        return true;
    }
    if (Value->Type != EJson::Object || !Value->AsObject().IsValid())
    {
        OutError = FString::Printf(TEXT("%s: \"%s\" must be an object, not %s"), *Place, Name,
                                   FGraphValues::DescribeKind(*Value));
        return false;
    }
    // A borrowed pointer: the document owns the object and must outlive every use of it.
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
    // This too points into the document's own value, so it is valid only while the document lives.
    OutArray = &Value->AsArray();
    return true;
}

// Applied to declared variables and to variables that a node's output would create. OutError
// carries no place; the callers put theirs in front. Keeping '#' out of the graph's names leaves
// names like "#3.Count" to the temporaries.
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
        // Containers are opened level by level, so TArray<TMap<int32, bool>> is refused for its
        // inner map. A struct ends the descent here: CheckStructs examines the members of a
        // graph's struct when it makes it.
        return CheckMapKeys(ArrayProperty->Inner);
    }
    if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        return CheckMapKeys(SetProperty->ElementProp);
    }
    if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        // The key must be exactly an FString, so an FName key is refused as well, and the value
        // type is searched for further maps.
        return MapProperty->KeyProp->IsA<FStrProperty>() && CheckMapKeys(MapProperty->ValueProp);
    }
    return true;
}

/// Whether a graph may call the function: the catalogue offers only Blueprint-callable ones.
bool IsCallableFromGraphs(const UFunction* Function)
{
    return Function->HasAnyFunctionFlags(FUNC_BlueprintCallable);
}

// The names come in the order of GetDelegates. CheckEvents walks them in this order when it hands
// out list numbers, so that order decides the numbering, not the order of the keys under "on".
TArray<FString> GetDelegateNames(const UClass* ActionClass)
{
    TArray<FString> Names;
    for (const FMulticastDelegateProperty* Delegate : GetDelegates(ActionClass))
    {
        Names.Add(Delegate->GetName());
    }
    return Names;
}

/// A parameter of the action's delegates (they share one signature, the first one's), or null.
const FProperty* FindDelegateParameter(const UClass* ActionClass, const FString& Name)
{
    const TArray<const FMulticastDelegateProperty*> Delegates = GetDelegates(ActionClass);
    // Without a delegate, or without a signature on the first one, there are no parameters to
    // bind, and the name is then treated as an ordinary pin.
    if (Delegates.Num() == 0 || !Delegates[0]->SignatureFunction)
    {
        return nullptr;
    }
    for (TFieldIterator<FProperty> It(Delegates[0]->SignatureFunction); It; ++It)
    {
        // An exact comparison, unlike FindPin, which compares engine names and so ignores case.
        if (It->GetName().Equals(Name))
        {
            return *It;
        }
    }
    return nullptr;
}

// The candidates for Suggest when a node calls an unknown function. ExcludeSuper gives each class
// its own functions and leaves out those it inherits.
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

// A function's property list starts with its parameters, so the loop can stop at the first
// property without CPF_Parm. The return value is a parameter too and is among the names.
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
    const struct
    {
        // One row for each section of a node: whether it may name output pins, and whether its
        // values are names of variables. "in" takes input pins with literals, "from" input pins
        // with variables, "out" output pins with variables.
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
            if (!Pin)
            {
                // The tests form one chain, so a pin gets a single message, the first that
                // applies. Existence comes first because the later tests use Pin, and direction
                // comes before the kind of value, so that an output pin given a number under "in"
                // is told about "out".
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
                // Only the "in" row can reach this test, so a pin given in both places is reported
                // once and not twice.
                Problem = TEXT("given both under \"in\" and under \"from\"");
            }
            if (!Problem.IsEmpty())
            {
                // The loop goes on after an error, so one run lists each bad pin of the node.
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
    // The property is made without an owner, so it has to be deleted here. Only whether it could
    // be made is of interest.
    FProperty* Probe =
        CreatePropertyFromTypeText(FFieldVariant(), TEXT("Probe"), TypeText, OutError);
    delete Probe;
    return Probe != nullptr;
}

/// Whether the name, as a type text, already names a type: a built-in one (int32, FString), a
/// registered struct or enum, or a graph's earlier struct.
bool NamesType(const FString& Name)
{
    // The bare name of a template lacks its parameter and so is no complete type text. It is
    // compared with this list instead of being left to the probe below.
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
    // The reason is dropped: here a failure simply means that the name is free.
    FString Error;
    return IsTypeText(Name, Error);
}

/// The names a type text is made of: "TMap<FString, Item>" gives TMap, FString and Item.
TArray<FString> GetTypeTextNames(const FString& TypeText)
{
    TArray<FString> Names;
    int32 Start = 0;
    while (Start < TypeText.Len())
    {
        int32 End = Start;
        // A name is a run of letters, digits and underscores; whatever else appears, such as
        // brackets, commas and spaces, separates names.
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
        // Moves on by at least one character, or a separator would hold the loop in place. In
        // "TMap<FString, Item>" the first run ends at 4, so Start becomes 4; no name begins at
        // '<', so Start becomes 5, where FString begins.
        Start = std::max(End, Start + 1);
    }
    return Names;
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
    if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Pin))
    {
        // An enum travels as the number of its underlying type, so the same width test below
        // applies to it.
        Numeric = EnumProperty->GetUnderlyingProperty();
    }
    if (Numeric)
    {
        if (Numeric->IsFloatingPoint())
        {
            // Seventeen significant digits are enough for a double to read back as the same value:
            // 0.1 is written as 0.10000000000000001.
            OutText = FString::Printf(TEXT("%.17g"), Numeric->GetFloatingPointPropertyValue(Value));
            return true;
        }
        OutText = FString::Printf(
            TEXT("%lld"), static_cast<long long>(Numeric->GetSignedIntPropertyValue(Value)));
        // Of the integer types only uint8, int32 and int64 have a literal. For another width, such
        // as uint16, OutText is already filled but the result is false, and the caller must go by
        // the result.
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
        // Structs, containers, object references and the like have no literal form here, so
        // CheckInputs gives them a temporary.
        return false;
    }
    // A script string literal ends at its first zero character.
    int32 ZeroIndex;
    return !OutText.FindChar(TCHAR(0), ZeroIndex);
}

/// The registered default text of a pin as a JSON value of the literal form: strings as they are,
/// everything else (true, 1.5, an enumerator name) read as the JSON it spells, or as a string.
TSharedPtr<FJsonValue> ParseDefault(const FProperty* Pin, const FString& Text)
{
    // Text pins skip the JSON reading: the default "true" of an FString pin has to stay a string
    // and not turn into a boolean.
    const bool bText =
        Pin->IsA<FStrProperty>() || Pin->IsA<FNameProperty>() || Pin->IsA<FTextProperty>();
    TArray<TSharedPtr<FJsonValue>> Parsed;
    // The brackets make a lone value a whole JSON document: 1.5 becomes [1.5], an array of one
    // number. A text such as 1,2 gives two elements, and an enumerator name does not parse; both
    // then become strings, which leaves it to Values.Read to accept or refuse them.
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

// The order of the steps matters: variables may use the graph's structs, nodes use the variables,
// and the outputs may name variables that nodes create. Faults of the document are gathered in
// Errors and reported together, while a failure that is not the document's ends the check at once.
// OutPlan is written only on success. The members are filled and not cleared here, so a checker
// serves one document, and OutError must be empty on entry because CheckNode reads it as a signal.
ETesselExitCode FGraphChecker::Check(const FJsonObject& Document, FGraphPlan& OutPlan,
                                     FString& OutError)
{
    // TypeNames supplies the candidates for SuggestType. It does not decide whether a type is
    // accepted; CreatePropertyFromTypeText does that.
    for (const TCHAR* Name :
         {TEXT("bool"), TEXT("uint8"), TEXT("int8"), TEXT("int16"), TEXT("int32"), TEXT("int64"),
          TEXT("uint16"), TEXT("uint32"), TEXT("uint64"), TEXT("float"), TEXT("double"),
          TEXT("FString"), TEXT("FName"), TEXT("FText"), TEXT("TArray"), TEXT("TSet"),
          TEXT("TMap")})
    {
        TypeNames.Add(Name);
    }
    const FCatalogueTypes Registered =
        GetCatalogueTypes(GetCatalogueFunctions(Plugin.LibraryClasses));
    for (const UScriptStruct* Struct : Registered.Structs)
    {
        TypeNames.Add(Struct->GetStructCPPName());
    }
    for (const UEnum* Enum : Registered.Enums)
    {
        TypeNames.Add(Enum->GetName());
    }

    // The result can be ignored, since an entry in Errors is enough to refuse the graph further
    // down. The sections with known keys are still checked.
    CheckKeys(Document, {TEXT("structs"), TEXT("variables"), TEXT("nodes"), TEXT("outputs")},
              TEXT("graph"), Errors);
    CheckStructs(Document);
    CheckVariables(Document);
    const TArray<TSharedPtr<FJsonValue>>* Nodes = nullptr;
    FString Error;
    if (!GetOptionalArray(Document, TEXT("nodes"), Nodes, Error))
    {
        AddError(Error);
    }
    // A first pass over the nodes, before any is checked, notes which one first binds each
    // variable name. With it CheckInputs can tell a variable that is set too late from one that
    // does not exist. Nodes inside "on" lists are not visited. A malformed "out" is passed over in
    // silence because CheckNode reports it.
    for (int32 Index = 0; Nodes && Index < Nodes->Num(); ++Index)
    {
        const FJsonValue& Node = *(*Nodes)[Index];
        const FJsonObject* Out = nullptr;
        if (Node.Type == EJson::Object && Node.AsObject().IsValid() &&
            GetOptionalObject(*Node.AsObject(), TEXT("out"), FString(), Out, Error) && Out)
        {
            for (const auto& Field : Out->Values)
            {
                if (Field.Value->Type == EJson::String &&
                    !FirstSetters.Contains(Field.Value->AsString()))
                {
                    // The first setter wins: when nodes 2 and 5 both bind a variable, 2 is
                    // recorded.
                    FirstSetters.Add(Field.Value->AsString(), Index);
                }
            }
        }
    }
    // Nodes is null when the field is absent or refused, and the loop then does nothing. The
    // document's own nodes belong to list 0; the lists of events are numbered from Plan.NumLists.
    for (int32 Index = 0; Nodes && Index < Nodes->Num(); ++Index)
    {
        if (!CheckNode(Index, FString::Printf(TEXT("%d"), Index), 0, *(*Nodes)[Index], OutError))
        {
            return ETesselExitCode::InternalFailure;
        }
    }
    CheckOutputList(Document);
    // The flag stands for things refused only because something they depend on was refused. They
    // have no message, yet the plan lacks them and must not be handed out.
    if (Errors.Num() > 0 || bRefusedWithoutError)
    {
        OutError.Empty();
        for (int32 Index = 0; Index < std::min(Errors.Num(), MaxListedErrors); ++Index)
        {
            OutError += (Index > 0 ? TEXT("\n") : TEXT("")) + Errors[Index];
        }
        // Gives a refusal a message even if only the flag was set.
        if (Errors.Num() == 0)
        {
            OutError = TEXT("graph: refused");
        }
        if (Errors.Num() > MaxListedErrors)
        {
            // With 103 errors, 100 are listed and this line says "(3 more errors)".
            OutError += FString::Printf(TEXT("\n(%d more errors)"), Errors.Num() - MaxListedErrors);
        }
        return ETesselExitCode::BadInput;
    }
    // Runs on a complete plan only, because it needs the last use of each variable and the final
    // list of outputs.
    PlanReleases();
    OutPlan = MoveTemp(Plan);
    return ETesselExitCode::Success;
}

// Finds the last node that touches each variable and adds the variable to that node's Released
// list. A variable used by nodes 0 and 2 is put in the list of node 2. One that no node touches
// appears in no list.
void FGraphChecker::PlanReleases()
{
    if (Plan.Events.Num() > 0)
    {
        // Events run after the main list, so a variable's last use is not known ahead.
        return;
    }
    TArray<int32> LastUse;
    for (int32 Variable = 0; Variable < Plan.Variables.Num(); ++Variable)
    {
        LastUse.Add(INDEX_NONE);
    }
    // Positions rise, so a later use simply overwrites an earlier one. Writing counts as a use
    // too: arguments include the output pins, and the return value, which is no argument, is taken
    // from Result.
    for (int32 Position = 0; Position < Plan.Nodes.Num(); ++Position)
    {
        const FGraphNode& Node = Plan.Nodes[Position];
        for (const FGraphArgument& Argument : Node.Arguments)
        {
            if (Argument.Variable != INDEX_NONE)
            {
                LastUse[Argument.Variable] = Position;
            }
        }
        if (Node.Result != INDEX_NONE)
        {
            LastUse[Node.Result] = Position;
        }
    }
    for (const int32 Output : Plan.Outputs)
    {
        // Set back to "no last use" after the nodes were walked, so that no node releases a
        // variable whose value the graph gives as its output.
        LastUse[Output] = INDEX_NONE;
    }
    for (int32 Variable = 0; Variable < LastUse.Num(); ++Variable)
    {
        if (LastUse[Variable] != INDEX_NONE)
        {
            Plan.Nodes[LastUse[Variable]].Released.Add(Variable);
        }
    }
}

// Appends and returns the index, by which the rest of the plan refers to the variable; indices
// stay valid because variables are only ever appended here. Type is not owned by this call: it
// belongs to a function's pin, or the caller stores its owner in OwnedType. The name is not
// entered in Plan.Named, which is how temporaries stay out of reach of the graph.
int32 FGraphChecker::AddVariable(const FString& Name, const FString& TypeText,
                                 const FProperty* Type)
{
    FGraphVariable& Variable = Plan.Variables.AddDefaulted_GetRef();
    Variable.Name = Name;
    Variable.TypeText = TypeText;
    Variable.Type = Type;
    return Plan.Variables.Num() - 1;
}

// Tells a type text that failed because of a struct refused earlier from one that is wrong in
// itself. Ignored names the struct being made, which is in RefusedStructs at that moment and must
// not count.
bool FGraphChecker::UsesRefusedStruct(const FString& TypeText, const FString& Ignored) const
{
    return GetTypeTextNames(TypeText).ContainsByPredicate(
        [this, &Ignored](const FString& Name)
        { return RefusedStructs.Contains(Name) && !Name.Equals(Ignored); });
}

// A suggestion means comparing against many names, which is wasted on an error that will not be
// listed. With 99 errors so far the next one is still listed, as the hundredth; with 100 it is
// only counted.
bool FGraphChecker::WantsSuggestions() const
{
    return Errors.Num() < MaxListedErrors;
}

// Only variables known at this point are candidates: the declared ones and those bound by nodes
// already checked.
FString FGraphChecker::SuggestVariable(const FString& Name) const
{
    if (!WantsSuggestions())
    {
        return FString();
    }
    TArray<FString> Names;
    for (const auto& Entry : Plan.Named)
    {
        Names.Add(Entry.Key);
    }
    return Suggest(Name, Names);
}

// Looks for the first name in the text that is neither a type nor a struct of the graph, and
// suggests a replacement for that one. In "TMap<FString, Itm>" the first two names are known, so
// "Itm" is looked up. When each name is known, the fault lies elsewhere and the result is empty.
FString FGraphChecker::SuggestType(const FString& TypeText) const
{
    if (!WantsSuggestions())
    {
        return FString();
    }
    for (const FString& Name : GetTypeTextNames(TypeText))
    {
        if (!NamesType(Name) && !StructNames.Contains(Name))
        {
            TArray<FString> Candidates = TypeNames;
            Candidates.Append(StructNames);
            return Suggest(Name, Candidates);
        }
    }
    return FString();
}

// Counts the levels of a value. A plain value has depth 0, a container one more than what it
// holds, and a struct one more than its deepest member but at least 1. So int32 is 0,
// TArray<TArray<int32>> is 2, and an array of structs with only plain members is 2. INDEX_NONE
// marks a type that must not be used, and passes unchanged to whatever contains it. Results for
// structs are kept in StructDepths.
int32 FGraphChecker::GetValueDepth(const FProperty* Property)
{
    if (Values.IsJsonValue(Property))
    {
        // Its content is a document of any depth, which rendering bounds on its own.
        return 1;
    }
    int32 InnerDepth = 0;
    if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
    {
        // This also finds the graph's own structs, whose depth CheckStructs has stored, including
        // INDEX_NONE for refused ones.
        if (const int32* Known = StructDepths.Find(StructProperty->Struct))
        {
            return *Known;
        }
        // A registered struct met for the first time; those are shallow C++ types.
        StructDepths.Add(StructProperty->Struct, INDEX_NONE);
        // While the members are measured, the entry just added holds INDEX_NONE. A struct that
        // reaches itself, for example through an array, finds that entry, and the recursion ends
        // instead of running on.
        int32 Depth = 1;
        for (TFieldIterator<FProperty> It(StructProperty->Struct); It && Depth != INDEX_NONE; ++It)
        {
            const int32 MemberDepth = GetValueDepth(*It);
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
        // The key adds nothing: the keys that CheckMapKeys lets through are FString, of depth 0.
        InnerDepth = GetValueDepth(MapProperty->ValueProp);
    }
    else
    {
        return 0;
    }
    return InnerDepth == INDEX_NONE ? INDEX_NONE : InnerDepth + 1;
}

// Makes the engine structs the graph declares, one after the other in the order of the map. A name
// sits in RefusedStructs while its struct is being made and leaves it only at the end, so each
// early continue after that point leaves it refused. One bad struct does not stop the others from
// being checked.
void FGraphChecker::CheckStructs(const FJsonObject& Document)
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
        // Collected before any struct is made, so that SuggestType does not take the name of a
        // struct further down for a misspelling.
        StructNames.Add(Entry.Key);
    }
    for (const auto& Entry : Structs->Values)
    {
        const FString Place = TEXT("struct ") + Quote(Entry.Key);
        if (Entry.Value->Type != EJson::Object || !Entry.Value->AsObject().IsValid())
        {
            AddError(FString::Printf(TEXT("%s: expected an object of member types, not %s"), *Place,
                                     FGraphValues::DescribeKind(*Entry.Value)));
            RefusedStructs.Add(Entry.Key);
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
        // For "FItem" the last test has also looked for "Item", because the engine's object names
        // leave out the F that a struct has in C++.
        if (bTaken)
        {
            AddError(Place + TEXT(": the name is taken by another type"));
            continue;
        }
        // Uses of a refused struct are not errors of their own; kept until it is made.
        RefusedStructs.Add(Entry.Key);
        TArray<TPair<FString, FString>> Members;
        bool bMembersGood = true;
        for (const auto& Member : Entry.Value->AsObject()->Values)
        {
            if (Member.Value->Type != EJson::String)
            {
                AddError(FString::Printf(TEXT("%s, member %s: expected a type text, not %s"),
                                         *Place, *Quote(Member.Key),
                                         FGraphValues::DescribeKind(*Member.Value)));
                // Only noted, so that the remaining members are still looked at and each bad one
                // gets its own message.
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
        // When a member uses a refused struct, the failure follows from an error that is already
        // accounted for, so only the flag is set. The struct's own name is left out of the test;
        // otherwise "Item" with a member TArray<Item> would be refused without a word when it
        // cannot be made.
        if (!Struct &&
            Members.ContainsByPredicate([this, &Entry](const TPair<FString, FString>& Member)
                                        { return UsesRefusedStruct(Member.Value, Entry.Key); }))
        {
            bRefusedWithoutError = true;
            continue;
        }
        if (!Struct)
        {
            FString Suggestion;
            // The members are tried in turn until one yields a suggestion, since StructError is
            // only text and does not tell this code which member is at fault.
            for (int32 Index = 0; Suggestion.IsEmpty() && Index < Members.Num(); ++Index)
            {
                Suggestion = SuggestType(Members[Index].Value);
            }
            AddError(Place + TEXT(": ") + StructError + Suggestion);
            continue;
        }
        // The same count as in GetValueDepth, done here because the members are also checked for
        // their map keys.
        int32 Depth = 1;
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            if (!CheckMapKeys(*It))
            {
                // The authored name is the one the graph wrote; the property of a user-defined
                // struct may carry a longer, generated name.
                AddError(FString::Printf(TEXT("%s, member %s: map keys must be FString"), *Place,
                                         *Quote(It->GetAuthoredName())));
            }
            const int32 MemberDepth = GetValueDepth(*It);
            // Once one member has no usable depth, INDEX_NONE sticks, whatever the later members
            // give. Otherwise a member of depth 2 makes the struct at least 3 deep.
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
        // Stored even when it is INDEX_NONE: GetValueDepth then returns that for each type that
        // holds this struct, and CheckVariables refuses such a variable without a second message.
        StructDepths.Add(Struct, Depth);
        if (Depth != INDEX_NONE)
        {
            RefusedStructs.Remove(Entry.Key);
        }
    }
}

// Declares the graph's variables. Each name is first entered in RefusedVariables and taken out
// only after the last check, so any early continue leaves it refused. A refusal comes either with
// an error or with bRefusedWithoutError set; other methods rely on this when they pass over a
// refused variable in silence.
void FGraphChecker::CheckVariables(const FJsonObject& Document)
{
    const FJsonObject* Declared = nullptr;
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
    for (const auto& Entry : Declared->Values)
    {
        const FString Place = TEXT("variable ") + Quote(Entry.Key);
        // Uses of a refused variable are not errors of their own.
        RefusedVariables.Add(Entry.Key);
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
        // The property has no owner in the engine, so this pointer owns it until the plan takes it
        // over. The name was checked above, so it is not None here.
        std::shared_ptr<FProperty> Type(
            CreatePropertyFromTypeText(FFieldVariant(), FName(*Entry.Key), TypeText, Error));
        if (!Type)
        {
            // As in CheckStructs, a type that fails because of a refused struct gets no error of
            // its own.
            if (UsesRefusedStruct(TypeText))
            {
                bRefusedWithoutError = true;
                continue;
            }
            AddError(Place + TEXT(": ") + Error + SuggestType(TypeText));
            continue;
        }
        if (!CheckMapKeys(Type.get()))
        {
            AddError(FString::Printf(TEXT("%s: map keys must be FString (in %s)"), *Place,
                                     *Cut(TypeText)));
            continue;
        }
        const int32 Depth = GetValueDepth(Type.get());
        // The type exists but contains a struct that was refused after it was made, for instance
        // for its depth, so the error is there already.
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
        // Stays null when the declaration has no "value".
        std::shared_ptr<FPropertyValue> Initial;
        if (const TSharedPtr<FJsonValue> Value = Declaration.TryGetField(TEXT("value")))
        {
            // The value is built for the property that Type owns, so the plan has to keep both;
            // they are moved into the same variable below.
            Initial = std::make_shared<FPropertyValue>(Type.get());
            FString ValueError;
            if (!Values.Read(Type.get(), *Value, Initial->GetData(), ValueError))
            {
                AddError(FGraphValues::AppendDetail(Place, ValueError));
                continue;
            }
        }
        RefusedVariables.Remove(Entry.Key);
        // Called before Type is moved. Moving the shared pointer leaves the property where it is,
        // so the raw pointer passed here remains good.
        const int32 Variable = AddVariable(Entry.Key, TypeText, Type.get());
        Plan.Variables[Variable].OwnedType = MoveTemp(Type);
        Plan.Variables[Variable].Initial = MoveTemp(Initial);
        Plan.Named.Add(Entry.Key, Variable);
    }
}

// Called when a node is refused: the variables it would have created are marked, so later uses of
// them bring no further errors. If a refused node binds "Total", a later node that reads "Total"
// is refused silently. It reads the raw "out" field because some callers have not yet parsed the
// sections.
void FGraphChecker::RefuseOutputs(const FJsonObject& Node)
{
    const TSharedPtr<FJsonValue> Bound = Node.TryGetField(TEXT("out"));
    if (Bound.IsValid() && Bound->Type == EJson::Object && Bound->AsObject().IsValid())
    {
        for (const auto& Field : Bound->AsObject()->Values)
        {
            // A variable that exists already is left alone: it is still usable without this node.
            if (Field.Value->Type == EJson::String &&
                Plan.Find(Field.Value->AsString()) == INDEX_NONE)
            {
                RefusedVariables.Add(Field.Value->AsString());
            }
        }
    }
}

// Checks one node and, if it is good, appends it to the plan together with its events. The result
// is false only for an internal failure described in OutError; a faulty node leads to true, with
// an entry in Errors or the flag set. Index is the position of the top-level node, which nodes in
// its event lists share. Label tells them apart in messages, and List says which list the node
// runs in. It calls itself through CheckEvents for nested nodes.
bool FGraphChecker::CheckNode(int32 Index, const FString& Label, int32 List,
                              const FJsonValue& NodeValue, FString& OutError)
{
    const FString NodePlace = TEXT("node ") + Label;
    if (NodeValue.Type != EJson::Object || !NodeValue.AsObject().IsValid())
    {
        AddError(FString::Printf(TEXT("%s: expected an object, not %s"), *NodePlace,
                                 FGraphValues::DescribeKind(NodeValue)));
        return true;
    }
    const FJsonObject& Node = *NodeValue.AsObject();
    // A false bGood does not end the check. It is passed through the steps below so that one run
    // reports as many of the node's faults as possible, while no variables are created for it any
    // more.
    bool bGood = CheckKeys(Node, {TEXT("call"), TEXT("in"), TEXT("from"), TEXT("out"), TEXT("on")},
                           NodePlace, Errors);
    if (!Node.HasTypedField<EJson::String>(TEXT("call")))
    {
        AddError(NodePlace + TEXT(": \"call\" must name a function"));
        RefuseOutputs(Node);
        return true;
    }
    const FString FunctionName = Node.GetStringField(TEXT("call"));
    UFunction* Function = Plugin.FindFunction(FunctionName);
    if (!Function)
    {
        AddError(FString::Printf(
            TEXT("%s: unknown function %s%s"), *NodePlace, *Quote(FunctionName),
            *Suggest(FunctionName, GetCallableFunctionNames(Plugin.LibraryClasses))));
        RefuseOutputs(Node);
        return true;
    }
    const FString Place = FString::Printf(TEXT("%s (%s)"), *NodePlace, *Function->GetName());
    if (!IsCallableFromGraphs(Function))
    {
        AddError(Place + TEXT(": the function is not callable from graphs (it is not "
                              "BlueprintCallable)"));
        RefuseOutputs(Node);
        return true;
    }
    const FJsonObject* In = nullptr;
    const FJsonObject* From = nullptr;
    const FJsonObject* Out = nullptr;
    const FJsonObject* On = nullptr;
    FString Error;
    // A section that is not an object remains null after its error and is then treated as absent.
    for (const auto& Section :
         {std::make_pair(TEXT("in"), &In), std::make_pair(TEXT("from"), &From),
          std::make_pair(TEXT("out"), &Out), std::make_pair(TEXT("on"), &On)})
    {
        if (!GetOptionalObject(Node, Section.first, Place, *Section.second, Error))
        {
            AddError(Error);
            bGood = false;
        }
    }
    // An asynchronous node's "out" also binds its delegates' parameters; the function's own
    // pins are checked apart from those.
    const UClass* ActionClass = GetAsyncActionClass(Function);
    FJsonObject PinOut;
    FJsonObject EventOut;
    for (const auto& Field : Out ? Out->Values : TMap<FString, TSharedPtr<FJsonValue>>())
    {
        // The function's own pins take precedence over delegate parameters of the same name. A
        // name that is neither goes to PinOut, so that CheckNodePins reports it as no such pin.
        const bool bEvent = ActionClass && !FindPin(Function, Field.Key) &&
                            FindDelegateParameter(ActionClass, Field.Key);
        (bEvent ? EventOut : PinOut).Values.Add(Field.Key, Field.Value);
    }
    if (On && !ActionClass)
    {
        AddError(Place + TEXT(": \"on\" is for asynchronous nodes, and this one is not"));
        bGood = false;
    }
    // The call stands left of && so that it runs even when bGood is already false.
    bGood = CheckNodePins(Function, In, From, Out ? &PinOut : nullptr, Place, Errors) && bGood;

    FGraphNode NodePlan;
    NodePlan.Index = Index;
    NodePlan.Label = Label;
    NodePlan.List = List;
    NodePlan.Function = Function;
    // The inputs, all resolved before any output of this node creates a variable.
    bGood = CheckInputs(NodePlan, Place, In, From, bGood, OutError);
    // CheckInputs returns false for a faulty input, so an internal failure can be recognised only
    // by its text in OutError. This is why the text must be empty when the check begins.
    if (!OutError.IsEmpty())
    {
        return false;
    }
    bGood = CheckOutputs(NodePlan, Place, Out ? &PinOut : nullptr, bGood);
    if (!bGood)
    {
        // The node is not added, and the nodes under its "on" are not checked. The flag makes sure
        // the graph is refused even if the node failed only through a refused variable.
        bRefusedWithoutError = true;
        RefuseOutputs(Node);
        return true;
    }
    // Added before its events are checked, because they refer to the node by its position and the
    // nested nodes are appended behind it.
    Plan.Nodes.Add(MoveTemp(NodePlan));
    return !ActionClass || CheckEvents(Plan.Nodes.Num() - 1, Place, ActionClass,
                                       On ? *On : FJsonObject(), EventOut, OutError);
}

// Binds the parameters of the node's delegates to variables, then makes an event with a list of
// its own for each delegate that has something to do, and checks the nodes of that list. The
// owning node is in the plan already, so a fault here is recorded through Errors or the flag and
// cannot take the node out again. The result is false only for an internal failure in a nested
// node.
bool FGraphChecker::CheckEvents(int32 Position, const FString& Place, const UClass* ActionClass,
                                const FJsonObject& On, const FJsonObject& EventOut,
                                FString& OutError)
{
    bool bGood = true;
    TArray<TPair<const FProperty*, int32>> Outputs;
    for (const auto& Field : EventOut.Values)
    {
        // Not null: CheckNode puts a field into EventOut only after finding the parameter by the
        // same name.
        const FProperty* Parameter = FindDelegateParameter(ActionClass, Field.Key);
        const FString PinPlace = Place + TEXT(", pin ") + Parameter->GetName();
        if (Field.Value->Type != EJson::String)
        {
            AddError(FString::Printf(TEXT("%s: expected a variable name, not %s"), *PinPlace,
                                     FGraphValues::DescribeKind(*Field.Value)));
            bGood = false;
            continue;
        }
        // Done before the lists are checked, so the nodes in them can already read these
        // variables.
        const int32 Variable = BindOutput(PinPlace, Field.Value->AsString(), Parameter, bGood);
        if (Variable != INDEX_NONE)
        {
            Outputs.Add(TPair<const FProperty*, int32>(Parameter, Variable));
        }
    }
    const TArray<FString> Delegates = GetDelegateNames(ActionClass);
    for (const auto& Field : On.Values)
    {
        if (!Delegates.ContainsByPredicate([&Field](const FString& Name)
                                           { return Name.Equals(Field.Key); }))
        {
            AddError(FString::Printf(TEXT("%s: %s is not a delegate of the node%s"), *Place,
                                     *Quote(Field.Key), *Suggest(Field.Key, Delegates)));
            bGood = false;
        }
    }
    // Every delegate sets the outputs when it fires, whether or not it runs nodes.
    const FString Label = Plan.Nodes[Position].Label;
    // Label and Owner are copied because the nested CheckNode calls append to Plan.Nodes, and its
    // elements may move. Owner is passed on as the Index of the nested nodes, so FirstSetters is
    // compared with the top-level node they belong to.
    const int32 Owner = Plan.Nodes[Position].Index;
    for (const FString& Delegate : Delegates)
    {
        const TSharedPtr<FJsonValue> Listed = On.TryGetField(Delegate);
        if (Listed.IsValid() && Listed->Type != EJson::Array)
        {
            AddError(FString::Printf(TEXT("%s, on %s: expected a list of nodes, not %s"), *Place,
                                     *Delegate, FGraphValues::DescribeKind(*Listed)));
            bGood = false;
            continue;
        }
        // A delegate with neither nodes nor outputs needs no event. One listed with an empty array
        // still gets one.
        if (!Listed.IsValid() && Outputs.Num() == 0)
        {
            continue;
        }
        FGraphEvent Event;
        Event.Node = Position;
        Event.Delegate = FName(*Delegate);
        Event.List = Plan.NumLists++;
        Event.Outputs = Outputs;
        Plan.Events.Add(MoveTemp(Event));
        // Read back at once: nested asynchronous nodes add events of their own, after which Last()
        // would be a different event.
        const int32 List = Plan.Events.Last().List;
        const TArray<TSharedPtr<FJsonValue>> Nodes =
            Listed.IsValid() ? Listed->AsArray() : TArray<TSharedPtr<FJsonValue>>();
        for (int32 Index = 0; Index < Nodes.Num(); ++Index)
        {
            // The label spells out the path: the first node under delegate Done of node 2 is
            // "2.Done.0".
            if (!CheckNode(Owner, FString::Printf(TEXT("%s.%s.%d"), *Label, *Delegate, Index), List,
                           *Nodes[Index], OutError))
            {
                return false;
            }
        }
    }
    if (!bGood)
    {
        bRefusedWithoutError = true;
    }
    return true;
}

// Adds one argument for each parameter except the return value, in the order of the function. An
// input is taken from a variable under "from", otherwise from a literal under "in", otherwise from
// the default. After a fault in the document it carries on with the next pin and returns false at
// the end; only a registered default that cannot be read stops it, with OutError set.
bool FGraphChecker::CheckInputs(FGraphNode& NodePlan, const FString& Place, const FJsonObject* In,
                                const FJsonObject* From, bool bGood, FString& OutError)
{
    const UFunction* Function = NodePlan.Function;
    auto PinPlace = [&Place](const FString& PinName) { return Place + TEXT(", pin ") + PinName; };
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        const FProperty* Pin = *It;
        if (Pin->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            continue;
        }
        const FString PinName = Pin->GetName();
        FGraphArgument& Argument = NodePlan.Arguments.AddDefaulted_GetRef();
        Argument.Pin = PinName;
        Argument.bOutput = IsOutputPin(Pin);
        // The empty slot keeps Arguments in step with the parameters; CheckOutputs fills in its
        // variable by counting the same way.
        if (Argument.bOutput)
        {
            continue;
        }
        if (From && From->HasField(PinName) && From->HasTypedField<EJson::String>(PinName))
        {
            const FString VariableName = From->GetStringField(PinName);
            Argument.Variable = Plan.Find(VariableName);
            const FProperty* Variable =
                Argument.Variable == INDEX_NONE ? nullptr : Plan.Variables[Argument.Variable].Type;
            const int32* Setter = FirstSetters.Find(VariableName);
            FString Problem;
            if (!Variable && RefusedVariables.Contains(VariableName))
            {
                // No message: the refusal of the variable has been recorded already. The node is
                // refused as well.
                bGood = false;
            }
            else if (!Variable && Setter && *Setter >= NodePlan.Index)
            {
                // An equal index counts too: if node 2 reads a variable that it is itself the
                // first to set, the value does not exist yet when the node is called.
                Problem = FString::Printf(TEXT("variable %s is used before node %d sets it"),
                                          *Quote(VariableName), *Setter);
            }
            else if (!Variable)
            {
                Problem = FString::Printf(TEXT("unknown variable %s%s"), *Quote(VariableName),
                                          *SuggestVariable(VariableName));
            }
            else if (FScriptFunctionBuilder::IsWildcard(Function, Pin)
                         ? !Variable->IsA<FStructProperty>()
                         : !Variable->SameType(Pin))
            {
                // A wildcard pin takes a variable of any struct type. Other pins need the very
                // same type, with no conversion, so an int32 variable does not feed an int64 pin.
                Problem = FString::Printf(TEXT("variable %s is %s, the pin takes %s"),
                                          *Quote(VariableName), *Cut(Variable->GetCPPType()),
                                          FScriptFunctionBuilder::IsWildcard(Function, Pin)
                                              ? TEXT("a struct")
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
            // If the pin was given under "in", CheckNodePins has reported it, so only a missing
            // one gets an error here.
            if (!In || !In->HasField(PinName))
            {
                AddError(PinPlace(PinName) + TEXT(": a wildcard pin must come from a struct "
                                                  "variable under \"from\""));
            }
            bGood = false;
            continue;
        }
        // A literal, else the registered default, else the default value of the pin's type.
        auto Value = std::make_shared<FPropertyValue>(Pin);
        TSharedPtr<FJsonValue> Literal = In ? In->TryGetField(PinName) : nullptr;
        // Decided before a registered default replaces the missing literal, so Kind still says
        // whether the graph gave the value. The failure branch below depends on it.
        Argument.Kind =
            Literal.IsValid() ? EGraphArgumentKind::Literal : EGraphArgumentKind::Default;
        const FString* DefaultText = FindPinDefault(Function, Pin);
        if (!Literal.IsValid() && DefaultText)
        {
            Literal = ParseDefault(Pin, *DefaultText);
        }
        FString ValueError;
        if (Literal.IsValid() && !Values.Read(Pin, *Literal, Value->GetData(), ValueError))
        {
            // The graph did not write this value, so the fault is not the document's and is not
            // added to Errors.
            if (Argument.Kind == EGraphArgumentKind::Default)
            {
                OutError = FGraphValues::AppendDetail(PinPlace(PinName), ValueError);
                return false;
            }
            AddError(FGraphValues::AppendDetail(PinPlace(PinName), ValueError));
            bGood = false;
            continue;
        }
        if (bTrace)
        {
            // Rendered here because Value may be moved into a temporary a few lines further down.
            Argument.Traced = Values.RenderOutput(Pin, Value->GetData());
        }
        // Skipped for a node that is already refused, since its temporary would serve nothing.
        // With a usable literal the text is now in Argument.Literal. Without one, a uint16 pin
        // Count of node 4, for example, gets the temporary "#4.Count" holding the value.
        if (bGood && !GetScriptLiteral(Pin, Value->GetData(), Argument.Literal))
        {
            Argument.Kind = EGraphArgumentKind::Temporary;
            Argument.Variable = AddVariable(TEXT("#") + NodePlan.Label + TEXT(".") + PinName,
                                            Pin->GetCPPType(), Pin);
            Plan.Variables[Argument.Variable].Initial = MoveTemp(Value);
        }
    }
    return bGood;
}

// Goes over the parameters a second time and gives the output pins their variables. It must run
// after CheckInputs, which made the argument slots and which must not see variables that this node
// creates.
bool FGraphChecker::CheckOutputs(FGraphNode& NodePlan, const FString& Place, const FJsonObject* Out,
                                 bool bGood)
{
    int32 ArgumentIndex = -1;
    FString Error;
    for (TFieldIterator<FProperty> It(NodePlan.Function); It && It->HasAnyPropertyFlags(CPF_Parm);
         ++It)
    {
        const FProperty* Pin = *It;
        const bool bResult = Pin->HasAnyPropertyFlags(CPF_ReturnParm);
        // Counts like CheckInputs, which makes no argument for the return value. With an input A,
        // an output B and a return value, A is 0 and B is 1, and the return value leaves the count
        // as it is.
        ArgumentIndex += bResult ? 0 : 1;
        if (!IsOutputPin(Pin))
        {
            continue;
        }
        const FString PinPlace = Place + TEXT(", pin ") + Pin->GetName();
        int32 Variable = INDEX_NONE;
        if (Out && Out->HasTypedField<EJson::String>(Pin->GetName()))
        {
            const bool bWasGood = bGood;
            Variable = BindOutput(PinPlace, Out->GetStringField(Pin->GetName()), Pin, bGood);
            // BindOutput has just refused this pin, so there is no variable to store; the node
            // will not enter the plan.
            if (bWasGood && !bGood)
            {
                continue;
            }
        }
        else if (!bResult && bGood)
        {
            // The call needs a variable to write into even when the graph does not want the value.
            // An unbound return value gets none, and Result is then INDEX_NONE.
            Variable = AddVariable(TEXT("#") + NodePlan.Label + TEXT(".") + Pin->GetName(),
                                   Pin->GetCPPType(), Pin);
        }
        if (bResult)
        {
            NodePlan.Result = Variable;
        }
        else
        {
            NodePlan.Arguments[ArgumentIndex].Variable = Variable;
        }
    }
    return bGood;
}

// Returns the variable an output writes to. An existing one is reused if its type is the same; an
// unknown name creates one with the type of the pin. On refusal bGood becomes false and the result
// is INDEX_NONE. The result is also INDEX_NONE, without an error, when the name is new and bGood
// was false already.
int32 FGraphChecker::BindOutput(const FString& PinPlace, const FString& VariableName,
                                const FProperty* Pin, bool& bGood)
{
    int32 Variable = Plan.Find(VariableName);
    const FProperty* Type = Variable == INDEX_NONE ? nullptr : Plan.Variables[Variable].Type;
    FString Error;
    if (Type && !Type->SameType(Pin))
    {
        AddError(FString::Printf(TEXT("%s: variable %s is %s, the pin gives %s"), *PinPlace,
                                 *Quote(VariableName), *Cut(Type->GetCPPType()),
                                 *Pin->GetCPPType()));
        bGood = false;
        return INDEX_NONE;
    }
    // Only new names need this check; an existing variable passed it when it was created.
    if (!Type && !CheckVariableName(VariableName, Error))
    {
        AddError(FGraphValues::AppendDetail(PinPlace, Error));
        bGood = false;
        return INDEX_NONE;
    }
    if (!Type && RefusedVariables.Contains(VariableName))
    {
        // Its declaration was refused, with an error of its own.
        bGood = false;
        return INDEX_NONE;
    }
    if (!Type && bGood)
    {
        Variable = AddVariable(VariableName, Pin->GetCPPType(), Pin);
        // Entered at once, so a second output bound to the same name finds this variable and must
        // match its type.
        Plan.Named.Add(VariableName, Variable);
    }
    return Variable;
}

// Turns the listed names into variable indices, in the order of the document and with repeats
// kept. It runs after the nodes, because an output usually names a variable that one of them
// created. An absent list leaves Plan.Outputs empty.
void FGraphChecker::CheckOutputList(const FJsonObject& Document)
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
        const int32 Variable = Plan.Find(Output.AsString());
        if (Variable == INDEX_NONE)
        {
            // A refused variable can be passed over without setting the flag, because its refusal
            // has already left an error or set bRefusedWithoutError, and the graph is refused in
            // either case.
            if (!RefusedVariables.Contains(Output.AsString()))
            {
                AddError(FString::Printf(TEXT("outputs[%d]: unknown variable %s%s"), Index,
                                         *Quote(Output.AsString()),
                                         *SuggestVariable(Output.AsString())));
            }
            continue;
        }
        Plan.Outputs.Add(Variable);
    }
}
