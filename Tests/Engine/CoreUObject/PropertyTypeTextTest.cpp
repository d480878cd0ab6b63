// Properties from C++ type texts: what each text gives (its C++ type and kind), and the texts that
// are refused with the position of the problem.
#include "TestTypes.h"

#include "Engine/UserDefinedEnum.h"
#include "StringTestUtils.h"
#include "UObject/EnumProperty.h"
#include "UObject/PropertyTypeText.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

using TesselTest::SameText;

// A property prints its type in one normal spelling instead of echoing its input. " TArray <
// FString > " comes back as "TArray<FString>", and a missing space after a map's comma is added,
// so the expected text often differs from the parsed one.
TEST(PropertyTypeTextTest, TypeTextsGiveTheirProperties)
{
    // This has to run before the loop, because the "ETextTestEnum" row is resolved by name and
    // would be an unknown type until the enum exists.
    UUserDefinedEnum::CreateFromDisplayNames(nullptr, TEXT("ETextTestEnum"), {TEXT("One")});
    struct FCase
    {
        const TCHAR* Text;
        // The normal spelling can also change the name itself: "TestInner" gives "FTestInner", and
        // "TEnumAsByte<ETestColor>" gives just "ETestColor", so only Kind shows that it is a byte.
        const TCHAR* CppType;
        // Compared by pointer with the property's own class, so a related kind does not pass:
        // "UClass*" has to give FClassProperty, while "UStruct*" stays a plain FObjectProperty.
        FFieldClass* Kind;
    };
    const FCase Cases[] = {
        {TEXT("bool"), TEXT("bool"), FBoolProperty::StaticClass()},
        {TEXT("uint8"), TEXT("uint8"), FByteProperty::StaticClass()},
        {TEXT("int64"), TEXT("int64"), FInt64Property::StaticClass()},
        {TEXT("double"), TEXT("double"), FDoubleProperty::StaticClass()},
        {TEXT("FName"), TEXT("FName"), FNameProperty::StaticClass()},
        {TEXT("FText"), TEXT("FText"), FTextProperty::StaticClass()},
        {TEXT(" TArray < FString > "), TEXT("TArray<FString>"), FArrayProperty::StaticClass()},
        {TEXT("TSet<int32>"), TEXT("TSet<int32>"), FSetProperty::StaticClass()},
        {TEXT("TMap<FString, TArray<int32>>"), TEXT("TMap<FString, TArray<int32>>"),
         FMapProperty::StaticClass()},
        {TEXT("TMap<FName,TMap<int32,float>>"), TEXT("TMap<FName, TMap<int32, float>>"),
         FMapProperty::StaticClass()},
        // Registered structs by C++ name or registered name.
        {TEXT("FVector"), TEXT("FVector"), FStructProperty::StaticClass()},
        {TEXT("FTransform"), TEXT("FTransform"), FStructProperty::StaticClass()},
        {TEXT("TestInner"), TEXT("FTestInner"), FStructProperty::StaticClass()},
        {TEXT("TArray<FTestInner>"), TEXT("TArray<FTestInner>"), FArrayProperty::StaticClass()},
        // A native enum class is an enum property; a Blueprint-defined enum is a byte.
        {TEXT("ETestColor"), TEXT("ETestColor"), FEnumProperty::StaticClass()},
        {TEXT("ETextTestEnum"), TEXT("ETextTestEnum"), FByteProperty::StaticClass()},
        {TEXT("TEnumAsByte<ETestColor>"), TEXT("ETestColor"), FByteProperty::StaticClass()},
        {TEXT("UObject*"), TEXT("UObject*"), FObjectProperty::StaticClass()},
        {TEXT("UStruct*"), TEXT("UStruct*"), FObjectProperty::StaticClass()},
        {TEXT("UClass*"), TEXT("UClass*"), FClassProperty::StaticClass()},
        {TEXT("TSubclassOf<UTestLibrary>"), TEXT("TSubclassOf<UTestLibrary>"),
         FClassProperty::StaticClass()},
        {TEXT("TSoftObjectPtr<UObject>"), TEXT("TSoftObjectPtr<UObject>"),
         FSoftObjectProperty::StaticClass()},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Text));
        FString Error;
        // The empty FFieldVariant leaves the property without an owner, so the test has to delete
        // it itself at the end of each round.
        FProperty* Property =
            CreatePropertyFromTypeText(FFieldVariant(), TEXT("Member"), Case.Text, Error);
        // Fatal, because the checks below dereference the property. It leaves the whole test, so
        // the rows after a failing one are not tried.
        ASSERT_NE(Property, nullptr) << TesselTest::ToUTF8(Error);
        EXPECT_TRUE(Error.IsEmpty());
        EXPECT_TRUE(SameText(Property->GetCPPType(), Case.CppType));
        EXPECT_EQ(Property->GetClass(), Case.Kind);
        EXPECT_TRUE(SameText(Property->GetName(), TEXT("Member")));
        delete Property;
    }
}

