// The struct bridge checks: variables handed over as a wildcard pin hands them (a struct property
// and the variable's address), and the round trip compared through the JSON of both structs.
#include "StructChecks.h"

#include "JsonChecks.h"
#include "UObject/UnrealType.h"

namespace TesselChecks
{
namespace
{
/// Any identifier works for a cache entry that is stored and taken in the same breath.
const TCHAR* const StructId = TEXT("00000000000000000000000000000001");

// Stores the variable in the cache and fills it at once. The container points to the local
// Property and to the caller's Memory, so the fill has to happen before this function returns.
void Fill(UScriptStruct* Struct, void* Memory, const FSJsonObject& Json)
{
    FStructProperty Property(FFieldVariant(), FName(TEXT("Value")), RF_NoFlags, Struct);
    FSFillStructWithJsonContainer Container;
    Container.Property = &Property;
    Container.StructMemory = Memory;
    UTesselBPLibrary::getTesselBPLibrary()->storeStruct(StructId, Container);
    UTesselBPLibrary::FillStructWithJson(StructId, Json);
}

/// Through the JSON number a 64-bit integer member becomes, and back.
int64 ThroughDouble(int64 Value)
{
    // A double holds integers exactly up to 2^53, so 9007199254740993 comes back as
    // 9007199254740992.
    return PropertyPrivate::ConvertNumeric<int64>(static_cast<double>(Value));
}
} // namespace

FStructTestAllKinds HoldingEverything()
{
    FStructTestAllKinds Value;
    Value.BaseValue = 1;
    Value.Byte = 2;
    Value.Int8 = -3;
    Value.Int16 = 4;
    Value.Int32 = -5;
    Value.Int64 = 6;
    Value.UInt16 = 7;
    Value.UInt32 = 8;
    Value.UInt64 = 9;
    Value.Float = 10.5f;
    Value.Double = -11.25;
    Value.bNative = true;
    Value.bFirstBit = 1;
    Value.bThirdBit = 1;
    Value.Name = FName(TEXT("Old"));
    Value.Text = FText::FromString(TEXT("old text"));
    Value.String = TEXT("old string");
    Value.Kind = EStructTestKind::Five;
    Value.Fixed[0] = 1;
    Value.Fixed[1] = 2;
    Value.Fixed[2] = 3;
    Value.Inner.Count = 12;
    Value.Inner.Label = TEXT("inner");
    Value.Numbers = {1, 2, 3};
    // Inner must have its values before this line, because the array here and the map below take
    // it as their content.
    Value.Inners.Add(Value.Inner);
    Value.Tags.Add(TEXT("first"));
    Value.Tags.Add(TEXT("second"));
    // Leaves only "second", in a container that has had an earlier entry removed rather than one
    // that has only grown.
    Value.Tags.Remove(TEXT("first"));
    Value.Scores.Add(TEXT("a"), 1);
    Value.ByNumber.Add(7, Value.Inner);
    Value.Series.Add(TEXT("s"), {1.5f, 2.5f});
    return Value;
}

FSJsonObject StructToJson(const FStructTestAllKinds& Value)
{
    // The bridge takes a non-const address, so it is given a copy and Value stays untouched.
    FStructTestAllKinds Copy = Value;
    FStructProperty Property(FFieldVariant(), FName(TEXT("Value")), RF_NoFlags,
                             FStructTestAllKinds::StaticStruct());
    return UTesselBPLibrary::parseStructToFSJsonObject(&Property, &Copy);
}

void FillStruct(FStructTestAllKinds& Target, const FSJsonObject& Json)
{
    Fill(FStructTestAllKinds::StaticStruct(), &Target, Json);
}

// Applies the known losses to a copy first, then compares that copy with what came back, so only
// unexpected changes are reported.
std::string CheckStructRoundTrip(const FStructTestAllKinds& Value)
{
    FStructTestAllKinds Expected = Value;
    Expected.Int64 = ThroughDouble(Value.Int64);
    // The largest unsigned value is read as -1, passes through the double exactly and casts back
    // to itself.
    Expected.UInt64 = static_cast<uint64>(ThroughDouble(static_cast<int64>(Value.UInt64)));
    for (int32& Element : Expected.Fixed)
    {
        // Every element is expected to be the last one: {1, 2, 3} becomes {3, 3, 3}.
        Element = Value.Fixed[2];
    }

    FStructTestAllKinds Back;
    FillStruct(Back, StructToJson(Value));
    // Both structs are compared as JSON, so a difference is reported with the path of the member.
    const FJsonValueObject ExpectedJson(StructToJson(Expected).JsonObject);
    const FJsonValueObject BackJson(StructToJson(Back).JsonObject);
    std::string Difference = DescribeJsonDifference(&ExpectedJson, &BackJson);
    return Difference.empty() ? Difference : "the struct comes back otherwise, " + Difference;
}

std::string CheckStructFill(const FSJsonObject& Json)
{
    // The results of this fill and the next are not compared; they run the replacing of old
    // content and the handling of references.
    FStructTestAllKinds Holding = HoldingEverything();
    FillStruct(Holding, Json);
    FStructTestReferences References;
    Fill(FStructTestReferences::StaticStruct(), &References, Json);

    FStructTestAllKinds Filled;
    FillStruct(Filled, Json);
    // Whatever the input put into the default struct must itself survive the round trip.
    return CheckStructRoundTrip(Filled);
}
} // namespace TesselChecks
