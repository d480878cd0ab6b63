// The LogTemp category and the end of every UE_LOG line: GLog, and the stop after a fatal one.
#include "Logging/LogMacros.h"

#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"

#include <cstdlib>

DEFINE_LOG_CATEGORY(LogTemp);

void FMsg::LogLine(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
    GLog->Serialize(*Message, Verbosity, Category);
    if (Verbosity == ELogVerbosity::Fatal)
    {
        GLog->Flush();
        std::abort();
    }
}
