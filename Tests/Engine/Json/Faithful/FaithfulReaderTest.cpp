// The engine-faithful reader: what the 4.25 reader accepts beyond RFC 8259, how it words its
// faults, how deep it reads, and how it drives an archive.

#include "../JsonTestHelpers.h"
#include "Dom/JsonObject.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using FCondensedFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

/// The document the reader makes of Text, printed condensed, or the reader's error message.
std::string ReadBack(const TSharedRef<TJsonReader<TCHAR>>& Reader, bool bArrayRoot)
{
    FString Out;
    bool bRead;
    if (bArrayRoot)
    {
        TArray<TSharedPtr<FJsonValue>> Array;
        // The && matters: the array is printed only after a successful read, so a parse failure
        // goes straight to the error message below.
        bRead = FJsonSerializer::Deserialize(Reader, Array) &&
                FJsonSerializer::Serialize(Array, FCondensedFactory::Create(&Out));
    }
    else
    {
        TSharedPtr<FJsonObject> Object;
        // ToSharedRef needs a valid pointer, which is why it must come after the read has
        // succeeded.
        bRead = FJsonSerializer::Deserialize(Reader, Object) &&
                FJsonSerializer::Serialize(Object.ToSharedRef(), FCondensedFactory::Create(&Out));
    }
    return bRead ? JsonTest::ToUtf8(Out) : "error: " + JsonTest::ToUtf8(Reader->GetErrorMessage());
}

// One text, the kind of root to ask the reader for, and either the condensed reprint or the error
// message with its position.
struct FReaderCase
{
    const char16_t* Text;
    bool bArrayRoot;
    const char* Expected;
};

// A trailing comma is accepted in an array but not in an object, where a field name must follow:
// in {"a": 1,} the fault is at the ninth character, the closing brace. Either closing bracket ends
// whichever container is open, so "[}" reads as an empty array. "a" and "A" are one field, keeping
// the later spelling and value. 1e999 exceeds the range of a double and becomes infinity, which is
// printed as inf.
const FReaderCase ReaderCases[] = {
    {u"[TRUE, False, nULL, true]", true, "[true,false,null,true]"},
    {u"[\"a\tb\nc\x01\"]", true, "[\"a\\tb\\nc\\u0001\"]"},
    {u"[1,]", true, "[1]"},
    {u"[1, 2 ,\n]", true, "[1,2]"},
    {u"[}", true, "[]"},
    {u"{]", false, "{}"},
    {u"{\"a\": [1, 2}}", false, "{\"a\":[1,2]}"},
    {u"[{\"a\": 1]]", true, "[{\"a\":1}]"},
    {u"{\"a\": 1, \"A\": 2}", false, "{\"A\":2}"},
    {u"{\"a\": 1,}", false, "error: Expected a field name in quotes. Line: 1 Ch: 9"},
    {u"", false, "error: Null Stream Line: 1 Ch: 1"},
    {u"5", true, "error: Invalid Json Token. Line: 1 Ch: 1"},
    {u"\uFEFF{}", false, "error: Invalid Json Token. Line: 1 Ch: 1"},
    {u"{} x", false, "error: Unexpected additional input found. Line: 1 Ch: 4"},
    {u"[\"\\q\"]", true, "error: Bad Json escaped char. Line: 1 Ch: 3"},
    {u"[tru]", true, "error: Invalid Json Token. Line: 1 Ch: 2"},
    {u"[1e999]", true, "[inf]"},
};

TEST(FaithfulReaderTest, ReadsAsTheEngineReads)
{
    for (const FReaderCase& Case : ReaderCases)
    {
        EXPECT_EQ(ReadBack(TJsonReaderFactory<TCHAR>::Create(FString(Case.Text)), Case.bArrayRoot),
                  Case.Expected)
            << JsonTest::ToUtf8(FString(Case.Text));
    }
}

// Nested(2) gives "[[]]"; the innermost array is empty, which is how the walk in the next test
// recognises the bottom.
FString Nested(int32 Depth)
{
    FString Text;
    for (int32 Level = 0; Level < Depth; ++Level)
    {
        Text += TEXT("[");
    }
    for (int32 Level = 0; Level < Depth; ++Level)
    {
        Text += TEXT("]");
    }
    return Text;
}

