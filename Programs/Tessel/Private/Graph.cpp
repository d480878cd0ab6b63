// Compiling a checked graph into its script function, and running it. Each node of the plan
// becomes one call statement whose arguments are the function's variables or script literals.
#include "Graph.h"

#include "Catalogue.h"
#include "Dom/JsonObject.h"
#include "GraphChecker.h"
#include "GraphPlan.h"
#include "Serialization/JsonReader.h"
#include "TesselPlugin.h"
#include "UObject/Class.h"
#include "UObject/PropertyTypeText.h"
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/StructOnScope.h"
#include "UObject/UnrealType.h"

#include <algorithm>

// Plugin is held as a reference, so the plug-in has to outlive the graph.
FTesselGraph::FTesselGraph(const FTesselPlugin& InPlugin)
    : Plugin(InPlugin), Values(InPlugin.JsonValueStruct)
{
}

// Defined here because the header only forward-declares FStructOnScope, and the unique_ptr holding
// it needs the complete type to delete it.
FTesselGraph::~FTesselGraph() = default;

ETesselExitCode FTesselGraph::Compile(const FJsonObject& Document, FString& OutError)
{
    // The plan lives for this call alone, so Emit has to copy whatever a run needs. The checker is
    // given bTrace as it stands now, which is why tracing must be enabled beforehand.
    FGraphPlan Plan;
    FGraphChecker Checker(Plugin, Values, bTrace);
    const ETesselExitCode Checked = Checker.Check(Document, Plan, OutError);
    return Checked == ETesselExitCode::Success ? Emit(Plan, OutError) : Checked;
}

// Variables must belong to the function being built, indexed as in the plan. The builder's steps
// are not checked one by one: an error is picked up from GetError at the end, when Call is already
// filled, so a false return means the whole compilation is dropped.
bool FTesselGraph::EmitCall(FScriptFunctionBuilder& Builder, const FGraphNode& Node,
                            const TArray<FProperty*>& Variables, FCall& Call,
                            FString& OutError) const
{
    auto VariableOf = [&Variables](int32 Index)
    { return Index == INDEX_NONE ? nullptr : Variables[Index]; };
    const bool bParse = Node.Function->GetName().Equals(TEXT("JsonStringToObject"));
    // A variable released after this node and read by it once is moved into its input: no one
    // reads it again, and a large text is not copied.
    auto IsLastRead = [&Node](const FGraphArgument& Argument)
    {
        // A variable given to two inputs counts twice and is moved into neither, since moving it
        // into one would leave the other without its value. One that also receives the node's
        // result is not moved either.
        return !Argument.bOutput && Node.Released.Contains(Argument.Variable) &&
               Node.Result != Argument.Variable &&
               std::count_if(Node.Arguments.begin(), Node.Arguments.end(),
                             [&Argument](const FGraphArgument& Other)
                             { return Other.Variable == Argument.Variable; }) == 1;
    };
    Builder.BeginCall(Node.Function);
    for (const FGraphArgument& Argument : Node.Arguments)
    {
        if (Argument.Variable != INDEX_NONE)
        {
            Builder.AddVariableArgument(Variables[Argument.Variable], IsLastRead(Argument));
        }
        else
        {
            Builder.AddLiteralArgument(Argument.Literal);
        }
    }
    // A null result variable stands for a node whose return value is not stored.
    Builder.EndCall(VariableOf(Node.Result));
    Call.Index = Node.Index;
    Call.Label = Node.Label;
    Call.Function = Node.Function;
    Call.bAsync = GetAsyncActionClass(Node.Function) != nullptr;
    for (const int32 Released : Node.Released)
    {
        Call.Released.Add(Variables[Released]);
    }
    // Only the pins the run needs to explain a failed parse are picked out. A pin fed by a
    // variable sets the property; one given a literal leaves it null, and the literal's text or
    // flag applies instead.
    if (bParse)
    {
        for (const FGraphArgument& Argument : Node.Arguments)
        {
            if (Argument.Pin.Equals(TEXT("JSON")))
            {
                Call.ParsedText = VariableOf(Argument.Variable);
                Call.bParsedTextMoved = Call.ParsedText && IsLastRead(Argument);
                Call.ParsedLiteral = Argument.Literal;
            }
            else if (Argument.Pin.Equals(TEXT("removeAndSavePadding")))
            {
                Call.ParsePadding = VariableOf(Argument.Variable);
                Call.bParsePadding = Argument.Literal.Equals(TEXT("true"));
            }
            else if (Argument.Pin.Equals(TEXT("successful")))
            {
                Call.ParseSuccessful = VariableOf(Argument.Variable);
            }
        }
    }
    // Pairs the parameters with the node's arguments by position. The return value has no argument
    // and must not advance the index: for parameters A, B and a return value, A takes argument 0,
    // B argument 1, and the return value is recorded as an output without a variable. Untraced
    // graphs skip the loop.
    int32 ArgumentIndex = 0;
    for (TFieldIterator<FProperty> It(Node.Function);
         bTrace && It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        const FGraphArgument* Argument =
            It->HasAnyPropertyFlags(CPF_ReturnParm) ? nullptr : &Node.Arguments[ArgumentIndex++];
        Call.Pins.Add(FTracedPin{It->GetName(), !Argument || Argument->bOutput,
                                 Argument ? VariableOf(Argument->Variable) : nullptr,
                                 Argument ? Argument->Traced : nullptr});
    }
    if (!Builder.GetError().IsEmpty())
    {
        OutError = FString::Printf(TEXT("node %s (%s): %s"), *Node.Label, *Node.Function->GetName(),
                                   *Builder.GetError());
        return false;
    }
    return true;
}

