// FString: storage invariants, appends (including from its own storage), the case rules of == and
// hashing that every FString-keyed map relies on, and the search, piece and edit operations.
#include "Containers/UnrealString.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using TesselTest::SameText;

// Checked at compile time, so a change to FString that loses this property stops the build.
static_assert(StandInPrivate::TCanBitwiseRelocate<FString>::Value);

namespace
{
/// The storage is empty or the characters plus exactly one terminating zero.
void ExpectValid(const FString& Str)
{
    const TArray<TCHAR>& Chars = Str.GetCharArray();
    // An empty storage has no terminator to look at, but the checks after this block hold for it
    // too.
    if (Chars.Num() > 0)
    {
        EXPECT_EQ(Chars.Last(), 0);
        // Strlen stops at the first zero, so a string with a zero inside measures shorter: a, 0, b
        // has Len 3 but Strlen 1.
        EXPECT_EQ(FCString::Strlen(*Str) <= Str.Len(), true);
    }
    // Even a string without storage must give a pointer that can be read as an empty C string.
    EXPECT_NE(*Str, nullptr);
    EXPECT_EQ((*Str)[Str.Len()], 0);
}
} // namespace

TEST(StringTest, ConstructionKeepsTheTerminatorInvariant)
{
    // Has a zero inside and none at the end, so the constructor must go by the count it is given.
    const TCHAR WithZero[] = {'a', 0, 'b'};
    const FString Null(static_cast<const TCHAR*>(nullptr));
    // Gathers the ways to make an empty string, by default, from an empty literal, from null and
    // from a zero count, next to those with content, so that one loop checks the invariant on them
    // all.
    const FString Cases[] = {FString(),
                             FString(TEXT("")),
                             Null,
                             FString(TEXT("abc")),
                             FString("h\xC3\xA9llo"),
                             FString(3, WithZero),
                             FString(0, nullptr)};
    for (const FString& Str : Cases)
    {
        ExpectValid(Str);
    }
    EXPECT_TRUE(Cases[0].IsEmpty());
    EXPECT_TRUE(SameText(*Cases[1], TEXT("")));
    EXPECT_TRUE(Null.IsEmpty());
    EXPECT_EQ(Cases[3].Len(), 3);
    EXPECT_EQ(Cases[3].GetCharArray().Max(), 4); // made in one go, so without slack
    EXPECT_TRUE(SameText(Cases[4], TEXT("héllo")));
    EXPECT_EQ(Cases[5].Len(), 3);
    // The character behind the inner zero has to survive.
    EXPECT_EQ(Cases[5][2], 'b');
}

TEST(StringTest, ResetAndEmptyKeepOrFreeMemory)
{
    FString Str(TEXT("some text"));
    Str.Reset();
    EXPECT_TRUE(Str.IsEmpty());
    // Nine characters and the terminator: Reset drops the text but keeps the memory.
    EXPECT_GE(Str.GetCharArray().Max(), 10);
    ExpectValid(Str);
    Str.Empty();
    EXPECT_EQ(Str.GetCharArray().Max(), 0);
    Str.Reserve(100);
    // Reserve counts characters, so the storage needs one more place for the terminator.
    EXPECT_GE(Str.GetCharArray().Max(), 101);
    EXPECT_TRUE(Str.IsEmpty());
    Str.Empty(20);
    EXPECT_GE(Str.GetCharArray().Max(), 21);
    // The first append to a reserved but empty string has to write the terminator as well as the
    // character.
    Str.AppendChar('x');
    EXPECT_TRUE(SameText(Str, TEXT("x")));
}

// The suite name ends in DeathTest, which makes GoogleTest run it before the other suites. Each
// statement dies in a child process, so the three checks do not disturb one another.
TEST(StringTestDeathTest, RoomBeyondTheSizeLimitIsACheckedFailure)
{
    // The terminator would take the count past int32: a checked failure, not an overflow.
    EXPECT_DEATH(FString().Reserve(MAX_int32), "Assertion failed");
    EXPECT_DEATH(FString().Empty(MAX_int32), "Assertion failed");
    EXPECT_DEATH(FString().Reset(MAX_int32), "Assertion failed");
}

