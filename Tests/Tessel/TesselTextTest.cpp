// JSON text conversion: the printed layout byte for byte, the padding cut and put back, the
// regrouping of array roots, the number format, and the typical parse-edit-print round trip.

#include "TesselText.h"
#include "StringTestUtils.h"
#include "TesselBPLibrary.h"
#include "TesselTestValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using TesselTest::SameText;
using TesselTestValues::IsEmptyValue;
using TesselTestValues::Parse;
using TesselTestValues::Print;

namespace
{
// Runs JSON texts and hand-built values through the library's two conversion calls,
// JsonStringToObject and JsonObjectToString, and compares the results exactly. Most tests walk a
// table: Parse, or a direct call when padding matters, yields a value, one of the print helpers
// turns it back into text, and SameText compares that with the expected text. The later tests also
// ask CheckJsonText for the message and place of a fault, and print values that no parsed text
// could give, such as null pointers, infinities and NaN.
FString PrintPretty(const FSJsonObject& Value)
{
    bool bSuccessful = false;
    FString Text = UTesselBPLibrary::JsonObjectToString(bSuccessful, Value, false);
    EXPECT_TRUE(bSuccessful);
    return Text;
}

// The two flags ask for the compact form and for the padding, in that order. Compacting covers the
// prefix and suffix too, so an expected text compared with this result holds no raw line break or
// tab, even where the input had them around the object.
FString PrintWithPadding(const FSJsonObject& Value)
{
    bool bSuccessful = false;
    FString Text = UTesselBPLibrary::JsonObjectToString(bSuccessful, Value, true, true);
    EXPECT_TRUE(bSuccessful);
    return Text;
}
} // namespace

// The compact text is the pretty one with its line breaks and tabs taken out and nothing else
// changed. That is why the space after a colon stays in "a": 1, while an object value, which
// starts on its own line in the pretty form, follows its colon directly, as in "o":{"k": true}.
TEST(JsonObjectToString, WritesTheLayoutAndItsCompactForm)
{
    struct FCase
    {
        const TCHAR* Input;
        const TCHAR* Pretty;
        const TCHAR* Compact;
    };
    const FCase Cases[] = {
        {TEXT("{}"), TEXT("{\n}"), TEXT("{}")},
        {TEXT("{\"a\":1}"), TEXT("{\n\t\"a\": 1\n}"), TEXT("{\"a\": 1}")},
        {TEXT("{\"o\":{\"k\":true},\"n\":null,\"e\":{}}"),
         TEXT("{\n\t\"o\":\n\t{\n\t\t\"k\": true\n\t},\n\t\"n\": null,\n\t\"e\":\n\t{\n\t}\n}"),
         TEXT("{\"o\":{\"k\": true},\"n\": null,\"e\":{}}")},
        {TEXT("{\"a\":[1,true,null],\"e\":[],\"s\":[\"x\",2,{\"k\":1},[3]]}"),
         TEXT("{\n\t\"a\": [ 1, true, null ],\n\t\"e\": [],\n\t\"s\": [\n\t\t\"x\",\n\t\t2,\n\t\t{"
              "\n\t\t\t\"k\": 1\n\t\t},\n\t\t[ 3 ]\n\t]\n}"),
         TEXT("{\"a\": [ 1, true, null ],\"e\": [],\"s\": [\"x\",2,{\"k\": 1},[ 3 ]]}")},
        {TEXT("{\"q\\\"\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\u00e9\\u2028\"}"),
         TEXT("{\n\t\"q\\\"\": \"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\u00e9\u2028\"\n}"),
         TEXT("{\"q\\\"\": \"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\u00e9\u2028\"}")},
        {TEXT("{\"a\":0.1,\"b\":-0,\"c\":1e300,\"d\":123456789012,\"e\":-2.5e-7,\"f\":1e40}"),
         TEXT("{\n\t\"a\": 0.10000000000000001,\n\t\"b\": -0,\n\t\"c\": 1.0000000000000001e+300,"
              "\n\t\"d\": 123456789012,\n\t\"e\": -2.4999999999999999e-07,\n\t\"f\": 1e+40\n}"),
         TEXT("{\"a\": 0.10000000000000001,\"b\": -0,\"c\": 1.0000000000000001e+300,\"d\": "
              "123456789012,\"e\": -2.4999999999999999e-07,\"f\": 1e+40}")},
        {TEXT("[{\"a\":1},{\"b\":2}]"),
         TEXT("[\n\t{\n\t\t\"a\": 1\n\t},\n\t{\n\t\t\"b\": 2\n\t}\n]"),
         TEXT("[{\"a\": 1},{\"b\": 2}]")},
    };
    for (const FCase& Case : Cases)
    {
        // Names the input in the failure output, since the expectations below share the same
        // source lines for every row of the table.
        SCOPED_TRACE(::testing::PrintToString(FString(Case.Input)));
        const FSJsonObject Value = Parse(Case.Input);
        EXPECT_TRUE(SameText(PrintPretty(Value), Case.Pretty));
        EXPECT_TRUE(SameText(Print(Value), Case.Compact));
    }
}

