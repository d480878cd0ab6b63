// Property kinds and values: the kind tests, value access through every kind on native memory,
// numeric conversions at the edges, and the value operations (construct, copy, compare, destroy).
#include "TestTypes.h"

#include "StringTestUtils.h"
#include "UObject/EnumProperty.h"
#include "UObject/PropertyTypeText.h"
#include "UObject/StructOnScope.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using TesselTest::SameText;

namespace
{
// Gets the struct from its construct function and not by a search on its name, so these tests do
// not depend on object lookup.
const UScriptStruct* TestStruct()
{
    return Z_Construct_UScriptStruct_FTestStruct();
}

// A misspelled name stops at the check instead of giving null, so callers use the result directly.
// Inherited members such as BaseValue are found too.
FProperty* Member(const TCHAR* Name)
{
    FProperty* Property = TestStruct()->FindPropertyByName(Name);
    check(Property != nullptr);
    return Property;
}

// The checked cast stops when the member is of another kind, where a plain CastField would give
// null.
template <class T>
T* MemberAs(const TCHAR* Name)
{
    return CastFieldChecked<T>(Member(Name));
}

// One bit per kind test a property passes.
constexpr uint32 Numeric = 1u << 0;
constexpr uint32 Byte = 1u << 1;
constexpr uint32 Bool = 1u << 2;
constexpr uint32 Str = 1u << 3;
constexpr uint32 Array = 1u << 4;
constexpr uint32 Set = 1u << 5;
constexpr uint32 Map = 1u << 6;
constexpr uint32 ObjectBase = 1u << 7;
constexpr uint32 Object = 1u << 8;
constexpr uint32 Class = 1u << 9;
constexpr uint32 Soft = 1u << 10;
constexpr uint32 Enum = 1u << 11;
constexpr uint32 Struct = 1u << 12;
constexpr uint32 Name = 1u << 13;
constexpr uint32 Text = 1u << 14;

// Every cast is tried on its own, with no early exit, so the result gathers the whole chain of
// base kinds. A class reference gives ObjectBase, Object and Class: 128 + 256 + 512 = 896.
uint32 KindsOf(FProperty* Property)
{
    uint32 Kinds = 0;
    Kinds |= CastField<FNumericProperty>(Property) ? Numeric : 0;
    Kinds |= CastField<FByteProperty>(Property) ? Byte : 0;
    Kinds |= CastField<FBoolProperty>(Property) ? Bool : 0;
    Kinds |= CastField<FStrProperty>(Property) ? Str : 0;
    Kinds |= CastField<FArrayProperty>(Property) ? Array : 0;
    Kinds |= CastField<FSetProperty>(Property) ? Set : 0;
    Kinds |= CastField<FMapProperty>(Property) ? Map : 0;
    Kinds |= CastField<FObjectPropertyBase>(Property) ? ObjectBase : 0;
    Kinds |= CastField<FObjectProperty>(Property) ? Object : 0;
    Kinds |= CastField<FClassProperty>(Property) ? Class : 0;
    Kinds |= CastField<FSoftObjectProperty>(Property) ? Soft : 0;
    Kinds |= CastField<FEnumProperty>(Property) ? Enum : 0;
    Kinds |= CastField<FStructProperty>(Property) ? Struct : 0;
    Kinds |= CastField<FNameProperty>(Property) ? Name : 0;
    Kinds |= CastField<FTextProperty>(Property) ? Text : 0;
    return Kinds;
}

/// A property made from a type text, owned by the test.
struct FOwnedProperty
{
    // The type text must name a type the parser knows; a failure stops at the check, so Property
    // is never null in a finished object.
    explicit FOwnedProperty(const TCHAR* TypeText)
    {
        FString Error;
        // The empty owner means that no struct or field will free this property, which leaves that
        // to the destructor.
        Property = CreatePropertyFromTypeText(FFieldVariant(), TEXT("Value"), TypeText, Error);
        check(Property != nullptr);
    }
    ~FOwnedProperty() { delete Property; }
    // A copy would hold the same pointer, and the property would be deleted twice.
    FOwnedProperty(const FOwnedProperty&) = delete;
    FOwnedProperty& operator=(const FOwnedProperty&) = delete;

