// FJsonObject: setting, replacing and removing fields, and what the field readers give.

#include "Dom/JsonObject.h"
#include "Containers/StringConv.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Exercises the JSON object as an ordered set of named values whose lookups ignore the case of A
// to Z. The two helpers read the names in iteration order, so a test can compare order and
// spelling at once, which a lookup by name could not show. The tests then cover storing and
// replacing fields, the defaults and untouched outputs of readers that cannot answer, and what two
// copies of an object share.
TArray<FString> FieldNames(const FJsonObject& Object)
{
    TArray<FString> Names;
    for (const auto& Field : Object.Values)
    {
        Names.Add(Field.Key);
    }
    return Names;
}

// Spelling is compared with case, since the case kept by a replaced field is one of the things
// under test. A wrong count ends this helper before any indexing, but the calling test goes on.
void ExpectNames(const FJsonObject& Object, std::initializer_list<const TCHAR*> Expected)
{
    const TArray<FString> Names = FieldNames(Object);
    ASSERT_EQ(Names.Num(), static_cast<int32>(Expected.size()));
    int32 Index = 0;
    for (const TCHAR* Name : Expected)
    {
        // Index has already moved on when the message is printed, so the first name is reported as
        // field 1.
        EXPECT_TRUE(Names[Index++].Equals(Name)) << "field " << Index;
    }
}

// Arrays and objects are compared by pointer on the way out, which shows that the setters keep the
// given values and do not clone them.
TEST(JsonObjectTest, EachSetterStoresItsKindAndTheReaderGivesItBack)
{
    FJsonObject Object;
    const TSharedPtr<FJsonObject> Inner = MakeShared<FJsonObject>();
    const TArray<TSharedPtr<FJsonValue>> Elements = {MakeShared<FJsonValueNumber>(2.0)};
    Object.SetStringField(TEXT("s"), TEXT("text"));
    Object.SetNumberField(TEXT("n"), 1.5);
    Object.SetBoolField(TEXT("b"), true);
    Object.SetArrayField(TEXT("a"), Elements);
    Object.SetObjectField(TEXT("o"), Inner);
    // A null object pointer is stored as a field of kind Null, so the name still appears in the
    // list.
    Object.SetObjectField(TEXT("nullobject"), nullptr);

    ExpectNames(Object,
                {TEXT("s"), TEXT("n"), TEXT("b"), TEXT("a"), TEXT("o"), TEXT("nullobject")});
    EXPECT_TRUE(Object.GetStringField(TEXT("s")).Equals(TEXT("text")));
    EXPECT_EQ(Object.GetNumberField(TEXT("n")), 1.5);
    EXPECT_TRUE(Object.GetBoolField(TEXT("b")));
    ASSERT_EQ(Object.GetArrayField(TEXT("a")).Num(), 1);
    // The array value holds the very element pointers it was given.
    EXPECT_EQ(Object.GetArrayField(TEXT("a"))[0].Get(), Elements[0].Get());
    EXPECT_EQ(Object.GetObjectField(TEXT("o")).Get(), Inner.Get());

    EXPECT_TRUE(Object.HasTypedField<EJson::String>(TEXT("s")));
    EXPECT_TRUE(Object.HasTypedField<EJson::Number>(TEXT("n")));
    EXPECT_TRUE(Object.HasTypedField<EJson::Boolean>(TEXT("b")));
    EXPECT_TRUE(Object.HasTypedField<EJson::Array>(TEXT("a")));
    EXPECT_TRUE(Object.HasTypedField<EJson::Object>(TEXT("o")));
    EXPECT_TRUE(Object.HasTypedField<EJson::Null>(TEXT("nullobject")));
    // The typed query compares kinds and does no conversion; a name that is absent simply answers
    // false.
    EXPECT_FALSE(Object.HasTypedField<EJson::Number>(TEXT("s")));
    EXPECT_FALSE(Object.HasTypedField<EJson::Number>(TEXT("missing")));
}

