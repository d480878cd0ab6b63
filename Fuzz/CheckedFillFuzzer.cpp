// Fuzz target: the fill with a report, of whatever object the input parses to, into the test
// struct with a member of every kind. Rules: a lenient fill writes what the plain fill writes; a
// strict fill either changes nothing (and reports a departure) or writes what the lenient fill
// writes (and reports none); both policies report the same entries.
#include "StructChecks.h"
#include "StructFuzzSupport.h"
#include "TesselExtrasBPLibrary.h"

namespace
{
const TCHAR* const StructId = TEXT("00000000000000000000000000000002");

bool FillChecked(FStructTestAllKinds& Target, const FSJsonObject& Json, EJsonFillPolicy Policy,
                 TArray<FSJsonFieldReport>& Report)
{
    FStructProperty Property(FFieldVariant(), FName(TEXT("Value")), RF_NoFlags,
                             FStructTestAllKinds::StaticStruct());
    FSFillStructWithJsonContainer Container;
    Container.Property = &Property;
    Container.StructMemory = &Target;
    UTesselBPLibrary::getTesselBPLibrary()->storeStruct(StructId, Container);
    return UTesselExtrasBPLibrary::FillStructWithJsonChecked(StructId, Json, Policy, true, Report);
}

bool Identical(const FStructTestAllKinds& A, const FStructTestAllKinds& B)
{
    return FStructTestAllKinds::StaticStruct()->CompareScriptStruct(&A, &B);
}

bool SameReports(const TArray<FSJsonFieldReport>& A, const TArray<FSJsonFieldReport>& B)
{
    if (A.Num() != B.Num())
    {
        return false;
    }
    for (int32 Index = 0; Index < A.Num(); ++Index)
    {
        if (A[Index].Path != B[Index].Path || A[Index].Member != B[Index].Member ||
            A[Index].Action != B[Index].Action)
        {
            return false;
        }
    }
    return true;
}

std::string CheckFill(const FSJsonObject& Json)
{
    const FStructTestAllKinds Original = TesselChecks::HoldingEverything();
    FStructTestAllKinds Plain = Original;
    TesselChecks::FillStruct(Plain, Json);
    FStructTestAllKinds Lenient = Original;
    TArray<FSJsonFieldReport> LenientReport;
    const bool bLenient = FillChecked(Lenient, Json, EJsonFillPolicy::E_Lenient, LenientReport);
    FStructTestAllKinds Strict = Original;
    TArray<FSJsonFieldReport> StrictReport;
    const bool bStrict = FillChecked(Strict, Json, EJsonFillPolicy::E_Strict, StrictReport);
    if (!Identical(Lenient, Plain))
    {
        return "a lenient fill wrote other than the plain fill";
    }
    if (bStrict != bLenient || !SameReports(StrictReport, LenientReport))
    {
        return "the two policies report differently";
    }
    if (!Identical(Strict, bStrict ? Lenient : Original))
    {
        return bStrict ? "a strict fill without departures wrote other than a lenient fill"
                       : "a strict fill with a departure changed the struct";
    }
    for (const FSJsonFieldReport& Entry : StrictReport)
    {
        if (bStrict && Entry.Action != EJsonFieldAction::E_FilledExactly)
        {
            return "a fill that reports a departure returned true";
        }
    }
    return std::string();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    const FSJsonObject Json = TesselFuzz::ParseStructInput(Data, Size);
    if (Json.JsonObject.IsValid())
    {
        TesselFuzz::Require(CheckFill(Json));
    }
    return 0;
}
