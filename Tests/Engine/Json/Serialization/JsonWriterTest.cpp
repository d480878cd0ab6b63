// The writer: the pretty layout byte for byte, the condensed layout, escapes and numbers, and the
// checks that keep a document well formed.

#include "Serialization/JsonWriter.h"
#include "../JsonTestHelpers.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Serializes a parsed root through the given print policy and returns the text. Serialize closes
// the writer here, since its last argument is left out, so Text is filled on return. Root is
// dereferenced at once and must not be null; a root whose type is not Object is taken for an
// array.
template <class PrintPolicy>
FString Print(const TSharedPtr<FJsonValue>& Root)
{
    FString Text;
    const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>> Writer =
        TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Text);
    const bool bWritten = Root->Type == EJson::Object
                              ? FJsonSerializer::Serialize(Root->AsObject(), Writer)
                              : FJsonSerializer::Serialize(Root->AsArray(), Writer);
    EXPECT_TRUE(bWritten);
    return Text;
}

// Tries the text as an object first and as an array second, since the cases hold both kinds of
// root. Text that is neither gives null, which callers have to check before they pass the result
// to Print.
TSharedPtr<FJsonValue> Parse(const FString& Json)
{
    TSharedPtr<FJsonObject> Object;
    if (FJsonSerializer::Deserialize(FJsonStringReader::Create(Json), Object))
    {
        return MakeShared<FJsonValueObject>(Object);
    }
    TArray<TSharedPtr<FJsonValue>> Array;
    // A new reader is needed because the first try may already have consumed part of the text.
    if (FJsonSerializer::Deserialize(FJsonStringReader::Create(Json), Array))
    {
        return MakeShared<FJsonValueArray>(Array);
    }
    return nullptr;
}

// One document with the text expected from each policy. When Condensed is null, Json is input and
// expected output at once, so such a row must have no space between tokens.
struct FLayoutCase
{
    const TCHAR* Json;
    const TCHAR* Pretty;
    const TCHAR* Condensed; // null: the same as Json
};

