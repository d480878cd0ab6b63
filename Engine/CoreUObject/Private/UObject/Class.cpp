/*
 * Implements the reflection records that describe structs, enums, functions and classes at run
 * time. A struct keeps linked lists of properties and child fields; linking walks the properties
 * to assign offsets, and those offsets then drive generic construction, destruction, copying and
 * comparison unless C++ operations are attached. Native functions meet their thunks by name: the
 * class's table is filled first, and binding a function then looks its pointer up there. Static
 * classes are allocated and published before their class, package and superclass are connected,
 * because those links can lead back to the class being built.
 */
#include "UObject/Class.h"

#include "HAL/UnrealMemory.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObjectArray.h"

IMPLEMENT_INTRINSIC_CLASS(UField, COREUOBJECT_API)
IMPLEMENT_INTRINSIC_CLASS(UStruct, COREUOBJECT_API)
IMPLEMENT_INTRINSIC_CLASS(UScriptStruct, COREUOBJECT_API)
IMPLEMENT_INTRINSIC_CLASS(UEnum, COREUOBJECT_API)
IMPLEMENT_INTRINSIC_CLASS(UFunction, COREUOBJECT_API)
IMPLEMENT_INTRINSIC_CLASS(UClass, COREUOBJECT_API)

namespace
{
// Rounds up to the next multiple of Alignment by integer division, so Alignment must be positive
// but need not be a power of two. Offset 13 with alignment 8 gives 20 / 8 * 8 = 16, and 16 stays
// 16.
int32 AlignOffset(int32 Offset, int32 Alignment)
{
    return (Offset + Alignment - 1) / Alignment * Alignment;
}

/// Struct operations queued by static initialisation, waiting for their struct to be built.
struct FPendingStructOps
{
    FName Name;
    // Owned by the queue until PrepareCppStructOps hands it to the struct, or until a later
    // registration under the same name replaces and deletes it.
    UScriptStruct::ICppStructOps* Ops;
};

// The list is created on the first call, so static initialisers can queue operations in whatever
// order they run.
TArray<FPendingStructOps>& PendingStructOps()
{
    // Never destroyed, like the object registry: the operations may come from any library.
    static TArray<FPendingStructOps>* Pending = new TArray<FPendingStructOps>;
    return *Pending;
}
} // namespace

// -------------------------------------------------------------------------------------------------
// UStruct

UStruct::~UStruct()
{
    // The struct owns its properties, so a property must be allocated with new and belong to one
    // struct. The Children list is not deleted here.
    while (ChildProperties)
    {
        // Next has to be read before the delete, since it lives inside the property being
        // destroyed.
        FField* Next = ChildProperties->Next;
        delete ChildProperties;
        ChildProperties = Next;
    }
}

// Walks up the super chain comparing addresses. A struct counts as a child of itself, and a null
// SomeBase gives false.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        if (Struct == SomeBase)
        {
            return true;
        }
    }
    return false;
}

// The distance between array elements: PropertiesSize is kept without tail padding when StaticLink
// computes it, so it is rounded here. Size 9 with alignment 4 gives 12.
int32 UStruct::GetStructureSize() const
{
    return AlignOffset(PropertiesSize, MinAlignment);
}

// Appends at the end, because StaticLink lays properties out in list order. Next must be null, or
// the rest of another list would be joined on with the property.
void UStruct::AddCppProperty(FProperty* Property)
{
    check(Property != nullptr && Property->Next == nullptr);
    // Tail points at the link to be filled rather than at a node, so an empty list needs no case
    // of its own.
    FField** Tail = &ChildProperties;
    while (*Tail)
    {
        Tail = &(*Tail)->Next;
    }
    *Tail = Property;
}

// Keeps the order of adding, by the same walk as AddCppProperty. A field can be in one struct's
// list only, since the link is stored in the field itself.
void UStruct::AddChild(UField* Child)
{
    check(Child != nullptr && Child->Next == nullptr);
    UField** Tail = &Children;
    while (*Tail)
    {
        Tail = &(*Tail)->Next;
    }
    *Tail = Child;
}

