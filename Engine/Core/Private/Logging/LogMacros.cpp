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
