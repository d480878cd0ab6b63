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

    /// Whether the pattern matches somewhere in Text.
    bool Search(const FString& Text) const;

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

        bool Matches(uint32 Char) const;
    };
    std::vector<FElement> Elements;
    bool bStart = false;
    bool bEnd = false;
};