    FProperty* Property;
};
} // namespace

// Code that branches on the kind of a property depends on which casts succeed, so each case lists
// the full set of kinds and not just the main one.
TEST(UnrealTypeTest, EachKindAnswersItsOwnTestsAndOnlyThose)
{
    struct FCase
    {
        const TCHAR* Member;
        uint32 Kinds;
    };
    const FCase Cases[] = {
        {TEXT("Int"), Numeric},
        {TEXT("bNative"), Bool},
        {TEXT("bBitA"), Bool},
        {TEXT("Str"), Str},
        {TEXT("Inners"), Array},
        {TEXT("Scores"), Map},
        {TEXT("Ids"), Set},
        {TEXT("Color"), Enum},
        // A byte is also numeric, so a kind test must try byte first.
        {TEXT("ColorByte"), Numeric | Byte},
        {TEXT("Object"), ObjectBase | Object},
        // A class reference is also an object reference.
        {TEXT("Class"), ObjectBase | Object | Class},
        // A soft reference is neither an object nor a class reference.
        {TEXT("Soft"), ObjectBase | Soft},
        {TEXT("Inner"), Struct},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Member));
        // The sets must be equal, so a cast that succeeds when it should not fails the test as
        // surely as one that is missing.
        EXPECT_EQ(KindsOf(Member(Case.Member)), Case.Kinds);
        EXPECT_NE(CastField<FProperty>(Member(Case.Member)), nullptr);
    }
    // Casting a null field gives null and does not read through it. The static_cast gives the null
    // a type, so that the right overload is chosen.
    EXPECT_EQ(CastField<FIntProperty>(static_cast<FField*>(nullptr)), nullptr);
    // FTestStruct has no FName or FText member, so these two kinds are made from type texts.
    FOwnedProperty NameProperty(TEXT("FName"));
    FOwnedProperty TextProperty(TEXT("FText"));
    EXPECT_EQ(KindsOf(NameProperty.Property), Name);
    EXPECT_EQ(KindsOf(TextProperty.Property), Text);
}

TEST(UnrealTypeTest, NumericKindsTellFloatingPointFromInteger)
{
    struct FCase
    {
        const TCHAR* Type;
        bool bFloating;
        int32 Size;
    };
    // The type text is both input and expected output: the property made from it must report the
    // same C++ type name.
    const FCase Cases[] = {{TEXT("uint8"), false, 1},  {TEXT("int8"), false, 1},
                           {TEXT("int16"), false, 2},  {TEXT("int32"), false, 4},
                           {TEXT("int64"), false, 8},  {TEXT("uint16"), false, 2},
                           {TEXT("uint32"), false, 4}, {TEXT("uint64"), false, 8},
                           {TEXT("float"), true, 4},   {TEXT("double"), true, 8}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Type));
        FOwnedProperty Owned(Case.Type);
        // This local hides the kind bit of the same name declared above.
        const FNumericProperty* Numeric = CastField<FNumericProperty>(Owned.Property);
        ASSERT_NE(Numeric, nullptr);
        EXPECT_EQ(Numeric->IsFloatingPoint(), Case.bFloating);
        EXPECT_EQ(Numeric->IsInteger(), !Case.bFloating);
        EXPECT_EQ(Numeric->ElementSize, Case.Size);
        EXPECT_TRUE(SameText(Numeric->GetCPPType(), Case.Type));
        // Even uint8 is no enum here, because no enum was attached to it. ColorByte in the struct
        // is the opposite case.
        EXPECT_FALSE(Numeric->IsEnum());
    }
}

