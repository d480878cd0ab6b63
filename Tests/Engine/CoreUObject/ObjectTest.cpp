// Objects: construction with names and outers, lookup by name and path, class tests and casts,
// soft references, and the registration of the engine's own classes.
#include "TestTypes.h"

#include "StringTestUtils.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

using TesselTest::SameText;

// Creates library objects in a package and finds them again by bare name and by full path, then
// tries casts on a default object and on a class object, and last follows a soft reference past
// the deletion of its target. Lookups without an outer reach across packages, so an object that
// outlives its test could be found by another one; the tests that create library objects delete
// them before they end.
TEST(ObjectTest, NewObjectsGetUniqueNamesInTheirOuterAndAreFoundByPath)
{
    UPackage* Package = CreatePackage(TEXT("/Game/ObjectTest"));
    EXPECT_EQ(CreatePackage(TEXT("/Game/ObjectTest")), Package);
    UTestLibrary* Named = NewObject<UTestLibrary>(Package, TEXT("Named"));
    UTestLibrary* First = NewObject<UTestLibrary>(Package);
    UTestLibrary* Second = NewObject<UTestLibrary>(Package);
    // Automatic names take the class name without its prefix and a counter from 0. Named was made
    // first but has a name of its own, so it uses up no number.
    EXPECT_TRUE(SameText(First->GetName(), TEXT("TestLibrary_0")));
    EXPECT_TRUE(SameText(Second->GetName(), TEXT("TestLibrary_1")));
    EXPECT_TRUE(SameText(Named->GetPathName(), TEXT("/Game/ObjectTest.Named")));
    EXPECT_EQ(Named->GetOutermost(), Package);

    EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Game/ObjectTest.Named")), Named);
    // Names match without regard to case, so "named" finds Named.
    EXPECT_EQ(FindObject<UTestLibrary>(Package, TEXT("named")), Named);
    EXPECT_EQ(FindObject<UTestLibrary>(ANY_PACKAGE, TEXT("TestLibrary_1")), Second);
    EXPECT_EQ(FindObject<UClass>(Package, TEXT("Named")), nullptr);
    EXPECT_EQ(StaticFindObject(UTestLibrary::StaticClass(), Package, TEXT("Named"), true), Named);
    // The last argument asks for the exact class: UTestLibrary matches above, while its base
    // UObject does not, although Named is a UObject.
    EXPECT_EQ(StaticFindObject(UObject::StaticClass(), Package, TEXT("Named"), true), nullptr);
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Game/Missing.Named")), nullptr);

    // Functions live in their class: path lookup goes through every outer.
    UFunction* Function =
        FindObject<UFunction>(nullptr, TEXT("/Script/CoreUObjectTests.TestLibrary.AddNumbers"));
    EXPECT_EQ(Function, UTestLibrary::StaticClass()->FindFunctionByName(TEXT("AddNumbers")));
    for (UObject* Object : {static_cast<UObject*>(Named), static_cast<UObject*>(First),
                            static_cast<UObject*>(Second)})
    {
        delete Object;
    }
    // Deletion alone takes an object out of the lookup; the package is still there to search.
    EXPECT_EQ(FindObject<UTestLibrary>(Package, TEXT("Named")), nullptr);
}

TEST(ObjectTest, ClassTestsAndCastsFollowTheClassChain)
{
    UObject* Default = UTestLibrary::StaticClass()->GetDefaultObject();
    EXPECT_TRUE(Default->IsA<UBlueprintFunctionLibrary>());
    EXPECT_TRUE(Default->IsA(UObject::StaticClass()));
    EXPECT_FALSE(Default->IsA<UClass>());
    EXPECT_EQ(Cast<UTestLibrary>(Default), Default);
    EXPECT_EQ(Cast<UClass>(Default), nullptr);
    EXPECT_EQ(Cast<UClass>(static_cast<UObject*>(nullptr)), nullptr);

    // Here the class object itself is cast: a UClass is also a UStruct and a UField, but
    // UScriptStruct is not among its bases.
    UObject* Class = UTestLibrary::StaticClass();
    EXPECT_NE(Cast<UStruct>(Class), nullptr);
    EXPECT_NE(Cast<UField>(Class), nullptr);
    EXPECT_EQ(Cast<UScriptStruct>(Class), nullptr);
    EXPECT_TRUE(UClass::StaticClass()->HasAnyCastFlag(CASTCLASS_UStruct));

    // The engine's own types are classes in "/Script/CoreUObject", themselves of class UClass.
    const TCHAR* IntrinsicPaths[] = {
        TEXT("/Script/CoreUObject.Object"), TEXT("/Script/CoreUObject.Class"),
        TEXT("/Script/CoreUObject.ScriptStruct"), TEXT("/Script/Engine.BlueprintFunctionLibrary")};
    for (const TCHAR* Path : IntrinsicPaths)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Path));
        const UClass* Intrinsic = FindObject<UClass>(nullptr, Path);
        ASSERT_NE(Intrinsic, nullptr);
        EXPECT_EQ(Intrinsic->GetClass(), UClass::StaticClass());
        EXPECT_TRUE(
            Intrinsic->HasAllClassFlags(CLASS_Native | CLASS_Intrinsic | CLASS_Constructed));
    }
    EXPECT_EQ(UObject::StaticClass()->GetSuperClass(), nullptr);
}

TEST(ObjectTest, SoftReferencesResolveByPathWhileTheObjectExists)
{
    UObject* Object = NewObject<UTestLibrary>(nullptr, TEXT("SoftTarget"));
    const TSoftObjectPtr<UTestLibrary> Soft(static_cast<UTestLibrary*>(Object));
    // A null outer put the object into the transient package, hence this path.
    EXPECT_TRUE(SameText(Soft.ToString(), TEXT("/Engine/Transient.SoftTarget")));
    EXPECT_EQ(Soft.Get(), Object);
    EXPECT_TRUE(FSoftObjectPtr().IsNull());
    delete Object;
    EXPECT_EQ(Soft.Get(), nullptr);
    // The reference keeps its path after the object is gone, so it resolves to null without being
    // null itself, unlike the default-constructed one above.
    EXPECT_FALSE(Soft.IsNull());
}
