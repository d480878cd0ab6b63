// Canonical text and equality. Numbers are printed here rather than by the engine's writer: the
// scheme needs the shortest digits that read back exactly, which "%.17g" does not give.

#include "CanonicalJson.h"

#include "Dom/JsonObject.h"
#include "ExtrasJsonValues.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
/// Significant digits and a decimal exponent: Value = 0.D1D2... x 10^PointPosition.
struct FDecimal
{
    // Holds bare digit characters without a terminator, so only the first Count entries mean
    // anything. No caller asks for more than 17.
    char Digits[24];
    int32 Count = 0;
    // Where the decimal point sits relative to the first digit: 1250 is digits 125 with position
    // 4, and 0.00125 is the same digits with position -2.
    int32 PointPosition = 0;
};

/// Value with Precision significant digits, correctly rounded to nearest (ties to an even last
/// digit) as the C library's conversions are, and the double that text reads back as.
double RoundToDigits(double Value, int32 Precision, FDecimal& Out)
{
    char Text[48];
    const int Written = std::snprintf(Text, sizeof(Text), "%.*e", Precision - 1, Value);
    Out.Count = 0;
    Out.PointPosition = 1;
    if (Written <= 0 || Written >= static_cast<int>(sizeof(Text)))
    {
        return 0;
    }
    // "d.ddde+x": the decimal separator follows the locale, so digits are picked out, not parsed.
    const char* Cursor = Text;
    for (; *Cursor && *Cursor != 'e'; ++Cursor)
    {
        if (*Cursor >= '0' && *Cursor <= '9')
        {
            Out.Digits[Out.Count++] = *Cursor;
        }
    }
    Out.PointPosition = *Cursor == 'e' ? std::atoi(Cursor + 1) + 1 : 1;
    return std::strtod(Text, nullptr);
}

/// The double Decimal reads back as. Written as a whole number and an exponent, so no decimal
/// separator (which follows the locale) is involved.
double ReadBack(const FDecimal& Decimal)
{
    char Text[48];
    std::snprintf(Text, sizeof(Text), "%.*se%d", static_cast<int>(Decimal.Count), Decimal.Digits,
                  static_cast<int>(Decimal.PointPosition - Decimal.Count));
    return std::strtod(Text, nullptr);
}

/// The decimal with as many digits one unit in the last digit above (bUp) or below Decimal.
FDecimal Neighbour(FDecimal Decimal, bool bUp)
{
    const char Wrapping = bUp ? '9' : '0';
    int32 Index = Decimal.Count - 1;
    for (; Index >= 0 && Decimal.Digits[Index] == Wrapping; --Index)
    {
        Decimal.Digits[Index] = bUp ? '0' : '9';
    }
    if (Index < 0)
    {
        // 9.99 became 10.0, held as 1.00 a place further up.
        Decimal.Digits[0] = '1';
        ++Decimal.PointPosition;
        return Decimal;
    }
    Decimal.Digits[Index] = static_cast<char>(Decimal.Digits[Index] + (bUp ? 1 : -1));
    if (Decimal.Digits[0] == '0')
    {
        // 1.00 became 0.99: below a power of ten the digits get finer, so it is 9.99 a place down.
        Decimal.Digits[0] = '9';
        --Decimal.PointPosition;
    }
    return Decimal;
}

/// The fewest significant digits that read back as Value and, of those, the closest to it (ties
/// to an even last digit). At a given length only the two decimals around Value can be closest:
/// the correctly rounded one, and when that does not read back (the doubles around Value are not
/// evenly spaced at a power of two, so the interval that reads back is narrower on one side) its
/// neighbour on the other side of Value.
FDecimal ShortestDecimal(double Value)
{
    // A decimal of at most 15 digits that reads back as a normal double is what rounding the
    // double to 15 digits gives, trailing zeros aside: 15 digits always survive the round trip.
    // Subnormal numbers have fewer significant bits, so every length is tried from one.
    FDecimal Decimal;
    for (int32 Precision = Value >= DBL_MIN ? 15 : 1; Precision <= 17; ++Precision)
    {
        const double Nearest = RoundToDigits(Value, Precision, Decimal);
        if (Nearest == Value)
        {
            break;
        }
        const FDecimal Other = Neighbour(Decimal, Nearest < Value);
        if (ReadBack(Other) == Value)
        {
            Decimal = Other;
            break;
        }
    }
    while (Decimal.Count > 1 && Decimal.Digits[Decimal.Count - 1] == '0')
    {
        --Decimal.Count;
    }
    return Decimal;
}

