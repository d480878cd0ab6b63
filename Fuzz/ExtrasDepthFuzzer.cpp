// Fuzz target: the extras' walks over values thousands of levels deep. The input is a program of
// byte operations on four values: nest one (through the plug-in's own nodes, many levels at a
// time, so a short input reaches past any limit), set, remove or get by pointer (pointers up to
// thousands of tokens), merge, compare, canonicalise. Rules: nothing overflows the stack; a setter
// never makes the document it changes nest past the limit, nor a value that holds itself (a cycle
// would leak, which the leak checker reports); a canonical text reads back as an equal value with
// the same text; equality agrees with the canonical texts.
#include "ExtrasJsonValues.h"
#include "FuzzSupport.h"
#include "TesselExtrasBPLibrary.h"

#include <algorithm>

namespace
{
constexpr int32 Registers = 4;
// Values that share parts double their canonical text with each set; the operations are few
// enough that it stays small.
constexpr int32 MaxOperations = 48;

const TCHAR* const Literals[] = {
    TEXT("{}"),
    TEXT("[]"),
    TEXT("[1, \"a\", null, [2], {\"b\": 0.5}]"),
    TEXT("{\"a\": {\"A\": 1}, \"l\": [{}, []]}"),
    TEXT("[[[{\"a\": [[]]}]]]"),
};
const TCHAR* const Tokens[] = {TEXT("a"), TEXT("A"), TEXT("l"), TEXT("0"), TEXT("1"), TEXT("-")};

class FProgram
{
public:
    FProgram(const uint8* InData, size_t InSize) : Data(InData), Size(InSize) {}

    void Run()
    {
        for (int32 Operation = 0; Operation < MaxOperations && Position < Size; ++Operation)
        {
            Step(Next());
        }
    }

private:
    uint8 Next() { return Position < Size ? Data[Position++] : 0; }

    FSJsonObject& Register() { return Values[Next() % Registers]; }

    /// Up to seven tokens of the small alphabet, which names the literals' parts.
    FString Pointer()
    {
        FString Text;
        for (int32 Count = Next() % 8; Count > 0; --Count)
        {
            Text += FString(TEXT("/")) + Tokens[Next() % UE_ARRAY_COUNT(Tokens)];
        }
        return Text;
    }

    static bool Fits(const FSJsonObject& Value)
    {
        return TesselExtrasJson::MeasureNesting(TesselExtrasJson::RootOf(Value),
                                                TesselExtrasJson::MaxDepth) ==
               TesselExtrasJson::ENesting::Fits;
    }

    static bool Canonical(const FSJsonObject& Value, FString& OutText)
    {
        bool bSuccessful = false;
        OutText = UTesselExtrasBPLibrary::JsonObjectToCanonicalString(Value, bSuccessful);
        return bSuccessful;
    }

    /// A change to Value must not make it nest past the limit when it did not before.
    static void CheckChange(const FSJsonObject& Value, bool bFitted)
    {
        if (bFitted && !Fits(Value))
        {
            TesselFuzz::Require("a change made the document nest past the limit");
        }
    }

    void Step(uint8 Code)
    {
        switch (Code % 11)
        {
            case 0:
            {
                // Up to 1021 levels at once through the plug-in's nodes, which do not limit
                // nesting; 20 000 levels in all.
                FSJsonObject& Value = Register();
                const int32 Count = std::min(1 + Next() * 4, LevelsLeft);
                LevelsLeft -= Count;
                for (int32 Level = 0; Level < Count; ++Level)
                {
                    Value = UTesselBPLibrary::MakeJson_Object(
                        UTesselBPLibrary::MakeMapObject(TEXT("a"), Value), {}, {}, {}, {}, {}, {},
                        {});
                }
                break;
            }
            case 1:
            {
                FSJsonObject& Value = Register();
                Value = UTesselBPLibrary::MakeMixedJSONArray(
                    FSJsonObject(), EJsonDataType::E_Object, Value, false, 0.0f, FString());
                break;
            }
            case 2:
            {
                const FSJsonObject Into = Register();
                const FString Where = Pointer();
                const FSJsonObject What = Register();
                const bool bFitted = Fits(Into);
                UTesselExtrasBPLibrary::SetJsonValue(Into, Where, What, (Next() & 1) != 0);
                CheckChange(Into, bFitted);
                break;
            }
            case 3:
            {
                // A path of up to 2040 tokens, created as it goes.
                const FSJsonObject Into = Register();
                FString Where;
                for (int32 Count = Next() * 8; Count > 0; --Count)
                {
                    Where += TEXT("/a");
                }
                const bool bFitted = Fits(Into);
                UTesselExtrasBPLibrary::SetJsonString(Into, Where, TEXT("s"), true);
                CheckChange(Into, bFitted);
                break;
            }
            case 4:
            {
                const FSJsonObject Value = Register();
                UTesselExtrasBPLibrary::RemoveJsonValue(Value, Pointer());
                break;
            }
            case 5:
            {
                FSJsonObject& Into = Register();
                const FSJsonObject From = Register();
                bool bFound = false;
                Into = UTesselExtrasBPLibrary::GetJsonObject(From, Pointer(), Into, bFound);
                break;
            }
            case 6:
            {
                FSJsonObject& Target = Register();
                const FSJsonObject Patch = Register();
                const FSJsonObject Merged = UTesselExtrasBPLibrary::MergeJsonPatch(Target, Patch);
                const TSharedPtr<FJsonValue> PatchRoot = TesselExtrasJson::RootOf(Patch);
                if (!TesselExtrasJson::IsObject(PatchRoot) && Fits(Patch) &&
                    !UTesselExtrasBPLibrary::JsonEquals(Merged, Patch))
                {
                    TesselFuzz::Require("a merge with a patch that is no object is not the patch");
                }
                Target = Merged;
                break;
            }
            case 7:
            {
                const FSJsonObject A = Register();
                const FSJsonObject B = Register();
                FString TextA;
                FString TextB;
                if (Canonical(A, TextA) && Canonical(B, TextB) &&
                    UTesselExtrasBPLibrary::JsonEquals(A, B) !=
                        TextA.Equals(TextB, ESearchCase::CaseSensitive))
                {
                    TesselFuzz::Require("equality disagrees with the canonical texts");
                }
                break;
            }
            case 8:
            {
                FSJsonObject& Value = Register();
                FString Text;
                if (!Canonical(Value, Text))
                {
                    break;
                }
                bool bParsed = false;
                const FSJsonObject ReadBack =
                    UTesselBPLibrary::JsonStringToObject(Text, false, bParsed);
                FString Again;
                if (!bParsed || !UTesselExtrasBPLibrary::JsonEquals(ReadBack, Value) ||
                    !Canonical(ReadBack, Again) || !Again.Equals(Text, ESearchCase::CaseSensitive))
                {
                    TesselFuzz::Require("a canonical text does not read back as the same value");
                }
                Value = ReadBack;
                break;
            }
            case 9:
            {
                bool bParsed = false;
                Register() = UTesselBPLibrary::JsonStringToObject(
                    Literals[Next() % UE_ARRAY_COUNT(Literals)], false, bParsed);
                break;
            }
            default:
            {
                FSJsonObject& Into = Register();
                Into = Register();
                break;
            }
        }
    }

    const uint8* Data;
    size_t Size;
    size_t Position = 0;
    int32 LevelsLeft = 20000;
    FSJsonObject Values[Registers];
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TesselFuzz::KeepLogOffStderr();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    FProgram(Data, Size).Run();
    return 0;
}