ETesselExitCode FTesselGraph::Emit(const FGraphPlan& Plan, FString& OutError)
{
    // One function per list of nodes, each with every variable in the same order, so that they
    // share one layout and an event's function runs over the main function's variables.
    TArray<TArray<FProperty*>> ListVariables;
    TArray<TPair<int32, int32>> Placed; // plan position -> list and place in it
    // Sized up front because the loops below fill it list by list, not in plan order.
    Placed.SetNum(Plan.Nodes.Num());
    Calls.SetNum(Plan.NumLists);
    for (int32 List = 0; List < Plan.NumLists; ++List)
    {
        FScriptFunctionBuilder Builder(nullptr, NAME_None);
        TArray<FProperty*>& Variables = ListVariables.AddDefaulted_GetRef();
        for (const FGraphVariable& Variable : Plan.Variables)
        {
            // Added for all lists in plan order, so an index into Plan.Variables is also an index
            // into any list's Variables.
            Variables.Add(Builder.AddVariable(FName(*Variable.Name), Variable.TypeText));
        }
        for (int32 Position = 0; Position < Plan.Nodes.Num(); ++Position)
        {
            const FGraphNode& Node = Plan.Nodes[Position];
            if (Node.List != List)
            {
                continue;
            }
            // Taken before the call is added, so the count is the new call's own place: the third
            // node of list 1 gets (1, 2).
            Placed[Position] = TPair<int32, int32>(List, Calls[List].Num());
            if (!EmitCall(Builder, Node, Variables, Calls[List].AddDefaulted_GetRef(), OutError))
            {
                return ETesselExitCode::InternalFailure;
            }
        }
        UFunction* Function = Builder.Finish();
        if (!Function)
        {
            OutError = Builder.GetError();
            return ETesselExitCode::InternalFailure;
        }
        // Every list's function runs over the memory laid out for the first, so a differing size
        // would mean its variables lie elsewhere.
        check(ListFunctions.Num() == 0 ||
              Function->GetPropertiesSize() == ListFunctions[0]->GetPropertiesSize());
        ListFunctions.Add(Function);
    }
    GraphFunction = ListFunctions[0];
    // From here on the main function's properties stand for the variables, as Locals is created
    // from that function.
    const TArray<FProperty*>& Variables = ListVariables[0];
    for (const FGraphEvent& Event : Plan.Events)
    {
        FEventBinding Binding;
        Binding.Delegate = Event.Delegate;
        Binding.List = Event.List;
        for (const TPair<const FProperty*, int32>& Output : Event.Outputs)
        {
            Binding.Outputs.Add(
                TPair<const FProperty*, const FProperty*>(Output.Key, Variables[Output.Value]));
        }
        // An event names its node by plan position, which Placed translates into the call that
        // owns it. This waits until all lists are built, when Calls no longer grows and the owner
        // is sure to exist.
        const TPair<int32, int32>& Owner = Placed[Event.Node];
        Calls[Owner.Key][Owner.Value].Events.Add(MoveTemp(Binding));
    }
    Locals = std::make_unique<FStructOnScope>(GraphFunction);
    for (int32 Index = 0; Index < Plan.Variables.Num(); ++Index)
    {
        // A variable without an initial value keeps what FStructOnScope initialised it to.
        if (const FPropertyValue* Initial = Plan.Variables[Index].Initial.get())
        {
            Variables[Index]->CopyCompleteValue(
                Variables[Index]->ContainerPtrToValuePtr<void>(Locals->GetStructMemory()),
                Initial->GetData());
        }
    }
    for (const int32 Output : Plan.Outputs)
    {
        // The name is copied, since the plan is gone when RenderOutputs needs it.
        Outputs.Add(FOutput{Plan.Variables[Output].Name, Variables[Output]});
    }
    return ETesselExitCode::Success;
}