// The range is half-open, From included and To not, so adjacent calls can split the digits at the
// decimal point.
void AppendDigits(const FDecimal& Decimal, int32 From, int32 To, FString& Out)
{
    for (int32 Index = From; Index < To; ++Index)
    {
        Out.AppendChar(static_cast<TCHAR>(Decimal.Digits[Index]));
    }
}

void AppendZeros(int32 Count, FString& Out)
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Out.AppendChar(TEXT('0'));
    }
}

void AppendHexEscape(uint32 CodeUnit, FString& Out)
{
    static const TCHAR Hex[] = TEXT("0123456789abcdef");
    Out += TEXT("\\u");
    for (int32 Shift = 12; Shift >= 0; Shift -= 4)
    {
        Out.AppendChar(Hex[(CodeUnit >> Shift) & 0xF]);
    }
}

bool IsHighSurrogate(uint32 CodeUnit)
{
    return CodeUnit >= 0xD800 && CodeUnit <= 0xDBFF;
}

bool IsLowSurrogate(uint32 CodeUnit)
{
    return CodeUnit >= 0xDC00 && CodeUnit <= 0xDFFF;
}

/// A string as the scheme writes it: the two-character escapes, \u00xx for the other control
/// characters and for unpaired surrogates, everything else as it is.
void AppendString(const FString& Text, FString& Out)
{
    Out.AppendChar(TEXT('"'));
    const int32 Length = Text.Len();
    for (int32 Index = 0; Index < Length; ++Index)
    {
        const TCHAR Character = Text[Index];
        const uint32 CodeUnit = static_cast<uint32>(Character);
        // Each two-character escape continues the outer loop, so only characters without one reach
        // the tests below the switch.
        switch (Character)
        {
            case TEXT('"'):
                Out += TEXT("\\\"");
                continue;
            case TEXT('\\'):
                Out += TEXT("\\\\");
                continue;
            case TEXT('\b'):
                Out += TEXT("\\b");
                continue;
            case TEXT('\f'):
                Out += TEXT("\\f");
                continue;
            case TEXT('\n'):
                Out += TEXT("\\n");
                continue;
            case TEXT('\r'):
                Out += TEXT("\\r");
                continue;
            case TEXT('\t'):
                Out += TEXT("\\t");
                continue;
            default:
                break;
        }
        if (CodeUnit < 0x20)
        {
            AppendHexEscape(CodeUnit, Out);
        }
        else if (IsHighSurrogate(CodeUnit) && Index + 1 < Length &&
                 IsLowSurrogate(static_cast<uint32>(Text[Index + 1])))
        {
            Out.AppendChar(Character);
            // Advancing Index consumes the low half together with its high half; otherwise the
            // next pass would see it alone and escape it as unpaired.
            Out.AppendChar(Text[++Index]);
        }
        else if (IsHighSurrogate(CodeUnit) || IsLowSurrogate(CodeUnit))
        {
            AppendHexEscape(CodeUnit, Out);
        }
        else
        {
            Out.AppendChar(Character);
        }
    }
    Out.AppendChar(TEXT('"'));
}

/// Code unit order (TCHAR holds UTF-16 on the engine's platforms), not the case-blind order of
/// FString's own comparisons.
bool CodeUnitLess(const FString* A, const FString* B)
{
    // The first differing unit decides, so "B" (0x42) sorts before "a" (0x61). When one key is a
    // prefix of the other, the shorter comes first.
    const int32 Common = std::min(A->Len(), B->Len());
    for (int32 Index = 0; Index < Common; ++Index)
    {
        const uint32 Left = static_cast<uint32>((*A)[Index]);
        const uint32 Right = static_cast<uint32>((*B)[Index]);
        if (Left != Right)
        {
            return Left < Right;
        }
    }
    return A->Len() < B->Len();
}

