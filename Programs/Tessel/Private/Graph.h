// FTesselGraph: a graph file compiled the way a Blueprint graph compiles, into one script function
// whose variables are the graph's variables and whose statements call the plug-in's reflected
// functions. Unlike an interpreter walking the file, the whole graph is checked before anything
// runs, and each call goes through the script frame and the function's own thunk, so outputs are
// written straight into the caller's variables.
#pragma once

#include "CommandLine.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "GraphValues.h"
#include "Templates/SharedPointer.h"
#include "UObject/Script.h"

#include <memory>

class FJsonObject;
class FJsonValue;
class FProperty;
class FScriptFunctionBuilder;
class FStructOnScope;
struct FFrame;
class UFunction;
class UObject;
class UScriptStruct;
struct FTesselPlugin;

class FTesselGraph
{
public:
    explicit FTesselGraph(const FTesselPlugin& InPlugin);
    ~FTesselGraph();
    FTesselGraph(const FTesselGraph&) = delete;
    FTesselGraph& operator=(const FTesselGraph&) = delete;

    /// Checks the whole document against the catalogue and builds the function that runs it.
    /// BadInput, with a message naming the node index, the function and the pin, for a bad graph;
    /// InternalFailure when the plug-in's registration itself cannot be used.
    ETesselExitCode Compile(const FJsonObject& Document, FString& OutError);

    /// Runs every node once, in order. Only after a successful Compile.
    void Run();

    /// Makes Run write each node to standard error as it runs: its inputs before the call, its
    /// outputs after it. Before Compile.
    void EnableTrace() { bTrace = true; }

    /// {NAME: VALUE, ...} for the variables the document lists under "outputs".
    TSharedPtr<FJsonObject> RenderOutputs() const;

    /// One variable rendered as RenderOutputs renders it. Only after a successful Compile, for a
    /// variable the graph has.
    TSharedPtr<FJsonValue> RenderVariable(const FString& Name) const;

private:
    /// A value read while checking, copied into its variable once the variables exist.
    struct FInitialValue
    {
        FProperty* Variable;
        FPropertyValue Value;
    };

    /// A pin of a traced call: a variable (inputs bound or temporary, outputs), a literal
    /// rendered when compiled, or neither for the return value, read from the call's result.
    struct FTracedPin
    {
        FString Name;
        bool bOutput = false;
        const FProperty* Variable = nullptr;
        TSharedPtr<FJsonValue> Literal;
    };
    struct FTracedCall
    {
        int32 Index = 0;
        UFunction* Function = nullptr;
        TArray<FTracedPin> Pins;
    };

    /// Run with every called function's thunk replaced by TraceThunk for the run.
    void RunTraced();
    /// Writes the call's inputs, calls the thunk it stands in for, writes the outputs.
    static void TraceThunk(UObject* Context, FFrame& Stack, RESULT_DECL);
    void WriteTracedPins(const FTracedCall& Call, bool bOutputs, const void* Result) const;

    /// Everything after the structs: variables, nodes and outputs, into the builder's function.
    ETesselExitCode CompileFunction(const FJsonObject& Document, FScriptFunctionBuilder& Builder,
                                    FString& OutError);
    ETesselExitCode CompileStructs(const FJsonObject& Document, FString& OutError);
    bool DeclareVariables(const FJsonObject& Document, FScriptFunctionBuilder& Builder,
                          FString& OutError);
    ETesselExitCode CompileNode(int32 Index, const FJsonValue& Node,
                                FScriptFunctionBuilder& Builder, FString& OutError);
    bool ResolveOutputs(const FJsonObject& Document, FString& OutError);

    /// A declared variable, or one that an earlier node's output created.
    FProperty* FindVariable(const FString& Name) const;

    const FTesselPlugin& Plugin;
    FGraphValues Values;
    /// The graph's named variables; temporaries of the command are not among them.
    TMap<FString, FProperty*> Variables;
    TArray<FInitialValue> InitialValues;
    TArray<FString> OutputNames;
    UFunction* GraphFunction = nullptr;
    bool bTrace = false;
    /// The nodes in order, when traced.
    TArray<FTracedCall> TracedCalls;
    std::unique_ptr<FStructOnScope> Locals;
};
