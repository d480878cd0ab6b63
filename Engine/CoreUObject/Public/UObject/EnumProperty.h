// FEnumProperty has its own header in the engine; the stand-in declares it with the other
// property classes.
#pragma once

#include "UObject/UnrealType.h"
