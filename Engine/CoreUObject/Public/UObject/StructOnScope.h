// FStructOnScope: one value of a reflected struct (or a function's parameters or variables) in
// memory it owns, constructed through the struct's descriptor and destroyed with the scope. Unlike
// a local of a C++ type, the type is known only at run time.
#pragma once

#include "CoreTypes.h"

class UStruct;

class COREUOBJECT_API FStructOnScope
{
public:
    explicit FStructOnScope(const UStruct* InStruct);
    ~FStructOnScope();
    FStructOnScope(const FStructOnScope&) = delete;
    FStructOnScope& operator=(const FStructOnScope&) = delete;

    uint8* GetStructMemory() { return Memory; }
    const uint8* GetStructMemory() const { return Memory; }
    const UStruct* GetStruct() const { return Struct; }

private:
    const UStruct* Struct;
    uint8* Memory;
};
