// URI references, decimal numbers and characters for the schema validator.

#include "JsonSchemaText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace TesselJsonSchemaText
{
namespace
{
/// The five parts of a URI reference; a part that is absent differs from one that is empty.
struct FUriParts
{
    // The flags decide whether Recompose writes a delimiter: with bQuery set and Query empty, a
    // lone '?' is kept. Path has no flag because it is written whatever it holds.
    FString Scheme, Authority, Path, Query, Fragment;
    bool bScheme = false, bAuthority = false, bQuery = false, bFragment = false;
};

bool IsAsciiLetter(TCHAR Char)
{
    return (Char >= TEXT('a') && Char <= TEXT('z')) || (Char >= TEXT('A') && Char <= TEXT('Z'));
}

bool IsDigit(TCHAR Char)
{
    return Char >= TEXT('0') && Char <= TEXT('9');
}

// The index of the ':' that ends a scheme, or -1 if there is none. It is never 0, since the first
// character must be a letter. A '/' ahead of the colon rules a scheme out, so a/b:c gives -1.
int32 SchemeLength(const FString& Uri)
{
    if (Uri.Len() == 0 || !IsAsciiLetter(Uri[0]))
    {
        return -1;
    }
    for (int32 Index = 1; Index < Uri.Len(); ++Index)
    {
        const TCHAR Char = Uri[Index];
        if (Char == TEXT(':'))
        {
            return Index;
        }
        if (!IsAsciiLetter(Char) && !IsDigit(Char) && Char != TEXT('+') && Char != TEXT('-') &&
            Char != TEXT('.'))
        {
            return -1;
        }
    }
    return -1;
}

// Cuts from left to right, each part starting where the last one stopped, and accepts any text.
// a/b?c#d gives the path a/b, the query c and the fragment d.
FUriParts ParseUri(const FString& Uri)
{
    FUriParts Parts;
    int32 Position = 0;
    const int32 Scheme = SchemeLength(Uri);
    if (Scheme > 0)
    {
        Parts.bScheme = true;
        Parts.Scheme = Uri.Left(Scheme);
        Position = Scheme + 1;
    }
    // Returns the length of Uri when no stop character is found, so a last part simply runs to the
    // end.
    auto FindFrom = [&Uri](int32 Start, const TCHAR* Stops)
    {
        int32 Index = Start;
        while (Index < Uri.Len() && !std::char_traits<TCHAR>::find(
                                        Stops, std::char_traits<TCHAR>::length(Stops), Uri[Index]))
        {
            ++Index;
        }
        return Index;
    };
    if (Position + 1 < Uri.Len() && Uri[Position] == TEXT('/') && Uri[Position + 1] == TEXT('/'))
    {
        const int32 End = FindFrom(Position + 2, TEXT("/?#"));
        Parts.bAuthority = true;
        Parts.Authority = Uri.Mid(Position + 2, End - Position - 2);
        Position = End;
    }
    const int32 PathEnd = FindFrom(Position, TEXT("?#"));
    Parts.Path = Uri.Mid(Position, PathEnd - Position);
    Position = PathEnd;
    if (Position < Uri.Len() && Uri[Position] == TEXT('?'))
    {
        // Only '#' ends a query; a further '?' belongs to it.
        const int32 End = FindFrom(Position + 1, TEXT("#"));
        Parts.bQuery = true;
        Parts.Query = Uri.Mid(Position + 1, End - Position - 1);
        Position = End;
    }
    if (Position < Uri.Len() && Uri[Position] == TEXT('#'))
    {
        Parts.bFragment = true;
        Parts.Fragment = Uri.RightChop(Position + 1);
    }
    return Parts;
}

// Moves the path from Input to Output a segment at a time, so that ".." can take back the segment
// written last. Each turn shortens Input, which ends the loop.
FString RemoveDotSegments(const FString& Path)
{
    FString Input = Path;
    FString Output;
    while (Input.Len() > 0)
    {
        if (Input.StartsWith(TEXT("../"), ESearchCase::CaseSensitive))
        {
            Input = Input.RightChop(3);
        }
        else if (Input.StartsWith(TEXT("./"), ESearchCase::CaseSensitive))
        {
            Input = Input.RightChop(2);
        }
        else if (Input.StartsWith(TEXT("/./"), ESearchCase::CaseSensitive))
        {
            // Drops two of the three characters, as the second slash begins the next segment.
            Input = Input.RightChop(2);
        }
        else if (SameText(Input, TEXT("/.")))
        {
            Input = TEXT("/");
        }
        else if (Input.StartsWith(TEXT("/../"), ESearchCase::CaseSensitive) ||
                 SameText(Input, TEXT("/..")))
        {
            // With Output /a/b and Input /../c, Input becomes /c and Output /a. A bare /.. has
            // only three characters to drop and leaves "/". With nothing left to take back, Output
            // stays empty.
            Input = TEXT("/") + Input.RightChop(Input.Len() > 3 ? 4 : 3);
            int32 Slash = INDEX_NONE;
            Output = Output.FindLastChar(TEXT('/'), Slash) ? Output.Left(Slash) : FString();
        }
        else if (SameText(Input, TEXT(".")) || SameText(Input, TEXT("..")))
        {
            Input.Empty();
        }
        else
        {
            // A leading slash is taken along with its segment, so the search for the next slash
            // starts after it.
            int32 End = Input[0] == TEXT('/') ? 1 : 0;
            while (End < Input.Len() && Input[End] != TEXT('/'))
            {
                ++End;
            }
            Output += Input.Left(End);
            Input = Input.RightChop(End);
        }
    }
    return Output;
}

// The inverse of ParseUri: delimiters are not stored in the parts, so they are put back here
// according to the flags.
FString Recompose(const FUriParts& Parts)
{
    FString Uri;
    if (Parts.bScheme)
    {
        Uri += Parts.Scheme + TEXT(":");
    }
    if (Parts.bAuthority)
    {
        Uri += TEXT("//") + Parts.Authority;
    }
    Uri += Parts.Path;
    if (Parts.bQuery)
    {
        Uri += TEXT("?") + Parts.Query;
    }
    if (Parts.bFragment)
    {
        Uri += TEXT("#") + Parts.Fragment;
    }
    return Uri;
}

void AppendCodePoint(FString& Text, uint32 CodePoint)
{
    // Where TCHAR has 16 bits, a larger code point becomes a surrogate pair: 0x1F600 less 0x10000
    // is 0xF600, which gives 0xD83D and 0xDE00.
    if (sizeof(TCHAR) == 2 && CodePoint > 0xFFFF)
    {
        CodePoint -= 0x10000;
        Text.AppendChar(static_cast<TCHAR>(0xD800 + (CodePoint >> 10)));
        Text.AppendChar(static_cast<TCHAR>(0xDC00 + (CodePoint & 0x3FF)));
    }
    else
    {
        Text.AppendChar(static_cast<TCHAR>(CodePoint));
    }
}

int32 HexValue(TCHAR Char)
{
    if (IsDigit(Char))
    {
        return Char - TEXT('0');
    }
    if (Char >= TEXT('a') && Char <= TEXT('f'))
    {
        return Char - TEXT('a') + 10;
    }
    if (Char >= TEXT('A') && Char <= TEXT('F'))
    {
        return Char - TEXT('A') + 10;
    }
    return -1;
}

/// The digits and the power of ten of Number's shortest decimal text: Number = Digits * 10^Power.
void Decompose(double Number, FString& OutDigits, int32& OutPower)
{
    // Scientific form puts one digit before the point and always writes an exponent, so the search
    // for 'e' succeeds. Number has to be finite, and its sign is dropped.
    char Buffer[64];
    const std::to_chars_result Result = std::to_chars(
        Buffer, Buffer + sizeof(Buffer), std::fabs(Number), std::chars_format::scientific);
    *Result.ptr = '\0';
    const char* Exponent = std::strchr(Buffer, 'e');
    OutDigits.Empty();
    for (const char* Char = Buffer; Char < Exponent; ++Char)
    {
        if (*Char != '.')
        {
            OutDigits.AppendChar(static_cast<TCHAR>(*Char));
        }
    }
    // Each digit after the first moves the point by one: 0.25 is written 2.5e-01, so the digits
    // are 25 and the power is -1 - 1 = -2.
    OutPower = std::atoi(Exponent + 1) - (OutDigits.Len() - 1);
}
} // namespace

// Follows the reference resolution of RFC 3986: the first part present in Ref replaces that part
// of Base and those after it, while earlier parts come from Base.
FString ResolveUri(const FString& Base, const FString& Ref)
{
    const FUriParts R = ParseUri(Ref);
    FUriParts B = ParseUri(Base);
    FUriParts T;
    if (R.bScheme)
    {
        T = R;
        T.Path = RemoveDotSegments(R.Path);
    }
    else
    {
        if (R.bAuthority)
        {
            T.bAuthority = true;
            T.Authority = R.Authority;
            T.Path = RemoveDotSegments(R.Path);
            T.bQuery = R.bQuery;
            T.Query = R.Query;
        }
        else
        {
            if (R.Path.IsEmpty())
            {
                T.Path = B.Path;
                // Only an empty path lets the query of Base through, and only if Ref brings none
                // of its own.
                T.bQuery = R.bQuery || B.bQuery;
                T.Query = R.bQuery ? R.Query : B.Query;
            }
            else
            {
                if (R.Path[0] == TEXT('/'))
                {
                    T.Path = RemoveDotSegments(R.Path);
                }
                else
                {
                    // The reference replaces what follows the last slash of the base path: /a/b
                    // with c gives /a/c. An authority with no path needs a slash put in, or the
                    // two would run together.
                    int32 Slash = INDEX_NONE;
                    const FString Merged =
                        B.bAuthority && B.Path.IsEmpty()
                            ? TEXT("/") + R.Path
                            : (B.Path.FindLastChar(TEXT('/'), Slash) ? B.Path.Left(Slash + 1)
                                                                     : FString()) +
                                  R.Path;
                    T.Path = RemoveDotSegments(Merged);
                }
                T.bQuery = R.bQuery;
                T.Query = R.Query;
            }
            T.bAuthority = B.bAuthority;
            T.Authority = B.Authority;
        }
        T.bScheme = B.bScheme;
        T.Scheme = B.Scheme;
    }
    // The fragment comes from Ref alone, so an empty Ref gives Base without its fragment.
    T.bFragment = R.bFragment;
    T.Fragment = R.Fragment;
    return Recompose(T);
}

bool IsAbsoluteUri(const FString& Uri)
{
    return SchemeLength(Uri) > 0;
}

// Returns Uri up to the first '#', with the decoded rest in OutFragment. No '#' and nothing after
// '#' both leave OutFragment empty.
FString SplitFragment(const FString& Uri, FString& OutFragment)
{
    int32 Hash = INDEX_NONE;
    if (!Uri.FindChar(TEXT('#'), Hash))
    {
        OutFragment.Empty();
        return Uri;
    }
    if (!PercentDecode(Uri.RightChop(Hash + 1), OutFragment))
    {
        // A failed decode may leave part of its result behind, so it is overwritten with the text
        // as written.
        OutFragment = Uri.RightChop(Hash + 1);
    }
    return Uri.Left(Hash);
}

// Undoes %XX escapes, reading their bytes as UTF-8. Pending counts the continuation bytes still
// due. OutText is emptied before Text is read, so the two must be different strings, and after a
// false it may hold a partial result.
bool PercentDecode(const FString& Text, FString& OutText)
{
    OutText.Empty();
    uint32 CodePoint = 0;
    int32 Pending = 0;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        if (Text[Index] != TEXT('%'))
        {
            // An unescaped character cannot stand inside a multi-byte sequence.
            if (Pending != 0)
            {
                return false;
            }
            OutText.AppendChar(Text[Index]);
            continue;
        }
        if (Index + 2 >= Text.Len() || HexValue(Text[Index + 1]) < 0 ||
            HexValue(Text[Index + 2]) < 0)
        {
            return false;
        }
        const uint32 Byte =
            static_cast<uint32>(HexValue(Text[Index + 1]) * 16 + HexValue(Text[Index + 2]));
        Index += 2;
        if (Pending > 0)
        {
            if ((Byte & 0xC0) != 0x80)
            {
                return false;
            }
            // Each continuation byte adds six bits: %C3%A9 starts with 3, and 3 * 64 + 0x29 makes
            // 0xE9.
            CodePoint = (CodePoint << 6) | (Byte & 0x3F);
            if (--Pending == 0)
            {
                AppendCodePoint(OutText, CodePoint);
            }
            continue;
        }
        if (Byte < 0x80)
        {
            OutText.AppendChar(static_cast<TCHAR>(Byte));
        }
        else if ((Byte & 0xE0) == 0xC0)
        {
            CodePoint = Byte & 0x1F;
            Pending = 1;
        }
        else if ((Byte & 0xF0) == 0xE0)
        {
            CodePoint = Byte & 0x0F;
            Pending = 2;
        }
        else if ((Byte & 0xF8) == 0xF0)
        {
            CodePoint = Byte & 0x07;
            Pending = 3;
        }
        else
        {
            return false;
        }
    }
    // Text that ends in the middle of a sequence is a failure too.
    return Pending == 0;
}

