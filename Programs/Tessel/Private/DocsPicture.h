// The picture of a function's Blueprint node in the reference, as SVG drawn the way the graph
// editor draws the node, and the text helpers the page shares with it.
#pragma once

#include "Containers/UnrealString.h"

class UFunction;

/// The text with &, <, > and " written as HTML entities.
FString Escape(const FString& Text);

/// A name as the graph editor shows it: words split at case changes and underscores, the first
/// letter capitalised ("JSON_String" is "JSON String", "removeLineBreaks" "Remove Line Breaks").
FString ToDisplayName(const FString& Name);

/// The node as the graph editor draws it: a title bar (blue for a callable function, green for a
/// pure one, grey for one with no node), execution pins on a callable node's first row, inputs
/// with their inline editors on the left, outputs (the return value first) on the right.
FString DrawNode(const UFunction* Function);
