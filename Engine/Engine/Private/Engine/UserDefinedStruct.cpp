#include "Engine/UserDefinedStruct.h"

#include "Misc/Char.h"
#include "Misc/Guid.h"
#include "UObject/PropertyTypeText.h"
#include "UObject/UnrealType.h"

IMPLEMENT_INTRINSIC_CLASS(UUserDefinedStruct, ENGINE_API)

namespace
{
constexpr int32 GuidDigits = 32;

bool IsAllDigits(const FString& Text, bool bHexadecimal)
{
    if (Text.IsEmpty())
    {
        return false;
    }
    for (TCHAR Char : Text)
    {
        const bool bHexLetter = (Char >= TEXT('A') && Char <= TEXT('F'));
        if (!FChar::IsDigit(Char) && !(bHexadecimal && bHexLetter))
        {
            return false;
        }
    }
    return true;
}
} // namespace

UUserDefinedStruct* UUserDefinedStruct::CreateFromMembers(
    UObject* Outer, FName Name, const TArray<TPair<FString, FString>>& Members, FString& OutError)
{
    OutError.Empty();
    for (int32 Index = 0; Index < Members.Num(); ++Index)
    {
        for (int32 Other = 0; Other < Index; ++Other)
        {
            if (Members[Other].Key == Members[Index].Key)
            {
                OutError =
                    FString::Printf(TEXT("member '%s' is defined twice"), *Members[Index].Key);
                return nullptr;
            }
        }
    }
    UUserDefinedStruct* Struct = NewObject<UUserDefinedStruct>(
        Outer, UUserDefinedStruct::StaticClass(), Name, RF_Public | RF_Transient);
    for (int32 Index = 0; Index < Members.Num(); ++Index)
    {
        const FString InternalName = FString::Printf(TEXT("%s_%d_%s"), *Members[Index].Key, Index,
                                                     *FGuid::NewGuid().ToString());
        FString TypeError;
        FProperty* Member = CreatePropertyFromTypeText(Struct, FName(InternalName),
                                                       Members[Index].Value, TypeError);
        if (!Member)
        {
            OutError = FString::Printf(TEXT("member '%s': %s"), *Members[Index].Key, *TypeError);
            delete Struct;
            return nullptr;
        }
        Member->SetPropertyFlags(CPF_Edit | CPF_BlueprintVisible);
        Struct->AddCppProperty(Member);
    }
    Struct->StaticLink(true);
    return Struct;
}

FString UUserDefinedStruct::GetAuthoredNameForField(const FField* Field) const
{
    const FString Name = Field ? Field->GetName() : FString();
    // "<Authored>_<index>_<guid>": cut at the two last underscores when both parts fit.
    int32 GuidStart = INDEX_NONE;
    if (!Name.FindLastChar(TEXT('_'), GuidStart) || Name.Len() - GuidStart - 1 != GuidDigits ||
        !IsAllDigits(Name.RightChop(GuidStart + 1), true))
    {
        return Name;
    }
    const FString Head = Name.Left(GuidStart);
    int32 IndexStart = INDEX_NONE;
    if (!Head.FindLastChar(TEXT('_'), IndexStart) ||
        !IsAllDigits(Head.RightChop(IndexStart + 1), false))
    {
        return Name;
    }
    return Head.Left(IndexStart);
}
