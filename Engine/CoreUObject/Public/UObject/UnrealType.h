// Property descriptors: one per reflected member or parameter, giving its kind, offset, element
// size and the type-erased operations on its value (construct, copy, destroy, compare, hash).
#pragma once

#include "CoreTypes.h"
#include "UObject/Class.h"

class FField;
class FProperty;
