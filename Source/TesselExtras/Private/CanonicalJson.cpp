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
/// The significant digits and decimal exponent of a positive finite number written with
/// Precision significant digits, correctly rounded (Value = 0.D1D2... x 10^PointPosition), and
/// whether they read back as Value. The C library's conversions are correctly rounded, so the
/// first precision that reads back gives the shortest digits, and among those the closest.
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

// A false result has two forms. If formatting fails, Out is untouched; if the digits merely do not
// read back, Out still holds them and the caller's next, higher precision overwrites them.
bool ToDecimal(double Value, int32 Precision, FDecimal& Out)
{
    char Text[48];
    // The precision of %e counts digits after the separator, hence the minus one. At 17 digits the
    // longest text, with a three-digit negative exponent, is 23 characters.
    const int Written = std::snprintf(Text, sizeof(Text), "%.*e", Precision - 1, Value);
    if (Written <= 0 || Written >= static_cast<int>(sizeof(Text)))
    {
        return false;
    }
    // "d.ddde+x": the decimal separator follows the locale, so digits are picked out, not parsed.
    Out.Count = 0;
    const char* Cursor = Text;
    // Stopping at the 'e' keeps the exponent's own digits out of the significant digits.
    for (; *Cursor && *Cursor != 'e'; ++Cursor)
    {
        if (*Cursor >= '0' && *Cursor <= '9')
        {
            Out.Digits[Out.Count++] = *Cursor;
        }
    }
    // printf puts the point after the first digit while FDecimal puts it before, so the exponent
    // grows by one: 5e-07 gives -6.
    Out.PointPosition = *Cursor == 'e' ? std::atoi(Cursor + 1) + 1 : 1;
    // Text is read back whole, under the same locale that wrote it, so its separator is understood
    // whatever character it is.
    return std::strtod(Text, nullptr) == Value;
}

// Value must be positive and finite; AppendNumber has already dealt with zero and the sign.
FDecimal ShortestDecimal(double Value)
{
    FDecimal Decimal;
    if (Value >= DBL_MIN)
    {
        // Any decimal of at most 15 digits that reads back as a normal double is what rounding
        // the double to 15 digits gives, trailing zeros aside; beyond that 16 or 17 digits.
        for (int32 Precision = 15; Precision <= 17; ++Precision)
        {
            // For 0.1 + 0.2, 15 and 16 digits both read back as 0.3, a different double, so the
            // loop goes on to 17 and gets 30000000000000004.
            if (ToDecimal(Value, Precision, Decimal))
            {
                break;
            }
        }
        // Starting at 15 digits pads short numbers: 100 arrives as a 1 and fourteen zeros.
        // Dropping them leaves 1 with PointPosition still 3, and at least one digit is kept.
        while (Decimal.Count > 1 && Decimal.Digits[Decimal.Count - 1] == '0')
        {
            --Decimal.Count;
        }
        return Decimal;
    }
    // Subnormal numbers have fewer significant bits, so every precision is tried from one.
    for (int32 Precision = 1; Precision <= 17; ++Precision)
    {
        // The smallest subnormal reads back from the single digit 5 (5e-324), whereas 15 digits
        // would give 494065645841247. No zeros need trimming here, since a trailing zero would
        // mean a shorter precision had already succeeded.
        if (ToDecimal(Value, Precision, Decimal))
        {
            break;
        }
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

bool AppendObject(const FJsonObject& Object, FString& Out)
{
    // Sorting pointers avoids copying the keys. They point into Object.Values, which must stay
    // unchanged until the loop below is done.
    std::vector<const FString*> Keys;
    Keys.reserve(static_cast<size_t>(Object.Values.Num()));
    for (const auto& Field : Object.Values)
    {
        Keys.push_back(&Field.Key);
    }
    std::sort(Keys.begin(), Keys.end(), CodeUnitLess);
    Out.AppendChar(TEXT('{'));
    for (size_t Index = 0; Index < Keys.size(); ++Index)
    {
        if (Index > 0)
        {
            Out.AppendChar(TEXT(','));
        }
        AppendString(*Keys[Index], Out);
        Out.AppendChar(TEXT(':'));
        // The key was taken from this same map, so Find has an entry to return. The call recurses
        // through AppendCanonical for nested values, and a failure at any depth ends the whole
        // write.
        if (!TesselExtrasCanonical::AppendCanonical(*Object.Values.Find(*Keys[Index]), Out))
        {
            return false;
        }
    }
    Out.AppendChar(TEXT('}'));
    return true;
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

// On false, Out keeps whatever was appended before the failure, such as an opening bracket and
// earlier elements, so a caller must discard it.
bool AppendCanonical(const TSharedPtr<FJsonValue>& Json, FString& Out)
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
            // JSON has no form for NaN or infinity, so one such number makes the whole document
            // fail.
            if (!std::isfinite(Number))
            {
                return false;
            }
            AppendNumber(Number, Out);
            return true;
        }
        case EJson::Array:
        {
            Out.AppendChar(TEXT('['));
            const TArray<TSharedPtr<FJsonValue>>& Elements = Json->AsArray();
            for (int32 Index = 0; Index < Elements.Num(); ++Index)
            {
                if (Index > 0)
                {
                    Out.AppendChar(TEXT(','));
                }
                if (!AppendCanonical(Elements[Index], Out))
                {
                    return false;
                }
            }
            Out.AppendChar(TEXT(']'));
            return true;
        }
        case EJson::Object:
            // The short circuit matters: the object is dereferenced only once IsObject has
            // accepted the value.
            return TesselExtrasJson::IsObject(Json) && AppendObject(*Json->AsObject(), Out);
        case EJson::None:
            break;
    }
    return false;
}

// An unset pointer equals nothing, not even another unset pointer; a JSON null is a set value of
// type Null and does equal another.
bool DeepEquals(const TSharedPtr<FJsonValue>& A, const TSharedPtr<FJsonValue>& B)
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
            // Plain double comparison, so 0 equals -0, in line with both being written as 0, and
            // NaN does not equal itself.
            return A->AsNumber() == B->AsNumber();
        case EJson::String:
            // Case sensitivity is requested explicitly because FString's == operator ignores case.
            return A->AsString().Equals(B->AsString(), ESearchCase::CaseSensitive);
        case EJson::Array:
        {
            const TArray<TSharedPtr<FJsonValue>>& Left = A->AsArray();
            const TArray<TSharedPtr<FJsonValue>>& Right = B->AsArray();
            if (Left.Num() != Right.Num())
            {
                return false;
            }
            for (int32 Index = 0; Index < Left.Num(); ++Index)
            {
                if (!DeepEquals(Left[Index], Right[Index]))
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
            // With equal field counts, looking up each left field on the right is enough, and no
            // second pass in the other direction is made. Field order plays no part, unlike
            // element order in arrays.
            if (!Left.IsValid() || !Right.IsValid() || Left->Values.Num() != Right->Values.Num())
            {
                return false;
            }
            for (const auto& Field : Left->Values)
            {
                const TSharedPtr<FJsonValue>* Other = Right->Values.Find(Field.Key);
                if (!Other || !DeepEquals(Field.Value, *Other))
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
} // namespace TesselExtrasCanonical