TEST(JsonWriterTest, PrettyAndCondensedLayouts)
{
    SKIP_IF_ENGINE_FAITHFUL();
    // An object breaks its lines even when empty, while an empty array stays []. Numbers, booleans
    // and nulls share a line inside an array; strings, objects and arrays each start a new one. An
    // object as a field value opens on the line below its name, an array on the same line. With 17
    // significant digits, the 18-digit 123456789012345678 becomes 1.2345678901234568e+17. The
    // escape \/ is read as a plain slash and written back without its backslash.
    const FLayoutCase Cases[] = {
        {TEXT(R"({})"), TEXT("{\n}"), nullptr},
        {TEXT(R"([])"), TEXT("[]"), nullptr},
        {TEXT(R"({"a":1})"), TEXT("{\n\t\"a\": 1\n}"), nullptr},
        {TEXT(R"({"a":{}})"), TEXT("{\n\t\"a\":\n\t{\n\t}\n}"), nullptr},
        {TEXT(R"({"a":[]})"), TEXT("{\n\t\"a\": []\n}"), nullptr},
        {TEXT(R"({"a":[[]]})"), TEXT("{\n\t\"a\": [\n\t\t[]\n\t]\n}"), nullptr},
        {TEXT(R"({"a":{"b":{"c":null}}})"),
         TEXT("{\n\t\"a\":\n\t{\n\t\t\"b\":\n\t\t{\n\t\t\t\"c\": null\n\t\t}\n\t}\n}"), nullptr},
        {TEXT(R"({"s":"x","n":-2.5,"t":true,"f":false,"z":null})"),
         TEXT("{\n\t\"s\": \"x\",\n\t\"n\": -2.5,\n\t\"t\": true,\n\t\"f\": false,\n\t\"z\": "
              "null\n}"),
         nullptr},
        {TEXT(R"([1,2,3])"), TEXT("[ 1, 2, 3 ]"), nullptr},
        {TEXT(R"([true,false,null])"), TEXT("[ true, false, null ]"), nullptr},
        {TEXT(R"([[1,2],[3],[]])"), TEXT("[\n\t[ 1, 2 ],\n\t[ 3 ],\n\t[]\n]"), nullptr},
        {TEXT(R"(["a","b"])"), TEXT("[\n\t\"a\",\n\t\"b\"\n]"), nullptr},
        // A short value after a string goes on a new line; after another short value it does not.
        {TEXT(R"([1,"a",2,3,"b"])"), TEXT("[ 1,\n\t\"a\",\n\t2, 3,\n\t\"b\"\n]"), nullptr},
        {TEXT(R"([{},{"a":[1]}])"), TEXT("[\n\t{\n\t},\n\t{\n\t\t\"a\": [ 1 ]\n\t}\n]"), nullptr},
        {TEXT(R"([{"a":1},2,[3]])"), TEXT("[\n\t{\n\t\t\"a\": 1\n\t},\n\t2,\n\t[ 3 ]\n]"), nullptr},
        {TEXT(R"({"a":[{"b":[]}]})"), TEXT("{\n\t\"a\": [\n\t\t{\n\t\t\t\"b\": []\n\t\t}\n\t]\n}"),
         nullptr},
        // Numbers are "%.17g"; magnitudes the reader took to infinity have no JSON form.
        {TEXT(R"([0.1,1e40,-0,42,-7,1.5e-7,1e17,123456789012345678,1e400,-1e400])"),
         TEXT("[ 0.10000000000000001, 1e+40, -0, 42, -7, 1.4999999999999999e-07, 1e+17, "
              "1.2345678901234568e+17, null, null ]"),
         TEXT("[0.10000000000000001,1e+40,-0,42,-7,1.4999999999999999e-07,1e+17,"
              "1.2345678901234568e+17,null,null]")},
        {TEXT(R"(["\"\\\/\b\f\n\r\t\u0001\u001f\u007f\u00e9\u2028"])"),
         TEXT("[\n\t\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\u00e9\u2028\"\n]"),
         TEXT("[\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\u00e9\u2028\"]")},
        {TEXT(R"({"a\"b\n":1})"), TEXT("{\n\t\"a\\\"b\\n\": 1\n}"), nullptr},
    };
    for (const FLayoutCase& Case : Cases)
    {
        SCOPED_TRACE(JsonTest::ToUtf8(Case.Json));
        const TSharedPtr<FJsonValue> Root = Parse(Case.Json);
        ASSERT_TRUE(Root.IsValid());
        const FString Pretty = Print<TPrettyJsonPrintPolicy<TCHAR>>(Root);
        EXPECT_TRUE(Pretty.Equals(Case.Pretty)) << JsonTest::ToUtf8(Pretty);
        const FString Condensed = Print<TCondensedJsonPrintPolicy<TCHAR>>(Root);
        EXPECT_TRUE(Condensed.Equals(Case.Condensed ? Case.Condensed : Case.Json))
            << JsonTest::ToUtf8(Condensed);
    }
}

// Runs without escapes are found several characters at a time: every character that needs one is
// escaped at every offset of two steps and a tail, between neighbours that need none.
TEST(JsonWriterTest, EscapesEveryCharacterThatNeedsOneAtEveryOffset)
{
    struct FEscape
    {
        TCHAR Char;
        const TCHAR* Escaped;
    };
    const FEscape Escapes[] = {
        {'"', TEXT("\\\"")}, {'\\', TEXT("\\\\")},    {'\n', TEXT("\\n")},
        {'\t', TEXT("\\t")}, {0x01, TEXT("\\u0001")}, {0x1F, TEXT("\\u001f")},
        {'\b', TEXT("\\b")}, {'\f', TEXT("\\f")},     {'\r', TEXT("\\r")}};
    // These must pass through unchanged. 0x20 is the first code above the control range. 0x225C is
    // made of the bytes 0x22 and 0x5C, the codes of quote and backslash, and 0x8022 ends in 0x22,
    // so a search by bytes instead of whole characters would stop on them wrongly.
    const TCHAR Fillers[] = {'a', 0x20, 0x7F, 0x225C, 0x8022, 0xFFFF};
    for (const FEscape& Escape : Escapes)
    {
        for (const TCHAR Filler : Fillers)
        {
            // With Before at 0 the escaped character touches both quotes; at 19 it stands in the
            // middle of a string of 39 characters.
            for (int32 Before = 0; Before < 20; ++Before)
            {
                SCOPED_TRACE(testing::Message()
                             << "char " << static_cast<int32>(Escape.Char) << ", filler "
                             << static_cast<int32>(Filler) << ", " << Before << " before");
                FString Run;
                for (int32 Index = 0; Index < Before; ++Index)
                {
                    Run.AppendChar(Filler);
                }
                FString Value = Run;
                Value.AppendChar(Escape.Char);
                Value += Run;
                TArray<TSharedPtr<FJsonValue>> Array = {MakeShared<FJsonValueString>(Value)};
                const FString Printed =
                    Print<TCondensedJsonPrintPolicy<TCHAR>>(MakeShared<FJsonValueArray>(Array));
                EXPECT_TRUE(Printed.Equals(TEXT("[\"") + Run + Escape.Escaped + Run + TEXT("\"]"),
                                           ESearchCase::CaseSensitive));
            }
        }
    }
}

