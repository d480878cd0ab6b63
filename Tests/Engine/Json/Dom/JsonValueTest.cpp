// The value readers: what every kind gives through each As... and TryGet... reader.

#include "Dom/JsonValue.h"
#include "Dom/JsonObject.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Runs a table of values of each kind through all the readers, then checks how long values, their
// objects and their children stay alive. A table row keeps the expected result apart from whether
// a conversion took place, because a fallback can equal a genuine result; each row then drives
// both the As... reader and its TryGet... partner. The lifetime tests release strong pointers in
// chosen orders and watch weak pointers or reference counts. The last one builds a chain a million
// levels deep and passes by surviving its destruction.
struct FReaderCase
{
    const char* Name;
    TSharedPtr<FJsonValue> Value;
    const TCHAR* ExpectedString;
    // Needed beside ExpectedString because an empty string value and a null both read as "", yet
    // the first is a conversion and the second a fallback.
    bool bStringConverts;
    double ExpectedNumber;
    // False where ExpectedNumber is just the fallback 0, as for "abc".
    bool bNumberConverts;
    bool bExpectedBool;
    // Also 0 for kinds that are not arrays, whose AsArray gives an empty array.
    int32 ExpectedArrayNum;
    // False for an object value built on a null pointer, although its kind is Object.
    bool bHasObject;
};

// One of the two elements is a Null value, which still counts towards the array's length.
TArray<TSharedPtr<FJsonValue>> TwoElements()
{
    return {MakeShared<FJsonValueNumber>(1.0), MakeShared<FJsonValueNull>()};
}

TEST(JsonValueTest, EveryReaderOfEveryKind)
{
    // Expectations differ in the engine-faithful model; there the number 0.1 reads as "0.1", here
    // as "0.10000000000000001".
    SKIP_IF_ENGINE_FAITHFUL();
    const double Infinity = std::numeric_limits<double>::infinity();
    // A string converts to a number only if the whole text fits the JSON grammar: "-12.5e1" gives
    // -12.5 * 10 = -125, while " 1" and "0x10" give the fallback 0. No string converts to a bool,
    // not even "true". An infinite number keeps its value as a number but reads as the text
    // "null", since JSON has no spelling for it.
    const FReaderCase Cases[] = {
        {"plain string", MakeShared<FJsonValueString>(TEXT("abc")), TEXT("abc"), true, 0, false,
         false, 0, false},
        {"numeric string", MakeShared<FJsonValueString>(TEXT("-12.5e1")), TEXT("-12.5e1"), true,
         -125, true, false, 0, false},
        {"string with a space around its number", MakeShared<FJsonValueString>(TEXT(" 1")),
         TEXT(" 1"), true, 0, false, false, 0, false},
        {"string outside the JSON number grammar", MakeShared<FJsonValueString>(TEXT("0x10")),
         TEXT("0x10"), true, 0, false, false, 0, false},
        {"string \"true\"", MakeShared<FJsonValueString>(TEXT("true")), TEXT("true"), true, 0,
         false, false, 0, false},
        {"empty string", MakeShared<FJsonValueString>(FString()), TEXT(""), true, 0, false, false,
         0, false},
        {"number", MakeShared<FJsonValueNumber>(0.1), TEXT("0.10000000000000001"), true, 0.1, true,
         false, 0, false},
        {"integral number", MakeShared<FJsonValueNumber>(-3.0), TEXT("-3"), true, -3, true, false,
         0, false},
        {"infinite number", MakeShared<FJsonValueNumber>(Infinity), TEXT("null"), true, Infinity,
         true, false, 0, false},
        {"true", MakeShared<FJsonValueBoolean>(true), TEXT("true"), true, 0, false, true, 0, false},
        {"false", MakeShared<FJsonValueBoolean>(false), TEXT("false"), true, 0, false, false, 0,
         false},
        {"null", MakeShared<FJsonValueNull>(), TEXT(""), false, 0, false, false, 0, false},
        {"array", MakeShared<FJsonValueArray>(TwoElements()), TEXT(""), false, 0, false, false, 2,
         false},
        {"object", MakeShared<FJsonValueObject>(MakeShared<FJsonObject>()), TEXT(""), false, 0,
         false, false, 0, true},
        {"object value without an object", MakeShared<FJsonValueObject>(nullptr), TEXT(""), false,
         0, false, false, 0, false},
    };
    for (const FReaderCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FJsonValue& Value = *Case.Value;
        EXPECT_TRUE(Value.AsString().Equals(Case.ExpectedString)) << Value.AsString().Len();
        // Exact comparison is intended: the value is stored and returned as is, and infinity
        // equals itself.
        EXPECT_EQ(Value.AsNumber(), Case.ExpectedNumber);
        EXPECT_EQ(Value.AsBool(), Case.bExpectedBool);
        EXPECT_EQ(Value.AsArray().Num(), Case.ExpectedArrayNum);
        EXPECT_EQ(Value.AsObject().IsValid(), Case.bHasObject);

        // TryGet... succeeds exactly when As... did not fall back, and leaves the output alone
        // otherwise.
        FString String = TEXT("untouched");
        EXPECT_EQ(Value.TryGetString(String), Case.bStringConverts);
        EXPECT_TRUE(String.Equals(Case.bStringConverts ? Case.ExpectedString : TEXT("untouched")));
        double Number = 7.0;
        EXPECT_EQ(Value.TryGetNumber(Number), Case.bNumberConverts);
        EXPECT_EQ(Number, Case.bNumberConverts ? Case.ExpectedNumber : 7.0);
        // Starts as true so that a refusing reader that wrote false would show up.
        bool bBool = true;
        EXPECT_EQ(Value.TryGetBool(bBool), Value.Type == EJson::Boolean);
        EXPECT_EQ(bBool, Value.Type == EJson::Boolean ? Case.bExpectedBool : true);
        const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
        EXPECT_EQ(Value.TryGetArray(Array), Value.Type == EJson::Array);
        EXPECT_EQ(Array != nullptr, Value.Type == EJson::Array);
        const TSharedPtr<FJsonObject>* Object = nullptr;
        // Unlike the array check, this follows bHasObject and not the kind: an object value
        // without an object is refused, and the output pointer stays null.
        EXPECT_EQ(Value.TryGetObject(Object), Case.bHasObject);
        EXPECT_EQ(Object != nullptr, Case.bHasObject);
    }
}

