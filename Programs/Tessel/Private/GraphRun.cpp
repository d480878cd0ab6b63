// Running a graph: for the run, every function the graph calls has its thunk replaced by one that
// calls the real thunk and then releases the variables no later node uses; traced, it writes the
// node's inputs before the call and its outputs after it. An asynchronous node's action gets its
// events bound there, and after the main list the run pumps the game thread's frames until no
// action is pending; each event runs its own list of nodes over the same variables. The graph
// runs as one script function, so this is the one place between its nodes; log lines that a call
// writes come out between its inputs and its outputs.
#include "Async/TaskGraphInterfaces.h"
#include "CommandOutput.h"
#include "Containers/Map.h"
#include "Containers/Ticker.h"
#include "Graph.h"
#include "GraphEventSink.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TesselPlugin.h"
#include "TesselText.h"
#include "UObject/Class.h"
#include "UObject/StructOnScope.h"
#include "UObject/UnrealType.h"

#include <chrono>
#include <thread>

namespace
{
/// The run going on: one at a time, since thunks are plain function pointers.
struct FRun
{
    const FTesselGraph* Graph = nullptr;
    /// The list of nodes running (an event's runs inside the call or the frame that fired it).
    int32 List = 0;
    int32 NextCall = 0;
    TMap<UFunction*, FNativeFuncPtr> Thunks;
    /// The node that made each action, for the timeout's message.
    TMap<const UObject*, FString> Actions;
    /// What the events are bound to; they go quiet when the run ends, so that an action still
    /// pending then cannot reach a graph that is gone.
    TArray<UGraphEventSink*> Sinks;
};
FRun* CurrentRun = nullptr;

/// The longest text moved into a parse that the run still copies, so that a failure can say
/// why; a larger one is not copied at all, which is what the move is for.
constexpr int32 MaxKeptParseText = 1 << 20;

FString Condense(const TSharedPtr<FJsonValue>& Value)
{
    FString Text;
    FJsonSerializer::Serialize(
        TArray<TSharedPtr<FJsonValue>>{Value},
        TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
    // Without the brackets of the one-element array around it.
    return Text.Mid(1, Text.Len() - 2);
}

/// One frame of the game thread: the core ticker (the HTTP manager and the actions' timers
/// among its tickers), then the tasks queued for the game thread.
void PumpFrame(float DeltaSeconds)
{
    FTicker::GetCoreTicker().Tick(DeltaSeconds);
    FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
}
} // namespace

bool FTesselGraph::Run(double TimeoutSeconds, FString& OutError)
{
    check(GraphFunction && Locals && !CurrentRun);
    FRun Run;
    Run.Graph = this;
    for (const TArray<FCall>& List : Calls)
    {
        for (const FCall& Call : List)
        {
            if (!Run.Thunks.Contains(Call.Function))
            {
                Run.Thunks.Add(Call.Function, Call.Function->GetNativeFunc());
                Call.Function->SetNativeFunc(&FTesselGraph::CallThunk);
            }
        }
    }
    CurrentRun = &Run;
    Plugin.LibraryClass->GetDefaultObject()->ProcessEvent(GraphFunction, Locals->GetStructMemory());
    using FClock = std::chrono::steady_clock;
    const FClock::time_point Start = FClock::now();
    FClock::time_point Last = Start;
    bool bFinished = true;
    while (UBlueprintAsyncActionBase::GetPendingActions().Num() > 0)
    {
        const FClock::time_point Now = FClock::now();
        if (std::chrono::duration<double>(Now - Start).count() > TimeoutSeconds)
        {
            bFinished = false;
            break;
        }
        PumpFrame(std::chrono::duration<float>(Now - Last).count());
        Last = Now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!bFinished)
    {
        FString Pending;
        for (const UBlueprintAsyncActionBase* Action :
             UBlueprintAsyncActionBase::GetPendingActions())
        {
            const FString* Label = Run.Actions.Find(Action);
            Pending += (Pending.IsEmpty() ? TEXT("") : TEXT(", ")) +
                       (Label ? *Label : Action->GetClass()->GetName());
        }
        OutError = FString::Printf(TEXT("timed out after %s s with nodes still pending: %s"),
                                   *FString::Printf(TEXT("%g"), TimeoutSeconds), *Pending);
    }
    for (UGraphEventSink* Sink : Run.Sinks)
    {
        Sink->Handler = nullptr;
    }
    CurrentRun = nullptr;
    for (const auto& Entry : Run.Thunks)
    {
        Entry.Key->SetNativeFunc(Entry.Value);
    }
    return bFinished;
}

void FTesselGraph::CallThunk(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    check(CurrentRun && CurrentRun->NextCall < CurrentRun->Graph->Calls[CurrentRun->List].Num());
    const FTesselGraph& Graph = *CurrentRun->Graph;
    const FCall& Call = Graph.Calls[CurrentRun->List][CurrentRun->NextCall++];
    if (Graph.bTrace)
    {
        WriteToStderr(
            FString::Printf(TEXT("node %s: %s\n"), *Call.Label, *Call.Function->GetName()));
        Graph.WriteTracedPins(Call, false, nullptr);
    }
    FString KeptText;
    const FString* Kept = nullptr;
    if (Call.bParsedTextMoved)
    {
        const FString& Text =
            *Call.ParsedText->ContainerPtrToValuePtr<FString>(Graph.Locals->GetStructMemory());
        if (Text.Len() <= MaxKeptParseText)
        {
            KeptText = Text;
            Kept = &KeptText;
        }
    }
    (*CurrentRun->Thunks.FindChecked(Call.Function))(Context, Stack, RESULT_PARAM);
    if (Call.ParseSuccessful)
    {
        Graph.WriteParseFailure(Call, Kept);
    }
    if (Graph.bTrace)
    {
        Graph.WriteTracedPins(Call, true, RESULT_PARAM);
    }
    for (const FProperty* Variable : Call.Released)
    {
        Variable->ClearValue(
            Variable->ContainerPtrToValuePtr<void>(Graph.Locals->GetStructMemory()));
    }
    if (Call.bAsync)
    {
        Graph.StartAction(Call, *static_cast<UObject**>(RESULT_PARAM));
    }
}

void FTesselGraph::StartAction(const FCall& Call, UObject* Action) const
{
    if (!Action)
    {
        return;
    }
    CurrentRun->Actions.Add(Action, TEXT("node ") + Call.Label + TEXT(" (") +
                                        Call.Function->GetName() + TEXT(")"));
    for (const FEventBinding& Event : Call.Events)
    {
        const FMulticastDelegateProperty* Property = CastField<FMulticastDelegateProperty>(
            Action->GetClass()->FindPropertyByName(Event.Delegate));
        check(Property);
        UGraphEventSink* Sink = NewObject<UGraphEventSink>();
        Sink->Handler = [this, &Call, &Event](void* Parms) { RunEvent(Call, Event, Parms); };
        CurrentRun->Sinks.Add(Sink);
        FScriptDelegate Binding;
        Binding.BindUFunction(Sink, FName(TEXT("Fire")));
        Property->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Action)->AddUnique(Binding);
    }
    static_cast<UBlueprintAsyncActionBase*>(Action)->Activate();
}