bool FTesselGraph::CheckUniqueKeys(const FString& Text, FString& OutError)
{
    const TSharedRef<FJsonStringReader> Reader = FJsonStringReader::Create(Text);
    // The keys of each open object; an array's entry is unused.
    TArray<TSet<FString>> Keys;
    // Pushed and popped together with Keys, so the last entries of both describe the innermost
    // open container.
    TArray<bool> IsObject;
    EJsonNotation Notation;
    while (Reader->ReadNext(Notation))
    {
        // Runs before the push below, so the key of a nested object or array is recorded in its
        // parent. Array elements have no key, and neither does the end of an object.
        if (IsObject.Num() > 0 && IsObject.Last() && Notation != EJsonNotation::ObjectEnd)
        {
            const FString& Key = Reader->GetIdentifier();
            // The set's lookup ignores case, so "Text" followed by "text" is a duplicate, and the
            // message then quotes the earlier spelling too.
            if (const FString* Earlier = Keys.Last().Find(Key))
            {
                // Keys ignore case, like every name of a graph.
                const FString Spelling =
                    Earlier->Equals(Key, ESearchCase::CaseSensitive)
                        ? FString()
                        : TEXT(" (as ") + QuoteInputForMessage(*Earlier) + TEXT(" before)");
                OutError = FString::Printf(TEXT("key %s is given twice in one object%s (line %d, "
                                                "column %d)"),
                                           *QuoteInputForMessage(Key), *Spelling,
                                           Reader->GetLineNumber(), Reader->GetCharacterNumber());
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
            // Drops the closed object's keys, so siblings may repeat them: [{"a": 1}, {"a": 2}]
            // passes.
            Keys.Pop();
            IsObject.Pop();
        }
    }
    return true;
}

TSharedPtr<FJsonObject> FTesselGraph::RenderOutputs() const
{
    // Locals is created by Emit, so a successful Compile has to come first.
    check(Locals);
    TSharedPtr<FJsonObject> Rendered = MakeShared<FJsonObject>();
    for (const FOutput& Output : Outputs)
    {
        // Reads the variables as they are now: before a run these are the starting values.
        Rendered->SetField(
            Output.Name,
            Values.RenderOutput(Output.Variable, Output.Variable->ContainerPtrToValuePtr<void>(
                                                     Locals->GetStructMemory())));
    }
    return Rendered;
}
