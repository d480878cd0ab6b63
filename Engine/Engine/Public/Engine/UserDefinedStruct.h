// UUserDefinedStruct: a struct defined in a Blueprint rather than in C++, built at run time from
// its members' authored names and types. Unlike a C++ struct it has no native operations (values
// are built member by member) and its members carry an internal name with a unique suffix.
#pragma once

#include "Containers/Map.h"
#include "CoreMinimal.h"
#include "UObject/Class.h"

class ENGINE_API UUserDefinedStruct : public UScriptStruct
{
    DECLARE_CLASS_INTRINSIC(UUserDefinedStruct, UScriptStruct, CLASS_None, CASTCLASS_None,
                            TEXT("/Script/Engine"), ENGINE_API)

public:
    using UScriptStruct::UScriptStruct;

    /// Builds a struct named Name in Outer (the transient package when null) with one member per
    /// (authored name, C++ type text) pair, in order. A member's internal name is its authored
    /// name with "_<index>_<32 hexadecimal digits>" appended, as the editor names them. Returns
    /// null, with a message in OutError, for an unknown type or a repeated member name.
    static UUserDefinedStruct* CreateFromMembers(UObject* Outer, FName Name,
                                                 const TArray<TPair<FString, FString>>& Members,
                                                 FString& OutError);

    /// The member's name without the internal suffix.
    FString GetAuthoredNameForField(const FField* Field) const override;
};

/// Registration function of the class.
ENGINE_API UClass* Z_Construct_UClass_UUserDefinedStruct();
