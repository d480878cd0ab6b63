// The basic types every module sees first.
#pragma once

#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
