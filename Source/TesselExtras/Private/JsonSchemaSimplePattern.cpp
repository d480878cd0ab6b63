// The simple-pattern matcher: a set of reachable positions carried element by element.

#include "JsonSchemaSimplePattern.h"

#include "JsonSchemaText.h"

namespace
{
// Turns a pattern into a list of character sets with repeat counts, then tests texts against that
// list without backtracking. Compile has to succeed first: it fills Elements, the anchor flags and
// bSteps, which the searches only read. Search expands the text to code points in the caller's
// scratch, then hands over to SearchInSteps when bSteps is set, or else moves a set of reachable
// positions through the elements one at a time. A false from Compile means that the list cannot
// express the pattern, not that the pattern is invalid.
constexpr uint32 Unbounded = 0xFFFFFFFF;

bool IsDigit(uint32 Char)
{
    return Char >= '0' && Char <= '9';
}

// Gives -1 for anything but a hex digit, including the 0 that Peek returns past the end, so one
// call both tests and converts.
int32 Hex(uint32 Char)
{
    if (IsDigit(Char))
    {
        return static_cast<int32>(Char - '0');
    }
    if (Char >= 'a' && Char <= 'f')
    {
        return static_cast<int32>(Char - 'a' + 10);
    }
    if (Char >= 'A' && Char <= 'F')
    {
        return static_cast<int32>(Char - 'A' + 10);
    }
    return -1;
}
} // namespace

