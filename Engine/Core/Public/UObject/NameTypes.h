// FName: indices into the process-wide name table, so names compare and hash as one integer.
// Names equal ignoring the case of A-Z share one comparison entry, yet each name keeps the spelling
// it was made from (a display entry per distinct spelling), so parameter and member names print as
// they were written whichever spelling the process saw first.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"

/// Names with a fixed place in the table.
enum EName
{
    NAME_None = 0,
};

class FName
{
public:
    FName() = default;
    FName(EName InName) : ComparisonIndex(InName), DisplayIndex(InName) {}
    /// Finds or adds the name; null, empty and "None" (in any case) give NAME_None.
    CORE_API FName(const TCHAR* Name);
    /// The name of the Len characters at Name, which may hold a zero character.
    CORE_API FName(int32 Len, const WIDECHAR* Name);

    /// The spelling the name was made from; "None" for NAME_None.
    CORE_API FString ToString() const;
    CORE_API void ToString(FString& Out) const;

    bool IsNone() const { return ComparisonIndex == NAME_None; }
    bool operator==(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex; }

    friend uint32 GetTypeHash(const FName& Name) { return GetTypeHash(Name.ComparisonIndex); }

private:
    CORE_API void Init(const TCHAR* Chars, int32 Count);

    /// First entry of the name ignoring case: what equality and hashing use.
    int32 ComparisonIndex = NAME_None;
    /// Entry holding this exact spelling.
    int32 DisplayIndex = NAME_None;

#if STANDIN_EXTRAS
public:
    CORE_API FName(const FString& Name);
#endif
};
