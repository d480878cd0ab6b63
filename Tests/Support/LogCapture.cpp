// The capturing log device: attached for its lifetime, detaching the console when asked.
#include "LogCapture.h"

#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"

namespace TesselTest
{
FLogCapture::FLogCapture(bool bKeepOffStdErr)
{
    if (bKeepOffStdErr && GLog->IsRedirectingTo(GLogConsole))
    {
        GLog->RemoveOutputDevice(GLogConsole);
        bDetachedConsole = true;
    }
    GLog->AddOutputDevice(this);
}

FLogCapture::~FLogCapture()
{
    GLog->RemoveOutputDevice(this);
    if (bDetachedConsole)
    {
        GLog->AddOutputDevice(GLogConsole);
    }
}

void FLogCapture::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity,
                            const FName& Category)
{
    CapturedLines.Add(FOutputDeviceHelper::FormatLogLine(Verbosity, Category, Message));
}
} // namespace TesselTest
