// The script container helpers over the very memory of native TArray, TSet and TMap members: what
// native code writes the helpers read, and what the helpers write native code reads.
#include "TestTypes.h"

#include "StringTestUtils.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

using TesselTest::SameText;

namespace
{
template <class T>
T* MemberAs(const TCHAR* Name)
{
    return CastFieldChecked<T>(Z_Construct_UScriptStruct_FTestStruct()->FindPropertyByName(Name));
}

/// The live slots of a set or map helper, in slot order.
template <class THelper>
TArray<int32> LiveSlots(const THelper& Helper)
{
    TArray<int32> Slots;
    for (int32 Index = 0; Index < Helper.GetMaxIndex(); ++Index)
    {
        if (Helper.IsValidIndex(Index))
        {
            Slots.Add(Index);
        }
    }
    return Slots;
}
} // namespace

TEST(PropertyContainersTest, ArrayHelperWorksOnANativeArray)
{
    FTestStruct Value;
    FArrayProperty* Property = MemberAs<FArrayProperty>(TEXT("Inners"));
    Value.Inners.Add(FTestInner{1, TEXT("one")});
    Value.Inners.Add(FTestInner{2, TEXT("two")});

    FScriptArrayHelper_InContainer Helper(Property, &Value);
    ASSERT_EQ(Helper.Num(), 2);
    EXPECT_EQ(reinterpret_cast<FTestInner*>(Helper.GetRawPtr(1))->Value, 2);
    EXPECT_FALSE(Helper.IsValidIndex(2));

    const int32 First = Helper.AddValues(2);
    EXPECT_EQ(First, 2);
    ASSERT_EQ(Value.Inners.Num(), 4);
    EXPECT_EQ(Value.Inners[3].Value, 0);
    EXPECT_TRUE(Value.Inners[3].Label.IsEmpty());
    reinterpret_cast<FTestInner*>(Helper.GetRawPtr(3))->Label = TEXT("written");
    EXPECT_TRUE(SameText(Value.Inners[3].Label, TEXT("written")));

    Helper.InsertValues(0);
    Helper.RemoveValues(2, 1);
    ASSERT_EQ(Value.Inners.Num(), 4);
    EXPECT_EQ(Value.Inners[0].Value, 0);
    EXPECT_EQ(Value.Inners[1].Value, 1);
    EXPECT_TRUE(SameText(Value.Inners[3].Label, TEXT("written")));

    Helper.Resize(1);
    EXPECT_EQ(Value.Inners.Num(), 1);
    Helper.EmptyAndAddValues(3);
    EXPECT_EQ(Value.Inners.Num(), 3);
    Helper.EmptyValues();
    EXPECT_EQ(Value.Inners.Num(), 0);
    // The native array still works after the helper changed it.
    Value.Inners.Add(FTestInner{5, TEXT("five")});
    EXPECT_EQ(Helper.Num(), 1);
}

TEST(PropertyContainersTest, SetHelperReadsNativeSlotsAndItsAdditionsAreFoundNatively)
{
    FTestStruct Value;
    FSetProperty* Property = MemberAs<FSetProperty>(TEXT("Ids"));
    for (int32 Id = 1; Id <= 5; ++Id)
    {
        Value.Ids.Add(Id * 10);
    }
    Value.Ids.Remove(30);

    FScriptSetHelper Helper(Property, Property->ContainerPtrToValuePtr<void>(&Value));
    EXPECT_EQ(Helper.Num(), 4);
    EXPECT_EQ(Helper.GetMaxIndex(), 5);
    EXPECT_FALSE(Helper.IsValidIndex(2));
    TArray<int32> ThroughHelper;
    for (int32 Slot : LiveSlots(Helper))
    {
        ThroughHelper.Add(*reinterpret_cast<int32*>(Helper.GetElementPtr(Slot)));
    }
    TArray<int32> Native;
    for (int32 Id : Value.Ids)
    {
        Native.Add(Id);
    }
    EXPECT_EQ(ThroughHelper, Native);
    const int32 Forty = 40;
    EXPECT_EQ(Helper.FindElementIndex(&Forty), 3);

    // A default element takes the freed slot and is found once the set is rehashed.
    const int32 Slot = Helper.AddDefaultValue_Invalid_NeedsRehash();
    EXPECT_EQ(Slot, 2);
    *reinterpret_cast<int32*>(Helper.GetElementPtr(Slot)) = 99;
    Helper.Rehash();
    EXPECT_TRUE(Value.Ids.Contains(99));
    EXPECT_EQ(Value.Ids.Num(), 5);

    const int32 Seven = 7;
    const int32 Added = Helper.AddElement(&Seven);
    EXPECT_EQ(Helper.AddElement(&Seven), Added);
    EXPECT_TRUE(Value.Ids.Contains(7));

    Helper.RemoveAt(Helper.FindElementIndex(&Forty));
    EXPECT_FALSE(Value.Ids.Contains(40));
    Helper.EmptyElements();
    EXPECT_EQ(Value.Ids.Num(), 0);
    Value.Ids.Add(1);
    EXPECT_EQ(Helper.Num(), 1);
}

