// Reference controllers behind the shared pointers: the counts and the knowledge of how to destroy
// the object. Unlike std::shared_ptr's control block the counts are plain integers unless the
// pointer asks for thread safety, and one weak reference stands for all shared references together.
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTemplate.h"

#include <new>
#include <type_traits>

/// Whether a shared pointer's counts may be changed from several threads at once.
enum class ESPMode
{
    NotThreadSafe = 0,
    /// The fastest mode for this platform: plain counts.
    Fast = NotThreadSafe,
    ThreadSafe = 1
};

namespace SharedPointerInternals
{
/// Enables a converting member template only when an OtherType* converts to an ObjectType*.
template <typename OtherType, typename ObjectType>
using TIfConvertible = std::enable_if_t<std::is_convertible<OtherType*, ObjectType*>::value, int>;

/// Counts and destruction of one shared object. The shared count owns the object; the weak count
/// owns the controller, and all shared references together hold one weak reference, so the
/// controller outlives the object for as long as a weak pointer still needs to see the zero count.
class FReferenceControllerBase
{
public:
    FReferenceControllerBase() = default;
    FReferenceControllerBase(const FReferenceControllerBase&) = delete;
    FReferenceControllerBase& operator=(const FReferenceControllerBase&) = delete;
    virtual ~FReferenceControllerBase() = default;

    // Controllers (with the objects MakeShared puts inside them) are the bulk of a document's
    // small blocks: NewController makes each in an FMemory block of exactly its alignment, and
    // deleting one gives the block back there.
    static void* operator new(SIZE_T) = delete;
    static void operator delete(void* Memory) { FMemory::Free(Memory); }

    /// Destroys the object; the controller itself stays until the last weak reference goes.
    virtual void DestroyObject() = 0;

    int32 SharedReferenceCount = 1;
    int32 WeakReferenceCount = 1;
};

/// A new controller in an FMemory block of its own size and alignment.
template <typename ControllerType, typename... ArgTypes>
ControllerType* NewController(ArgTypes&&... Args)
{
    void* Memory = FMemory::Malloc(sizeof(ControllerType), alignof(ControllerType));
    return ::new (Memory) ControllerType(Forward<ArgTypes>(Args)...);
}

/// Controller of an object allocated elsewhere with new (MakeShareable, raw pointer constructors).
template <typename ObjectType>
class TRawReferenceController final : public FReferenceControllerBase
{
public:
    explicit TRawReferenceController(ObjectType* InObject) : Object(InObject) {}

    virtual void DestroyObject() override { delete Object; }

private:
    ObjectType* Object;
};

/// Controller that holds the object in its own storage, so MakeShared needs one allocation. Layouts
/// that keep several controllers in one block derive from it to say what deleting each one does.
template <typename ObjectType>
class TIntrusiveReferenceController : public FReferenceControllerBase
{
public:
    template <typename... ArgTypes>
    explicit TIntrusiveReferenceController(ArgTypes&&... Args)
    {
        ::new (static_cast<void*>(Storage)) ObjectType(Forward<ArgTypes>(Args)...);
    }

    ObjectType* GetObjectPtr() { return std::launder(reinterpret_cast<ObjectType*>(Storage)); }

    virtual void DestroyObject() override { GetObjectPtr()->~ObjectType(); }

private:
    alignas(ObjectType) unsigned char Storage[sizeof(ObjectType)];
};

/// Count operations for one mode. Every operation takes a non-null controller.
template <ESPMode Mode>
struct TReferenceControllerOps
{
    static int32 GetSharedReferenceCount(FReferenceControllerBase* Controller)
    {
        if constexpr (Mode == ESPMode::ThreadSafe)
        {
            return __atomic_load_n(&Controller->SharedReferenceCount, __ATOMIC_RELAXED);
        }
        else
        {
            return Controller->SharedReferenceCount;
        }
    }

    static void AddSharedReference(FReferenceControllerBase* Controller)
    {
        Increment(Controller->SharedReferenceCount);
    }

    /// Adds a shared reference unless the object is already gone (used to pin a weak pointer).
    static bool ConditionallyAddSharedReference(FReferenceControllerBase* Controller)
    {
        if constexpr (Mode == ESPMode::ThreadSafe)
        {
            int32& Count = Controller->SharedReferenceCount;
            int32 Expected = __atomic_load_n(&Count, __ATOMIC_RELAXED);
            do
            {
                if (Expected == 0)
                {
                    return false;
                }
            } while (!__atomic_compare_exchange_n(&Count, &Expected, Expected + 1, true,
                                                  __ATOMIC_RELAXED, __ATOMIC_RELAXED));
            return true;
        }
        else
        {
            if (Controller->SharedReferenceCount == 0)
            {
                return false;
            }
            ++Controller->SharedReferenceCount;
            return true;
        }
    }

    static void ReleaseSharedReference(FReferenceControllerBase* Controller)
    {
        if (Decrement(Controller->SharedReferenceCount) == 0)
        {
            // The count is zero before the destructor runs, so references the destructor drops or
            // weak pointers it pins cannot reach this object again.
            Controller->DestroyObject();
            ReleaseWeakReference(Controller);
        }
    }

    static void AddWeakReference(FReferenceControllerBase* Controller)
    {
        Increment(Controller->WeakReferenceCount);
    }

    static void ReleaseWeakReference(FReferenceControllerBase* Controller)
    {
        if (Decrement(Controller->WeakReferenceCount) == 0)
        {
            delete Controller;
        }
    }

private:
    static void Increment(int32& Count)
    {
        if constexpr (Mode == ESPMode::ThreadSafe)
        {
            __atomic_fetch_add(&Count, 1, __ATOMIC_RELAXED);
        }
        else
        {
            ++Count;
        }
    }

    /// Returns the count after the decrement.
    static int32 Decrement(int32& Count)
    {
        if constexpr (Mode == ESPMode::ThreadSafe)
        {
            return __atomic_sub_fetch(&Count, 1, __ATOMIC_ACQ_REL);
        }
        else
        {
            return --Count;
        }
    }
};

/// Result of MakeShareable: a raw pointer on its way into a shared pointer or reference.
template <typename ObjectType>
struct FRawPtrProxy
{
    ObjectType* Object;
};
} // namespace SharedPointerInternals
