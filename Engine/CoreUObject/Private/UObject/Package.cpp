/*
 * Defines the intrinsic class support for UPackage through one macro.
 */
#include "UObject/Package.h"

#include "UObject/Class.h"

IMPLEMENT_INTRINSIC_CLASS(UPackage, COREUOBJECT_API)
