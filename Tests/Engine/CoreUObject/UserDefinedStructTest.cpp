// Blueprint-defined structs and enums built at run time: member naming and authored names,
// layout, values member by member, and byte members holding a Blueprint-defined enum.
#include "TestTypes.h"

#include "Engine/UserDefinedEnum.h"
#include "Engine/UserDefinedStruct.h"
#include "StringTestUtils.h"
#include "UObject/StructOnScope.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

using TesselTest::SameText;

namespace
{
// Builds reflected struct and enum types from pairs of member name and type text, then checks what
// the reflection system reports about them. BuildStruct stops the program on a failed definition,
// so its callers use the result without a null test; the test of refused definitions calls
// CreateFromMembers itself because it needs the error text. Types are found again by name across
// packages, and a member's type text is resolved by name too, so every test picks type names of
// its own and an enum has to exist before a struct mentions it. Values live in FStructOnScope
// instances and are reached through the properties.
UUserDefinedStruct* BuildStruct(const TCHAR* Name, const TArray<TPair<FString, FString>>& Members)
{
    FString Error;
    UUserDefinedStruct* Struct =
        UUserDefinedStruct::CreateFromMembers(nullptr, Name, Members, Error);
    check(Struct != nullptr);
    return Struct;
}
} // namespace

// A member's field name is the authored name, its index and 32 more characters: Player_Name at
// index 1 begins with "Player_Name_1_". That authored name has an underscore of its own, so the
// suffix cannot be removed by cutting at the first underscore.
TEST(UserDefinedStructTest, MembersCarryASuffixAndGiveBackTheirAuthoredName)
{
    UUserDefinedStruct* Struct =
        BuildStruct(TEXT("ScoreBoard"), {{TEXT("Score"), TEXT("int32")},
                                         {TEXT("Player_Name"), TEXT("FString")},
                                         {TEXT("History"), TEXT("TArray<float>")}});
    EXPECT_EQ(FindObject<UScriptStruct>(ANY_PACKAGE, TEXT("ScoreBoard")), Struct);
    EXPECT_EQ(Struct->GetCppStructOps(), nullptr);
    const TCHAR* Authored[] = {TEXT("Score"), TEXT("Player_Name"), TEXT("History")};
    int32 Index = 0;
    for (TFieldIterator<FProperty> It(Struct); It; ++It, ++Index)
    {
        SCOPED_TRACE(Index);
        // Stops before Authored is read past its three entries if the struct has more fields than
        // expected.
        ASSERT_LT(Index, 3);
        const FString Name = It->GetName();
        const FString Prefix = FString::Printf(TEXT("%s_%d_"), Authored[Index], Index);
        EXPECT_TRUE(Name.StartsWith(Prefix, ESearchCase::CaseSensitive));
        // The last 32 characters are checked by length alone; the text before them is compared in
        // full above.
        EXPECT_EQ(Name.Len(), Prefix.Len() + 32);
        EXPECT_TRUE(SameText(It->GetAuthoredName(), Authored[Index]));
    }
    // Without this count the loop would also pass for a struct with too few fields, or none.
    EXPECT_EQ(Index, 3);
    // The element of a container member answers with the member's authored name.
    const FArrayProperty* History = CastField<FArrayProperty>(Struct->ChildProperties->Next->Next);
    ASSERT_NE(History, nullptr);
    EXPECT_TRUE(SameText(History->Inner->GetAuthoredName(), TEXT("History")));
    // Names without the suffix, and fields of native structs, stay as they are.
    EXPECT_TRUE(SameText(
        Z_Construct_UScriptStruct_FTestStruct()->FindPropertyByName(TEXT("Int"))->GetAuthoredName(),
        TEXT("Int")));
}

