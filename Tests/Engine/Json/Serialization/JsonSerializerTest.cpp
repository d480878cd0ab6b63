// The serializer: documents from text and back, reformatting without a document, round trips,
// deep documents, and the value checks of the public round-trip files.

#include "Serialization/JsonSerializer.h"
#include "../JsonTestHelpers.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
using FCondensedWriter = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

/// Parses Json as an object or an array root and prints it with the policy; false when the text
/// does not parse.
template <class PrintPolicy>
bool ParseAndPrint(const FString& Json, FString& OutText)
{
    const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>> Writer =
        TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&OutText, 0);
    TSharedPtr<FJsonObject> Object;
    if (FJsonSerializer::Deserialize(FJsonStringReader::Create(Json), Object))
    {
        return FJsonSerializer::Serialize(Object, Writer);
    }
    TArray<TSharedPtr<FJsonValue>> Array;
    return FJsonSerializer::Deserialize(FJsonStringReader::Create(Json), Array) &&
           FJsonSerializer::Serialize(Array, Writer);
}

template <class PrintPolicy>
FString Reformat(const FString& Json, bool& bOutSucceeded)
{
    FString Text;
    bOutSucceeded = FJsonSerializer::Reformat(
        FJsonStringReader::Create(Json), TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Text, 0));
    return Text;
}

TEST(JsonSerializerTest, DeserializeTakesOnlyTheRootKindAskedFor)
{
    const FString ObjectText = TEXT(R"( {"a": [1, {"b": "c"}], "d": true} )");
    const FString ArrayText = TEXT(R"([{"a": 1}, "x", 2.5, null])");

    TSharedPtr<FJsonObject> Object;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FJsonStringReader::Create(ObjectText), Object));
    EXPECT_EQ(Object->Values.Num(), 2);
    const TArray<TSharedPtr<FJsonValue>>& A = Object->GetArrayField(TEXT("a"));
    ASSERT_EQ(A.Num(), 2);
    EXPECT_EQ(A[0]->AsNumber(), 1.0);
    EXPECT_TRUE(A[1]->AsObject()->GetStringField(TEXT("b")).Equals(TEXT("c")));
    EXPECT_TRUE(Object->GetBoolField(TEXT("d")));

    TArray<TSharedPtr<FJsonValue>> Array;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FJsonStringReader::Create(ArrayText), Array));
    ASSERT_EQ(Array.Num(), 4);
    EXPECT_EQ(Array[0]->Type, EJson::Object);
    EXPECT_EQ(Array[1]->Type, EJson::String);
    EXPECT_EQ(Array[2]->Type, EJson::Number);
    EXPECT_EQ(Array[3]->Type, EJson::Null);

    // The other root kind, or a fault anywhere, leaves the output as it was.
    const TSharedPtr<FJsonObject> Previous = MakeShared<FJsonObject>();
    Object = Previous;
    EXPECT_FALSE(FJsonSerializer::Deserialize(FJsonStringReader::Create(ArrayText), Object));
    EXPECT_FALSE(FJsonSerializer::Deserialize(
        FJsonStringReader::Create(FString(TEXT(R"({"a": [1, 2}})"))), Object));
    EXPECT_EQ(Object.Get(), Previous.Get());
    const TArray<TSharedPtr<FJsonValue>> Before = Array;
    EXPECT_FALSE(FJsonSerializer::Deserialize(FJsonStringReader::Create(ObjectText), Array));
    EXPECT_FALSE(FJsonSerializer::Deserialize(
        FJsonStringReader::Create(FString(TEXT(R"([1, 2] 3)"))), Array));
    EXPECT_TRUE(Array == Before);
}

TEST(JsonSerializerTest, ReaderKeepsItsOwnCopyOfTheText)
{
    FString Text = TEXT(R"(["kept"])");
    const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
    Text = TEXT("gone");
    TArray<TSharedPtr<FJsonValue>> Array;
    ASSERT_TRUE(FJsonSerializer::Deserialize(Reader, Array));
    EXPECT_TRUE(Array[0]->AsString().Equals(TEXT("kept")));
}