// Each case writes a value through one setter and reads it back both as a double and as a signed
// integer, so storage and both conversions are covered.
TEST(UnrealTypeTest, NumericValuesConvertAtTheEdgesWithoutUndefinedBehaviour)
{
    const double Nan = std::numeric_limits<double>::quiet_NaN();
    struct FCase
    {
        const TCHAR* Type;
        // Chooses the setter, and with it which of the two value columns counts; the other is left
        // at 0.
        bool bSetReal;
        int64 IntValue;
        double RealValue;
        // Compared only when the expected real value is finite and below 1e19, as the condition in
        // the loop has it.
        int64 ExpectedSigned;
        double ExpectedReal;
    };
    // 300 is 256 + 44, so an int8 keeps 44, and -1 has all bits set, which a uint8 reads as 255.
    // 2^53 + 1 is the first whole number a double cannot hold: the double case loses the 1 when it
    // is stored, while int64 keeps it and loses it only when read as a double.
    const FCase Cases[] = {
        // Integers wrap to their width: the low bits are kept.
        {TEXT("int8"), false, 300, 0, 44, 44},
        {TEXT("uint8"), false, -1, 0, 255, 255},
        {TEXT("int32"), false, 7, 0, 7, 7},
        {TEXT("uint64"), false, -1, 0, -1, 18446744073709551615.0},
        // Floating values are truncated toward zero and saturate; NaN gives 0.
        {TEXT("int32"), true, 0, 3.9, 3, 3},
        {TEXT("int32"), true, 0, -3.9, -3, -3},
        {TEXT("int32"), true, 0, 1e20, MAX_int32, MAX_int32},
        {TEXT("uint16"), true, 0, -5, 0, 0},
        {TEXT("int64"), true, 0, Nan, 0, 0},
        // Beyond float's range a double becomes an infinity; within it the nearest float.
        {TEXT("float"), true, 0, 1e40, MAX_int64, std::numeric_limits<double>::infinity()},
        {TEXT("float"), true, 0, -1e40, std::numeric_limits<int64>::lowest(),
         -std::numeric_limits<double>::infinity()},
        {TEXT("float"), true, 0, 0.1, 0, static_cast<double>(0.1f)},
        {TEXT("double"), false, (1ll << 53) + 1, 0, (1ll << 53), 9007199254740992.0},
        {TEXT("int64"), false, (1ll << 53) + 1, 0, (1ll << 53) + 1, 9007199254740992.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Type));
        FOwnedProperty Owned(Case.Type);
        const FNumericProperty* Numeric = CastFieldChecked<FNumericProperty>(Owned.Property);
        // Eight bytes aligned to 8 are enough for the widest types in the table: int64, uint64 and
        // double.
        alignas(8) uint8 Value[8] = {};
        Numeric->InitializeValue(Value);
        if (Case.bSetReal)
        {
            Numeric->SetFloatingPointPropertyValue(Value, Case.RealValue);
        }
        else
        {
            Numeric->SetIntPropertyValue(Value, Case.IntValue);
        }
        EXPECT_EQ(Numeric->GetFloatingPointPropertyValue(Value), Case.ExpectedReal);
        // Infinities are left out, and so is the uint64 case, whose value of about 1.8e19 is
        // beyond the int64 maximum of about 9.2e18.
        if (std::isfinite(Case.ExpectedReal) && Case.ExpectedReal < 1e19)
        {
            EXPECT_EQ(Numeric->GetSignedIntPropertyValue(Value), Case.ExpectedSigned);
        }
    }
}

