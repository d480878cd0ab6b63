// FSoftObjectPtr and TSoftObjectPtr: a reference to an object by its path, resolved when read.
// Unlike a plain pointer it survives the object not existing yet; it never keeps an object alive.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Templates/TypeHash.h"

class UObject;

class COREUOBJECT_API FSoftObjectPtr
{
public:
    FSoftObjectPtr() = default;
    explicit FSoftObjectPtr(const FString& InObjectPath) : ObjectPath(InObjectPath) {}
    /// Refers to Object by its path name (null gives the empty reference).
    explicit FSoftObjectPtr(const UObject* Object);

    /// The object at the path if it exists now, else null.
    UObject* Get() const;
    const FString& ToString() const { return ObjectPath; }
    bool IsNull() const { return ObjectPath.IsEmpty(); }

    bool operator==(const FSoftObjectPtr& Other) const
    {
        return ObjectPath.Equals(Other.ObjectPath, ESearchCase::IgnoreCase);
    }

    friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.ObjectPath); }

private:
    FString ObjectPath;
};

/// A soft reference to an object of class T; same layout as FSoftObjectPtr.
template <class T>
class TSoftObjectPtr
{
public:
    TSoftObjectPtr() = default;
    explicit TSoftObjectPtr(const T* Object) : SoftObjectPtr(Object) {}

    /// The object if it exists now and is a T, else null.
    T* Get() const { return Cast<T>(SoftObjectPtr.Get()); }
    FString ToString() const { return SoftObjectPtr.ToString(); }
    bool IsNull() const { return SoftObjectPtr.IsNull(); }
    bool operator==(const TSoftObjectPtr& Other) const
    {
        return SoftObjectPtr == Other.SoftObjectPtr;
    }

private:
    FSoftObjectPtr SoftObjectPtr;
};