// Computes offsets, size and alignment from the properties when asked to relink; otherwise the
// values already set, such as those taken from a C++ type, are left as they are.
void UStruct::StaticLink(bool bRelinkExistingProperties)
{
    if (!bRelinkExistingProperties)
    {
        return;
    }
    // Own properties start where the super's end, so the super must be linked first. Its alignment
    // is the lower bound for this one.
    int32 Offset = SuperStruct ? SuperStruct->GetPropertiesSize() : 0;
    int32 Alignment = SuperStruct ? SuperStruct->GetMinAlignment() : 1;
    for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
    {
        const int32 PropertyAlignment = It->GetMinAlignment();
        // With no super, properties of 1, 4 and 1 bytes aligned to 1, 4 and 1 land at 0, 4 and 8.
        // PropertiesSize becomes 9 and MinAlignment 4.
        Offset = AlignOffset(Offset, PropertyAlignment);
        It->SetOffset_Internal(Offset);
        Offset += It->GetSize();
        Alignment = PropertyAlignment > Alignment ? PropertyAlignment : Alignment;
    }
    PropertiesSize = Offset;
    MinAlignment = Alignment;
}

FProperty* UStruct::FindPropertyByName(FName Name) const
{
    for (TFieldIterator<FProperty> It(this); It; ++It)
    {
        if (It->GetFName() == Name)
        {
            return *It;
        }
    }
    return nullptr;
}

FString UStruct::GetAuthoredNameForField(const FField* Field) const
{
    return Field ? Field->GetName() : FString();
}

void UStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
    const int32 Stride = GetStructureSize();
    // Zeroes everything, padding included, before the properties set up their own values. Dest
    // must have room for ArrayDim elements of Stride bytes and hold no live values, as nothing is
    // destroyed first.
    FMemory::Memzero(Dest, static_cast<SIZE_T>(Stride) * ArrayDim);
    for (int32 Index = 0; Index < ArrayDim; ++Index)
    {
        for (TFieldIterator<FProperty> It(this); It; ++It)
        {
            It->InitializeValue_InContainer(static_cast<uint8*>(Dest) + Index * Stride);
        }
    }
}

void UStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
    const int32 Stride = GetStructureSize();
    for (int32 Index = 0; Index < ArrayDim; ++Index)
    {
        for (TFieldIterator<FProperty> It(this); It; ++It)
        {
            It->DestroyValue_InContainer(static_cast<uint8*>(Dest) + Index * Stride);
        }
    }
}

// -------------------------------------------------------------------------------------------------
// UScriptStruct

UScriptStruct::~UScriptStruct()
{
    delete CppStructOps;
}

// Takes ownership of the operations. A second registration for the same name deletes the first and
// takes its place, so each name has at most one entry.
void UScriptStruct::DeferCppStructOps(FName Target, ICppStructOps* InCppStructOps)
{
    check(InCppStructOps != nullptr);
    for (FPendingStructOps& Pending : PendingStructOps())
    {
        if (Pending.Name == Target)
        {
            delete Pending.Ops;
            Pending.Ops = InCppStructOps;
            return;
        }
    }
    PendingStructOps().Add(FPendingStructOps{Target, InCppStructOps});
}

// Moves the queued operations into this struct. Size and alignment must already be set, as they
// are compared with the C++ type at the end. With nothing queued, whatever CppStructOps held
// before stays.
void UScriptStruct::PrepareCppStructOps()
{
    TArray<FPendingStructOps>& Pending = PendingStructOps();
    const int32 Index = Pending.IndexOfByPredicate([this](const FPendingStructOps& Entry)
                                                   { return Entry.Name == GetFName(); });
    if (Index == INDEX_NONE)
    {
        return;
    }
    delete CppStructOps;
    CppStructOps = Pending[Index].Ops;
    // Removing the entry completes the change of owner; if it stayed, the queue and the struct
    // would both hold a pointer that each of them deletes.
    Pending.RemoveAt(Index);
    // The operations and the record describe the same C++ type.
    check(CppStructOps->GetSize() == GetPropertiesSize() &&
          CppStructOps->GetAlignment() == GetMinAlignment());
}