// A parsed array root is printed from its typed arrays, not in source order: objects first, then
// strings, booleans and numbers. The null and the nested [2] belong to none of these kinds and
// drop out. Numbers pass through float, so 0.1 becomes the nearest float and prints as
// 0.10000000149011612, unlike the 0.10000000000000001 of a number inside an object.
TEST(JsonObjectToString, RegroupsAnArrayRootByKindAtFloatPrecision)
{
    const FSJsonObject Value = Parse(TEXT("[1, {\"k\": true}, \"s\", null, [2], false, 0.1]"));
    EXPECT_TRUE(
        SameText(PrintPretty(Value), TEXT("[\n\t{\n\t\t\"k\": true\n\t},\n\t\"s\",\n\tfalse, 1, "
                                          "0.10000000149011612 ]")));
}

TEST(JsonObjectToString, PrintsTheEngineArrayOnlyWhenTheObjectHasNoFields)
{
    // The made value holds an object without fields next to its engine array, and that combination
    // marks an array root. The array is printed from its elements, here the single number 2.
    FSJsonObject Mixed =
        UTesselBPLibrary::MakeMixedJSONArray({}, EJsonDataType::E_Number, {}, false, 2.0f, {});
    EXPECT_TRUE(SameText(Print(Mixed), TEXT("[ 2 ]")));
    // One field is enough to turn the same value into an object root: the array element 2 is still
    // there but no longer appears in the text. The dereference relies on MakeMixedJSONArray having
    // returned a valid object.
    Mixed.JsonObject->SetStringField(TEXT("f"), TEXT("v"));
    EXPECT_TRUE(SameText(Print(Mixed), TEXT("{\"f\": \"v\"}")));
}

// With no object and nothing in the typed arrays the text is an empty object. Once the typed
// arrays are filled, they give an array in the same order of kinds as a parsed array root:
// objects, strings, booleans, numbers.
TEST(JsonObjectToString, AValueWithoutAnObjectIsPrintedFromItsTypedArrays)
{
    FSJsonObject Value;
    EXPECT_TRUE(SameText(PrintPretty(Value), TEXT("{\n}")));

    Value.NumberArray = {0.1f};
    Value.BoolArray = {true};
    Value.StringArray = {TEXT("s")};
    // Two elements go in, a value without an object and a parsed empty object, but the expected
    // text holds a single {}.
    Value.ObjectArray = {FSJsonObject(), Parse(TEXT("{}"))};
    // The engine array and the padding of such a value are ignored.
    Value.JsonArray = Parse(TEXT("[\"ignored\"]")).JsonArray;
    Value.PaddingPrefix = TEXT("cb(");
    Value.PaddingSuffix = TEXT(")");
    EXPECT_TRUE(SameText(PrintWithPadding(Value), TEXT("[{},\"s\",true, 0.10000000149011612 ]")));
}

