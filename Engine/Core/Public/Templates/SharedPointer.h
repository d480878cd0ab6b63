// Reference-counted pointers with the engine's names: TSharedPtr (may be null), TSharedRef (never
// null), TWeakPtr and TSharedFromThis. Unlike std::shared_ptr the counts are plain integers by
// default (ESPMode::ThreadSafe makes them atomic), and a pointer is exactly {object, controller}.
//
// Destroying the last reference to the head of a long chain of objects that own each other through
// shared pointers recurses once per link through their destructors. Owners of deep structures (the
// JSON document model) take their chains apart themselves instead of relying on this.
#pragma once

#include "CoreTypes.h"
#include "Templates/SharedPointerInternals.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <type_traits>

template <typename ObjectType, ESPMode Mode = ESPMode::Fast>
class TSharedRef;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast>
class TSharedPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast>
class TWeakPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast>
class TSharedFromThis;

namespace SharedPointerInternals
{
/// One counted reference (shared or weak) to a controller, or none. Copying counts a new
/// reference; moving hands the reference over and leaves the source empty.
template <ESPMode Mode, bool bWeak>
class TReferencer
{
    using FOps = TReferenceControllerOps<Mode>;

public:
    TReferencer() = default;

    /// Counts a new reference on InController, which may be null. A shared reference is taken only
    /// while the object still lives; otherwise the result is empty.
    explicit TReferencer(FReferenceControllerBase* InController) : Controller(Acquire(InController))
    {
    }

    /// Takes over a reference that the caller has already counted.
    static TReferencer Adopt(FReferenceControllerBase* Counted)
    {
        TReferencer Result;
        Result.Controller = Counted;
        return Result;
    }

    TReferencer(const TReferencer& Other) : Controller(Acquire(Other.Controller)) {}
    TReferencer(TReferencer&& Other) noexcept : Controller(Other.Controller)
    {
        Other.Controller = nullptr;
    }
    ~TReferencer() { Release(Controller); }

    TReferencer& operator=(const TReferencer& Other)
    {
        Replace(Acquire(Other.Controller));
        return *this;
    }
    TReferencer& operator=(TReferencer&& Other) noexcept
    {
        if (this != &Other)
        {
            FReferenceControllerBase* Taken = Other.Controller;
            Other.Controller = nullptr;
            Replace(Taken);
        }
        return *this;
    }

    FReferenceControllerBase* GetController() const { return Controller; }

    int32 GetSharedReferenceCount() const
    {
        return Controller ? FOps::GetSharedReferenceCount(Controller) : 0;
    }

private:
    static FReferenceControllerBase* Acquire(FReferenceControllerBase* InController)
    {
        if (!InController)
        {
            return nullptr;
        }
        if constexpr (bWeak)
        {
            FOps::AddWeakReference(InController);
            return InController;
        }
        else
        {
            return FOps::ConditionallyAddSharedReference(InController) ? InController : nullptr;
        }
    }

    static void Release(FReferenceControllerBase* Counted)
    {
        if (!Counted)
        {
            return;
        }
        if constexpr (bWeak)
        {
            FOps::ReleaseWeakReference(Counted);
        }
        else
        {
            FOps::ReleaseSharedReference(Counted);
        }
    }

    /// Stores the new reference before releasing the old one, so that whatever the old object's
    /// destructor does, it finds this referencer already holding its new value.
    void Replace(FReferenceControllerBase* Counted)
    {
        FReferenceControllerBase* Old = Controller;
        Controller = Counted;
        Release(Old);
    }

    FReferenceControllerBase* Controller = nullptr;
};

/// The object half of a pointer: copies like a raw pointer, but a move hands it over and leaves
/// null behind, so the object half of a moved-from pointer agrees with its empty referencer.
template <typename ObjectType>
class TObjectHandle
{
public:
    TObjectHandle(ObjectType* InPointer = nullptr) : Pointer(InPointer) {}
    TObjectHandle(const TObjectHandle&) = default;
    TObjectHandle& operator=(const TObjectHandle&) = default;
    TObjectHandle(TObjectHandle&& Other) noexcept : Pointer(Other.Take()) {}
    TObjectHandle& operator=(TObjectHandle&& Other) noexcept
    {
        if (this != &Other)
        {
            Pointer = Other.Take();
        }
        return *this;
    }

    operator ObjectType*() const { return Pointer; }