FString UScriptStruct::GetStructCPPName() const
{
    return TEXT("F") + GetName();
}

// Picks the cheapest way that is right for the type: property by property without C++ operations,
// one clear of the whole array where zero bytes are a constructed value, else the constructor for
// each element.
void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
    if (!CppStructOps)
    {
        UStruct::InitializeStruct(Dest, ArrayDim);
        return;
    }
    const int32 Stride = GetStructureSize();
    if (CppStructOps->HasZeroConstructor())
    {
        FMemory::Memzero(Dest, static_cast<SIZE_T>(Stride) * ArrayDim);
        return;
    }
    for (int32 Index = 0; Index < ArrayDim; ++Index)
    {
        CppStructOps->Construct(static_cast<uint8*>(Dest) + Index * Stride);
    }
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
    if (!CppStructOps)
    {
        UStruct::DestroyStruct(Dest, ArrayDim);
        return;
    }
    // With C++ operations but no destructor to run, there is nothing to do and the properties are
    // not visited.
    if (CppStructOps->HasDestructor())
    {
        const int32 Stride = GetStructureSize();
        for (int32 Index = 0; Index < ArrayDim; ++Index)
        {
            CppStructOps->Destruct(static_cast<uint8*>(Dest) + Index * Stride);
        }
    }
}

// The type's own copy comes first and receives the whole array at once. Plain data is copied as
// bytes, so Dest and Src must not overlap. Everything else, including a type whose operations
// offer neither, goes property by property.
void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
    const int32 Stride = GetStructureSize();
    if (CppStructOps && CppStructOps->HasCopy())
    {
        CppStructOps->Copy(Dest, Src, ArrayDim);
        return;
    }
    if (CppStructOps && CppStructOps->IsPlainOldData())
    {
        FMemory::Memcpy(Dest, Src, static_cast<SIZE_T>(Stride) * ArrayDim);
        return;
    }
    for (int32 Index = 0; Index < ArrayDim; ++Index)
    {
        for (TFieldIterator<FProperty> It(this); It; ++It)
        {
            It->CopyCompleteValue_InContainer(static_cast<uint8*>(Dest) + Index * Stride,
                                              static_cast<const uint8*>(Src) + Index * Stride);
        }
    }
}

// Compares one struct, not an array. Without the type's own comparison, each element of each
// property is compared until one differs, so padding bytes have no say and a struct without
// properties equals another.
bool UScriptStruct::CompareScriptStruct(const void* A, const void* B) const
{
    if (CppStructOps && CppStructOps->HasIdentical())
    {
        return CppStructOps->Identical(A, B);
    }
    for (TFieldIterator<FProperty> It(this); It; ++It)
    {
        for (int32 Index = 0; Index < It->ArrayDim; ++Index)
        {
            if (!It->Identical_InContainer(A, B, Index))
            {
                return false;
            }
        }
    }
    return true;
}

bool UScriptStruct::HasStructTypeHash() const
{
    return CppStructOps && CppStructOps->HasGetTypeHash();
}

// There is no fallback built from the properties, so callers must ask HasStructTypeHash first.
uint32 UScriptStruct::GetStructTypeHash(const void* Src) const
{
    check(HasStructTypeHash());
    return CppStructOps->GetStructTypeHash(Src);
}

// -------------------------------------------------------------------------------------------------
// UEnum

void UEnum::SetEnums(const TArray<FEnumerator>& InNames, ECppForm InCppForm, EEnumFlags InFlags)
{
    Names = InNames;
    CppForm = InCppForm;
    EnumFlags = InFlags;
}

