// The Core headers that almost every file needs, in one include.
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "Internationalization/Text.h"
#include "Logging/LogMacros.h"
#include "CoreGlobals.h"
#include "Templates/SharedPointer.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Transform.h"
