// A matcher of its own for the patterns schemas use most: a run of characters, classes and
// quantifiers between optional anchors, such as ^[0-9a-f]{40}$. It decides a search in one pass
// per element over the text, without building a matcher per text as the engine's regular
// expressions must; a pattern beyond that shape is left to them.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <vector>

class FSimplePattern
{
public:
    /// False when Ecma (a valid ECMAScript pattern) is beyond the shape this matcher takes.
    bool Compile(const FString& Ecma);

    /// Room a search works in, kept so that searches allocate nothing once they have run.
    struct FScratch
    {
        std::vector<uint32> Chars;
        std::vector<uint8> Reachable;
        std::vector<uint8> Next;
        std::vector<uint32> Run;
        std::vector<int32> Marks;
    };

    /// This thread's scratch: a caller searching many times takes it once, since each look-up of
    /// a thread-local costs a call in a shared library.
    static FScratch& ThreadScratch();

    /// Whether the pattern matches somewhere in Text.
    bool Search(const FString& Text, FScratch& Scratch) const;

private:
    struct FRange
    {
        uint32 Low;
        uint32 High;
    };
    struct FElement
    {
        std::vector<FRange> Ranges;
        bool bNegated = false;
        uint32 Min = 1;
        uint32 Max = 1;

        // Inline: a search calls it for each character.
        bool Matches(uint32 Char) const
        {
            bool bIn = false;
            for (const FRange& Range : Ranges)
            {
                if (Char >= Range.Low && Char <= Range.High)
                {
                    bIn = true;
                    break;
                }
            }
            return bIn != bNegated;
        }
    };
    std::vector<FElement> Elements;
    bool bStart = false;
    bool bEnd = false;
    /// Anchored at the start, with every element but the last of a fixed count: no other
    /// placing of the elements can match, so a search is one pass in steps.
    bool bSteps = false;

    bool SearchInSteps(const std::vector<uint32>& Chars) const;
};