// Pins the numeric values, so that inserting or reordering a kind fails here instead of silently
// changing what a stored or cast number means.
TEST(JsonValueTest, KindsCarryTheEngineNumbering)
{
    EXPECT_EQ(static_cast<int32>(EJson::None), 0);
    EXPECT_EQ(static_cast<int32>(EJson::Null), 1);
    EXPECT_EQ(static_cast<int32>(EJson::String), 2);
    EXPECT_EQ(static_cast<int32>(EJson::Number), 3);
    EXPECT_EQ(static_cast<int32>(EJson::Boolean), 4);
    EXPECT_EQ(static_cast<int32>(EJson::Array), 5);
    EXPECT_EQ(static_cast<int32>(EJson::Object), 6);
}

// A string copied into its value's own block reads as the same string made from an FString, at
// every length around the room the value has before its block's tail.
TEST(JsonValueTest, CopiedStringsReadAsStringsMadeFromAnFString)
{
    const FString Digits = TEXT("1234567890123456789012345");
    // Runs from the empty string up to and including all 25 digits, so both sides of the size
    // boundary are covered.
    for (int32 Length = 0; Length <= Digits.Len(); ++Length)
    {
        SCOPED_TRACE(Length);
        const FString Text = Digits.Left(Length);
        // The source is given as a pointer and a length, and the value must own its copy of the
        // characters.
        const TSharedPtr<FJsonValue> Copied = FJsonValueString::MakeCopy(*Text, Length);
        const TSharedPtr<FJsonValue> Made = MakeShared<FJsonValueString>(Text);
        ASSERT_EQ(Copied->Type, EJson::String);
        EXPECT_TRUE(Copied->AsString().Equals(Text, ESearchCase::CaseSensitive));
        // Both outputs start equal, so they also match at length 0, where neither value converts.
        double Number = -1.0;
        double Expected = -1.0;
        EXPECT_EQ(Copied->TryGetNumber(Number), Made->TryGetNumber(Expected));
        EXPECT_EQ(Number, Expected);
    }
}

