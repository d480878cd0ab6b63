// The formatter behind FString::Printf. It gives exactly what C printf gives for the same
// conversions, but numbers are produced with std::to_chars (no locale, no stdio), which is what
// keeps "%.17g" cheap on the JSON writer's path.
#include "Containers/UnrealString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace FormatPrivate
{
namespace
{
// Widens byte by byte without decoding, which suits the ASCII that the number formatters produce.
// Text may be null when Count is 0, as it is for the missing prefix of strings and characters. The
// overload below takes wide text, so that AppendField can be written once for both.
void AppendNarrow(FString& Out, const char* Text, int32 Count)
{
    TArray<TCHAR>& Chars = Out.GetCharArray();
    const int32 OldLen = Out.Len();
    Chars.SetNumUninitialized(OldLen + Count + 1, false);
    TCHAR* Dest = Chars.GetData() + OldLen;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a
        // 16-bit value such as 0xFFE9.
        Dest[Index] = static_cast<unsigned char>(Text[Index]);
    }
    Dest[Count] = 0;
}

void AppendNarrow(FString& Out, const TCHAR* Text, int32 Count)
{
    Out.Append(Text, Count);
}

void AppendRepeated(FString& Out, TCHAR Char, int32 Count)
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Out.AppendChar(Char);
    }
}

/// One converted field: [spaces][prefix][zeros][body][spaces], padded to Width. The prefix (a
/// sign or "0x") stays in front of zero padding.
template <typename CharType>
void AppendField(FString& Out, const FSpec& Spec, bool bZeroPad, const char* Prefix,
                 int32 PrefixLen, int32 LeadingZeros, const CharType* Body, int32 BodyLen)
{
    // A field already as wide as Width or wider gets no padding and is never cut.
    const int32 Pad = std::max(0, Spec.Width - PrefixLen - LeadingZeros - BodyLen);
    if (!Spec.bLeftAlign && !bZeroPad)
    {
        AppendRepeated(Out, ' ', Pad);
    }
    AppendNarrow(Out, Prefix, PrefixLen);
    // Left alignment overrides zero padding, as zeros on the right would change the number.
    // "%+06d" with 42 has a Pad of 3 and gives "+00042"; "%-6d" gives "42" and four spaces.
    AppendRepeated(Out, '0', LeadingZeros + (bZeroPad && !Spec.bLeftAlign ? Pad : 0));
    AppendNarrow(Out, Body, BodyLen);
    if (Spec.bLeftAlign)
    {
        AppendRepeated(Out, ' ', Pad);
    }
}

/// The argument's bits as the integer of Size bytes that C would read for the conversion.
uint64 Truncate(uint64 Bits, int32 Size)
{
    // Eight bytes are handled apart because shifting a 64-bit value by 64 is undefined.
    return Size == 8 ? Bits : Bits & ((1ull << (8 * Size)) - 1);
}

int64 SignExtend(uint64 Bits, int32 Size)
{
    const int32 Unused = 64 - 8 * Size;
    // The value's own sign bit is moved to the top and the arithmetic shift back copies it down.
    // With Size 1, 0xFF becomes -1 and 0x7F stays 127. Higher bits fall off, so Bits need not be
    // truncated first.
    return static_cast<int64>(Bits << Unused) >> Unused;
}

