// A module library whose static initialisation queues one enum, for the test that loading a
// module through the module manager builds the types it queued.
#include "Modules/ModuleManager.h"
#include "UObject/GeneratedCppIncludes.h"

namespace
{
// Creates the package on the first call and returns the same one afterwards. The enum record takes
// this function as its outer, so building the enum also builds the package.
UObject* ModulePackage()
{
    static UPackage* ReturnPackage = nullptr;
    if (!ReturnPackage)
    {
        static const UE4CodeGen_Private::FPackageParams Params = {"/Script/CoreUObjectTestModule",
                                                                  PKG_CompiledIn, nullptr, 0};
        UE4CodeGen_Private::ConstructUPackage(ReturnPackage, Params);
    }
    return ReturnPackage;
}

UEnum* Z_Construct_UEnum_EModuleState()
{
    static UEnum* ReturnEnum = nullptr;
    if (!ReturnEnum)
    {
        // The single enumerator has the value 7 at index 0, so mixing up index and value would
        // show.
        static const UE4CodeGen_Private::FEnumeratorParam Enumerators[] = {
            {"EModuleState::Loaded", 7}};
        static const UE4CodeGen_Private::FEnumParams Params = {
            &ModulePackage,
            "EModuleState",
            "EModuleState",
            Enumerators,
            1,
            RF_Public | RF_Transient | RF_MarkAsNative,
            EEnumFlags::None,
            static_cast<uint8>(UEnum::ECppForm::EnumClass),
            nullptr,
            0};
        UE4CodeGen_Private::ConstructUEnum(ReturnEnum, Params);
    }
    return ReturnEnum;
}

// Constructing this object hands over the function pointer and names; the enum is not built until
// the queue is processed.
const FCompiledInDeferEnum DeferModuleState(&Z_Construct_UEnum_EModuleState,
                                            TEXT("/Script/CoreUObjectTestModule"),
                                            TEXT("EModuleState"), false);
} // namespace

// Gives the library the entry point the module manager needs. The plain interface is enough, as
// the module has no start-up work of its own.
IMPLEMENT_MODULE(IModuleInterface, CoreUObjectTestModule)
