// What the generated code of the fixture header registers: enums, struct members (kinds, offsets,
// bit-field masks, fixed arrays, containers), the class with its functions and parameters, and
// thunks that carry arguments and results through a call.
#include "Fixtures/ReflectedFixture.h"

#include "UObject/EnumProperty.h"
#include "UObject/Package.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Builds the fixture's types once for the suite and leaves the tests to look them up by accessor
// or by name, so they can run in any order. What the tests share are the registered type objects
// and the library class's default object. Values written through reflection go into local structs,
// which keeps one test's writes out of the next.
class GeneratedRegistrationTest : public ::testing::Test
{
protected:
    // The fixture's records were queued when this program loaded; build them once.
    static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
};

// Narrows character by character with a plain cast, so it is exact for ASCII text only. The names,
// paths and metadata compared here are all ASCII. A std::string also lets a failed expectation
// print readable text.
std::string ToStd(const FString& Text)
{
    std::string Out;
    for (const TCHAR Char : Text)
    {
        Out += static_cast<char>(Char);
    }
    return Out;
}

// Returns a marker for a missing key, because a key may be present with an empty value and the two
// must not compare equal.
std::string Meta(const FField& Field, const TCHAR* Key)
{
    return Field.HasMetaData(Key) ? ToStd(Field.GetMetaData(Key)) : "<absent>";
}

// The same lookup for types and functions, which descend from UField, whereas properties descend
// from FField. The two hierarchies share no base, hence two overloads.
std::string Meta(const UField& Field, const TCHAR* Key)
{
    return Field.HasMetaData(Key) ? ToStd(Field.GetMetaData(Key)) : "<absent>";
}

// Records a failure when the name is unknown but still returns the null pointer: gtest's ASSERT
// macros work only in functions returning void. A caller that needs a hard stop has to assert on
// the result itself.
FProperty* Member(const UStruct* Struct, const TCHAR* Name)
{
    FProperty* Property = Struct->FindPropertyByName(FName(Name));
    EXPECT_NE(Property, nullptr) << ToStd(FString(Name));
    return Property;
}
} // namespace

TEST_F(GeneratedRegistrationTest, EnumsRegisterNamesValuesAndMetadata)
{
    UEnum* Kind = StaticEnum<EFixtureKind>();
    ASSERT_NE(Kind, nullptr);
    // Pointer equality shows that a second call hands out the same object and does not build
    // another.
    EXPECT_EQ(Kind, StaticEnum<EFixtureKind>());
    EXPECT_EQ(ToStd(Kind->GetPathName()), "/Script/HeaderToolFixture.EFixtureKind");
    EXPECT_EQ(Kind->GetCppForm(), UEnum::ECppForm::EnumClass);
    // A lower bound, because further entries may follow the declared ones. The loop below reads
    // indexes 0 to 2, so it needs at least three.
    ASSERT_GE(Kind->NumEnums(), 3);
    // The values 0, 5 and 6 differ from the indexes 0, 1 and 2 from the second entry on, so a
    // registration that confused index with value would fail there.
    const std::vector<std::pair<std::string, int64>> Expected{
        {"EFixtureKind::First", 0}, {"EFixtureKind::Second", 5}, {"EFixtureKind::Third", 6}};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        EXPECT_EQ(ToStd(Kind->GetNameByIndex(Index).ToString()), Expected[Index].first);
        EXPECT_EQ(Kind->GetValueByIndex(Index), Expected[Index].second);
    }
    // With an index the lookup concerns that enumerator; without one, as for BlueprintType below,
    // it concerns the enum itself.
    EXPECT_EQ(ToStd(Kind->GetMetaData(TEXT("DisplayName"), 0)), "The first");
    EXPECT_EQ(ToStd(Kind->GetMetaData(TEXT("Name"), 1)), "EFixtureKind::Second");
    EXPECT_EQ(ToStd(Kind->GetMetaData(TEXT("BlueprintType"))), "true");
    EXPECT_EQ(ToStd(Kind->GetMetaData(TEXT("ModuleRelativePath"))), "Fixtures/ReflectedFixture.h");

    UEnum* Wide = StaticEnum<EFixtureWide>();
    ASSERT_NE(Wide, nullptr);
    EXPECT_EQ(Wide->GetCppForm(), UEnum::ECppForm::Regular);
    // The pair rules out a byte-sized value on the way: -2 would come back as 254, and 1000 would
    // not fit at all.
    EXPECT_EQ(Wide->GetValueByName(FName(TEXT("Wide_Low"))), -2);
    EXPECT_EQ(Wide->GetValueByName(FName(TEXT("Wide_High"))), 1000);
}

