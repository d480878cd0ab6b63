// The first step of compiling a graph: the document checked against the catalogue as a whole,
// every error reported, and a plan made of what is good. Nothing is built for the run here; the
// emitter does that from a clean plan only.
#pragma once

#include "CommandLine.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "GraphPlan.h"

class FGraphValues;
class FJsonObject;
class FJsonValue;
class FProperty;
class UFunction;
class UClass;
class UStruct;
struct FTesselPlugin;

class FGraphChecker
{
public:
    /// With bTrace, literal arguments keep their graph value for the trace.
    FGraphChecker(const FTesselPlugin& InPlugin, const FGraphValues& InValues, bool bInTrace)
        : Plugin(InPlugin), Values(InValues), bTrace(bInTrace)
    {
    }

    /// Values of a graph (struct members inside structs, elements inside containers) nest at
    /// most this many levels, so that any value, printed inside an output document or written
    /// inside a graph file, stays within the reader's depth limit.
    static constexpr int32 MaxValueDepth = 256;

    /// The plan of the document. BadInput, with one line per error (each naming the node index,
    /// the function and the pin), for a bad graph; InternalFailure when the plug-in's
    /// registration itself cannot be used. OutPlan is clean only on Success.
    ETesselExitCode Check(const FJsonObject& Document, FGraphPlan& OutPlan, FString& OutError);

private:
    void CheckStructs(const FJsonObject& Document);
    void CheckVariables(const FJsonObject& Document);
    /// The node's plan added, or errors added; false with OutError for an internal failure.
    bool CheckNode(int32 Index, const FString& Label, int32 List, const FJsonValue& Node,
                   FString& OutError);
    /// The events of the asynchronous node at Position in the plan: each "on" name a delegate of
    /// its action, each list checked as a list of its own, and the delegate's parameters that
    /// EventOut binds; false with OutError for an internal failure.
    bool CheckEvents(int32 Position, const FString& Place, const UClass* ActionClass,
                     const FJsonObject& On, const FJsonObject& EventOut, FString& OutError);
    /// The variable an output pin (or a delegate's parameter) Pin is bound to under the name
    /// VariableName, made when undeclared; INDEX_NONE (bGood false, errors added) when it cannot.
    int32 BindOutput(const FString& PinPlace, const FString& VariableName, const FProperty* Pin,
                     bool& bGood);
    /// The arguments of the node's inputs; false when one is bad (errors added), or for an
    /// internal failure (OutError set).
    bool CheckInputs(FGraphNode& Plan, const FString& Place, const FJsonObject* In,
                     const FJsonObject* From, bool bGood, FString& OutError);
    /// The node's outputs bound to variables, made when undeclared; false when one is bad.
    bool CheckOutputs(FGraphNode& Plan, const FString& Place, const FJsonObject* Out, bool bGood);
    void CheckOutputList(const FJsonObject& Document);
    /// Each variable released after the last node that uses it, unless it is an output.
    void PlanReleases();
    /// Marks the variables the node's "out" would make as refused with it.
    void RefuseOutputs(const FJsonObject& Node);

    int32 AddVariable(const FString& Name, const FString& TypeText, const FProperty* Type);
    void AddError(const FString& Error) { Errors.Add(Error); }
    /// Whether an error added now is listed, so that a suggestion for it is worth finding.
    bool WantsSuggestions() const;
    /// " (did you mean `X`?)" for the variable closest to Name, or nothing.
    FString SuggestVariable(const FString& Name) const;
    /// " (did you mean `X`?)" for the first name of the type text that names no type.
    FString SuggestType(const FString& TypeText) const;
    /// How many levels the property's values nest (0 for a number, 1 for an array of numbers),
    /// or INDEX_NONE when they hold a struct that was refused (which has its own error).
    int32 GetValueDepth(const FProperty* Property);
    /// Whether the type text names a struct of the graph (other than Ignored) that was refused.
    bool UsesRefusedStruct(const FString& TypeText, const FString& Ignored = FString()) const;

    const FTesselPlugin& Plugin;
    const FGraphValues& Values;
    const bool bTrace;
    FGraphPlan Plan;
    TArray<FString> Errors;
    /// The names a type text may use besides the graph's structs, for suggestions.
    TArray<FString> TypeNames;
    /// The graph's struct names.
    TArray<FString> StructNames;
    /// Names of variables and structs that a refused declaration or node would have made: using
    /// them is an error already reported.
    TSet<FString> RefusedVariables;
    TSet<FString> RefusedStructs;
    /// For each variable name bound under "out", the first node that binds it.
    TMap<FString, int32> FirstSetters;
    /// Set when something was refused for an error reported elsewhere, so that the graph fails
    /// even if that report was lost.
    bool bRefusedWithoutError = false;
    /// The value depth of each struct met; INDEX_NONE for a refused one.
    TMap<const UStruct*, int32> StructDepths;
};
