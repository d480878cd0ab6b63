// FName: names equal ignoring the case of A-Z compare and hash alike while each keeps its own
// spelling, the None name is fixed at index zero, the table grows without losing entries, and
// names are made and read on many threads at once.
#include "StringTestUtils.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using TesselTest::SameText;

TEST(NameTest, EqualIgnoringCaseButEachKeepsItsSpelling)
{
    // These four names differ at most in case. FirstAgain is created after the other spellings, so
    // it shows that a later spelling does not replace the one an earlier name was given.
    const FName First(TEXT("NameTestSpelling"));
    const FName Second(TEXT("nametestSPELLING"));
    const FName FromString(FString(TEXT("NAMETESTSPELLING")));
    const FName FirstAgain(TEXT("NameTestSpelling"));
    EXPECT_TRUE(First == Second);
    EXPECT_TRUE(First == FromString);
    EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
    EXPECT_EQ(GetTypeHash(First), GetTypeHash(FromString));
    // A parameter named "vector" must not print as "Vector" because a type was named first.
    EXPECT_TRUE(SameText(First.ToString(), TEXT("NameTestSpelling")));
    EXPECT_TRUE(SameText(Second.ToString(), TEXT("nametestSPELLING")));
    EXPECT_TRUE(SameText(FirstAgain.ToString(), TEXT("NameTestSpelling")));
    // Starting from text that is not empty proves that ToString(Out) replaces the contents;
    // appending would give "staleNAMETESTSPELLING".
    FString Out(TEXT("stale"));
    FromString.ToString(Out);
    EXPECT_TRUE(SameText(Out, TEXT("NAMETESTSPELLING")));
}

TEST(NameTest, OnlyAToZFoldTogether)
{
    // '[' and '{' are 0x5B and 0x7B, the same 0x20 apart as 'Z' and 'z', so folding by that bit
    // without a range check would wrongly merge them. É and é are a case pair outside A-Z and must
    // stay distinct.
    const struct
    {
        const TCHAR* A;
        const TCHAR* B;
        bool bSame;
    } Cases[] = {
        {TEXT("NameTestÉcole"), TEXT("NameTestécole"), false},
        {TEXT("NameTest["), TEXT("NameTest{"), false},
        {TEXT("NameTest "), TEXT("NameTest"), false},
        {TEXT("NameTestZ"), TEXT("NameTestz"), true},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FName(Case.A) == FName(Case.B), Case.bSame) << TesselTest::ToUTF8(Case.A);
    }
}

TEST(NameTest, NoneIsTheEmptyName)
{
    // The null pointer is cast so that overload resolution picks the text constructor. Unlike
    // other names, "none" and "NONE" do not keep their spelling: each of these prints as "None".
    const FName Cases[] = {FName(),
                           FName(NAME_None),
                           FName(TEXT("")),
                           FName(static_cast<const TCHAR*>(nullptr)),
                           FName(FString()),
                           FName(TEXT("none")),
                           FName(TEXT("NONE"))};
    for (const FName& Name : Cases)
    {
        EXPECT_TRUE(Name.IsNone());
        EXPECT_TRUE(Name == NAME_None);
        EXPECT_TRUE(SameText(Name.ToString(), TEXT("None")));
    }
    EXPECT_FALSE(FName(TEXT("NoneOfThese")).IsNone());
}

TEST(NameTest, TableGrowsWithoutLosingNames)
{
    TArray<FName> Names;
    for (int32 Index = 0; Index < 5000; ++Index)
    {
        Names.Add(FName(FString::Printf(TEXT("NameTestGrowth_%d"), Index)));
    }
    for (int32 Index = 0; Index < 5000; ++Index)
    {
        const FString Spelling = FString::Printf(TEXT("NameTestGrowth_%d"), Index);
        // For Index 12 this looks up "NAMETESTGROWTH_12", which must still match the name made
        // before the table grew. The next check shows that the upper-case lookup left the stored
        // spelling alone.
        EXPECT_TRUE(FName(Spelling.ToUpper()) == Names[Index]);
        EXPECT_TRUE(SameText(Names[Index].ToString(), Spelling));
        if (Index > 0)
        {
            EXPECT_FALSE(Names[Index] == Names[Index - 1]);
        }
    }
}

// Names made and read on many threads at once: each thread's own spellings and spellings every
// thread makes, each giving back its text, and one name for one spelling whichever thread made it.
TEST(NameTest, MadeAndReadAcrossThreads)
{
    constexpr int32 NumThreads = 8;
    constexpr int32 NumNames = 20000;
    std::vector<std::vector<FName>> Common(NumThreads);
    std::vector<std::thread> Threads;
    std::atomic<int32> Wrong{0};
    for (int32 Thread = 0; Thread < NumThreads; ++Thread)
    {
        Threads.emplace_back(
            [Thread, &Common, &Wrong]
            {
                for (int32 Index = 0; Index < NumNames; ++Index)
                {
                    const FString Own = FString::Printf(TEXT("NameThread%d_%d"), Thread, Index);
                    const FName Name(Own);
                    // Every thread makes these, in two spellings.
                    const FString Shared =
                        (Index / 1000) % 2 ? FString::Printf(TEXT("NameCommon%d"), Index % 1000)
                                           : FString::Printf(TEXT("NAMECOMMON%d"), Index % 1000);
                    const FName SharedName(Shared);
                    if (!Name.ToString().Equals(Own, ESearchCase::CaseSensitive) ||
                        !SharedName.ToString().Equals(Shared, ESearchCase::CaseSensitive))
                    {
                        ++Wrong;
                    }
                    if (Index < 1000)
                    {
                        Common[Thread].push_back(SharedName);
                    }
                }
            });
    }
    for (std::thread& Thread : Threads)
    {
        Thread.join();
    }
    EXPECT_EQ(Wrong.load(), 0);
    for (int32 Thread = 1; Thread < NumThreads; ++Thread)
    {
        EXPECT_TRUE(Common[Thread] == Common[0]) << "thread " << Thread;
    }
    EXPECT_TRUE(FName(TEXT("namecommon7")) == Common[3][7]);
}
