// The fill with a report. The writing is the plug-in's own fill, applied to a copy of the struct;
// the report then compares the document with what the copy received, so it describes exactly
// what was written. The copy goes into the caller's struct unless a strict fill found a departure.

#include "ExtrasJsonValues.h"
#include "JsonPointer.h"
#include "TesselExtrasBPLibrary.h"
#include "TesselMemberKinds.h"
#include "UObject/EnumProperty.h"
#include "UObject/UnrealType.h"

#include <cmath>

namespace
{
using TesselMemberKinds::KindOf;
using TesselMemberKinds::NameOf;

/// How the number Number landed in the integer the fill stored at Filled: exactly, truncated
/// toward zero, or (out of the member's range) saturated or wrapped.
EJsonFieldAction IntegerFit(const FNumericProperty* Numeric, const void* Filled, double Number)
{
    // Infinity and NaN fit no integer, and they must leave here because casting them to int64 or
    // uint64 below would be undefined.
    if (!std::isfinite(Number))
    {
        return EJsonFieldAction::E_Saturated;
    }
    const double Whole = std::trunc(Number);
    // The upper limits are exact powers of two with a strict comparison, since the largest int64
    // and uint64 values have no exact double. Each flag guards its own cast in bStored, where an
    // out-of-range cast would be undefined. Values from 2^63 upward can only match through the
    // unsigned reading.
    const bool bSignedRange = Whole >= -9223372036854775808.0 && Whole < 9223372036854775808.0;
    const bool bUnsignedRange = Whole >= 0 && Whole < 18446744073709551616.0;
    const bool bStored =
        (bSignedRange && static_cast<int64>(Whole) == Numeric->GetSignedIntPropertyValue(Filled)) ||
        (bUnsignedRange &&
         static_cast<uint64>(Whole) == Numeric->GetUnsignedIntPropertyValue(Filled));
    // For 300 sent to a byte member, the stored byte cannot read back as 300, so it ends here
    // whether the fill clamped or wrapped it.
    if (!bStored)
    {
        return EJsonFieldAction::E_Saturated;
    }
    // With 2.7 the whole part is 2; a stored 2 passed the test above, but 2 differs from 2.7, so
    // the result is truncated. A plain 2 is exact.
    return Whole == Number ? EJsonFieldAction::E_FilledExactly : EJsonFieldAction::E_Truncated;
}

/// The numeric property an integer-like member stores its number in.
const FNumericProperty* IntegerStorage(const FProperty* Property)
{
    if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
    {
        // An enum property is not itself numeric; its value sits at the same address as its
        // underlying integer, so the caller's pointer can be read through that property.
        return Enum->GetUnderlyingProperty();
    }
    return CastField<FNumericProperty>(Property);
}

// Walks a filled struct alongside the JSON it came from and writes one report entry per finding.
// CheckMembers and CheckValue call each other for nested structs, while container checks call back
// into CheckValue for their elements. It only reads the filled memory, so the fill must be
// finished first, and it keeps a reference to the caller's report array, which must outlive it.
class FFillChecker
{
public:
    FFillChecker(bool bInReportFilled, TArray<FSJsonFieldReport>& InReport)
        : bReportFilled(bInReportFilled), Report(InReport)
    {
    }

    bool HasDeparted() const { return bDeparted; }

    // Every finding passes through here, so bDeparted covers the whole walk. bReportFilled hides
    // exact fills only; departures are always listed.
    void Add(const FString& Path, const FString& Member, const FString& Expected,
             const FString& Found, EJsonFieldAction Action)
    {
        const bool bExact = Action == EJsonFieldAction::E_FilledExactly;
        bDeparted = bDeparted || !bExact;
        if (bExact && !bReportFilled)
        {
            return;
        }
        FSJsonFieldReport Entry;
        Entry.Path = Path;
        Entry.Member = Member;
        Entry.Expected = Expected;
        Entry.Found = Found;
        Entry.Action = Action;
        Report.Add(MoveTemp(Entry));
    }