// The cut runs from the first opening brace to the last closing brace; what lies before becomes
// the prefix and what lies after the suffix. Without such a pair nothing is cut, so "[1,2]" still
// parses as an array and "x}" fails with empty padding.
TEST(JsonStringToObject, CutsAndRestoresThePadding)
{
    struct FCase
    {
        const TCHAR* Input;
        bool bRemovePadding;
        bool bSuccessful;
        const TCHAR* Prefix;
        const TCHAR* Suffix;
        // A null pointer here means that parsing is expected to fail, and then the value must be
        // empty apart from its padding.
        const TCHAR* Printed; // compact, with the padding put back
    };
    // The array around a single object counts as padding, so [{"a":1}] gives an object root with
    // prefix "[" and suffix "]". With two objects the same cut leaves {"a":1},{"b":2}, which is
    // not one document: parsing fails, yet the prefix and suffix stay filled. White space around
    // the root is accepted without cutting and is not recorded as padding.
    const FCase Cases[] = {
        {TEXT("cb({\"a\":1});"), true, true, TEXT("cb("), TEXT(");"), TEXT("cb({\"a\": 1});")},
        {TEXT("cb({\"a\":1});"), false, false, TEXT(""), TEXT(""), nullptr},
        {TEXT("[{\"a\":1}]"), true, true, TEXT("["), TEXT("]"), TEXT("[{\"a\": 1}]")},
        {TEXT("[{\"a\":1},{\"b\":2}]"), true, false, TEXT("["), TEXT("]"), nullptr},
        // The search sees raw characters: this brace is inside a string.
        {TEXT("f(\"{\", {\"a\":1})"), true, false, TEXT("f(\""), TEXT(")"), nullptr},
        {TEXT("{\"s\":\"}\"}"), true, true, TEXT(""), TEXT(""), TEXT("{\"s\": \"}\"}")},
        {TEXT("x}"), true, false, TEXT(""), TEXT(""), nullptr},
        {TEXT("[1,2]"), true, true, TEXT(""), TEXT(""), TEXT("[ 1, 2 ]")},
        // The padding loses its line breaks and tabs with the rest of the text.
        {TEXT("cb(\n\t{\"a\":1}\r\n);"), true, true, TEXT("cb(\n\t"), TEXT("\r\n);"),
         TEXT("cb({\"a\": 1});")},
        {TEXT("{\"a\":1}x"), false, false, TEXT(""), TEXT(""), nullptr},
        {TEXT("{\"a\":1}x"), true, true, TEXT(""), TEXT("x"), TEXT("{\"a\": 1}x")},
        {TEXT(" \r\n\t{\"a\":1} \r\n\t"), false, true, TEXT(""), TEXT(""), TEXT("{\"a\": 1}")},
        {TEXT("1"), false, false, TEXT(""), TEXT(""), nullptr},
        {TEXT("\"s\""), false, false, TEXT(""), TEXT(""), nullptr},
        {TEXT(""), true, false, TEXT(""), TEXT(""), nullptr},
        {TEXT("{\"a\":}"), false, false, TEXT(""), TEXT(""), nullptr},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::PrintToString(FString(Case.Input)));
        // Starts as the opposite of the expected result, so a call that left the flag unwritten
        // would fail the next check.
        bool bSuccessful = !Case.bSuccessful;
        const FSJsonObject Value =
            UTesselBPLibrary::JsonStringToObject(Case.Input, Case.bRemovePadding, bSuccessful);
        EXPECT_EQ(bSuccessful, Case.bSuccessful);
        EXPECT_TRUE(SameText(Value.PaddingPrefix, Case.Prefix));
        EXPECT_TRUE(SameText(Value.PaddingSuffix, Case.Suffix));
        if (Case.Printed)
        {
            EXPECT_TRUE(SameText(PrintWithPadding(Value), Case.Printed));
        }
        else
        {
            // IsEmptyValue also looks at the padding, which a failed parse may leave filled.
            // Clearing it in a copy lets the check cover the object and all the arrays.
            FSJsonObject Rest = Value;
            Rest.PaddingPrefix.Empty();
            Rest.PaddingSuffix.Empty();
            EXPECT_TRUE(IsEmptyValue(Rest));
        }
    }
}