TEST(StringTest, AppendsAllForms)
{
    FString Str;
    Str += TEXT("ab");
    Str += FString(TEXT("cd"));
    Str += TCHAR('e');
    // The count cuts the source short: only fg is taken here, and only h on the next line.
    Str.Append(TEXT("fgh"), 2);
    Str.AppendChars(TEXT("hij"), 1);
    Str.AppendChar('!');
    // A null pointer and an empty string must both leave the text alone.
    Str.Append(static_cast<const TCHAR*>(nullptr));
    Str.Append(FString());
    EXPECT_TRUE(SameText(Str, TEXT("abcdefgh!")));
    ExpectValid(Str);

    const FString Left(TEXT("Left"));
    // Left stands at both ends of the chain, so building the temporaries must not change it.
    EXPECT_TRUE(SameText(Left + TEXT("/") + Left, TEXT("Left/Left")));
    EXPECT_TRUE(SameText(TEXT("<") + Left, TEXT("<Left")));
    EXPECT_TRUE(SameText(Left + FString(TEXT("!")), TEXT("Left!")));
    EXPECT_TRUE(SameText(FString() + FString(), TEXT("")));
}

TEST(StringTest, AppendFromOwnStorageSurvivesGrowth)
{
    FString Str(TEXT("abc"));
    // Without slack the first append has to reallocate, which is the case where the source pointer
    // would go stale.
    Str.Shrink();
    for (int32 Round = 0; Round < 12; ++Round)
    {
        Str.Append(*Str, Str.Len()); // the source moves when the storage grows
    }
    // Each round doubles the length: 3 times 2 to the power of 12.
    EXPECT_EQ(Str.Len(), 3 * 4096);
    EXPECT_TRUE(SameText(Str.Right(6), TEXT("abcabc")));

    FString Self(TEXT("xy"));
    Self += Self;
    // The string is xyxy at this point, and the two characters from index 1 are yx.
    Self.Append(*Self + 1, 2);
    EXPECT_TRUE(SameText(Self, TEXT("xyxyyx")));
    // The source lies inside the string being assigned, so its characters must be moved or copied
    // before the old contents are lost.
    Self = *Self + 2;
    EXPECT_TRUE(SameText(Self, TEXT("xyyx")));
    ExpectValid(Self);
}

TEST(StringTest, CharacterAppendsAreAmortised)
{
    FString Str;
    // Distinct capacities stand for the number of reallocations.
    std::set<int32> Capacities;
    for (int32 Index = 0; Index < 1000000; ++Index)
    {
        Str.AppendChar(static_cast<TCHAR>('a' + Index % 26));
        Capacities.insert(Str.GetCharArray().Max());
    }
    EXPECT_EQ(Str.Len(), 1000000);
    // Growth by a constant factor needs only a few dozen steps to reach a million. Growing by 1000
    // characters at a time would show about a thousand capacities.
    EXPECT_LT(Capacities.size(), 60u);
    ExpectValid(Str);
}

TEST(StringTest, ArraysOfStringsRelocate)
{
    TArray<FString> Strings;
    // Enough elements to make the array grow many times with live strings in it.
    for (int32 Index = 0; Index < 2000; ++Index)
    {
        Strings.Add(FString::Printf(TEXT("item %d"), Index));
    }
    // Removing at the front moves the rest down and inserting there moves it up again, so item
    // 1000 ends at index 1.
    Strings.RemoveAt(0, 1000);
    Strings.Insert(FString(TEXT("front")), 0);
    EXPECT_TRUE(SameText(Strings[0], TEXT("front")));
    EXPECT_TRUE(SameText(Strings[1], TEXT("item 1000")));
    EXPECT_TRUE(SameText(Strings.Last(), TEXT("item 1999")));
}

