// The plan of a graph: what the checker makes of a graph document, and all the emitter needs to
// build the script function. Plain data, one entry per variable and per node, so that a step
// between the two (or after the nodes) can read and extend it.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Dom/JsonValue.h"
#include "GraphValues.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"

#include <memory>

class FProperty;
class UFunction;

/// How a call gets one of its arguments.
enum class EGraphArgumentKind : uint8
{
    /// A variable: one of the graph's, or for an output a temporary of the command's own.
    Variable,
    /// A script literal given under "in".
    Literal,
    /// A script literal of the pin's registered default, or of its type's default value.
    Default,
    /// A value (given or default) the script has no literal for, carried in a temporary
    /// variable that holds it from the start.
    Temporary,
};

/// A variable of the graph's function.
struct FGraphVariable
{
    /// The graph's name, or "#NODE.PIN" for a temporary of the command's own.
    FString Name;
    /// What the function's variable is made from.
    FString TypeText;
    /// A property of that type, for checking uses and holding the initial value: a pin of the
    /// function whose output made the variable, or one of the checker's own (OwnedType).
    const FProperty* Type = nullptr;
    std::shared_ptr<FProperty> OwnedType;
    /// The value it starts with, when not its type's default.
    std::shared_ptr<FPropertyValue> Initial;
};

/// One argument of a call, for a parameter other than the return value.
struct FGraphArgument
{
    FString Pin;
    bool bOutput = false;
    EGraphArgumentKind Kind = EGraphArgumentKind::Variable;
    /// The variable of a Variable or Temporary argument.
    int32 Variable = INDEX_NONE;
    /// The script literal text of a Literal or Default argument.
    FString Literal;
    /// The value of a Literal or Default argument as a graph value; only when traced.
    TSharedPtr<FJsonValue> Traced;
};

/// One node: a call of a function of the catalogue.
struct FGraphNode
{
    /// Its place in the document's "nodes" (for a node of an event, its asynchronous node's).
    int32 Index = 0;
    /// How messages and the trace name it: "3", or "3.OnSuccess.0" for the first node that
    /// delegate OnSuccess of node 3 runs.
    FString Label;
    /// The list it belongs to: 0 for "nodes", else the event's (FGraphEvent::List).
    int32 List = 0;
    UFunction* Function = nullptr;
    /// In parameter order.
    TArray<FGraphArgument> Arguments;
    /// The variable that takes the return value, INDEX_NONE when it is dropped.
    int32 Result = INDEX_NONE;
    /// The variables no later node uses and no output shows, released once this node is done.
    TArray<int32> Released;
};

/// A delegate of an asynchronous node and the nodes it runs when it fires.
struct FGraphEvent
{
    /// The asynchronous node, a position in FGraphPlan::Nodes.
    int32 Node = INDEX_NONE;
    FName Delegate;
    /// Its own list of nodes.
    int32 List = 0;
    /// The delegate's parameters that the node's "out" binds, with their variables.
    TArray<TPair<const FProperty*, int32>> Outputs;
};

struct FGraphPlan
{
    /// In the order they were made: the declared ones, then those of each node.
    TArray<FGraphVariable> Variables;
    /// The graph's named variables, by name (temporaries are not among them).
    TMap<FString, int32> Named;
    TArray<FGraphNode> Nodes;
    TArray<FGraphEvent> Events;
    /// Lists of nodes: the main one and one per event.
    int32 NumLists = 1;
    /// The variables the document lists under "outputs", in order.
    TArray<int32> Outputs;

    /// Index of the named variable, or INDEX_NONE.
    int32 Find(const FString& Name) const
    {
        const int32* Found = Named.Find(Name);
        return Found ? *Found : INDEX_NONE;
    }
};
