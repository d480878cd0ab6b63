// Module manager: loading the test modules by name from the program's folder, the order of
// start-up, callbacks and shut-down, and clean failures for libraries that are not modules.
#include "Modules/ModuleManager.h"
#include "CoreGlobals.h"
#include "LogCapture.h"
#include "StringTestUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
const FName TestModuleName(TEXT("CoreTestModule"));

void LogProcessedModule(FName ModuleName)
{
    UE_LOG(LogTemp, Log, TEXT("processed %s"), *ModuleName.ToString());
}

/// Captures the log and hooks a process-loaded-objects callback for one test; leaves no module
/// loaded behind.
class ModuleManagerTest : public ::testing::Test
{
protected:
    ModuleManagerTest() { Manager.OnProcessLoadedObjectsCallback().Add(&LogProcessedModule); }
    ~ModuleManagerTest() override
    {
        Manager.OnProcessLoadedObjectsCallback().Remove(&LogProcessedModule);
        Manager.UnloadModule(TestModuleName);
    }

    void ExpectLines(std::initializer_list<const TCHAR*> Expected)
    {
        ASSERT_EQ(Capture.Lines().Num(), static_cast<int32>(Expected.size()));
        int32 Index = 0;
        for (const TCHAR* Line : Expected)
        {
            EXPECT_TRUE(TesselTest::SameText(Capture.Lines()[Index++], Line));
        }
        Capture.Clear();
    }

    FModuleManager& Manager = FModuleManager::Get();
    TesselTest::FLogCapture Capture;
};

TEST_F(ModuleManagerTest, LoadsStartsAndUnloadsAModuleByName)
{
    ASSERT_FALSE(Manager.IsModuleLoaded(TestModuleName));
    IModuleInterface* Module = Manager.LoadModule(TestModuleName);
    ASSERT_NE(Module, nullptr);
    ExpectLines({TEXT("LogTemp: CoreTestModule: StartupModule"),
                 TEXT("LogTemp: processed CoreTestModule")});
    EXPECT_TRUE(Manager.IsModuleLoaded(TestModuleName));
    EXPECT_EQ(Manager.GetModule(TestModuleName), Module);

    // Already loaded: the same object, started only once. Names ignore case.
    EXPECT_EQ(Manager.LoadModule(FName(TEXT("coretestmodule"))), Module);
    EXPECT_EQ(&Manager.LoadModuleChecked(TestModuleName), Module);
    ExpectLines({});

    EXPECT_TRUE(Manager.UnloadModule(TestModuleName));
    ExpectLines({TEXT("LogTemp: CoreTestModule: ShutdownModule"),
                 TEXT("LogTemp: CoreTestModule: destroyed")});
    EXPECT_FALSE(Manager.IsModuleLoaded(TestModuleName));
    EXPECT_EQ(Manager.GetModule(TestModuleName), nullptr);
    EXPECT_FALSE(Manager.UnloadModule(TestModuleName));
    ExpectLines({});

    // A module can come back after it was unloaded, as a new object that starts again.
    ASSERT_NE(Manager.LoadModule(TestModuleName), nullptr);
    ExpectLines({TEXT("LogTemp: CoreTestModule: StartupModule"),
                 TEXT("LogTemp: processed CoreTestModule")});
}

TEST_F(ModuleManagerTest, LibrariesThatAreNotModulesFailCleanly)
{
    struct FCase
    {
        const TCHAR* Name;
        const char* Reason;
    };
    const FCase Cases[] = {
        {TEXT("CoreTestMissing"), "libCoreTestMissing.so"},
        {TEXT("CoreTestNoEntry"), "has no InitializeModule entry point"},
        {TEXT("CoreTestNullModule"), "its InitializeModule made no module object"},
        {TEXT("../bin/CoreTestModule"), "a module name holds only letters"},
        {TEXT("CoreTestModule.so"), "a module name holds only letters"},
        {TEXT(""), "a module name holds only letters"},
    };
    for (const FCase& Case : Cases)
    {
        const FName Name(Case.Name);
        EXPECT_EQ(Manager.LoadModule(Name), nullptr) << Case.Reason;
        EXPECT_FALSE(Manager.IsModuleLoaded(Name));
        ASSERT_EQ(Capture.Lines().Num(), 1) << "one line, and no callback, for " << Case.Reason;
        const std::string Line = TesselTest::ToUTF8(Capture.Lines()[0]);
        const std::string Expected = "LogModuleManager: Error: Unable to load module '" +
                                     TesselTest::ToUTF8(Name.ToString()) + "': ";
        EXPECT_EQ(Line.rfind(Expected, 0), 0u) << Line;
        EXPECT_NE(Line.find(Case.Reason), std::string::npos) << Line;
        Capture.Clear();
    }
    // The entry point that the library without one could reach belongs to another module.
    EXPECT_FALSE(Manager.IsModuleLoaded(TestModuleName));
}

TEST_F(ModuleManagerTest, ModuleFolderDefaultsToTheProgramsFolder)
{
    const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(TesselTest::ToUTF8(Manager.GetModuleDirectory()), Program.parent_path().string());

    const FString Original = Manager.GetModuleDirectory();
    TesselTest::FTempDir Empty;
    Manager.SetModuleDirectory(FString(Empty.Path().c_str()));
    EXPECT_EQ(Manager.LoadModule(TestModuleName), nullptr) << "only the module folder is searched";
    Manager.SetModuleDirectory(Original);
    EXPECT_NE(Manager.LoadModule(TestModuleName), nullptr);
}

TEST_F(ModuleManagerTest, LoadModuleCheckedStopsOnAMissingModule)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Manager.LoadModuleChecked(FName(TEXT("CoreTestMissing"))),
                 "'CoreTestMissing' could not be loaded");
}

/// Byte offset of a virtual function's slot in the vtable (Itanium C++ ABI: a pointer to a
/// virtual member function holds 1 + that offset).
template <typename FunctionType>
uint64 SlotOffset(FunctionType Function)
{
    static_assert(sizeof(Function) == 2 * sizeof(uint64));
    uint64 Raw = 0;
    std::memcpy(&Raw, &Function, sizeof(Raw));
    return Raw - 1;
}

TEST(ModuleInterfaceTest, SlotOrderAndDefaults)
{
    // Slots 0 and 1 are the two destructor entries.
    const uint64 Slot = sizeof(void*);
    EXPECT_EQ(SlotOffset(&IModuleInterface::StartupModule), 2 * Slot);
    EXPECT_EQ(SlotOffset(&IModuleInterface::PreUnloadCallback), 3 * Slot);
    EXPECT_EQ(SlotOffset(&IModuleInterface::PostLoadCallback), 4 * Slot);
    EXPECT_EQ(SlotOffset(&IModuleInterface::ShutdownModule), 5 * Slot);
    EXPECT_EQ(SlotOffset(&IModuleInterface::SupportsDynamicReloading), 6 * Slot);
    EXPECT_EQ(SlotOffset(&IModuleInterface::SupportsAutomaticShutdown), 7 * Slot);
    EXPECT_EQ(SlotOffset(&IModuleInterface::IsGameModule), 8 * Slot);

    struct FPlainModule : IModuleInterface
    {
    };
    FPlainModule Module;
    Module.StartupModule();
    Module.PreUnloadCallback();
    Module.PostLoadCallback();
    Module.ShutdownModule();
    EXPECT_TRUE(Module.SupportsDynamicReloading());
    EXPECT_TRUE(Module.SupportsAutomaticShutdown());
    EXPECT_FALSE(Module.IsGameModule());
}
} // namespace
