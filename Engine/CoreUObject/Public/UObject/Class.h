// Type descriptors: structs, script structs, classes, enums and functions, each itself an object
// registered in a package, with the members and metadata the header tool recorded for it.
#pragma once

#include "CoreTypes.h"
#include "UObject/Object.h"

class UField;
class UStruct;
class UScriptStruct;
class UClass;
class UEnum;
class UFunction;
