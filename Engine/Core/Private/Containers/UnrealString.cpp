// FString operations. Case-insensitive comparison and hashing fold A-Z four characters at a time
// (one 64-bit word), so the common paths of map lookups cost about as much as a memcmp.
#include "Containers/UnrealString.h"

#include "Containers/StringConv.h"
#include "Misc/Char.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
/// Up to four characters as one word, the unused lanes zero. A short tail is assembled in
/// registers: a copy of a variable length through memory would make the word's load wait for
/// the bytes to be stored first.
FORCEINLINE uint64 LoadWord(const TCHAR* Chars, int32 Count)
{
    // Count must be 1 to 4. The default case reads Chars[0] without a test, so a count of zero
    // would read a character that may not exist.
    uint64 Word = 0;
    switch (Count)
    {
        case 4:
            std::memcpy(&Word, Chars, sizeof(Word));
            break;
        case 3:
            Word = static_cast<uint64>(Chars[2]) << 32;
            [[fallthrough]];
        case 2:
            Word |= static_cast<uint64>(Chars[1]) << 16;
            [[fallthrough]];
        default:
            Word |= Chars[0];
    }
    return Word;
}

/// Lower-cases A-Z in each of the four 16-bit lanes of Word; other values stay as they are.
FORCEINLINE uint64 FoldWord(uint64 Word)
{
    constexpr uint64 TopBits = 0x8000800080008000ull;
    constexpr uint64 Lanes = 0x0001000100010001ull;
    // With the top bit of each lane cleared, adding below 0x8000 cannot carry into the next lane;
    // the top bit of each sum then says whether the lane reached 'A' or went past 'Z'.
    const uint64 Low = Word & ~TopBits;
    // For 'A' (0x41) the sum is exactly 0x8000, so the top bit is set; for '@' it is 0x7FFF. The
    // next line does the same with '[' as its threshold, so 'Z' leaves the bit clear.
    const uint64 AtLeastA = Low + Lanes * (0x8000 - 'A');
    const uint64 PastZ = Low + Lanes * (0x8000 - 'Z' - 1);
    // ~Word drops lanes whose top bit was set to begin with. Without it 0x8041 would pass for 'A',
    // because Low has lost that bit.
    const uint64 IsUpper = AtLeastA & ~PastZ & ~Word & TopBits;
    // Shifting 0x8000 right by ten gives 0x20, the bit that separates 'A' (0x41) from 'a' (0x61).
    // It stays inside its own lane.
    return Word | (IsUpper >> 10);
}

/// Eight characters folded as FoldWord folds them, as two words (the first four, then the next
/// four): in one step where the processor has 128-bit vectors.
FORCEINLINE void FoldEight(const TCHAR* Chars, uint64& OutFirst, uint64& OutSecond)
{
#if defined(__SSE2__)
    // The unaligned load is needed because callers pass any position in a string, such as the
    // overlapping last block in HashIgnoreCase.
    const __m128i Word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Chars));
    // Signed lanes: A-Z are the only ones above '@' and below '['.
    const __m128i IsUpper = _mm_and_si128(_mm_cmpgt_epi16(Word, _mm_set1_epi16('A' - 1)),
                                          _mm_cmplt_epi16(Word, _mm_set1_epi16('Z' + 1)));
    const __m128i Folded = _mm_or_si128(Word, _mm_and_si128(IsUpper, _mm_set1_epi16(0x20)));
    OutFirst = static_cast<uint64>(_mm_cvtsi128_si64(Folded));
    // The upper half is moved down first, since the conversion reads only the low 64 bits. Both
    // branches have to yield the same two words, or hashes would differ between builds.
    OutSecond = static_cast<uint64>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(Folded, Folded)));
#else
    OutFirst = FoldWord(LoadWord(Chars, 4));
    OutSecond = FoldWord(LoadWord(Chars + 4, 4));
#endif
}

std::u16string_view View(const TCHAR* Chars, int32 Count)
{
    return std::u16string_view(Chars, static_cast<SIZE_T>(Count));
}

