// GetTypeHash for built-in types and HashCombine. Containers find the hash of a key with an
// unqualified GetTypeHash(Key) call, so a type provides its own next to its definition.
#pragma once

#include "CoreTypes.h"

#include <type_traits>
#include <utility>

/// Mixes the bits of a 64-bit value down to 32 (a finaliser with full avalanche), so that keys that
/// differ only in high bits or by small steps spread over the buckets.
FORCEINLINE constexpr uint32 MurmurFinalize64(uint64 Hash)
{
    Hash ^= Hash >> 33;
    Hash *= 0xff51afd7ed558ccdull;
    Hash ^= Hash >> 33;
    Hash *= 0xc4ceb9fe1a85ec53ull;
    Hash ^= Hash >> 33;
    return static_cast<uint32>(Hash);
}

FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 B)
{
    return MurmurFinalize64((static_cast<uint64>(A) << 32) | B);
}

template <typename T,
          typename = std::enable_if_t<std::is_integral<T>::value || std::is_enum<T>::value>>
FORCEINLINE constexpr uint32 GetTypeHash(T Value)
{
    return MurmurFinalize64(static_cast<uint64>(Value));
}

FORCEINLINE uint32 GetTypeHash(float Value)
{
    // +0 and -0 compare equal, so they must hash alike.
    return Value == 0.0f ? 0u : GetTypeHash(__builtin_bit_cast(uint32, Value));
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
    return Value == 0.0 ? 0u : GetTypeHash(__builtin_bit_cast(uint64, Value));
}

template <typename T>
FORCEINLINE uint32 GetTypeHash(T* Pointer)
{
    return GetTypeHash(reinterpret_cast<UPTRINT>(Pointer));
}

namespace TypeHashPrivate
{
/// Whether a const T has a GetTypeHash (its own, found next to T, or one of the above).
template <typename T, typename = void>
struct THasTypeHash : std::false_type
{
};
template <typename T>
struct THasTypeHash<T, decltype(void(GetTypeHash(std::declval<const T&>())))> : std::true_type
{
};
} // namespace TypeHashPrivate