/// Object's names in code unit order.
std::vector<const FString*> SortedNames(const FJsonObject& Object)
{
    std::vector<const FString*> Names;
    Names.reserve(static_cast<size_t>(Object.Values.Num()));
    for (const auto& Field : Object.Values)
    {
        Names.push_back(&Field.Key);
    }
    std::sort(Names.begin(), Names.end(), CodeUnitLess);
    return Names;
}

/// Whether a container at Level may be entered; a refusal is logged.
bool WithinDepth(int32 Level)
{
    if (Level > TesselExtrasJson::MaxDepth)
    {
        TesselExtrasJson::LogTooDeep();
        return false;
    }
    return true;
}

bool AppendValue(const TSharedPtr<FJsonValue>& Json, int32 Level, FString& Out);

bool AppendObject(const FJsonObject& Object, int32 Level, FString& Out)
{
    const std::vector<const FString*> Names = SortedNames(Object);
    Out.AppendChar(TEXT('{'));
    for (size_t Index = 0; Index < Names.size(); ++Index)
    {
        if (Index > 0)
        {
            Out.AppendChar(TEXT(','));
        }
        AppendString(*Names[Index], Out);
        Out.AppendChar(TEXT(':'));
        if (!AppendValue(*Object.Values.Find(*Names[Index]), Level + 1, Out))
        {
            return false;
        }
    }
    Out.AppendChar(TEXT('}'));
    return true;
}

/// Json's canonical text, Json being at Level (the root is 1).
bool AppendValue(const TSharedPtr<FJsonValue>& Json, int32 Level, FString& Out)
{
    if (!Json.IsValid())
    {
        return false;
    }
    switch (Json->Type)
    {
        case EJson::Null:
            Out += TEXT("null");
            return true;
        case EJson::Boolean:
            Out += Json->AsBool() ? TEXT("true") : TEXT("false");
            return true;
        case EJson::String:
            AppendString(Json->AsString(), Out);
            return true;
        case EJson::Number:
        {
            const double Number = Json->AsNumber();
            if (!std::isfinite(Number))
            {
                return false;
            }
            TesselExtrasCanonical::AppendNumber(Number, Out);
            return true;
        }
        case EJson::Array:
        {
            if (!WithinDepth(Level))
            {
                return false;
            }
            Out.AppendChar(TEXT('['));
            const TArray<TSharedPtr<FJsonValue>>& Elements = Json->AsArray();
            for (int32 Index = 0; Index < Elements.Num(); ++Index)
            {
                if (Index > 0)
                {
                    Out.AppendChar(TEXT(','));
                }
                if (!AppendValue(Elements[Index], Level + 1, Out))
                {
                    return false;
                }
            }
            Out.AppendChar(TEXT(']'));
            return true;
        }
        case EJson::Object:
            return TesselExtrasJson::IsObject(Json) && WithinDepth(Level) &&
                   AppendObject(*Json->AsObject(), Level, Out);
        case EJson::None:
            break;
    }
    return false;
}

bool EqualValues(const TSharedPtr<FJsonValue>& A, const TSharedPtr<FJsonValue>& B, int32 Level)
{
    if (!A.IsValid() || !B.IsValid() || A->Type != B->Type)
    {
        return false;
    }
    switch (A->Type)
    {
        case EJson::Null:
            return true;
        case EJson::Boolean:
            return A->AsBool() == B->AsBool();
        case EJson::Number:
            return A->AsNumber() == B->AsNumber();
        case EJson::String:
            return A->AsString().Equals(B->AsString(), ESearchCase::CaseSensitive);
        case EJson::Array:
        {
            const TArray<TSharedPtr<FJsonValue>>& Left = A->AsArray();
            const TArray<TSharedPtr<FJsonValue>>& Right = B->AsArray();
            if (Left.Num() != Right.Num() || !WithinDepth(Level))
            {
                return false;
            }
            for (int32 Index = 0; Index < Left.Num(); ++Index)
            {
                if (!EqualValues(Left[Index], Right[Index], Level + 1))
                {
                    return false;
                }
            }
            return true;
        }
        case EJson::Object:
        {
            const TSharedPtr<FJsonObject>& Left = A->AsObject();
            const TSharedPtr<FJsonObject>& Right = B->AsObject();
            if (!Left.IsValid() || !Right.IsValid() || Left->Values.Num() != Right->Values.Num())
            {
                return false;
            }
            if (!TesselExtrasCanonical::SameNames(*Left, *Right) || !WithinDepth(Level))
            {
                return false;
            }
            for (const auto& Field : Left->Values)
            {
                if (!EqualValues(Field.Value, *Right->Values.Find(Field.Key), Level + 1))
                {
                    return false;
                }
            }
            return true;
        }
        case EJson::None:
            break;
    }
    return false;
}
} // namespace