TEST_F(GeneratedRegistrationTest, StructsRegisterLayoutSuperAndMemberMetadata)
{
    UScriptStruct* Inner = FFixtureInner::StaticStruct();
    ASSERT_NE(Inner, nullptr);
    EXPECT_EQ(Inner, StaticStruct<FFixtureInner>());
    EXPECT_EQ(ToStd(Inner->GetName()), "FixtureInner");
    // Size and alignment must equal the compiler's, since the object system uses them to allocate
    // instances and step through arrays of them.
    EXPECT_EQ(Inner->GetPropertiesSize(), static_cast<int32>(sizeof(FFixtureInner)));
    EXPECT_EQ(Inner->GetMinAlignment(), static_cast<int32>(alignof(FFixtureInner)));
    EXPECT_EQ(Meta(*Inner, TEXT("BlueprintType")), "true");
    FProperty* Value = Member(Inner, TEXT("Value"));
    ASSERT_NE(Value, nullptr);
    EXPECT_TRUE(
        Value->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly));
    EXPECT_FALSE(Value->HasAnyPropertyFlags(CPF_Transient | CPF_Parm));
    EXPECT_EQ(Meta(*Value, TEXT("Category")), "Inner");
    // ToolTip has the comment markers stripped, while Comment below keeps the source text with its
    // markers.
    EXPECT_EQ(Meta(*Value, TEXT("ToolTip")), "The only member.");
    EXPECT_EQ(Meta(*Value, TEXT("Comment")), "/** The only member. */");
    ASSERT_NE(Inner->GetCppStructOps(), nullptr);
    EXPECT_EQ(Inner->GetCppStructOps()->GetSize(), static_cast<int32>(sizeof(FFixtureInner)));

    UScriptStruct* Derived = FFixtureDerived::StaticStruct();
    ASSERT_NE(Derived, nullptr);
    EXPECT_EQ(Derived->GetSuperStruct(), Inner);
    std::vector<std::string> Names;
    // The iterator visits a struct's own properties first and then those of its super, so Extra
    // comes before the inherited Value.
    for (TFieldIterator<FProperty> It(Derived); It; ++It)
    {
        Names.push_back(ToStd(It->GetName()));
    }
    EXPECT_EQ(Names, (std::vector<std::string>{"Extra", "Value"}));
}

