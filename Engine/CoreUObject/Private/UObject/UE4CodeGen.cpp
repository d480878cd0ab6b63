#include "UObject/GeneratedCppIncludes.h"

namespace UE4CodeGen_Private
{
namespace
{
FName NameFromUTF8(const char* NameUTF8)
{
    return FName(FString(NameUTF8));
}

/// Target is a field, a property or a package's metadata map.
template <typename TTarget>
void AddMetaData(TTarget& Target, const FMetaDataPairParam* MetaDataArray, int32 NumMetaData)
{
    for (int32 Index = 0; Index < NumMetaData; ++Index)
    {
        const FName Key = NameFromUTF8(MetaDataArray[Index].NameUTF8);
        const FString Value(MetaDataArray[Index].ValueUTF8);
        // The metadata map offers Set where fields and properties offer SetMetaData. The branch
        // not taken is discarded at compile time, so a target needs only its own one of the two.
        if constexpr (std::is_same_v<TTarget, FMetaDataMap>)
        {
            Target.Set(Key, Value);
        }
        else
        {
            Target.SetMetaData(Key, Value);
        }
    }
}

// Counts direct elements only, because each element takes its own followers in turn. A map whose
// elements are Int and an Array of Float is four records, Map, Int, Array, Float: Map asks for
// two, and Array then takes Float itself. An enum's single follower is its underlying integer.
int32 NumFollowingRecords(EPropertyGenFlags Kind)
{
    switch (Kind)
    {
        case EPropertyGenFlags::Array:
        case EPropertyGenFlags::Set:
        case EPropertyGenFlags::Enum:
            return 1;
        case EPropertyGenFlags::Map:
            return 2;
        default:
            return 0;
    }
}

/// The bool's storage unit, byte and mask, from the bit its SetBit function sets.
void SetupBoolProperty(FBoolProperty* Property, const FBoolPropertyParams& Params)
{
    // In a zeroed image of the owner, the byte that is non-zero after the call is the one holding
    // the bool, and its value is the bit's mask.
    TArray<uint8> Outer;
    Outer.AddZeroed(static_cast<int32>(Params.SizeOfOuter));
    Params.SetBitFunc(Outer.GetData());
    const int32 SetByte = Outer.IndexOfByPredicate([](uint8 Byte) { return Byte != 0; });
    // A setter that changed nothing would leave no byte to derive the offset and mask from.
    check(SetByte != INDEX_NONE);
    const int32 Size = static_cast<int32>(Params.ElementSize);
    // Rounds down to the start of the storage unit. With a 4-byte unit and the bit in byte 14, 14
    // / 4 * 4 gives 12, so the property sits at offset 12 and its byte offset within the unit is
    // 2. For a 1-byte unit the byte offset is 0.
    const int32 Offset = SetByte / Size * Size;
    Property->SetBoolSize(Params.ElementSize,
                          EnumHasAnyFlags(Params.Flags, EPropertyGenFlags::NativeBool),
                          static_cast<uint8>(SetByte - Offset), Outer[SetByte]);
    Property->SetOffset_Internal(Offset);
}

FProperty* NewPropertyOfKind(FFieldVariant Outer, FName Name, const FPropertyParamsBase& Params)
{
    const EObjectFlags Flags = Params.ObjectFlags;
    switch (Params.Flags & ~EPropertyGenFlags::NativeBool)
    {
        case EPropertyGenFlags::Byte:
        {
            const auto& Byte = static_cast<const FBytePropertyParams&>(Params);
            return new FByteProperty(Outer, Name, Flags, Byte.EnumFunc ? Byte.EnumFunc() : nullptr);
        }
        case EPropertyGenFlags::Int8:
            return new FInt8Property(Outer, Name, Flags);
        case EPropertyGenFlags::Int16:
            return new FInt16Property(Outer, Name, Flags);
        case EPropertyGenFlags::Int:
            return new FIntProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Int64:
            return new FInt64Property(Outer, Name, Flags);
        case EPropertyGenFlags::UInt16:
            return new FUInt16Property(Outer, Name, Flags);
        case EPropertyGenFlags::UInt32:
            return new FUInt32Property(Outer, Name, Flags);
        case EPropertyGenFlags::UInt64:
            return new FUInt64Property(Outer, Name, Flags);
        case EPropertyGenFlags::Float:
            return new FFloatProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Double:
            return new FDoubleProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Bool:
        {
            FBoolProperty* Bool = new FBoolProperty(Outer, Name, Flags);
            SetupBoolProperty(Bool, static_cast<const FBoolPropertyParams&>(Params));
            return Bool;
        }
        case EPropertyGenFlags::Name:
            return new FNameProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Str:
            return new FStrProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Text:
            return new FTextProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Array:
            return new FArrayProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Set:
            return new FSetProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Map:
            return new FMapProperty(Outer, Name, Flags);
        case EPropertyGenFlags::Object:
            return new FObjectProperty(
                Outer, Name, Flags, static_cast<const FObjectPropertyParams&>(Params).ClassFunc());
        case EPropertyGenFlags::Class:
        {
            const auto& Class = static_cast<const FClassPropertyParams&>(Params);
            FClassProperty* Property =
                new FClassProperty(Outer, Name, Flags, Class.MetaClassFunc());
            Property->PropertyClass = Class.ClassFunc();
            return Property;
        }
        case EPropertyGenFlags::SoftObject:
            return new FSoftObjectProperty(
                Outer, Name, Flags,
                static_cast<const FSoftObjectPropertyParams&>(Params).ClassFunc());
        case EPropertyGenFlags::Enum:
            return new FEnumProperty(Outer, Name, Flags,
                                     static_cast<const FEnumPropertyParams&>(Params).EnumFunc());
        case EPropertyGenFlags::Struct:
            return new FStructProperty(
                Outer, Name, Flags,
                static_cast<const FStructPropertyParams&>(Params).ScriptStructFunc());
        case EPropertyGenFlags::InlineMulticastDelegate:
            return new FMulticastInlineDelegateProperty(
                Outer, Name, Flags,
                static_cast<const FMulticastDelegatePropertyParams&>(Params)
                    .SignatureFunctionFunc());
        default:
            checkNoEntry();
    }
}

/// Builds the property of the next record and those of its element records, which follow it;
/// advances PropertyArray past all of them.
FProperty* ConstructFProperty(FFieldVariant Outer, const FPropertyParamsBase* const*& PropertyArray,
                              int32& NumProperties)
{
    // Also stops a container whose element records are missing from reading past the end of the
    // array.
    check(NumProperties > 0);
    const FPropertyParamsBase& Params = **PropertyArray;
    // The cursor and count are references shared with the nested calls, so they must move on
    // before the recursion below, or an element would read its container's record again.
    ++PropertyArray;
    --NumProperties;

    FProperty* Property = NewPropertyOfKind(Outer, NameFromUTF8(Params.NameUTF8), Params);
    const EPropertyGenFlags Kind = Params.Flags & ~EPropertyGenFlags::NativeBool;
    // SetupBoolProperty has already derived a bool's offset from its bit.
    if (Kind != EPropertyGenFlags::Bool)
    {
        Property->SetOffset_Internal(
            static_cast<const FPropertyParamsBaseWithOffset&>(Params).Offset);
    }
    Property->ArrayDim = Params.ArrayDim;
    // Added to the flags, not assigned, because a constructor may have set some already, as
    // FBoolProperty does through SetBoolSize.
    Property->PropertyFlags |= Params.PropertyFlags;
    AddMetaData(*Property, Params.MetaDataArray, Params.NumMetaData);
    for (int32 Element = NumFollowingRecords(Kind); Element > 0; --Element)
    {
        // The element is built with this property as its owner and then handed to it, so it never
        // appears among the members of the struct.
        Property->AddCppProperty(ConstructFProperty(Property, PropertyArray, NumProperties));
    }
    return Property;
}

// NumProperties counts records, not members: an Int followed by an Array of Float is three records
// but adds two properties. The nested calls lower the count, and the cursor is a local copy, so
// the caller's array pointer stays put.
void ConstructFProperties(UStruct* Outer, const FPropertyParamsBase* const* PropertyArray,
                          int32 NumProperties)
{
    while (NumProperties > 0)
    {
        Outer->AddCppProperty(ConstructFProperty(Outer, PropertyArray, NumProperties));
    }
}
} // namespace

void ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params)
{
    // A repeated call leaves the flags and metadata as the first one set them.
    if (OutPackage)
    {
        return;
    }
    UPackage* NewPackage = CreatePackage(*FString(Params.NameUTF8));
    OutPackage = NewPackage;
    NewPackage->SetPackageFlags(static_cast<EPackageFlags>(Params.PackageFlags));
    AddMetaData(NewPackage->GetMetaData(), Params.MetaDataArray, Params.NumMetaData);
}