TEST(FaithfulReaderTest, HasNoDepthLimit)
{
    TArray<TSharedPtr<FJsonValue>> Array;
    ASSERT_TRUE(
        FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Nested(2000)), Array));
    // Array itself stands for the outermost bracket, so the walk starts at the second level with
    // Depth 1 and ends at 1999 for 2000 brackets. The raw pointer is valid because Array owns the
    // whole tree.
    const FJsonValue* Value = Array[0].Get();
    int32 Depth = 1;
    while (Value->AsArray().Num() != 0)
    {
        Value = Value->AsArray()[0].Get();
        ++Depth;
    }
    EXPECT_EQ(Depth, 2000 - 1);
}

TEST(FaithfulReaderTest, DestroyingAVeryDeepDocumentRecursesUntilTheStackRunsOut)
{
    // Makes the child process start the test program afresh and run just this test, instead of
    // continuing from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so its crash is the expected result and does not end
    // the test run.
    EXPECT_DEATH(
        {
            TSharedPtr<FJsonValue> Chain = MakeShared<FJsonValueNull>();
            for (int32 Level = 0; Level < 1000000; ++Level)
            {
                Chain = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{Chain});
            }
            Chain.Reset();
        },
        "");
}

/// A text in memory read through the archive protocol, logging each call. With bPositions false it
/// keeps FArchive's defaults for Tell, Seek and AtEnd.
class FLoggingArchive final : public FArchive
{
public:
    FLoggingArchive(const FString& InText, bool bInPositions)
        : Text(InText), bPositions(bInPositions)
    {
    }

    // Length counts bytes while Position counts characters, hence the division. A read past the
    // end sets the archive's error and leaves both the buffer and the position as they were.
    void Serialize(void* V, int64 Length) override
    {
        // Logged before the bounds check, so a failed read appears in the log as well.
        Log += "S" + std::to_string(Length) + " ";
        const int64 Units = Length / static_cast<int64>(sizeof(TCHAR));
        if (Position + Units > Text.Len())
        {
            SetError();
            return;
        }
        FMemory::Memcpy(V, *Text + Position, static_cast<SIZE_T>(Length));
        Position += Units;
    }
    int64 TotalSize() override { return Text.Len() * static_cast<int64>(sizeof(TCHAR)); }
    // Archive positions are in bytes, so the character index is scaled up here and scaled down
    // again in Seek.
    int64 Tell() override
    {
        return bPositions ? Position * static_cast<int64>(sizeof(TCHAR)) : FArchive::Tell();
    }
    void Seek(int64 InPos) override
    {
        // The request is logged even when bPositions is false and the position does not move.
        Log += "K" + std::to_string(InPos) + " ";
        if (bPositions)
        {
            Position = InPos / static_cast<int64>(sizeof(TCHAR));
        }
    }
    bool AtEnd() override
    {
        Log += "E ";
        // The base version works from Tell and TotalSize. With the default Tell, which reports no
        // position, it never answers true.
        return FArchive::AtEnd();
    }

    std::string Log;

private:
    FString Text;
    // Counted in TCHAR units, not bytes.
    int64 Position = 0;
    bool bPositions;
};

TEST(FaithfulReaderTest, ReadsAnArchiveAUnitAtATimeAndStepsBackAfterAWord)
{
    FLoggingArchive Archive(TEXT("[12,\"a\"]"), true);
    EXPECT_EQ(ReadBack(TJsonReaderFactory<TCHAR>::Create(&Archive), true), "[12,\"a\"]");
    // Each unit after asking whether the archive is at its end: '[', '1', '2', ',' (stepped back
    // over), ',' again, '"', 'a', '"', ']', then the end.
    EXPECT_EQ(Archive.Log, "E E S2 E E S2 E S2 E S2 K6 E E S2 E E S2 E S2 E S2 E E S2 E E ");
}

// Both texts are valid JSON, so the failures come from the archive alone. "[1]" loses its closing
// bracket while the number is being ended, and the nine characters of the object are followed by a
// search for more input at character 10.
TEST(FaithfulReaderTest, AnArchiveWithTheDefaultPositionsFailsEveryRead)
{
    const struct
    {
        const char16_t* Text;
        bool bArrayRoot;
        const char* Expected;
    } Cases[] = {
        // The unit after the number is lost to the Seek that does nothing.
        {u"[1]", true, "error: Unexpected end of text. Line: 1 Ch: 3"},
        // AtEnd never comes, so the engine takes what follows the root for more input.
        {u"{\"a\":\"b\"}", false, "error: Unexpected additional input found. Line: 1 Ch: 10"},
    };
    for (const auto& Case : Cases)
    {
        FLoggingArchive Archive(FString(Case.Text), false);
        EXPECT_EQ(ReadBack(TJsonReaderFactory<TCHAR>::Create(&Archive), Case.bArrayRoot),
                  Case.Expected);
    }
}
} // namespace
