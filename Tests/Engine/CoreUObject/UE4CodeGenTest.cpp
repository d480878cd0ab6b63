// Registration from records: what processing the queued test types builds, and in which order.
#include "TestTypes.h"

#include "Modules/ModuleManager.h"
#include "UObject/EnumProperty.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include "StringTestUtils.h"

#include <gtest/gtest.h>

using TesselTest::SameText;

namespace
{
// The lookup goes by full path with no outer given, so it finds the struct only after registration
// has put it in its package. The object name has no F prefix, unlike the C++ type.
UScriptStruct* TestStruct()
{
    return FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObjectTests.TestStruct"));
}

// The iterator gives a struct's own properties first and then those of its base, so an inherited
// name comes last. A function is a struct too, so the same helper lists its parameters.
TArray<FString> PropertyNames(const UStruct* Struct)
{
    TArray<FString> Names;
    for (TFieldIterator<FProperty> It(Struct); It; ++It)
    {
        Names.Add(It->GetName());
    }
    return Names;
}
} // namespace

// The whole log is joined into one string, so a missing, extra or swapped entry fails the same
// comparison.
TEST(UE4CodeGenTest, ProcessingBuildsQueuedTypesInQueueOrderThenTheDefaultObject)
{
    // TestInner and TestBase come before TestStruct, which has one as a member type and the other
    // as its base. The single Construct at the end is the default object, which can be built only
    // once its class exists.
    const TArray<FString> Expected = {
        TEXT("Enum"),  TEXT("Struct:TestInner"), TEXT("Struct:TestBase"), TEXT("Struct:TestStruct"),
        TEXT("Class"), TEXT("Construct")};
    EXPECT_TRUE(SameText(CoreUObjectTest::Join(CoreUObjectTest::ProcessingLog()),
                         CoreUObjectTest::Join(Expected)));
}

TEST(UE4CodeGenTest, PackageHasItsNameFlagsAndMetadata)
{
    // The result must be checked before use, because every later line reads through it. A null
    // outer, tested below, marks a package as top level.
    const UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/CoreUObjectTests"));
    ASSERT_NE(Package, nullptr);
    EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));
    EXPECT_EQ(Package->GetOuter(), nullptr);
    ASSERT_NE(Package->GetMetaData().Find(TEXT("Purpose")), nullptr);
    EXPECT_TRUE(SameText(*Package->GetMetaData().Find(TEXT("Purpose")), TEXT("tests")));
}

