// FTesselGraph: a graph file compiled the way a Blueprint graph compiles, into one script function
// whose variables are the graph's variables and whose statements call the plug-in's reflected
// functions. Unlike an interpreter walking the file, the whole graph is checked before anything
// runs, and each call goes through the script frame and the function's own thunk, so outputs are
// written straight into the caller's variables.
#pragma once

#include "CommandLine.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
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
class UStruct;
struct FTesselPlugin;

class FTesselGraph
{
public:
    explicit FTesselGraph(const FTesselPlugin& InPlugin);
    ~FTesselGraph();
    FTesselGraph(const FTesselGraph&) = delete;
    FTesselGraph& operator=(const FTesselGraph&) = delete;

    /// Values of a graph (struct members inside structs, elements inside containers) nest at
    /// most this many levels, so that any value, printed inside an output document or written
    /// inside a graph file, stays within the reader's depth limit.
    static constexpr int32 MaxValueDepth = 256;

    /// Checks the whole document against the catalogue and builds the function that runs it.
    /// BadInput, with one line per error (each naming the node index, the function and the pin),
    /// for a bad graph; InternalFailure when the plug-in's registration itself cannot be used.
    ETesselExitCode Compile(const FJsonObject& Document, FString& OutError);

    /// False, with a message saying where, when an object of the JSON text has a key twice: the
    /// document keeps only the last, so the graph would not be what the text says.
    static bool CheckUniqueKeys(const FString& Text, FString& OutError);

    /// Runs every node once, in order. Only after a successful Compile.
    void Run();

    /// Makes Run write each node to standard error as it runs: its inputs before the call, its
    /// outputs after it. Before Compile.
    void EnableTrace() { bTrace = true; }

    /// {NAME: VALUE, ...} for the variables the document lists under "outputs".
    TSharedPtr<FJsonObject> RenderOutputs() const;

    /// One variable rendered as RenderOutputs renders it: a value nested deeper than an output
    /// document can hold becomes a string saying so. Only after a successful Compile, for a
    /// variable the graph has.
    TSharedPtr<FJsonValue> RenderVariable(const FString& Name) const;

    /// A value of the property rendered as RenderVariable renders one.
    TSharedPtr<FJsonValue> RenderValue(const FProperty* Property, const void* Value) const;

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
    /// Errors of the graph go to Errors; OutError is set for an internal failure only.
    ETesselExitCode CompileFunction(const FJsonObject& Document, FScriptFunctionBuilder& Builder,
                                    FString& OutError);
    void CompileStructs(const FJsonObject& Document);
    void DeclareVariables(const FJsonObject& Document, FScriptFunctionBuilder& Builder);
    /// False, with Errors added, when the node is bad; InternalFailure in OutResult (with
    /// OutError) when the builder failed.
    bool CompileNode(int32 Index, const FJsonValue& Node, FScriptFunctionBuilder& Builder,
                     ETesselExitCode& OutResult, FString& OutError);
    void ResolveOutputs(const FJsonObject& Document);

    void AddError(const FString& Error) { Errors.Add(Error); }
    /// Whether an error added now is listed, so that a suggestion for it is worth finding.
    bool WantsSuggestions() const;
    /// How many levels the property's values nest (0 for a number, 1 for an array of numbers),
    /// or INDEX_NONE when they hold a struct that was refused (which has its own error).
    int32 GetValueDepth(const FProperty* Property);
    /// Names of variables that a refused declaration or node would have made: using them is an
    /// error already reported.
    bool IsBrokenVariable(const FString& Name) const { return BrokenVariables.Contains(Name); }
    /// Whether the type text names a struct of the graph (other than Ignored) that was refused.
    bool UsesBrokenStruct(const FString& TypeText, const FString& Ignored = FString()) const;
    /// " (did you mean `X`?)" for the variable closest to Name, or nothing.
    FString SuggestVariable(const FString& Name) const;

    /// A declared variable, or one that an earlier node's output created.
    FProperty* FindVariable(const FString& Name) const;

    const FTesselPlugin& Plugin;
    FGraphValues Values;
    /// The graph's named variables; temporaries of the command are not among them.
    TMap<FString, FProperty*> Variables;
    TArray<FInitialValue> InitialValues;
    TArray<FString> OutputNames;
    TArray<FString> Errors;
    TSet<FString> BrokenVariables;
    TSet<FString> BrokenStructs;
    /// Set when something was refused for an error reported elsewhere, so that the graph fails
    /// even if that report was lost.
    bool bRefusedWithoutError = false;
    /// The value depth of each struct met while checking; INDEX_NONE for a refused one.
    TMap<const UStruct*, int32> StructDepths;
    UFunction* GraphFunction = nullptr;
    bool bTrace = false;
    /// The nodes in order, when traced.
    TArray<FTracedCall> TracedCalls;
    std::unique_ptr<FStructOnScope> Locals;
};