FString FormatNumber(double Number)
{
    if (!std::isfinite(Number))
    {
        return std::isnan(Number) ? TEXT("NaN") : Number > 0 ? TEXT("Infinity") : TEXT("-Infinity");
    }
    char Buffer[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double. The byte held back leaves room for the terminator.
    const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer) - 1, Number);
    *Result.ptr = '\0';
    return FString(Buffer);
}

// Compares the numbers as their shortest decimal texts, not as binary fractions, so 0.3 counts as
// a multiple of 0.1. A divisor that is zero, negative or not finite gives false; the sign of Value
// does not matter.
bool IsMultipleOf(double Value, double Divisor)
{
    if (!std::isfinite(Value) || !std::isfinite(Divisor) || !(Divisor > 0))
    {
        return false;
    }
    // Zero is settled here, so the digit counts compared further down belong to nonzero numbers.
    if (Value == 0)
    {
        return true;
    }
    // Whole numbers below 2^53 are their decimal digits exactly, and fmod is exact: no digits
    // need writing out for the most common case, such as a count that must be a multiple of 50.
    constexpr double Exact = 9007199254740992.0;
    if (std::fabs(Value) < Exact && Divisor < Exact && std::floor(Value) == Value &&
        std::floor(Divisor) == Divisor)
    {
        return std::fmod(Value, Divisor) == 0;
    }
    FString ValueDigits, DivisorDigits;
    int32 ValuePower = 0, DivisorPower = 0;
    Decompose(Value, ValueDigits, ValuePower);
    Decompose(Divisor, DivisorDigits, DivisorPower);
    // Scaled to whole numbers: A = ValueDigits * 10^(ValuePower - Low), B likewise.
    const int32 Low = ValuePower < DivisorPower ? ValuePower : DivisorPower;
    const int32 DivisorZeros = DivisorPower - Low;
    const int32 DivisorLength = DivisorDigits.Len() + DivisorZeros;
    if (DivisorLength > 18)
    {
        // B has more digits than A can reach, or does not fit 64 bits: only a quotient of doubles
        // is left, exact enough at such sizes.
        if (ValueDigits.Len() + (ValuePower - Low) < DivisorLength)
        {
            return false;
        }
        const double Quotient = Value / Divisor;
        return std::isfinite(Quotient) && std::floor(Quotient) == Quotient;
    }
    uint64 B = 0;
    for (int32 Index = 0; Index < DivisorDigits.Len(); ++Index)
    {
        B = B * 10 + static_cast<uint64>(DivisorDigits[Index] - TEXT('0'));
    }
    for (int32 Zero = 0; Zero < DivisorZeros; ++Zero)
    {
        B *= 10;
    }
    // Long division that keeps only the remainder, so A itself never has to fit in 64 bits. B has
    // at most 18 digits, so Remainder * 10 + 9 stays below 10^19, which a uint64 holds.
    uint64 Remainder = 0;
    for (int32 Index = 0; Index < ValueDigits.Len(); ++Index)
    {
        Remainder = (Remainder * 10 + static_cast<uint64>(ValueDigits[Index] - TEXT('0'))) % B;
    }
    // Appends the zeros that scale A, stopping early because a remainder of 0 stays 0. For 150 and
    // 25, the digits leave 15 and the one zero makes 150, which leaves 0.
    for (int32 Zero = 0; Zero < ValuePower - Low && Remainder != 0; ++Zero)
    {
        Remainder = (Remainder * 10) % B;
    }
    return Remainder == 0;
}

