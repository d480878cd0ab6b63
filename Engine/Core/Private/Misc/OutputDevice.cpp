// The output device base and the one log line form every text device writes.
#include "Misc/OutputDevice.h"

FOutputDevice::~FOutputDevice() = default;

void FOutputDevice::Flush() {}

FString FOutputDeviceHelper::FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category,
                                           const TCHAR* Message)
{
    FString Line;
    if (!Category.IsNone())
    {
        Line += Category.ToString();
        Line += TEXT(": ");
    }
    if (Verbosity != ELogVerbosity::Log && Verbosity != ELogVerbosity::Display)
    {
        Line += ToString(Verbosity);
        Line += TEXT(": ");
    }
    Line += Message;
    return Line;
}
