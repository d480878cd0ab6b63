// FText: text meant for display. The engine's carries localisation data; this one carries only its
// display string, which is all the system reads or writes.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class FText
{
public:
    FText() = default;

    static FText FromString(const FString& String)
    {
        FText Text;
        Text.DisplayString = String;
        return Text;
    }
    static FText FromString(FString&& String)
    {
        FText Text;
        Text.DisplayString = MoveTemp(String);
        return Text;
    }

    /// The shared empty text.
    CORE_API static const FText& GetEmpty();

    /// The display string.
    const FString& ToString() const { return DisplayString; }
    bool IsEmpty() const { return DisplayString.IsEmpty(); }

private:
    FString DisplayString;
};

template <>
struct StandInPrivate::TCanBitwiseRelocate<FText>
{
    static constexpr bool Value = true;
};