void ConstructUEnum(UEnum*& OutEnum, const FEnumParams& Params)
{
    if (OutEnum)
    {
        return;
    }
    UObject* Outer = Params.OuterFunc();
    UEnum* NewEnum = NewObject<UEnum>(Outer, UEnum::StaticClass(), NameFromUTF8(Params.NameUTF8),
                                      Params.ObjectFlags);
    OutEnum = NewEnum;
    // Collected first because SetEnums replaces the whole list.
    TArray<UEnum::FEnumerator> Enumerators;
    for (int32 Index = 0; Index < Params.NumEnumerators; ++Index)
    {
        Enumerators.Add(UEnum::FEnumerator{NameFromUTF8(Params.EnumeratorParams[Index].NameUTF8),
                                           Params.EnumeratorParams[Index].Value});
    }
    NewEnum->SetEnums(Enumerators, static_cast<UEnum::ECppForm>(Params.CppForm), Params.EnumFlags);
    NewEnum->CppType = FString(Params.CppTypeUTF8);
    // Through UField: UEnum's own SetMetaData addresses enumerators.
    AddMetaData(static_cast<UField&>(*NewEnum), Params.MetaDataArray, Params.NumMetaData);
}

void ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params)
{
    if (OutStruct)
    {
        return;
    }
    UObject* Outer = Params.OuterFunc();
    UScriptStruct* Super = Params.SuperFunc ? Params.SuperFunc() : nullptr;
    UScriptStruct* NewStruct = NewObject<UScriptStruct>(
        Outer, UScriptStruct::StaticClass(), NameFromUTF8(Params.NameUTF8), Params.ObjectFlags);
    // Stored before the members are built, so that a member record leading back to this struct
    // finds this object.
    OutStruct = NewStruct;
    NewStruct->SetSuperStruct(Super);
    NewStruct->StructFlags = static_cast<EStructFlags>(Params.StructFlags);
    // Size and alignment must precede the properties: FStructProperty reads its struct's size when
    // constructed, so a member array of this same struct would otherwise record an element size of
    // 0.
    NewStruct->SetPropertiesSize(static_cast<int32>(Params.SizeOf));
    NewStruct->SetMinAlignment(static_cast<int32>(Params.AlignOf));
    ConstructFProperties(NewStruct, Params.PropertyArray, Params.NumProperties);
    AddMetaData(*NewStruct, Params.MetaDataArray, Params.NumMetaData);
    // The native operations are found by the struct's name, so they must have been queued before
    // this point.
    NewStruct->PrepareCppStructOps();
    // Without relinking, the recorded offsets, size and alignment are kept.
    NewStruct->StaticLink();
}

