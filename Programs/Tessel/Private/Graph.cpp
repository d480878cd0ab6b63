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
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/StructOnScope.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <initializer_list>

namespace
{
bool Fail(FString& OutError, FString Message)
{
    OutError = MoveTemp(Message);
    return false;
}

/// Refuses keys other than the allowed ones, so a misspelt key is not silently ignored.
bool CheckKeys(const FJsonObject& Object, std::initializer_list<const TCHAR*> Allowed,
               const FString& Place, FString& OutError)
{
    for (const auto& Field : Object.Values)
    {
        bool bKnown = false;
        FString Names;
        for (const TCHAR* Name : Allowed)
        {
            bKnown = bKnown || Field.Key.Equals(Name);
            Names += Names.IsEmpty() ? FString(Name) : FString(TEXT(", ")) + Name;
        }
        if (!bKnown)
        {
            return Fail(OutError, FString::Printf(TEXT("%s: unknown key '%s' (expected %s)"),
                                                  *Place, *Field.Key, *Names));
        }
    }
    return true;
}

/// The field as an object; null when it is absent. False when it holds something else.
bool GetOptionalObject(const FJsonObject& Object, const TCHAR* Name, const FString& Place,
                       const FJsonObject*& OutObject, FString& OutError)
{
    OutObject = nullptr;
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Name);
    if (!Value.IsValid())
    {
        return true;
    }
    if (Value->Type != EJson::Object || !Value->AsObject().IsValid())
    {
        return Fail(OutError, FString::Printf(TEXT("%s: \"%s\" must be an object, not %s"), *Place,
                                              Name, FGraphValues::DescribeKind(*Value)));
    }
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
        return Fail(OutError, FString::Printf(TEXT("\"%s\" must be an array, not %s"), Name,
                                              FGraphValues::DescribeKind(*Value)));
    }
    OutArray = &Value->AsArray();
    return true;
}

bool CheckVariableName(const FString& Name, FString& OutError)
{
    // Names work like the engine's: "None" and the empty name are no name at all, and the
    // command's own temporaries start with '#'.
    if (FName(Name).IsNone() || Name.StartsWith(TEXT("#")))
    {
        return Fail(OutError, FString::Printf(TEXT("'%s' cannot name a variable"), *Name));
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
        return MapProperty->KeyProp->IsA<FStrProperty>() && CheckMapKeys(MapProperty->ValueProp);
    }
    return true;
}

/// The pin of that name; like every name of the engine, pin names ignore the case of A-Z.
FProperty* FindPin(const UFunction* Function, const FString& Name)
{
    const FName PinName(Name);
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
/// "in" (literals) or "from" (variables), outputs under "out".
bool CheckNodePins(const UFunction* Function, const FJsonObject* In, const FJsonObject* From,
                   const FJsonObject* Out, const FString& Place, FString& OutError)
{
    const struct
    {
        const FJsonObject* Pins;
        bool bOutputs;
        bool bVariables;
    } Sections[] = {{In, false, false}, {From, false, true}, {Out, true, true}};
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
                Problem = TEXT("no such pin");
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
                return Fail(OutError, Place + TEXT(", pin ") + Field.Key + TEXT(": ") + Problem);
            }
        }
    }

    return true;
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
        Numeric = EnumProperty->GetUnderlyingProperty();
    }
    if (Numeric)
    {
        if (Numeric->IsFloatingPoint())
        {
            OutText = FString::Printf(TEXT("%.17g"), Numeric->GetFloatingPointPropertyValue(Value));
            return true;
        }
        OutText = FString::Printf(
            TEXT("%lld"), static_cast<long long>(Numeric->GetSignedIntPropertyValue(Value)));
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
    return !OutText.FindChar(TCHAR(0), ZeroIndex);
}

