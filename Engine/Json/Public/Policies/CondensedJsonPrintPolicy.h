// The condensed print policy: the same tokens as the pretty policy with no white space at all.
#pragma once

#include "Policies/JsonPrintPolicy.h"

template <class CharType>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
    static void WriteLineBreak(TArray<CharType>&, int32) {}
    static void WriteSpace(TArray<CharType>&) {}
};
