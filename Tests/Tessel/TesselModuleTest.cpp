// The module object, the library singleton and the struct cache it owns: loading makes the class
// default object the singleton, a later construction through the initializer replaces it, the
// hot-reload constructor does not, and cache keys ignore letter case.

#include "Modules/ModuleManager.h"
#include "Tessel.h"
#include "TesselBPLibrary.h"

#include <gtest/gtest.h>

namespace
{
class TesselModuleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FModuleManager::Get().LoadModule(FName(TEXT("Tessel"))); }

    // Every test leaves the singleton as it found it, for the suites that use the cache.
    void SetUp() override { Singleton = UTesselBPLibrary::getTesselBPLibrary(); }
    void TearDown() override { UTesselBPLibrary::TesselBPLibrary = Singleton; }

    UTesselBPLibrary* Singleton = nullptr;
};

FSFillStructWithJsonContainer Container(uintptr_t Tag)
{
    FSFillStructWithJsonContainer Value;
    Value.Property = reinterpret_cast<FProperty*>(Tag);
    Value.StructMemory = reinterpret_cast<void*>(Tag + 1);
    return Value;
}
} // namespace

TEST_F(TesselModuleTest, LoadingGivesTheModuleAndTheDefaultObjectAsSingleton)
{
    IModuleInterface* Module = FModuleManager::Get().GetModule(FName(TEXT("Tessel")));
    // The plug-in builds without RTTI, as engine modules do, so its module's type is told by the
    // virtual table it was made with.
    const FTesselModule Expected;
    ASSERT_NE(Module, nullptr);
    ASSERT_EQ(*reinterpret_cast<void* const*>(Module), *reinterpret_cast<void* const*>(&Expected));
    EXPECT_FALSE(Module->IsGameModule());
    EXPECT_TRUE(Module->SupportsDynamicReloading());

    UObject* DefaultObject = UTesselBPLibrary::StaticClass()->GetDefaultObject(false);
    ASSERT_NE(DefaultObject, nullptr);
    EXPECT_EQ(UTesselBPLibrary::getTesselBPLibrary(), DefaultObject);
}

TEST_F(TesselModuleTest, ALaterConstructionReplacesTheSingletonWithItsEmptyCache)
{
    Singleton->storeStruct(TEXT("OLD"), Container(16));
    UTesselBPLibrary* Second = NewObject<UTesselBPLibrary>();
    EXPECT_EQ(UTesselBPLibrary::getTesselBPLibrary(), Second);
    EXPECT_EQ(Second->StructCache.Num(), 0);
    EXPECT_EQ(UTesselBPLibrary::getTesselBPLibrary()->getStruct(TEXT("OLD")), nullptr);

    // Destroying the singleton leaves no dangling pointer behind.
    delete Second;
    EXPECT_EQ(UTesselBPLibrary::getTesselBPLibrary(), nullptr);
    Singleton->removeStruct(TEXT("OLD"));
}

TEST_F(TesselModuleTest, TheHotReloadConstructorAndOtherDestructionsLeaveTheSingleton)
{
    FVTableHelper Helper;
    UObject* Rebuilt = InternalVTableHelperCtorCaller<UTesselBPLibrary>(Helper);
    ASSERT_NE(Rebuilt, nullptr);
    EXPECT_EQ(UTesselBPLibrary::getTesselBPLibrary(), Singleton);
    EXPECT_EQ(static_cast<UTesselBPLibrary*>(Rebuilt)->StructCache.Num(), 0);
    delete Rebuilt;
    EXPECT_EQ(UTesselBPLibrary::getTesselBPLibrary(), Singleton);
}

TEST_F(TesselModuleTest, TheCacheStoresFindsAndRemovesIgnoringCase)
{
    UTesselBPLibrary* Library = NewObject<UTesselBPLibrary>();
    Library->storeStruct(TEXT("ABCDEF0123"), Container(32));

    const FSFillStructWithJsonContainer* Found = Library->getStruct(TEXT("abcdef0123"));
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Property, Container(32).Property);
    EXPECT_EQ(Found->StructMemory, Container(32).StructMemory);

    Library->storeStruct(TEXT("abcDEF0123"), Container(48));
    EXPECT_EQ(Library->StructCache.Num(), 1);
    EXPECT_EQ(Library->getStruct(TEXT("ABCDEF0123"))->Property, Container(48).Property);

    Library->removeStruct(TEXT("missing"));
    EXPECT_EQ(Library->StructCache.Num(), 1);
    Library->removeStruct(TEXT("AbCdEf0123"));
    EXPECT_EQ(Library->getStruct(TEXT("ABCDEF0123")), nullptr);
    EXPECT_EQ(Library->StructCache.Num(), 0);
    delete Library;
}
