// Test types registered through hand-written records, the way generated code registers a module's
// types: an enum, three structs (one with a base) and a library class with four functions and
// their thunks. The records live in TestTypes.cpp and are built before the first test runs.
#pragma once

#include "Containers/Map.h"
#include "Containers/Set.h"
#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/Class.h"
#include "UObject/SoftObjectPtr.h"

namespace CoreUObjectTest
{
/// The registration functions in the order processing ran them, and each construction of a
/// UTestLibrary ("Enum", "Struct:<name>", "Class", "Construct"), as they stood when the types were
/// processed before the first test.
const TArray<FString>& ProcessingLog();

/// The strings joined with commas, for one exact comparison of a list.
FString Join(const TArray<FString>& Strings);
} // namespace CoreUObjectTest

enum class ETestColor : uint8
{
    Red = 0,
    Green = 1,
    Blue = 5,
};

struct FTestInner
{
    int32 Value = 0;
    FString Label;
};

struct FTestBase
{
    int32 BaseValue = 0;
};

struct FTestStruct : FTestBase
{
    int32 Int = 0;
    bool bNative = false;
    uint8 bBitA : 1;
    uint8 bBitB : 1;
    int32 Fixed[3] = {};
    FString Str;
    TArray<FTestInner> Inners;
    TMap<FString, int32> Scores;
    TSet<int32> Ids;
    ETestColor Color = ETestColor::Red;
    uint8 ColorByte = 0;
    UObject* Object = nullptr;
    UClass* Class = nullptr;
    TSoftObjectPtr<UObject> Soft;
    FTestInner Inner;

    FTestStruct() : bBitA(0), bBitB(0) {}
};

class UTestLibrary : public UBlueprintFunctionLibrary
{
    DECLARE_CLASS(UTestLibrary, UBlueprintFunctionLibrary, COMPILED_IN_FLAGS(CLASS_None),
                  CASTCLASS_None, TEXT("/Script/CoreUObjectTests"), )

public:
    static void StaticRegisterNativesUTestLibrary();

    UTestLibrary(const FObjectInitializer& ObjectInitializer);
    UTestLibrary(FVTableHelper& Helper);

    /// The most recent object built through FObjectInitializer (the default object first).
    static UTestLibrary* Singleton;

    /// A member, so the class has a reflected property and a size of its own.
    int32 Counter = 0;

    static int32 AddNumbers(int32 A, int32 B);
    /// Writes its outputs only when Index is 0; otherwise leaves them as they were.
    static void ReadEntry(int32 Index, FTestInner Entry, bool& bFound, ETestColor& Color,
                          FString& Label);
    static FString Describe(FString Prefix, TArray<int32> Values, TMap<FString, int32> Scores,
                            bool bUpper);
    /// Custom thunk: records the property and address its wildcard argument named.
    static FString CaptureWildcard(UStruct* Struct);
    static FProperty* CapturedProperty;
    static void* CapturedAddress;

    DECLARE_FUNCTION(execAddNumbers);
    DECLARE_FUNCTION(execReadEntry);
    DECLARE_FUNCTION(execDescribe);
    DECLARE_FUNCTION(execCaptureWildcard);
};

UClass* Z_Construct_UClass_UTestLibrary();
UScriptStruct* Z_Construct_UScriptStruct_FTestStruct();
UScriptStruct* Z_Construct_UScriptStruct_FTestInner();
