// The pretty print policy: line feeds and one tab per indentation level, single spaces after a
// colon and between short array elements.
#pragma once

#include "Policies/JsonPrintPolicy.h"

template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
    /// A line feed followed by one tab per level.
    static FORCEINLINE void WriteLineBreak(TArray<CharType>& Stream, int32 IndentLevel)
    {
        const int32 First = Stream.AddUninitialized(1 + IndentLevel);
        CharType* Out = Stream.GetData() + First;
        Out[0] = '\n';
        for (int32 Index = 1; Index <= IndentLevel; ++Index)
        {
            Out[Index] = '\t';
        }
    }

    static FORCEINLINE void WriteSpace(TArray<CharType>& Stream) { Stream.Add(' '); }
};
