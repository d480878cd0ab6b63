/*
 * Builds structs at run time from pairs of name and type text, and turns the suffixed member names
 * back into the authored ones. Creation rejects repeated names before it allocates anything, then
 * creates, checks and adds the members one at a time, and links the struct last. The name lookup
 * relies on the exact suffix that creation writes, so the two must change together.
 */
#include "Engine/UserDefinedStruct.h"

#include "Containers/Set.h"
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
    // An empty part is no number; without this the loop would accept it.
    if (Text.IsEmpty())
    {
        return false;
    }
    for (TCHAR Char : Text)
    {
        // Only upper-case letters count, which is how FGuid::ToString writes its digits by
        // default.
        const bool bHexLetter = (Char >= TEXT('A') && Char <= TEXT('F'));
        if (!FChar::IsDigit(Char) && !(bHexadecimal && bHexLetter))
        {
            return false;
        }
    }
    return true;
}

/// Whether values of the property hold a Struct by value, themselves or in their containers.
bool HoldsStruct(const FProperty* Property, const UScriptStruct* Struct)
{
    if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
    {
        // Compares the struct itself and does not look into its members.
        return StructProperty->Struct == Struct;
    }
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        return HoldsStruct(ArrayProperty->Inner, Struct);
    }
    if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        return HoldsStruct(SetProperty->ElementProp, Struct);
    }
    if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        // Either side of a map can hold the struct, so both are searched.
        return HoldsStruct(MapProperty->KeyProp, Struct) ||
               HoldsStruct(MapProperty->ValueProp, Struct);
    }
    return false;
}
} // namespace

UUserDefinedStruct* UUserDefinedStruct::CreateFromMembers(
    UObject* Outer, FName Name, const TArray<TPair<FString, FString>>& Members, FString& OutError)
{
    OutError.Empty();
    TSet<FString> Names;
    for (const TPair<FString, FString>& Member : Members)
    {
        if (Names.Contains(Member.Key))
        {
            OutError = FString::Printf(TEXT("member %s is defined twice"),
                                       *QuoteInputForMessage(Member.Key));
            return nullptr;
        }
        Names.Add(Member.Key);
    }
    UUserDefinedStruct* Struct = NewObject<UUserDefinedStruct>(
        Outer, UUserDefinedStruct::StaticClass(), Name, RF_Public | RF_Transient);
    for (int32 Index = 0; Index < Members.Num(); ++Index)
    {
        // With index 0, "Health" becomes "Health_0_" followed by the 32 digits of a fresh guid.
        const FString InternalName = FString::Printf(TEXT("%s_%d_%s"), *Members[Index].Key, Index,
                                                     *FGuid::NewGuid().ToString());
        FString TypeError;
        FProperty* Member = CreatePropertyFromTypeText(Struct, FName(InternalName),
                                                       Members[Index].Value, TypeError);
        // The members' structs are complete already, so the only cycle there can be is the new
        // struct inside itself; no struct can hold itself, not even in an array, set or map.
        if (Member && HoldsStruct(Member, Struct))
        {
            // Reusing TypeError and clearing Member sends this case through the same failure path
            // as an unknown type.
            TypeError = FString::Printf(TEXT("a struct cannot contain itself (%s -> %s)"),
                                        *Name.ToString(), *Name.ToString());
            delete Member;
            Member = nullptr;
        }
        if (!Member)
        {
            OutError = FString::Printf(TEXT("member %s: %s"),
                                       *QuoteInputForMessage(Members[Index].Key), *TypeError);
            delete Struct;
            return nullptr;
        }
        Member->SetPropertyFlags(CPF_Edit | CPF_BlueprintVisible);
        Struct->AddCppProperty(Member);
    }
    // Linking computes the offsets and total size from the members, so it has to follow the last
    // AddCppProperty.
    Struct->StaticLink(true);
    return Struct;
}

FString UUserDefinedStruct::GetAuthoredNameForField(const FField* Field) const
{
    const FString Name = Field ? Field->GetName() : FString();
    // "<Authored>_<index>_<guid>": cut at the two last underscores when both parts fit.
    int32 GuidStart = INDEX_NONE;
    // For "Health_0_<32 digits>" the last underscore is at 8 and the length is 41, so 41 - 8 - 1 =
    // 32 matches. A name without such an ending is returned whole.
    if (!Name.FindLastChar(TEXT('_'), GuidStart) || Name.Len() - GuidStart - 1 != GuidDigits ||
        !IsAllDigits(Name.RightChop(GuidStart + 1), true))
    {
        return Name;
    }
    const FString Head = Name.Left(GuidStart);
    int32 IndexStart = INDEX_NONE;
    // Here "Health_0" splits at 6 into "Health" and index "0". Searching from the end keeps
    // underscores in the authored name: "Max_Health_2" gives "Max_Health".
    if (!Head.FindLastChar(TEXT('_'), IndexStart) ||
        !IsAllDigits(Head.RightChop(IndexStart + 1), false))
    {
        return Name;
    }
    return Head.Left(IndexStart);
}