TEST(StringTest, EqualityAndHashIgnoreOnlyTheCaseOfAToZ)
{
    struct FCase
    {
        const TCHAR* A;
        const TCHAR* B;
        bool bEqual;
    };
    // The false pairs are near misses. @ and the backtick differ by 0x20, just as A and a do, but
    // are not letters, and U+0141 and U+0161 have A and a only as their low bytes. The eight- and
    // nine-character pairs place the difference at the end of a word and just after it.
    const FCase Cases[] = {
        {TEXT("Name"), TEXT("name"), true},
        {TEXT("NAME"), TEXT("nAmE"), true},
        {TEXT("AZaz"), TEXT("azAZ"), true},
        {TEXT(""), TEXT(""), true},
        {TEXT("key1234_key"), TEXT("KEY1234_KEY"), true},
        {TEXT("abcdefgh"), TEXT("abcdefgH"), true},
        {TEXT("abcdefghi"), TEXT("abcdefghI"), true},
        {TEXT("É"), TEXT("é"), false},
        {TEXT("Straße"), TEXT("STRASSE"), false},
        {TEXT("Ä"), TEXT("ä"), false},
        {TEXT("@"), TEXT("`"), false},
        {TEXT("["), TEXT("{"), false},
        {TEXT("_"), TEXT("\x7F"), false},
        {TEXT("\u0141"), TEXT("\u0161"), false},
        {TEXT("\uC141"), TEXT("\uC161"), false},
        {TEXT("\uFF21"), TEXT("\uFF41"), false},
        {TEXT("a"), TEXT("a "), false},
        {TEXT("abcd"), TEXT("abce"), false},
        {TEXT("abcdefgh"), TEXT("abcdefgi"), false},
    };
    for (const FCase& Case : Cases)
    {
        const FString A(Case.A);
        const FString B(Case.B);
        SCOPED_TRACE(TesselTest::ToUTF8(A) + " vs " + TesselTest::ToUTF8(B));
        EXPECT_EQ(A == B, Case.bEqual);
        EXPECT_EQ(B == A, Case.bEqual);
        // The mixed operators with a raw string must agree with the one for two strings.
        EXPECT_EQ(A == Case.B, Case.bEqual);
        EXPECT_EQ(Case.A == B, Case.bEqual);
        EXPECT_EQ(A != B, !Case.bEqual);
        EXPECT_EQ(A.Equals(B, ESearchCase::IgnoreCase), Case.bEqual);
        EXPECT_EQ(A.Compare(B, ESearchCase::IgnoreCase) == 0, Case.bEqual);
        // Exactly one side is less when the strings differ and neither when they are equal, so the
        // order never contradicts ==.
        EXPECT_EQ(A < B || B < A, !Case.bEqual);
        // Equal strings must hash alike. That unequal ones differ is no general promise of a hash,
        // only expected of these pairs.
        EXPECT_EQ(GetTypeHash(A) == GetTypeHash(B), Case.bEqual);
        // Equals without a second argument respects case, unlike ==, so it is checked against
        // Strcmp instead of bEqual.
        EXPECT_EQ(A.Equals(B), FCString::Strcmp(Case.A, Case.B) == 0);
    }
}

TEST(StringTest, EqualStringsHashAlikeAtEveryLength)
{
    // The fixed seed gives the same strings in every run, so a failure can be repeated.
    std::mt19937 Random(7);
    // Lengths up to 39 cover whole words and every size of remainder.
    for (int32 Length = 0; Length < 40; ++Length)
    {
        FString Lower;
        FString Mixed;
        for (int32 Index = 0; Index < Length; ++Index)
        {
            const TCHAR Char = static_cast<TCHAR>('a' + Random() % 26);
            Lower.AppendChar(Char);
            // Only the case may differ between the two strings, and about half of the letters
            // become capitals.
            Mixed.AppendChar(Random() % 2 ? FChar::ToUpper(Char) : Char);
        }
        EXPECT_TRUE(Lower == Mixed);
        EXPECT_EQ(GetTypeHash(Lower), GetTypeHash(Mixed));
        // An empty string has no position to change, and the remainder by zero would be undefined.
        if (Length > 0)
        {
            // A change in any position, even in the last partial word, must be seen.
            FString Changed = Mixed;
            // The text holds only letters, so # always differs from what it replaces.
            Changed[Random() % Length] = '#';
            EXPECT_FALSE(Changed == Lower);
            EXPECT_NE(GetTypeHash(Changed), GetTypeHash(Lower));
        }
    }
}