namespace TesselExtrasCanonical
{
// Number must be finite, which AppendCanonical checks first. The choice between plain and exponent
// layout follows ECMAScript's number-to-string rules.
void AppendNumber(double Number, FString& Out)
{
    // Negative zero also compares equal to 0, so it is written without a sign.
    if (Number == 0)
    {
        Out.AppendChar(TEXT('0'));
        return;
    }
    if (Number < 0)
    {
        Out.AppendChar(TEXT('-'));
        Number = -Number;
    }
    const FDecimal Decimal = ShortestDecimal(Number);
    const int32 Count = Decimal.Count;
    const int32 Point = Decimal.PointPosition;
    // Whole numbers, filled with zeros up to the point: 1e20 has Count 1 and Point 21 and prints
    // as 1 and twenty zeros. 1e21 has Point 22 and falls through to the exponent form.
    if (Count <= Point && Point <= 21)
    {
        AppendDigits(Decimal, 0, Count, Out);
        AppendZeros(Point - Count, Out);
    }
    else if (0 < Point && Point <= 21)
    {
        // The point falls inside the digits: 123.45 has Count 5 and Point 3, giving 123, the
        // point, then 45.
        AppendDigits(Decimal, 0, Point, Out);
        Out.AppendChar(TEXT('.'));
        AppendDigits(Decimal, Point, Count, Out);
    }
    else if (-6 < Point && Point <= 0)
    {
        // Small fractions: 0.000001 has Point -5, so five zeros precede the 1. At 1e-7 Point is -6
        // and the exponent form takes over.
        Out += TEXT("0.");
        AppendZeros(-Point, Out);
        AppendDigits(Decimal, 0, Count, Out);
    }
    else
    {
        AppendDigits(Decimal, 0, 1, Out);
        if (Count > 1)
        {
            Out.AppendChar(TEXT('.'));
            AppendDigits(Decimal, 1, Count, Out);
        }
        // Undoes the shift made in ToDecimal, because one digit now stands before the point:
        // 1.5e-7 has Point -6 and exponent -7.
        const int32 Exponent = Point - 1;
        Out += Exponent < 0 ? TEXT("e-") : TEXT("e+");
        Out += FString::Printf(TEXT("%d"), Exponent < 0 ? -Exponent : Exponent);
    }
}

bool AppendCanonical(const TSharedPtr<FJsonValue>& Json, FString& Out)
{
    return AppendValue(Json, 1, Out);
}

bool DeepEquals(const TSharedPtr<FJsonValue>& A, const TSharedPtr<FJsonValue>& B)
{
    return EqualValues(A, B, 1);
}

bool SameNames(const FJsonObject& A, const FJsonObject& B)
{
    if (A.Values.Num() != B.Values.Num())
    {
        return false;
    }
    const std::vector<const FString*> LeftNames = SortedNames(A);
    const std::vector<const FString*> RightNames = SortedNames(B);
    for (size_t Index = 0; Index < LeftNames.size(); ++Index)
    {
        if (!LeftNames[Index]->Equals(*RightNames[Index], ESearchCase::CaseSensitive))
        {
            return false;
        }
    }
    return true;
}
} // namespace TesselExtrasCanonical
