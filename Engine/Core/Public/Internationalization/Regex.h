// The engine's regular expressions, a pattern compiled once and a matcher that walks one input.
// Like the engine's they sit on ICU's regular expressions (ICU's syntax, UTF-16 positions); a
// pattern that does not compile matches nothing rather than failing.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Templates/SharedPointer.h"

class FRegexPatternImplementation;
class FRegexMatcherImplementation;

class CORE_API FRegexPattern
{
    friend class FRegexMatcher;

public:
    explicit FRegexPattern(const FString& SourceString);

private:
    TSharedRef<FRegexPatternImplementation> Implementation;
};

class CORE_API FRegexMatcher
{
public:
    FRegexMatcher(const FRegexPattern& Pattern, const FString& Input);

    /// Finds the next match after the previous one (the first from the start); false when there
    /// is none.
    bool FindNext();

    /// Positions of the last match, in TCHAR units; -1 without one.
    int32 GetMatchBeginning();
    int32 GetMatchEnding();
    int32 GetCaptureGroupBeginning(const int32 Index);
    int32 GetCaptureGroupEnding(const int32 Index);
    FString GetCaptureGroup(const int32 Index);

    int32 GetBeginLimit();
    int32 GetEndLimit();
    /// Limits the search to [BeginIndex, EndIndex) and starts it again.
    void SetLimits(const int32 BeginIndex, const int32 EndIndex);

private:
    TSharedRef<FRegexMatcherImplementation> Implementation;
};
