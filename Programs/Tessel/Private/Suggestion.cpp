/*
 * Finds the candidate that needs the fewest letter edits to become the mistyped name, measured by
 * an edit distance that keeps two table rows, and words it as a hint to append to a message.
 */
#include "Suggestion.h"

#include <algorithm>

namespace
{
/// The edit distance of two names, ignoring the case of A-Z as names do.
int32 GetNameDistance(const FString& A, const FString& B)
{
    TArray<int32> Previous;
    TArray<int32> Current;
    for (int32 Column = 0; Column <= B.Len(); ++Column)
    {
        Previous.Add(Column);
    }
    Current.SetNumZeroed(B.Len() + 1);
    for (int32 Row = 1; Row <= A.Len(); ++Row)
    {
        Current[0] = Row;
        for (int32 Column = 1; Column <= B.Len(); ++Column)
        {
            const bool bSame = FChar::ToLower(A[Row - 1]) == FChar::ToLower(B[Column - 1]);
            Current[Column] = std::min({Previous[Column] + 1, Current[Column - 1] + 1,
                                        Previous[Column - 1] + (bSame ? 0 : 1)});
        }
        // The finished row becomes Previous, which is why the result is read there; for an empty A
        // it is still the first row, giving B.Len().
        Swap(Previous, Current);
    }
    return Previous[B.Len()];
}

} // namespace

FString Suggest(const FString& Name, const TArray<FString>& Candidates)
{
    // Longer names are not names anyone typed.
    const int32 MaxNameLength = 64;
    if (Name.Len() > MaxNameLength)
    {
        return FString();
    }
    const FString* Best = nullptr;
    // One more than the distance allowed: 5 letters give 3, so 2 edits pass; 12 give 5, so 4 pass.
    // Ties keep the earlier candidate.
    int32 BestDistance = std::max(2, Name.Len() / 3) + 1;
    for (const FString& Candidate : Candidates)
    {
        const int32 Distance =
            Candidate.Len() > MaxNameLength ? BestDistance : GetNameDistance(Name, Candidate);
        if (Distance < BestDistance && !Candidate.Equals(Name, ESearchCase::CaseSensitive))
        {
            Best = &Candidate;
            BestDistance = Distance;
        }
    }
    return Best ? FString::Printf(TEXT(" (did you mean `%s`?)"), **Best) : FString();
}