// Both texts must hold at least Count characters, so callers compare lengths first. A count of
// zero compares equal.
bool EqualsWithCase(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
{
    return SearchCase == ESearchCase::CaseSensitive
               ? FMemory::Memcmp(A, B, static_cast<SIZE_T>(Count) * sizeof(TCHAR)) == 0
               : StringPrivate::EqualsIgnoreCase(A, B, Count);
}

// Null counts as an empty text, which lets the operators and the prefix and suffix tests take null
// without a check of their own.
int32 LengthOf(const TCHAR* Str)
{
    return Str ? FCString::Strlen(Str) : 0;
}

/// The length of two texts joined, checked (room for the terminator included) before the sum
/// could overflow.
int32 JoinedLength(int32 LhsLen, int32 RhsLen)
{
    const int64 Joined = static_cast<int64>(LhsLen) + RhsLen;
    // Strictly less than MAX_int32, so that adding one for the terminator still fits.
    check(Joined < MAX_int32);
    return static_cast<int32>(Joined);
}
} // namespace

namespace StringPrivate
{
// Only A-Z are folded; accented and other letters must match exactly. Strings that are equal here
// also hash alike in HashIgnoreCase, since both fold in the same way, and that agreement must be
// kept if either changes.
bool EqualsIgnoreCase(const TCHAR* A, const TCHAR* B, int32 Count)
{
    for (int32 Index = 0; Index < Count; Index += 4)
    {
        const int32 Lanes = std::min(4, Count - Index);
        const uint64 WordA = LoadWord(A + Index, Lanes);
        const uint64 WordB = LoadWord(B + Index, Lanes);
        // Identical words need no folding, so text that already matches in case costs only the
        // loads and one comparison per word.
        if (WordA != WordB && FoldWord(WordA) != FoldWord(WordB))
        {
            return false;
        }
    }
    return true;
}

uint32 HashIgnoreCase(const TCHAR* Chars, int32 Count)
{
    // MurmurHash64A's block mix over the folded characters, four per word, then the 64-bit
    // finaliser shared with the other hashes. Beyond eight characters the words come eight
    // characters at a time, the last eight overlapping the ones before: the branches follow the
    // length's range, not its remainder, so they predict well.
    constexpr uint64 Multiplier = 0xc6a4a7935bd1e995ull;
    constexpr int32 Shift = 47;
    // The length is part of the seed, so texts whose overlapping words happen to coincide but
    // whose lengths differ start from different states.
    uint64 Hash = 0x9e3779b97f4a7c15ull ^ (static_cast<uint64>(Count) * Multiplier);
    const auto Mix = [&Hash](uint64 Folded)
    {
        uint64 Block = Folded * Multiplier;
        Block ^= Block >> Shift;
        Block *= Multiplier;
        Hash ^= Block;
        Hash *= Multiplier;
    };
    const auto MixEight = [&Mix](const TCHAR* Eight)
    {
        uint64 First;
        uint64 Second;
        FoldEight(Eight, First, Second);
        Mix(First);
        Mix(Second);
    };
    if (Count > 8)
    {
        // With 20 characters, Last is at 12: the loop mixes 0-7 and 8-15, then the final step
        // mixes 12-19. With 16, Last is at 8, so the blocks meet without overlapping. Using <
        // rather than <= keeps that last block from being mixed twice.
        const TCHAR* Last = Chars + Count - 8;
        for (; Chars < Last; Chars += 8)
        {
            MixEight(Chars);
        }
        MixEight(Last);
    }
    else if (Count >= 4)
    {
        // Two words cover 4 to 8 characters. Five characters give 0-3 and 1-4; four give the same
        // word twice.
        Mix(FoldWord(LoadWord(Chars, 4)));
        Mix(FoldWord(LoadWord(Chars + Count - 4, 4)));
    }
    else if (Count > 0)
    {
        Mix(FoldWord(LoadWord(Chars, Count)));
    }
    return MurmurFinalize64(Hash);
}
} // namespace StringPrivate

// =================================================================================================
// Construction and appending

FString::FString(const TCHAR* Str)
{
    Append(Str);
}

FString::FString(const ANSICHAR* Str)
{
    // Narrow text is decoded as UTF-8, so it may hold more than ASCII, and malformed bytes turn
    // into U+FFFD. Null gives an empty string.
    if (Str)
    {
        StringConv::AppendUTF8(*this, Str, FCStringAnsi::Strlen(Str));
    }
}