void FTesselGraph::RunEvent(const FCall& Call, const FEventBinding& Event, void* Parms) const
{
    check(CurrentRun);
    void* Memory = Locals->GetStructMemory();
    FString Text;
    for (const TPair<const FProperty*, const FProperty*>& Output : Event.Outputs)
    {
        void* Variable = Output.Value->ContainerPtrToValuePtr<void>(Memory);
        Output.Value->CopyCompleteValue(Variable, Output.Key->ContainerPtrToValuePtr<void>(Parms));
        Text.Appendf(TEXT("  out %s = %s\n"), *Output.Key->GetName(),
                     *Condense(Values.RenderOutput(Output.Value, Variable)));
    }
    if (bTrace)
    {
        WriteToStderr(
            FString::Printf(TEXT("event: node %s %s\n"), *Call.Label, *Event.Delegate.ToString()) +
            Text);
    }
    const int32 List = CurrentRun->List;
    const int32 NextCall = CurrentRun->NextCall;
    CurrentRun->List = Event.List;
    CurrentRun->NextCall = 0;
    Plugin.LibraryClass->GetDefaultObject()->ProcessEvent(ListFunctions[Event.List], Memory);
    CurrentRun->List = List;
    CurrentRun->NextCall = NextCall;
}

void FTesselGraph::WriteTracedPins(const FCall& Call, bool bOutputs, const void* Result) const
{
    FString Text;
    for (const FTracedPin& Pin : Call.Pins)
    {
        if (Pin.bOutput != bOutputs)
        {
            continue;
        }
        TSharedPtr<FJsonValue> Value = Pin.Literal;
        if (Pin.Variable)
        {
            Value = Values.RenderOutput(Pin.Variable, Pin.Variable->ContainerPtrToValuePtr<void>(
                                                          Locals->GetStructMemory()));
        }
        else if (!Value.IsValid())
        {
            Value = Values.RenderOutput(Call.Function->GetReturnProperty(), Result);
        }
        Text.Appendf(TEXT("  %-3s %s = %s\n"), bOutputs ? TEXT("out") : TEXT("in"), *Pin.Name,
                     *Condense(Value));
    }
    WriteToStderr(Text);
}

void FTesselGraph::WriteParseFailure(const FCall& Call, const FString* KeptText) const
{
    void* const Memory = Locals->GetStructMemory();
    if (static_cast<const FBoolProperty*>(Call.ParseSuccessful)
            ->GetPropertyValue(Call.ParseSuccessful->ContainerPtrToValuePtr<void>(Memory)))
    {
        return;
    }
    if (Call.bParsedTextMoved && !KeptText)
    {
        WriteToStderr(FString::Printf(
            TEXT("tessel: node %d (%s): the text does not parse (a text of more than %d "
                 "characters read for the last time is not kept for the reason)\n"),
            Call.Index, *Call.Function->GetName(), MaxKeptParseText));
        return;
    }
    FString Text = KeptText          ? *KeptText
                   : Call.ParsedText ? *Call.ParsedText->ContainerPtrToValuePtr<FString>(Memory)
                                     : Call.ParsedLiteral;
    const bool bPadding =
        Call.ParsePadding
            ? static_cast<const FBoolProperty*>(Call.ParsePadding)
                  ->GetPropertyValue(Call.ParsePadding->ContainerPtrToValuePtr<void>(Memory))
            : Call.bParsePadding;
    // The padding is cut where the function cuts it: before the first brace, after the last.
    int32 Brace = INDEX_NONE;
    if (bPadding && Text.FindChar(TEXT('{'), Brace))
    {
        Text = Text.RightChop(Brace);
    }
    if (bPadding && Text.FindLastChar(TEXT('}'), Brace))
    {
        Text = Text.Left(Brace + 1);
    }
    // The plug-in's own check says why, in the same words whatever reader the engine has.
    FString Reason;
    TesselText::CheckJsonText(Text, Reason);
    WriteToStderr(FString::Printf(TEXT("tessel: node %d (%s): the text does not parse: %s\n"),
                                  Call.Index, *Call.Function->GetName(), *Reason));
}