// Writes through a property and reads the native member, or the other way round, so a wrong offset
// or a wrong idea of the stored type shows at once.
TEST(UnrealTypeTest, ValuesReachNativeMembersThroughEveryKind)
{
    FTestStruct Value;
    // The default object serves as the target because it already exists and needs no cleanup.
    UObject* Target = UTestLibrary::StaticClass()->GetDefaultObject();

    // The numeric setter takes the address of the value itself, so the member's offset has to be
    // applied to the container first.
    MemberAs<FNumericProperty>(TEXT("Int"))
        ->SetIntPropertyValue(Member(TEXT("Int"))->ContainerPtrToValuePtr<void>(&Value), int64(42));
    EXPECT_EQ(Value.Int, 42);

    FIntProperty* Fixed = MemberAs<FIntProperty>(TEXT("Fixed"));
    // The last argument is the array index: 9 goes into element 2, and element 1 must stay 0.
    Fixed->SetPropertyValue_InContainer(&Value, 9, 2);
    EXPECT_EQ(Value.Fixed[2], 9);
    EXPECT_EQ(Value.Fixed[1], 0);
    // Index 1 moves on by one element size, here 4 bytes from the start of Fixed.
    EXPECT_EQ(Fixed->ContainerPtrToValuePtr<int32>(&Value, 1), &Value.Fixed[1]);

    MemberAs<FStrProperty>(TEXT("Str"))->SetPropertyValue_InContainer(&Value, TEXT("text"));
    EXPECT_TRUE(SameText(Value.Str, TEXT("text")));

    FEnumProperty* Color = MemberAs<FEnumProperty>(TEXT("Color"));
    // An enum property is written through its underlying property, which takes the value and not
    // the index: 5 is Blue, the third enumerator.
    Color->GetUnderlyingProperty()->SetIntPropertyValue(Color->ContainerPtrToValuePtr<void>(&Value),
                                                        int64(5));
    EXPECT_EQ(Value.Color, ETestColor::Blue);
    EXPECT_TRUE(SameText(Color->GetCPPType(), TEXT("ETestColor")));

    FByteProperty* ColorByte = MemberAs<FByteProperty>(TEXT("ColorByte"));
    // The native member is a plain uint8; only its record ties it to ETestColor. The property
    // still counts as a byte and not as an enum property.
    EXPECT_EQ(ColorByte->GetIntPropertyEnum(), StaticEnum<ETestColor>());
    EXPECT_TRUE(ColorByte->IsEnum());
    Value.ColorByte = 1;
    EXPECT_EQ(ColorByte->GetSignedIntPropertyValue(ColorByte->ContainerPtrToValuePtr<void>(&Value)),
              1);

    FObjectProperty* Object = MemberAs<FObjectProperty>(TEXT("Object"));
    Object->SetObjectPropertyValue(Object->ContainerPtrToValuePtr<void>(&Value), Target);
    EXPECT_EQ(Value.Object, Target);
    EXPECT_EQ(Object->PropertyClass, UObject::StaticClass());

    FClassProperty* Class = MemberAs<FClassProperty>(TEXT("Class"));
    // This time the native side writes and the property reads.
    Value.Class = UTestLibrary::StaticClass();
    EXPECT_EQ(Class->GetObjectPropertyValue(Class->ContainerPtrToValuePtr<void>(&Value)),
              UTestLibrary::StaticClass());
    // MetaClass limits which classes may be stored, while PropertyClass is the type of the stored
    // object, which for a class reference is UClass itself.
    EXPECT_EQ(Class->MetaClass, UObject::StaticClass());
    EXPECT_EQ(Class->PropertyClass, UClass::StaticClass());

    FSoftObjectProperty* Soft = MemberAs<FSoftObjectProperty>(TEXT("Soft"));
    // The setter takes an object pointer, but a soft reference is known by its path, so the path
    // text must be filled in as well.
    Soft->SetObjectPropertyValue(Soft->ContainerPtrToValuePtr<void>(&Value), Target);
    EXPECT_EQ(Value.Soft.Get(), Target);
    EXPECT_TRUE(SameText(Value.Soft.ToString(), Target->GetPathName()));

    FStructProperty* Inner = MemberAs<FStructProperty>(TEXT("Inner"));
    const FTestInner Source{3, TEXT("three")};
    // The copy must go through the struct's own copy operation. With raw bytes, Source and
    // Value.Inner would share one string buffer and both would free it.
    Inner->CopyCompleteValue(Inner->ContainerPtrToValuePtr<void>(&Value), &Source);
    EXPECT_EQ(Value.Inner.Value, 3);
    EXPECT_TRUE(SameText(Value.Inner.Label, TEXT("three")));
    EXPECT_EQ(Inner->Struct, Z_Construct_UScriptStruct_FTestInner());

    // Inherited members sit at their offset in the derived value.
    MemberAs<FIntProperty>(TEXT("BaseValue"))->SetPropertyValue_InContainer(&Value, 8);
    EXPECT_EQ(Value.BaseValue, 8);
}