/// The registered default text of a pin as a JSON value of the literal form: strings as they are,
/// everything else (true, 1.5, an enumerator name) read as the JSON it spells, or as a string.
TSharedPtr<FJsonValue> ParseDefault(const FProperty* Pin, const FString& Text)
{
    const bool bText =
        Pin->IsA<FStrProperty>() || Pin->IsA<FNameProperty>() || Pin->IsA<FTextProperty>();
    TArray<TSharedPtr<FJsonValue>> Parsed;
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

FTesselGraph::~FTesselGraph() = default;

FProperty* FTesselGraph::FindVariable(const FString& Name) const
{
    FProperty* const* Found = Variables.Find(Name);
    return Found ? *Found : nullptr;
}

ETesselExitCode FTesselGraph::Compile(const FJsonObject& Document, FString& OutError)
{
    if (!CheckKeys(Document, {TEXT("structs"), TEXT("variables"), TEXT("nodes"), TEXT("outputs")},
                   TEXT("graph"), OutError))
    {
        return ETesselExitCode::BadInput;
    }
    if (const ETesselExitCode Result = CompileStructs(Document, OutError);
        Result != ETesselExitCode::Success)
    {
        return Result;
    }
    FScriptFunctionBuilder Builder(nullptr, NAME_None);
    if (const ETesselExitCode Result = CompileFunction(Document, Builder, OutError);
        Result != ETesselExitCode::Success)
    {
        // The values read so far belong to variables that go with the unfinished function.
        InitialValues.Empty();
        return Result;
    }
    GraphFunction = Builder.Finish();
    if (!GraphFunction)
    {
        OutError = Builder.GetError();
        return ETesselExitCode::InternalFailure;
    }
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

ETesselExitCode FTesselGraph::CompileFunction(const FJsonObject& Document,
                                              FScriptFunctionBuilder& Builder, FString& OutError)
{
    if (!DeclareVariables(Document, Builder, OutError))
    {
        return ETesselExitCode::BadInput;
    }
    const TArray<TSharedPtr<FJsonValue>>* Nodes = nullptr;
    if (!GetOptionalArray(Document, TEXT("nodes"), Nodes, OutError))
    {
        return ETesselExitCode::BadInput;
    }
    for (int32 Index = 0; Nodes && Index < Nodes->Num(); ++Index)
    {
        if (const ETesselExitCode Result = CompileNode(Index, *(*Nodes)[Index], Builder, OutError);
            Result != ETesselExitCode::Success)
        {
            return Result;
        }
    }
    if (!ResolveOutputs(Document, OutError))
    {
        return ETesselExitCode::BadInput;
    }
    return ETesselExitCode::Success;
}

ETesselExitCode FTesselGraph::CompileStructs(const FJsonObject& Document, FString& OutError)
{
    const FJsonObject* Structs = nullptr;
    if (!GetOptionalObject(Document, TEXT("structs"), TEXT("graph"), Structs, OutError))
    {
        return ETesselExitCode::BadInput;
    }
    if (!Structs)
    {
        return ETesselExitCode::Success;
    }
    for (const auto& Entry : Structs->Values)
    {
        const FString Place = FString::Printf(TEXT("struct '%s'"), *Entry.Key);
        if (Entry.Value->Type != EJson::Object || !Entry.Value->AsObject().IsValid())
        {
            Fail(OutError, FString::Printf(TEXT("%s: expected an object of member types, not %s"),
                                           *Place, FGraphValues::DescribeKind(*Entry.Value)));
            return ETesselExitCode::BadInput;
        }
        // A type text finds a struct by its name in any package, so a graph's struct must not
        // share its name with a type that exists already (or with any other transient object).
        const bool bTaken =
            FName(Entry.Key).IsNone() ||
            StaticFindObject(UObject::StaticClass(), GetTransientPackage(), *Entry.Key) ||
            FindObject<UField>(ANY_PACKAGE, *Entry.Key) ||
            (Entry.Key.StartsWith(TEXT("F"), ESearchCase::CaseSensitive) &&
             FindObject<UField>(ANY_PACKAGE, *Entry.Key.RightChop(1)));
        if (bTaken)
        {
            Fail(OutError, Place + TEXT(": the name is taken by another type"));
            return ETesselExitCode::BadInput;
        }
        TArray<TPair<FString, FString>> Members;
        for (const auto& Member : Entry.Value->AsObject()->Values)
        {
            if (Member.Value->Type != EJson::String)
            {
                Fail(OutError,
                     FString::Printf(TEXT("%s, member '%s': expected a type text, not %s"), *Place,
                                     *Member.Key, FGraphValues::DescribeKind(*Member.Value)));
                return ETesselExitCode::BadInput;
            }
            Members.Add(TPair<FString, FString>(Member.Key, Member.Value->AsString()));
        }
        FString StructError;
        const UUserDefinedStruct* Struct =
            UUserDefinedStruct::CreateFromMembers(nullptr, FName(Entry.Key), Members, StructError);
        if (!Struct)
        {
            Fail(OutError, Place + TEXT(": ") + StructError);
            return ETesselExitCode::BadInput;
        }
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            if (!CheckMapKeys(*It))
            {
                Fail(OutError, FString::Printf(TEXT("%s, member '%s': map keys must be FString"),
                                               *Place, *It->GetAuthoredName()));
                return ETesselExitCode::BadInput;
            }
        }
    }
    return ETesselExitCode::Success;
}

bool FTesselGraph::DeclareVariables(const FJsonObject& Document, FScriptFunctionBuilder& Builder,
                                    FString& OutError)
{
    const FJsonObject* Declared = nullptr;
    if (!GetOptionalObject(Document, TEXT("variables"), TEXT("graph"), Declared, OutError))
    {
        return false;
    }
    if (!Declared)
    {
        return true;
    }
    for (const auto& Entry : Declared->Values)
    {
        const FString Place = FString::Printf(TEXT("variable '%s'"), *Entry.Key);
        if (Entry.Value->Type != EJson::Object || !Entry.Value->AsObject().IsValid())
        {
            return Fail(OutError,
                        FString::Printf(TEXT("%s: expected an object with \"type\", "
                                             "not %s"),
                                        *Place, FGraphValues::DescribeKind(*Entry.Value)));
        }
        const FJsonObject& Declaration = *Entry.Value->AsObject();
        if (!CheckKeys(Declaration, {TEXT("type"), TEXT("value")}, Place, OutError))
        {
            return false;
        }
        if (!CheckVariableName(Entry.Key, OutError))
        {
            return Fail(OutError, FGraphValues::AppendDetail(Place, OutError));
        }
        if (!Declaration.HasTypedField<EJson::String>(TEXT("type")))
        {
            return Fail(OutError, Place + TEXT(": \"type\" must be a type text"));
        }
        const FString TypeText = Declaration.GetStringField(TEXT("type"));
        FProperty* Variable = Builder.AddVariable(FName(Entry.Key), TypeText);
        if (!Variable)
        {
            return Fail(OutError, Builder.GetError());
        }
        if (!CheckMapKeys(Variable))
        {
            return Fail(OutError, FString::Printf(TEXT("%s: map keys must be FString (in %s)"),
                                                  *Place, *TypeText));
        }
        Variables.Add(Entry.Key, Variable);
        if (const TSharedPtr<FJsonValue> Initial = Declaration.TryGetField(TEXT("value")))
        {
            FPropertyValue Value(Variable);
            FString ValueError;
            if (!Values.Read(Variable, *Initial, Value.GetData(), ValueError))
            {
                return Fail(OutError, FGraphValues::AppendDetail(Place, ValueError));
            }
            InitialValues.Add(FInitialValue{Variable, MoveTemp(Value)});
        }
    }
    return true;
}

ETesselExitCode FTesselGraph::CompileNode(int32 Index, const FJsonValue& NodeValue,
                                          FScriptFunctionBuilder& Builder, FString& OutError)
{
    const ETesselExitCode Bad = ETesselExitCode::BadInput;
    const FString NodePlace = FString::Printf(TEXT("node %d"), Index);
    if (NodeValue.Type != EJson::Object || !NodeValue.AsObject().IsValid())
    {
        Fail(OutError, FString::Printf(TEXT("%s: expected an object, not %s"), *NodePlace,
                                       FGraphValues::DescribeKind(NodeValue)));
        return Bad;
    }
    const FJsonObject& Node = *NodeValue.AsObject();
    if (!CheckKeys(Node, {TEXT("call"), TEXT("in"), TEXT("from"), TEXT("out")}, NodePlace,
                   OutError))
    {
        return Bad;
    }
    if (!Node.HasTypedField<EJson::String>(TEXT("call")))
    {
        Fail(OutError, NodePlace + TEXT(": \"call\" must name a function"));
        return Bad;
    }
    const FString FunctionName = Node.GetStringField(TEXT("call"));
    UFunction* Function = Plugin.FindFunction(FunctionName);
    if (!Function)
    {
        Fail(OutError,
             FString::Printf(TEXT("%s: unknown function '%s'"), *NodePlace, *FunctionName));
        return Bad;
    }
    const FString Place = FString::Printf(TEXT("node %d (%s)"), Index, *Function->GetName());
    const FJsonObject* In = nullptr;
    const FJsonObject* From = nullptr;
    const FJsonObject* Out = nullptr;
    if (!GetOptionalObject(Node, TEXT("in"), Place, In, OutError) ||
        !GetOptionalObject(Node, TEXT("from"), Place, From, OutError) ||
        !GetOptionalObject(Node, TEXT("out"), Place, Out, OutError))
    {
        return Bad;
    }
    auto PinPlace = [&Place](const FString& PinName) { return Place + TEXT(", pin ") + PinName; };

    if (!CheckNodePins(Function, In, From, Out, Place, OutError))
    {
        return Bad;
    }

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
        FArgument& Argument = Arguments.AddDefaulted_GetRef();
        if (IsOutputPin(Pin))
        {
            continue;
        }
        const FString PinName = Pin->GetName();
        if (From && From->HasField(PinName))
        {
            const FString VariableName = From->GetStringField(PinName);
            Argument.Variable = FindVariable(VariableName);
            FString Problem;
            if (!Argument.Variable)
            {
                Problem = FString::Printf(TEXT("unknown variable '%s'"), *VariableName);
            }
            else if (FScriptFunctionBuilder::IsWildcard(Function, Pin)
                         ? !Argument.Variable->IsA<FStructProperty>()
                         : !Argument.Variable->SameType(Pin))
            {
                Problem = FString::Printf(TEXT("variable '%s' is %s, the pin takes %s"),
                                          *VariableName, *Argument.Variable->GetCPPType(),
                                          FScriptFunctionBuilder::IsWildcard(Function, Pin)
                                              ? TEXT("a struct")
                                              : *Pin->GetCPPType());
            }
            if (!Problem.IsEmpty())
            {
                Fail(OutError, PinPlace(PinName) + TEXT(": ") + Problem);
                return Bad;
            }
            continue;
        }
        if (FScriptFunctionBuilder::IsWildcard(Function, Pin))
        {
            Fail(OutError,
                 PinPlace(PinName) + TEXT(": a wildcard pin must come from a struct variable "
                                          "under \"from\""));
            return Bad;
        }
        // A literal, else the registered default, else the default value of the pin's type.
        FPropertyValue Value(Pin);
        TSharedPtr<FJsonValue> Literal = In ? In->TryGetField(PinName) : nullptr;
        const FString* DefaultText = FindPinDefault(Function, Pin);
        if (!Literal.IsValid() && DefaultText)
        {
            Literal = ParseDefault(Pin, *DefaultText);
        }
        FString ValueError;
        if (Literal.IsValid() && !Values.Read(Pin, *Literal, Value.GetData(), ValueError))
        {
            Fail(OutError, FGraphValues::AppendDetail(PinPlace(PinName), ValueError));
            return In && In->HasField(PinName) ? Bad : ETesselExitCode::InternalFailure;
        }
        if (bTrace)
        {
            Argument.Traced = Values.Render(Pin, Value.GetData());
        }
        if (!GetScriptLiteral(Pin, Value.GetData(), Argument.Literal))
        {
            Argument.Variable = Builder.AddVariable(
                FName(FString::Printf(TEXT("#%d.%s"), Index, *PinName)), Pin->GetCPPType());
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
        ArgumentIndex += bResult ? 0 : 1;
        if (!IsOutputPin(Pin))
        {
            continue;
        }
        const FString PinName = Pin->GetName();
        FProperty* Variable = nullptr;
        if (Out && Out->HasField(PinName))
        {
            const FString VariableName = Out->GetStringField(PinName);
            Variable = FindVariable(VariableName);
            if (Variable && !Variable->SameType(Pin))
            {
                Fail(OutError, FString::Printf(TEXT("%s: variable '%s' is %s, the pin gives %s"),
                                               *PinPlace(PinName), *VariableName,
                                               *Variable->GetCPPType(), *Pin->GetCPPType()));
                return Bad;
            }
            if (!Variable)
            {
                if (!CheckVariableName(VariableName, OutError))
                {
                    OutError = FGraphValues::AppendDetail(PinPlace(PinName), OutError);
                    return Bad;
                }
                Variable = Builder.AddVariable(FName(VariableName), Pin->GetCPPType());
                if (!Variable)
                {
                    break;
                }
                Variables.Add(VariableName, Variable);
            }
        }
        else if (!bResult)
        {
            Variable = Builder.AddVariable(FName(FString::Printf(TEXT("#%d.%s"), Index, *PinName)),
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
    if (!Builder.GetError().IsEmpty())
    {
        OutError = Place + TEXT(": ") + Builder.GetError();
        return ETesselExitCode::InternalFailure;
    }
    return ETesselExitCode::Success;
}

bool FTesselGraph::ResolveOutputs(const FJsonObject& Document, FString& OutError)
{
    const TArray<TSharedPtr<FJsonValue>>* Outputs = nullptr;
    if (!GetOptionalArray(Document, TEXT("outputs"), Outputs, OutError))
    {
        return false;
    }
    for (int32 Index = 0; Outputs && Index < Outputs->Num(); ++Index)
    {
        const FJsonValue& Output = *(*Outputs)[Index];
        if (Output.Type != EJson::String)
        {
            return Fail(OutError, FString::Printf(TEXT("outputs[%d]: expected a variable name, "
                                                       "not %s"),
                                                  Index, FGraphValues::DescribeKind(Output)));
        }
        if (!FindVariable(Output.AsString()))
        {
            return Fail(OutError, FString::Printf(TEXT("outputs[%d]: unknown variable '%s'"), Index,
                                                  *Output.AsString()));
        }
        OutputNames.Add(Output.AsString());
    }
    return true;
}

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
    return Values.Render(Variable,
                         Variable->ContainerPtrToValuePtr<void>(Locals->GetStructMemory()));
}