// The same parsed value is printed twice, and the wrapper shows up just where the fourth argument
// asks for it. In the pretty form it is set directly against the braces and takes no part in the
// indentation.
TEST(JsonObjectToString, PutsPaddingBackOnlyWhenAsked)
{
    bool bSuccessful = false;
    const FSJsonObject Value =
        UTesselBPLibrary::JsonStringToObject(TEXT("cb({\"a\":1})"), true, bSuccessful);
    ASSERT_TRUE(bSuccessful);
    EXPECT_TRUE(SameText(Print(Value), TEXT("{\"a\": 1}")));
    EXPECT_TRUE(SameText(UTesselBPLibrary::JsonObjectToString(bSuccessful, Value, false, true),
                         TEXT("cb({\n\t\"a\": 1\n})")));
}

TEST(JsonObjectToString, CompactTextDropsLineBreaksAndTabsFromThePaddingToo)
{
    struct FCase
    {
        const TCHAR* Input;
        const TCHAR* Compact;
    };
    // Line breaks and tabs are removed as raw characters. A tab inside a JSON string is printed as
    // a backslash and a "t" before that happens, so the value of "a" in the third row keeps its
    // tab.
    const FCase Cases[] = {
        {TEXT("cb(\r\n\t{\"a\":1}\r\n);\t"), TEXT("cb({\"a\": 1});")},
        {TEXT("\t\r\n{\"a\":[{}]}\n\n"), TEXT("{\"a\": [{}]}")},
        // Vertical tab, form feed, spaces and characters past the three are kept.
        {TEXT("\v\f x\u2028({\"a\":\"\\t\"}) \u0085"),
         TEXT("\v\f x\u2028({\"a\": \"\\t\"}) \u0085")},
        // Runs of line breaks and tabs longer than eight, ending just before the last few
        // characters, around a kept control character.
        {TEXT("\t\t\t\t\t\t\t\tcb({\"a\":1}\n\t\t\t\t\t\t\t);"), TEXT("cb({\"a\": 1});")},
        {TEXT("\r\n\t\t\v\t\t\t\t\t\t\t\t\t\t\tx({\"a\":1})\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t;"),
         TEXT("\vx({\"a\": 1});")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::PrintToString(FString(Case.Input)));
        bool bSuccessful = false;
        const FSJsonObject Value =
            UTesselBPLibrary::JsonStringToObject(Case.Input, true, bSuccessful);
        // A failed ASSERT leaves the whole test function, so the remaining rows are not run once
        // one input does not parse.
        ASSERT_TRUE(bSuccessful);
        EXPECT_TRUE(SameText(PrintWithPadding(Value), Case.Compact));
    }
}

// All eight elements stay in JsonArray in source order, while the typed arrays hold six of them:
// two objects, two strings, one boolean and one number. The null and the nested [3] can be reached
// through JsonArray alone.
TEST(JsonStringToObject, AnArrayRootBecomesAnArrayHolder)
{
    const FSJsonObject Value =
        Parse(TEXT("[{\"k\":1}, \"s\", true, 2.5, null, [3], \"t\", {\"j\":2}]"));
    EXPECT_FALSE(Value.JsonObject.IsValid());
    EXPECT_EQ(Value.JsonArray.Num(), 8);
    ASSERT_EQ(Value.ObjectArray.Num(), 2);
    // Compares pointers, not contents: the object in ObjectArray and the one in the engine array
    // are the same instance, so a change made through one is seen through the other.
    EXPECT_EQ(Value.ObjectArray[1].JsonObject, Value.JsonArray[7]->AsObject());
    ASSERT_EQ(Value.StringArray.Num(), 2);
    EXPECT_TRUE(SameText(Value.StringArray[1], TEXT("t")));
    EXPECT_EQ(Value.BoolArray.Num(), 1);
    ASSERT_EQ(Value.NumberArray.Num(), 1);
    // Exact comparison works because 2.5 has an exact float form; a number such as 0.1 would
    // already have been rounded.
    EXPECT_EQ(Value.NumberArray[0], 2.5f);
}