// Each turn of the main loop reads one element: first its character set, then its quantifier.
// Elements may be partly filled when this returns false, so no search may follow a failure.
bool FSimplePattern::Compile(const FString& Ecma)
{
    std::vector<uint32> Source;
    TesselJsonSchemaText::AppendCodePoints(Ecma, Source);
    size_t Position = 0;
    const size_t Length = Source.size();
    // Past the end this gives 0, which equals none of the syntax characters tested below, so
    // looking ahead needs no bounds check of its own.
    auto Peek = [&](size_t Ahead = 0) -> uint32
    { return Position + Ahead < Length ? Source[Position + Ahead] : 0; };
    // The ranges of \d, \w and \s; false for another letter.
    auto SetEscape = [](uint32 Letter, std::vector<FRange>& Out, bool& bOutNegated)
    {
        // A capital letter adds the same ranges as its small one and differs only in this flag,
        // which the caller has to apply or turn down.
        bOutNegated = Letter == 'D' || Letter == 'W' || Letter == 'S';
        switch (Letter)
        {
            case 'd':
            case 'D':
                Out.push_back({'0', '9'});
                return true;
            case 'w':
            case 'W':
                Out.insert(Out.end(), {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}, {'_', '_'}});
                return true;
            case 's':
            case 'S':
                Out.insert(Out.end(), {{0x9, 0xD},
                                       {0x20, 0x20},
                                       {0xA0, 0xA0},
                                       {0x1680, 0x1680},
                                       {0x2000, 0x200A},
                                       {0x2028, 0x2029},
                                       {0x202F, 0x202F},
                                       {0x205F, 0x205F},
                                       {0x3000, 0x3000},
                                       {0xFEFF, 0xFEFF}});
                return true;
            default:
                return false;
        }
    };
    // A character escape after '\\' (the escape letter already read); false for another.
    auto CharacterEscape = [&](uint32 Letter, uint32& OutChar)
    {
        if (Letter != 'x')
        {
            return TesselJsonSchemaText::SingleCharacterEscape(Letter, true, OutChar);
        }
        if (Hex(Peek()) < 0 || Hex(Peek(1)) < 0)
        {
            return false;
        }
        // \x41 gives 4 * 16 + 1 = 65, the letter A. Both digits were checked above, so neither Hex
        // call can give -1 here.
        OutChar = static_cast<uint32>(Hex(Peek()) * 16 + Hex(Peek(1)));
        Position += 2;
        return true;
    };
    Elements.clear();
    bStart = Peek() == '^';
    Position += bStart ? 1 : 0;
    while (Position < Length)
    {
        const uint32 Char = Source[Position++];
        FElement Element;
        // '$' is an anchor only as the last character; anywhere else it falls through to the
        // refusal of special characters below.
        if (Char == '$' && Position == Length)
        {
            bEnd = true;
            break;
        }
        if (Char == '.')
        {
            // '.' is held as the line terminators negated, so Matches needs no special case for
            // it.
            Element.Ranges = {{0xA, 0xA}, {0xD, 0xD}, {0x2028, 0x2029}};
            Element.bNegated = true;
        }
        else if (Char == '\\')
        {
            const uint32 Letter = Peek();
            ++Position;
            uint32 Literal = 0;
            if (!SetEscape(Letter, Element.Ranges, Element.bNegated))
            {
                if (!CharacterEscape(Letter, Literal))
                {
                    return false;
                }
                Element.Ranges.push_back({Literal, Literal});
            }
        }
        else if (Char == '[')
        {
            Element.bNegated = Peek() == '^';
            Position += Element.bNegated ? 1 : 0;
            // Turns down [^] as well as [], since a leading '^' has been stepped over by now.
            if (Peek() == ']')
            {
                return false;
            }
            while (Position < Length && Peek() != ']')
            {
                uint32 First = Source[Position++];
                if (First == '\\')
                {
                    const uint32 Letter = Peek();
                    ++Position;
                    bool bNegatedSet = false;
                    if (SetEscape(Letter, Element.Ranges, bNegatedSet))
                    {
                        // A class has a single bNegated for all its ranges, so a complement inside
                        // it, as in [a\D], cannot be held.
                        if (bNegatedSet)
                        {
                            return false;
                        }
                        continue;
                    }
                    // \b stands for a backspace only inside a class; outside one it goes to
                    // CharacterEscape like other letters.
                    if (Letter == 'b')
                    {
                        First = 0x8;
                    }
                    else if (!CharacterEscape(Letter, First))
                    {
                        return false;
                    }
                }
                else if (First == '[')
                {
                    return false;
                }
                uint32 Last = First;
                // '-' makes a range only when a character other than ']' follows: [a-] gives 'a'
                // and then '-' as two single characters. The length test keeps the read of Last
                // inside Source.
                if (Peek() == '-' && Peek(1) != ']' && Position + 1 < Length)
                {
                    ++Position;
                    Last = Source[Position++];
                    if (Last == '\\' || Last == '[')
                    {
                        return false;
                    }
                }
                Element.Ranges.push_back({First, Last});
            }
            // The loop above also stops when the pattern runs out, which would otherwise pass for
            // a closed class.
            if (Position >= Length)
            {
                return false;
            }
            ++Position;
        }
        else if (Char == '(' || Char == ')' || Char == '|' || Char == '^' || Char == '$' ||
                 Char == '*' || Char == '+' || Char == '?' || Char == '{' || Char == '}' ||
                 Char == ']')
        {
            // Groups and alternation do not fit a flat list of elements, and a quantifier
            // character that gets here has no element to apply to.
            return false;
        }
        else
        {
            Element.Ranges.push_back({Char, Char});
        }
        // The quantifier, if any.
        const uint32 Quantifier = Peek();
        if (Quantifier == '*' || Quantifier == '+' || Quantifier == '?')
        {
            ++Position;
            Element.Min = Quantifier == '+' ? 1 : 0;
            Element.Max = Quantifier == '?' ? 1 : Unbounded;
        }
        else if (Quantifier == '{')
        {
            ++Position;
            uint32 Low = 0, High = 0;
            bool bDigits = false;
            // The cap is tested before each digit is added, so Low never passes 999999 and cannot
            // overflow. Digits left unread then fail the test for '}'.
            while (IsDigit(Peek()) && Low < 100000)
            {
                Low = Low * 10 + (Source[Position++] - '0');
                bDigits = true;
            }
            // {3} keeps High equal to Low, {3,} makes it Unbounded, and {3,5} reads 5 into it.
            High = Low;
            if (Peek() == ',')
            {
                ++Position;
                High = Unbounded;
                if (IsDigit(Peek()))
                {
                    High = 0;
                    while (IsDigit(Peek()) && High < 100000)
                    {
                        High = High * 10 + (Source[Position++] - '0');
                    }
                }
            }
            if (!bDigits || Peek() != '}' || High < Low)
            {
                return false;
            }
            ++Position;
            Element.Min = Low;
            Element.Max = High;
        }
        if (Peek() == '?')
        {
            // Lazy or greedy, a search finds a match either way.
            ++Position;
        }
        Elements.push_back(Element);
    }
    // Fixed counts give each element a single offset: ^a{2}b* qualifies because b* comes last,
    // while ^a*b does not. Adding 1 to Index, rather than taking 1 from the size, keeps an empty
    // list from wrapping round.
    bSteps = bStart;
    for (size_t Index = 0; Index + 1 < Elements.size(); ++Index)
    {
        bSteps = bSteps && Elements[Index].Min == Elements[Index].Max;
    }
    return true;
}

// Relies on bSteps: Min is taken as the exact count of every element but the last, and position 0
// is the only start tried.
bool FSimplePattern::SearchInSteps(const std::vector<uint32>& Chars) const
{
    const size_t Count = Chars.size();
    size_t Position = 0;
    for (size_t Index = 0; Index + 1 < Elements.size(); ++Index)
    {
        const FElement& Element = Elements[Index];
        for (uint32 Step = 0; Step < Element.Min; ++Step, ++Position)
        {
            if (Position == Count || !Element.Matches(Chars[Position]))
            {
                return false;
            }
        }
    }
    // ^ alone matches any text and ^$ only an empty one. This has to come before back(), which
    // needs at least one element.
    if (Elements.empty())
    {
        return !bEnd || Count == 0;
    }
    // The last element takes what it can, up to its most; at the end, it must take the rest.
    const FElement& Last = Elements.back();
    // For ^a{2}b*$ on aabb, Position is 2 and Run reaches 2, which makes the full 4. On aabc Run
    // stops at 1, and 3 is not 4.
    size_t Run = 0;
    while (Run < Last.Max && Position + Run < Count && Last.Matches(Chars[Position + Run]))
    {
        ++Run;
    }
    return Run >= Last.Min && (!bEnd || Position + Run == Count);
}