// The member order forces padding: Flag takes offset 0 and the eight-byte Big must start at a
// multiple of 8, so it lands at 8 and not at 1. The second half fills one instance, copies it to
// another and compares the two through the struct's own operations.
TEST(UserDefinedStructTest, MembersAreLaidOutByAlignmentAndValuesWorkMemberByMember)
{
    UUserDefinedStruct* Struct =
        BuildStruct(TEXT("LayoutStruct"), {{TEXT("Flag"), TEXT("bool")},
                                           {TEXT("Big"), TEXT("int64")},
                                           {TEXT("Tag"), TEXT("FName")},
                                           {TEXT("Text"), TEXT("FText")},
                                           {TEXT("Nested"), TEXT("TMap<FString, TArray<int32>>")},
                                           {TEXT("Inner"), TEXT("FTestInner")}});
    TArray<int32> Offsets;
    for (TFieldIterator<FProperty> It(Struct); It; ++It)
    {
        Offsets.Add(It->GetOffset_ForInternal());
        EXPECT_EQ(It->GetOffset_ForInternal() % It->GetMinAlignment(), 0);
    }
    ASSERT_EQ(Offsets.Num(), 6);
    EXPECT_EQ(Offsets[0], 0);
    EXPECT_EQ(Offsets[1], 8);
    EXPECT_EQ(Struct->GetMinAlignment(), 8);
    // The size is rounded up to the alignment, so that consecutive elements in an array all stay
    // aligned.
    EXPECT_EQ(Struct->GetStructureSize() % 8, 0);

    // Each scope object allocates and initialises one instance and destroys it on leaving the
    // test, including the map contents added below.
    FStructOnScope A(Struct);
    FStructOnScope B(Struct);
    // The third member is reached by position, and its generated name is then looked up, which
    // shows that the full suffixed name finds the field.
    FProperty* Tag = Struct->FindPropertyByName(*Struct->ChildProperties->Next->Next->GetName());
    FNameProperty* TagName = CastFieldChecked<FNameProperty>(Tag);
    TagName->SetPropertyValue_InContainer(A.GetStructMemory(), FName(TEXT("Tagged")));
    // Declaration order again: the field after Tag is Text, and the one after that is Nested.
    FMapProperty* Nested = CastFieldChecked<FMapProperty>(Tag->Next->Next);
    FScriptMapHelper Helper(Nested, Nested->ContainerPtrToValuePtr<void>(A.GetStructMemory()));
    const FString Key(TEXT("k"));
    TArray<int32> Values = {1, 2, 3};
    // AddPair takes untyped addresses, so the pointed-to types must be exactly the map's key and
    // value types, here FString and TArray<int32>.
    Helper.AddPair(&Key, &Values);

    // B still holds its initial values, so the tag and the map entry set in A must make the two
    // differ.
    EXPECT_FALSE(Struct->CompareScriptStruct(A.GetStructMemory(), B.GetStructMemory()));
    // The destination comes first: A is copied over B.
    Struct->CopyScriptStruct(B.GetStructMemory(), A.GetStructMemory());
    EXPECT_TRUE(Struct->CompareScriptStruct(A.GetStructMemory(), B.GetStructMemory()));
    EXPECT_TRUE(SameText(TagName->GetPropertyValue_InContainer(B.GetStructMemory()).ToString(),
                         TEXT("Tagged")));
    // Reads the reflected map as a native TMap, which relies on both having the same memory
    // layout.
    const auto& Copied =
        *Nested->ContainerPtrToValuePtr<TMap<FString, TArray<int32>>>(B.GetStructMemory());
    // The key was added as "k"; FString keys hash and compare without regard to case, so "K" finds
    // it through the copied map's own hash.
    ASSERT_NE(Copied.Find(TEXT("K")), nullptr);
    EXPECT_EQ(*Copied.Find(TEXT("K")), Values);
}

// "A" and "a" count as the same member, and the message quotes the second spelling. Both
// definitions give a null struct and a full explanation in Error.
TEST(UserDefinedStructTest, DuplicateMembersAndUnknownTypesAreRefused)
{
    FString Error;
    EXPECT_EQ(UUserDefinedStruct::CreateFromMembers(
                  nullptr, TEXT("Twice"), {{TEXT("A"), TEXT("int32")}, {TEXT("a"), TEXT("float")}},
                  Error),
              nullptr);
    EXPECT_TRUE(SameText(Error, TEXT("member 'a' is defined twice")));
    EXPECT_EQ(UUserDefinedStruct::CreateFromMembers(nullptr, TEXT("Unknown"),
                                                    {{TEXT("A"), TEXT("FNope")}}, Error),
              nullptr);
    // The same Error string was used for the first failure, so a full match also shows that the
    // old text was replaced. The character position counts from 1 within the type text.
    EXPECT_TRUE(
        SameText(Error, TEXT("member 'A': unknown type 'FNope' at character 1 of 'FNope'")));
    // A refused definition must leave no half-built type behind under its name.
    EXPECT_EQ(FindObject<UScriptStruct>(ANY_PACKAGE, TEXT("Unknown")), nullptr);
}

// Entries get generated names by position, while the given texts become display names: value 1 is
// NewEnumerator1 and displays as "Rain".
TEST(UserDefinedStructTest, ABlueprintEnumMemberIsAByteHoldingTheEnum)
{
    UUserDefinedEnum* Enum = UUserDefinedEnum::CreateFromDisplayNames(
        nullptr, TEXT("EWeather"), {TEXT("Sunny"), TEXT("Rain"), TEXT("Snow")});
    EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::Namespaced);
    EXPECT_TRUE(SameText(Enum->GetNameByValue(2).ToString(), TEXT("EWeather::NewEnumerator2")));
    EXPECT_TRUE(SameText(Enum->GetDisplayNameTextByValue(1).ToString(), TEXT("Rain")));
    // The short name is enough here, although the stored name has the "EWeather::" prefix.
    EXPECT_EQ(Enum->GetValueByName(TEXT("NewEnumerator1")), 1);

    UUserDefinedStruct* Struct =
        BuildStruct(TEXT("WeatherReport"), {{TEXT("Today"), TEXT("EWeather")}});
    FByteProperty* Today = CastField<FByteProperty>(Struct->ChildProperties);
    ASSERT_NE(Today, nullptr);
    EXPECT_EQ(Today->Enum, Enum);
    EXPECT_TRUE(SameText(Today->GetCPPType(), TEXT("EWeather")));
    FStructOnScope Value(Struct);
    // The cast selects the signed overload; a plain int would be ambiguous between the signed and
    // unsigned 64-bit ones.
    Today->SetIntPropertyValue(Today->ContainerPtrToValuePtr<void>(Value.GetStructMemory()),
                               int64(2));
    EXPECT_EQ(*Today->ContainerPtrToValuePtr<uint8>(Value.GetStructMemory()), 2);
}
