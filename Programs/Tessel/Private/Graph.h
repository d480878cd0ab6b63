// FTesselGraph: a graph file compiled the way a Blueprint graph compiles, into one script function
// whose variables are the graph's variables and whose statements call the plug-in's reflected
// functions. Compiling has two steps: the checker reads the whole document into a plan, reporting
// every error, and only a clean plan is emitted into the function. Each call then goes through
// the script frame and the function's own thunk, so outputs are written straight into the
// caller's variables. What a run needs is kept here, apart from the plan, which is gone by then.
#pragma once

#include "CommandLine.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "GraphValues.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"
#include "UObject/Script.h"

#include <memory>

class FJsonObject;
class FJsonValue;
class FProperty;
class FStructOnScope;
struct FFrame;
struct FGraphNode;
struct FGraphPlan;
class FScriptFunctionBuilder;
class UFunction;
class UObject;
struct FTesselPlugin;

class FTesselGraph
{
public:
    explicit FTesselGraph(const FTesselPlugin& InPlugin);
    ~FTesselGraph();
    FTesselGraph(const FTesselGraph&) = delete;
    FTesselGraph& operator=(const FTesselGraph&) = delete;

    /// Checks the whole document against the catalogue and builds the function that runs it.
    /// BadInput, with one line per error (each naming the node index, the function and the pin),
    /// for a bad graph; InternalFailure when the plug-in's registration itself cannot be used.
    ETesselExitCode Compile(const FJsonObject& Document, FString& OutError);

    /// False, with a message saying where, when an object of the JSON text has a key twice: the
    /// document keeps only the last, so the graph would not be what the text says.
    static bool CheckUniqueKeys(const FString& Text, FString& OutError);

    /// Runs every node once, in order, then the game thread's frames (ticker, game-thread tasks,
    /// the HTTP manager) until no asynchronous node is pending, running each event's nodes when
    /// its delegate fires. False, with the pending nodes named in OutError, when TimeoutSeconds
    /// pass first. Only after a successful Compile.
    bool Run(double TimeoutSeconds, FString& OutError);

    /// Makes Run write each node to standard error as it runs: its inputs before the call, its
    /// outputs after it. Before Compile.
    void EnableTrace() { bTrace = true; }

    /// {NAME: VALUE, ...} for the variables the document lists under "outputs".
    TSharedPtr<FJsonObject> RenderOutputs() const;

private:
    /// A pin of a traced call: a variable (inputs bound or temporary, outputs), a literal
    /// rendered when checked, or neither for the return value, read from the call's result.
    struct FTracedPin
    {
        FString Name;
        bool bOutput = false;
        const FProperty* Variable = nullptr;
        TSharedPtr<FJsonValue> Literal;
    };
    /// A delegate of an asynchronous node, bound when the node's call has made its action.
    struct FEventBinding
    {
        FName Delegate;
        int32 List = 0;
        /// Each delegate parameter the node binds, with its variable.
        TArray<TPair<const FProperty*, const FProperty*>> Outputs;
    };
    /// What the run does around one node's call.
    struct FCall
    {
        int32 Index = 0;
        FString Label;
        /// An asynchronous node: its call makes an action, which the run activates.
        bool bAsync = false;
        TArray<FEventBinding> Events;
        UFunction* Function = nullptr;
        /// Only when traced.
        TArray<FTracedPin> Pins;
        /// The variables released once the call is done.
        TArray<const FProperty*> Released;
        /// Of a JsonStringToObject node, which says only by its successful pin that the text
        /// did not parse: where its inputs come from, so that the run can say why.
        const FProperty* ParsedText = nullptr;
        /// The text is moved into the call: the run keeps a copy of a small one for the reason.
        bool bParsedTextMoved = false;
        FString ParsedLiteral;
        const FProperty* ParsePadding = nullptr;
        bool bParsePadding = false;
        const FProperty* ParseSuccessful = nullptr;
    };
    struct FOutput
    {
        FString Name;
        const FProperty* Variable;
    };

    /// The second step: the script function of a clean plan, and its variables with the values
    /// they start with. InternalFailure when the builder refuses what the checker accepted.
    ETesselExitCode Emit(const FGraphPlan& Plan, FString& OutError);
    /// One node's call statement and what the run does around it; false with OutError when the
    /// builder refuses it.
    bool EmitCall(FScriptFunctionBuilder& Builder, const FGraphNode& Node,
                  const TArray<FProperty*>& Variables, FCall& Call, FString& OutError) const;

    /// For the run, every called function's thunk is replaced by CallThunk: the one place
    /// between the nodes of the script function.
    static void CallThunk(UObject* Context, FFrame& Stack, RESULT_DECL);
    /// Binds the node's events to the action its call made, then activates it.
    void StartAction(const FCall& Call, UObject* Action) const;
    /// Runs an event's nodes with the delegate's parameters in their variables.
    void RunEvent(const FCall& Call, const FEventBinding& Event, void* Parms) const;
    void WriteTracedPins(const FCall& Call, bool bOutputs, const void* Result) const;
    /// Writes why a JsonStringToObject node's text did not parse, when it did not. KeptText is
    /// the text when the call took it over and it was small enough to keep, else null.
    void WriteParseFailure(const FCall& Call, const FString* KeptText) const;

    const FTesselPlugin& Plugin;
    FGraphValues Values;
    bool bTrace = false;
    UFunction* GraphFunction = nullptr;
    /// The function of each list of nodes (the main one first), over the same variables.
    TArray<UFunction*> ListFunctions;
    std::unique_ptr<FStructOnScope> Locals;
    TArray<FOutput> Outputs;
    /// The nodes of each list, in order.
    TArray<TArray<FCall>> Calls;
};