TEST(StringTest, HashSpreadsSimilarKeys)
{
    // Sequential keys, as maps of generated names hold them, must fill the low bits evenly.
    constexpr int32 NumKeys = 1 << 16;
    std::set<uint32> LowBits;
    std::set<uint32> Full;
    for (int32 Index = 0; Index < NumKeys; ++Index)
    {
        const uint32 Hash = GetTypeHash(FString::Printf(TEXT("Key%d"), Index));
        // NumKeys is a power of two, so the mask 0xFFFF picks one of 65536 buckets, as a hash
        // table of that size would.
        LowBits.insert(Hash & (NumKeys - 1));
        Full.insert(Hash);
    }
    // Random hashing fills about 63% of the buckets.
    EXPECT_GT(LowBits.size(), NumKeys * 6 / 10);
    // Among 65536 random 32-bit values about half a collision is expected, so the limit of fewer
    // than eight lost values leaves ample room.
    EXPECT_GT(Full.size(), static_cast<size_t>(NumKeys - 8));
}

TEST(StringTest, CompareOrdersByCodeUnit)
{
    const FString Apple(TEXT("apple"));
    EXPECT_LT(Apple.Compare(FString(TEXT("banana"))), 0);
    // Respects case by default: a is 0x61 and A is 0x41.
    EXPECT_GT(Apple.Compare(FString(TEXT("Apple"))), 0);
    EXPECT_EQ(Apple.Compare(FString(TEXT("APPLE")), ESearchCase::IgnoreCase), 0);
    // A string sorts after its own prefix.
    EXPECT_LT(Apple.Compare(FString(TEXT("apples"))), 0);
    EXPECT_GT(Apple.Compare(FString()), 0);
    TArray<FString> Sorted = {TEXT("b"), TEXT("C"), TEXT("a")};
    // Sorting ignores case, unlike Compare by default: by code unit, C would come before a.
    Sorted.Sort();
    EXPECT_TRUE(SameText(Sorted[0], TEXT("a")));
    EXPECT_TRUE(SameText(Sorted[2], TEXT("C")));
}

