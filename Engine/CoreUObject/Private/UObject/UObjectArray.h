// The registry of live objects: every object constructed through the object system has a slot
// here until it is destroyed. Lookups walk it; the registry is small (types, functions, default
// objects and the objects a program creates), so no index is kept.
#pragma once

#include "Containers/Array.h"
#include "UObject/Object.h"

class FUObjectArray
{
public:
    /// The process-wide registry. It is never destroyed: objects may outlive static destruction
    /// of the libraries that defined their classes.
    static FUObjectArray& Get();

    void Add(UObject* Object);
    void Remove(UObject* Object);

    /// The first live object Pred accepts, or null.
    template <typename Predicate>
    UObject* FindIf(Predicate Pred) const
    {
        for (UObject* Object : Objects)
        {
            if (Object && Pred(Object))
            {
                return Object;
            }
        }
        return nullptr;
    }

    static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
    static void SetOuter(UObject* Object, UObject* Outer) { Object->OuterPrivate = Outer; }

private:
    TArray<UObject*> Objects;
    TArray<int32> FreeIndices;
};