TEST(JsonSerializerTest, DuplicateNamesKeepTheFirstPlaceAndTheLastValue)
{
    TSharedPtr<FJsonObject> Object;
    ASSERT_TRUE(FJsonSerializer::Deserialize(
        FJsonStringReader::Create(FString(TEXT(R"({"a":1,"b":2,"A":3})"))), Object));
    FString Text;
    ASSERT_TRUE(FJsonSerializer::Serialize(Object, FCondensedWriter::Create(&Text, 0)));
    EXPECT_TRUE(Text.Equals(TEXT(R"({"A":3,"b":2})"))) << JsonTest::ToUtf8(Text);

    // The same in an object large enough for its map to keep a hash table.
    ASSERT_TRUE(FJsonSerializer::Deserialize(
        FJsonStringReader::Create(FString(TEXT(
            R"({"f0":0,"f1":1,"f2":2,"f3":3,"f4":4,"f5":5,"F1":6,"f6":7,"f7":8,"f8":9,"F8":10})"))),
        Object));
    Text.Empty();
    ASSERT_TRUE(FJsonSerializer::Serialize(Object, FCondensedWriter::Create(&Text, 0)));
    EXPECT_TRUE(
        Text.Equals(TEXT(R"({"f0":0,"F1":6,"f2":2,"f3":3,"f4":4,"f5":5,"f6":7,"f7":8,"F8":10})")))
        << JsonTest::ToUtf8(Text);
    EXPECT_EQ(Object->GetNumberField(TEXT("f1")), 6);
}

// Every value of a document is its own, equal numbers, booleans and nulls too: the counts of the
// engine's shared pointers are not atomic, so a value shared by two parts would tie together parts
// that callers hand to different threads.
TEST(JsonSerializerTest, EveryValueIsMadeForItsOnePlace)
{
    TArray<TSharedPtr<FJsonValue>> Array;
    ASSERT_TRUE(FJsonSerializer::Deserialize(
        FJsonStringReader::Create(FString(TEXT(
            R"([1.5, 1.5, -0, 0, true, true, false, false, null, null, {"a": 7, "b": 7}, 7])"))),
        Array));
    ASSERT_EQ(Array.Num(), 12);
    const TSharedPtr<FJsonObject>& Object = Array[10]->AsObject();
    TArray<TSharedPtr<FJsonValue>> Values = Array;
    Values.Add(*Object->Values.Find(TEXT("a")));
    Values.Add(*Object->Values.Find(TEXT("b")));
    for (int32 Index = 0; Index < Values.Num(); ++Index)
    {
        EXPECT_EQ(Values[Index].GetSharedReferenceCount(), 2) << Index; // here and in the document
        for (int32 Other = 0; Other < Index; ++Other)
        {
            EXPECT_NE(Values[Index].Get(), Values[Other].Get()) << Other << " and " << Index;
        }
    }
    EXPECT_EQ(Array[0]->AsNumber(), 1.5);
    EXPECT_TRUE(std::signbit(Array[2]->AsNumber()));
    EXPECT_FALSE(std::signbit(Array[3]->AsNumber()));
    EXPECT_TRUE(Array[5]->AsBool());
    EXPECT_FALSE(Array[7]->AsBool());
    EXPECT_EQ(Array[9]->Type, EJson::Null);
    EXPECT_EQ(Object->GetNumberField(TEXT("b")), 7.0);
}

// Two parts of one document parsed on a worker, each copied and dropped on a thread of its own
// after the document is gone: nothing of one part is reachable from the other (the sanitizer runs
// see a count raced on as a use after free or a leak).
TEST(JsonSerializerTest, DisjointPartsUsedAcrossThreads)
{
    FString Part = TEXT("[");
    for (int32 Index = 0; Index < 2000; ++Index)
    {
        Part += TEXT("true, null, false, 1, 2.5, ");
    }
    Part += TEXT("\"end\"]");
    const FString Text = FString::Printf(TEXT("{\"a\": %s, \"b\": %s}"), *Part, *Part);
    for (int32 Round = 0; Round < 20; ++Round)
    {
        TArray<TSharedPtr<FJsonValue>> A, B;
        std::thread(
            [&]
            {
                TSharedPtr<FJsonObject> Document;
                ASSERT_TRUE(
                    FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Document));
                A = Document->GetArrayField(TEXT("a"));
                B = Document->GetArrayField(TEXT("b"));
            })
            .join();
        ASSERT_EQ(A.Num(), 10001);
        const auto CopyAndDrop = [](TArray<TSharedPtr<FJsonValue>> Elements)
        {
            for (int32 Copy = 0; Copy < 20; ++Copy)
            {
                TArray<TSharedPtr<FJsonValue>> Copied = Elements;
                Copied.Empty();
            }
        };
        std::thread First(CopyAndDrop, MoveTemp(A));
        std::thread Second(CopyAndDrop, MoveTemp(B));
        First.join();
        Second.join();
    }
}

