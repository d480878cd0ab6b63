// Process-wide services of Core: the log (GLog), the console device attached to it by default,
// and the general-purpose log category LogTemp.
#pragma once

#include "CoreTypes.h"
#include "Logging/LogMacros.h"

class FOutputDevice;
class FOutputDeviceRedirector;

/// The log. Created on first use, so it works during static initialisation, and never destroyed.
CORE_API FOutputDeviceRedirector* GetGlobalLogSingleton();
#define GLog GetGlobalLogSingleton()

/// The device that writes each line to standard error as UTF-8, attached to GLog from the start.
CORE_API FOutputDevice* GetGlobalLogConsole();
#define GLogConsole GetGlobalLogConsole()

CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);

/// Whether the caller runs on the game thread: the thread that loaded Core.
CORE_API bool IsInGameThread();
