// FName: an index into the process-wide name table, so names compare and hash as one integer.
// Unlike a string, equal names (ignoring the case of A-Z) are one entry, which keeps the spelling
// it was first added with.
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
    FName(EName InName) : Index(InName) {}
    /// Finds or adds the name; null, empty and "None" (in any case) give NAME_None.
    CORE_API FName(const TCHAR* Name);
    CORE_API FName(const FString& Name);

    /// The spelling the name was first added with; "None" for NAME_None.
    CORE_API FString ToString() const;
    CORE_API void ToString(FString& Out) const;

    bool IsNone() const { return Index == NAME_None; }
    bool operator==(const FName& Other) const { return Index == Other.Index; }

    friend uint32 GetTypeHash(const FName& Name) { return GetTypeHash(Name.Index); }

private:
    int32 Index = NAME_None;
};