    ObjectType* Take()
    {
        ObjectType* Taken = Pointer;
        Pointer = nullptr;
        return Taken;
    }

private:
    ObjectType* Pointer;
};

template <ESPMode Mode>
using TSharedReferencer = TReferencer<Mode, false>;
template <ESPMode Mode>
using TWeakReferencer = TReferencer<Mode, true>;

/// The one place that builds pointers from freshly made controllers.
struct FPointerAccess
{
    /// Points the TSharedFromThis base of a newly shared object at its controller.
    template <ESPMode Mode, typename SelfType, typename ObjectType>
    static void EnableSharedFromThis(FReferenceControllerBase* Controller,
                                     const TSharedFromThis<SelfType, Mode>* Shareable,
                                     ObjectType* Object);
    /// Objects without a TSharedFromThis base need nothing.
    template <ESPMode Mode>
    static void EnableSharedFromThis(FReferenceControllerBase*, const void*, const void*)
    {
    }

    /// A new controller owning InObject (null for a null object).
    template <ESPMode Mode, typename ObjectType>
    static FReferenceControllerBase* NewRawController(ObjectType* InObject)
    {
        if (!InObject)
        {
            return nullptr;
        }
        FReferenceControllerBase* Controller =
            NewController<TRawReferenceController<ObjectType>>(InObject);
        EnableSharedFromThis<Mode>(Controller, InObject, InObject);
        return Controller;
    }

    template <ESPMode Mode, typename ObjectType>
    static TSharedRef<ObjectType, Mode>
    MakeSharedRef(TIntrusiveReferenceController<ObjectType>* Controller);

    /// A reference to Object taking over the first shared reference of a controller made
    /// elsewhere, for layouts that keep several shared objects in one allocation.
    template <ESPMode Mode, typename ObjectType>
    static TSharedRef<ObjectType, Mode> AdoptController(ObjectType* Object,
                                                        FReferenceControllerBase* Controller);

    /// The pointer form of a reference about to go, taking over its count instead of counting
    /// again and releasing: the reference is left empty and may only be destroyed.
    template <typename ToType, typename ObjectType, ESPMode Mode>
    static TSharedPtr<ToType, Mode> TakeOver(TSharedRef<ObjectType, Mode>&& Reference);
};
} // namespace SharedPointerInternals

/// Shared reference that is never null: every way to build one either points it at an object or
/// fails a check. Moving one copies it, so the source stays valid too.
template <typename ObjectType, ESPMode Mode>
class TSharedRef
{
public:
    /// Takes ownership of InObject, which must not be null and must come from new.
    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    explicit TSharedRef(OtherType* InObject)
        : Object(InObject),
          SharedReferenceCount(SharedReferenceType::Adopt(
              SharedPointerInternals::FPointerAccess::NewRawController<Mode>(InObject)))
    {
        check(InObject != nullptr);
    }

    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    TSharedRef(const SharedPointerInternals::FRawPtrProxy<OtherType>& Proxy)
        : TSharedRef(Proxy.Object)
    {
    }

    TSharedRef(const TSharedRef&) = default;
    TSharedRef& operator=(const TSharedRef&) = default;

    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    TSharedRef(const TSharedRef<OtherType, Mode>& Other)
        : Object(Other.Object), SharedReferenceCount(Other.SharedReferenceCount)
    {
    }

    /// Shares ownership with Owner but points at InObject (a part or a cast of Owner's object).
    template <typename OtherType>
    TSharedRef(const TSharedRef<OtherType, Mode>& Owner, ObjectType* InObject)
        : Object(InObject), SharedReferenceCount(Owner.SharedReferenceCount)
    {
        check(InObject != nullptr);
    }

    /// Always true; present so that code can treat shared pointers and references alike.
    bool IsValid() const { return true; }
    ObjectType& Get() const { return *Object; }
    ObjectType& operator*() const { return *Object; }
    ObjectType* operator->() const { return Object; }

    int32 GetSharedReferenceCount() const { return SharedReferenceCount.GetSharedReferenceCount(); }
    bool IsUnique() const { return GetSharedReferenceCount() == 1; }

private:
    template <typename, ESPMode>
    friend class TSharedRef;
    template <typename, ESPMode>
    friend class TSharedPtr;
    template <typename, ESPMode>
    friend class TWeakPtr;
    friend struct SharedPointerInternals::FPointerAccess;

    using SharedReferenceType = SharedPointerInternals::TSharedReferencer<Mode>;

