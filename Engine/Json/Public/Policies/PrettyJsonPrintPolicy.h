// The pretty print policy: line feeds and one tab per indentation level, single spaces after a
// colon and between short array elements.
#pragma once

#include "HAL/UnrealMemory.h"
#include "Policies/JsonPrintPolicy.h"

template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
    /// A line feed followed by one tab per level.
    static FORCEINLINE void WriteLineBreak(TArray<CharType>& Stream, int32 IndentLevel)
    {
        static_assert(sizeof(CharType) == 2, "four tabs to a word");
        constexpr uint64 FourTabs = 0x0009000900090009ull;
        const int32 First = Stream.AddUninitialized(1 + IndentLevel);
        CharType* Tabs = Stream.GetData() + First;
        *Tabs++ = '\n';
        if (IndentLevel < 4)
        {
            for (int32 Index = 0; Index < IndentLevel; ++Index)
            {
                Tabs[Index] = '\t';
            }
            return;
        }
        // Whole words of tabs, the last one overlapping the one before when the count is not a
        // multiple of four.
        int32 Left = IndentLevel;
        for (; Left > 4; Left -= 4, Tabs += 4)
        {
            FMemory::Memcpy(Tabs, &FourTabs, sizeof(FourTabs));
        }
        FMemory::Memcpy(Tabs + Left - 4, &FourTabs, sizeof(FourTabs));
    }

    static FORCEINLINE void WriteSpace(TArray<CharType>& Stream) { Stream.Add(' '); }
};
