// The eight typed maps and arrays of a plug-in JSON object, as MakeJson_Object takes them and
// BreakJson_Object gives them: one definition for the fuzz checks, the test suites and the
// benchmarks (no test framework needed).
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "TesselBPLibrary.h"

namespace TesselChecks
{
/// The eight inputs of MakeJson_Object, which are also the eight outputs of BreakJson_Object.
struct FTypedParts
{
    TMap<FString, FSJsonObject> ObjectMap;
    TMap<FString, bool> BoolMap;
    TMap<FString, float> NumberMap;
    TMap<FString, FString> StringMap;
    TArray<FSJsonObject> ObjectArray;
    TArray<bool> BoolArray;
    TArray<float> NumberArray;
    TArray<FString> StringArray;
};

inline FTypedParts BreakParts(const FSJsonObject& Value)
{
    FTypedParts Parts;
    UTesselBPLibrary::BreakJson_Object(Value, Parts.ObjectMap, Parts.BoolMap, Parts.NumberMap,
                                       Parts.StringMap, Parts.ObjectArray, Parts.BoolArray,
                                       Parts.NumberArray, Parts.StringArray);
    return Parts;
}

inline FSJsonObject MakeFromParts(const FTypedParts& Parts)
{
    return UTesselBPLibrary::MakeJson_Object(Parts.ObjectMap, Parts.BoolMap, Parts.NumberMap,
                                             Parts.StringMap, Parts.ObjectArray, Parts.BoolArray,
                                             Parts.NumberArray, Parts.StringArray);
}
} // namespace TesselChecks
