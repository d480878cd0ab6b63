// A module for the module manager tests: it reports every call it receives as a line on LogTemp,
// so the tests see what the manager did and in which order.
#include "CoreGlobals.h"
#include "Modules/ModuleManager.h"

class FCoreTestModule : public IModuleInterface
{
public:
    ~FCoreTestModule() override { UE_LOG(LogTemp, Log, TEXT("CoreTestModule: destroyed")); }
    void StartupModule() override { UE_LOG(LogTemp, Log, TEXT("CoreTestModule: StartupModule")); }
    void ShutdownModule() override { UE_LOG(LogTemp, Log, TEXT("CoreTestModule: ShutdownModule")); }
};

IMPLEMENT_MODULE(FCoreTestModule, CoreTestModule);