// Parsed documents grown on another thread while the parsing thread parses the next: a block that
// grows takes its own bytes along and reads none of the blocks made beside it since (the thread
// sanitizer's run sees such a read as a race with their writes).
TEST(JsonSerializerTest, PartsGrownAcrossThreadsWhileParsing)
{
    FString Text = TEXT("[");
    for (int32 Index = 0; Index < 200; ++Index)
    {
        Text += FString::Printf(TEXT("{\"id\": %d, \"name\": \"item %d\"},"), Index, Index);
    }
    Text += TEXT("{\"id\": 200, \"name\": \"item 200\"}]");
    constexpr int32 NumDocuments = 100;
    std::vector<TArray<TSharedPtr<FJsonValue>>> Documents(NumDocuments);
    std::atomic<int32> NumParsed{0};
    std::atomic<int32> NumGrown{0};
    std::thread Parser(
        [&]
        {
            for (int32 Index = 0; Index < NumDocuments; ++Index)
            {
                FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Documents[Index]);
                // Handed on once the one before is grown, so that this parse ran beside it.
                while (NumGrown.load(std::memory_order_acquire) < Index)
                {
                    std::this_thread::yield();
                }
                NumParsed.store(Index + 1, std::memory_order_release);
            }
        });
    for (int32 Index = 0; Index < NumDocuments; ++Index)
    {
        while (NumParsed.load(std::memory_order_acquire) <= Index)
        {
            std::this_thread::yield();
        }
        TArray<TSharedPtr<FJsonValue>>& Document = Documents[Index];
        ASSERT_EQ(Document.Num(), 201);
        const TSharedPtr<FJsonObject> Last = Document.Last()->AsObject();
        Last->SetStringField(TEXT("grown"), TEXT("on another thread"));
        Document.Add(MakeShared<FJsonValueNumber>(Index)); // the document's last block grows
        EXPECT_TRUE(Last->GetStringField(TEXT("name")).Equals(TEXT("item 200")));
        EXPECT_EQ(Last->GetNumberField(TEXT("id")), 200);
        EXPECT_EQ(Last->Values.Num(), 3);
        EXPECT_EQ(Document[200]->AsObject(), Last);
        EXPECT_EQ(Document.Last()->AsNumber(), Index);
        Document.Empty();
        NumGrown.store(Index + 1, std::memory_order_release);
    }
    Parser.join();
}

// A repeated field name drops the value (or the container) it held, and nothing else: the same
// number later in the document is a value of its own (the sanitizer runs would see a destroyed one
// handed out again).
TEST(JsonSerializerTest, NumbersDroppedByARepeatedNameAreNotHandedOutAgain)
{
    for (const TCHAR* Text :
         {TEXT(R"([{"a": 4.5, "a": 1}, 4.5, 4.5])"), TEXT(R"([{"a": [[4.5]], "a": 1}, 4.5, 4.5])")})
    {
        SCOPED_TRACE(JsonTest::ToUtf8(Text));
        TArray<TSharedPtr<FJsonValue>> Array;
        ASSERT_TRUE(FJsonSerializer::Deserialize(FJsonStringReader::Create(FString(Text)), Array));
        ASSERT_EQ(Array.Num(), 3);
        EXPECT_EQ(Array[0]->AsObject()->GetNumberField(TEXT("a")), 1.0);
        EXPECT_EQ(Array[1]->AsNumber(), 4.5);
        EXPECT_NE(Array[1].Get(), Array[2].Get());
        EXPECT_EQ(Array[2]->AsNumber(), 4.5);
        EXPECT_EQ(Array[1].GetSharedReferenceCount(), 1);
    }
}