TEST(StringTest, Find)
{
    using ESearchCase::CaseSensitive;
    using ESearchCase::IgnoreCase;
    using ESearchDir::FromEnd;
    using ESearchDir::FromStart;
    struct FCase
    {
        const TCHAR* Haystack;
        const TCHAR* Needle;
        ESearchCase::Type Case;
        ESearchDir::Type Dir;
        // From the start, this is the first index where a match may begin, and a negative value
        // counts as 0. From the end, the match must end at or before it: in abcabc the bc at 4
        // ends at 6, so a start of 6 finds it and 5 falls back to the one at 1.
        int32 Start;
        // An empty needle is found at once, at 0 from the start and at the length, 3 for abc, from
        // the end.
        int32 Expected;
    };
    const FCase Cases[] = {
        {TEXT("Hello World"), TEXT("world"), IgnoreCase, FromStart, INDEX_NONE, 6},
        {TEXT("Hello World"), TEXT("world"), CaseSensitive, FromStart, INDEX_NONE, INDEX_NONE},
        {TEXT("Hello World"), TEXT("World"), CaseSensitive, FromStart, INDEX_NONE, 6},
        {TEXT("abcabc"), TEXT("bc"), CaseSensitive, FromStart, 2, 4},
        {TEXT("abcabc"), TEXT("BC"), IgnoreCase, FromStart, 2, 4},
        {TEXT("abcabc"), TEXT("bc"), CaseSensitive, FromStart, -5, 1},
        {TEXT("abcabc"), TEXT("bc"), CaseSensitive, FromStart, 100, INDEX_NONE},
        {TEXT("abcabc"), TEXT("c"), IgnoreCase, FromStart, 6, INDEX_NONE},
        {TEXT("abcabc"), TEXT("bc"), CaseSensitive, FromEnd, INDEX_NONE, 4},
        {TEXT("abcabc"), TEXT("BC"), IgnoreCase, FromEnd, INDEX_NONE, 4},
        {TEXT("abcabc"), TEXT("bc"), CaseSensitive, FromEnd, 5, 1},
        {TEXT("abcabc"), TEXT("bc"), CaseSensitive, FromEnd, 6, 4},
        {TEXT("abcabc"), TEXT("bc"), IgnoreCase, FromEnd, 2, INDEX_NONE},
        {TEXT("abcabc"), TEXT("bc"), IgnoreCase, FromEnd, 3, 1},
        {TEXT("abc"), TEXT("abcd"), IgnoreCase, FromStart, INDEX_NONE, INDEX_NONE},
        {TEXT("abc"), TEXT("abcd"), CaseSensitive, FromEnd, INDEX_NONE, INDEX_NONE},
        {TEXT("abc"), TEXT(""), IgnoreCase, FromStart, INDEX_NONE, 0},
        {TEXT("abc"), TEXT(""), CaseSensitive, FromEnd, INDEX_NONE, 3},
        {TEXT(""), TEXT("a"), IgnoreCase, FromStart, INDEX_NONE, INDEX_NONE},
        {TEXT("ÉÉé"), TEXT("é"), IgnoreCase, FromStart, INDEX_NONE, 2},
        {TEXT("aaa"), TEXT("aa"), CaseSensitive, FromEnd, INDEX_NONE, 1},
    };
    for (const FCase& Case : Cases)
    {
        const FString Haystack(Case.Haystack);
        SCOPED_TRACE(TesselTest::ToUTF8(Haystack) + " / " + TesselTest::ToUTF8(Case.Needle));
        // Both overloads, for a raw and for an FString needle, must give the same index.
        EXPECT_EQ(Haystack.Find(Case.Needle, Case.Case, Case.Dir, Case.Start), Case.Expected);
        EXPECT_EQ(Haystack.Find(FString(Case.Needle), Case.Case, Case.Dir, Case.Start),
                  Case.Expected);
    }
    const FString Text(TEXT("Hello"));
    // A null needle is not found, although an empty one is.
    EXPECT_EQ(Text.Find(static_cast<const TCHAR*>(nullptr)), INDEX_NONE);
    EXPECT_TRUE(Text.Contains(TEXT("ELL")));
    EXPECT_FALSE(Text.Contains(TEXT("ELL"), ESearchCase::CaseSensitive));
    int32 Index = 0;
    EXPECT_TRUE(Text.FindChar('l', Index));
    EXPECT_EQ(Index, 2);
    EXPECT_TRUE(Text.FindLastChar('l', Index));
    EXPECT_EQ(Index, 3);
    // FindChar respects case, while Contains above ignores it by default. On failure the old index
    // is overwritten with INDEX_NONE.
    EXPECT_FALSE(Text.FindChar('L', Index));
    EXPECT_EQ(Index, INDEX_NONE);
}

