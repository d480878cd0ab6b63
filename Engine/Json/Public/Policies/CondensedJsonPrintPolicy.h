// The condensed print policy: the same tokens as the pretty policy with no white space at all.
#pragma once

#include "Policies/JsonPrintPolicy.h"

template <class CharType>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
    static FORCEINLINE void WriteLineBreak(TArray<CharType>&, int32) {}
    static FORCEINLINE void WriteSpace(TArray<CharType>&) {}
};
