// Internationalized host names: Punycode (RFC 3492) both ways and the checks of IDNA2008 that a
// label's characters must pass (RFC 5891, 5892 and 5893). Character properties come from the
// engine's regular expressions, which know Unicode's, so no table is kept here.

#include "Internationalization/Regex.h"
#include "JsonSchemaText.h"

#include <vector>

namespace TesselJsonSchemaText
{
namespace
{
using FCodePoints = std::vector<uint32>;

// The parameters RFC 3492 sets for Punycode. Encoder, decoder and Adapt must share them, or a
// valid label would not encode back to itself in CheckIdnLabels.
constexpr uint32 Base = 36, TMin = 1, TMax = 26, Skew = 38, Damp = 700, InitialBias = 72,
                 InitialN = 128;

// Derives the next bias from the size of the last delta, so that the digit thresholds suit numbers
// of that size. The first delta is damped far more than later ones. For 745 with 6 points and
// bFirst, Delta becomes 745 / 700 = 1 and the result is 36 * 1 / 39 = 0.
uint32 Adapt(uint32 Delta, uint32 Points, bool bFirst)
{
    Delta = bFirst ? Delta / Damp : Delta / 2;
    Delta += Delta / Points;
    uint32 K = 0;
    while (Delta > ((Base - TMin) * TMax) / 2)
    {
        Delta /= Base - TMin;
        K += Base;
    }
    return K + (Base - TMin + 1) * Delta / (Delta + Skew);
}

// Letters of either case are 0 to 25 and the digits 26 to 35; anything else gives -1, which the
// decoder treats as an error.
int32 DigitValue(TCHAR Char)
{
    if (Char >= TEXT('a') && Char <= TEXT('z'))
    {
        return Char - TEXT('a');
    }
    if (Char >= TEXT('A') && Char <= TEXT('Z'))
    {
        return Char - TEXT('A');
    }
    if (Char >= TEXT('0') && Char <= TEXT('9'))
    {
        return Char - TEXT('0') + 26;
    }
    return -1;
}

TCHAR DigitChar(uint32 Digit)
{
    return static_cast<TCHAR>(Digit < 26 ? TEXT('a') + Digit : TEXT('0') + (Digit - 26));
}

bool PunycodeDecode(const FString& Encoded, FCodePoints& Out)
{
    Out.clear();
    int32 Basic = INDEX_NONE;
    if (!Encoded.FindLastChar(TEXT('-'), Basic))
    {
        Basic = 0;
    }
    for (int32 Index = 0; Index < Basic; ++Index)
    {
        if (Encoded[Index] >= 0x80)
        {
            return false;
        }
        Out.push_back(Encoded[Index]);
    }
    uint32 N = InitialN, I = 0, Bias = InitialBias;
    // With a hyphen at index 0 reading starts at the hyphen itself, which is no digit, so the text
    // fails.
    for (int32 In = Basic > 0 ? Basic + 1 : 0; In < Encoded.Len();)
    {
        const uint32 OldI = I;
        uint32 W = 1;
        for (uint32 K = Base;; K += Base)
        {
            if (In >= Encoded.Len())
            {
                return false;
            }
            const int32 Digit = DigitValue(Encoded[In++]);
            if (Digit < 0 || static_cast<uint64>(Digit) * W > 0x7FFFFFFF - I)
            {
                return false;
            }
            I += static_cast<uint32>(Digit) * W;
            // The threshold is K - Bias kept within 1 and 26, and a digit below it ends the
            // number. With Bias 72, K = 36 and 72 give 1 and K = 108 gives 26.
            const uint32 T = K <= Bias ? TMin : K >= Bias + TMax ? TMax : K - Bias;
            if (static_cast<uint32>(Digit) < T)
            {
                break;
            }
            if (static_cast<uint64>(W) * (Base - T) > 0x7FFFFFFF)
            {
                return false;
            }
            W *= Base - T;
        }
        const uint32 Count = static_cast<uint32>(Out.size()) + 1;
        Bias = Adapt(I - OldI, Count, OldI == 0);
        N += I / Count;
        I %= Count;
        if (N > 0x10FFFF)
        {
            return false;
        }
        Out.insert(Out.begin() + I, N);
        ++I;
    }
    return true;
}

// The inverse of PunycodeDecode: writes the ASCII characters first, then the others in rising
// order, with Delta counting the steps the decoder makes between insertions. The xn-- prefix is
// left to the caller.
FString PunycodeEncode(const FCodePoints& Input)
{
    FString Out;
    uint32 Basic = 0;
    for (uint32 Char : Input)
    {
        if (Char < 0x80)
        {
            Out.AppendChar(static_cast<TCHAR>(Char));
            ++Basic;
        }
    }
    if (Basic > 0)
    {
        Out.AppendChar(TEXT('-'));
    }
    uint32 N = InitialN, Delta = 0, Bias = InitialBias, Handled = Basic;
    while (Handled < Input.size())
    {
        uint32 M = 0x7FFFFFFF;
        for (uint32 Char : Input)
        {
            // Finds the smallest code point not yet written. One exists while Handled is below the
            // size, since all those under N are done.
            if (Char >= N && Char < M)
            {
                M = Char;
            }
        }
        // The decoder passes Handled + 1 places for each value of N. For bücher this is (252 -
        // 128) * 6 = 744, and the b before the ü adds one to make 745.
        Delta += (M - N) * (Handled + 1);
        N = M;
        for (uint32 Char : Input)
        {
            if (Char < N)
            {
                ++Delta;
            }
            if (Char != N)
            {
                continue;
            }
            uint32 Q = Delta;
            for (uint32 K = Base;; K += Base)
            {
                const uint32 T = K <= Bias ? TMin : K >= Bias + TMax ? TMax : K - Bias;
                if (Q < T)
                {
                    break;
                }
                Out.AppendChar(DigitChar(T + (Q - T) % (Base - T)));
                Q = (Q - T) / (Base - T);
            }
            Out.AppendChar(DigitChar(Q));
            Bias = Adapt(Delta, Handled + 1, Handled == Basic);
            Delta = 0;
            ++Handled;
        }
        // One more step takes the decoder from the last place of N to the first place of N + 1.
        ++Delta;
        ++N;
    }
    return Out;
}

FString ToText(const FCodePoints& Points)
{
    FString Text;
    for (uint32 Char : Points)
    {
        // Where TCHAR has 16 bits, a larger code point becomes a surrogate pair: 0x10400 gives
        // 0xD801 and 0xDC00.
        if (sizeof(TCHAR) == 2 && Char > 0xFFFF)
        {
            Text.AppendChar(static_cast<TCHAR>(0xD800 + ((Char - 0x10000) >> 10)));
            Text.AppendChar(static_cast<TCHAR>(0xDC00 + ((Char - 0x10000) & 0x3FF)));
        }
        else
        {
            Text.AppendChar(static_cast<TCHAR>(Char));
        }
    }
    return Text;
}

FCodePoints ToPoints(const FString& Text)
{
    FCodePoints Points;
    AppendCodePoints(Text, Points);
    return Points;
}

/// Whether the character has the properties of the ICU set Set (such as "\\p{M}").
bool Has(uint32 Char, const TCHAR* Set)
{
    // A pattern and a matcher are built on each call, which is costly next to a comparison, so
    // plain tests belong before it.
    const FRegexPattern Pattern(FString(TEXT("^")) + Set + TEXT("$"));
    FRegexMatcher Matcher(Pattern, ToText(FCodePoints{Char}));
    return Matcher.FindNext();
}

bool IsIn(uint32 Char, std::initializer_list<uint32> Set)
{
    for (uint32 Member : Set)
    {
        if (Char == Member)
        {
            return true;
        }
    }
    return false;
}

bool IsAsciiLetterOrDigit(uint32 Char)
{
    return (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') ||
           (Char >= '0' && Char <= '9');
}

/// The contextual rules of the characters that need them.
bool CheckContext(const FCodePoints& Label, size_t Index)
{
    const uint32 Char = Label[Index];
    // 0 stands for a missing neighbour, so a character at the edge of the label fails a rule that
    // needs one there.
    const uint32 Before = Index > 0 ? Label[Index - 1] : 0;
    const uint32 After = Index + 1 < Label.size() ? Label[Index + 1] : 0;
    switch (Char)
    {
        case 0x00B7:
            return Before == 'l' && After == 'l';
        case 0x0375:
            return After != 0 && Has(After, TEXT("\\p{Script=Greek}"));
        case 0x05F3:
        case 0x05F4:
            return Before != 0 && Has(Before, TEXT("\\p{Script=Hebrew}"));
        case 0x30FB:
            for (uint32 Other : Label)
            {
                // The character itself does not count, so a label made only of it fails.
                if (Other != 0x30FB &&
                    Has(Other, TEXT("[\\p{Script=Hiragana}\\p{Script=Katakana}\\p{Script=Han}]")))
                {
                    return true;
                }
            }
            return false;
        case 0x200D:
            return Before != 0 && Has(Before, TEXT("\\p{Canonical_Combining_Class=Virama}"));
        case 0x200C:
        {
            if (Before != 0 && Has(Before, TEXT("\\p{Canonical_Combining_Class=Virama}")))
            {
                return true;
            }
            // (L or D) T* ZWNJ T* (R or D), by joining type.
            int32 Left = static_cast<int32>(Index) - 1;
            // Left is signed so that it can run to -1; the return below tests both ends before it
            // reads the label there.
            while (Left >= 0 && Has(Label[Left], TEXT("\\p{Joining_Type=Transparent}")))
            {
                --Left;
            }
            size_t Right = Index + 1;
            while (Right < Label.size() && Has(Label[Right], TEXT("\\p{Joining_Type=Transparent}")))
            {
                ++Right;
            }
            return Left >= 0 && Right < Label.size() &&
                   Has(Label[Left],
                       TEXT("[\\p{Joining_Type=Left_Joining}\\p{Joining_Type=Dual_Joining}]")) &&
                   Has(Label[Right],
                       TEXT("[\\p{Joining_Type=Right_Joining}\\p{Joining_Type=Dual_Joining}]"));
        }
        default:
            return true;
    }
}

// The order of the tests matters: exceptions that are allowed, exceptions that are refused,
// characters that depend on context, and last the general categories.
bool CheckCharacters(const FCodePoints& Label)
{
    if (Label.empty() || Has(Label[0], TEXT("\\p{M}")))
    {
        return false;
    }
    bool bArabicIndic = false, bExtendedArabicIndic = false;
    for (size_t Index = 0; Index < Label.size(); ++Index)
    {
        const uint32 Char = Label[Index];
        bArabicIndic = bArabicIndic || (Char >= 0x0660 && Char <= 0x0669);
        bExtendedArabicIndic = bExtendedArabicIndic || (Char >= 0x06F0 && Char <= 0x06F9);
        // Must precede the category test, which would refuse 0x06FD, for one, as a symbol. ASCII
        // capitals pass here, while other capitals fail below.
        if (IsAsciiLetterOrDigit(Char) || Char == '-' ||
            IsIn(Char, {0x00DF, 0x03C2, 0x06FD, 0x06FE, 0x0F0B, 0x3007}))
        {
            continue;
        }
        if (IsIn(Char, {0x0640, 0x07FA, 0x302E, 0x302F, 0x3031, 0x3032, 0x3033, 0x3034, 0x3035,
                        0x303B}) ||
            Char < 0x80)
        {
            return false;
        }
        // Settled before the category test, which would refuse the joiners as format characters
        // whatever stands around them.
        if (IsIn(Char, {0x00B7, 0x0375, 0x05F3, 0x05F4, 0x30FB, 0x200C, 0x200D}))
        {
            if (!CheckContext(Label, Index))
            {
                return false;
            }
            continue;
        }
        if (Has(Char, TEXT("[\\p{Lu}\\p{Lt}\\p{Z}\\p{S}\\p{P}\\p{C}]")))
        {
            return false;
        }
    }
    // Each set of Arabic digits is fine alone, but one label may not mix them.
    return !(bArabicIndic && bExtendedArabicIndic);
}

/// The bidi rule for one label of a domain that has right-to-left characters.
bool CheckBidi(const FCodePoints& Label)
{
    // Turns a list of class names into one ICU set: "R AL" becomes
    // [\p{Bidi_Class=R}\p{Bidi_Class=AL}].
    auto Is = [](uint32 Char, const TCHAR* Classes)
    {
        FString Set = TEXT("[");
        for (const TCHAR* Class = Classes; *Class;)
        {
            const TCHAR* End = Class;
            while (*End && *End != TEXT(' '))
            {
                ++End;
            }
            Set += TEXT("\\p{Bidi_Class=") + FString(static_cast<int32>(End - Class), Class) +
                   TEXT("}");
            Class = *End ? End + 1 : End;
        }
        return Has(Char, *(Set + TEXT("]")));
    };
    // The first character fixes the direction, so a label starting with a digit fails. The label
    // must not be empty, which CheckIdnLabels has made sure of.
    const bool bRightToLeft = Is(Label[0], TEXT("R AL"));
    if (!bRightToLeft && !Is(Label[0], TEXT("L")))
    {
        return false;
    }
    size_t Last = Label.size();
    // Trailing nonspacing marks are skipped, as the rule for the end applies to the character
    // before them.
    while (Last > 1 && Is(Label[Last - 1], TEXT("NSM")))
    {
        --Last;
    }
    bool bEuropean = false, bArabic = false;
    for (size_t Index = 0; Index < Label.size(); ++Index)
    {
        const uint32 Char = Label[Index];
        if (bRightToLeft ? !Is(Char, TEXT("R AL AN EN ES CS ET ON BN NSM"))
                         : !Is(Char, TEXT("L EN ES CS ET ON BN NSM")))
        {
            return false;
        }
        bEuropean = bEuropean || Is(Char, TEXT("EN"));
        bArabic = bArabic || Is(Char, TEXT("AN"));
    }
    const uint32 End = Label[Last - 1];
    return bRightToLeft ? Is(End, TEXT("R AL EN AN")) && !(bEuropean && bArabic)
                        : Is(End, TEXT("L EN"));
}
} // namespace

// Decodes and checks each label by itself, then applies the bidi rule in a second pass, since one
// right-to-left label puts all labels of the name under it. Encoded labels are decoded even when
// bInternational is false.
bool CheckIdnLabels(const TArray<FString>& Labels, bool bInternational)
{
    std::vector<FCodePoints> Decoded;
    for (const FString& Label : Labels)
    {
        const bool bEncoded = Label.Len() >= 4 &&
                              (Label[0] == TEXT('x') || Label[0] == TEXT('X')) &&
                              (Label[1] == TEXT('n') || Label[1] == TEXT('N')) &&
                              Label[2] == TEXT('-') && Label[3] == TEXT('-');
        FCodePoints Points;
        if (bEncoded)
        {
            // An A-label: valid Punycode of a label beyond ASCII, which encodes back to itself.
            bool bBeyondAscii = false;
            if (!PunycodeDecode(Label.RightChop(4), Points))
            {
                return false;
            }
            for (uint32 Char : Points)
            {
                bBeyondAscii = bBeyondAscii || Char >= 0x80;
            }
            FString Again = TEXT("xn--") + PunycodeEncode(Points);
            // FString's == ignores case, so XN-- and capital digits still match the lower-case
            // text the encoder writes.
            if (!bBeyondAscii || !(Again == Label))
            {
                return false;
            }
        }
        else
        {
            Points = ToPoints(Label);
            bool bBeyondAscii = false;
            for (uint32 Char : Points)
            {
                bBeyondAscii = bBeyondAscii || Char >= 0x80;
            }
            // The limit of 63 holds for the encoded form, including the four characters of xn--.
            if (bBeyondAscii && (!bInternational || 4 + PunycodeEncode(Points).Len() > 63))
            {
                return false;
            }
        }
        // Hyphens in the third and fourth place are refused in decoded labels as well as in plain
        // ones.
        if (Points.size() >= 4 && Points[2] == '-' && Points[3] == '-')
        {
            return false;
        }
        if (Points.empty() || Points.front() == '-' || Points.back() == '-' ||
            !CheckCharacters(Points))
        {
            return false;
        }
        Decoded.push_back(Points);
    }
    bool bBidiDomain = false;
    for (const FCodePoints& Points : Decoded)
    {
        for (uint32 Char : Points)
        {
            // The comparison with 0x0590 spares lower code points the costly property lookup.
            bBidiDomain =
                bBidiDomain ||
                (Char >= 0x0590 &&
                 Has(Char, TEXT("[\\p{Bidi_Class=R}\\p{Bidi_Class=AL}\\p{Bidi_Class=AN}]")));
        }
    }
    for (const FCodePoints& Points : Decoded)
    {
        if (bBidiDomain && !CheckBidi(Points))
        {
            return false;
        }
    }
    return true;
}
} // namespace TesselJsonSchemaText