// An object value made with its object in one allocation: either may outlive the other, and weak
// pointers to either may outlive both, in every order (the sanitizer runs see a block freed too
// early, twice or never).
TEST(JsonValueTest, ObjectMadeWithItsValueLivesAsLongAsEitherIsHeld)
{
    enum class EFirst
    {
        Value,
        Object
    };
    for (const EFirst First : {EFirst::Value, EFirst::Object})
    {
        // A weak pointer to the value keeps its bookkeeping alive after the last strong pointer
        // has gone, so the shared allocation is released at a different moment with it than
        // without.
        for (const bool bWeakValue : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (First == EFirst::Value ? "value" : "object")
                                            << " dropped first, weak value " << bWeakValue);
            TSharedPtr<FJsonValue> Value = FJsonValueObject::MakeWithNewObject();
            // A second strong pointer to the object, independent of Value, so either one can be
            // dropped first.
            TSharedPtr<FJsonObject> Object = Value->AsObject();
            ASSERT_TRUE(Object.IsValid());
            Object->SetStringField(TEXT("name"), TEXT("kept"));
            const TWeakPtr<FJsonObject> WeakObject = Object;
            TWeakPtr<FJsonValue> WeakValue;
            if (bWeakValue)
            {
                WeakValue = Value;
            }
            if (First == EFirst::Value)
            {
                Value.Reset();
                // With bWeakValue set this shows that the value really died although its object
                // lives on; without it the weak pointer was never assigned and is invalid anyway.
                EXPECT_FALSE(WeakValue.IsValid());
                EXPECT_TRUE(Object->GetStringField(TEXT("name")).Equals(TEXT("kept")));
                Object.Reset();
            }
            else
            {
                Object.Reset();
                // The local pointer is gone, so the object is now held through the value alone.
                EXPECT_TRUE(Value->AsObject()->GetStringField(TEXT("name")).Equals(TEXT("kept")));
                Value.Reset();
            }
            // Both strong pointers are gone, yet the weak ones still refer to the allocation. They
            // are destroyed at the end of this pass, WeakValue first, and the memory must last
            // until then.
            EXPECT_FALSE(WeakObject.IsValid());
            EXPECT_FALSE(WeakValue.IsValid());
        }
    }
}

TEST(JsonValueTest, ContainersShareTheirChildren)
{
    const TSharedPtr<FJsonValue> Element = MakeShared<FJsonValueString>(TEXT("shared"));
    const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    {
        const FJsonValueArray Array({Element, Element});
        const FJsonValueObject Holder(Object);
        EXPECT_EQ(Array.AsArray()[1].Get(), Element.Get());
        EXPECT_EQ(Holder.AsObject().Get(), Object.Get());
        // One reference is the local pointer and two are the array's entries, which name the same
        // element twice.
        EXPECT_EQ(Element.GetSharedReferenceCount(), 3);
    }
    // Leaving the block destroyed both containers, which must give back each reference they took.
    EXPECT_TRUE(Element.IsUnique());
    EXPECT_TRUE(Object.IsUnique());
}

// A chain far deeper than any reader accepts, as callers can build one: destroying it must not
// recurse once per level.
TEST(JsonValueTest, DestroyingAVeryDeepChainDoesNotRecurse)
{
    // In the engine-faithful model, destroying such a chain does recurse until the stack runs out.
    SKIP_IF_ENGINE_FAITHFUL();
    constexpr int32 Depth = 1000000;
    TSharedPtr<FJsonValue> Chain = MakeShared<FJsonValueNull>();
    for (int32 Level = 0; Level < Depth; ++Level)
    {
        // Even levels wrap the chain in an array and odd levels in an object, so the destruction
        // has to pass through both kinds of container in turn.
        if (Level % 2 == 0)
        {
            Chain = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{Chain});
        }
        else
        {
            // This extra reference ends with the pass, leaving the new value as the object's sole
            // owner.
            TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
            Object->SetField(TEXT("next"), Chain);
            Chain = MakeShared<FJsonValueObject>(Object);
        }
    }
    // Drops the only reference to the outermost value, so the whole chain is destroyed in this
    // call.
    Chain.Reset();
    // Getting this far is the result; a stack overflow would have ended the process.
    SUCCEED();
}
} // namespace
