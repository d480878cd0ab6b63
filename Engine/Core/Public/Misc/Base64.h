// FBase64: standard Base64 (RFC 4648 alphabet, "=" padding) between bytes and FString text.
// Decoding is strict rather than forgiving: text that is not exactly the canonical encoding of some
// bytes (wrong length, stray characters or white space, missing padding, stray bits) is refused.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

struct CORE_API FBase64
{
    /// The text of Length bytes at Source; empty for no bytes, and also when the text would be too
    /// long for an FString (Source is then not read).
    static FString Encode(const uint8* Source, uint32 Length);
    static FString Encode(const TArray<uint8>& Source);

    /// Replaces Dest with the bytes of Source and returns true when Source is valid Base64 (the
    /// empty text is, for no bytes); otherwise returns false and leaves Dest untouched.
    static bool Decode(const FString& Source, TArray<uint8>& Dest);
};