TEST(StringTest, PiecesClampToTheString)
{
    const FString Str(TEXT("abcdef"));
    struct FCase
    {
        FString Actual;
        const TCHAR* Expected;
    };
    // Left and Right count what is kept, the Chop forms what is dropped, so -1 gives nothing for
    // Left and everything for LeftChop. Mid clips its range on both sides: from -2 with count 4
    // only indices 0 and 1 remain. Adding MAX_int32 to 5 would overflow, so the count has to be
    // limited first.
    const FCase Cases[] = {
        {Str.Left(2), TEXT("ab")},     {Str.Left(10), TEXT("abcdef")},
        {Str.Left(-1), TEXT("")},      {Str.LeftChop(2), TEXT("abcd")},
        {Str.LeftChop(10), TEXT("")},  {Str.LeftChop(-1), TEXT("abcdef")},
        {Str.Right(2), TEXT("ef")},    {Str.Right(10), TEXT("abcdef")},
        {Str.Right(-3), TEXT("")},     {Str.RightChop(2), TEXT("cdef")},
        {Str.RightChop(10), TEXT("")}, {Str.RightChop(-2), TEXT("abcdef")},
        {Str.Mid(1, 3), TEXT("bcd")},  {Str.Mid(4), TEXT("ef")},
        {Str.Mid(-2, 4), TEXT("ab")},  {Str.Mid(5, MAX_int32), TEXT("f")},
        {Str.Mid(7, 1), TEXT("")},     {Str.Mid(2, -1), TEXT("")},
        {FString().Left(3), TEXT("")}, {FString().Mid(1, 2), TEXT("")},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(SameText(Case.Actual, Case.Expected));
        // Empty pieces must keep the terminator rule too.
        ExpectValid(Case.Actual);
    }
}

TEST(StringTest, SplitFindsTheSeparatorAndLeavesOutputsOnFailure)
{
    const FString Path(TEXT("a/b/c"));
    FString Left(TEXT("untouched"));
    FString Right(TEXT("untouched"));
    EXPECT_TRUE(Path.Split(TEXT("/"), &Left, &Right));
    EXPECT_TRUE(SameText(Left, TEXT("a")));
    EXPECT_TRUE(SameText(Right, TEXT("b/c")));
    // The search from the end cuts at the last separator, so the left part keeps the first one.
    EXPECT_TRUE(
        Path.Split(TEXT("/"), &Left, &Right, ESearchCase::CaseSensitive, ESearchDir::FromEnd));
    EXPECT_TRUE(SameText(Left, TEXT("a/b")));
    EXPECT_TRUE(SameText(Right, TEXT("c")));
    // An output the caller does not need may be null. The search ignores case by default, so x
    // finds X.
    EXPECT_TRUE(FString(TEXT("KeyXvalue")).Split(TEXT("x"), nullptr, &Right));
    EXPECT_TRUE(SameText(Right, TEXT("value")));
    EXPECT_FALSE(
        FString(TEXT("KeyXvalue")).Split(TEXT("x"), &Left, &Right, ESearchCase::CaseSensitive));
    // Still holds the result of the split before, since a failed one writes nothing.
    EXPECT_TRUE(SameText(Right, TEXT("value")));

    // An output may be the string being split.
    FString Self(TEXT("head=tail"));
    // The right part has to be taken before Self is overwritten, or the tail would be lost.
    EXPECT_TRUE(Self.Split(TEXT("="), &Self, &Right));
    EXPECT_TRUE(SameText(Self, TEXT("head")));
    EXPECT_TRUE(SameText(Right, TEXT("tail")));
}