void ConstructUFunction(UFunction*& OutFunction, const FFunctionParams& Params)
{
    if (OutFunction)
    {
        return;
    }
    UObject* Outer = Params.OuterFunc();
    // Building the outer class builds its functions, this one included.
    if (OutFunction)
    {
        return;
    }
    UFunction* Super = Params.SuperFunc ? Params.SuperFunc() : nullptr;
    UFunction* NewFunction = NewObject<UFunction>(
        Outer, UFunction::StaticClass(), NameFromUTF8(Params.NameUTF8), Params.ObjectFlags);
    OutFunction = NewFunction;
    NewFunction->SetSuperStruct(Super);
    NewFunction->FunctionFlags = Params.FunctionFlags;
    NewFunction->SetPropertiesSize(Params.StructureSize);
    ConstructFProperties(NewFunction, Params.PropertyArray, Params.NumProperties);
    // Function records carry no alignment, so it is the largest among the properties, those of a
    // super function included: 1, 8 and 4 give 8, and no properties give 1.
    int32 Alignment = 1;
    for (TFieldIterator<FProperty> It(NewFunction); It; ++It)
    {
        Alignment = It->GetMinAlignment() > Alignment ? It->GetMinAlignment() : Alignment;
    }
    NewFunction->SetMinAlignment(Alignment);
    AddMetaData(*NewFunction, Params.MetaDataArray, Params.NumMetaData);
    NewFunction->StaticLink();
    // Comes last because binding depends on the flags, name and outer class: a native function
    // looks up its thunk by name in that class.
    NewFunction->Bind();
}

void ConstructUClass(UClass*& OutClass, const FClassParams& Params)
{
    // The class object can exist before its members do, so a non-null pointer alone does not mean
    // it is finished.
    if (OutClass && OutClass->HasAnyClassFlags(CLASS_Constructed))
    {
        return;
    }
    for (int32 Index = 0; Index < Params.NumDependencySingletons; ++Index)
    {
        Params.DependencySingletonFuncArray[Index]();
    }
    UClass* NewClass = Params.ClassNoRegisterFunc();
    OutClass = NewClass;
    // Building a dependency may have led back here and completed this class, so the flag is tested
    // again; going on would add its functions and properties twice.
    if (NewClass->HasAnyClassFlags(CLASS_Constructed))
    {
        return;
    }
    // Set before the functions are built, because each asks for its outer class and must get it
    // back at once. If a function is requested first, its outer call builds the class, which
    // builds that function, and the first request then finds its pointer filled.
    NewClass->ClassFlags |= static_cast<EClassFlags>(Params.ClassFlags) | CLASS_Constructed;
    if (Params.ClassConfigNameUTF8)
    {
        NewClass->ClassConfigName = NameFromUTF8(Params.ClassConfigNameUTF8);
    }
    for (int32 Index = 0; Index < Params.NumFunctions; ++Index)
    {
        UFunction* Function = Params.FunctionLinkArray[Index].CreateFuncPtr();
        // Catches a link table whose entry names a different function from the one its pointer
        // builds.
        check(Function->GetFName() == NameFromUTF8(Params.FunctionLinkArray[Index].FuncNameUTF8));
        NewClass->AddFunction(Function);
    }
    ConstructFProperties(NewClass, Params.PropertyArray, Params.NumProperties);
    AddMetaData(*NewClass, Params.MetaDataArray, Params.NumMetaData);
    NewClass->StaticLink();
}
} // namespace UE4CodeGen_Private
