// FGuid: a 128-bit globally unique identifier as four 32-bit words, with the engine's names. New
// identifiers come from the operating system's random source, never from a seeded generator, so
// they cannot repeat across runs or processes.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Templates/TypeHash.h"

/// Text forms of a GUID. The values are stored by callers (0 is Digits), so the order is fixed.
enum class EGuidFormats
{
    /// 32 upper-case hexadecimal digits: 00000000000000000000000000000000
    Digits,
    /// 00000000-0000-0000-0000-000000000000
    DigitsWithHyphens,
    /// {00000000-0000-0000-0000-000000000000}
    DigitsWithHyphensInBraces,
    /// (00000000-0000-0000-0000-000000000000)
    DigitsWithHyphensInParentheses,
};

struct FGuid
{
    uint32 A = 0;
    uint32 B = 0;
    uint32 C = 0;
    uint32 D = 0;

    constexpr FGuid() = default;
    constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD)
    {
    }

    /// A new random identifier. Aborts with a message if the operating system cannot supply
    /// random bytes, rather than hand out an identifier that might repeat.
    static CORE_API FGuid NewGuid();

    /// The digits are those of A, B, C and D in order, most significant first.
    CORE_API FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

    /// False only for the all-zero GUID, which stands for "none".
    constexpr bool IsValid() const { return (A | B | C | D) != 0; }
    constexpr void Invalidate() { A = B = C = D = 0; }

    constexpr bool operator==(const FGuid& Other) const
    {
        return A == Other.A && B == Other.B && C == Other.C && D == Other.D;
    }
};

inline uint32 GetTypeHash(const FGuid& Guid)
{
    return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
}