// An invalid index gives NAME_None, which lets GetNameByValue pass on the INDEX_NONE of a failed
// search unchecked.
FName UEnum::GetNameByIndex(int32 Index) const
{
    return Names.IsValidIndex(Index) ? Names[Index].Name : FName();
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
    if (!Names.IsValidIndex(Index))
    {
        return FString();
    }
    FString Name = Names[Index].Name.ToString();
    // Drops the scope from names of non-regular enums: in "EColor::Red" the separator is at 6, and
    // chopping 8 characters leaves "Red". Regular enums keep the whole name.
    int32 Separator = Name.Find(TEXT("::"), ESearchCase::CaseSensitive);
    return CppForm != ECppForm::Regular && Separator != INDEX_NONE ? Name.RightChop(Separator + 2)
                                                                   : Name;
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
    check(Names.IsValidIndex(Index));
    return Names[Index].Value;
}

FName UEnum::GetNameByValue(int64 Value) const
{
    return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
    return GetNameStringByIndex(GetIndexByValue(Value));
}

// Accepts the stored name or the short one, so "EColor::Red" and "Red" both work. The full names
// are all tried first, so an exact entry wins over an earlier one that only matches by its short
// name.
int32 UEnum::GetIndexByName(FName Name) const
{
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        if (Names[Index].Name == Name)
        {
            return Index;
        }
    }
    const FString ShortName = Name.ToString();
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        if (GetNameStringByIndex(Index) == ShortName)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// When several enumerators share a value, the first one in the list is found, and the lookups by
// value return its name.
int32 UEnum::GetIndexByValue(int64 Value) const
{
    return Names.IndexOfByPredicate([Value](const FEnumerator& Entry)
                                    { return Entry.Value == Value; });
}

// A missing name gives -1, which an enumerator may also have as its value; GetIndexByName tells
// the two apart.
int64 UEnum::GetValueByName(FName Name) const
{
    const int32 Index = GetIndexByName(Name);
    return Index == INDEX_NONE ? static_cast<int64>(INDEX_NONE) : Names[Index].Value;
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
    if (!Names.IsValidIndex(Index))
    {
        return FText();
    }
    const FString* DisplayName = GetMetaDataMap().Find(GetMetaDataKey(TEXT("DisplayName"), Index));
    // Without a DisplayName entry in the metadata the short name is shown.
    return FText::FromString(DisplayName ? *DisplayName : GetNameStringByIndex(Index));
}

FText UEnum::GetDisplayNameTextByValue(int64 Value) const
{
    return GetDisplayNameTextByIndex(GetIndexByValue(Value));
}

// Metadata of the enum and of its enumerators share one map. INDEX_NONE selects the enum's own
// key, "DisplayName" for example, while an enumerator's key is prefixed with its short name, as in
// "Red.DisplayName".
FName UEnum::GetMetaDataKey(const TCHAR* Key, int32 NameIndex) const
{
    return NameIndex == INDEX_NONE ? FName(Key)
                                   : FName(GetNameStringByIndex(NameIndex) + TEXT(".") + Key);
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 NameIndex) const
{
    return UField::HasMetaData(GetMetaDataKey(Key, NameIndex));
}

const FString& UEnum::GetMetaData(const TCHAR* Key, int32 NameIndex) const
{
    return UField::GetMetaData(GetMetaDataKey(Key, NameIndex));
}

void UEnum::SetMetaData(const TCHAR* Key, const TCHAR* Value, int32 NameIndex)
{
    UField::SetMetaData(GetMetaDataKey(Key, NameIndex), Value);
}

// The reverse of the shortening in GetNameStringByIndex: "Red" in a non-regular enum called EColor
// becomes "EColor::Red".
FString UEnum::GenerateFullEnumName(const TCHAR* InEnumName) const
{
    return CppForm == ECppForm::Regular ? FString(InEnumName) : GetName() + TEXT("::") + InEnumName;
}

// -------------------------------------------------------------------------------------------------
// UFunction

UClass* UFunction::GetOuterUClass() const
{
    return Cast<UClass>(GetOuter());
}

FProperty* UFunction::GetReturnProperty() const
{
    for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
    {
        if (It->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            return *It;
        }
    }
    return nullptr;
}

