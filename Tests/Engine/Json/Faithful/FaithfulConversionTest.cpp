// The engine-faithful document model: each reader of each kind, what it converts and what it logs,
// and the field readers' warnings.

#include "../JsonTestHelpers.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
using TesselTest::FLogCapture;

// Checks the engine-faithful readers on two counts at once: the value they return and the exact
// log lines they leave. A test opens a log capture, calls readers, and compares the captured lines
// as one ordered list, so an extra, absent or misplaced message fails as surely as a wrong text.
// Captured lines are turned into UTF-8 strings, which compare and print directly in the test
// framework. Conversions that succeed stay silent, plain readers that cannot convert log an error,
// and field readers put a warning in front of it.
std::vector<std::string> LinesOf(const FLogCapture& Capture)
{
    std::vector<std::string> Lines;
    for (const FString& Line : Capture.Lines())
    {
        Lines.push_back(JsonTest::ToUtf8(Line));
    }
    return Lines;
}

// Gives the full captured line including category and severity: WrongKind("Null", "String") is
// "LogJson: Error: Json Value of type 'Null' used as a 'String'."
std::string WrongKind(const char* Kind, const char* Wanted)
{
    return std::string("LogJson: Error: Json Value of type '") + Kind + "' used as a '" + Wanted +
           "'.";
}

struct FConversionCase
{
    const char* Name;
    TSharedRef<FJsonValue> Value;
    /// TryGetString's result and text ("" with false).
    bool bString;
    const char* String;
    // TryGetNumber's result; Number below is compared only when this is true.
    bool bNumber;
    double Number;
    // TryGetBool's result, kept apart from the bool it writes: "abc" converts successfully, and to
    // false.
    bool bBool;
    bool bBoolValue;
};

TEST(FaithfulConversionTest, TryGettersConvertAsTheEngineDoes)
{
    // Numbers become text with at most six decimals and no trailing zeros, so pi gives "3.141593"
    // and 1e-7 gives "0", though as a bool 1e-7 is still true. Strings follow separate rules for
    // numbers and bools: "+.5" is the number 0.5 but a false bool, since its integer part is 0,
    // while "1e3" is refused as a number but is a true bool, since it starts with the integer 1.
    // Words such as "Yes" and "ON" are true in either letter case.
    const FConversionCase Cases[] = {
        {"1", MakeShared<FJsonValueNumber>(1.0), true, "1", true, 1.0, true, true},
        {"0.1", MakeShared<FJsonValueNumber>(0.1), true, "0.1", true, 0.1, true, true},
        {"pi", MakeShared<FJsonValueNumber>(3.14159265358979), true, "3.141593", true,
         3.14159265358979, true, true},
        {"1e-7", MakeShared<FJsonValueNumber>(1e-7), true, "0", true, 1e-7, true, true},
        {"0", MakeShared<FJsonValueNumber>(0.0), true, "0", true, 0.0, true, false},
        {"-2.5", MakeShared<FJsonValueNumber>(-2.5), true, "-2.5", true, -2.5, true, true},
        {"true", MakeShared<FJsonValueBoolean>(true), true, "true", true, 1.0, true, true},
        {"false", MakeShared<FJsonValueBoolean>(false), true, "false", true, 0.0, true, false},
        {"\"12.5\"", MakeShared<FJsonValueString>(TEXT("12.5")), true, "12.5", true, 12.5, true,
         true},
        {"\"-3\"", MakeShared<FJsonValueString>(TEXT("-3")), true, "-3", true, -3.0, true, true},
        {"\"+.5\"", MakeShared<FJsonValueString>(TEXT("+.5")), true, "+.5", true, 0.5, true, false},
        {"\"1e3\"", MakeShared<FJsonValueString>(TEXT("1e3")), true, "1e3", false, 0.0, true, true},
        {"\" 1\"", MakeShared<FJsonValueString>(TEXT(" 1")), true, " 1", false, 0.0, true, true},
        {"\"abc\"", MakeShared<FJsonValueString>(TEXT("abc")), true, "abc", false, 0.0, true,
         false},
        {"\"Yes\"", MakeShared<FJsonValueString>(TEXT("Yes")), true, "Yes", false, 0.0, true, true},
        {"\"ON\"", MakeShared<FJsonValueString>(TEXT("ON")), true, "ON", false, 0.0, true, true},
        {"\"false\"", MakeShared<FJsonValueString>(TEXT("false")), true, "false", false, 0.0, true,
         false},
        {"\"0\"", MakeShared<FJsonValueString>(TEXT("0")), true, "0", true, 0.0, true, false},
        {"\"\"", MakeShared<FJsonValueString>(TEXT("")), true, "", false, 0.0, true, false},
        {"null", MakeShared<FJsonValueNull>(), false, "", false, 0.0, false, false},
        {"[]", MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>()), false, "", false, 0.0,
         false, false},
        {"{}", MakeShared<FJsonValueObject>(MakeShared<FJsonObject>()), false, "", false, 0.0,
         false, false},
    };
    for (const FConversionCase& Case : Cases)
    {
        // The starting text and the -1 below are values that no row expects, so a failed
        // conversion that touched its output would be seen.
        FString String = TEXT("untouched");
        double Number = -1.0;
        bool bBool = false;
        EXPECT_EQ(Case.Value->TryGetString(String), Case.bString) << Case.Name;
        EXPECT_EQ(JsonTest::ToUtf8(String), Case.bString ? Case.String : "untouched") << Case.Name;
        EXPECT_EQ(Case.Value->TryGetNumber(Number), Case.bNumber) << Case.Name;
        EXPECT_EQ(Number, Case.bNumber ? Case.Number : -1.0) << Case.Name;
        EXPECT_EQ(Case.Value->TryGetBool(bBool), Case.bBool) << Case.Name;
        EXPECT_EQ(bBool, Case.bBoolValue) << Case.Name;
    }
}