// A thread's parses reuse the builder's memory; no value of one parse, finished or failed, may be
// held past it or turn up in the next one.
TEST(JsonSerializerTest, ParsesKeepNoValueOfEarlierParses)
{
    FString Many = TEXT("[");
    for (int32 Index = 0; Index < 5000; ++Index)
    {
        Many += FString::Printf(TEXT("%d.5,"), Index);
    }
    Many += TEXT("4.5]");
    const auto ExpectOnlyHeldByTheArray = [](const TArray<TSharedPtr<FJsonValue>>& Array)
    {
        for (const TSharedPtr<FJsonValue>& Value : Array)
        {
            ASSERT_EQ(Value.GetSharedReferenceCount(), 1) << Value->AsNumber();
        }
    };
    const auto ParseOnThisThread = [&]
    {
        TArray<TSharedPtr<FJsonValue>> Array;
        ASSERT_TRUE(FJsonSerializer::Deserialize(FJsonStringReader::Create(Many), Array));
        ASSERT_EQ(Array.Num(), 5001);
        EXPECT_EQ(Array[4999]->AsNumber(), 4999.5);
        ExpectOnlyHeldByTheArray(Array);

        // A fault deep inside leaves values of every kind waiting on the stacks.
        ASSERT_FALSE(FJsonSerializer::Deserialize(
            FJsonStringReader::Create(FString(TEXT(R"([4.5, {"a": [4.5, "x", {"b": 4.5 ]}])"))),
            Array));
        ASSERT_TRUE(FJsonSerializer::Deserialize(
            FJsonStringReader::Create(FString(TEXT(R"([4.5, {"a": 4.5}, "y"])"))), Array));
        ASSERT_EQ(Array.Num(), 3);
        EXPECT_EQ(Array[0].GetSharedReferenceCount(), 1);
        EXPECT_TRUE(Array[2]->AsString().Equals(TEXT("y")));
    };
    ParseOnThisThread();
    std::vector<std::thread> Threads;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Threads.emplace_back(ParseOnThisThread);
    }
    for (std::thread& Thread : Threads)
    {
        Thread.join();
    }
}

/// Resident bytes of the process.
int64 ResidentBytes()
{
    std::ifstream Statm("/proc/self/statm");
    int64 Pages = 0, Resident = 0;
    Statm >> Pages >> Resident;
    return Resident * sysconf(_SC_PAGESIZE);
}

// A small part kept from each of many documents costs about what it holds, not what its document
// held around it, and may be freed on a thread other than the parse's.
TEST(JsonSerializerTest, KeptPartOfEachDocumentCostsWhatItHolds)
{
    if (TESSEL_TEST_SANITIZED)
    {
        GTEST_SKIP() << "a sanitizer keeps freed blocks aside, so resident memory says nothing";
    }
    FString Text = TEXT("{\"keep\": {\"n\": \"x\"}, \"items\": [");
    for (int32 Index = 0; Index < 2800; ++Index)
    {
        Text +=
            FString::Printf(TEXT("{\"id\": %d, \"name\": \"item %d\", \"tags\": [\"a\", %d.25]},"),
                            Index, Index, Index);
    }
    Text += TEXT("{}]}");
    ASSERT_GT(Text.Len(), 150000);
    constexpr int32 NumDocuments = 2000;
    TArray<TSharedPtr<FJsonObject>> Kept;
    Kept.Reserve(NumDocuments);
    int64 Before = 0;
    for (int32 Index = 0; Index < NumDocuments; ++Index)
    {
        TSharedPtr<FJsonObject> Document;
        ASSERT_TRUE(FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Document));
        Kept.Add(Document->GetObjectField(TEXT("keep")));
        if (Index == 0)
        {
            Document.Reset();
            Before = ResidentBytes(); // with one document's memory at hand for the next
        }
    }
    const int64 PerKept = (ResidentBytes() - Before) / NumDocuments;
    EXPECT_LT(PerKept, 16 * 1024) << "bytes resident per kept value";
    std::thread(
        [Kept = MoveTemp(Kept)]() mutable
        {
            for (const TSharedPtr<FJsonObject>& Object : Kept)
            {
                ASSERT_TRUE(Object->GetStringField(TEXT("n")).Equals(TEXT("x")));
            }
            Kept.Empty();
        })
        .join();
}

