// FRegexPattern and FRegexMatcher over ICU, as the engine builds them. TCHAR is a UTF-16 unit
// here, so FString text goes to ICU as it is.
#include "Internationalization/Regex.h"

#include <memory>
#include <unicode/regex.h>
#include <unicode/unistr.h>

// Compiles a pattern once and steps through its matches in one input text, handing out positions
// and captured text. A matcher keeps its own ICU copy of the input, and positions are UTF-16
// offsets into that whole text, even when limits narrow the search. FindNext must succeed before
// the position getters return anything but -1, and SetLimits discards the current match. A pattern
// that ICU rejects gives a matcher that finds nothing.
static_assert(sizeof(TCHAR) == sizeof(UChar), "the stand-in's TCHAR is a UTF-16 unit");

namespace
{
icu::UnicodeString ToUnicode(const FString& Text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(*Text), Text.Len());
}
} // namespace

class FRegexPatternImplementation
{
public:
    /// Null when the pattern did not compile.
    std::unique_ptr<icu::RegexPattern> Pattern;
};

class FRegexMatcherImplementation
{
public:
    // The ICU matcher refers to this text instead of copying it, so it must not change while
    // Matcher lives. Being declared before Matcher, it is destroyed after it.
    icu::UnicodeString Input;
    std::unique_ptr<icu::RegexMatcher> Matcher;
    int32 BeginLimit = 0;
    int32 EndLimit = 0;
    // True only while Matcher is set and holds a match, so the getters test it before they touch
    // Matcher.
    bool bMatched = false;
};

FRegexPattern::FRegexPattern(const FString& SourceString)
    : Implementation(MakeShared<FRegexPatternImplementation>())
{
    UErrorCode Status = U_ZERO_ERROR;
    UParseError ParseError;
    Implementation->Pattern.reset(
        icu::RegexPattern::compile(ToUnicode(SourceString), 0, ParseError, Status));
    if (U_FAILURE(Status))
    {
        Implementation->Pattern.reset();
    }
}

FRegexMatcher::FRegexMatcher(const FRegexPattern& Pattern, const FString& Input)
    : Implementation(MakeShared<FRegexMatcherImplementation>())
{
    Implementation->Input = ToUnicode(Input);
    Implementation->EndLimit = Input.Len();
    if (Pattern.Implementation->Pattern)
    {
        UErrorCode Status = U_ZERO_ERROR;
        Implementation->Matcher.reset(
            Pattern.Implementation->Pattern->matcher(Implementation->Input, Status));
        if (U_FAILURE(Status))
        {
            Implementation->Matcher.reset();
        }
        else
        {
            // A search that backtracks without end gives up after about two seconds (as no
            // match), so that the tests and fuzz targets of this stand-in always finish.
            Implementation->Matcher->setTimeLimit(2000, Status);
        }
    }
}

bool FRegexMatcher::FindNext()
{
    if (!Implementation->Matcher)
    {
        return false;
    }
    UErrorCode Status = U_ZERO_ERROR;
    // A search that stops on an error, such as the time limit, counts as no match.
    Implementation->bMatched = Implementation->Matcher->find(Status) && U_SUCCESS(Status);
    return Implementation->bMatched;
}

int32 FRegexMatcher::GetMatchBeginning()
{
    return GetCaptureGroupBeginning(0);
}

int32 FRegexMatcher::GetMatchEnding()
{
    return GetCaptureGroupEnding(0);
}

// Gives -1 without a current match, for a group that took no part in it, and for an Index the
// pattern lacks, which ICU reports through Status.
int32 FRegexMatcher::GetCaptureGroupBeginning(const int32 Index)
{
    UErrorCode Status = U_ZERO_ERROR;
    const int32 Position =
        Implementation->bMatched ? Implementation->Matcher->start(Index, Status) : -1;
    return U_SUCCESS(Status) ? Position : -1;
}

int32 FRegexMatcher::GetCaptureGroupEnding(const int32 Index)
{
    UErrorCode Status = U_ZERO_ERROR;
    const int32 Position =
        Implementation->bMatched ? Implementation->Matcher->end(Index, Status) : -1;
    return U_SUCCESS(Status) ? Position : -1;
}

FString FRegexMatcher::GetCaptureGroup(const int32 Index)
{
    const int32 Begin = GetCaptureGroupBeginning(Index);
    const int32 End = GetCaptureGroupEnding(Index);
    if (Begin < 0 || End < Begin)
    {
        return FString();
    }
    // For "b([0-9]+)" on "ab12", group 1 runs from 2 to 4, so two units are copied from offset 2:
    // "12".
    return FString(End - Begin,
                   reinterpret_cast<const TCHAR*>(Implementation->Input.getBuffer() + Begin));
}

int32 FRegexMatcher::GetBeginLimit()
{
    return Implementation->BeginLimit;
}

int32 FRegexMatcher::GetEndLimit()
{
    return Implementation->EndLimit;
}

void FRegexMatcher::SetLimits(const int32 BeginIndex, const int32 EndIndex)
{
    Implementation->BeginLimit = BeginIndex;
    Implementation->EndLimit = EndIndex;
    // The region call below resets the ICU matcher, so the old match's positions are no longer
    // valid and the next FindNext starts at BeginIndex.
    Implementation->bMatched = false;
    if (Implementation->Matcher)
    {
        UErrorCode Status = U_ZERO_ERROR;
        Implementation->Matcher->region(BeginIndex, EndIndex, Status);
    }
}