// Chooses what Invoke will call. Functions without FUNC_Native all go to ProcessInternal; a native
// one needs its thunk in the table of the very class that is its outer, as superclasses are not
// searched. The thunks must therefore be registered before this runs.
void UFunction::Bind()
{
    if (!HasAnyFunctionFlags(FUNC_Native))
    {
        Func = &UObject::ProcessInternal;
        return;
    }
    const UClass* OwnerClass = GetOuterUClass();
    Func = OwnerClass ? OwnerClass->FindNativeFunction(GetFName()) : nullptr;
    // A native function whose class registered no thunk for it cannot be called.
    check(Func != nullptr);
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL) const
{
    check(Func != nullptr);
    (*Func)(Obj, Stack, RESULT_PARAM);
}

// Sums up the parameters after the base has linked the struct. The summary is rebuilt even when
// the base leaves the offsets alone, since it is read from the offsets in place.
void UFunction::StaticLink(bool bRelinkExistingProperties)
{
    UStruct::StaticLink(bRelinkExistingProperties);
    int32 ParmCount = 0;
    int32 ParmsEnd = 0;
    // The largest uint16 means no return value. The check below keeps the parameter size under it,
    // so a real offset cannot be mistaken for the marker.
    ReturnValueOffset = MAX_uint16;
    for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
    {
        // Properties without CPF_Parm are locals, which count towards neither NumParms nor the end
        // of the parameters.
        if (!It->HasAnyPropertyFlags(CPF_Parm))
        {
            continue;
        }
        ++ParmCount;
        const int32 End = It->GetOffset_ForInternal() + It->GetSize();
        // Takes the furthest end rather than a sum, so gaps from alignment are included: 1 byte at
        // 0 and 4 bytes at 4 end at 8.
        ParmsEnd = End > ParmsEnd ? End : ParmsEnd;
        if (It->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            ReturnValueOffset = static_cast<uint16>(It->GetOffset_ForInternal());
        }
    }
    // A native function's parameter struct is exactly its parameters, padding included.
    const int32 Size = HasAnyFunctionFlags(FUNC_Native) ? GetPropertiesSize() : ParmsEnd;
    check(ParmCount <= MAX_uint8 && Size < MAX_uint16);
    NumParms = static_cast<uint8>(ParmCount);
    ParmsSize = static_cast<uint16>(Size);
}

// -------------------------------------------------------------------------------------------------
// UClass

UClass* UClass::GetSuperClass() const
{
    // The unchecked cast relies on the super of a class being a class too, as
    // GetPrivateStaticClassBody sets it.
    return static_cast<UClass*>(GetSuperStruct());
}

// Registering a name again replaces its pointer, so the table holds one entry per name. Functions
// already bound keep the pointer they copied.
void UClass::AddNativeFunction(const TCHAR* InName, FNativeFuncPtr InPointer)
{
    const FName Name(InName);
    for (FNativeFunctionLookup& Lookup : NativeFunctionLookupTable)
    {
        if (Lookup.Name == Name)
        {
            Lookup.Pointer = InPointer;
            return;
        }
    }
    NativeFunctionLookupTable.Add(FNativeFunctionLookup{Name, InPointer});
}

FNativeFuncPtr UClass::FindNativeFunction(FName InName) const
{
    const FNativeFunctionLookup* Lookup = NativeFunctionLookupTable.FindByPredicate(
        [InName](const FNativeFunctionLookup& Entry) { return Entry.Name == InName; });
    return Lookup ? Lookup->Pointer : nullptr;
}

void UClass::AddFunction(UFunction* Function)
{
    AddChild(Function);
}