/// Exits with 0 when, in a process whose address space is limited to what it holds now and Limit
/// more, a document parses and FMemory serves a large block while half of Limit stays free for
/// memory the process maps by other means.
[[noreturn]] void ParseUnderAnAddressSpaceLimit(const FString& Text, SIZE_T Limit)
{
    std::ifstream Statm("/proc/self/statm");
    SIZE_T Pages = 0;
    Statm >> Pages;
    const SIZE_T Total = Pages * static_cast<SIZE_T>(sysconf(_SC_PAGESIZE)) + Limit;
    const rlimit Rlimit{Total, Total};
    if (setrlimit(RLIMIT_AS, &Rlimit) != 0)
    {
        std::_Exit(2);
    }
    TSharedPtr<FJsonObject> Document;
    if (!FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Document))
    {
        std::_Exit(3);
    }
    void* Large = FMemory::Malloc(Limit / 8);
    void* Others = mmap(nullptr, Limit / 2, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    const bool bOthersMapped = Others != MAP_FAILED;
    FMemory::Free(Large);
    std::_Exit(bOthersMapped ? 0 : 1);
}

// A larger limit never fails what a smaller one runs: the allocator reserves no range that takes
// most of what the limit allows, whatever the limit.
TEST(JsonSerializerDeathTest, AddressSpaceLimitsLeaveHalfToOthers)
{
    if (TESSEL_TEST_SANITIZED)
    {
        GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than any limit here";
    }
    FString Text = TEXT("{\"items\": [");
    for (int32 Index = 0; Index < 20000; ++Index)
    {
        Text += FString::Printf(TEXT("{\"id\": %d, \"name\": \"item %d\"},"), Index, Index);
    }
    Text += TEXT("{}]}");
    // A fresh process for each limit, so each sets its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const SIZE_T Megabytes : {256, 1036, 1044, 1052, 4110, 4120, 16400, 65600})
    {
        EXPECT_EXIT(ParseUnderAnAddressSpaceLimit(Text, Megabytes << 20),
                    testing::ExitedWithCode(0), "")
            << Megabytes << " MB";
    }
}

// Text printed and read again gives the same text: the reader and the writers agree on every
// string and number they exchange.
TEST(JsonSerializerTest, PrintedTextReadsBackToTheSameText)
{
    const TCHAR* Documents[] = {
        TEXT(R"({"name":"Tessel","tags":["a","\u0000\u001f\"\\"],"n":[0.1,-0,1e-300,5e-324,)"
             R"(1.7976931348623157e308,123456789],"nested":{"deeper":[[[]],{}]},"\ud800":null})"),
        TEXT(R"([true,false,null,"\ud83d\ude00",[1,[2,[3]]]])"),
    };
    for (const TCHAR* Document : Documents)
    {
        SCOPED_TRACE(JsonTest::ToUtf8(Document));
        FString Pretty;
        ASSERT_TRUE(ParseAndPrint<TPrettyJsonPrintPolicy<TCHAR>>(Document, Pretty));
        FString PrettyAgain;
        ASSERT_TRUE(ParseAndPrint<TPrettyJsonPrintPolicy<TCHAR>>(Pretty, PrettyAgain));
        EXPECT_TRUE(PrettyAgain.Equals(Pretty)) << JsonTest::ToUtf8(PrettyAgain);
        FString Condensed;
        ASSERT_TRUE(ParseAndPrint<TCondensedJsonPrintPolicy<TCHAR>>(Pretty, Condensed));
        FString CondensedAgain;
        ASSERT_TRUE(ParseAndPrint<TCondensedJsonPrintPolicy<TCHAR>>(Condensed, CondensedAgain));
        EXPECT_TRUE(CondensedAgain.Equals(Condensed)) << JsonTest::ToUtf8(CondensedAgain);
    }
}

