// The pretty print policy: line ends (LINE_TERMINATOR) and one tab per indentation level, single
// spaces after a colon and between short array elements.
#pragma once

#include "HAL/UnrealMemory.h"
#include "Policies/JsonPrintPolicy.h"

template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
    /// LINE_TERMINATOR followed by one tab per level.
    static FORCEINLINE void WriteLineBreak(TArray<CharType>& Stream, int32 IndentLevel)
    {
        static_assert(sizeof(CharType) == 2, "four tabs to a word");
        constexpr uint64 FourTabs = 0x0009000900090009ull;
        constexpr CharType Terminator[] = LINE_TERMINATOR;
        constexpr int32 TerminatorLength = sizeof(Terminator) / sizeof(CharType) - 1;
        const int32 First = Stream.AddUninitialized(TerminatorLength + IndentLevel);
        CharType* Tabs = Stream.GetData() + First;
        for (int32 Index = 0; Index < TerminatorLength; ++Index)
        {
            *Tabs++ = Terminator[Index];
        }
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