// Separate buffers for each thread spare the searches a lock, but two searches must not use the
// same ones at once.
FSimplePattern::FScratch& FSimplePattern::ThreadScratch()
{
    thread_local FScratch Scratch;
    return Scratch;
}

bool FSimplePattern::Search(const FString& Text, FScratch& Scratch) const
{
    std::vector<uint32>& Chars = Scratch.Chars;
    std::vector<uint8>& Reachable = Scratch.Reachable;
    std::vector<uint8>& Next = Scratch.Next;
    std::vector<uint32>& Run = Scratch.Run;
    std::vector<int32>& Marks = Scratch.Marks;
    Chars.clear();
    TesselJsonSchemaText::AppendCodePoints(Text, Chars);
    if (bSteps)
    {
        return SearchInSteps(Chars);
    }
    const size_t Count = Chars.size();
    // Reachable[p]: some match of the elements so far, begun where a match may begin, ends at p.
    // Only [Low, High] can be set; Next and Marks are all zero between elements.
    Reachable.assign(Count + 1, bStart ? 0 : 1);
    // Position 0 is a start with or without the anchor; unanchored, the end of the text is one
    // too, so an empty match there counts.
    Reachable[0] = 1;
    Next.assign(Count + 1, 0);
    // One slot more than there are positions, because a range ending at Count puts its closing
    // mark at Count + 1.
    Marks.assign(Count + 2, 0);
    // Old values may remain here: an element that reads Run first rewrites it from Low to Count.
    Run.resize(Count + 1);
    size_t Low = 0;
    size_t High = bStart ? 0 : Count;
    // For a+b on aab, all of 0 to 3 start out reachable. a+ leads from 0 to 1 or 2 and from 1 to
    // 2; then b leads from 2 to 3, so the search succeeds.
    for (const FElement& Element : Elements)
    {
        size_t NextLow = Count + 1;
        size_t NextHigh = 0;
        // A short element is counted afresh from each start, at most 64 tests apiece. A longer one
        // could rescan most of the text every time, so it gets a table instead.
        const bool bShort = Element.Max <= 64;
        if (!bShort)
        {
            // Run[p]: how many characters from p the element matches in a row.
            Run[Count] = 0;
            // Runs backwards because each entry builds on the one after it. Nothing below Low is
            // reachable, so those entries are not needed.
            for (size_t Index = Count; Index-- > Low;)
            {
                Run[Index] = Element.Matches(Chars[Index]) ? Run[Index + 1] + 1 : 0;
            }
        }
        for (size_t Index = Low; Index <= High; ++Index)
        {
            if (!Reachable[Index])
            {
                continue;
            }
            size_t Matched = 0;
            if (bShort)
            {
                while (Matched < Element.Max && Index + Matched < Count &&
                       Element.Matches(Chars[Index + Matched]))
                {
                    ++Matched;
                }
            }
            else
            {
                Matched = Run[Index];
            }
            if (Matched < Element.Min)
            {
                continue;
            }
            const size_t Longest = Element.Max < Matched ? Element.Max : Matched;
            // Marks only the two edges of the new range, whatever its length. From Index 2 with
            // Min 1 and Longest 3, +1 goes to 3 and -1 to 6, and the running sum below sets 3, 4
            // and 5.
            ++Marks[Index + Element.Min];
            --Marks[Index + Longest + 1];
            NextLow = Index + Element.Min < NextLow ? Index + Element.Min : NextLow;
            NextHigh = Index + Longest > NextHigh ? Index + Longest : NextHigh;
        }
        // Holds only if no start met the minimum, since NextLow then still has its initial Count +
        // 1.
        if (NextLow > NextHigh)
        {
            return false;
        }
        int32 Open = 0;
        // Goes one past NextHigh to clear the last closing mark, which would otherwise leak into
        // the next element.
        for (size_t Index = NextLow; Index <= NextHigh + 1; ++Index)
        {
            Open += Marks[Index];
            Marks[Index] = 0;
            if (Index <= NextHigh)
            {
                Next[Index] = Open > 0 ? 1 : 0;
            }
        }
        // Has to come before the swap: this buffer becomes Next, which must be all zero for the
        // next element.
        for (size_t Index = Low; Index <= High; ++Index)
        {
            Reachable[Index] = 0;
        }
        Reachable.swap(Next);
        Low = NextLow;
        High = NextHigh;
    }
    // Without the end anchor any reachable position is a match, and an empty set has already
    // returned false.
    if (bEnd)
    {
        return Reachable[Count] != 0;
    }
    return true;
}