// An empty array root leaves no trace of having been an array, since there is neither an element
// nor an object to tell it from a default value. It therefore prints as {} and not as [].
TEST(JsonStringToObject, AnEmptyArrayIsTheEmptyValueAndPrintsAsAnObject)
{
    const FSJsonObject Value = Parse(TEXT(" [ ] "));
    EXPECT_TRUE(IsEmptyValue(Value));
    EXPECT_TRUE(SameText(PrintPretty(Value), TEXT("{\n}")));
    EXPECT_TRUE(SameText(Print(Value), TEXT("{}")));
}

// Parse with padding, break, change a number, make, print with padding. The made value carries
// no padding, so the wrapper does not come back.
TEST(JsonRoundTrip, ParseBreakChangeMakePrint)
{
    bool bSuccessful = false;
    const FSJsonObject Parsed = UTesselBPLibrary::JsonStringToObject(
        TEXT("callback({\"name\": \"Tessel\", \"count\": 1, \"tags\": [\"a\", \"b\"], \"nested\": "
             "{\"k\": true}});"),
        true, bSuccessful);
    ASSERT_TRUE(bSuccessful);
    EXPECT_TRUE(SameText(Parsed.PaddingPrefix, TEXT("callback(")));
    EXPECT_TRUE(SameText(Parsed.PaddingSuffix, TEXT(");")));

    // From here on the data travels in the typed parts. The result of ChangeMapNumber has to be
    // stored back into NumberMap for the changed count to reach MakeFromParts.
    TesselChecks::FTypedParts Parts = TesselChecks::BreakParts(Parsed);
    Parts.NumberMap = UTesselBPLibrary::ChangeMapNumber(Parts.NumberMap, TEXT("count"), 2.0f);
    const FSJsonObject Made = TesselChecks::MakeFromParts(Parts);

    const FString Text = UTesselBPLibrary::JsonObjectToString(bSuccessful, Made, true, true);
    EXPECT_TRUE(bSuccessful);
    // Fields come back grouped by kind instead of in source order: the array "tags", the object
    // "nested", the string "name", then the number "count" with its new value 2.
    EXPECT_TRUE(SameText(Text, TEXT("{\"tags\": [\"a\",\"b\"],\"nested\":{\"k\": true},\"name\": "
                                    "\"Tessel\",\"count\": 2}")));
}

// =================================================================================================
// What the engine's reader and writer would get wrong, kept by the plug-in itself

TEST(JsonStringToObject, RefusesWhatTheEnginesReaderWouldTake)
{
    // Literals in other cases, a trailing comma, a closer of the other kind, a raw control
    // character, a leading byte-order mark, and nesting past 512 levels.
    FString Deep;
    for (int32 Level = 0; Level < 513; ++Level)
    {
        Deep += TEXT("[");
    }
    // Closes every bracket, so the text is well formed apart from its depth and can be refused for
    // nothing else.
    for (int32 Level = 0; Level < 513; ++Level)
    {
        Deep += TEXT("]");
    }
    for (const FString& Text :
         {FString(TEXT("[TRUE]")), FString(TEXT("{\"a\":False}")), FString(TEXT("[NULL]")),
          FString(TEXT("[1,]")), FString(TEXT("[}")), FString(TEXT("{\"a\":[1}]")),
          FString(TEXT("[\"a\tb\"]")), FString(TEXT("\xFEFF[1]")), FString(TEXT("[1] x")), Deep})
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Text.Left(20)));
        // Cutting must not rescue any of these texts. Most have no pair of braces to cut at;
        // {"a":[1}] does, but losing its last bracket leaves {"a":[1}, which is still broken.
        for (const bool bCut : {false, true})
        {
            bool bSuccessful = true;
            const FSJsonObject Value =
                UTesselBPLibrary::JsonStringToObject(Text, bCut, bSuccessful);
            EXPECT_FALSE(bSuccessful);
            EXPECT_FALSE(Value.JsonObject.IsValid());
            EXPECT_EQ(Value.JsonArray.Num(), 0);
        }
    }
}