// Checks the enum from three sides: how it is found, how each entry maps between index, name and
// value, and what unknown names and values give.
TEST(UE4CodeGenTest, EnumHasQualifiedNamesValuesAndDisplayNames)
{
    UEnum* Enum = StaticEnum<ETestColor>();
    ASSERT_NE(Enum, nullptr);
    // The typed accessor and a search by short name across all packages must meet at one object,
    // so that pointer comparison of enums works.
    EXPECT_EQ(Enum, FindObject<UEnum>(ANY_PACKAGE, TEXT("ETestColor")));
    EXPECT_TRUE(SameText(Enum->GetPathName(), TEXT("/Script/CoreUObjectTests.ETestColor")));
    // Three entries are just the declared enumerators; no extra maximum entry is counted.
    EXPECT_EQ(Enum->NumEnums(), 3);
    EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
    EXPECT_TRUE(SameText(Enum->CppType, TEXT("ETestColor")));
    EXPECT_TRUE(Enum->HasAllFlags(RF_Public | RF_Transient | RF_MarkAsNative));
    struct FCase
    {
        int32 Index;
        const TCHAR* Name;
        const TCHAR* ShortName;
        int64 Value;
        const TCHAR* DisplayName;
    };
    // Blue has index 2 but value 5, so a mix-up of index and value shows here. Red and Green have
    // display names that differ from their own names. Blue has none, and its short name is shown
    // instead.
    const FCase Cases[] = {{0, TEXT("ETestColor::Red"), TEXT("Red"), 0, TEXT("Rouge")},
                           {1, TEXT("ETestColor::Green"), TEXT("Green"), 1, TEXT("Vert")},
                           {2, TEXT("ETestColor::Blue"), TEXT("Blue"), 5, TEXT("Blue")}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Name));
        EXPECT_TRUE(SameText(Enum->GetNameByIndex(Case.Index).ToString(), Case.Name));
        EXPECT_TRUE(SameText(Enum->GetNameStringByIndex(Case.Index), Case.ShortName));
        EXPECT_EQ(Enum->GetValueByIndex(Case.Index), Case.Value);
        EXPECT_TRUE(SameText(Enum->GetNameByValue(Case.Value).ToString(), Case.Name));
        EXPECT_EQ(Enum->GetValueByName(FName(Case.Name)), Case.Value);
        // A value can be looked up by the short name as well as by the qualified one, so both
        // "ETestColor::Blue" and "Blue" give 5.
        EXPECT_EQ(Enum->GetValueByName(FName(Case.ShortName)), Case.Value);
        EXPECT_TRUE(
            SameText(Enum->GetDisplayNameTextByValue(Case.Value).ToString(), Case.DisplayName));
    }
    // An unknown name gives INDEX_NONE, which is -1, so an enumerator with the value -1 could not
    // be told apart from a failed lookup.
    EXPECT_EQ(Enum->GetValueByName(TEXT("ETestColor::Purple")), INDEX_NONE);
    // 2 is a valid index but no enumerator's value. A lookup that took it for an index would
    // return Blue instead of an empty name.
    EXPECT_TRUE(Enum->GetNameByValue(2).IsNone());
    EXPECT_TRUE(Enum->GetDisplayNameTextByValue(2).IsEmpty());
    // With an index the metadata of one enumerator is read; without one, as on the next line, that
    // of the enum itself.
    EXPECT_TRUE(SameText(Enum->GetMetaData(TEXT("Name"), 0), TEXT("ETestColor::Red")));
    EXPECT_TRUE(Enum->HasMetaData(TEXT("BlueprintType")));
    EXPECT_FALSE(Enum->HasMetaData(TEXT("DisplayName"), 2));
}

// Compares the reflected struct with what the compiler says of the native one, then checks the
// member order and the native operations that were detected for it.
TEST(UE4CodeGenTest, StructHasNativeSizeMembersInOrderAndItsOperations)
{
    UScriptStruct* Struct = TestStruct();
    ASSERT_NE(Struct, nullptr);
    // Calling the construct function again must return the object already registered, not build a
    // second one.
    EXPECT_EQ(Struct, Z_Construct_UScriptStruct_FTestStruct());
    // Size and alignment must match the native type exactly, since memory allocated from the
    // reflected struct is used as a real FTestStruct.
    EXPECT_EQ(Struct->GetStructureSize(), static_cast<int32>(sizeof(FTestStruct)));
    EXPECT_EQ(Struct->GetMinAlignment(), static_cast<int32>(alignof(FTestStruct)));
    EXPECT_TRUE(SameText(Struct->GetStructCPPName(), TEXT("FTestStruct")));
    EXPECT_TRUE(EnumHasAnyFlags(Struct->StructFlags, STRUCT_Native));
    EXPECT_TRUE(Struct->HasAllFlags(RF_Public | RF_Transient | RF_MarkAsNative));
    EXPECT_TRUE(SameText(Struct->GetMetaData(TEXT("BlueprintType")), TEXT("true")));
    ASSERT_NE(Struct->GetSuperStruct(), nullptr);
    EXPECT_TRUE(SameText(Struct->GetSuperStruct()->GetName(), TEXT("TestBase")));
    EXPECT_TRUE(Struct->IsChildOf(Struct->GetSuperStruct()));

    // Own members come in declaration order and BaseValue last, although it lies first in memory.
    // Each bit-field has a property of its own, while the array Fixed is a single one.
    const TArray<FString> Expected = {
        TEXT("Int"),   TEXT("bNative"), TEXT("bBitA"),     TEXT("bBitB"),
        TEXT("Fixed"), TEXT("Str"),     TEXT("Inners"),    TEXT("Scores"),
        TEXT("Ids"),   TEXT("Color"),   TEXT("ColorByte"), TEXT("Object"),
        TEXT("Class"), TEXT("Soft"),    TEXT("Inner"),     TEXT("BaseValue")};
    EXPECT_TRUE(
        SameText(CoreUObjectTest::Join(PropertyNames(Struct)), CoreUObjectTest::Join(Expected)));

    const UScriptStruct::ICppStructOps* Ops = Struct->GetCppStructOps();
    ASSERT_NE(Ops, nullptr);
    EXPECT_EQ(Ops->GetSize(), static_cast<int32>(sizeof(FTestStruct)));
    // The string and container members own memory, so a value needs a real copy and a destructor
    // call; moving raw bytes would leave two owners of one buffer.
    EXPECT_TRUE(Ops->HasCopy());
    EXPECT_TRUE(Ops->HasDestructor());
    EXPECT_FALSE(Ops->HasZeroConstructor());
    EXPECT_FALSE(Ops->IsPlainOldData());
    // FTestStruct declares no custom functions for these operations, so serializing, comparing and
    // text conversion are left to its properties.
    EXPECT_FALSE(Ops->HasSerializer());
    EXPECT_FALSE(Ops->HasIdentical());
    EXPECT_FALSE(Ops->HasGetTypeHash());
    EXPECT_FALSE(Ops->HasExportTextItem());
    EXPECT_FALSE(Ops->HasImportTextItem());
}