// Reads one nested type from the outside in: the map, its key and value, then the value's own
// element.
TEST(PropertyTypeTextTest, ContainerElementsAreOwnedAndNamedAfterTheirContainer)
{
    FString Error;
    FProperty* Property = CreatePropertyFromTypeText(FFieldVariant(), TEXT("Scores"),
                                                     TEXT("TMap<FString, TArray<int32>>"), Error);
    FMapProperty* Map = CastField<FMapProperty>(Property);
    ASSERT_NE(Map, nullptr);
    // The key takes the map's name plus "_Key", while the value keeps the plain name, so the two
    // stay distinct.
    EXPECT_TRUE(SameText(Map->KeyProp->GetName(), TEXT("Scores_Key")));
    EXPECT_TRUE(SameText(Map->ValueProp->GetName(), TEXT("Scores")));
    // The value property belongs to the map, which is why the test deletes only the outer
    // property.
    EXPECT_EQ(Map->ValueProp->GetOwnerVariant().ToField(), Map);
    const FArrayProperty* Values = CastField<FArrayProperty>(Map->ValueProp);
    ASSERT_NE(Values, nullptr);
    EXPECT_NE(CastField<FIntProperty>(Values->Inner), nullptr);
    // The value starts right behind the key in a pair, with no padding between the string and the
    // array.
    EXPECT_EQ(Map->MapLayout.ValueOffset, static_cast<int32>(sizeof(FString)));
    delete Property;
}

// Positions count from 1 and may lie one past the end: "TArray<int32" has 12 characters, so its
// missing '>' is at 13. An unknown name is reported where it starts, but an element that cannot be
// hashed is reported just after its name, as in "TSet<FText>", where FText fills 6 to 10 and the
// error says 11.
TEST(PropertyTypeTextTest, UnsupportedTextsAreRefusedWithWhereTheProblemIs)
{
    struct FCase
    {
        const TCHAR* Text;
        const TCHAR* Error;
    };
    const FCase Cases[] = {
        {TEXT(""), TEXT("expected a type name at character 1 of ''")},
        {TEXT("Int32"), TEXT("unknown type 'Int32' at character 1 of 'Int32'")},
        {TEXT("TArray<int32"), TEXT("expected '>' at character 13 of 'TArray<int32'")},
        {TEXT("TMap<FString>"), TEXT("expected ',' at character 13 of 'TMap<FString>'")},
        {TEXT("int32 x"), TEXT("unexpected text at character 7 of 'int32 x'")},
        {TEXT("TSet<FText>"),
         TEXT(
             "'FText' cannot be hashed, so it cannot be a set element or a map key at character 11 "
             "of 'TSet<FText>'")},
        {TEXT("TMap<FTestInner, int32>"),
         TEXT("'FTestInner' cannot be hashed, so it cannot be a set element or a map key at "
              "character 16 of 'TMap<FTestInner, int32>'")},
        {TEXT("UMissing*"), TEXT("unknown class 'UMissing' at character 1 of 'UMissing*'")},
        {TEXT("TEnumAsByte<EMissing>"),
         TEXT("unknown enum 'EMissing' at character 13 of 'TEnumAsByte<EMissing>'")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Text));
        // Declared inside the loop so that a message left by the previous row cannot pass for this
        // one.
        FString Error;
        // A refused text gives null, so there is nothing to delete here.
        EXPECT_EQ(CreatePropertyFromTypeText(FFieldVariant(), TEXT("Member"), Case.Text, Error),
                  nullptr);
        EXPECT_TRUE(SameText(Error, Case.Error));
    }
}