TEST(JsonSerializerTest, ReformatGivesTheTextOfDocumentThenPrint)
{
    const TCHAR* Documents[] = {
        TEXT(R"({"a":[1,"x",{"b":[]},[2,3],null,true],"c":{},"d":"\t"})"),
        TEXT(R"([[],{},[{"k":-1.5e300}],"s",0])"),
        TEXT("{}"),
    };
    for (const TCHAR* Document : Documents)
    {
        SCOPED_TRACE(JsonTest::ToUtf8(Document));
        bool bReformatted = false;
        FString Expected;
        ASSERT_TRUE(ParseAndPrint<TPrettyJsonPrintPolicy<TCHAR>>(Document, Expected));
        EXPECT_TRUE(
            Reformat<TPrettyJsonPrintPolicy<TCHAR>>(Document, bReformatted).Equals(Expected));
        EXPECT_TRUE(bReformatted);
        ASSERT_TRUE(ParseAndPrint<TCondensedJsonPrintPolicy<TCHAR>>(Document, Expected));
        EXPECT_TRUE(
            Reformat<TCondensedJsonPrintPolicy<TCHAR>>(Document, bReformatted).Equals(Expected));
        EXPECT_TRUE(bReformatted);
    }

    // Without a document nothing merges a repeated name.
    bool bRepeated = false;
    EXPECT_TRUE(Reformat<TCondensedJsonPrintPolicy<TCHAR>>(TEXT(R"({"a":1,"A":2})"), bRepeated)
                    .Equals(TEXT(R"({"a":1,"A":2})")));
    EXPECT_TRUE(bRepeated);

    // A fault ends the reformatting with the text written up to it.
    bool bReformatted = true;
    const FString Partial =
        Reformat<TCondensedJsonPrintPolicy<TCHAR>>(TEXT(R"({"a":[1,2 3]})"), bReformatted);
    EXPECT_FALSE(bReformatted);
    EXPECT_TRUE(Partial.Equals(TEXT(R"({"a":[1,2)"))) << JsonTest::ToUtf8(Partial);
}

// The benchmark corpus holds real documents of every common shape; both paths must agree on all.
TEST(JsonSerializerTest, ReformatAgreesWithDocumentThenPrintOnTheBenchmarkCorpus)
{
    const std::vector<std::filesystem::path> Files = JsonTest::SharedJsonFiles("bench/data");
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared benchmark documents are not there";
    }
    for (const std::filesystem::path& File : Files)
    {
        SCOPED_TRACE(File.filename().string());
        const FString Json = JsonTest::FromUtf8(TesselTest::ReadFileBytes(File));
        FString Expected;
        ASSERT_TRUE(ParseAndPrint<TPrettyJsonPrintPolicy<TCHAR>>(Json, Expected));
        bool bReformatted = false;
        const FString Reformatted = Reformat<TPrettyJsonPrintPolicy<TCHAR>>(Json, bReformatted);
        EXPECT_TRUE(bReformatted);
        EXPECT_TRUE(Reformatted.Equals(Expected));
        // And the printed text is a fixed point of parse and print.
        FString Again;
        ASSERT_TRUE(ParseAndPrint<TPrettyJsonPrintPolicy<TCHAR>>(Expected, Again));
        EXPECT_TRUE(Again.Equals(Expected));
    }
}

TEST(JsonSerializerTest, DocumentOfTheMaximumDepthParsesPrintsAndIsDestroyed)
{
    TArray<TSharedPtr<FJsonValue>> Root;
    ASSERT_TRUE(FJsonSerializer::Deserialize(
        FJsonStringReader::Create(JsonTest::NestedArrays(JsonMaxNestingDepth)), Root));
    FString Condensed;
    ASSERT_TRUE(FJsonSerializer::Serialize(Root, FCondensedWriter::Create(&Condensed, 0)));
    EXPECT_TRUE(Condensed.Equals(JsonTest::NestedArrays(JsonMaxNestingDepth)));
    FString Pretty;
    ASSERT_TRUE(FJsonSerializer::Serialize(Root, TJsonWriterFactory<>::Create(&Pretty)));
    // Each level opens on a line of its own; the innermost is empty, so it closes on that line.
    FString Expected = TEXT("[");
    for (int32 Level = 1; Level < JsonMaxNestingDepth; ++Level)
    {
        Expected.AppendChar('\n');
        for (int32 Tab = 0; Tab < Level; ++Tab)
        {
            Expected.AppendChar('\t');
        }
        Expected.AppendChar('[');
    }
    Expected.AppendChar(']');
    for (int32 Level = JsonMaxNestingDepth - 2; Level >= 0; --Level)
    {
        Expected.AppendChar('\n');
        for (int32 Tab = 0; Tab < Level; ++Tab)
        {
            Expected.AppendChar('\t');
        }
        Expected.AppendChar(']');
    }
    EXPECT_TRUE(Pretty.Equals(Expected));
    Root.Empty();

    // Objects inside objects, the other shape of nesting.
    FString Objects;
    for (int32 Level = 1; Level < JsonMaxNestingDepth; ++Level)
    {
        Objects += TEXT("{\"a\":");
    }
    Objects += TEXT("{}");
    for (int32 Level = 1; Level < JsonMaxNestingDepth; ++Level)
    {
        Objects += TEXT("}");
    }
    TSharedPtr<FJsonObject> Object;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FJsonStringReader::Create(Objects), Object));
    FString Printed;
    ASSERT_TRUE(FJsonSerializer::Serialize(Object, FCondensedWriter::Create(&Printed, 0)));
    EXPECT_TRUE(Printed.Equals(Objects));
}

