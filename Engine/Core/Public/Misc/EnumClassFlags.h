// Bitwise operators for flag enums. The engine's flag types are plain or scoped enums whose values
// combine with | and &; this macro gives each such type the operators without widening to int.
#pragma once

#include <type_traits>

// Flag values are combined by casting each operand to the enum's underlying type, doing the bit
// operation there and casting the result back, so it keeps the enum type. The macro defines free
// functions, so it is expanded at namespace scope, after the enum's definition. The compound forms
// store into their left operand and return it by reference. Complement flips every bit of the
// underlying type, including bits no enumerator names, so its result is mainly useful as a mask:
// Flags &= ~Bit clears Bit. The two query templates do their own casts and work for an enum
// without these operators.
#define ENUM_CLASS_FLAGS(Enum)                                                                     \
    inline constexpr Enum& operator|=(Enum& Lhs, Enum Rhs)                                         \
    {                                                                                              \
        return Lhs =                                                                               \
                   (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);  \
    }                                                                                              \
    inline constexpr Enum& operator&=(Enum& Lhs, Enum Rhs)                                         \
    {                                                                                              \
        return Lhs =                                                                               \
                   (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);  \
    }                                                                                              \
    inline constexpr Enum operator|(Enum Lhs, Enum Rhs)                                            \
    {                                                                                              \
        return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);      \
    }                                                                                              \
    inline constexpr Enum operator&(Enum Lhs, Enum Rhs)                                            \
    {                                                                                              \
        return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);      \
    }                                                                                              \
    inline constexpr Enum operator^(Enum Lhs, Enum Rhs)                                            \
    {                                                                                              \
        return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs);      \
    }                                                                                              \
    inline constexpr bool operator!(Enum E)                                                        \
    {                                                                                              \
        return !(std::underlying_type_t<Enum>)E;                                                   \
    }                                                                                              \
    inline constexpr Enum operator~(Enum E)                                                        \
    {                                                                                              \
        return (Enum) ~(std::underlying_type_t<Enum>)E;                                            \
    }

/// True when any of the bits of Contains are set in Flags.
template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
    // One shared bit is enough: Flags 0x06 with Contains 0x03 leaves 0x02, so the result is true.
    // An empty Contains shares no bits with anything and gives false, whatever Flags holds. The
    // casts are needed because a scoped enum has no built-in & and does not compare with 0.
    return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) != 0;
}

/// True when all of the bits of Contains are set in Flags.
template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
    // The masked value must equal Contains itself, not merely be nonzero: Flags 0x06 with Contains
    // 0x03 leaves 0x02, which differs from 0x03, so the result is false. Extra bits in Flags do
    // not matter. An empty Contains gives true even for empty Flags, the opposite of
    // EnumHasAnyFlags, so a caller whose mask may be zero must choose between the two with care.
    return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) ==
           (std::underlying_type_t<Enum>)Contains;
}