void FormatInteger(FString& Out, const FSpec& Spec, uint64 Bits)
{
    const int32 Size = IntegerSize(Spec.Length);
    const bool bSigned = Spec.Conversion == 'd' || Spec.Conversion == 'i';
    uint64 Magnitude = Truncate(Bits, Size);
    // Two characters are enough: a sign comes only with the signed conversions and "0x" only with
    // hexadecimal, so the two never meet.
    char Prefix[2];
    int32 PrefixLen = 0;
    if (bSigned)
    {
        const int64 Value = SignExtend(Bits, Size);
        // Negating as unsigned also works for the smallest int64, whose magnitude has no signed
        // counterpart.
        Magnitude = Value < 0 ? 0 - static_cast<uint64>(Value) : static_cast<uint64>(Value);
        if (Value < 0 || Spec.bPlusSign || Spec.bSpaceSign)
        {
            Prefix[PrefixLen++] = Value < 0 ? '-' : (Spec.bPlusSign ? '+' : ' ');
        }
    }
    const bool bHex = Spec.Conversion == 'x' || Spec.Conversion == 'X';
    const int32 Base = bHex ? 16 : (Spec.Conversion == 'o' ? 8 : 10);
    // The longest case is a 64-bit value in octal, which takes 22 digits.
    char Digits[24];
    int32 DigitLen = static_cast<int32>(
        std::to_chars(Digits, Digits + sizeof(Digits), Magnitude, Base).ptr - Digits);
    if (Spec.Conversion == 'X')
    {
        for (int32 Index = 0; Index < DigitLen; ++Index)
        {
            Digits[Index] =
                Digits[Index] >= 'a' ? static_cast<char>(Digits[Index] - 32) : Digits[Index];
        }
    }
    // In C an explicit precision of zero prints the value zero as no digits at all; the field may
    // still have a sign and padding.
    if (Spec.Precision == 0 && Magnitude == 0)
    {
        DigitLen = 0;
    }
    int32 LeadingZeros = std::max(0, Spec.Precision - DigitLen);
    if (Spec.bAlternate)
    {
        // The octal form guarantees a leading zero but adds none if one is there: 8 gives "010"
        // and 0 gives "0". With a precision of zero the value 0 has lost its digit above and gets
        // it back here.
        if (Spec.Conversion == 'o' && LeadingZeros == 0 && (DigitLen == 0 || Digits[0] != '0'))
        {
            LeadingZeros = 1;
        }
        else if (bHex && Magnitude != 0)
        {
            Prefix[PrefixLen++] = '0';
            Prefix[PrefixLen++] = static_cast<char>(Spec.Conversion);
        }
    }
    // A given precision switches zero padding off, as in C: "%08.3d" with 5 is five spaces and
    // then "005".
    AppendField(Out, Spec, Spec.bZeroPad && Spec.Precision < 0, Prefix, PrefixLen, LeadingZeros,
                Digits, DigitLen);
}

/// The alternate form ('#') keeps trailing zeros and the decimal point, which std::to_chars
/// cannot do; it is rare enough to leave to the C library.
void FormatFloatAlternate(FString& Out, const FSpec& Spec, double Value)
{
    std::string Format = "%#";
    Format += Spec.bLeftAlign ? "-" : "";
    Format += Spec.bPlusSign ? "+" : "";
    Format += Spec.bSpaceSign ? " " : "";
    Format += Spec.bZeroPad ? "0" : "";
    Format += "*.*";
    Format += static_cast<char>(Spec.Conversion);
    const int32 Width = std::max(Spec.Width, 0);
    // The first call only measures. The buffer then takes one byte more for the terminator
    // snprintf writes, and that byte is not appended to Out. Width and precision travel as
    // arguments through "*.*"; a negative precision counts as not given.
    const int Needed = std::snprintf(nullptr, 0, Format.c_str(), Width, Spec.Precision, Value);
    std::string Text(static_cast<SIZE_T>(Needed) + 1, '\0');
    std::snprintf(Text.data(), Text.size(), Format.c_str(), Width, Spec.Precision, Value);
    AppendNarrow(Out, Text.data(), Needed);
}

void FormatFloat(FString& Out, const FSpec& Spec, double Value)
{
    if (Spec.bAlternate)
    {
        FormatFloatAlternate(Out, Spec, Value);
        return;
    }
    const TCHAR Conversion = Spec.Conversion;
    const bool bUpper = Conversion == 'F' || Conversion == 'E' || Conversion == 'G';
    char Prefix[1];
    int32 PrefixLen = 0;
    // The sign bit is tested rather than Value < 0, so that negative zero keeps its minus. The
    // body is then made from the magnitude and never brings a second sign.
    if (std::signbit(Value) || Spec.bPlusSign || Spec.bSpaceSign)
    {
        Prefix[PrefixLen++] = std::signbit(Value) ? '-' : (Spec.bPlusSign ? '+' : ' ');
    }
    const double Magnitude = std::fabs(Value);
    if (!std::isfinite(Magnitude))
    {
        const char* Body =
            std::isinf(Magnitude) ? (bUpper ? "INF" : "inf") : (bUpper ? "NAN" : "nan");
        // Infinity and NaN are padded with spaces even if zeros were asked for: "%05f" gives two
        // spaces and "inf".
        AppendField(Out, Spec, false, Prefix, PrefixLen, 0, Body, 3);
        return;
    }
    const int32 Precision = Spec.Precision < 0 ? 6 : Spec.Precision;
    const std::chars_format Style =
        Conversion == 'f' || Conversion == 'F'
            ? std::chars_format::fixed
            : (Conversion == 'e' || Conversion == 'E' ? std::chars_format::scientific
                                                      : std::chars_format::general);
    // Fixed notation of the largest double has 309 digits before the point.
    const SIZE_T Needed = 330 + static_cast<SIZE_T>(Precision);
    // Precisions up to 182 fit here (330 + 182 = 512), so ordinary numbers need no heap buffer.
    // Heap must outlive Buffer, which may point into it.
    char Stack[512];
    std::string Heap;
    char* Buffer = Stack;
    if (Needed > sizeof(Stack))
    {
        Heap.resize(Needed);
        Buffer = Heap.data();
    }
    const std::to_chars_result Result =
        std::to_chars(Buffer, Buffer + Needed, Magnitude, Style, Precision);
    check(Result.ec == std::errc());
    const int32 BodyLen = static_cast<int32>(Result.ptr - Buffer);
    if (bUpper)
    {
        for (int32 Index = 0; Index < BodyLen; ++Index)
        {
            // The exponent mark is the only letter a finite number can contain here.
            Buffer[Index] = Buffer[Index] == 'e' ? 'E' : Buffer[Index];
        }
    }
    AppendField(Out, Spec, Spec.bZeroPad, Prefix, PrefixLen, 0, Buffer, BodyLen);
}

