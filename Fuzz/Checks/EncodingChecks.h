// Rules of the text and byte encodings that hold for every input: Base64 both ways and the
// UTF-8 and UTF-16 decoders. Each check returns what the first broken rule was, or an empty text.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <string>

namespace TesselChecks
{
/// Decoding is strict, so text that decodes is the one encoding of its bytes: encoding them gives
/// the text again. Text that does not decode leaves the output alone.
std::string CheckBase64Text(const FString& Text);

/// Any bytes encode to four characters per three bytes (rounded up) and decode back to themselves.
std::string CheckBase64Bytes(const TArray<uint8>& Bytes);

/// The UTF-8 decoder gives at most one character per byte, and valid UTF-16 (no unpaired
/// surrogate) that encodes back to the input unless a replacement character stands in for a bad
/// sequence; decoding that encoding again changes nothing. The UTF-16 byte decoders, both byte
/// orders, likewise give every pair of bytes back unless a replacement stands in.
std::string CheckTextDecoding(const uint8* Bytes, int32 Num);
} // namespace TesselChecks
