// Small template helpers with the engine's names, and the relocation trait the containers use.
#pragma once

#include "CoreTypes.h"

#include <type_traits>
#include <utility>

#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))

template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
    return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T CopyTemp(const T& Obj)
{
    return Obj;
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
    return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
    return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE void Swap(T& A, T& B) noexcept(std::is_nothrow_move_constructible_v<T>)
{
    T Temp = MoveTemp(A);
    A = MoveTemp(B);
    B = MoveTemp(Temp);
}

namespace StandInPrivate
{
/// True for types whose objects may be moved to another address with a plain memory copy (the old
/// bytes are then dropped without running the destructor). Containers use it to grow with realloc.
/// Trivially copyable types qualify; the stand-in's own containers, strings and shared pointers
/// hold no pointers into themselves and opt in next to their definitions. (The engine has no such
/// customisation point, so it is no name of the engine's.)
template <typename T>
struct TCanBitwiseRelocate
{
    static constexpr bool Value = std::is_trivially_copyable<T>::value;
};
} // namespace StandInPrivate