TEST(JsonWriterTest, NonFiniteNumbersAndNullPointersAreWrittenAsNull)
{
    SKIP_IF_ENGINE_FAITHFUL();
    const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetNumberField(TEXT("nan"), std::numeric_limits<double>::quiet_NaN());
    Object->SetNumberField(TEXT("inf"), -std::numeric_limits<double>::infinity());
    // A field set to a null pointer keeps its place in the object and is written as null, not
    // dropped.
    Object->SetField(TEXT("none"), nullptr);
    // Two ways for an element to be missing: a null value pointer, and an object value whose inner
    // object pointer is null.
    Object->SetArrayField(TEXT("list"), {nullptr, MakeShared<FJsonValueObject>(nullptr)});
    FString Text;
    EXPECT_TRUE(FJsonSerializer::Serialize(
        Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text, 0)));
    EXPECT_TRUE(Text.Equals(TEXT(R"({"nan":null,"inf":null,"none":null,"list":[null,null]})")))
        << JsonTest::ToUtf8(Text);
}

TEST(JsonWriterTest, WriterCallsWithInitialIndent)
{
    SKIP_IF_ENGINE_FAITHFUL();
    FString Text;
    // The indent of 1 is added to each line after the first: fields stand at two tabs and the
    // closing brace at one, while the opening brace gets none.
    const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Text, 1);
    Writer->WriteObjectStart();
    // A pointer converts to bool by a standard conversion, which C++ prefers to building an
    // FString, so without an overload for character pointers this call could write true.
    Writer->WriteValue(TEXT("s"), TEXT("text")); // a string, not a bool
    Writer->WriteValue(TEXT("b"), true);
    Writer->WriteValue(TEXT("i"), 3);
    Writer->WriteNull(TEXT("z"));
    Writer->WriteArrayStart(TEXT("a"));
    Writer->WriteValue(false);
    Writer->WriteObjectStart();
    Writer->WriteObjectEnd();
    Writer->WriteArrayEnd();
    Writer->WriteObjectStart(TEXT("o"));
    Writer->WriteObjectEnd();
    Writer->WriteObjectEnd();
    EXPECT_TRUE(Text.IsEmpty()); // the text arrives on Close
    EXPECT_TRUE(Writer->Close());
    EXPECT_TRUE(Text.Equals(TEXT("{\n\t\t\"s\": \"text\",\n\t\t\"b\": true,\n\t\t\"i\": 3,\n\t\t"
                                 "\"z\": null,\n\t\t\"a\": [ false,\n\t\t\t{\n\t\t\t}\n\t\t],\n\t\t"
                                 "\"o\":\n\t\t{\n\t\t}\n\t}")))
        << JsonTest::ToUtf8(Text);
}

// Close returns true only for a finished root, but it hands over the text in either case. The
// strings start as "old" so that a writer which left its target untouched, or appended to it,
// would be noticed.
TEST(JsonWriterTest, CloseTellsWhetherTheDocumentIsComplete)
{
    FString Text = TEXT("old");
    const TSharedRef<TJsonWriter<>> Unfinished = TJsonWriterFactory<>::Create(&Text);
    Unfinished->WriteArrayStart();
    Unfinished->WriteValue(1.0);
    EXPECT_FALSE(Unfinished->Close());
    EXPECT_TRUE(Text.Equals(TEXT("[ 1"))); // the text as the writer left it

    FString Nothing = TEXT("old");
    EXPECT_FALSE(TJsonWriterFactory<>::Create(&Nothing)->Close());
    EXPECT_TRUE(Nothing.IsEmpty());

    FString Null = TEXT("old");
    EXPECT_FALSE(
        FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(), TJsonWriterFactory<>::Create(&Null)));
    EXPECT_TRUE(Null.IsEmpty());
}