TEST(PropertyContainersTest, MapHelperKeepsTheNativeMapRules)
{
    FTestStruct Value;
    FMapProperty* Property = MemberAs<FMapProperty>(TEXT("Scores"));
    Value.Scores.Add(TEXT("Alpha"), 1);
    Value.Scores.Add(TEXT("Beta"), 2);
    Value.Scores.Add(TEXT("Gamma"), 3);
    Value.Scores.Remove(TEXT("Beta"));

    FScriptMapHelper Helper(Property, Property->ContainerPtrToValuePtr<void>(&Value));
    EXPECT_EQ(Helper.Num(), 2);
    const TArray<int32> Expected = {0, 2};
    EXPECT_EQ(LiveSlots(Helper), Expected);
    EXPECT_TRUE(SameText(*reinterpret_cast<FString*>(Helper.GetKeyPtr(2)), TEXT("Gamma")));
    EXPECT_EQ(*reinterpret_cast<int32*>(Helper.GetValuePtr(2)), 3);
    EXPECT_EQ(Helper.GetValuePtr(0) - Helper.GetPairPtr(0), Property->MapLayout.ValueOffset);

    // Keys compare without regard to case, as natively.
    const FString Lower(TEXT("gamma"));
    EXPECT_EQ(Helper.FindMapIndexWithKey(&Lower), 2);
    EXPECT_EQ(*reinterpret_cast<int32*>(Helper.FindValueFromKey(&Lower)), 3);

    // A pair added without a rehash takes the freed slot; the rehash makes it findable natively.
    const int32 Slot = Helper.AddDefaultValue_Invalid_NeedsRehash();
    EXPECT_EQ(Slot, 1);
    *reinterpret_cast<FString*>(Helper.GetKeyPtr(Slot)) = TEXT("Delta");
    *reinterpret_cast<int32*>(Helper.GetValuePtr(Slot)) = 4;
    Helper.Rehash();
    EXPECT_EQ(Value.Scores.FindRef(TEXT("DELTA")), 4);

    // Adding under a present key replaces its key text and value in place.
    const FString NewKey(TEXT("ALPHA"));
    const int32 NewValue = 10;
    EXPECT_EQ(Helper.AddPair(&NewKey, &NewValue), 0);
    TArray<FString> Keys;
    Value.Scores.GenerateKeyArray(Keys);
    ASSERT_EQ(Keys.Num(), 3);
    EXPECT_TRUE(SameText(Keys[0], TEXT("ALPHA")));
    EXPECT_EQ(Value.Scores.FindRef(TEXT("alpha")), 10);

    Helper.RemoveAt(0, 2);
    Value.Scores.GenerateKeyArray(Keys);
    ASSERT_EQ(Keys.Num(), 1);
    EXPECT_TRUE(SameText(Keys[0], TEXT("Gamma")));
    Helper.EmptyValues();
    EXPECT_EQ(Value.Scores.Num(), 0);
}
