// The member kinds shared by the fill and the checked fill: each property's one kind, the kind's
// report name and the JSON kind a fill reads into it, and the scratch value elements are built in.

#include "TesselMemberKinds.h"
#include "StructTestSupport.h"
#include "TestStructs.h"

#include <gtest/gtest.h>

namespace
{
// Checks how struct members are classified and how scratch memory for their elements behaves.
// Properties are looked up by name on the test structs, passed to KindOf, and the resulting kind
// is then passed to NameOf and RequiredJson, so a table row covers all three functions. The
// scratch test writes through the raw memory of one value and resets it. The fixture registers the
// reflected types first, which the lookups depend on.
class MemberKinds : public StructTest::FStructBridgeTest
{
};

const FProperty* Member(const UStruct* Struct, const TCHAR* Name)
{
    const FProperty* Property = Struct->FindPropertyByName(FName(Name));
    // A fatal assertion needs a function returning void, so this only records the failure. Callers
    // must test the result for null before using it.
    EXPECT_NE(Property, nullptr) << TesselTest::ToUTF8(Name);
    return Property;
}
} // namespace

TEST_F(MemberKinds, EveryMemberHasOneKindWithItsNameAndItsJsonKind)
{
    struct FCase
    {
        // Stored per row because the table draws on two structs.
        const UStruct* Struct;
        const TCHAR* Member;
        ETesselMemberKind Kind;
        const TCHAR* Name;
        EJson Required;
    };
    const UStruct* All = FStructTestAllKinds::StaticStruct();
    const UStruct* References = FStructTestReferences::StaticStruct();
    // Kinds are coarser than property types: Int8 and UInt64 are both integers, and Float and
    // Double share one kind. Fixed is classified by its element type, so it asks for a number and
    // not an array. Sets and maps do ask for an array, and EJson::None marks the kinds that no
    // JSON value can fill.
    const FCase Cases[] = {
        {All, TEXT("Byte"), ETesselMemberKind::Byte, TEXT("byte"), EJson::Number},
        {All, TEXT("Int8"), ETesselMemberKind::Integer, TEXT("integer"), EJson::Number},
        {All, TEXT("UInt64"), ETesselMemberKind::Integer, TEXT("integer"), EJson::Number},
        {All, TEXT("Float"), ETesselMemberKind::FloatingPoint, TEXT("float"), EJson::Number},
        {All, TEXT("Double"), ETesselMemberKind::FloatingPoint, TEXT("float"), EJson::Number},
        {All, TEXT("bNative"), ETesselMemberKind::Bool, TEXT("boolean"), EJson::Boolean},
        {All, TEXT("bSecondBit"), ETesselMemberKind::Bool, TEXT("boolean"), EJson::Boolean},
        {All, TEXT("Name"), ETesselMemberKind::Name, TEXT("name"), EJson::String},
        {All, TEXT("Text"), ETesselMemberKind::Text, TEXT("text"), EJson::String},
        {All, TEXT("String"), ETesselMemberKind::String, TEXT("string"), EJson::String},
        {All, TEXT("Kind"), ETesselMemberKind::Enum, TEXT("enum"), EJson::Number},
        {All, TEXT("Fixed"), ETesselMemberKind::Integer, TEXT("integer"), EJson::Number},
        {All, TEXT("Inner"), ETesselMemberKind::Struct, TEXT("struct"), EJson::Object},
        {All, TEXT("Numbers"), ETesselMemberKind::Array, TEXT("array"), EJson::Array},
        {All, TEXT("Tags"), ETesselMemberKind::Set, TEXT("set"), EJson::Array},
        {All, TEXT("Scores"), ETesselMemberKind::Map, TEXT("map"), EJson::Array},
        {References, TEXT("Object"), ETesselMemberKind::ObjectReference, TEXT("object reference"),
         EJson::None},
        // A class reference is an object reference too; a soft reference is neither.
        {References, TEXT("Class"), ETesselMemberKind::ObjectReference, TEXT("object reference"),
         EJson::None},
        {References, TEXT("Soft"), ETesselMemberKind::Unsupported, TEXT("unsupported"),
         EJson::None},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.Member));
        const FProperty* Property = Member(Case.Struct, Case.Member);
        ASSERT_NE(Property, nullptr);
        const ETesselMemberKind Kind = TesselMemberKinds::KindOf(Property);
        // The checks below use the computed kind, so a wrong classification usually fails there
        // too; this is the line to read first.
        EXPECT_EQ(Kind, Case.Kind);
        EXPECT_TRUE(TesselTest::SameText(TesselMemberKinds::NameOf(Kind), Case.Name));
        EXPECT_EQ(TesselMemberKinds::RequiredJson(Kind), Case.Required);
    }
    // No row of the table has this kind, so it is checked directly. It shares its report name with
    // Unsupported, which means the name alone does not identify a kind.
    EXPECT_TRUE(TesselTest::SameText(TesselMemberKinds::NameOf(ETesselMemberKind::OtherNumeric),
                                     TEXT("unsupported")));
    EXPECT_EQ(TesselMemberKinds::RequiredJson(ETesselMemberKind::OtherNumeric), EJson::None);
}

TEST_F(MemberKinds, AScratchValueStartsAndResetsToTheTypesDefault)
{
    const FProperty* Inner = Member(FStructTestAllKinds::StaticStruct(), TEXT("Inner"));
    ASSERT_NE(Inner, nullptr);
    const FTesselScratchValue Scratch(Inner);
    // The cast holds only because Scratch was made from the Inner property, whose values are
    // FStructTestInner.
    FStructTestInner& Value = *static_cast<FStructTestInner*>(Scratch.Get());
    EXPECT_EQ(Value.Count, 0);
    EXPECT_TRUE(Value.Label.IsEmpty());
    Value.Count = 5;
    // The string now owns heap memory, so Reset has to release it and not just overwrite the
    // bytes.
    Value.Label = TEXT("a label long enough to own a block");
    Scratch.Reset();
    // Value still refers to the same memory, so Reset must rebuild the default in place and not
    // move the value elsewhere.
    EXPECT_EQ(Value.Count, 0);
    EXPECT_TRUE(Value.Label.IsEmpty());
}