void FormatChar(FString& Out, const FSpec& Spec, uint64 Bits)
{
    const uint32 Code = static_cast<uint32>(Bits);
    TCHAR Units[2] = {static_cast<TCHAR>(Code), 0};
    int32 Count = 1;
    if (Code > 0x10FFFF)
    {
        Units[0] = 0xFFFD;
    }
    else if (Code >= 0x10000)
    {
        // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
        // 0x200, give DE00. Both units count towards the field's width.
        Units[0] = static_cast<TCHAR>(0xD800 + ((Code - 0x10000) >> 10));
        Units[1] = static_cast<TCHAR>(0xDC00 + ((Code - 0x10000) & 0x3FF));
        Count = 2;
    }
    AppendField(Out, Spec, false, nullptr, 0, 0, Units, Count);
}

void FormatString(FString& Out, const FSpec& Spec, const TCHAR* String)
{
    if (!String)
    {
        String = TEXT("(null)");
    }
    // With a precision the text need not be terminated within it, as in C.
    int32 Count = 0;
    while ((Spec.Precision < 0 || Count < Spec.Precision) && String[Count])
    {
        ++Count;
    }
    AppendField(Out, Spec, false, nullptr, 0, 0, String, Count);
}
} // namespace

void AppendFormatted(FString& Out, const TCHAR* Format, const FArg* Args, int32 NumArgs,
                     bool bCheck)
{
    // Format and the string arguments must not point into Out, whose storage can move while they
    // are still being read. With bCheck false the caller answers for the format matching Args,
    // because nothing below compares Next with NumArgs or looks at an argument's type.
    check(Format != nullptr);
    if (bCheck)
    {
        const EError Error =
            Validate(Format, NumArgs, [Args](int32 Index) { return Args[Index].Type; });
        checkf(Error == EError::None, TEXT("Format does not match its arguments: \"%s\""), Format);
    }
    // Shared by all fields, so arguments are consumed strictly from left to right: width, then
    // precision, then the value. "%*.*f" takes three.
    int32 Next = 0;
    const EError Error = ForEachPiece(
        Format,
        [&Out](const TCHAR* Begin, const TCHAR* End)
        { Out.Append(Begin, static_cast<int32>(End - Begin)); },
        [&](const FSpec& Parsed)
        {
            FSpec Spec = Parsed;
            if (Spec.bStarWidth)
            {
                // A negative width from the arguments means left alignment, as in C.
                const int32 Width = static_cast<int32>(Args[Next++].Bits);
                Spec.bLeftAlign = Spec.bLeftAlign || Width < 0;
                // The smallest int32 cannot be negated, so it is replaced by the largest. With
                // "%*d", -8 and 42 give "42" followed by six spaces.
                Spec.Width = Width < 0 ? (Width == MIN_int32 ? MAX_int32 : -Width) : Width;
            }
            if (Spec.bStarPrecision)
            {
                const int32 Precision = static_cast<int32>(Args[Next++].Bits);
                // A negative precision counts as none given, which the formatters recognise by a
                // value below zero.
                Spec.Precision = Precision < 0 ? -1 : Precision;
            }
            const FArg& Arg = Args[Next++];
            if (Spec.Conversion == 's')
            {
                FormatString(Out, Spec, Arg.String);
            }
            else if (Spec.Conversion == 'c')
            {
                FormatChar(Out, Spec, Arg.Bits);
            }
            else if (IsFloatConversion(Spec.Conversion))
            {
                FormatFloat(Out, Spec, Arg.Float);
            }
            else
            {
                FormatInteger(Out, Spec, Arg.Bits);
            }
            return EError::None;
        });
    check(Error == EError::None);
}
} // namespace FormatPrivate