// Searches this class before its superclasses, so a redefined function hides the inherited one. A
// child with the right name that is not a function is passed over.
UFunction* UClass::FindFunctionByName(FName InName) const
{
    for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
    {
        for (UField* Child = Class->Children; Child; Child = Child->Next)
        {
            if (Child->GetFName() == InName)
            {
                if (UFunction* Function = Cast<UFunction>(Child))
                {
                    return Function;
                }
            }
        }
    }
    return nullptr;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
    if (!ClassDefaultObject && bCreateIfNeeded)
    {
        // The superclass is asked first, so its default object is requested before this class's
        // own is constructed.
        if (UClass* SuperClass = GetSuperClass())
        {
            SuperClass->GetDefaultObject();
        }
        ClassDefaultObject =
            StaticConstructObject(this, GetOuter(), FName(TEXT("Default__") + GetName()),
                                  RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
    }
    return ClassDefaultObject;
}

// -------------------------------------------------------------------------------------------------
// Static classes

void GetPrivateStaticClassBody(
    const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass, void (*RegisterNativeFunc)(),
    uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags, EClassCastFlags InClassCastFlags,
    const TCHAR* InConfigName, UClass::ClassConstructorType InClassConstructor,
    UClass::ClassVTableHelperCtorCallerType InClassVTableHelperCtorCaller,
    UClass::StaticClassFunctionType InSuperClassFn, UClass::StaticClassFunctionType InWithinClassFn)
{
    // The class of a class is UClass and its outer a package, both possibly still being built
    // themselves: the object is made first, published, and only then connected to them.
    void* Memory = FMemory::Malloc(sizeof(UClass), alignof(UClass));
    {
        // The name and flags reach the constructor through the initializer, while class and outer
        // stay null for now. The memory is passed as a UObject* before anything lives in it, so
        // UObject must sit at the very start of UClass.
        const FObjectInitializer Initializer(static_cast<UObject*>(Memory), nullptr, nullptr, Name,
                                             RF_Public | RF_Transient | RF_MarkAsNative);
        ::new (Memory) UClass(Initializer);
    }
    UClass* NewClass = static_cast<UClass*>(Memory);
    NewClass->SetPropertiesSize(static_cast<int32>(InSize));
    NewClass->SetMinAlignment(static_cast<int32>(InAlignment));
    NewClass->ClassFlags = InClassFlags;
    NewClass->ClassCastFlags = InClassCastFlags;
    NewClass->ClassConfigName = FName(InConfigName);
    NewClass->ClassConstructor = InClassConstructor;
    NewClass->ClassVTableHelperCtorCaller = InClassVTableHelperCtorCaller;
    // Must come before the calls below. They may ask for this same class again, as happens when
    // UClass itself is being built, and have to find this pointer instead of starting another one.
    ReturnClass = NewClass;

    FUObjectArray::SetClass(NewClass, UClass::StaticClass());
    FUObjectArray::SetOuter(NewClass, CreatePackage(PackageName));
    UClass* SuperClass = InSuperClassFn();
    // A root class names itself as its super; linking it would make the super chain endless.
    if (SuperClass != NewClass)
    {
        NewClass->SetSuperStruct(SuperClass);
        // Adding the super's cast flags lets one flag test on a class also answer for the types it
        // derives from.
        NewClass->ClassCastFlags |= SuperClass->ClassCastFlags;
    }
    NewClass->ClassWithin = InWithinClassFn();
    // Runs last, so that the registration can already reach the published class and add its
    // thunks.
    RegisterNativeFunc();
}

void FNativeFunctionRegistrar::RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray,
                                                 int32 NumFunctions)
{
    for (int32 Index = 0; Index < NumFunctions; ++Index)
    {
        // The temporary FString lives until the call returns, which is long enough because
        // AddNativeFunction makes its own FName from the characters.
        Class->AddNativeFunction(*FString(InArray[Index].NameUTF8), InArray[Index].Pointer);
    }
}

// Links superclasses before the class itself. CLASS_Constructed makes repeated calls harmless, so
// a superclass shared by many classes is linked once.
void UObjectConstructIntrinsicClass(UClass* Class)
{
    if (Class->HasAnyClassFlags(CLASS_Constructed))
    {
        return;
    }
    if (UClass* SuperClass = Class->GetSuperClass())
    {
        UObjectConstructIntrinsicClass(SuperClass);
    }
    Class->ClassFlags |= CLASS_Constructed;
    Class->StaticLink();
}
