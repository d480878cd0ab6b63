// Running a graph: for the run, every function the graph calls has its thunk replaced by one that
// calls the real thunk and then releases the variables no later node uses; traced, it writes the
// node's inputs before the call and its outputs after it. The graph runs as one script function,
// so this is the one place between its nodes; log lines that a call writes come out between its
// inputs and its outputs.
#include "CommandOutput.h"
#include "Containers/Map.h"
#include "Graph.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TesselPlugin.h"
#include "UObject/Class.h"
#include "UObject/StructOnScope.h"
#include "UObject/UnrealType.h"

namespace
{
/// The run going on: one at a time, since thunks are plain function pointers.
struct FRun
{
    const FTesselGraph* Graph = nullptr;
    int32 NextCall = 0;
    TMap<UFunction*, FNativeFuncPtr> Thunks;
};
FRun* CurrentRun = nullptr;

FString Condense(const TSharedPtr<FJsonValue>& Value)
{
    FString Text;
    FJsonSerializer::Serialize(
        TArray<TSharedPtr<FJsonValue>>{Value},
        TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
    // Without the brackets of the one-element array around it.
    return Text.Mid(1, Text.Len() - 2);
}
} // namespace

void FTesselGraph::Run()
{
    check(GraphFunction && Locals && !CurrentRun);
    FRun Run;
    Run.Graph = this;
    for (const FCall& Call : Calls)
    {
        if (!Run.Thunks.Contains(Call.Function))
        {
            Run.Thunks.Add(Call.Function, Call.Function->GetNativeFunc());
            Call.Function->SetNativeFunc(&FTesselGraph::CallThunk);
        }
    }
    CurrentRun = &Run;
    Plugin.LibraryClass->GetDefaultObject()->ProcessEvent(GraphFunction, Locals->GetStructMemory());
    CurrentRun = nullptr;
    for (const auto& Entry : Run.Thunks)
    {
        Entry.Key->SetNativeFunc(Entry.Value);
    }
}

void FTesselGraph::CallThunk(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    check(CurrentRun && CurrentRun->NextCall < CurrentRun->Graph->Calls.Num());
    const FTesselGraph& Graph = *CurrentRun->Graph;
    const FCall& Call = Graph.Calls[CurrentRun->NextCall++];
    if (Graph.bTrace)
    {
        WriteToStderr(
            FString::Printf(TEXT("node %d: %s\n"), Call.Index, *Call.Function->GetName()));
        Graph.WriteTracedPins(Call, false, nullptr);
    }
    (*CurrentRun->Thunks.FindChecked(Call.Function))(Context, Stack, RESULT_PARAM);
    if (Graph.bTrace)
    {
        Graph.WriteTracedPins(Call, true, RESULT_PARAM);
    }
    for (const FProperty* Variable : Call.Released)
    {
        Variable->ClearValue(
            Variable->ContainerPtrToValuePtr<void>(Graph.Locals->GetStructMemory()));
    }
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
