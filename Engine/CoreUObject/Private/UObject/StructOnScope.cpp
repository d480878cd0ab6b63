/*
 * Holds one heap-allocated value of a struct known only by its descriptor: the constructor
 * allocates and initialises it, and the destructor ends the value before freeing its memory, so
 * the descriptor must outlive the holder.
 */
#include "UObject/StructOnScope.h"

#include "HAL/UnrealMemory.h"
#include "UObject/Class.h"

FStructOnScope::FStructOnScope(const UStruct* InStruct) : Struct(InStruct)
{
    check(Struct != nullptr);
    const uint32 Alignment = static_cast<uint32>(Struct->GetMinAlignment());
    const uint32 DefaultAlignment = DEFAULT_ALIGNMENT;
    Memory = static_cast<uint8*>(
        FMemory::Malloc(static_cast<SIZE_T>(Struct->GetStructureSize()),
                        Alignment > DefaultAlignment ? Alignment : DefaultAlignment));
    Struct->InitializeStruct(Memory);
}

FStructOnScope::~FStructOnScope()
{
    Struct->DestroyStruct(Memory);
    FMemory::Free(Memory);
}
