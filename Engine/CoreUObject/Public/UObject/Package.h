// UPackage: the outermost object of every type; a script package ("/Script/Tessel") holds the
// types one module registers.
#pragma once

#include "UObject/Object.h"

class COREUOBJECT_API UPackage : public UObject
{
    DECLARE_CLASS_INTRINSIC(UPackage, UObject, CLASS_None, CASTCLASS_UPackage,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UObject::UObject;
};
