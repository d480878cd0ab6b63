// What the command reads: files named on the command line, or standard input for "-", with the
// reason in words when one cannot be read.
#pragma once

#include "Containers/UnrealString.h"

/// "no such file", "permission denied, the file cannot be read"...: why a file could not be
/// opened or read, from its errno value.
FString DescribeFileError(int Error);

/// The text of the file (standard input for "-"), decoded the way the engine's file helper loads
/// a file to a string; false, with the reason, when it cannot be read.
bool ReadInputText(const FString& File, FString& OutText, FString& OutError);