// Lines and columns count from 1 and point at the character where reading cannot go on. In the
// fifth row the second line starts with two spaces, "a" with its quotes takes columns 3 to 5, a
// space follows, and the 1 standing in place of the colon is at column 7. A carriage return with
// its line feed counts as one line break, as the row with the raw tab shows.
TEST(CheckJsonText, NamesTheFaultAndWhereItIs)
{
    const std::pair<const TCHAR*, const TCHAR*> Cases[] = {
        {TEXT("{\"a\": [1, 2]}"), TEXT("")},
        {TEXT(""), TEXT("Unexpected end of text (line 1, column 1)")},
        {TEXT("1"), TEXT("The root must be an object or an array (line 1, column 1)")},
        {TEXT("[TRUE]"), TEXT("Expected a value (line 1, column 2)")},
        {TEXT("{\n  \"a\" 1}"), TEXT("Expected ':' after the field name (line 2, column 7)")},
        {TEXT("{\"a\":1,}"), TEXT("Expected a field name in quotes (line 1, column 8)")},
        {TEXT("[1}"), TEXT("Expected ',' or ']' (line 1, column 3)")},
        {TEXT("{\"a\":1]"), TEXT("Expected ',' or '}' (line 1, column 7)")},
        {TEXT("[01]"), TEXT("Invalid number (line 1, column 3)")},
        {TEXT("[\"\\x\"]"), TEXT("Invalid escape sequence (line 1, column 3)")},
        {TEXT("[\r\n\"a\tb\"]"), TEXT("Control character in a string (line 2, column 3)")},
        {TEXT("[1] x"), TEXT("Unexpected text after the root (line 1, column 5)")},
    };
    for (const auto& [Text, Expected] : Cases)
    {
        // Filled beforehand so that a valid text must actively clear the message; an empty
        // expected text stands for valid input throughout this loop.
        FString Message = TEXT("not set");
        EXPECT_EQ(TesselText::CheckJsonText(Text, Message), *Expected == 0);
        EXPECT_TRUE(SameText(Message, Expected));
        // The same fault in parts: the message, then the place the text gives as a number each.
        TesselText::FJsonTextError Error{TEXT("not set"), -1, -1};
        EXPECT_EQ(TesselText::CheckJsonText(Text, Error), *Expected == 0);
        const FString Place = Error.Line == 0 ? FString()
                                              : FString::Printf(TEXT(" (line %lld, column %lld)"),
                                                                Error.Line, Error.Column);
        EXPECT_TRUE(SameText(Error.Message + Place, Expected));
        EXPECT_EQ(Error.Line == 0, *Expected == 0);
        EXPECT_EQ(Error.Column == 0, *Expected == 0);
    }
    // The brackets are left open on purpose: the depth must be reported at the 513th one, before
    // the missing closers could be noticed at the end of the text.
    FString Deep;
    for (int32 Level = 0; Level < 513; ++Level)
    {
        Deep += TEXT("[");
    }
    FString Message;
    EXPECT_FALSE(TesselText::CheckJsonText(Deep, Message));
    EXPECT_TRUE(SameText(Message, TEXT("Nesting too deep (line 1, column 513)")));
}

TEST(JsonObjectToString, PrintsNullForWhatHasNoJsonFormWithoutChangingTheValue)
{
    // Each value is printed as the same document with null in place of a null pointer, an object
    // value without an object, an infinity and a NaN.
    const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetField(TEXT("none"), nullptr);
    Object->SetField(TEXT("hollow"), MakeShared<FJsonValueObject>(nullptr));
    Object->SetNumberField(TEXT("inf"), std::numeric_limits<double>::infinity());
    const TSharedPtr<FJsonObject> Inner = MakeShared<FJsonObject>();
    Inner->SetNumberField(TEXT("nan"), std::numeric_limits<double>::quiet_NaN());
    Inner->SetArrayField(TEXT("list"), {nullptr, MakeShared<FJsonValueNumber>(1.0)});
    Object->SetObjectField(TEXT("inner"), Inner);
    FSJsonObject Value;
    Value.JsonObject = Object;
    // Parsing the equivalent document gives a reference in both layouts, so the expectation does
    // not have to spell out the pretty form.
    const FSJsonObject Same = Parse(TEXT("{\"none\": null, \"hollow\": null, \"inf\": null, "
                                         "\"inner\": {\"nan\": null, \"list\": [null, 1]}}"));
    EXPECT_TRUE(SameText(Print(Value), Print(Same)));
    EXPECT_TRUE(SameText(PrintPretty(Value), PrintPretty(Same)));
    // Printing has to put null into the text without storing it in the value. Both the field and
    // the array element must still be null pointers afterwards.
    EXPECT_FALSE(Object->Values.Find(TEXT("none"))->IsValid()) << "the value is left as it was";
    EXPECT_FALSE(Inner->Values.Find(TEXT("list"))->Get()->AsArray()[0].IsValid());

    // An array root too.
    FSJsonObject Mixed = UTesselBPLibrary::MakeJson_Object({}, {}, {}, {}, {}, {}, {}, {});
    // The made object has no fields, so the engine array is what gets printed. Here nulls keep
    // their places, unlike in a parsed array root, which is regrouped by kind.
    Mixed.JsonArray = {nullptr, MakeShared<FJsonValueObject>(nullptr),
                       MakeShared<FJsonValueNumber>(-std::numeric_limits<double>::infinity())};
    EXPECT_TRUE(SameText(Print(Mixed), TEXT("[ null, null, null ]")));
}