    TSharedRef(ObjectType* InObject, SharedReferenceType&& InSharedReferenceCount)
        : Object(InObject), SharedReferenceCount(MoveTemp(InSharedReferenceCount))
    {
    }

    ObjectType* Object;
    SharedReferenceType SharedReferenceCount;
};

/// Shared pointer that may be null. Moving one leaves the source null.
template <typename ObjectType, ESPMode Mode>
class TSharedPtr
{
public:
    TSharedPtr(std::nullptr_t = nullptr) {}

    /// Takes ownership of InObject, which must come from new (or be null).
    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    explicit TSharedPtr(OtherType* InObject)
        : Object(InObject),
          SharedReferenceCount(SharedReferenceType::Adopt(
              SharedPointerInternals::FPointerAccess::NewRawController<Mode>(InObject)))
    {
    }

    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    TSharedPtr(const SharedPointerInternals::FRawPtrProxy<OtherType>& Proxy)
        : TSharedPtr(Proxy.Object)
    {
    }

    TSharedPtr(const TSharedPtr&) = default;
    TSharedPtr& operator=(const TSharedPtr&) = default;

    TSharedPtr(TSharedPtr&&) = default;
    TSharedPtr& operator=(TSharedPtr&&) = default;

    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    TSharedPtr(const TSharedPtr<OtherType, Mode>& Other)
        : Object(Other.Object), SharedReferenceCount(Other.SharedReferenceCount)
    {
    }

    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    TSharedPtr(TSharedPtr<OtherType, Mode>&& Other)
        : Object(Other.Object.Take()), SharedReferenceCount(MoveTemp(Other.SharedReferenceCount))
    {
    }

    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    TSharedPtr(const TSharedRef<OtherType, Mode>& Other)
        : Object(Other.Object), SharedReferenceCount(Other.SharedReferenceCount)
    {
    }

    /// Shares ownership with Owner but points at InObject (a part or a cast of Owner's object).
    template <typename OtherType>
    TSharedPtr(const TSharedPtr<OtherType, Mode>& Owner, ObjectType* InObject)
        : Object(InObject), SharedReferenceCount(Owner.SharedReferenceCount)
    {
    }

    bool IsValid() const { return Object != nullptr; }
    explicit operator bool() const { return IsValid(); }
    ObjectType* Get() const { return Object; }

    ObjectType& operator*() const
    {
        check(IsValid());
        return *Object;
    }

    ObjectType* operator->() const
    {
        check(IsValid());
        return Object;
    }

    /// The same object as a reference; the pointer must not be null.
    TSharedRef<ObjectType, Mode> ToSharedRef() const
    {
        check(IsValid());
        return TSharedRef<ObjectType, Mode>(Object, SharedReferenceType(SharedReferenceCount));
    }

    /// Drops this pointer's reference; the object goes if it was the last one.
    void Reset() { *this = TSharedPtr(); }

    int32 GetSharedReferenceCount() const { return SharedReferenceCount.GetSharedReferenceCount(); }
    bool IsUnique() const { return GetSharedReferenceCount() == 1; }

private:
    template <typename, ESPMode>
    friend class TSharedPtr;
    template <typename, ESPMode>
    friend class TWeakPtr;
    friend struct SharedPointerInternals::FPointerAccess;

    using SharedReferenceType = SharedPointerInternals::TSharedReferencer<Mode>;

    /// Used by TWeakPtr::Pin: null when the referencer could not be taken.
    TSharedPtr(ObjectType* InObject, SharedReferenceType&& InSharedReferenceCount)
        : Object(InSharedReferenceCount.GetController() ? InObject : nullptr),
          SharedReferenceCount(MoveTemp(InSharedReferenceCount))
    {
    }

    SharedPointerInternals::TObjectHandle<ObjectType> Object;
    SharedReferenceType SharedReferenceCount;
};