// Setting "SECOND" over "Second" keeps the middle place, takes the new spelling and swaps the
// number for a string, so one field remains and not two.
TEST(JsonObjectTest, NamesIgnoreLetterCaseAndASetKeepsThePlaceButTakesTheNewName)
{
    FJsonObject Object;
    Object.SetNumberField(TEXT("first"), 1);
    Object.SetNumberField(TEXT("Second"), 2);
    Object.SetNumberField(TEXT("third"), 3);
    Object.SetStringField(TEXT("SECOND"), TEXT("two"));

    ExpectNames(Object, {TEXT("first"), TEXT("SECOND"), TEXT("third")});
    EXPECT_TRUE(Object.HasField(TEXT("second")));
    EXPECT_TRUE(Object.GetStringField(TEXT("sEcOnD")).Equals(TEXT("two")));
    // Only A-Z fold: other characters must match exactly.
    Object.SetNumberField(TEXT("\u00e9"), 4);
    // U+00E9 and U+00C9 are the two cases of one accented letter, yet they count as different
    // names.
    EXPECT_FALSE(Object.HasField(TEXT("\u00c9")));

    Object.RemoveField(TEXT("FIRST"));
    // Removing an absent name changes nothing; the remaining fields keep their order.
    Object.RemoveField(TEXT("not there"));
    ExpectNames(Object, {TEXT("SECOND"), TEXT("third"), TEXT("\u00e9")});
}

TEST(JsonObjectTest, ReadersOfMissingOrOtherKindsGiveTheirDefaults)
{
    // The engine-faithful model answers differently here: for example, its GetObjectField gives a
    // valid empty object for a missing name, not a null pointer.
    SKIP_IF_ENGINE_FAITHFUL();
    FJsonObject Object;
    Object.SetStringField(TEXT("s"), TEXT("text"));
    Object.SetStringField(TEXT("numeric"), TEXT("42"));
    Object.SetNumberField(TEXT("n"), 2);
    Object.SetField(TEXT("nullpointer"), nullptr);

    // Three ways to have no usable value: no such field, a string that converts to none of the
    // wanted kinds, and a field whose value pointer is null.
    for (const TCHAR* Name : {TEXT("missing"), TEXT("s"), TEXT("nullpointer")})
    {
        SCOPED_TRACE(FTCHARToUTF8(Name).Get());
        EXPECT_EQ(Object.GetNumberField(Name), 0.0);
        EXPECT_FALSE(Object.GetBoolField(Name));
        EXPECT_TRUE(Object.GetArrayField(Name).IsEmpty());
        EXPECT_FALSE(Object.GetObjectField(Name).IsValid());
        // Starts at 9, not 0, so that a reader writing its default into the output on failure
        // would be noticed. The bool below starts as true for the same reason.
        double Number = 9;
        EXPECT_FALSE(Object.TryGetNumberField(Name, Number));
        EXPECT_EQ(Number, 9);
        const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
        EXPECT_FALSE(Object.TryGetArrayField(Name, Array));
        const TSharedPtr<FJsonObject>* Inner = nullptr;
        EXPECT_FALSE(Object.TryGetObjectField(Name, Inner));
        bool bBool = true;
        EXPECT_FALSE(Object.TryGetBoolField(Name, bBool));
        EXPECT_TRUE(bBool);
    }
    // Strings are checked apart from the loop because the field "s" does have a string to give.
    EXPECT_TRUE(Object.GetStringField(TEXT("missing")).IsEmpty());
    FString String = TEXT("kept");
    EXPECT_FALSE(Object.TryGetStringField(TEXT("missing"), String));
    EXPECT_TRUE(String.Equals(TEXT("kept")));

    // The conversions of the value readers apply to fields alike.
    EXPECT_TRUE(Object.GetStringField(TEXT("n")).Equals(TEXT("2")));
    EXPECT_EQ(Object.GetNumberField(TEXT("numeric")), 42.0);
    // A field holding a null value pointer counts as absent, unlike one holding a Null value.
    EXPECT_FALSE(Object.HasField(TEXT("nullpointer")));
    EXPECT_FALSE(Object.TryGetField(TEXT("missing")).IsValid());
    EXPECT_EQ(Object.TryGetField(TEXT("N"))->Type, EJson::Number);
}

// Copying duplicates the list of fields but not the values: both objects point at the same value
// for "a", while a field added to one later does not appear in the other.
TEST(JsonObjectTest, CopiesShareTheValues)
{
    FJsonObject Original;
    Original.SetStringField(TEXT("a"), TEXT("x"));
    const FJsonObject Copy(Original);
    EXPECT_EQ(Copy.TryGetField(TEXT("a")).Get(), Original.TryGetField(TEXT("a")).Get());
    Original.SetNumberField(TEXT("b"), 1);
    EXPECT_FALSE(Copy.HasField(TEXT("b")));
}
} // namespace
