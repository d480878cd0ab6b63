// "Did you mean" for names typed wrong: a function, a pin, a variable or a type.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/// " (did you mean `X`?)" for the candidate closest to Name when one is close (two letters or a
/// third of the name's letters differ at most, ignoring the case of A-Z); nothing otherwise.
FString Suggest(const FString& Name, const TArray<FString>& Candidates);