// The inputs put empty names and zero characters beside other control characters. One of them also
// holds an escaped backslash followed by the plain letters u0005, which must not be taken for an
// escape sequence.
TEST(JsonObjectToString, PrintsEmptyNamesAndZeroCharactersAsTheyAre)
{
    // The texts print back as they were parsed, however the names and strings around them use
    // other control characters.
    for (const TCHAR* Text :
         {TEXT("{\"\": 1, \"a\": {\"\": \"x\", \"b\": [{\"\": []}]}}"),
          TEXT("{\"a\\u0000b\": \"c\\u0000\", \"\\u0000\": [\"\\u0000\\u0000\"]}"),
          TEXT("{\"\": \"\\u0001\\u0002\\u0000\", \"\\u0003\": \"\\u0004\\\\u0005\"}"),
          TEXT("[{\"\": \"\\u0000\"}, \"\\u0001\"]")})
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Text));
        const FSJsonObject Value = Parse(Text);
        const FSJsonObject Again = Parse(*Print(Value));
        EXPECT_TRUE(SameText(Print(Again), Print(Value)));
        EXPECT_TRUE(SameText(PrintPretty(Again), PrintPretty(Value)));
    }
    // The loop above would not notice a character lost in the first print, because both sides
    // would then lack it. These literal texts pin down what is actually written.
    EXPECT_TRUE(SameText(Print(Parse(TEXT("{\"\":{\"\":\"\\u0000\"}}"))),
                         TEXT("{\"\":{\"\": \"\\u0000\"}}")));
    EXPECT_TRUE(
        SameText(PrintPretty(Parse(TEXT("{\"a\\u0000\":1}"))), TEXT("{\n\t\"a\\u0000\": 1\n}")));
}

TEST(JsonObjectToString, FailsOnlyWhenEveryStandInIsTaken)
{
    // Every control character the writer escapes as \u00XX, and a zero: nothing is left to stand
    // in for it.
    FString Controls;
    // The codes go in ascending order, which puts the zero first; the last check drops it again
    // with RightChop(1).
    for (TCHAR Code = 0; Code < 32; ++Code)
    {
        Controls.AppendChar(Code);
    }
    FSJsonObject Value = UTesselBPLibrary::MakeJson_Object({}, {}, {}, {}, {}, {}, {}, {});
    Value.JsonObject->SetStringField(TEXT("s"), Controls);
    // Failure must show in both layouts, as a cleared flag and an empty text rather than a partial
    // one.
    for (const bool bCompact : {false, true})
    {
        bool bSuccessful = true;
        EXPECT_TRUE(UTesselBPLibrary::JsonObjectToString(bSuccessful, Value, bCompact).IsEmpty());
        EXPECT_FALSE(bSuccessful);
    }
    // Without the zero it prints.
    Value.JsonObject->SetStringField(TEXT("s"), Controls.RightChop(1));
    EXPECT_FALSE(Print(Value).IsEmpty());
}