TEST(UE4CodeGenTest, PropertiesTakeOffsetsDimensionsFlagsAndMetadataFromRecords)
{
    const UScriptStruct* Struct = TestStruct();
    struct FCase
    {
        const TCHAR* Name;
        int32 Offset;
        int32 ArrayDim;
        int32 ElementSize;
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // FTestStruct and its base both hold data members, so it is not a standard-layout type and
    // offsetof on it draws the warning silenced around this table. For Fixed the element size is
    // that of one element: 3 elements of 4 bytes make 12 in all.
    const FCase Cases[] = {
        {TEXT("Int"), offsetof(FTestStruct, Int), 1, 4},
        {TEXT("Fixed"), offsetof(FTestStruct, Fixed), 3, 4},
        {TEXT("Str"), offsetof(FTestStruct, Str), 1, sizeof(FString)},
        {TEXT("Inners"), offsetof(FTestStruct, Inners), 1, sizeof(TArray<FTestInner>)},
        {TEXT("Scores"), offsetof(FTestStruct, Scores), 1, sizeof(TMap<FString, int32>)},
        {TEXT("Ids"), offsetof(FTestStruct, Ids), 1, sizeof(TSet<int32>)},
        {TEXT("Color"), offsetof(FTestStruct, Color), 1, 1},
        {TEXT("Inner"), offsetof(FTestStruct, Inner), 1, sizeof(FTestInner)},
        {TEXT("BaseValue"), offsetof(FTestStruct, BaseValue), 1, 4},
    };
#pragma GCC diagnostic pop
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Name));
        // The search also covers the base struct, which is how BaseValue is found here.
        const FProperty* Property = Struct->FindPropertyByName(Case.Name);
        ASSERT_NE(Property, nullptr);
        EXPECT_EQ(Property->GetOffset_ForInternal(), Case.Offset);
        EXPECT_EQ(Property->ArrayDim, Case.ArrayDim);
        EXPECT_EQ(Property->ElementSize, Case.ElementSize);
        EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_Edit));
        // An inherited property stays owned by the struct that declares it, even when found
        // through the derived one.
        EXPECT_EQ(Property->GetOwnerStruct(),
                  Property->GetName() == TEXT("BaseValue") ? Struct->GetSuperStruct() : Struct);
    }
    EXPECT_TRUE(SameText(Struct->FindPropertyByName(TEXT("Int"))->GetMetaData(TEXT("ToolTip")),
                         TEXT("An integer")));

    const FMapProperty* Scores =
        CastField<FMapProperty>(Struct->FindPropertyByName(TEXT("Scores")));
    ASSERT_NE(Scores, nullptr);
    EXPECT_TRUE(SameText(Scores->KeyProp->GetName(), TEXT("Scores_Key")));
    // The key property belongs directly to the map property. Asking for the owning struct climbs
    // past the map to TestStruct.
    EXPECT_EQ(Scores->KeyProp->GetOwnerVariant().ToField(), Scores);
    EXPECT_EQ(Scores->KeyProp->GetOwnerStruct(), Struct);
    const FEnumProperty* Color =
        CastField<FEnumProperty>(Struct->FindPropertyByName(TEXT("Color")));
    ASSERT_NE(Color, nullptr);
    EXPECT_EQ(Color->GetEnum(), StaticEnum<ETestColor>());
    // An enum property holds no number itself but works through an underlying numeric property, a
    // byte here because ETestColor is based on uint8.
    EXPECT_NE(CastField<FByteProperty>(Color->GetUnderlyingProperty()), nullptr);
}