    /// Every member element of Struct against the field of Object named after it, then every
    /// field no member is named after.
    void CheckMembers(const UStruct* Struct, void* Filled, const FJsonObject& Object,
                      const FString& Path, const FString& MemberPath)
    {
        // The iterator also visits members inherited from a parent struct, so those are checked
        // like the struct's own.
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            // The authored name is what the document uses; for a struct made in the editor the
            // internal name carries a generated suffix.
            const FString Name = It->GetAuthoredName();
            const FString FieldPath = Path + TEXT("/") + TesselExtrasPointer::EscapeToken(Name);
            const TSharedPtr<FJsonValue>* Field = Object.Values.Find(Name);
            // All elements of a fixed-size member are checked against the same field. With three
            // Slots inside Stats, the members are Stats.Slots[0] to Stats.Slots[2], while the path
            // stays /Stats/Slots.
            for (int32 Index = 0; Index < It->ArrayDim; ++Index)
            {
                FString Member = MemberPath.IsEmpty() ? Name : MemberPath + TEXT(".") + Name;
                if (It->ArrayDim > 1)
                {
                    Member += FString::Printf(TEXT("[%d]"), Index);
                }
                void* Element = It->ContainerPtrToValuePtr<void>(Filled, Index);
                // Only an absent field or an empty pointer counts as missing. An explicit JSON
                // null is a valid value and goes to CheckValue, which judges its kind.
                if (Field && Field->IsValid())
                {
                    CheckValue(*It, Element, *Field, FieldPath, Member);
                }
                else
                {
                    Add(FieldPath, Member, NameOf(KindOf(*It)), FString(),
                        EJsonFieldAction::E_DefaultedMissing);
                }
            }
        }
        for (const auto& Field : Object.Values)
        {
            if (!HasMemberNamed(Struct, Field.Key))
            {
                Add(Path + TEXT("/") + TesselExtrasPointer::EscapeToken(Field.Key), FString(),
                    FString(), Found(Field.Value), EJsonFieldAction::E_IgnoredUnknownField);
            }
        }
    }

private:
    static bool HasMemberNamed(const UStruct* Struct, const FString& Name)
    {
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            // FString's == ignores letter case, as does the field lookup in CheckMembers. A field
            // "hp" that matched member "HP" is therefore not reported again as unknown.
            if (It->GetAuthoredName() == Name)
            {
                return true;
            }
        }
        return false;
    }

    static FString Found(const TSharedPtr<FJsonValue>& Json)
    {
        return Json.IsValid() ? TesselExtrasJson::KindName(Json->Type) : TEXT("none");
    }

    /// One value the fill wrote at Filled from Json (a field, or a container element).
    void CheckValue(FProperty* Property, void* Filled, const TSharedPtr<FJsonValue>& Json,
                    const FString& Path, const FString& Member)
    {
        const ETesselMemberKind Kind = KindOf(Property);
        const EJson Required = TesselMemberKinds::RequiredJson(Kind);
        const FString FoundKind = Found(Json);
        // The pointer is tested before its type is read, and an object value must also pass
        // IsObject because the struct branch dereferences AsObject.
        const bool bKindFits = Json.IsValid() && Json->Type == Required &&
                               (Required != EJson::Object || TesselExtrasJson::IsObject(Json));
        if (Required == EJson::None || !bKindFits)
        {
            Add(Path, Member, NameOf(Kind), FoundKind, EJsonFieldAction::E_SkippedWrongKind);
            return;
        }
        EJsonFieldAction Action = EJsonFieldAction::E_FilledExactly;
        // Containers and structs return from their own branches without an entry for themselves;
        // their elements or members report instead. An empty JSON array is the exception, as it
        // has no elements to speak for it.
        if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
        {
            CheckArray(Array, Filled, Json->AsArray(), Path, Member);
            return;
        }
        if (const FSetProperty* Set = CastField<FSetProperty>(Property))
        {
            CheckSet(Set, Filled, Json->AsArray(), Path, Member);
            return;
        }
        if (const FMapProperty* Map = CastField<FMapProperty>(Property))
        {
            CheckMap(Map, Json->AsArray(), Path, Member);
            return;
        }
        if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
        {
            CheckMembers(Struct->Struct, Filled, *Json->AsObject(), Path, Member);
            return;
        }
        const FNumericProperty* Numeric = IntegerStorage(Property);
        if (Numeric && Numeric->IsFloatingPoint())
        {
            // The comparison is made in double precision: 0.5 survives in a float member and is
            // exact, while 0.1 comes back slightly different and is narrowed.
            if (Numeric->GetFloatingPointPropertyValue(Filled) != Json->AsNumber())
            {
                Action = EJsonFieldAction::E_Narrowed;
            }
        }
        else if (Numeric)
        {
            Action = IntegerFit(Numeric, Filled, Json->AsNumber());
        }
        // A member without numeric storage, such as a string or a bool, arrives here still marked
        // exact: a fitting JSON kind is enough, and its stored content is not compared.
        Add(Path, Member, NameOf(Kind), FoundKind, Action);
    }

    /// An empty JSON array leaves an array or set member as it was: exact only when it was empty.
    void CheckEmpty(int32 Kept, const TCHAR* KindName, const FString& Path, const FString& Member)
    {
        // If the member already held three elements, Kept is 3 and the result is a departure,
        // which makes a strict fill leave the caller's struct alone.
        Add(Path, Member, KindName, TEXT("array"),
            Kept == 0 ? EJsonFieldAction::E_FilledExactly : EJsonFieldAction::E_DefaultedMissing);
    }

    void CheckArray(const FArrayProperty* Array, void* Filled,
                    const TArray<TSharedPtr<FJsonValue>>& Elements, const FString& Path,
                    const FString& Member)
    {
        FScriptArrayHelper Helper(Array, Filled);
        if (Elements.Num() == 0)
        {
            CheckEmpty(Helper.Num(), TEXT("array"), Path, Member);
            return;
        }
        // The second bound keeps GetRawPtr inside the array as it was actually filled.
        for (int32 Index = 0; Index < Elements.Num() && Index < Helper.Num(); ++Index)
        {
            CheckValue(Array->Inner, Helper.GetRawPtr(Index), Elements[Index],
                       Path + FString::Printf(TEXT("/%d"), Index),
                       Member + FString::Printf(TEXT("[%d]"), Index));
        }
    }

    /// Set elements and map pairs are added by value, so each is checked against a default
    /// element filled from its JSON the same way.
    void CheckElement(FProperty* Property, const TSharedPtr<FJsonValue>& Json, const FString& Path,
                      const FString& Member)
    {
        const FTesselScratchValue Element(Property);
        if (Json.IsValid())
        {
            // An element has no field name to be looked up by, so its value is passed directly and
            // the object argument stays null.
            UTesselBPLibrary::fillStructToFSJsonObject(Property, Element.Get(), nullptr, Json);
        }
        CheckValue(Property, Element.Get(), Json, Path, Member);
    }

    void CheckSet(const FSetProperty* Set, void* Filled,
                  const TArray<TSharedPtr<FJsonValue>>& Elements, const FString& Path,
                  const FString& Member)
    {
        if (Elements.Num() == 0)
        {
            CheckEmpty(FScriptSetHelper(Set, Filled).Num(), TEXT("set"), Path, Member);
            return;
        }
        // Indices follow the JSON array, not the set's storage, which merges equal elements. For
        // [5,5] there are two checks, at /0 and /1.
        for (int32 Index = 0; Index < Elements.Num(); ++Index)
        {
            CheckElement(Set->ElementProp, Elements[Index],
                         Path + FString::Printf(TEXT("/%d"), Index),
                         Member + FString::Printf(TEXT("[%d]"), Index));
        }
    }

    void CheckMap(const FMapProperty* Map, const TArray<TSharedPtr<FJsonValue>>& Elements,
                  const FString& Path, const FString& Member)
    {
        if (Elements.Num() == 0)
        {
            // Unlike CheckEmpty, this does not look at what the map holds: an empty array counts
            // as exact for a map.
            Add(Path, Member, TEXT("map"), TEXT("array"), EJsonFieldAction::E_FilledExactly);
            return;
        }
        for (int32 Index = 0; Index < Elements.Num(); ++Index)
        {
            const TSharedPtr<FJsonValue>& Pair = Elements[Index];
            const FString PairPath = Path + FString::Printf(TEXT("/%d"), Index);
            const FString PairMember = Member + FString::Printf(TEXT("[%d]"), Index);
            // A pair must be an array of exactly two values, so ["a"] gets a single entry for the
            // whole pair. The order of the tests matters, since AsArray is only meant for an array
            // value.
            if (!Pair.IsValid() || Pair->Type != EJson::Array || Pair->AsArray().Num() != 2)
            {
                Add(PairPath, PairMember, TEXT("key and value"), Found(Pair),
                    EJsonFieldAction::E_SkippedWrongKind);
                continue;
            }
            CheckElement(Map->KeyProp, Pair->AsArray()[0], PairPath + TEXT("/0"),
                         PairMember + TEXT(".Key"));
            CheckElement(Map->ValueProp, Pair->AsArray()[1], PairPath + TEXT("/1"),
                         PairMember + TEXT(".Value"));
        }
    }

    bool bReportFilled;
    TArray<FSJsonFieldReport>& Report;
    bool bDeparted = false;
};
} // namespace

