// Rules of the JSON services that hold for every input, shared by the fuzz targets and the
// reliability tests. Unlike test assertions a check never stops the program: it returns what the
// first broken rule was, and an empty text when every rule held, so a fuzz target can abort on it
// and a test can print it.
#pragma once

#include "Containers/UnrealString.h"
#include "Dom/JsonValue.h"

#include <string>

namespace TesselChecks
{
/// The text as UTF-8, for messages.
std::string ToUtf8(const FString& Text);

/// Where and how two values differ as JSON: kinds, field names (letter case included) and their
/// order, elements, strings and numbers to the bit. A number that is not finite counts as the
/// null the writers print for it, and so do a null pointer and an object value without an object.
/// Empty when they are the same.
std::string DescribeJsonDifference(const FJsonValue* Expected, const FJsonValue* Actual);

/// The reader and the writers on one text. The text parses as an array or as an object or
/// neither, never both; a refused text leaves an error kind and a message, and the reader-to-
/// writer copy refuses it as well. An accepted document prints with the pretty and the condensed
/// policy, and each text, like the direct copy, parses back to the same document.
std::string CheckJsonRoundTrip(const FString& Text);
} // namespace TesselChecks