// A bit-field has no address or offsetof, so its place must be found by setting it. The compiler's
// own assignment is used here to check the byte and mask the property ended up with.
TEST(UE4CodeGenTest, BoolRecordsGiveByteAndMaskFromTheirSetBitFunction)
{
    const UScriptStruct* Struct = TestStruct();
    // This value stays all false throughout the loop, so each property must also read false from
    // it; one that answered true for everything would fail.
    FTestStruct Value;
    struct FCase
    {
        const TCHAR* Name;
        bool bNative;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*SetNatively)(FTestStruct&);
    };
    const FCase Cases[] = {
        {TEXT("bNative"), true, [](FTestStruct& V) { V.bNative = true; }},
        {TEXT("bBitA"), false, [](FTestStruct& V) { V.bBitA = 1; }},
        {TEXT("bBitB"), false, [](FTestStruct& V) { V.bBitB = 1; }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Name));
        const FBoolProperty* Property =
            CastField<FBoolProperty>(Struct->FindPropertyByName(Case.Name));
        ASSERT_NE(Property, nullptr);
        EXPECT_EQ(Property->IsNativeBool(), Case.bNative);
        // A fresh value for each case has just the one member set. If bBitA had been given the
        // mask of bBitB, it would read false here.
        FTestStruct Set;
        Case.SetNatively(Set);
        EXPECT_TRUE(Property->GetPropertyValue_InContainer(&Set));
        EXPECT_FALSE(Property->GetPropertyValue_InContainer(&Value));
    }
    // Setting one bit through reflection leaves its neighbour alone.
    const FBoolProperty* BitB = CastField<FBoolProperty>(Struct->FindPropertyByName(TEXT("bBitB")));
    // The neighbour is set first so that a write to the whole byte would show. With bBitA in bit 0
    // and bBitB in bit 1, the byte goes 01, 11, 01.
    Value.bBitA = 1;
    BitB->SetPropertyValue_InContainer(&Value, true);
    EXPECT_EQ(Value.bBitA, 1);
    EXPECT_EQ(Value.bBitB, 1);
    // Clearing needs its own check: it must remove only the masked bit, where storing a zero byte
    // would clear bBitA too.
    BitB->SetPropertyValue_InContainer(&Value, false);
    EXPECT_EQ(Value.bBitA, 1);
    EXPECT_EQ(Value.bBitB, 0);
}

