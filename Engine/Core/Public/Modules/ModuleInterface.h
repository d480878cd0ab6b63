// IModuleInterface: what the module manager calls on a loaded module. The slot order of the
// virtual operations is fixed (modules built against it rely on it), and every operation but the
// destructor has a do-nothing default, so a module overrides only what it uses.
#pragma once

#include "CoreTypes.h"

class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;

    /// Called once, right after the module object is created.
    virtual void StartupModule() {}

    virtual void PreUnloadCallback() {}
    virtual void PostLoadCallback() {}

    /// Called once, before the module object is deleted.
    virtual void ShutdownModule() {}

    virtual bool SupportsDynamicReloading() { return true; }
    virtual bool SupportsAutomaticShutdown() { return true; }
    virtual bool IsGameModule() const { return false; }
};