TEST(StringTest, ReplaceCountsNonOverlappingMatches)
{
    struct FCase
    {
        const TCHAR* Text;
        const TCHAR* From;
        const TCHAR* To;
        ESearchCase::Type Case;
        const TCHAR* Expected;
        int32 Count;
    };
    // The search goes on behind each match, so aaa holds aa only once and leaves one a over.
    // Inserted text is not searched again, or replacing b by bbb would never end. An empty search
    // text matches nothing.
    const FCase Cases[] = {
        {TEXT("a.b.c"), TEXT("."), TEXT("/"), ESearchCase::IgnoreCase, TEXT("a/b/c"), 2},
        {TEXT("aaaa"), TEXT("aa"), TEXT("b"), ESearchCase::IgnoreCase, TEXT("bb"), 2},
        {TEXT("aaa"), TEXT("aa"), TEXT("b"), ESearchCase::IgnoreCase, TEXT("ba"), 1},
        {TEXT("Hello hello"), TEXT("HELLO"), TEXT("Bye"), ESearchCase::IgnoreCase, TEXT("Bye Bye"),
         2},
        {TEXT("Hello hello"), TEXT("hello"), TEXT("Bye"), ESearchCase::CaseSensitive,
         TEXT("Hello Bye"), 1},
        {TEXT("abc"), TEXT("b"), TEXT(""), ESearchCase::IgnoreCase, TEXT("ac"), 1},
        {TEXT("abc"), TEXT("b"), TEXT("bbb"), ESearchCase::IgnoreCase, TEXT("abbbc"), 1},
        {TEXT("abc"), TEXT(""), TEXT("x"), ESearchCase::IgnoreCase, TEXT("abc"), 0},
        {TEXT("abc"), TEXT("z"), TEXT("x"), ESearchCase::IgnoreCase, TEXT("abc"), 0},
        {TEXT(""), TEXT("a"), TEXT("x"), ESearchCase::IgnoreCase, TEXT(""), 0},
    };
    for (const FCase& Case : Cases)
    {
        const FString Original(Case.Text);
        EXPECT_TRUE(SameText(Original.Replace(Case.From, Case.To, Case.Case), Case.Expected));
        FString Inline(Case.Text);
        // Only the inline form reports a count, but both must produce the same text.
        EXPECT_EQ(Inline.ReplaceInline(Case.From, Case.To, Case.Case), Case.Count);
        EXPECT_TRUE(SameText(Inline, Case.Expected));
        ExpectValid(Inline);
    }
    FString Self(TEXT("ab"));
    // The search text lies in the string being edited, so it must stay readable until the last
    // comparison is done.
    EXPECT_EQ(Self.ReplaceInline(*Self, TEXT("x")), 1);
    EXPECT_TRUE(SameText(Self, TEXT("x")));
}

TEST(StringTest, PrefixesAndSuffixes)
{
    const FString File(TEXT("Dir/Data.JSON"));
    EXPECT_TRUE(File.StartsWith(TEXT("dir/")));
    EXPECT_FALSE(File.StartsWith(TEXT("dir/"), ESearchCase::CaseSensitive));
    EXPECT_TRUE(File.EndsWith(FString(TEXT(".json"))));
    EXPECT_FALSE(File.EndsWith(TEXT(".json"), ESearchCase::CaseSensitive));
    // Every string starts with the empty text, but the Remove functions below return false for it,
    // as they take nothing away.
    EXPECT_TRUE(File.StartsWith(TEXT("")));
    // Longer than the string itself, so the comparison must not start before its first character.
    EXPECT_FALSE(File.EndsWith(TEXT("x/Dir/Data.JSON")));

    FString Path(TEXT("C:/Game/Data.JSON"));
    // A failed removal has to leave the path whole for the next call.
    EXPECT_FALSE(Path.RemoveFromEnd(TEXT("data.json"), ESearchCase::CaseSensitive));
    EXPECT_TRUE(Path.RemoveFromEnd(FString(TEXT("data.json")), ESearchCase::IgnoreCase));
    EXPECT_TRUE(SameText(Path, TEXT("C:/Game/")));
    EXPECT_TRUE(Path.RemoveFromStart(TEXT("c:/")));
    EXPECT_TRUE(SameText(Path, TEXT("Game/")));
    EXPECT_FALSE(Path.RemoveFromStart(TEXT("")));
    EXPECT_FALSE(Path.RemoveFromEnd(TEXT("")));
    EXPECT_TRUE(Path.RemoveFromStart(FString(TEXT("GAME/"))));
    EXPECT_TRUE(Path.IsEmpty());
    // Removing the whole text must leave a valid string that can be appended to again.
    ExpectValid(Path);
    Path += TEXT("again");
    EXPECT_TRUE(SameText(Path, TEXT("again")));
}

