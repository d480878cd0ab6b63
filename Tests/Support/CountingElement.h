// A container test element that counts its constructions, copies, moves and destructions and
// marks each object alive or dead. Unlike a plain counter it also catches a destroyed element
// being destroyed again or used, and FCountingScope turns leaks and such faults into failures.
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <gtest/gtest.h>

#include <vector>

namespace TesselTest
{
/// Counters shared by every counting element, whatever its relocation kind.
struct FCountingStats
{
    /// Constructed and not yet destroyed.
    int32 NumLive = 0;
    int32 NumCopies = 0;
    int32 NumMoves = 0;
    int32 NumDestroyed = 0;
    /// Destructions of an object that was not alive, and uses of one.
    int32 NumFaults = 0;
};

inline FCountingStats& CountingStats()
{
    static FCountingStats Stats;
    return Stats;
}

/// bBitwiseRelocatable selects whether containers may move the element with a memory copy (its
/// state travels with its bytes) or must move-construct it.
template <bool bBitwiseRelocatable>
class TCountingElement
{
public:
    TCountingElement() : TCountingElement(0) {}
    TCountingElement(int32 InValue) : Value(InValue) { Born(); }
    TCountingElement(const TCountingElement& Other) : Value(Other.Get())
    {
        Born();
        ++CountingStats().NumCopies;
    }
    TCountingElement(TCountingElement&& Other) noexcept : Value(Other.Get())
    {
        Other.Value = MovedFromValue;
        Born();
        ++CountingStats().NumMoves;
    }
    TCountingElement& operator=(const TCountingElement& Other)
    {
        CheckAlive();
        Value = Other.Get();
        ++CountingStats().NumCopies;
        return *this;
    }
    TCountingElement& operator=(TCountingElement&& Other) noexcept
    {
        CheckAlive();
        Value = Other.Get();
        if (&Other != this)
        {
            Other.Value = MovedFromValue;
        }
        ++CountingStats().NumMoves;
        return *this;
    }
    ~TCountingElement()
    {
        if (State == AliveState)
        {
            --CountingStats().NumLive;
        }
        else
        {
            ++CountingStats().NumFaults;
        }
        ++CountingStats().NumDestroyed;
        // Volatile, so that the compiler keeps a store to an object whose life is ending.
        *static_cast<volatile uint32*>(&State) = DeadState;
    }

    int32 Get() const
    {
        CheckAlive();
        return Value;
    }

    bool operator==(const TCountingElement& Other) const { return Get() == Other.Get(); }
    friend uint32 GetTypeHash(const TCountingElement& Element)
    {
        return ::GetTypeHash(Element.Get());
    }

    /// Value left in an element whose content was moved away.
    static constexpr int32 MovedFromValue = -1;

private:
    static constexpr uint32 AliveState = 0xA11FE5EDu;
    static constexpr uint32 DeadState = 0xDEADDEADu;

    void Born()
    {
        State = AliveState;
        ++CountingStats().NumLive;
    }
    void CheckAlive() const
    {
        if (State != AliveState)
        {
            ++CountingStats().NumFaults;
        }
    }

    int32 Value;
    uint32 State;
};

using FCountingElement = TCountingElement<false>;
using FRelocatableCountingElement = TCountingElement<true>;

/// Both kinds, for typed tests that run with each.
using FCountingElementTypes = ::testing::Types<FCountingElement, FRelocatableCountingElement>;

/// The values of a container's counting elements, in iteration order.
template <typename ContainerType>
std::vector<int32> CountingValues(const ContainerType& Container)
{
    std::vector<int32> Result;
    for (const auto& Element : Container)
    {
        Result.push_back(Element.Get());
    }
    return Result;
}

/// Expects, when it goes away, that every counting element made during its life was destroyed
/// exactly once and that no dead element was used. Declare it before the containers under test.
class FCountingScope
{
public:
    FCountingScope() : Start(CountingStats()) {}
    FCountingScope(const FCountingScope&) = delete;
    FCountingScope& operator=(const FCountingScope&) = delete;
    ~FCountingScope()
    {
        EXPECT_EQ(CountingStats().NumLive, Start.NumLive) << "elements leaked or destroyed twice";
        EXPECT_EQ(CountingStats().NumFaults, Start.NumFaults)
            << "a dead or never-constructed element was destroyed or used";
    }

    /// Copies and moves since the scope began.
    int32 NumCopies() const { return CountingStats().NumCopies - Start.NumCopies; }
    int32 NumMoves() const { return CountingStats().NumMoves - Start.NumMoves; }

private:
    FCountingStats Start;
};
} // namespace TesselTest

template <>
struct StandInPrivate::TCanBitwiseRelocate<TesselTest::FRelocatableCountingElement>
{
    static constexpr bool Value = true;
};