FString::FString(int32 Count, const TCHAR* Str)
{
    // One allocation of the exact size and one copy: the readers make every name this way.
    check(Count >= 0 && (Count == 0 || Str != nullptr));
    // An empty string allocates nothing, and Str may then be null.
    if (Count == 0)
    {
        return;
    }
    Data.Reserve(Count + 1);
    Data.SetNumUninitialized(Count + 1, false);
    TCHAR* Chars = Data.GetData();
    // Exactly Count characters are copied, so Str need not be terminated and may be a slice of a
    // longer text, as Mid and ParseIntoArray pass it.
    FMemory::Memcpy(Chars, Str, static_cast<SIZE_T>(Count) * sizeof(TCHAR));
    Chars[Count] = 0;
}

FString& FString::operator=(const TCHAR* Str)
{
    if (Str != **this)
    {
        // The copy is complete before the old storage is let go, so Str may point into this
        // string, as in S = *S + 3. Assigning the string's own start is skipped as it changes
        // nothing.
        FString Copy(Str);
        *this = MoveTemp(Copy);
    }
    return *this;
}

FString& FString::Append(const TCHAR* Str, int32 Count)
{
    check(Count >= 0 && (Count == 0 || Str != nullptr));
    if (Count == 0)
    {
        return *this;
    }
    // The source may be this string's own storage, which growing can move.
    const UPTRINT Source = reinterpret_cast<UPTRINT>(Str);
    const UPTRINT Storage = reinterpret_cast<UPTRINT>(Data.GetData());
    // Compared as integers, because ordering pointers into unrelated blocks is not defined by the
    // language. With no storage the range is empty and the answer is false.
    const bool bFromSelf =
        Source >= Storage && Source < Storage + static_cast<UPTRINT>(Data.Max()) * sizeof(TCHAR);
    // A byte offset, meaningful only when bFromSelf holds; otherwise the subtraction may wrap and
    // the value is not used.
    const SIZE_T Offset = Source - Storage;
    const int32 OldLen = Len();
    check(static_cast<int64>(OldLen) + Count + 1 <= MAX_int32);
    const int32 NewNum = OldLen + Count + 1;
    if (Data.Max() == 0)
    {
        // A string made in one go (most are) gets no slack; later appends grow amortised.
        Data.Reserve(NewNum);
    }
    Data.SetNumUninitialized(NewNum, false);
    TCHAR* Dest = Data.GetData();
    // Worked out after the resize, when the new address is known. Appending two characters from
    // **this + 1 to "abc" has an offset of 2 bytes and gives "abcbc", wherever the storage now
    // lies.
    const TCHAR* From =
        bFromSelf ? reinterpret_cast<const TCHAR*>(reinterpret_cast<const uint8*>(Dest) + Offset)
                  : Str;
    // Memmove rather than Memcpy, because a source inside this string can reach the old
    // terminator, where the destination begins.
    FMemory::Memmove(Dest + OldLen, From, static_cast<SIZE_T>(Count) * sizeof(TCHAR));
    Dest[OldLen + Count] = 0;
    return *this;
}

FString operator+(const FString& Lhs, const FString& Rhs)
{
    FString Result;
    // Reserving the joined length up front lets both appends share one allocation.
    Result.Reserve(JoinedLength(Lhs.Len(), Rhs.Len()));
    Result.Append(Lhs);
    Result.Append(Rhs);
    return Result;
}

FString operator+(FString&& Lhs, const FString& Rhs)
{
    // The temporary on the left is extended and handed on, so a chain such as A + B + C goes on
    // growing one string instead of copying the left side afresh at each step.
    Lhs.Append(Rhs);
    return MoveTemp(Lhs);
}

FString operator+(const FString& Lhs, const TCHAR* Rhs)
{
    // Measured once and passed on, so that the text is not scanned again by Append. A null Rhs has
    // length zero and adds nothing.
    const int32 RhsLen = LengthOf(Rhs);
    FString Result;
    Result.Reserve(JoinedLength(Lhs.Len(), RhsLen));
    Result.Append(Lhs);
    Result.Append(Rhs, RhsLen);
    return Result;
}

FString operator+(FString&& Lhs, const TCHAR* Rhs)
{
    Lhs.Append(Rhs);
    return MoveTemp(Lhs);
}

FString operator+(const TCHAR* Lhs, const FString& Rhs)
{
    const int32 LhsLen = LengthOf(Lhs);
    FString Result;
    Result.Reserve(JoinedLength(LhsLen, Rhs.Len()));
    Result.Append(Lhs, LhsLen);
    Result.Append(Rhs);
    return Result;
}

