// A pointer to an object that goes null when the object is destroyed: it holds the object's slot
// in the registry and that slot's serial number rather than an address.
#pragma once

#include "CoreTypes.h"

class UObject;

class COREUOBJECT_API FWeakObjectPtr
{
public:
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* Object);

    /// The object, or null when it is gone (or was never set).
    UObject* Get() const;
    bool IsValid() const { return Get() != nullptr; }
    void Reset() { *this = FWeakObjectPtr(); }

private:
    int32 ObjectIndex = INDEX_NONE;
    int32 ObjectSerialNumber = 0;
};

/// The typed form.
template <typename T>
class TWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(const T* Object) : Weak(Object) {}

    T* Get() const { return static_cast<T*>(Weak.Get()); }
    bool IsValid() const { return Weak.IsValid(); }
    T* operator->() const { return Get(); }
    void Reset() { Weak.Reset(); }

private:
    FWeakObjectPtr Weak;
};