// The native type is used only to fill and inspect the values; building, copying, comparing and
// destroying are left to the reflected struct.
TEST(UnrealTypeTest, StructValuesAreBuiltCopiedComparedAndDestroyedThroughTheStruct)
{
    const UScriptStruct* Struct = TestStruct();
    // Each scope object allocates memory of the struct's size, builds a value in it and destroys
    // that value when it leaves scope, so nothing is freed by hand here.
    FStructOnScope A(Struct);
    FStructOnScope B(Struct);
    // The cast relies on the memory holding a fully built FTestStruct, since the assignments below
    // work on live strings and containers.
    FTestStruct& NativeA = *reinterpret_cast<FTestStruct*>(A.GetStructMemory());
    NativeA.Str = TEXT("shared");
    NativeA.Inners.Add(FTestInner{1, TEXT("one")});
    NativeA.Scores.Add(TEXT("a"), 1);
    NativeA.Ids.Add(4);
    NativeA.bBitB = 1;

    // The destination comes first. It must already hold a built value, because the copy assigns
    // over its members.
    Struct->CopyScriptStruct(B.GetStructMemory(), A.GetStructMemory());
    const FTestStruct& NativeB = *reinterpret_cast<const FTestStruct*>(B.GetStructMemory());
    EXPECT_TRUE(SameText(NativeB.Str, TEXT("shared")));
    // Stops the test if the array came over empty, since the next line reads element 0.
    ASSERT_EQ(NativeB.Inners.Num(), 1);
    EXPECT_TRUE(SameText(NativeB.Inners[0].Label, TEXT("one")));
    EXPECT_EQ(NativeB.Scores.FindRef(TEXT("a")), 1);
    EXPECT_TRUE(NativeB.Ids.Contains(4));
    EXPECT_EQ(NativeB.bBitB, 1);
    EXPECT_TRUE(Struct->CompareScriptStruct(A.GetStructMemory(), B.GetStructMemory()));

    // Only A gets the second entry, so the values must now differ. If the copy had shared its map
    // storage with A, both would have changed and still compared equal.
    NativeA.Scores.Add(TEXT("b"), 2);
    EXPECT_FALSE(Struct->CompareScriptStruct(A.GetStructMemory(), B.GetStructMemory()));
}

