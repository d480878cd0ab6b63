// Module loading with dlopen: one entry per loaded module, holding the library and the module
// object, in load order.

#include "Modules/ModuleManager.h"

#include "Containers/StringConv.h"

#include <string_view>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY(LogModuleManager);

namespace
{
/// Module names become part of a file name, so only plain names are taken: a separator or a
/// ".." in a name would open a library from anywhere.
bool IsPlainModuleName(const FString& Name)
{
    if (Name.IsEmpty())
    {
        return false;
    }
    for (const TCHAR Char : Name)
    {
        const bool bAllowed = (Char >= TEXT('A') && Char <= TEXT('Z')) ||
                              (Char >= TEXT('a') && Char <= TEXT('z')) ||
                              (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('_');
        if (!bAllowed)
        {
            return false;
        }
    }
    return true;
}

/// The folder of the running program, from the kernel's link to it; "." when that is unreadable.
FString ExecutableDirectory()
{
    char Path[4096];
    const ssize_t Length = readlink("/proc/self/exe", Path, sizeof(Path) - 1);
    const size_t LastSlash =
        std::string_view(Path, Length > 0 ? static_cast<size_t>(Length) : 0).rfind('/');
    if (LastSlash == std::string_view::npos)
    {
        return FString(TEXT("."));
    }
    // The root keeps its own slash.
    Path[LastSlash == 0 ? 1 : LastSlash] = 0;
    return FString(Path);
}

/// True when Symbol lies in the library behind Handle itself. A lookup through a handle also
/// searches the libraries it depends on, which may be other modules with entry points of their own.
bool IsDefinedIn(void* Handle, void* Symbol)
{
    link_map* Library = nullptr;
    link_map* Defining = nullptr;
    Dl_info Info;
    return dlinfo(Handle, RTLD_DI_LINKMAP, &Library) == 0 &&
           dladdr1(Symbol, &Info, reinterpret_cast<void**>(&Defining), RTLD_DL_LINKMAP) != 0 &&
           Library == Defining;
}
} // namespace

FModuleManager& FModuleManager::Get()
{
    static FModuleManager* const Manager = new FModuleManager();
    return *Manager;
}

FModuleManager::FModuleManager() : ModuleDirectory(ExecutableDirectory()) {}

int32 FModuleManager::FindModule(const FName InModuleName) const
{
    for (int32 Index = 0; Index < Modules.Num(); ++Index)
    {
        if (Modules[Index].Name == InModuleName)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
    if (IModuleInterface* Loaded = GetModule(InModuleName))
    {
        return Loaded;
    }

    const FString Name = InModuleName.ToString();
    if (InModuleName.IsNone() || !IsPlainModuleName(Name))
    {
        UE_LOG(LogModuleManager, Error,
               TEXT("Unable to load module '%s': a module name holds only letters, digits and "
                    "underscores"),
               *Name);
        return nullptr;
    }

    const FString Path = ModuleDirectory + TEXT("/lib") + Name + TEXT(".so");
    // The library stays mapped after dlclose: the object system keeps pointers into it (type
    // records, vtables, thunks) that must not dangle once the module is unloaded.
    void* Handle = dlopen(TCHAR_TO_UTF8(*Path), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!Handle)
    {
        UE_LOG(LogModuleManager, Error, TEXT("Unable to load module '%s': %s"), *Name,
               *FString(dlerror()));
        return nullptr;
    }

    using FInitializeModuleFunction = IModuleInterface* (*)();
    void* EntryPoint = dlsym(Handle, "InitializeModule");
    if (!EntryPoint || !IsDefinedIn(Handle, EntryPoint))
    {
        UE_LOG(LogModuleManager, Error,
               TEXT("Unable to load module '%s': '%s' has no InitializeModule entry point"), *Name,
               *Path);
        dlclose(Handle);
        return nullptr;
    }
    IModuleInterface* Module = reinterpret_cast<FInitializeModuleFunction>(EntryPoint)();
    if (!Module)
    {
        UE_LOG(LogModuleManager, Error,
               TEXT("Unable to load module '%s': its InitializeModule made no module object"),
               *Name);
        dlclose(Handle);
        return nullptr;
    }

    // Recorded before it starts, so that its StartupModule already finds it loaded.
    Modules.Add(FModuleInfo{InModuleName, Handle, Module});
    Module->StartupModule();

    // A callback may add callbacks of its own; those run from the next load on.
    const TArray<FProcessLoadedObjectsCallback> Callbacks = ProcessLoadedObjectsCallbacks;
    for (const FProcessLoadedObjectsCallback Callback : Callbacks)
    {
        Callback(InModuleName);
    }
    return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
    IModuleInterface* Module = LoadModule(InModuleName);
    checkf(Module != nullptr, TEXT("Module '%s' could not be loaded"), *InModuleName.ToString());
    return *Module;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
    return FindModule(InModuleName) != INDEX_NONE;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName) const
{
    const int32 Index = FindModule(InModuleName);
    return Index == INDEX_NONE ? nullptr : Modules[Index].Module;
}

bool FModuleManager::UnloadModule(const FName InModuleName)
{
    const int32 Index = FindModule(InModuleName);
    if (Index == INDEX_NONE)
    {
        return false;
    }
    // Taken out of the list first, so that a ShutdownModule that loads or unloads other modules
    // cannot disturb it.
    const FModuleInfo Info = Modules[Index];
    Modules.RemoveAt(Index);
    Info.Module->ShutdownModule();
    delete Info.Module;
    dlclose(Info.LibraryHandle);
    return true;
}

const FString& FModuleManager::GetModuleDirectory() const
{
    return ModuleDirectory;
}

void FModuleManager::SetModuleDirectory(const FString& Directory)
{
    ModuleDirectory = Directory;
}
