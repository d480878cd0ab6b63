// The registry of live objects: every object constructed through the object system has a slot
// here until it is destroyed. Lookups go through a hash of the objects' names, as the engine's do:
// a program that makes many objects (a graph of thousands of structs) must not walk them all for
// each name it looks up.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "UObject/Object.h"

class FUObjectArray
{
public:
    /// The process-wide registry. It is never destroyed: objects may outlive static destruction
    /// of the libraries that defined their classes.
    static FUObjectArray& Get();

    void Add(UObject* Object);
    void Remove(UObject* Object);

    /// The first live object named Name (in the order they were made) that Pred accepts, or null.
    template <typename Predicate>
    UObject* FindNamed(FName Name, Predicate Pred) const
    {
        const TArray<UObject*>* Named = ObjectsByName.Find(Name);
        for (int32 Index = 0; Named && Index < Named->Num(); ++Index)
        {
            if (Pred((*Named)[Index]))
            {
                return (*Named)[Index];
            }
        }
        return nullptr;
    }

    /// The object in slot Index if it is still the one made with that slot's SerialNumber.
    UObject* GetLive(int32 Index, int32 SerialNumber) const
    {
        return Objects.IsValidIndex(Index) && SerialNumbers[Index] == SerialNumber ? Objects[Index]
                                                                                   : nullptr;
    }
    int32 GetSerialNumber(int32 Index) const { return SerialNumbers[Index]; }

    static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
    static void SetOuter(UObject* Object, UObject* Outer) { Object->OuterPrivate = Outer; }

private:
    TArray<UObject*> Objects;
    TArray<int32> FreeIndices;
    /// Per slot; a slot's number changes when its object goes, so weak pointers to it go null.
    TArray<int32> SerialNumbers;
    /// Every live object under its name; objects keep their name for life.
    TMap<FName, TArray<UObject*>> ObjectsByName;
};