/// Non-owning pointer to a shared object: it keeps the counts alive, not the object, and Pin gives
/// a shared pointer while the object still exists.
template <typename ObjectType, ESPMode Mode>
class TWeakPtr
{
public:
    TWeakPtr(std::nullptr_t = nullptr) {}

    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared)
        : Object(Shared.Object), WeakReferenceCount(Shared.SharedReferenceCount.GetController())
    {
    }

    template <typename OtherType, SharedPointerInternals::TIfConvertible<OtherType, ObjectType> = 0>
    TWeakPtr(const TSharedRef<OtherType, Mode>& Shared)
        : Object(Shared.Object), WeakReferenceCount(Shared.SharedReferenceCount.GetController())
    {
    }

    TWeakPtr(const TWeakPtr&) = default;
    TWeakPtr& operator=(const TWeakPtr&) = default;

    TWeakPtr(TWeakPtr&&) = default;
    TWeakPtr& operator=(TWeakPtr&&) = default;

    /// A shared pointer to the object, or null once the object has been destroyed.
    TSharedPtr<ObjectType, Mode> Pin() const
    {
        return TSharedPtr<ObjectType, Mode>(
            Object, SharedReferenceType(WeakReferenceCount.GetController()));
    }

    bool IsValid() const
    {
        return Object != nullptr && WeakReferenceCount.GetSharedReferenceCount() > 0;
    }

    void Reset() { *this = TWeakPtr(); }

    /// True when this pointer was made from a pointer to OtherObject (alive or not).
    bool HasSameObject(const void* OtherObject) const { return Object == OtherObject; }

private:
    friend struct SharedPointerInternals::FPointerAccess;

    using SharedReferenceType = SharedPointerInternals::TSharedReferencer<Mode>;
    using WeakReferenceType = SharedPointerInternals::TWeakReferencer<Mode>;

    TWeakPtr(ObjectType* InObject, SharedPointerInternals::FReferenceControllerBase* Controller)
        : Object(InObject), WeakReferenceCount(Controller)
    {
    }

    SharedPointerInternals::TObjectHandle<ObjectType> Object;
    WeakReferenceType WeakReferenceCount;
};

/// Base for objects that need a shared reference to themselves. The object must be owned by a
/// shared pointer (made with MakeShared or MakeShareable) before AsShared is called; otherwise
/// AsShared fails a check.
template <typename ObjectType, ESPMode Mode>
class TSharedFromThis
{
public:
    TSharedRef<ObjectType, Mode> AsShared() { return PinThis(); }
    TSharedRef<const ObjectType, Mode> AsShared() const { return PinThis(); }

protected:
    TSharedFromThis() = default;
    // A copy is a different object that no pointer owns yet, so the weak link is never copied.
    TSharedFromThis(const TSharedFromThis&) {}
    TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
    ~TSharedFromThis() = default;

private:
    friend struct SharedPointerInternals::FPointerAccess;

    TSharedRef<ObjectType, Mode> PinThis() const
    {
        check(WeakThis.IsValid());
        return WeakThis.Pin().ToSharedRef();
    }

    mutable TWeakPtr<ObjectType, Mode> WeakThis;
};

template <ESPMode Mode, typename SelfType, typename ObjectType>
void SharedPointerInternals::FPointerAccess::EnableSharedFromThis(
    FReferenceControllerBase* Controller, const TSharedFromThis<SelfType, Mode>* Shareable,
    ObjectType* Object)
{
    // Only the first owner links the object; later owners of the same object share its counts.
    if (!Shareable->WeakThis.IsValid())
    {
        SelfType* Self = const_cast<SelfType*>(static_cast<const SelfType*>(Object));
        Shareable->WeakThis = TWeakPtr<SelfType, Mode>(Self, Controller);
    }
}

template <ESPMode Mode, typename ObjectType>
TSharedRef<ObjectType, Mode> SharedPointerInternals::FPointerAccess::MakeSharedRef(
    TIntrusiveReferenceController<ObjectType>* Controller)
{
    ObjectType* Object = Controller->GetObjectPtr();
    EnableSharedFromThis<Mode>(Controller, Object, Object);
    return TSharedRef<ObjectType, Mode>(Object, TSharedReferencer<Mode>::Adopt(Controller));
}

template <typename ToType, typename ObjectType, ESPMode Mode>
TSharedPtr<ToType, Mode>
SharedPointerInternals::FPointerAccess::TakeOver(TSharedRef<ObjectType, Mode>&& Reference)
{
    ToType* Object = Reference.Object;
    return TSharedPtr<ToType, Mode>(Object, MoveTemp(Reference.SharedReferenceCount));
}

template <ESPMode Mode, typename ObjectType>
TSharedRef<ObjectType, Mode>
SharedPointerInternals::FPointerAccess::AdoptController(ObjectType* Object,
                                                        FReferenceControllerBase* Controller)
{
    EnableSharedFromThis<Mode>(Controller, Object, Object);
    return TSharedRef<ObjectType, Mode>(Object, TSharedReferencer<Mode>::Adopt(Controller));
}

