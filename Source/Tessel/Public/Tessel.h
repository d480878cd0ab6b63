// The plug-in's module object. It holds no state: everything the plug-in contributes reaches the
// engine through type registration, so start-up and shut-down have nothing to do.
#pragma once

#include "Modules/ModuleManager.h"

class FTesselModule : public IModuleInterface
{
public:
    virtual void StartupModule() override;
    virtual void ShutdownModule() override;
};
