// The collecting log device.
#include "LogCollector.h"

#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"

// Attaches to GLog for exactly the object's lifetime, so a scope around some work collects what is
// logged while it runs.
FLogCollector::FLogCollector()
{
    GLog->AddOutputDevice(this);
}

FLogCollector::~FLogCollector()
{
    GLog->RemoveOutputDevice(this);
}

void FLogCollector::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity,
                              const FName& Category)
{
    Lines.Add(FOutputDeviceHelper::FormatLogLine(Verbosity, Category, Message));
}