// Covers what the class record and its registration leave on the class: flags, place in the
// hierarchy, function table and default object.
TEST(UE4CodeGenTest, ClassHasFlagsConfigSuperFunctionsAndDefaultObject)
{
    UClass* Class = UTestLibrary::StaticClass();
    EXPECT_EQ(Class, Z_Construct_UClass_UTestLibrary());
    EXPECT_TRUE(SameText(Class->GetName(), TEXT("TestLibrary")));
    EXPECT_TRUE(SameText(Class->GetPathName(), TEXT("/Script/CoreUObjectTests.TestLibrary")));
    EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Native | CLASS_MatchedSerializers | CLASS_Intrinsic |
                                        CLASS_Constructed));
    EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_RequiredAPI));
    EXPECT_TRUE(SameText(Class->ClassConfigName.ToString(), TEXT("Engine")));
    EXPECT_EQ(Class->GetSuperClass(), UBlueprintFunctionLibrary::StaticClass());
    // A ClassWithin of UObject puts no limit on the kind of outer an instance may have.
    EXPECT_EQ(Class->ClassWithin, UObject::StaticClass());
    EXPECT_EQ(Class->GetClass(), UClass::StaticClass());
    EXPECT_TRUE(Class->IsChildOf(UObject::StaticClass()));
    // The size includes Counter, so an instance allocated from the class has room for the whole
    // native object.
    EXPECT_EQ(Class->GetPropertiesSize(), static_cast<int32>(sizeof(UTestLibrary)));
    EXPECT_TRUE(SameText(Class->GetMetaData(TEXT("IncludePath")), TEXT("TestTypes.h")));
    EXPECT_NE(Class->FindPropertyByName(TEXT("Counter")), nullptr);

    TArray<FString> Functions;
    // The iterator would also visit functions of base classes. The outer check on each one shows
    // that all of them belong to this class.
    for (TFieldIterator<UFunction> It(Class); It; ++It)
    {
        Functions.Add(It->GetName());
        EXPECT_EQ(It->GetOuter(), Class);
        EXPECT_NE(It->GetNativeFunc(), nullptr);
    }
    // The order expected is alphabetical and not that of the class declaration, where ReadEntry
    // comes second.
    const TArray<FString> Expected = {TEXT("AddNumbers"), TEXT("CaptureWildcard"), TEXT("Describe"),
                                      TEXT("ReadEntry")};
    EXPECT_TRUE(SameText(CoreUObjectTest::Join(Functions), CoreUObjectTest::Join(Expected)));
    // Function names are compared without regard to case, so two functions of one class cannot
    // differ in case alone.
    EXPECT_EQ(Class->FindFunctionByName(TEXT("describe")),
              Class->FindFunctionByName(TEXT("Describe")));
    EXPECT_EQ(Class->FindFunctionByName(TEXT("Missing")), nullptr);

    // Passing false asks for the default object without creating it, so a non-null result proves
    // that processing the types had already built it.
    UObject* Default = Class->GetDefaultObject(false);
    ASSERT_NE(Default, nullptr);
    EXPECT_TRUE(Default->HasAllFlags(RF_ClassDefaultObject | RF_Public));
    EXPECT_TRUE(SameText(Default->GetName(), TEXT("Default__TestLibrary")));
    EXPECT_EQ(Default->GetClass(), Class);
    // The default object lives in the package of its class, not in the transient package.
    EXPECT_EQ(Default->GetOutermost(), Class->GetOutermost());
    EXPECT_NE(UBlueprintFunctionLibrary::StaticClass()->GetDefaultObject(false), nullptr);
}