TEST(StringTest, CaseMappingTouchesOnlyAToZ)
{
    // The characters [, backtick and { sit directly beside the letter ranges, where a bound that
    // is off by one would change them.
    const FString Mixed(TEXT("aBc-Zé_Ä[`{"));
    EXPECT_TRUE(SameText(Mixed.ToUpper(), TEXT("ABC-Zé_Ä[`{")));
    EXPECT_TRUE(SameText(Mixed.ToLower(), TEXT("abc-zé_Ä[`{")));
    FString Moved(TEXT("xY"));
    // Called on a string given up by its owner, the result must be the same as for one that is
    // kept.
    EXPECT_TRUE(SameText(MoveTemp(Moved).ToUpper(), TEXT("XY")));
    FString Inline(TEXT("MiXeD"));
    Inline.ToLowerInline();
    EXPECT_TRUE(SameText(Inline, TEXT("mixed")));
}

TEST(StringTest, IsNumeric)
{
    // Accepts one optional sign, digits and at most one point, with at least one digit somewhere.
    // Exponents, spaces and digits outside ASCII are refused.
    const struct
    {
        const TCHAR* Text;
        bool bNumeric;
    } Cases[] = {
        {TEXT("0"), true},   {TEXT("123"), true}, {TEXT("-12.5"), true},  {TEXT("+7"), true},
        {TEXT(".5"), true},  {TEXT("5."), true},  {TEXT(""), false},      {TEXT("-"), false},
        {TEXT("."), false},  {TEXT("+."), false}, {TEXT("1.2.3"), false}, {TEXT("1e5"), false},
        {TEXT(" 1"), false}, {TEXT("1 "), false}, {TEXT("--1"), false},   {TEXT("١"), false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric) << TesselTest::ToUTF8(Case.Text);
    }
}

TEST(StringTest, TrimStartAndEnd)
{
    // The no-break space U+00A0 and the ideographic space U+3000 are trimmed as well, while the
    // space inside the text stays.
    const struct
    {
        const TCHAR* Text;
        const TCHAR* Expected;
    } Cases[] = {
        {TEXT("  a b  "), TEXT("a b")}, {TEXT("\t\r\n x\n"), TEXT("x")},    {TEXT("   "), TEXT("")},
        {TEXT(""), TEXT("")},           {TEXT("\u00A0x\u3000"), TEXT("x")}, {TEXT("x"), TEXT("x")},
    };
    for (const auto& Case : Cases)
    {
        const FString Trimmed = FString(Case.Text).TrimStartAndEnd();
        EXPECT_TRUE(SameText(Trimmed, Case.Expected));
        ExpectValid(Trimmed);
    }
}

TEST(StringTest, ParseIntoArray)
{
    // The old entry must be gone after the call, not stay in front of the new parts.
    TArray<FString> Parts = {TEXT("stale")};
    EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(",")), 2);
    EXPECT_TRUE(SameText(Parts[0], TEXT("a")));
    EXPECT_TRUE(SameText(Parts[1], TEXT("b")));
    // With false, empty parts are kept: a, an empty one, b, and another after the last comma.
    EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(","), false), 4);
    EXPECT_TRUE(Parts[1].IsEmpty());
    EXPECT_TRUE(Parts[3].IsEmpty());
    EXPECT_EQ(FString(TEXT("a::b")).ParseIntoArray(Parts, TEXT("::")), 2);
    EXPECT_TRUE(SameText(Parts[1], TEXT("b")));
    // Separators respect case, so nothing is split and the whole string is the only part.
    EXPECT_EQ(FString(TEXT("aXb")).ParseIntoArray(Parts, TEXT("x")), 1);
    EXPECT_EQ(FString().ParseIntoArray(Parts, TEXT(",")), 0);
}
