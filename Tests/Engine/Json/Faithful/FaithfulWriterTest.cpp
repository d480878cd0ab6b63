// The engine-faithful writers: Windows line ends in pretty text, the C library's text for numbers
// without a JSON form, strings cut at U+0000, and the serializer's fatal checks.

#include "../JsonTestHelpers.h"
#include "Dom/JsonObject.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
// Serializes the object with a writer of the given policy and returns UTF-8, so that expectations
// can be plain literals. A failed Serialize is recorded by EXPECT_TRUE without stopping, and
// whatever text was written is still returned.
template <class PrintPolicy>
std::string Print(const TSharedRef<FJsonObject>& Object)
{
    FString Out;
    EXPECT_TRUE(
        FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Out)));
    return JsonTest::ToUtf8(Out);
}

TEST(FaithfulWriterTest, PrettyTextEndsLinesWithCarriageReturnAndLineFeed)
{
    const TSharedRef<FJsonObject> Inner = MakeShared<FJsonObject>();
    Inner->SetNumberField(TEXT("b"), 1.0);
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetObjectField(TEXT("a"), Inner);
    Object->SetArrayField(TEXT("c"), {MakeShared<FJsonValueString>(TEXT("x"))});
    // In pretty text an object value opens on a line of its own below its name, while an array
    // opens on the name's line. The number 1.0 prints as 1.
    EXPECT_EQ(
        Print<TPrettyJsonPrintPolicy<TCHAR>>(Object),
        "{\r\n\t\"a\":\r\n\t{\r\n\t\t\"b\": 1\r\n\t},\r\n\t\"c\": [\r\n\t\t\"x\"\r\n\t]\r\n}");
    EXPECT_EQ(Print<TCondensedJsonPrintPolicy<TCHAR>>(Object), "{\"a\":{\"b\":1},\"c\":[\"x\"]}");
}

TEST(FaithfulWriterTest, WritesNumbersWithoutAJsonFormAndCutsStringsAtNul)
{
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetNumberField(TEXT("i"), std::numeric_limits<double>::infinity());
    Object->SetNumberField(TEXT("m"), -std::numeric_limits<double>::infinity());
    // The length of 3 is passed explicitly so that the string really holds the NUL and the b. The
    // cut to "a" expected below then comes from the writing, not from building the string.
    Object->SetStringField(TEXT("s"), FString(3, TEXT("a\0b")));
    EXPECT_EQ(Print<TCondensedJsonPrintPolicy<TCHAR>>(Object),
              "{\"i\":inf,\"m\":-inf,\"s\":\"a\"}");
}

TEST(FaithfulWriterTest, SerializerStopsOnWhatTheEngineCannotPrint)
{
    // In this style the child process runs the test again from its start up to the death
    // statement, instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TSharedRef<FJsonObject> NullField = MakeShared<FJsonObject>();
    // A null pointer in place of a value, which is not the same as a JSON null value object.
    NullField->SetField(TEXT("a"), TSharedPtr<FJsonValue>());
    EXPECT_DEATH(Print<TCondensedJsonPrintPolicy<TCHAR>>(NullField), "Value != nullptr");

    const TSharedRef<FJsonObject> NullElement = MakeShared<FJsonObject>();
    NullElement->SetArrayField(TEXT("a"), {TSharedPtr<FJsonValue>()});
    EXPECT_DEATH(Print<TCondensedJsonPrintPolicy<TCHAR>>(NullElement), "Value != nullptr");

    const TSharedRef<FJsonObject> NoObject = MakeShared<FJsonObject>();
    // Here the value itself exists and only the object inside it is null, so the null value check
    // passes and a different check, matched by "IsValid", must stop it.
    NoObject->SetField(TEXT("a"), MakeShared<FJsonValueObject>(TSharedPtr<FJsonObject>()));
    EXPECT_DEATH(Print<TCondensedJsonPrintPolicy<TCHAR>>(NoObject), "IsValid");

    const TSharedRef<FJsonObject> EmptyName = MakeShared<FJsonObject>();
    EmptyName->SetNumberField(TEXT(""), 1.0);
    EXPECT_DEATH(Print<TCondensedJsonPrintPolicy<TCHAR>>(EmptyName), "Stack.Last");
}
} // namespace