FString FString::FromInt(int32 Num)
{
    return Printf(TEXT("%d"), Num);
}

// =================================================================================================
// Searching and comparing

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
                    int32 StartPosition) const
{
    // A null search text is never found, whereas an empty one is found at once, at the position
    // where the search starts.
    if (!SubStr)
    {
        return INDEX_NONE;
    }
    return FindRange(SubStr, FCString::Strlen(SubStr), SearchCase, SearchDir, StartPosition);
}

int32 FString::FindRange(const TCHAR* SubStr, int32 SubLen, ESearchCase::Type SearchCase,
                         ESearchDir::Type SearchDir, int32 StartPosition) const
{
    const int32 Length = Len();
    const TCHAR* Chars = **this;
    if (SearchDir == ESearchDir::FromStart)
    {
        // Out-of-range positions are pulled into the string. First may equal Length, where only an
        // empty text can match.
        const int32 First = StartPosition == INDEX_NONE ? 0 : std::clamp(StartPosition, 0, Length);
        if (SearchCase == ESearchCase::CaseSensitive)
        {
            const SIZE_T Found = View(Chars, Length).find(View(SubStr, SubLen), First);
            return Found == std::u16string_view::npos ? INDEX_NONE : static_cast<int32>(Found);
        }
        // If SubLen exceeds Length the bound is negative and the loop does not run, so no
        // comparison reads past the end.
        for (int32 At = First; At <= Length - SubLen; ++At)
        {
            if (StringPrivate::EqualsIgnoreCase(Chars + At, SubStr, SubLen))
            {
                return At;
            }
        }
        return INDEX_NONE;
    }
    // Searching backwards, the position is an exclusive end: a match has to finish at or before
    // it. In "abcabc", looking for "abc" from 5 starts at 2 and finds 0, while with no position
    // given it starts at 3 and finds 3.
    const int32 Limit = StartPosition == INDEX_NONE ? Length : std::clamp(StartPosition, 0, Length);
    if (SearchCase == ESearchCase::CaseSensitive)
    {
        // Without this test Limit - SubLen would be negative and turn into a huge unsigned
        // position, making rfind search the whole string. The loop further down needs no such
        // guard, as it stops on a negative At.
        if (SubLen > Limit)
        {
            return INDEX_NONE;
        }
        const SIZE_T Found = View(Chars, Length).rfind(View(SubStr, SubLen), Limit - SubLen);
        return Found == std::u16string_view::npos ? INDEX_NONE : static_cast<int32>(Found);
    }
    for (int32 At = Limit - SubLen; At >= 0; --At)
    {
        if (StringPrivate::EqualsIgnoreCase(Chars + At, SubStr, SubLen))
        {
            return At;
        }
    }
    return INDEX_NONE;
}

bool FString::FindChar(TCHAR Char, int32& Index) const
{
    // The view is bounded by Len(), so the terminator is never reported as a match. On failure
    // Index is set to INDEX_NONE rather than left alone.
    const SIZE_T Found = View(**this, Len()).find(Char);
    Index = Found == std::u16string_view::npos ? INDEX_NONE : static_cast<int32>(Found);
    return Index != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& Index) const
{
    const SIZE_T Found = View(**this, Len()).rfind(Char);
    Index = Found == std::u16string_view::npos ? INDEX_NONE : static_cast<int32>(Found);
    return Index != INDEX_NONE;
}

bool FString::HasPrefix(const TCHAR* Prefix, int32 PrefixLen, ESearchCase::Type SearchCase) const
{
    // The length test must come first; it keeps the comparison inside this string. An empty prefix
    // matches, unlike in RemoveFromStart, which reports false because nothing was removed.
    return PrefixLen <= Len() && EqualsWithCase(**this, Prefix, PrefixLen, SearchCase);
}

