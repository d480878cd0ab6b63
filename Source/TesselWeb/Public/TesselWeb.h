// The web module object. It holds no state: its actions reach the engine through type
// registration.
#pragma once

#include "Modules/ModuleManager.h"

class FTesselWebModule : public IModuleInterface
{
public:
    virtual void StartupModule() override;
    virtual void ShutdownModule() override;
};