TEST(UnrealTypeTest, ValueOperationsOfContainersAndStringsFollowNativeEquality)
{
    struct FCase
    {
        const TCHAR* Type;
        // Receives two buffers that already hold built values, so it can assign or add to them as
        // the native type. The types it casts to must match the type text of its case.
        void (*Fill)(const FProperty*, void* A, void* B);
        bool bIdentical;
    };
    const FCase Cases[] = {
        // Strings compare as the engine's do: without regard to the case of A-Z.
        {TEXT("FString"),
         [](const FProperty*, void* A, void* B)
         {
             *static_cast<FString*>(A) = TEXT("Key");
             *static_cast<FString*>(B) = TEXT("kEY");
         },
         true},
        {TEXT("FName"),
         [](const FProperty*, void* A, void* B)
         {
             *static_cast<FName*>(A) = FName(TEXT("Member"));
             *static_cast<FName*>(B) = FName(TEXT("MEMBER"));
         },
         true},
        // Text has no equality of its own: its display strings must match exactly.
        {TEXT("FText"),
         [](const FProperty*, void* A, void* B)
         {
             *static_cast<FText*>(A) = FText::FromString(TEXT("Shown"));
             *static_cast<FText*>(B) = FText::FromString(TEXT("shown"));
         },
         false},
        {TEXT("TArray<int32>"),
         [](const FProperty*, void* A, void* B)
         {
             *static_cast<TArray<int32>*>(A) = {1, 2};
             *static_cast<TArray<int32>*>(B) = {2, 1};
         },
         false},
        // Maps and sets compare by content, not by slot order.
        {TEXT("TMap<FString, int32>"),
         [](const FProperty*, void* A, void* B)
         {
             // Both maps get the same two pairs in opposite order, so a comparison slot by slot
             // would call them different.
             static_cast<TMap<FString, int32>*>(A)->Add(TEXT("x"), 1);
             static_cast<TMap<FString, int32>*>(A)->Add(TEXT("y"), 2);
             static_cast<TMap<FString, int32>*>(B)->Add(TEXT("y"), 2);
             static_cast<TMap<FString, int32>*>(B)->Add(TEXT("x"), 1);
         },
         true},
        {TEXT("TMap<FString, int32>"),
         [](const FProperty*, void* A, void* B)
         {
             // The key is the same but the values are 1 and 3, so matching keys alone must not
             // make two maps equal.
             static_cast<TMap<FString, int32>*>(A)->Add(TEXT("x"), 1);
             static_cast<TMap<FString, int32>*>(B)->Add(TEXT("x"), 3);
         },
         false},
        {TEXT("TSet<int32>"),
         [](const FProperty*, void* A, void* B)
         {
             // The same two elements go in as 5, 6 and as 6, 5.
             static_cast<TSet<int32>*>(A)->Add(5);
             static_cast<TSet<int32>*>(A)->Add(6);
             static_cast<TSet<int32>*>(B)->Add(6);
             static_cast<TSet<int32>*>(B)->Add(5);
         },
         true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Type));
        FOwnedProperty Owned(Case.Type);
        const FProperty* Property = Owned.Property;
        // Raw storage for any type in the table. No value exists in it until InitializeValue has
        // run, and the size check comes before that so that no type can write past the end.
        alignas(16) uint8 A[96];
        alignas(16) uint8 B[96];
        alignas(16) uint8 Copy[96];
        ASSERT_LE(Property->GetSize(), 96);
        Property->InitializeValue(A);
        Property->InitializeValue(B);
        Property->InitializeValue(Copy);
        Case.Fill(Property, A, B);
        // The expected answer is given for each case, because equal here means what the type
        // itself calls equal and not equal bytes.
        EXPECT_EQ(Property->Identical(A, B), Case.bIdentical);
        Property->CopyCompleteValue(Copy, A);
        EXPECT_TRUE(Property->Identical(Copy, A));
        // Types that cannot be hashed lack this flag and are skipped. For the rest, equal values
        // must have equal hashes, or sets and maps would fail to find them.
        if (Property->HasAnyPropertyFlags(CPF_HasGetValueTypeHash))
        {
            EXPECT_EQ(Property->GetValueTypeHash(Copy), Property->GetValueTypeHash(A));
        }
        // Clearing resets the value but leaves it alive, so Copy still has to be destroyed below.
        Property->ClearValue(Copy);
        // Holds because every Fill leaves A with something other than its default; a case that
        // left A empty would fail here.
        EXPECT_FALSE(Property->Identical(Copy, A));
        // The buffers are plain bytes with no destructor, so strings and containers in them would
        // leak without these calls. They must run while Owned still holds the property, which is
        // deleted at the end of the iteration.
        Property->DestroyValue(A);
        Property->DestroyValue(B);
        Property->DestroyValue(Copy);
    }
}