TEST(JsonSerializerTest, OverlyDeepTextIsRefusedCleanly)
{
    for (const int32 Depth : {JsonMaxNestingDepth + 1, 100000, 1000000})
    {
        SCOPED_TRACE(Depth);
        FString Open;
        Open.Reserve(Depth);
        for (int32 Level = 0; Level < Depth; ++Level)
        {
            Open.AppendChar('[');
        }
        const TSharedRef<TJsonReader<TCHAR>> Reader = FJsonStringReader::Create(Open);
        TArray<TSharedPtr<FJsonValue>> Array;
        EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Array));
        EXPECT_EQ(Reader->GetErrorKind(), EJsonParseError::TooDeep);
    }
}

// A document deeper than any text may be, built by a caller: printing must not recurse either.
TEST(JsonSerializerTest, PrintsABuiltDocumentDeeperThanTheReaderAccepts)
{
    constexpr int32 Depth = 1000000;
    TArray<TSharedPtr<FJsonValue>> Root;
    for (int32 Level = 1; Level < Depth; ++Level)
    {
        Root = {MakeShared<FJsonValueArray>(MoveTemp(Root))};
    }
    FString Text;
    ASSERT_TRUE(FJsonSerializer::Serialize(Root, FCondensedWriter::Create(&Text, 0)));
    EXPECT_EQ(Text.Len(), 2 * Depth);
    EXPECT_EQ(Text[Depth - 1], '[');
    EXPECT_EQ(Text[Depth], ']');
}

TEST(JsonSerializerTest, RoundTripFilesParseWithTheRightValues)
{
    const std::vector<std::filesystem::path> Files =
        JsonTest::SharedJsonFiles("conformance/roundtrip");
    if (Files.empty())
    {
        GTEST_SKIP() << "the shared round-trip files are not there";
    }
    for (const std::filesystem::path& File : Files)
    {
        SCOPED_TRACE(File.filename().string());
        const std::string Bytes = TesselTest::ReadFileBytes(File);
        FString Condensed;
        ASSERT_TRUE(
            ParseAndPrint<TCondensedJsonPrintPolicy<TCHAR>>(JsonTest::FromUtf8(Bytes), Condensed));
        const bool bSingleNumber = Bytes.size() > 2 && Bytes.front() == '[' &&
                                   Bytes.back() == ']' && Bytes[1] != '"' && Bytes[1] != 'n' &&
                                   Bytes[1] != 't' && Bytes[1] != 'f' &&
                                   Bytes.find(',') == std::string::npos;
        if (!bSingleNumber)
        {
            // No number text is involved, so the condensed writer gives the file back.
            EXPECT_EQ(JsonTest::ToUtf8(Condensed), Bytes);
            continue;
        }
        // "%.17g" and double precision change how some numbers look, not what they are.
        TArray<TSharedPtr<FJsonValue>> Elements;
        ASSERT_TRUE(FJsonSerializer::Deserialize(
            FJsonStringReader::Create(JsonTest::FromUtf8(Bytes)), Elements));
        const std::string Literal = Bytes.substr(1, Bytes.size() - 2);
        const double Expected = std::strtod(Literal.c_str(), nullptr);
        const double Actual = Elements[0]->AsNumber();
        EXPECT_EQ(std::memcmp(&Actual, &Expected, sizeof(double)), 0) << Literal;
    }
}
} // namespace
