// ECMAScript patterns (with the "u" flag, as schemas use them) rewritten for ICU, whose syntax is
// close but not the same: \d, \w, \s, \b and '.' are ASCII or ECMAScript sets here, '$' does not
// match before a final line break, and escapes that ICU knows but ECMAScript refuses (\a, \e, \Z,
// possessive quantifiers, lone braces) make the pattern invalid instead of changing its meaning.
// The rewrite only emits constructs both agree on, so the engine's matcher sees no surprises.

#include "JsonSchemaText.h"

namespace TesselJsonSchemaText
{
namespace
{
// The sets up to NotSpaceSet are inserted both on their own and inside a class, so each has to be
// a complete bracketed set. ICU reads a set within a set as a union: [\dx] becomes [[0-9]\x{78}].
const TCHAR* const DigitSet = TEXT("[0-9]");
const TCHAR* const NotDigitSet = TEXT("[^0-9]");
const TCHAR* const WordSet = TEXT("[0-9A-Za-z_]");
const TCHAR* const NotWordSet = TEXT("[^0-9A-Za-z_]");
// Has to list the same characters as NotSpaceSet below. If only one of them is edited, \s and \S
// stop being complements, and a character could match both or neither.
const TCHAR* const SpaceSet = TEXT("[\\x{9}-\\x{D}\\x{20}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}"
                                   "\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
const TCHAR* const NotSpaceSet = TEXT("[^\\x{9}-\\x{D}\\x{20}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}"
                                      "\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");

// Reads the source once from left to right and appends the ICU form to Out as it goes; the first
// invalid construct ends the run with false. For example, ^\d{2,}?$ becomes ^[0-9]{2,}?\z. The
// object serves one run only, because Position, Out and the group data are never reset. It keeps a
// reference to the pattern, not a copy, so the pattern must outlive it.
class FTranslator
{
public:
    explicit FTranslator(const FString& InSource) : Source(InSource) {}

    // OutIcu is written only on success; after false it still holds what the caller put there.
    bool Run(FString& OutIcu)
    {
        // Has to come before the main loop, because ReadEscape checks back references against the
        // groups of the whole pattern, including those that open further to the right.
        CountGroups();
        // Pushed at '(' and popped at ')', so its size is also the nesting depth, which is how
        // unbalanced parentheses are noticed.
        TArray<bool> Quantifiable; // of each open group
        // True while the item just written may be repeated. It starts false because a pattern
        // cannot begin with a quantifier, and every branch below that writes something has to set
        // it.
        bool bCanQuantify = false;
        while (Position < Source.Len())
        {
            const uint32 Char = Next();
            switch (Char)
            {
                case '|':
                    Out += TEXT("|");
                    // A new alternative has nothing to repeat yet, so a|* fails at the '*'.
                    bCanQuantify = false;
                    break;
                case '^':
                    Out += TEXT("^");
                    // An anchor matches a position, not a character, so ^* is refused.
                    bCanQuantify = false;
                    break;
                case '$':
                    Out += TEXT("\\z");
                    bCanQuantify = false;
                    break;
                case '(':
                {
                    bool bGroupQuantifiable = true;
                    if (Peek() == '?')
                    {
                        ++Position;
                        const uint32 Kind = Next();
                        if (Kind == ':' || Kind == '=' || Kind == '!')
                        {
                            Out += TEXT("(?");
                            Out.AppendChar(static_cast<TCHAR>(Kind));
                            // Only the plain group may be repeated: (?:a)* is accepted, while
                            // (?=a)* and (?!a)* are not.
                            bGroupQuantifiable = Kind == ':';
                        }
                        else if (Kind == '<' && (Peek() == '=' || Peek() == '!'))
                        {
                            // After (?< the next character decides: '=' or '!' makes it a
                            // lookbehind, anything else starts a group name. This test has to come
                            // before the one for names.
                            Out += TEXT("(?<");
                            Out.AppendChar(static_cast<TCHAR>(Next()));
                            bGroupQuantifiable = false;
                        }
                        else if (Kind == '<')
                        {
                            FString Name;
                            if (!ReadGroupName(Name))
                            {
                                return false;
                            }
                            Out += TEXT("(?<") + Name + TEXT(">");
                        }
                        else
                        {
                            return false;
                        }
                    }
                    else
                    {
                        Out += TEXT("(");
                    }
                    Quantifiable.Add(bGroupQuantifiable);
                    // Right after the opening parenthesis there is nothing to repeat, so (*a) is
                    // refused. The group's own answer waits on the stack until its ')'.
                    bCanQuantify = false;
                    break;
                }
                case ')':
                    if (Quantifiable.Num() == 0)
                    {
                        return false;
                    }
                    Out += TEXT(")");
                    // Restores the answer stored at the matching '(', whatever the last item
                    // inside the group was.
                    bCanQuantify = Quantifiable.Pop();
                    break;
                case '*':
                case '+':
                case '?':
                    if (!bCanQuantify)
                    {
                        return false;
                    }
                    Out.AppendChar(static_cast<TCHAR>(Char));
                    TakeLazy();
                    // One quantifier cannot follow another. This is what refuses a** and the
                    // possessive a*+, after TakeLazy has already taken the '?' of a lazy a*?.
                    bCanQuantify = false;
                    break;
                case '{':
                {
                    FString Quantifier;
                    if (!bCanQuantify || !ReadBraces(Quantifier))
                    {
                        return false;
                    }
                    Out += Quantifier;
                    TakeLazy();
                    bCanQuantify = false;
                    break;
                }
                case '}':
                case ']':
                    return false;
                case '.':
                    // Leaves out the four ECMAScript line terminators: line feed, carriage return,
                    // U+2028 and U+2029.
                    Out += TEXT("[^\\x{A}\\x{D}\\x{2028}\\x{2029}]");
                    bCanQuantify = true;
                    break;
                case '[':
                    if (!ReadClass())
                    {
                        return false;
                    }
                    bCanQuantify = true;
                    break;
                case '\\':
                    if (!ReadEscape(bCanQuantify))
                    {
                        return false;
                    }
                    break;
                default:
                    AppendLiteral(Char);
                    bCanQuantify = true;
                    break;
            }
        }
        // Some '(' was never closed.
        if (Quantifiable.Num() != 0)
        {
            return false;
        }
        OutIcu = Out;
        return true;
    }

private:
    const FString& Source;
    int32 Position = 0;
    FString Out;
    int32 GroupCount = 0;
    TArray<FString> GroupNames;

    // Looks at one code unit without moving. The 0 it returns past the end equals none of the
    // syntax characters, so most tests need no check of their own for the end; loops that run
    // until a closing character still have to compare Position with the length.
    uint32 Peek(int32 Ahead = 0) const
    {
        return Position + Ahead < Source.Len() ? static_cast<uint32>(Source[Position + Ahead]) : 0;
    }

    /// The next code point (a UTF-16 pair as one).
    uint32 Next()
    {
        // Takes a character without testing for the end, so Position must be below Source.Len()
        // here.
        uint32 Char = static_cast<uint32>(Source[Position++]);
        // Only a 16-bit TCHAR stores such characters as pairs. The units D83D DE00 give 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A high surrogate with no low one after it is returned as
        // it is.
        if (sizeof(TCHAR) == 2 && Char >= 0xD800 && Char <= 0xDBFF && Position < Source.Len())
        {
            const uint32 Low = static_cast<uint32>(Source[Position]);
            if (Low >= 0xDC00 && Low <= 0xDFFF)
            {
                ++Position;
                Char = 0x10000 + ((Char - 0xD800) << 10) + (Low - 0xDC00);
            }
        }
        return Char;
    }

    // Digits count only after the first character, so a1 is a name and 1a is not.
    static bool IsIdentifierCharacter(uint32 Char, bool bFirst)
    {
        const bool bLetter = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') ||
                             Char == '_' || Char == '$' || Char > 0x7F;
        return bLetter || (!bFirst && Char >= '0' && Char <= '9');
    }

    // The braces end the number, so a digit that follows stays separate: a line feed and then 1
    // gives \x{A}1.
    static void AppendCode(FString& Text, uint32 Char)
    {
        Text += FString::Printf(TEXT("\\x{%X}"), Char);
    }

    // Writes all but ASCII letters and digits as code points, so that no character taken literally
    // here can act as syntax in ICU. A '-' becomes \x{2D}.
    void AppendLiteral(uint32 Char)
    {
        const bool bPlain = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') ||
                            (Char >= '0' && Char <= '9');
        if (bPlain)
        {
            Out.AppendChar(static_cast<TCHAR>(Char));
        }
        else
        {
            AppendCode(Out, Char);
        }
    }

    void TakeLazy()
    {
        if (Peek() == '?')
        {
            ++Position;
            Out += TEXT("?");
        }
    }

    /// Counts the capturing groups and their names, for back references.
    void CountGroups()
    {
        bool bInClass = false;
        for (int32 Index = 0; Index < Source.Len(); ++Index)
        {
            const TCHAR Char = Source[Index];
            if (Char == TEXT('\\'))
            {
                // Skips the escaped character, so \( opens no group and \] does not close a class.
                ++Index;
            }
            else if (bInClass)
            {
                // Parentheses inside a class are literal and must not be counted. An opening
                // bracket in there does not nest either, which agrees with ReadClass.
                bInClass = Char != TEXT(']');
            }
            else if (Char == TEXT('['))
            {
                bInClass = true;
            }
            else if (Char == TEXT('('))
            {
                // A '(' without '?' captures, and so does (?<name>, while (?:, the lookaheads and
                // the lookbehinds do not. (a)(?:b)(?<n>c) gives a count of 2 and the single name
                // n.
                const bool bQuestion = Index + 1 < Source.Len() && Source[Index + 1] == TEXT('?');
                if (!bQuestion)
                {
                    ++GroupCount;
                }
                else if (Index + 3 < Source.Len() && Source[Index + 2] == TEXT('<') &&
                         Source[Index + 3] != TEXT('=') && Source[Index + 3] != TEXT('!'))
                {
                    ++GroupCount;
                    int32 End = Index + 3;
                    while (End < Source.Len() && Source[End] != TEXT('>'))
                    {
                        ++End;
                    }
                    // Without a '>' the rest of the pattern is stored as the name. This does no
                    // harm, since ReadGroupName refuses such a pattern in the main pass.
                    GroupNames.Add(Source.Mid(Index + 3, End - Index - 3));
                }
            }
        }
    }

    // Reads a name and its '>' from just after the '<', for (?<name> as well as for \k<name>.
    // OutName has to be empty on entry, as its emptiness marks the first character.
    bool ReadGroupName(FString& OutName)
    {
        while (Position < Source.Len() && Peek() != '>')
        {
            const uint32 Char = Next();
            if (!IsIdentifierCharacter(Char, OutName.IsEmpty()))
            {
                return false;
            }
            OutName.AppendChar(static_cast<TCHAR>(Char));
        }
        if (Peek() != '>' || OutName.IsEmpty())
        {
            return false;
        }
        ++Position;
        return true;
    }

    bool ReadNumber(uint64& OutNumber)
    {
        const int32 Start = Position;
        OutNumber = 0;
        while (Peek() >= '0' && Peek() <= '9')
        {
            OutNumber = OutNumber > 100000000 ? OutNumber : OutNumber * 10 + (Next() - '0');
        }
        // False means that no digit stood at Position and nothing was consumed.
        return Position > Start;
    }

    /// {n}, {n,} or {n,m} after the '{'.
    bool ReadBraces(FString& OutQuantifier)
    {
        uint64 Low = 0, High = 0;
        // The lower bound is required, so {,5} is refused and not taken as literal text.
        if (!ReadNumber(Low))
        {
            return false;
        }
        // The number is printed anew and not copied, so {007} comes out as {7}.
        OutQuantifier = FString::Printf(TEXT("{%llu"), static_cast<unsigned long long>(Low));
        if (Peek() == ',')
        {
            ++Position;
            OutQuantifier += TEXT(",");
            // Without digits after the comma there is no upper bound: {2,} passes without the
            // comparison, while {3,2} fails it.
            if (ReadNumber(High))
            {
                if (High < Low)
                {
                    return false;
                }
                OutQuantifier +=
                    FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(High));
            }
        }
        if (Peek() != '}')
        {
            return false;
        }
        ++Position;
        OutQuantifier += TEXT("}");
        return true;
    }

    // Needs exactly this many digits of either case. On failure the digits read so far stay
    // consumed, so a caller that wants to go on must restore Position itself.
    bool ReadHex(int32 Digits, uint32& OutValue)
    {
        OutValue = 0;
        for (int32 Index = 0; Index < Digits; ++Index)
        {
            const uint32 Char = Peek();
            int32 Value = -1;
            if (Char >= '0' && Char <= '9')
            {
                Value = static_cast<int32>(Char - '0');
            }
            else if (Char >= 'a' && Char <= 'f')
            {
                Value = static_cast<int32>(Char - 'a' + 10);
            }
            else if (Char >= 'A' && Char <= 'F')
            {
                Value = static_cast<int32>(Char - 'A' + 10);
            }
            if (Value < 0)
            {
                return false;
            }
            ++Position;
            OutValue = OutValue * 16 + static_cast<uint32>(Value);
        }
        return true;
    }

    /// \u escapes after the 'u': four digits (a surrogate pair in two escapes is one character)
    /// or {digits}.
    bool ReadUnicodeEscape(uint32& OutChar)
    {
        if (Peek() == '{')
        {
            ++Position;
            OutChar = 0;
            int32 Count = 0;
            while (Peek() != '}')
            {
                uint32 Digit = 0;
                // Eight hexadecimal digits fill the 32 bits of OutChar, so the limit keeps the
                // value from wrapping before the range check below. At the end of the pattern
                // ReadHex fails, which also ends the loop.
                if (!ReadHex(1, Digit) || ++Count > 8)
                {
                    return false;
                }
                OutChar = OutChar * 16 + Digit;
            }
            ++Position;
            return Count > 0 && OutChar <= 0x10FFFF;
        }
        if (!ReadHex(4, OutChar))
        {
            return false;
        }
        if (OutChar >= 0xD800 && OutChar <= 0xDBFF && Peek() == '\\' && Peek(1) == 'u')
        {
            const int32 Saved = Position;
            Position += 2;
            uint32 Low = 0;
            if (ReadHex(4, Low) && Low >= 0xDC00 && Low <= 0xDFFF)
            {
                OutChar = 0x10000 + ((OutChar - 0xD800) << 10) + (Low - 0xDC00);
            }
            else
            {
                // The second escape is not a low surrogate, so it is put back and read as a
                // character of its own in the next step.
                Position = Saved;
            }
        }
        return true;
    }

    /// \p{Name} or \p{Name=Value} after the 'p' or 'P'.
    bool ReadProperty(bool bNegated, FString& OutSet)
    {
        if (Peek() != '{')
        {
            return false;
        }
        ++Position;
        FString Name;
        while (Position < Source.Len() && Peek() != '}')
        {
            const uint32 Char = Next();
            // Only the characters of the name are checked, not whether such a property exists.
            // Blanks, hyphens and a leading '^' are refused here.
            const bool bAllowed = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') ||
                                  (Char >= '0' && Char <= '9') || Char == '_' || Char == '=';
            if (!bAllowed)
            {
                return false;
            }
            Name.AppendChar(static_cast<TCHAR>(Char));
        }
        if (Peek() != '}' || Name.IsEmpty())
        {
            return false;
        }
        ++Position;
        OutSet = FString(bNegated ? TEXT("\\P{") : TEXT("\\p{")) + Name + TEXT("}");
        return true;
    }

    /// A character escape after the '\\' that stands for one character; false when it is none.
    bool ReadCharacterEscape(uint32 Char, bool bInClass, uint32& OutChar)
    {
        switch (Char)
        {
            case 'c':
            {
                const uint32 Letter = Peek();
                if (!((Letter >= 'a' && Letter <= 'z') || (Letter >= 'A' && Letter <= 'Z')))
                {
                    return false;
                }
                ++Position;
                // Keeps the low five bits, so both cases agree: 'J' is 74 and 'j' is 106, and each
                // leaves 10, the line feed.
                OutChar = Letter % 32;
                return true;
            }
            case '0':
                // \0 is the null character only when no digit follows; \01 is refused and not read
                // as octal.
                if (Peek() >= '0' && Peek() <= '9')
                {
                    return false;
                }
                OutChar = 0;
                return true;
            case 'x':
                return ReadHex(2, OutChar);
            case 'u':
                return ReadUnicodeEscape(OutChar);
            default:
                return SingleCharacterEscape(Char, bInClass, OutChar);
        }
    }

    /// A set escape (\d \D \w \W \s \S \p \P) after the '\\'; false when Char starts none.
    bool ReadSetEscape(uint32 Char, FString& OutSet, bool& bOutIsSet)
    {
        bOutIsSet = true;
        switch (Char)
        {
            case 'd':
                OutSet = DigitSet;
                return true;
            case 'D':
                OutSet = NotDigitSet;
                return true;
            case 'w':
                OutSet = WordSet;
                return true;
            case 'W':
                OutSet = NotWordSet;
                return true;
            case 's':
                OutSet = SpaceSet;
                return true;
            case 'S':
                OutSet = NotSpaceSet;
                return true;
            case 'p':
            case 'P':
                return ReadProperty(Char == 'P', OutSet);
            default:
                // No error, just no set: the result stays true and bOutIsSet tells the caller to
                // try the character escapes. False comes only from a malformed \p or \P.
                bOutIsSet = false;
                return true;
        }
    }

    // Handles an escape outside a class, trying assertions, back references, sets and single
    // characters in this order. It reports through bOutCanQuantify whether a quantifier may
    // follow.
    bool ReadEscape(bool& bOutCanQuantify)
    {
        if (Position >= Source.Len())
        {
            return false;
        }
        const uint32 Char = Next();
        bOutCanQuantify = true;
        if (Char == 'b' || Char == 'B')
        {
            // A boundary is spelled out as a word character on exactly one side, and \B as one on
            // both sides or on neither, so that both use the same ASCII set as \w.
            Out += Char == 'b' ? TEXT("(?:(?<=[0-9A-Za-z_])(?![0-9A-Za-z_])|(?<![0-9A-Za-z_])(?="
                                      "[0-9A-Za-z_]))")
                               : TEXT("(?:(?<=[0-9A-Za-z_])(?=[0-9A-Za-z_])|(?<![0-9A-Za-z_])(?!"
                                      "[0-9A-Za-z_]))");
            bOutCanQuantify = false;
            return true;
        }
        if (Char >= '1' && Char <= '9')
        {
            // Steps back so that ReadNumber sees the first digit too. An ASCII digit is one code
            // unit, so one step is enough.
            --Position;
            uint64 Group = 0;
            ReadNumber(Group);
            if (Group > static_cast<uint64>(GroupCount))
            {
                return false;
            }
            // The enclosing group ends the number after its last digit and lets a following
            // quantifier apply to the whole reference. With one group in the pattern \1 becomes
            // (?:\1), while \2 has been refused above.
            Out += FString::Printf(TEXT("(?:\\%llu)"), static_cast<unsigned long long>(Group));
            return true;
        }
        if (Char == 'k')
        {
            if (Peek() != '<')
            {
                return false;
            }
            ++Position;
            FString Name;
            if (!ReadGroupName(Name) || GroupNames.Find(Name) == INDEX_NONE)
            {
                return false;
            }
            Out += TEXT("\\k<") + Name + TEXT(">");
            return true;
        }
        FString Set;
        bool bIsSet = false;
        if (!ReadSetEscape(Char, Set, bIsSet))
        {
            return false;
        }
        if (bIsSet)
        {
            Out += Set;
            return true;
        }
        uint32 Literal = 0;
        if (!ReadCharacterEscape(Char, false, Literal))
        {
            return false;
        }
        AppendCode(Out, Literal);
        return true;
    }

    /// One member of a class: a character (OutChar) or a set (OutSet non-empty).
    bool ReadClassAtom(uint32& OutChar, FString& OutSet)
    {
        // An empty OutSet tells the caller that the atom is a character, so nothing may be left
        // over from an earlier atom.
        OutSet.Empty();
        if (Position >= Source.Len())
        {
            return false;
        }
        const uint32 Char = Next();
        if (Char != '\\')
        {
            OutChar = Char;
            return true;
        }
        if (Position >= Source.Len())
        {
            return false;
        }
        const uint32 Escaped = Next();
        // Inside a class \b is the backspace character, not a boundary.
        if (Escaped == 'b')
        {
            OutChar = 0x8;
            return true;
        }
        bool bIsSet = false;
        if (!ReadSetEscape(Escaped, OutSet, bIsSet))
        {
            return false;
        }
        return bIsSet || ReadCharacterEscape(Escaped, true, OutChar);
    }

    /// A class after its '['.
    bool ReadClass()
    {
        const bool bNegated = Peek() == '^';
        if (bNegated)
        {
            ++Position;
        }
        if (Peek() == ']')
        {
            ++Position;
            // ECMAScript allows empty classes: [^] matches any character, and [] matches none,
            // which is written as a lookahead that always fails.
            Out += bNegated ? TEXT("[\\x{0}-\\x{10FFFF}]") : TEXT("(?!)");
            return true;
        }
        FString Members;
        while (true)
        {
            if (Position >= Source.Len())
            {
                return false;
            }
            if (Peek() == ']')
            {
                ++Position;
                break;
            }
            uint32 First = 0;
            FString FirstSet;
            if (!ReadClassAtom(First, FirstSet))
            {
                return false;
            }
            // A '-' makes a range only when another member follows. In [a-] it is left for the
            // next turn of the loop and becomes a literal.
            if (Peek() == '-' && Peek(1) != ']' && Position + 1 < Source.Len())
            {
                ++Position;
                uint32 Last = 0;
                FString LastSet;
                // Both ends have to be single characters in ascending order, so [z-a] and [\d-x]
                // are refused.
                if (!ReadClassAtom(Last, LastSet) || !FirstSet.IsEmpty() || !LastSet.IsEmpty() ||
                    Last < First)
                {
                    return false;
                }
                AppendCode(Members, First);
                Members += TEXT("-");
                AppendCode(Members, Last);
                continue;
            }
            if (FirstSet.IsEmpty())
            {
                // Even letters are written as codes here, which keeps ICU's set operators out:
                // [a&&b] becomes [\x{61}\x{26}\x{26}\x{62}].
                AppendCode(Members, First);
            }
            else
            {
                Members += FirstSet;
            }
        }
        Out += (bNegated ? TEXT("[^") : TEXT("[")) + Members + TEXT("]");
        return true;
    }
};
} // namespace

// Accepts the control letters, the syntax characters and '/', and inside a class also '-'. Other
// letters give false, which is how \a, \e and \Z make a pattern invalid.
bool SingleCharacterEscape(uint32 Letter, bool bInClass, uint32& OutChar)
{
    static const uint32 Controls[][2] = {
        {'t', 0x9}, {'n', 0xA}, {'v', 0xB}, {'f', 0xC}, {'r', 0xD}};
    for (const auto& Control : Controls)
    {
        if (Letter == Control[0])
        {
            OutChar = Control[1];
            return true;
        }
    }
    for (const TCHAR* Syntax = TEXT("^$\\.*+?()[]{}|/"); *Syntax; ++Syntax)
    {
        if (Letter == static_cast<uint32>(*Syntax))
        {
            OutChar = Letter;
            return true;
        }
    }
    // OutChar is set even when the result is false, so only the return value tells whether the
    // escape is valid.
    OutChar = Letter;
    return bInClass && Letter == '-';
}

// Translates one pattern with a fresh FTranslator, as its state cannot be used twice. False means
// the pattern is invalid, and OutIcu is then unchanged.
bool TranslateEcmaPattern(const FString& Ecma, FString& OutIcu)
{
    return FTranslator(Ecma).Run(OutIcu);
}
} // namespace TesselJsonSchemaText