// Adds to Out without clearing it, so a caller that reuses a buffer clears it first. A surrogate
// with no partner goes through as a value of its own.
void AppendCodePoints(const FString& Text, std::vector<uint32>& Out)
{
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        uint32 Char = static_cast<uint32>(Text[Index]);
        if (sizeof(TCHAR) == 2 && Char >= 0xD800 && Char <= 0xDBFF && Index + 1 < Text.Len() &&
            Text[Index + 1] >= 0xDC00 && Text[Index + 1] <= 0xDFFF)
        {
            // The increment inside the expression consumes the second half of the pair: 0xD83D and
            // 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            Char = 0x10000 + ((Char - 0xD800) << 10) + (Text[++Index] - 0xDC00);
        }
        Out.push_back(Char);
    }
}

// The number of values AppendCodePoints would add, found without building them: the length less
// one for each surrogate pair. Starting at 1 makes the look back valid.
int32 CountCodePoints(const FString& Text)
{
    int32 Count = Text.Len();
    if (sizeof(TCHAR) == 2)
    {
        for (int32 Index = 1; Index < Text.Len(); ++Index)
        {
            if (Text[Index] >= 0xDC00 && Text[Index] <= 0xDFFF && Text[Index - 1] >= 0xD800 &&
                Text[Index - 1] <= 0xDBFF)
            {
                --Count;
            }
        }
    }
    return Count;
}

// Escapes one token of a JSON Pointer in a single pass, so the '~' that replaces a slash is not
// escaped again: a/b~c becomes a~1b~0c.
FString EscapePointerToken(const FString& Token)
{
    FString Escaped;
    for (int32 Index = 0; Index < Token.Len(); ++Index)
    {
        if (Token[Index] == TEXT('~'))
        {
            Escaped += TEXT("~0");
        }
        else if (Token[Index] == TEXT('/'))
        {
            Escaped += TEXT("~1");
        }
        else
        {
            Escaped.AppendChar(Token[Index]);
        }
    }
    return Escaped;
}

// Compares code units, so case counts and nothing is normalised. Testing the lengths first keeps
// compare within both strings.
bool SameText(const FString& A, const FString& B)
{
    return A.Len() == B.Len() &&
           std::char_traits<TCHAR>::compare(*A, *B, static_cast<size_t>(A.Len())) == 0;
}
} // namespace TesselJsonSchemaText
