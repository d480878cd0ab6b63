/*
 * Builds an enum at run time from display texts alone: the enumerators get generated names, and
 * each text is attached afterwards as metadata under the same index.
 */
#include "Engine/UserDefinedEnum.h"

IMPLEMENT_INTRINSIC_CLASS(UUserDefinedEnum, ENGINE_API)

UUserDefinedEnum* UUserDefinedEnum::CreateFromDisplayNames(UObject* Outer, FName Name,
                                                           const TArray<FString>& DisplayNames)
{
    // Indices serve as the values, so 255 names use 0 to 254 and still fit a byte.
    check(DisplayNames.Num() <= MAX_uint8);
    UUserDefinedEnum* Enum = NewObject<UUserDefinedEnum>(Outer, UUserDefinedEnum::StaticClass(),
                                                         Name, RF_Public | RF_Transient);
    Enum->CppType = Name.ToString();
    // The form first: it decides how the enumerator names are qualified.
    Enum->SetEnums({}, ECppForm::Namespaced);
    TArray<FEnumerator> Enumerators;
    for (int32 Index = 0; Index < DisplayNames.Num(); ++Index)
    {
        Enumerators.Add(FEnumerator{
            FName(Enum->GenerateFullEnumName(*FString::Printf(TEXT("NewEnumerator%d"), Index))),
            Index});
    }
    Enum->SetEnums(Enumerators, ECppForm::Namespaced);
    for (int32 Index = 0; Index < DisplayNames.Num(); ++Index)
    {
        // Metadata is addressed by enumerator index, so the list must be set first.
        Enum->SetMetaData(TEXT("DisplayName"), *DisplayNames[Index], Index);
    }
    return Enum;
}