// A caller lays out a parameter buffer from these numbers alone, so counts, sizes and offsets must
// agree with one another.
TEST(UE4CodeGenTest, FunctionsHaveFlagsParametersAndBufferLayout)
{
    UClass* Class = UTestLibrary::StaticClass();
    struct FCase
    {
        const TCHAR* Name;
        EFunctionFlags Flags;
        int32 NumParms;
        bool bHasReturn;
    };
    // The flags all four functions share. The comparison below is for equality, so an unexpected
    // extra flag fails as well as a missing one.
    const EFunctionFlags Static = FUNC_Final | FUNC_Native | FUNC_Static | FUNC_Public;
    // NumParms counts the return value: AddNumbers has A, B and the result, which makes 3.
    // ReadEntry returns nothing, so its 5 are all parameters, the last three of them outputs.
    const FCase Cases[] = {
        {TEXT("AddNumbers"), Static | FUNC_BlueprintCallable | FUNC_BlueprintPure, 3, true},
        {TEXT("ReadEntry"), Static | FUNC_BlueprintCallable | FUNC_HasOutParms, 5, false},
        {TEXT("Describe"), Static | FUNC_BlueprintCallable, 5, true},
        {TEXT("CaptureWildcard"), Static | FUNC_BlueprintCallable, 2, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Name));
        const UFunction* Function = Class->FindFunctionByName(Case.Name);
        ASSERT_NE(Function, nullptr);
        EXPECT_EQ(Function->FunctionFlags, Case.Flags);
        EXPECT_EQ(Function->NumParms, Case.NumParms);
        // The parameter block takes up the whole property size, so no local variables follow the
        // parameters.
        EXPECT_EQ(Function->ParmsSize, Function->GetPropertiesSize());
        EXPECT_EQ(Function->GetOuterUClass(), Class);
        const FProperty* Return = Function->GetReturnProperty();
        EXPECT_EQ(Return != nullptr, Case.bHasReturn);
        // A function without a return value stores 65535 as its offset. Code must check for that
        // value before it adds the offset to a buffer.
        EXPECT_EQ(Function->ReturnValueOffset,
                  Return ? Return->GetOffset_ForInternal() : static_cast<int32>(MAX_uint16));
    }
    const UFunction* ReadEntry = Class->FindFunctionByName(TEXT("ReadEntry"));
    const TArray<FString> Parameters = {TEXT("Index"), TEXT("Entry"), TEXT("bFound"), TEXT("Color"),
                                        TEXT("Label")};
    EXPECT_TRUE(SameText(CoreUObjectTest::Join(PropertyNames(ReadEntry)),
                         CoreUObjectTest::Join(Parameters)));
    // A parameter taken by non-const reference is marked as an output, which tells a caller to
    // read it back after the call.
    EXPECT_TRUE(ReadEntry->FindPropertyByName(TEXT("Label"))->HasAnyPropertyFlags(CPF_OutParm));
    EXPECT_TRUE(
        SameText(Class->FindFunctionByName(TEXT("AddNumbers"))->GetMetaData(TEXT("ToolTip")),
                 TEXT("Adds two numbers")));
}

TEST(UE4CodeGenTest, EveryConstructionThroughAnInitializerReplacesTheSingleton)
{
    // Kept so that Singleton can be put back at the end, when the object it points to has been
    // deleted.
    UObject* Default = UTestLibrary::StaticClass()->GetDefaultObject();
    UTestLibrary* Second = NewObject<UTestLibrary>();
    EXPECT_NE(Second, Default);
    EXPECT_EQ(UTestLibrary::Singleton, Second);
    EXPECT_FALSE(Second->HasAnyFlags(RF_ClassDefaultObject));
    // No outer was given to NewObject, so the object goes into the transient package.
    EXPECT_EQ(Second->GetOuter(), GetTransientPackage());

    // The hot-reload constructor builds an object without touching the singleton.
    FVTableHelper Helper;
    UObject* Helped = UTestLibrary::StaticClass()->ClassVTableHelperCtorCaller(Helper);
    ASSERT_NE(Helped, nullptr);
    EXPECT_EQ(UTestLibrary::Singleton, Second);
    // The helper constructor does not enter the object in the global object table, so it has no
    // index there.
    EXPECT_EQ(Helped->GetUniqueID(), INDEX_NONE);
    delete Helped;

    // The name is copied out first, because it cannot be read from Second after the delete.
    const FString SecondName = Second->GetName();
    delete Second;
    // Destroying an object must also remove it from name lookup; otherwise this search would
    // return a dangling pointer.
    EXPECT_EQ(FindObject<UTestLibrary>(GetTransientPackage(), *SecondName), nullptr);
    // Singleton still points at the deleted object here, so it is set back to the default object,
    // which lives on for later tests.
    UTestLibrary::Singleton = static_cast<UTestLibrary*>(Default);
}

TEST(UE4CodeGenTest, LoadingAModuleBuildsTheTypesItQueued)
{
    // The enum must be absent beforehand, or finding it later would not prove that the load built
    // it. No other test in the same run may load this module earlier.
    EXPECT_EQ(FindObject<UEnum>(ANY_PACKAGE, TEXT("EModuleState")), nullptr);
    // Loading the module queues its types and must also process them before it returns, since the
    // enum is looked up straight away.
    ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("CoreUObjectTestModule")), nullptr);
    const UEnum* Enum =
        FindObject<UEnum>(nullptr, TEXT("/Script/CoreUObjectTestModule.EModuleState"));
    ASSERT_NE(Enum, nullptr);
    EXPECT_EQ(Enum->GetValueByName(TEXT("Loaded")), 7);
}
