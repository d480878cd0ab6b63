// The compiled-in registration queue. A module's static initialisation queues its types here;
// nothing is built until the module manager asks for newly loaded objects to be processed, so
// static-initialisation order across libraries never matters.
#pragma once

#include "CoreTypes.h"

class UClass;
class UEnum;
class UScriptStruct;

/// A class queued for registration: Register builds (or returns) its static class.
struct COREUOBJECT_API FFieldCompiledInInfo
{
    explicit FFieldCompiledInInfo(SIZE_T InClassSize) : Size(InClassSize) {}
    virtual ~FFieldCompiledInInfo() = default;
    virtual UClass* Register() const = 0;

    SIZE_T Size;
};

/// Queues a class's static class (first step of its registration).
COREUOBJECT_API void UClassCompiledInDefer(FFieldCompiledInInfo* Class, const TCHAR* Name,
                                           SIZE_T ClassSize);

/// Queues a class's construction function (second step: functions, properties, metadata, then
/// the class default object). This object system has no dynamic types: the bDynamic argument of
/// every queue function must be false.
COREUOBJECT_API void UObjectCompiledInDefer(UClass* (*InRegister)(), UClass* (*InStaticClass)(),
                                            const TCHAR* Name, const TCHAR* PackageName,
                                            bool bDynamic);

COREUOBJECT_API void UObjectCompiledInDeferStruct(UScriptStruct* (*InRegister)(),
                                                  const TCHAR* PackageName, const TCHAR* Name,
                                                  bool bDynamic);

COREUOBJECT_API void UObjectCompiledInDeferEnum(UEnum* (*InRegister)(), const TCHAR* PackageName,
                                                const TCHAR* Name, bool bDynamic);

/// Static registration objects: one per type in generated code, queuing it when the library
/// holding it is loaded.
template <typename TClass>
struct TClassCompiledInDefer : public FFieldCompiledInInfo
{
    TClassCompiledInDefer(const TCHAR* InName, SIZE_T InClassSize)
        : FFieldCompiledInInfo(InClassSize)
    {
        UClassCompiledInDefer(this, InName, InClassSize);
    }
    UClass* Register() const override { return TClass::StaticClass(); }
};

struct FCompiledInDefer
{
    FCompiledInDefer(UClass* (*InRegister)(), UClass* (*InStaticClass)(), const TCHAR* PackageName,
                     const TCHAR* Name, bool bDynamic)
    {
        UObjectCompiledInDefer(InRegister, InStaticClass, Name, PackageName, bDynamic);
    }
};

struct FCompiledInDeferStruct
{
    FCompiledInDeferStruct(UScriptStruct* (*InRegister)(), const TCHAR* PackageName,
                           const TCHAR* Name, bool bDynamic)
    {
        UObjectCompiledInDeferStruct(InRegister, PackageName, Name, bDynamic);
    }
};

struct FCompiledInDeferEnum
{
    FCompiledInDeferEnum(UEnum* (*InRegister)(), const TCHAR* PackageName, const TCHAR* Name,
                         bool bDynamic)
    {
        UObjectCompiledInDeferEnum(InRegister, PackageName, Name, bDynamic);
    }
};
