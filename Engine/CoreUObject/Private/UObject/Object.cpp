#include "UObject/Object.h"

namespace
{
thread_local const FObjectInitializer* GInitializerInProgress = nullptr;
} // namespace

FObjectInitializer::FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter,
                                       EObjectFlags InFlags)
    : Obj(InObj), Class(InClass), Outer(InOuter), Flags(InFlags), Previous(GInitializerInProgress)
{
    GInitializerInProgress = this;
}

FObjectInitializer::~FObjectInitializer()
{
    GInitializerInProgress = Previous;
}

const FObjectInitializer& FObjectInitializer::Get()
{
    check(GInitializerInProgress != nullptr);
    return *GInitializerInProgress;
}

UObject::UObject() : UObject(FObjectInitializer::Get()) {}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
    : ObjectFlags(ObjectInitializer.GetFlags()),
      ClassPrivate(ObjectInitializer.GetClass()),
      OuterPrivate(ObjectInitializer.GetOuter())
{
}

UObject::UObject(FVTableHelper& Helper)
{
    (void)Helper;
}

UObject::~UObject() = default;
