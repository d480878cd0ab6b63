// FModuleManager: loads modules by name from shared libraries in one module folder, the way the
// engine loads a plug-in. Unlike a plain dlopen wrapper it owns the module objects, starts and
// shuts them down, and lets the object system process the types each new library registered.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Logging/LogMacros.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogModuleManager, Log, All);

/// Runs after a module has been loaded and started, with the module's name; the object system
/// registers here to build the types that the module's library queued while it was loaded.
using FProcessLoadedObjectsCallback = void (*)(FName ModuleName);

/// The process's module manager (Get). Not thread-safe: modules are loaded on the game thread.
class FModuleManager
{
public:
    /// The one manager, created on first use and never destroyed, so a module stays loaded until
    /// UnloadModule.
    static CORE_API FModuleManager& Get();

    FModuleManager(const FModuleManager&) = delete;
    FModuleManager& operator=(const FModuleManager&) = delete;

    /// The loaded module, loading it first when needed: opens lib<Name>.so in the module folder,
    /// calls its exported InitializeModule, then StartupModule, then the process-loaded-objects
    /// callbacks. Returns null, with one Error line on LogModuleManager, when the name is not a
    /// plain module name, the library cannot be opened, it has no InitializeModule entry point of
    /// its own, or that entry point makes no module object.
    CORE_API IModuleInterface* LoadModule(FName InModuleName);

    /// LoadModule for a module that must exist: fails a check when it cannot be loaded.
    CORE_API IModuleInterface& LoadModuleChecked(FName InModuleName);

    CORE_API bool IsModuleLoaded(FName InModuleName) const;

    /// The loaded module of that name, or null; never loads.
    CORE_API IModuleInterface* GetModule(FName InModuleName) const;

    /// Calls ShutdownModule, deletes the module object and closes its library. False when no
    /// module of that name is loaded.
    CORE_API bool UnloadModule(FName InModuleName);

    /// The folder that module libraries are loaded from: by default the running program's folder.
    CORE_API const FString& GetModuleDirectory() const;
    CORE_API void SetModuleDirectory(const FString& Directory);

    /// Callbacks run after every successful load, in the order they were added.
    TArray<FProcessLoadedObjectsCallback>& OnProcessLoadedObjectsCallback()
    {
        return ProcessLoadedObjectsCallbacks;
    }

private:
    struct FModuleInfo
    {
        FName Name;
        void* LibraryHandle = nullptr;
        IModuleInterface* Module = nullptr;
    };

    FModuleManager();

    int32 FindModule(FName InModuleName) const;

    FString ModuleDirectory;
    TArray<FModuleInfo> Modules;
    TArray<FProcessLoadedObjectsCallback> ProcessLoadedObjectsCallbacks;
};

/// Defines the entry point of the module in this shared library: InitializeModule, exported with
/// an unmangled name, makes one ModuleImplClass that the module manager owns from then on. The
/// second symbol makes two modules claiming one name in a library fail to link.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                              \
    extern "C" DLLEXPORT IModuleInterface* InitializeModule()                                      \
    {                                                                                              \
        return new ModuleImplClass();                                                              \
    }                                                                                              \
    extern "C" DLLEXPORT void IMPLEMENT_MODULE_##ModuleName() {}