TEST_F(GeneratedRegistrationTest, MembersHaveTheirKindsInDeclarationOrder)
{
    UScriptStruct* All = FFixtureAll::StaticStruct();
    ASSERT_NE(All, nullptr);
    struct FCase
    {
        const char* Name;
        FFieldClass* Class;
        // Element count of a fixed C array, and 1 for a member that is not an array. A TArray
        // member also counts as 1, because the container itself is a single value.
        int32 ArrayDim;
    };
    // Listed in declaration order, which the walk below relies on. The three bit-fields bLow,
    // bHigh and bWide are bool properties whatever integer they are declared over, and Values
    // stays an int property, its length shown by ArrayDim alone.
    const std::vector<FCase> Expected{
        {"bNative", FBoolProperty::StaticClass(), 1},
        {"Byte", FByteProperty::StaticClass(), 1},
        {"Int8", FInt8Property::StaticClass(), 1},
        {"Int16", FInt16Property::StaticClass(), 1},
        {"Int64", FInt64Property::StaticClass(), 1},
        {"UInt16", FUInt16Property::StaticClass(), 1},
        {"UInt64", FUInt64Property::StaticClass(), 1},
        {"Double", FDoubleProperty::StaticClass(), 1},
        {"Name", FNameProperty::StaticClass(), 1},
        {"Text", FTextProperty::StaticClass(), 1},
        {"Flags", FArrayProperty::StaticClass(), 1},
        {"Tags", FSetProperty::StaticClass(), 1},
        {"Series", FMapProperty::StaticClass(), 1},
        {"Inner", FStructProperty::StaticClass(), 1},
        {"Kind", FEnumProperty::StaticClass(), 1},
        {"bLow", FBoolProperty::StaticClass(), 1},
        {"bHigh", FBoolProperty::StaticClass(), 1},
        {"bWide", FBoolProperty::StaticClass(), 1},
        {"Values", FIntProperty::StaticClass(), 3},
        {"Object", FObjectProperty::StaticClass(), 1},
        {"Class", FClassProperty::StaticClass(), 1},
        {"Soft", FSoftObjectProperty::StaticClass(), 1},
        {"Hidden", FUInt32Property::StaticClass(), 1},
    };
    size_t Index = 0;
    for (TFieldIterator<FProperty> It(All); It; ++It, ++Index)
    {
        // Stops before Expected is read past its end if more members are registered than listed.
        // The count check after the loop covers the opposite case: with one of the 23 missing,
        // Index would end at 22.
        ASSERT_LT(Index, Expected.size());
        SCOPED_TRACE(Expected[Index].Name);
        EXPECT_EQ(ToStd(It->GetName()), Expected[Index].Name);
        // Compares the exact class. A cast would be too lenient, as FClassProperty is also an
        // FObjectProperty.
        EXPECT_EQ(It->GetClass(), Expected[Index].Class);
        EXPECT_EQ(It->ArrayDim, Expected[Index].ArrayDim);
    }
    EXPECT_EQ(Index, Expected.size());
    EXPECT_TRUE(Member(All, TEXT("Hidden"))->HasAnyPropertyFlags(CPF_Transient));
    EXPECT_FALSE(Member(All, TEXT("Hidden"))->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
}

TEST_F(GeneratedRegistrationTest, ValuesWrittenThroughReflectionLandInTheNativeMembers)
{
    UScriptStruct* All = FFixtureAll::StaticStruct();
    ASSERT_NE(All, nullptr);
    FFixtureAll Value;
    // Known zeros first, so a bit found set later can come only from the writes below.
    Value.bLow = 0;
    Value.bHigh = 0;
    Value.bWide = 0;
    CastFieldChecked<FBoolProperty>(Member(All, TEXT("bHigh")))
        ->SetPropertyValue_InContainer(&Value, true);
    EXPECT_EQ(Value.bHigh, 1);
    // The neighbouring bit must stay clear: a wrong mask or byte offset for bHigh would show up
    // here.
    EXPECT_EQ(Value.bLow, 0);
    CastFieldChecked<FBoolProperty>(Member(All, TEXT("bWide")))
        ->SetPropertyValue_InContainer(&Value, true);
    EXPECT_EQ(Value.bWide, 1u);
    EXPECT_TRUE(CastFieldChecked<FBoolProperty>(Member(All, TEXT("bNative")))->IsNativeBool());

    // The last argument is the element index, so 9 goes to Values[2], two int32 elements (8 bytes)
    // past the start of the member.
    CastFieldChecked<FIntProperty>(Member(All, TEXT("Values")))
        ->SetPropertyValue_InContainer(&Value, 9, 2);
    EXPECT_EQ(Value.Values[2], 9);
    CastFieldChecked<FInt64Property>(Member(All, TEXT("Int64")))
        ->SetPropertyValue_InContainer(&Value, -5);
    EXPECT_EQ(Value.Int64, -5);
    CastFieldChecked<FDoubleProperty>(Member(All, TEXT("Double")))
        ->SetPropertyValue_InContainer(&Value, 2.5);
    EXPECT_EQ(Value.Double, 2.5);
    *Member(All, TEXT("Inner"))->ContainerPtrToValuePtr<int32>(&Value) = 11;
    // The int32 was written at the start of Inner, so this holds as long as Value sits at offset 0
    // of that struct.
    EXPECT_EQ(Value.Inner.Value, 11);
    *Member(All, TEXT("Kind"))->ContainerPtrToValuePtr<uint8>(&Value) = 6;
    // The raw byte 6 is the value registered for Third, not its index, which is 2.
    EXPECT_EQ(Value.Kind, EFixtureKind::Third);
    CastFieldChecked<FUInt32Property>(Member(All, TEXT("Hidden")))
        ->SetPropertyValue_InContainer(&Value, 77);
    EXPECT_EQ(Value.GetHidden(), 77u);
}

TEST_F(GeneratedRegistrationTest, ContainerEnumAndObjectMembersNameWhatTheyHold)
{
    UScriptStruct* All = FFixtureAll::StaticStruct();
    ASSERT_NE(All, nullptr);
    FArrayProperty* Flags = CastField<FArrayProperty>(Member(All, TEXT("Flags")));
    ASSERT_NE(Flags, nullptr);
    // Container properties describe their elements through child properties. CastField gives null
    // for another kind, so a non-null result proves the element's kind.
    ASSERT_NE(CastField<FBoolProperty>(Flags->Inner), nullptr);
    EXPECT_TRUE(CastField<FBoolProperty>(Flags->Inner)->IsNativeBool());

    FSetProperty* Tags = CastField<FSetProperty>(Member(All, TEXT("Tags")));
    ASSERT_NE(Tags, nullptr);
    EXPECT_NE(CastField<FStrProperty>(Tags->ElementProp), nullptr);

    FMapProperty* Series = CastField<FMapProperty>(Member(All, TEXT("Series")));
    ASSERT_NE(Series, nullptr);
    EXPECT_NE(CastField<FStrProperty>(Series->KeyProp), nullptr);
    // The map's value is itself a container, so the check goes down one more level to reach the
    // float.
    FArrayProperty* SeriesValue = CastField<FArrayProperty>(Series->ValueProp);
    ASSERT_NE(SeriesValue, nullptr);
    EXPECT_NE(CastField<FFloatProperty>(SeriesValue->Inner), nullptr);

    FEnumProperty* Kind = CastField<FEnumProperty>(Member(All, TEXT("Kind")));
    ASSERT_NE(Kind, nullptr);
    EXPECT_EQ(Kind->GetEnum(), StaticEnum<EFixtureKind>());
    // An enum property pairs the enum with a separate numeric property that defines its storage,
    // here one byte.
    EXPECT_NE(CastField<FByteProperty>(Kind->GetUnderlyingProperty()), nullptr);

    EXPECT_EQ(CastField<FStructProperty>(Member(All, TEXT("Inner")))->Struct,
              FFixtureInner::StaticStruct());
    EXPECT_EQ(CastField<FObjectProperty>(Member(All, TEXT("Object")))->PropertyClass,
              UObject::StaticClass());
    FClassProperty* Class = CastField<FClassProperty>(Member(All, TEXT("Class")));
    ASSERT_NE(Class, nullptr);
    // PropertyClass is what the pointer points at, a UClass, while MetaClass limits which classes
    // it may hold.
    EXPECT_EQ(Class->PropertyClass, UClass::StaticClass());
    EXPECT_EQ(Class->MetaClass, UObject::StaticClass());
}

TEST_F(GeneratedRegistrationTest, ClassRegistersFunctionsWithFlagsParametersAndMetadata)
{
    UClass* Class = UFixtureLibrary::StaticClass();
    ASSERT_NE(Class, nullptr);
    EXPECT_EQ(ToStd(Class->GetPathName()), "/Script/HeaderToolFixture.FixtureLibrary");
    EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
    EXPECT_EQ(ToStd(Class->ClassConfigName.ToString()), "Fixture");
    EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Native | CLASS_MatchedSerializers | CLASS_Intrinsic));
    EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_RequiredAPI));
    EXPECT_EQ(Meta(*Class, TEXT("IncludePath")), "Fixtures/ReflectedFixture.h");

    UFunction* Twice = Class->FindFunctionByName(FName(TEXT("Twice")));
    ASSERT_NE(Twice, nullptr);
    // Compares the whole flag word, so a surplus flag fails as surely as a missing one. The other
    // functions are checked for selected flags only.
    EXPECT_EQ(Twice->FunctionFlags, FUNC_Final | FUNC_Native | FUNC_Static | FUNC_Public |
                                        FUNC_BlueprintCallable | FUNC_BlueprintPure);
    EXPECT_EQ(Meta(*Twice, TEXT("Category")), "Fixture|Math");
    EXPECT_EQ(Meta(*Twice, TEXT("ToolTip")), "Twice the value.\n@param Value what to double");

    UFunction* Describe = Class->FindFunctionByName(FName(TEXT("Describe")));
    ASSERT_NE(Describe, nullptr);
    EXPECT_TRUE(Describe->HasAnyFunctionFlags(FUNC_HasOutParms));
    // A default argument is kept as text in the function's metadata, under a key ending in the
    // parameter's name.
    EXPECT_EQ(Meta(*Describe, TEXT("CPP_Default_Count")), "3");
    EXPECT_EQ(Meta(*Describe, TEXT("Comment")), "// Writes its outputs; Count keeps a default.");
    // Inner differs from the plain outputs bOk and Lookup by its reference and const flags, while
    // Kind and Count are pure inputs. The result is a property too and comes last.
    const std::vector<std::pair<std::string, EPropertyFlags>> Params{
        {"Inner", CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm},
        {"Kind", CPF_Parm},
        {"bOk", CPF_Parm | CPF_OutParm},
        {"Lookup", CPF_Parm | CPF_OutParm},
        {"Count", CPF_Parm},
        {"ReturnValue", CPF_Parm | CPF_OutParm | CPF_ReturnParm},
    };
    size_t Index = 0;
    for (TFieldIterator<FProperty> It(Describe); It; ++It, ++Index)
    {
        ASSERT_LT(Index, Params.size());
        EXPECT_EQ(ToStd(It->GetName()), Params[Index].first);
        // The parameter's role; the object system adds flags that follow from the type.
        constexpr EPropertyFlags Roles =
            CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ConstParm | CPF_ReferenceParm;
        EXPECT_EQ(It->PropertyFlags & Roles, Params[Index].second) << Params[Index].first;
    }
    EXPECT_EQ(Index, Params.size());

    UFunction* Wildcard = Class->FindFunctionByName(FName(TEXT("Wildcard")));
    ASSERT_NE(Wildcard, nullptr);
    // The function must be bound to the class's own execWildcard, so that calls reach that thunk.
    EXPECT_EQ(Wildcard->GetNativeFunc(), &UFixtureLibrary::execWildcard);
    EXPECT_EQ(Meta(*Wildcard, TEXT("CustomThunk")), "true");
    EXPECT_EQ(Meta(*Wildcard, TEXT("CustomStructureParam")), "Struct");

    UFunction* AddToCounter = Class->FindFunctionByName(FName(TEXT("AddToCounter")));
    ASSERT_NE(AddToCounter, nullptr);
    EXPECT_TRUE(AddToCounter->HasAnyFunctionFlags(FUNC_Const));
    EXPECT_FALSE(AddToCounter->HasAnyFunctionFlags(FUNC_Static | FUNC_BlueprintCallable));

    FProperty* Counter = Member(Class, TEXT("Counter"));
    ASSERT_NE(Counter, nullptr);
    // Read from the class default object. The next test adds to this 7, so changing the fixture's
    // value breaks both.
    EXPECT_EQ(*Counter->ContainerPtrToValuePtr<int32>(Class->GetDefaultObject()), 7);
}

