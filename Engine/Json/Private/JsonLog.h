// The engine-faithful Json module logs its conversions and missing fields on LogJson, as 4.25's.
#pragma once

#include "Logging/LogMacros.h"

#if TESSEL_ENGINE_FAITHFUL
DECLARE_LOG_CATEGORY_EXTERN(LogJson, Log, All);
#endif