// A plain reader of an unsuitable kind logs one error and returns a default. For objects that
// default is a valid, empty object and not a null pointer, so callers can use the result without a
// check.
TEST(FaithfulConversionTest, ReadersOfAnotherKindLogAndGiveTheEnginesDefaults)
{
    // Must exist before the first reader runs, because the comparison at the end expects the
    // messages of every call.
    FLogCapture Capture;
    const TSharedRef<FJsonValue> Null = MakeShared<FJsonValueNull>();
    const TSharedRef<FJsonValue> Text = MakeShared<FJsonValueString>(TEXT("abc"));
    const TSharedRef<FJsonValue> Number = MakeShared<FJsonValueNumber>(2.0);

    EXPECT_TRUE(Null->AsString().IsEmpty());
    EXPECT_EQ(Text->AsNumber(), 0.0);
    EXPECT_EQ(Null->AsBool(), false);
    EXPECT_EQ(Number->AsArray().Num(), 0);
    // Bound by reference to the shared empty object, whose address is compared with a second
    // caller's below.
    const TSharedPtr<FJsonObject>& Empty = Text->AsObject();
    ASSERT_TRUE(Empty.IsValid());
    EXPECT_EQ(Empty->Values.Num(), 0);
    // The same shared object for every caller.
    EXPECT_EQ(Null->AsObject().Get(), Empty.Get());
    // Conversions that go through log nothing.
    EXPECT_TRUE(Number->AsString().Equals(TEXT("2")));
    EXPECT_FALSE(Text->AsBool());

    // Six lines for the six refused reads, in call order; the two successful conversions in
    // between add nothing.
    EXPECT_EQ(LinesOf(Capture), (std::vector<std::string>{
                                    WrongKind("Null", "String"), WrongKind("String", "Number"),
                                    WrongKind("Null", "Boolean"), WrongKind("Number", "Array"),
                                    WrongKind("String", "Object"), WrongKind("Null", "Object")}));
}

// The kind is right, so nothing is logged and TryGetObject succeeds even though the pointer it
// hands out is null. Callers therefore have to test the pointer as well as the result. AsObject
// likewise returns the null pointer and not the shared empty object.
TEST(FaithfulConversionTest, AnObjectValueHoldingNoObjectGivesItsNullPointer)
{
    FLogCapture Capture;
    const TSharedRef<FJsonValue> Value = MakeShared<FJsonValueObject>(TSharedPtr<FJsonObject>());
    const TSharedPtr<FJsonObject>* Object = nullptr;
    ASSERT_TRUE(Value->TryGetObject(Object));
    EXPECT_FALSE(Object->IsValid());
    EXPECT_FALSE(Value->AsObject().IsValid());
    EXPECT_TRUE(Capture.Lines().Num() == 0);
}

