// Shorthands of the struct bridge suites: a struct variable handed over as a wildcard pin hands it
// (its struct property and its address), conversions through that pair, and JSON compared by its
// printed form, so that kinds, field order and every number digit count.
#pragma once

#include "LogCapture.h"
#include "StringTestUtils.h"
#include "TesselBPLibrary.h"
#include "TesselTestValues.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace StructTest
{
/// Builds the registered types (and so the library singleton) before the first test.
class FStructBridgeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
};

/// A struct variable as a wildcard pin captures it: a struct property of Struct and the address of
/// the value it describes. The property lives as long as this object.
class FCapturedStruct
{
public:
    FCapturedStruct(UScriptStruct* Struct, void* InMemory)
        : Property(FFieldVariant(), FName(TEXT("Value")), RF_NoFlags, Struct), Memory(InMemory)
    {
    }
    template <typename StructType>
    explicit FCapturedStruct(StructType& Value)
        : FCapturedStruct(StructType::StaticStruct(), &Value)
    {
    }

    FSJsonObject ToJson() { return UTesselBPLibrary::parseStructToFSJsonObject(&Property, Memory); }

    /// Fills the value from Json through the struct cache, as a prepared graph call does.
    void Fill(const FSJsonObject& Json)
    {
        FSFillStructWithJsonContainer Container;
        Container.Property = &Property;
        Container.StructMemory = Memory;
        const FString Identifier = TEXT("0123456789ABCDEF0123456789ABCDEF");
        UTesselBPLibrary::getTesselBPLibrary()->storeStruct(Identifier, Container);
        UTesselBPLibrary::FillStructWithJson(Identifier, Json);
    }
    void Fill(const TCHAR* JsonText) { Fill(TesselTestValues::Parse(JsonText)); }

private:
    FStructProperty Property;
    void* Memory;
};

/// EXPECT_TRUE(SameJson(Value, Text)): Value's object prints exactly as Text parsed and printed
/// again, so the comparison ignores layout but not kinds, field names, order or digits.
inline ::testing::AssertionResult SameJson(const FSJsonObject& Value, const TCHAR* ExpectedText)
{
    return TesselTest::SameText(TesselTestValues::Print(Value),
                                TesselTestValues::Print(TesselTestValues::Parse(ExpectedText)));
}

/// SameJson for the fields of Value that Text names, in Value's order and with Value's spelling.
inline ::testing::AssertionResult SameFields(const FSJsonObject& Value, const TCHAR* ExpectedText)
{
    const FSJsonObject Expected = TesselTestValues::Parse(ExpectedText);
    FSJsonObject Picked;
    Picked.JsonObject = MakeShared<FJsonObject>();
    for (const auto& Field : Value.JsonObject->Values)
    {
        if (Expected.JsonObject->HasField(Field.Key))
        {
            Picked.JsonObject->SetField(Field.Key, Field.Value);
        }
    }
    return TesselTest::SameText(TesselTestValues::Print(Picked), TesselTestValues::Print(Expected));
}

/// The Warning line a skipped object reference logs.
inline FString ObjectReferenceWarning(const TCHAR* Name)
{
    return FString::Printf(
        TEXT("LogTemp: Warning: Tessel: '%s' was skipped. Object references are currently not "
             "supported. Possibly in the future certain types (Materials, Actors..) will be "
             "supported. "),
        Name);
}
} // namespace StructTest