TEST(JsonWriterTest, SerializeWithoutClosingLeavesTheWriterOpen)
{
    FString Text;
    const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Text);
    const TArray<TSharedPtr<FJsonValue>> Elements = {MakeShared<FJsonValueBoolean>(true)};
    // With false as the last argument Serialize succeeds without closing, so the caller has to
    // call Close to receive the text.
    EXPECT_TRUE(FJsonSerializer::Serialize(Elements, Writer, false));
    EXPECT_TRUE(Text.IsEmpty());
    EXPECT_TRUE(Writer->Close());
    EXPECT_TRUE(Text.Equals(TEXT("[ true ]")));
}

// A writer over an archive hands its text over in pieces as it goes, each ending after a value,
// and the rest on Close; together they are the text a writer over a string gives.
TEST(JsonWriterTest, AWriterOverAnArchiveSerializesTheSameTextInPieces)
{
    // Keeps each Serialize call as a separate string, so the test can see where the writer cut its
    // text.
    struct FPieces : public FArchive
    {
        void Serialize(void* V, int64 Length) override
        {
            // The length arrives in bytes, while FString counts characters.
            Pieces.Add(
                FString(static_cast<int32>(Length / sizeof(TCHAR)), static_cast<const TCHAR*>(V)));
        }
        int64 TotalSize() override { return -1; }
        TArray<FString> Pieces;
    };
    TArray<TSharedPtr<FJsonValue>> Elements;
    // The strings alone come to 248890 characters, enough for the writer to hand over more than
    // one piece before Close.
    for (int32 Index = 0; Index < 20000; ++Index)
    {
        Elements.Add(MakeShared<FJsonValueString>(FString::Printf(TEXT("element %d"), Index)));
    }
    FString Expected;
    ASSERT_TRUE(FJsonSerializer::Serialize(Elements, TJsonWriterFactory<>::Create(&Expected)));
    FPieces Archive;
    const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Archive);
    ASSERT_TRUE(FJsonSerializer::Serialize(Elements, Writer, false));
    EXPECT_GT(Archive.Pieces.Num(), 1); // some before Close
    EXPECT_TRUE(Writer->Close());
    FString Joined;
    for (const FString& Piece : Archive.Pieces)
    {
        // Every element is a string, so a piece that ends after a value ends in a quote. The last
        // piece holds the closing bracket and is told by its address, which is why the loop takes
        // references.
        EXPECT_TRUE(Piece.EndsWith(TEXT("\"")) || &Piece == &Archive.Pieces.Last());
        Joined += Piece;
    }
    EXPECT_TRUE(Joined.Equals(Expected));
}

using FMisuse = void (*)(TJsonWriter<>&);

TEST(JsonWriterDeathTest, MisuseFailsACheck)
{
    const FMisuse Misuses[] = {
        [](TJsonWriter<>& Writer)
        {
            Writer.WriteObjectStart();
            Writer.WriteValue(1.0); // no field name
        },
        [](TJsonWriter<>& Writer)
        {
            Writer.WriteArrayStart();
            Writer.WriteValue(TEXT("name"), 1.0);
        },
        [](TJsonWriter<>& Writer)
        {
            Writer.WriteArrayStart();
            Writer.WriteArrayEnd();
            Writer.WriteArrayStart(); // a second root
        },
        [](TJsonWriter<>& Writer) { Writer.WriteValue(1.0); }, // a scalar root
        [](TJsonWriter<>& Writer)
        {
            Writer.WriteArrayStart();
            Writer.WriteObjectEnd();
        },
        [](TJsonWriter<>& Writer)
        {
            Writer.WriteObjectStart();
            Writer.WriteIdentifierPrefix(TEXT("a"));
            Writer.WriteObjectEnd(); // a name without its value
        },
        [](TJsonWriter<>& Writer)
        {
            Writer.WriteArrayStart();
            // Close returns false on the open array but still ends the writer, so the array can no
            // longer be finished afterwards.
            Writer.Close();
            Writer.WriteArrayEnd();
        },
    };
    for (const FMisuse Misuse : Misuses)
    {
        // EXPECT_DEATH runs the block in a child process, so one failed check does not end the
        // loop. The writer is created inside it and starts empty each time. The empty pattern
        // accepts any message.
        EXPECT_DEATH(
            {
                FString Text;
                Misuse(*TJsonWriterFactory<>::Create(&Text, 0));
            },
            "");
    }
}
} // namespace