/// Constructs the object and its counts in one allocation.
template <typename ObjectType, ESPMode Mode = ESPMode::Fast, typename... ArgTypes>
[[nodiscard]] TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
    return SharedPointerInternals::FPointerAccess::MakeSharedRef<Mode>(
        SharedPointerInternals::NewController<
            SharedPointerInternals::TIntrusiveReferenceController<ObjectType>>(
            Forward<ArgTypes>(Args)...));
}

/// MakeShared with TailBytes more in the same allocation, directly after the object, for an object
/// that keeps content of variable length there (it must be the last member of its class and know
/// how much room it was given). The controller ends with the object, so the tail starts right at
/// the object's end.
template <typename ObjectType, ESPMode Mode = ESPMode::Fast, typename... ArgTypes>
[[nodiscard]] TSharedRef<ObjectType, Mode> MakeSharedWithTail(SIZE_T TailBytes, ArgTypes&&... Args)
{
    using FController = SharedPointerInternals::TIntrusiveReferenceController<ObjectType>;
    static_assert(sizeof(FController) ==
                      sizeof(SharedPointerInternals::FReferenceControllerBase) + sizeof(ObjectType),
                  "the tail must start where the object ends");
    void* Memory = FMemory::Malloc(sizeof(FController) + TailBytes, alignof(FController));
    return SharedPointerInternals::FPointerAccess::MakeSharedRef<Mode>(
        ::new (Memory) FController(Forward<ArgTypes>(Args)...));
}

/// Wraps an object from new for a shared pointer or reference, which then owns it.
template <typename ObjectType>
[[nodiscard]] SharedPointerInternals::FRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject)
{
    return SharedPointerInternals::FRawPtrProxy<ObjectType>{InObject};
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedPtr<ToType, Mode> StaticCastSharedPtr(const TSharedPtr<FromType, Mode>& From)
{
    return TSharedPtr<ToType, Mode>(From, static_cast<ToType*>(From.Get()));
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedRef<ToType, Mode> StaticCastSharedRef(const TSharedRef<FromType, Mode>& From)
{
    return TSharedRef<ToType, Mode>(From, static_cast<ToType*>(&From.Get()));
}

template <typename ToType, typename FromType, ESPMode Mode>
TSharedPtr<ToType, Mode> ConstCastSharedPtr(const TSharedPtr<FromType, Mode>& From)
{
    return TSharedPtr<ToType, Mode>(From, const_cast<ToType*>(From.Get()));
}

// Comparisons are by object address; the reversed and != forms follow from these.
template <typename AType, typename BType, ESPMode Mode>
bool operator==(const TSharedPtr<AType, Mode>& A, const TSharedPtr<BType, Mode>& B)
{
    return A.Get() == B.Get();
}

template <typename AType, typename BType, ESPMode Mode>
bool operator==(const TSharedRef<AType, Mode>& A, const TSharedRef<BType, Mode>& B)
{
    return &A.Get() == &B.Get();
}

template <typename AType, typename BType, ESPMode Mode>
bool operator==(const TSharedPtr<AType, Mode>& A, const TSharedRef<BType, Mode>& B)
{
    return A.Get() == &B.Get();
}

#if STANDIN_EXTRAS
template <typename ObjectType, ESPMode Mode>
bool operator==(const TSharedPtr<ObjectType, Mode>& A, std::nullptr_t)
{
    return !A.IsValid();
}
#endif

template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& Pointer)
{
    return GetTypeHash(Pointer.Get());
}

template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& Reference)
{
    return GetTypeHash(&Reference.Get());
}

template <typename ObjectType, ESPMode Mode>
struct StandInPrivate::TCanBitwiseRelocate<TSharedPtr<ObjectType, Mode>>
{
    static constexpr bool Value = true;
};

template <typename ObjectType, ESPMode Mode>
struct StandInPrivate::TCanBitwiseRelocate<TSharedRef<ObjectType, Mode>>
{
    static constexpr bool Value = true;
};

template <typename ObjectType, ESPMode Mode>
struct StandInPrivate::TCanBitwiseRelocate<TWeakPtr<ObjectType, Mode>>
{
    static constexpr bool Value = true;
};

static_assert(sizeof(TSharedPtr<int32>) == 16, "TSharedPtr must be {object, controller}");
static_assert(sizeof(TSharedRef<int32>) == 16, "TSharedRef must be {object, controller}");
static_assert(sizeof(TWeakPtr<int32>) == 16, "TWeakPtr must be {object, controller}");
