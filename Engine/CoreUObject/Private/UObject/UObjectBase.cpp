#include "UObject/UObjectBase.h"

#include "Containers/Array.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

namespace
{
struct FPendingClassConstruct
{
    UClass* (*Register)();
    UClass* (*StaticClass)();
};

/// What static initialisation queued since the last processing, in queue order per kind.
struct FPendingRegistrations
{
    TArray<FFieldCompiledInInfo*> StaticClasses;
    TArray<UEnum* (*)()> Enums;
    TArray<UScriptStruct* (*)()> Structs;
    TArray<FPendingClassConstruct> ClassConstructs;

    bool IsEmpty() const
    {
        return StaticClasses.IsEmpty() && Enums.IsEmpty() && Structs.IsEmpty() &&
               ClassConstructs.IsEmpty();
    }
};

FPendingRegistrations& Pending()
{
    // Filled during static initialisation of any library, so made on first use and kept.
    static FPendingRegistrations* Registrations = new FPendingRegistrations;
    return *Registrations;
}

void CheckNotDynamic(bool bDynamic)
{
    // Dynamic (converted Blueprint) types need a loader this object system does not have.
    check(!bDynamic);
}

void ProcessAfterModuleLoad(FName ModuleName)
{
    (void)ModuleName;
    ProcessNewlyLoadedUObjects();
}

[[maybe_unused]] const bool bRegisteredWithModuleManager = []
{
    FModuleManager::Get().OnProcessLoadedObjectsCallback().Add(&ProcessAfterModuleLoad);
    return true;
}();
} // namespace

void UClassCompiledInDefer(FFieldCompiledInInfo* Class, const TCHAR* Name, SIZE_T ClassSize)
{
    check(Class != nullptr && Class->Size == ClassSize);
    (void)Name;
    Pending().StaticClasses.Add(Class);
}

void UObjectCompiledInDefer(UClass* (*InRegister)(), UClass* (*InStaticClass)(), const TCHAR* Name,
                            const TCHAR* PackageName, bool bDynamic)
{
    CheckNotDynamic(bDynamic);
    (void)Name;
    (void)PackageName;
    Pending().ClassConstructs.Add(FPendingClassConstruct{InRegister, InStaticClass});
}

void UObjectCompiledInDeferStruct(UScriptStruct* (*InRegister)(), const TCHAR* PackageName,
                                  const TCHAR* Name, bool bDynamic)
{
    CheckNotDynamic(bDynamic);
    (void)PackageName;
    (void)Name;
    Pending().Structs.Add(InRegister);
}

void UObjectCompiledInDeferEnum(UEnum* (*InRegister)(), const TCHAR* PackageName, const TCHAR* Name,
                                bool bDynamic)
{
    CheckNotDynamic(bDynamic);
    (void)PackageName;
    (void)Name;
    Pending().Enums.Add(InRegister);
}

void ProcessNewlyLoadedUObjects()
{
    // Building a type can load nothing new, but a default object's constructor may; loop until
    // the queues stay empty.
    while (!Pending().IsEmpty())
    {
        FPendingRegistrations Batch = MoveTemp(Pending());
        for (FFieldCompiledInInfo* Info : Batch.StaticClasses)
        {
            Info->Register();
        }
        for (UEnum* (*Register)() : Batch.Enums)
        {
            Register();
        }
        for (UScriptStruct* (*Register)() : Batch.Structs)
        {
            Register();
        }
        TArray<UClass*> NewClasses;
        for (const FPendingClassConstruct& Construct : Batch.ClassConstructs)
        {
            NewClasses.Add(Construct.Register());
        }
        for (UClass* Class : NewClasses)
        {
            Class->GetDefaultObject();
        }
    }
}
