// Annotated declarations that use every construct the header tool turns into records; the build
// runs the tool on this header and the registration test reads back what it registered.
#pragma once

#include "Containers/Map.h"
#include "Containers/Set.h"
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "ReflectedFixture.generated.h"

// Declares enums, structs and a class whose members each show the header tool a different form:
// enum widths, containers, nested structs, bit-fields, fixed arrays, object references and
// functions. The generated header is included last and supplies what GENERATED_BODY expands to, so
// the tool must run before this compiles.
UENUM(BlueprintType)
enum class EFixtureKind : uint8
{
    First UMETA(DisplayName = "The first"),
    // The explicit value leaves a gap after First, which is 0, and makes Third 6.
    Second = 5,
    Third
};

UENUM()
enum EFixtureWide : int32
{
    // A negative value and one above 255 cannot fit the uint8 used by the other enum.
    Wide_Low = -2,
    Wide_High = 1000
};

USTRUCT(BlueprintType)
struct FFixtureInner
{
    GENERATED_BODY()

    /** The only member. */
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Inner")
    int32 Value = 0;
};

USTRUCT()
struct FFixtureDerived : public FFixtureInner
{
    GENERATED_BODY()

    UPROPERTY()
    float Extra = 0;
};

USTRUCT()
struct FFixtureAll
{
    GENERATED_BODY()

    UPROPERTY()
    bool bNative = false;
    UPROPERTY()
    uint8 Byte = 0;
    UPROPERTY()
    int8 Int8 = 0;
    UPROPERTY()
    int16 Int16 = 0;
    UPROPERTY()
    int64 Int64 = 0;
    UPROPERTY()
    uint16 UInt16 = 0;
    UPROPERTY()
    uint64 UInt64 = 0;
    UPROPERTY()
    double Double = 0;
    UPROPERTY()
    FName Name;
    UPROPERTY()
    FText Text;
    UPROPERTY()
    TArray<bool> Flags;
    UPROPERTY()
    TSet<FString> Tags;
    UPROPERTY()
    TMap<FString, TArray<float>> Series;
    UPROPERTY()
    FFixtureInner Inner;
    UPROPERTY()
    EFixtureKind Kind = EFixtureKind::First;
    // A bit-field has no address or offset of its own, so it cannot be described like the plain
    // bool above.
    UPROPERTY()
    uint8 bLow : 1;
    UPROPERTY()
    uint8 bHigh : 1;
    UPROPERTY()
    uint32 bWide : 1;
    UPROPERTY()
    int32 Values[3] = {};
    UPROPERTY()
    UObject* Object = nullptr;
    UPROPERTY()
    UClass* Class = nullptr;
    UPROPERTY()
    TSoftObjectPtr<UObject> Soft;

    // Lets code outside the struct read the private property.
    uint32 GetHidden() const { return Hidden; }

private:
    UPROPERTY(Transient)
    uint32 Hidden = 0;
};

UCLASS(Config = Fixture)
class UFixtureLibrary : public UObject
{
    GENERATED_BODY()

public:
    /**
     * Twice the value.
     * @param Value what to double
     */
    UFUNCTION(BlueprintPure, Category = "Fixture|Math")
    static int32 Twice(int32 Value);

    // Writes its outputs; Count keeps a default.
    UFUNCTION(BlueprintCallable, Category = "Fixture")
    static FString Describe(const FFixtureInner& Inner, EFixtureKind Kind, bool& bOk,
                            TMap<FString, TArray<int32>>& Lookup, int32 Count = 3);

    // CustomThunk stops the tool from generating the thunk, so execWildcard is declared here and
    // defined by hand.
    UFUNCTION(BlueprintCallable, CustomThunk, meta = (CustomStructureParam = "Struct"))
    static void Wildcard(UStruct* Struct);
    DECLARE_FUNCTION(execWildcard);

    UFUNCTION()
    int32 AddToCounter(int32 Amount) const;

    // With the default of 7, AddToCounter(5) returns 12 and leaves Counter unchanged.
    UPROPERTY()
    int32 Counter = 7;
};
