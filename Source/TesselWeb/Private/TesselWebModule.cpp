// The web module object; it has nothing to start or stop.

#include "TesselWeb.h"

void FTesselWebModule::StartupModule() {}

void FTesselWebModule::ShutdownModule() {}

IMPLEMENT_MODULE(FTesselWebModule, TesselWeb)
