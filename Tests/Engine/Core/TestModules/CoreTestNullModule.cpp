// A library whose entry point makes no module object.
#include "Modules/ModuleInterface.h"

extern "C" DLLEXPORT IModuleInterface* InitializeModule()
{
    return nullptr;
}