bool FString::HasSuffix(const TCHAR* Suffix, int32 SuffixLen, ESearchCase::Type SearchCase) const
{
    return SuffixLen <= Len() &&
           EqualsWithCase(**this + Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
    return HasPrefix(Prefix, LengthOf(Prefix), SearchCase);
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
    return HasPrefix(*Prefix, Prefix.Len(), SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
    return HasSuffix(Suffix, LengthOf(Suffix), SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
    return HasSuffix(*Suffix, Suffix.Len(), SearchCase);
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
    // Strings of different lengths are rejected without touching the text, and equal lengths make
    // it valid to compare Len() characters of both.
    return Len() == Other.Len() && EqualsWithCase(**this, *Other, Len(), SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
    // These compare up to the terminator, while Equals goes by length. Two strings that differ
    // only after an embedded zero can therefore compare as 0 here and still not be equal.
    return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other)
                                                    : FCString::Stricmp(**this, *Other);
}

bool FString::IsNumeric() const
{
    // An optional sign, then digits with at most one '.', and at least one digit.
    const TCHAR* It = **this;
    if (*It == '-' || *It == '+')
    {
        ++It;
    }
    bool bHasDot = false;
    bool bHasDigit = false;
    for (; *It; ++It)
    {
        // A second '.' fails this test, is not a digit either, and so ends in the false branch.
        // "-1.5", "5." and ".5" pass; "1.2.3", "1e5", "-" and the empty string do not.
        if (*It == '.' && !bHasDot)
        {
            bHasDot = true;
        }
        else if (FChar::IsDigit(*It))
        {
            bHasDigit = true;
        }
        else
        {
            return false;
        }
    }
    return bHasDigit;
}

// =================================================================================================
// Pieces

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS,
                    ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
    const int32 At = Find(InS, SearchCase, SearchDir);
    // When the separator is missing, neither output is touched.
    if (At == INDEX_NONE)
    {
        return false;
    }
    // Both pieces are taken before either output is written: an output may be this string.
    FString LeftPart = Left(At);
    // For "key=value" split at "=", At is 3: the left piece is the first three characters and the
    // right one starts at 4. The separator itself goes to neither.
    FString RightPart = Mid(At + InS.Len());
    if (LeftS)
    {
        *LeftS = MoveTemp(LeftPart);
    }
    if (RightS)
    {
        *RightS = MoveTemp(RightPart);
    }
    return true;
}

FString FString::Mid(int32 Start, int32 Count) const
{
    const int32 Length = Len();
    const int32 First = std::clamp(Start, 0, Length);
    // The end is computed from the unclamped Start in 64 bits, so a huge Count cannot overflow. A
    // negative Start uses up part of Count: Mid(-2, 5) of "abcdef" ends at 3 and gives "abc".
    // Clamping the end to at least First keeps the length from going negative.
    const int64 Last =
        std::clamp<int64>(static_cast<int64>(Start) + std::max(Count, 0), First, Length);
    return FString(static_cast<int32>(Last - First), **this + First);
}

FString FString::Left(int32 Count) const
{
    return Mid(0, Count);
}

FString FString::LeftChop(int32 Count) const
{
    // Clamping before subtracting makes a negative Count chop nothing and an oversized one chop
    // everything. LeftChop(2) of "abcdef" is "abcd", and Right(2) uses the same clamp to give
    // "ef".
    return Mid(0, Len() - std::clamp(Count, 0, Len()));
}

FString FString::Right(int32 Count) const
{
    return Mid(Len() - std::clamp(Count, 0, Len()));
}

FString FString::RightChop(int32 Count) const
{
    return Mid(Count);
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
    // This string and Delim must not belong to an element of OutArray, as its contents are dropped
    // before either is read.
    OutArray.Reset();
    const int32 DelimLen = LengthOf(Delim);
    const int32 Length = Len();
    int32 Start = 0;
    // Start may equal Length so that a trailing delimiter yields a last empty piece: "a," gives
    // "a" and "" unless empty pieces are culled. An empty string likewise gives one empty piece.
    while (Start <= Length)
    {
        int32 End = DelimLen ? FindRange(Delim, DelimLen, ESearchCase::CaseSensitive,
                                         ESearchDir::FromStart, Start)
                             : INDEX_NONE;
        if (End == INDEX_NONE)
        {
            End = Length;
        }
        if (End > Start || !bCullEmpty)
        {
            OutArray.Emplace(End - Start, **this + Start);
        }
        // Stepping by at least one ends the loop when the delimiter is empty: End is then Length,
        // and without the step Start would stay at Length for ever.
        Start = End + std::max(DelimLen, 1);
    }
    return OutArray.Num();
}

// =================================================================================================
// Changing

int32 FString::ReplaceInto(FString& Out, const TCHAR* From, const TCHAR* To,
                           ESearchCase::Type SearchCase) const
{
    const int32 FromLen = LengthOf(From);
    // An empty From would match at the same place again and again, and the loop below would never
    // move on. Whenever zero is returned Out has not been touched, which the callers rely on.
    if (FromLen == 0)
    {
        return 0;
    }
    int32 At = FindRange(From, FromLen, SearchCase, ESearchDir::FromStart, 0);
    if (At == INDEX_NONE)
    {
        return 0;
    }
    const int32 ToLen = LengthOf(To);
    const TCHAR* Chars = **this;
    int32 Count = 0;
    int32 Copied = 0;
    // Only a starting size: a longer replacement makes Out grow further.
    Out.Reserve(Len());
    while (At != INDEX_NONE)
    {
        Out.Append(Chars + Copied, At - Copied);
        Out.Append(To, ToLen);
        ++Count;
        Copied = At + FromLen;
        // The search goes on in the source after the match, so inserted text is never searched.
        // Replacing "a" with "aa" in "aba" gives "aabaa" and a count of 2. Matches do not overlap:
        // "aa" is found once in "aaa".
        At = FindRange(From, FromLen, SearchCase, ESearchDir::FromStart, Copied);
    }
    Out.Append(Chars + Copied, Len() - Copied);
    return Count;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
    // Building the result apart from this string keeps From and To readable to the end, even if
    // they point into it.
    FString Result;
    const int32 Count = ReplaceInto(Result, From, To, SearchCase);
    if (Count)
    {
        *this = MoveTemp(Result);
    }
    return Count;
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
    FString Result;
    // With no match Result is still empty, so the unchanged string has to be returned instead.
    return ReplaceInto(Result, From, To, SearchCase) ? Result : *this;
}

bool FString::RemoveFromStart(const TCHAR* InPrefix, ESearchCase::Type SearchCase)
{
    const int32 PrefixLen = LengthOf(InPrefix);
    if (PrefixLen == 0 || !HasPrefix(InPrefix, PrefixLen, SearchCase))
    {
        return false;
    }
    // Everything after the prefix moves down, terminator included, so none has to be written.
    // InPrefix is not read after this point and may point into this string.
    Data.RemoveAt(0, PrefixLen, false);
    return true;
}

bool FString::RemoveFromStart(const FString& InPrefix, ESearchCase::Type SearchCase)
{
    return RemoveFromStart(*InPrefix, SearchCase);
}

bool FString::RemoveFromEnd(const TCHAR* InSuffix, ESearchCase::Type SearchCase)
{
    const int32 SuffixLen = LengthOf(InSuffix);
    if (SuffixLen == 0 || !HasSuffix(InSuffix, SuffixLen, SearchCase))
    {
        return false;
    }
    // Removing the characters just before the terminator slides it into their place.
    Data.RemoveAt(Len() - SuffixLen, SuffixLen, false);
    return true;
}

bool FString::RemoveFromEnd(const FString& InSuffix, ESearchCase::Type SearchCase)
{
    return RemoveFromEnd(*InSuffix, SearchCase);
}

void FString::ToUpperInline()
{
    for (TCHAR& Char : *this)
    {
        // One unit is replaced by one unit, so the length never changes. Surrogate pairs are not
        // joined for the mapping.
        Char = FChar::ToUpper(Char);
    }
}

void FString::ToLowerInline()
{
    for (TCHAR& Char : *this)
    {
        Char = FChar::ToLower(Char);
    }
}

void FString::TrimStartAndEndInline()
{
    const TCHAR* Chars = **this;
    int32 End = Len();
    while (End > 0 && FChar::IsWhitespace(Chars[End - 1]))
    {
        --End;
    }
    int32 Start = 0;
    // Stopping at End matters for a string of nothing but whitespace: End is already 0, so Start
    // stays 0 and the text is removed once, not twice.
    while (Start < End && FChar::IsWhitespace(Chars[Start]))
    {
        ++Start;
    }
    if (End < Len())
    {
        // The tail goes first, so that Start still counts from the same beginning and fewer
        // characters move in the second step. "  ab " has End 4 and Start 2: it becomes "  ab",
        // then "ab".
        Data.RemoveAt(End, Len() - End, false);
    }
    if (Start > 0)
    {
        Data.RemoveAt(0, Start, false);
    }
}