TEST(FaithfulConversionTest, FieldReadersWarnAboutMissingFieldsAndOtherKinds)
{
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetStringField(TEXT("s"), TEXT("7"));
    Object->SetNumberField(TEXT("n"), 0.5);
    // The name is present but its value pointer is null, which the readers report as a field that
    // was not found.
    Object->SetField(TEXT("gone"), TSharedPtr<FJsonValue>());

    FLogCapture Capture;
    // Two leniencies at once: the name matches without regard to case, and the string "7" converts
    // to a number.
    EXPECT_EQ(Object->GetNumberField(TEXT("S")), 7.0);
    EXPECT_TRUE(Object->GetStringField(TEXT("n")).Equals(TEXT("0.5")));
    EXPECT_TRUE(Object->GetBoolField(TEXT("s")));
    // Field readers do not warn about a differing kind when the value converts.
    EXPECT_TRUE(Capture.Lines().Num() == 0);

    EXPECT_TRUE(Object->GetStringField(TEXT("x")).IsEmpty());
    EXPECT_EQ(Object->GetNumberField(TEXT("gone")), 0.0);
    // A number has no conversion to an array, so this field exists but is reported as the wrong
    // type.
    EXPECT_EQ(Object->GetArrayField(TEXT("n")).Num(), 0);
    const TSharedPtr<FJsonObject>& Missing = Object->GetObjectField(TEXT("x"));
    ASSERT_TRUE(Missing.IsValid());
    EXPECT_EQ(Missing->Values.Num(), 0);
    // Each of the four failed reads logs a pair: first the field's warning, then the error of
    // reading a Null value used in its place. That is why the second line names Null even for "n",
    // which holds a number.
    EXPECT_EQ(LinesOf(Capture),
              (std::vector<std::string>{
                  "LogJson: Warning: Field x was not found.", WrongKind("Null", "String"),
                  "LogJson: Warning: Field gone was not found.", WrongKind("Null", "Number"),
                  "LogJson: Warning: Field n is of the wrong type.", WrongKind("Null", "Array"),
                  "LogJson: Warning: Field x was not found.", WrongKind("Null", "Object")}));

    // Drops the eight lines above, so the last comparison covers just the calls from here on.
    Capture.Clear();
    const TSharedPtr<FJsonValue> Found = Object->GetField<EJson::String>(TEXT("s"));
    EXPECT_EQ(Found.Get(), Object->Values.Find(TEXT("s"))->Get());
    // Asking for another kind gives a Null value and not a null pointer, so the result can be
    // dereferenced. It logs the single warning checked at the end.
    const TSharedPtr<FJsonValue> Other = Object->GetField<EJson::Array>(TEXT("s"));
    ASSERT_TRUE(Other.IsValid());
    EXPECT_EQ(Other->Type, EJson::Null);
    // Asking for EJson::None accepts a field of another kind: the number comes back as it is,
    // without a warning.
    EXPECT_EQ(Object->GetField<EJson::None>(TEXT("n"))->Type, EJson::Number);
    // The try-readers convert and never log.
    double Number = 0.0;
    bool bBool = false;
    EXPECT_TRUE(Object->TryGetNumberField(TEXT("s"), Number));
    EXPECT_EQ(Number, 7.0);
    EXPECT_TRUE(Object->TryGetBoolField(TEXT("n"), bBool));
    EXPECT_TRUE(bBool);
    // A missing name is a quiet failure for the try-readers, whereas GetNumberField would have
    // logged two lines.
    EXPECT_FALSE(Object->TryGetNumberField(TEXT("x"), Number));
    EXPECT_EQ(LinesOf(Capture),
              (std::vector<std::string>{"LogJson: Warning: Field s is of the wrong type."}));
}
} // namespace