// Takes the prepared struct, fills a scratch copy, checks that copy against the document and then
// decides whether to copy it back. The result is true only when nothing departed, under either
// policy.
bool UTesselExtrasBPLibrary::FillStructWithJsonChecked(FString structID, FSJsonObject json,
                                                       EJsonFillPolicy Policy, bool bReportFilled,
                                                       TArray<FSJsonFieldReport>& Report)
{
    // Emptied before any early return, so a failed call never leaves entries from a previous one.
    Report.Empty();
    UTesselBPLibrary* Library = UTesselBPLibrary::getTesselBPLibrary();
    FSFillStructWithJsonContainer* Cached = Library ? Library->getStruct(structID) : nullptr;
    if (!Cached)
    {
        UE_LOG(LogTemp, Warning, TEXT("TesselExtras: No struct was prepared under '%s'."),
               *structID);
        return false;
    }
    // Consumed before anything is written, as the plain fill consumes it.
    const FSFillStructWithJsonContainer Target = *Cached;
    // Target has to be copied out first, as Cached may not outlive the removal. The ID is spent
    // even if a later step fails, so another attempt needs the struct prepared again.
    Library->removeStruct(structID);
    const FStructProperty* StructProperty = CastField<FStructProperty>(Target.Property);
    if (!StructProperty || !StructProperty->Struct || !Target.StructMemory)
    {
        UE_LOG(LogTemp, Warning, TEXT("TesselExtras: '%s' was prepared without a struct."),
               *structID);
        return false;
    }
    FFillChecker Checker(bReportFilled, Report);
    if (!json.JsonObject.IsValid())
    {
        // Without an object the value is an array or holds nothing at all.
        const bool bArray = TesselExtrasJson::RootOf(json)->Type == EJson::Array;
        // The empty path stands for the document's root. Nothing has been written yet, so the
        // caller's struct is untouched even under the lenient policy.
        Checker.Add(FString(), FString(), TEXT("struct"), bArray ? TEXT("array") : TEXT("none"),
                    EJsonFieldAction::E_SkippedWrongKind);
        return false;
    }
    // The copy starts as the struct is, so what the fill leaves alone stays as it was.
    const FTesselScratchValue Copy(StructProperty);
    StructProperty->CopyCompleteValue(Copy.Get(), Target.StructMemory);
    for (TFieldIterator<FProperty> It(StructProperty->Struct); It; ++It)
    {
        for (int32 Index = 0; Index < It->ArrayDim; ++Index)
        {
            UTesselBPLibrary::fillStructToFSJsonObject(
                *It, It->ContainerPtrToValuePtr<void>(Copy.Get(), Index), json.JsonObject, nullptr);
        }
    }
    // This must follow the fill loop, because it judges what the copy now holds. Empty paths make
    // top-level entries read "/Name" and "Name".
    Checker.CheckMembers(StructProperty->Struct, Copy.Get(), *json.JsonObject, FString(),
                         FString());
    if (Policy == EJsonFillPolicy::E_Lenient || !Checker.HasDeparted())
    {
        StructProperty->CopyCompleteValue(Target.StructMemory, Copy.Get());
    }
    // Under the lenient policy false does not mean the struct is unchanged: 2.7 for an integer
    // member is stored as 2 and still returns false.
    return !Checker.HasDeparted();
}