TEST_F(GeneratedRegistrationTest, ThunksCarryArgumentsOutputsAndResults)
{
    UClass* Class = UFixtureLibrary::StaticClass();
    // The default object serves as the instance for all three calls, so none has to be created; it
    // is also where AddToCounter finds its Counter.
    UObject* Library = Class->GetDefaultObject();
    ASSERT_NE(Library, nullptr);

    UFunction* Twice = Class->FindFunctionByName(FName(TEXT("Twice")));
    ASSERT_NE(Twice, nullptr);
    // ProcessEvent receives an untyped block of memory, so this struct has to repeat the
    // function's parameters in declaration order with the same types, and the result last.
    // Otherwise the thunk would read and write at wrong offsets.
    struct
    {
        int32 Value;
        int32 ReturnValue;
    } TwiceParms{21, 0};
    Library->ProcessEvent(Twice, &TwiceParms);
    EXPECT_EQ(TwiceParms.ReturnValue, 42);

    UFunction* Describe = Class->FindFunctionByName(FName(TEXT("Describe")));
    ASSERT_NE(Describe, nullptr);
    // Holds values even where the function takes references: the thunk binds the references to
    // these fields, which is how bOk and Lookup come back filled. Count must be given a value
    // here, as the default of 3 is only metadata and is not applied by the call.
    struct
    {
        FFixtureInner Inner;
        EFixtureKind Kind;
        bool bOk;
        TMap<FString, TArray<int32>> Lookup;
        int32 Count;
        FString ReturnValue;
    } DescribeParms{{}, EFixtureKind::Second, false, {}, 4, {}};
    DescribeParms.Inner.Value = 10;
    Library->ProcessEvent(Describe, &DescribeParms);
    EXPECT_TRUE(DescribeParms.bOk);
    ASSERT_NE(DescribeParms.Lookup.Find(TEXT("Value")), nullptr);
    // Both inputs arrive in the output map, 10 from Inner and 4 from Count; the returned text "14"
    // is their sum.
    EXPECT_EQ(*DescribeParms.Lookup.Find(TEXT("Value")), (TArray<int32>{10, 4}));
    EXPECT_EQ(ToStd(DescribeParms.ReturnValue), "14");

    UFunction* AddToCounter = Class->FindFunctionByName(FName(TEXT("AddToCounter")));
    ASSERT_NE(AddToCounter, nullptr);
    struct
    {
        int32 Amount;
        int32 ReturnValue;
    } AddParms{5, 0};
    Library->ProcessEvent(AddToCounter, &AddParms);
    // The default object's Counter of 7 plus the Amount of 5.
    EXPECT_EQ(AddParms.ReturnValue, 12);
}
