// The extras module object; it has nothing to start or stop.

#include "TesselExtras.h"

void FTesselExtrasModule::StartupModule() {}

void FTesselExtrasModule::ShutdownModule() {}

IMPLEMENT_MODULE(FTesselExtrasModule, TesselExtras)
