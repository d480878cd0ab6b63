// The extras module object. Like the plug-in's main module it holds no state: its library
// reaches the engine through type registration.
#pragma once

#include "Modules/ModuleManager.h"

class FTesselExtrasModule : public IModuleInterface
{
public:
    virtual void StartupModule() override;
    virtual void ShutdownModule() override;
};
