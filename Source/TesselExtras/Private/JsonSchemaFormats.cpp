// The formats a schema can assert: dates and times (RFC 3339), durations, e-mail addresses, host
// names, IP addresses, URIs and IRIs (RFC 3986 and 3987), URI templates (RFC 6570), UUIDs, JSON
// Pointers and relative ones, and ECMAScript regular expressions. Each check is a small parser of
// the format's grammar; a format not listed here is never asserted.

#include "JsonSchemaText.h"

namespace TesselJsonSchemaText
{
namespace
{
// The values double as indices into FormatNames and as the numbers FindFormat hands to
// CheckFormat, so a new format needs an entry here, a name at the same place in that table and a
// case in the switch. FormatCount stays last because it sizes the table and bounds the search.
enum EFormat : int32
{
    DateTime,
    Date,
    Time,
    Duration,
    Email,
    IdnEmail,
    Hostname,
    IdnHostname,
    Ipv4,
    Ipv6,
    Uri,
    UriReference,
    Iri,
    IriReference,
    UriTemplate,
    Uuid,
    JsonPointer,
    RelativeJsonPointer,
    Regex,
    FormatCount
};

// Listed in the order of EFormat: FindFormat returns the position of the match, so swapping two
// names here would run the wrong parser for both.
const TCHAR* const FormatNames[FormatCount] = {
    TEXT("date-time"), TEXT("date"),          TEXT("time"),
    TEXT("duration"),  TEXT("email"),         TEXT("idn-email"),
    TEXT("hostname"),  TEXT("idn-hostname"),  TEXT("ipv4"),
    TEXT("ipv6"),      TEXT("uri"),           TEXT("uri-reference"),
    TEXT("iri"),       TEXT("iri-reference"), TEXT("uri-template"),
    TEXT("uuid"),      TEXT("json-pointer"),  TEXT("relative-json-pointer"),
    TEXT("regex")};

// Takes ASCII digits only, not the other decimal digits of Unicode, so callers can turn an
// accepted character into its value by subtracting '0'.
bool IsDigit(TCHAR Char)
{
    return Char >= TEXT('0') && Char <= TEXT('9');
}

bool IsAlpha(TCHAR Char)
{
    return (Char >= TEXT('a') && Char <= TEXT('z')) || (Char >= TEXT('A') && Char <= TEXT('Z'));
}

bool IsHex(TCHAR Char)
{
    return IsDigit(Char) || (Char >= TEXT('a') && Char <= TEXT('f')) ||
           (Char >= TEXT('A') && Char <= TEXT('F'));
}

/// Count digits at Text[Position...] as a number; false unless all are digits.
bool ReadDigits(const FString& Text, int32 Position, int32 Count, int32& OutValue)
{
    // The whole range is checked against the length before anything is read, so callers may ask
    // for digits past the end and simply get false. Count has to stay small enough for an int32;
    // the callers here ask for 2 or 4.
    if (Position + Count > Text.Len())
    {
        return false;
    }
    // After a failure OutValue may hold the digits read so far and means nothing.
    OutValue = 0;
    for (int32 Index = Position; Index < Position + Count; ++Index)
    {
        if (!IsDigit(Text[Index]))
        {
            return false;
        }
        OutValue = OutValue * 10 + (Text[Index] - TEXT('0'));
    }
    return true;
}

// Centuries count only when divisible by 400: 2000 and 2024 are leap years, 1900 and 2023 are not.
bool IsLeapYear(int32 Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

bool CheckDate(const FString& Text)
{
    int32 Year = 0, Month = 0, Day = 0;
    // The length is tested first, so the fixed positions 4 and 7 can be read without further
    // bounds checks.
    if (Text.Len() != 10 || !ReadDigits(Text, 0, 4, Year) || Text[4] != TEXT('-') ||
        !ReadDigits(Text, 5, 2, Month) || Text[7] != TEXT('-') || !ReadDigits(Text, 8, 2, Day))
    {
        return false;
    }
    static const int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, since Month - 1 is used as an index and ReadDigits lets
    // 00 to 99 through.
    if (Month < 1 || Month > 12 || Day < 1)
    {
        return false;
    }
    // The table holds 28 for February and only a leap year raises it: 2024-02-29 passes with a
    // limit of 29, 1900-02-29 fails with 28.
    const int32 Limit = Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
    return Day <= Limit;
}

// Reads hh:mm:ss, an optional fraction and a mandatory zone, moving Position along the text, and
// tests the ranges of the clock numbers once the whole shape is known to fit. The offset is kept
// because a leap second can be judged only in UTC.
bool CheckTime(const FString& Text)
{
    int32 Hour = 0, Minute = 0, Second = 0;
    // Nine characters are the eight of hh:mm:ss and at least one for the zone, which makes Text[8]
    // below readable.
    if (Text.Len() < 9 || !ReadDigits(Text, 0, 2, Hour) || Text[2] != TEXT(':') ||
        !ReadDigits(Text, 3, 2, Minute) || Text[5] != TEXT(':') || !ReadDigits(Text, 6, 2, Second))
    {
        return false;
    }
    int32 Position = 8;
    if (Text[Position] == TEXT('.'))
    {
        // Start marks the first digit after the point, so that a point with no digits, as in
        // 12:00:00.Z, is refused. Any number of digits is taken and their value is not used.
        const int32 Start = ++Position;
        while (Position < Text.Len() && IsDigit(Text[Position]))
        {
            ++Position;
        }
        if (Position == Start)
        {
            return false;
        }
    }
    // The fraction may have run to the end of the text, and a time without a zone is refused.
    if (Position >= Text.Len())
    {
        return false;
    }
    int32 OffsetMinutes = 0;
    const TCHAR Zone = Text[Position];
    if (Zone == TEXT('Z') || Zone == TEXT('z'))
    {
        if (Position + 1 != Text.Len())
        {
            return false;
        }
    }
    else if (Zone == TEXT('+') || Zone == TEXT('-'))
    {
        int32 OffsetHour = 0, OffsetMinute = 0;
        // An offset is exactly six characters, sign included, and must end the text; the length
        // test keeps the reads after it in bounds.
        if (Position + 6 != Text.Len() || !ReadDigits(Text, Position + 1, 2, OffsetHour) ||
            Text[Position + 3] != TEXT(':') || !ReadDigits(Text, Position + 4, 2, OffsetMinute) ||
            OffsetHour > 23 || OffsetMinute > 59)
        {
            return false;
        }
        // Minutes ahead of UTC: +05:30 gives 330 and -08:00 gives -480.
        OffsetMinutes = (OffsetHour * 60 + OffsetMinute) * (Zone == TEXT('+') ? 1 : -1);
    }
    else
    {
        return false;
    }
    // Second may be 60 here; the block below decides whether that is allowed at this moment of the
    // day.
    if (Hour > 23 || Minute > 59 || Second > 60)
    {
        return false;
    }
    if (Second == 60)
    {
        // A leap second is the last second of a day in UTC.
        int32 Utc = (Hour * 60 + Minute - OffsetMinutes) % (24 * 60);
        // A remainder can be negative in C++, so a time that falls on the day before is brought
        // back into 0 to 1439. For 00:29:60+00:30 the sum is 29 - 30 = -1, which becomes 1439,
        // that is 23:59, and passes. 15:59:60-08:00 gives 959 + 480 = 1439 and passes too.
        Utc = Utc < 0 ? Utc + 24 * 60 : Utc;
        return Utc == 23 * 60 + 59;
    }
    return true;
}

// Splits at the fixed place of the T, in either case, and leaves both halves to the parsers above.
// The length test comes first so that Text[10] exists.
bool CheckDateTime(const FString& Text)
{
    return Text.Len() > 11 && (Text[10] == TEXT('T') || Text[10] == TEXT('t')) &&
           CheckDate(Text.Left(10)) && CheckTime(Text.RightChop(11));
}

// Walks over pairs of digits and a unit letter. NextUnit is the lowest index in the current unit
// list that may still come, which enforces the order; a T switches the list from dates to times.
// P1Y2M passes, while P2M1Y fails since Y lies before NextUnit, and PT1H2S fails since M is
// skipped.
bool CheckDuration(const FString& Text)
{
    if (Text.Len() < 2 || Text[0] != TEXT('P'))
    {
        return false;
    }
    const TCHAR* const DateUnits = TEXT("YMD");
    const TCHAR* const TimeUnits = TEXT("HMS");
    int32 Position = 1;
    bool bTime = false, bAny = false;
    int32 NextUnit = 0;
    bool bTimeElement = false;
    while (Position < Text.Len())
    {
        if (Text[Position] == TEXT('T'))
        {
            if (bTime)
            {
                return false;
            }
            bTime = true;
            // The time units start a sequence of their own, so M can stand once for months and
            // once for minutes, as in P1MT1M.
            NextUnit = 0;
            ++Position;
            if (Position == Text.Len())
            {
                return false;
            }
            continue;
        }
        const int32 Start = Position;
        while (Position < Text.Len() && IsDigit(Text[Position]))
        {
            ++Position;
        }
        // Each unit needs at least one digit before it, and digits at the end of the text have no
        // unit.
        if (Position == Start || Position == Text.Len())
        {
            return false;
        }
        const TCHAR Unit = Text[Position++];
        if (Unit == TEXT('W'))
        {
            // Weeks stand alone: P3W passes, but P1Y3W, PT3W and P3W1D do not.
            if (bAny || bTime || Position != Text.Len())
            {
                return false;
            }
            bAny = true;
            continue;
        }
        const TCHAR* const Units = bTime ? TimeUnits : DateUnits;
        int32 Found = -1;
        for (int32 Index = NextUnit; Index < 3; ++Index)
        {
            if (Units[Index] == Unit)
            {
                Found = Index;
                break;
            }
        }
        // The units follow one another without a gap once the first is given (no P1Y2D).
        if (Found < 0 || (NextUnit > 0 && Found != NextUnit))
        {
            return false;
        }
        NextUnit = Found + 1;
        bAny = true;
        bTimeElement = bTimeElement || bTime;
    }
    return bAny && (!bTime || bTimeElement);
}

// Also serves the dotted tail of an IPv6 address and the bracketed literal of an e-mail address,
// so it has to account for its whole argument.
bool CheckIpv4(const FString& Text)
{
    int32 Position = 0;
    for (int32 Part = 0; Part < 4; ++Part)
    {
        if (Part > 0)
        {
            if (Position >= Text.Len() || Text[Position] != TEXT('.'))
            {
                return false;
            }
            ++Position;
        }
        const int32 Start = Position;
        int32 Value = 0;
        // Stops after four digits: that is enough to see that a part is too long, and Value stays
        // at most 9999 however long the text is.
        while (Position < Text.Len() && IsDigit(Text[Position]) && Position - Start < 4)
        {
            Value = Value * 10 + (Text[Position++] - TEXT('0'));
        }
        const int32 Length = Position - Start;
        // A part is 0 to 255 without leading zeros, so 0 passes while 00, 01 and 256 fail.
        if (Length == 0 || Length > 3 || Value > 255 || (Length > 1 && Text[Start] == TEXT('0')))
        {
            return false;
        }
    }
    return Position == Text.Len();
}

// Counts the groups of one to four hex digits and remembers whether a :: has been seen, since that
// may stand for the missing ones. Each turn of the loop reads a group and the separator after it.
// For 1::2 the loop ends with two groups and bCompressed set, which passes; 1:2 has two groups
// without it and fails.
bool CheckIpv6(const FString& Text)
{
    int32 Groups = 0;
    bool bCompressed = false;
    int32 Position = 0;
    // A leading :: is taken here because the loop expects a group first. The text :: alone skips
    // the loop and passes with no groups; a single leading colon fails.
    if (Text.Len() >= 2 && Text[0] == TEXT(':') && Text[1] == TEXT(':'))
    {
        bCompressed = true;
        Position = 2;
    }
    else if (Text.Len() > 0 && Text[0] == TEXT(':'))
    {
        return false;
    }
    while (Position < Text.Len())
    {
        const int32 Start = Position;
        while (Position < Text.Len() && IsHex(Text[Position]))
        {
            ++Position;
        }
        if (Position < Text.Len() && Text[Position] == TEXT('.'))
        {
            // An IPv4 address in the last 32 bits.
            return CheckIpv4(Text.RightChop(Start)) && (bCompressed ? Groups <= 5 : Groups == 6);
        }
        const int32 Length = Position - Start;
        if (Length == 0 || Length > 4)
        {
            return false;
        }
        ++Groups;
        if (Position == Text.Len())
        {
            break;
        }
        if (Text[Position] != TEXT(':'))
        {
            return false;
        }
        ++Position;
        if (Position < Text.Len() && Text[Position] == TEXT(':'))
        {
            // A second :: would leave it open how many groups each of them stands for.
            if (bCompressed)
            {
                return false;
            }
            bCompressed = true;
            ++Position;
        }
        else if (Position == Text.Len())
        {
            return false;
        }
    }
    // Without :: all eight groups must be there; with it at most seven, so that it stands for at
    // least one.
    return bCompressed ? Groups <= 7 : Groups == 8;
}

// Splits the name at its dots, tests the lengths and leaves the characters of the labels to
// CheckIdnLabels. It works on a copy, because the international form has its other full stops
// rewritten to '.' before the split.
bool CheckHostname(const FString& Text, bool bInternational)
{
    FString Host = Text;
    if (bInternational)
    {
        // The ideographic and fullwidth full stops separate labels too.
        for (int32 Index = 0; Index < Host.Len(); ++Index)
        {
            if (Host[Index] == 0x3002 || Host[Index] == 0xFF0E || Host[Index] == 0xFF61)
            {
                Host[Index] = TEXT('.');
            }
        }
    }
    if (Host.Len() == 0 || Host.Len() > 253)
    {
        return false;
    }
    TArray<FString> Labels;
    int32 Start = 0;
    // Runs one step past the last character so that the final label is closed like the others. An
    // empty label fails, which rules out leading, doubled and trailing dots.
    for (int32 Index = 0; Index <= Host.Len(); ++Index)
    {
        if (Index == Host.Len() || Host[Index] == TEXT('.'))
        {
            const FString Label = Host.Mid(Start, Index - Start);
            if (Label.Len() == 0 || Label.Len() > 63)
            {
                return false;
            }
            Labels.Add(Label);
            Start = Index + 1;
        }
    }
    return CheckIdnLabels(Labels, bInternational);
}

// Cuts the address in two, then checks the local part, either quoted or plain, and the domain,
// either a bracketed address or a host name.
bool CheckEmail(const FString& Text, bool bInternational)
{
    int32 At = INDEX_NONE;
    // The last @ is the one that counts, since a quoted local part may contain others. Neither
    // side may be empty, which is what lets Local[0] and Domain[0] be read below.
    if (!Text.FindLastChar(TEXT('@'), At) || At == 0 || At == Text.Len() - 1)
    {
        return false;
    }
    const FString Local = Text.Left(At);
    const FString Domain = Text.RightChop(At + 1);
    if (Local[0] == TEXT('"'))
    {
        if (Local.Len() < 2 || Local[Local.Len() - 1] != TEXT('"'))
        {
            return false;
        }
        for (int32 Index = 1; Index < Local.Len() - 1; ++Index)
        {
            if (Local[Index] == TEXT('\\'))
            {
                ++Index;
            }
            else if (Local[Index] == TEXT('"') || Local[Index] < 0x20)
            {
                return false;
            }
        }
    }
    else
    {
        // Dots may only stand between other characters of a plain local part, so its ends are
        // tested here and doubled dots in the loop.
        if (Local.Len() > 64 || Local[0] == TEXT('.') || Local[Local.Len() - 1] == TEXT('.'))
        {
            return false;
        }
        const FString Specials = TEXT("!#$%&'*+-/=?^_`{|}~.");
        for (int32 Index = 0; Index < Local.Len(); ++Index)
        {
            const TCHAR Char = Local[Index];
            int32 Found = INDEX_NONE;
            if (Char == TEXT('.') && Index > 0 && Local[Index - 1] == TEXT('.'))
            {
                return false;
            }
            if (!IsAlpha(Char) && !IsDigit(Char) && !Specials.FindChar(Char, Found) &&
                !(bInternational && Char > 0x7F))
            {
                return false;
            }
        }
    }
    if (Domain[0] == TEXT('['))
    {
        // A domain of just [ fails here too, because its last character is the [ itself.
        if (Domain[Domain.Len() - 1] != TEXT(']'))
        {
            return false;
        }
        const FString Literal = Domain.Mid(1, Domain.Len() - 2);
        // The tag is five characters long, which RightChop removes; a literal without it is read
        // as an IPv4 address.
        if (Literal.StartsWith(TEXT("IPv6:"), ESearchCase::CaseSensitive))
        {
            return CheckIpv6(Literal.RightChop(5));
        }
        return CheckIpv4(Literal);
    }
    return CheckHostname(Domain, bInternational);
}

/// Characters of URIs: unreserved, sub-delims and the rest each part takes.
bool IsUnreserved(TCHAR Char)
{
    return IsAlpha(Char) || IsDigit(Char) || Char == TEXT('-') || Char == TEXT('.') ||
           Char == TEXT('_') || Char == TEXT('~');
}

bool IsSubDelim(TCHAR Char)
{
    for (const TCHAR* Delim = TEXT("!$&'()*+,;="); *Delim; ++Delim)
    {
        if (Char == *Delim)
        {
            return true;
        }
    }
    return false;
}

/// Whether Text[From, To) holds only unreserved, sub-delims, percent escapes and Extra (and, for
/// an IRI, characters beyond ASCII).
bool CheckUriChars(const FString& Text, int32 From, int32 To, const TCHAR* Extra, bool bIri)
{
    for (int32 Index = From; Index < To; ++Index)
    {
        const TCHAR Char = Text[Index];
        if (Char == TEXT('%'))
        {
            // An escape needs both hex digits before To, so one cut short at the end of its part
            // fails.
            if (Index + 2 >= To || !IsHex(Text[Index + 1]) || !IsHex(Text[Index + 2]))
            {
                return false;
            }
            // The loop's own step moves past the last of the three characters.
            Index += 2;
            continue;
        }
        bool bExtra = false;
        for (const TCHAR* Allowed = Extra; *Allowed; ++Allowed)
        {
            bExtra = bExtra || Char == *Allowed;
        }
        // For an IRI the limit is 0x9F and not 0x7F, which keeps the control characters 0x80 to
        // 0x9F out.
        if (!IsUnreserved(Char) && !IsSubDelim(Char) && !bExtra && !(bIri && Char > 0x9F))
        {
            return false;
        }
    }
    return true;
}

/// What goes between brackets in a URI's host: an IPv6 address or "v" HEX "." text.
bool CheckIpLiteral(const FString& Literal)
{
    // The letter v tells the two forms apart, as no IPv6 address can start with it.
    if (Literal.Len() > 0 && (Literal[0] == TEXT('v') || Literal[0] == TEXT('V')))
    {
        int32 Dot = 1;
        while (Dot < Literal.Len() && IsHex(Literal[Dot]))
        {
            ++Dot;
        }
        // At least one hex digit must come before the dot and one character after it: v1.a passes,
        // v.a and v1. do not.
        if (Dot == 1 || Dot + 1 >= Literal.Len() || Literal[Dot] != TEXT('.'))
        {
            return false;
        }
        for (int32 Index = Dot + 1; Index < Literal.Len(); ++Index)
        {
            if (!IsUnreserved(Literal[Index]) && !IsSubDelim(Literal[Index]) &&
                Literal[Index] != TEXT(':'))
            {
                return false;
            }
        }
        return true;
    }
    return CheckIpv6(Literal);
}

bool CheckAuthority(const FString& Text, int32 From, int32 To, bool bIri)
{
    int32 HostStart = From;
    // The first @ ends the user information. Another one after it lands in the host or the port,
    // where it is not an allowed character.
    for (int32 Index = From; Index < To; ++Index)
    {
        if (Text[Index] == TEXT('@'))
        {
            if (!CheckUriChars(Text, From, Index, TEXT(":"), bIri))
            {
                return false;
            }
            HostStart = Index + 1;
            break;
        }
    }
    int32 HostEnd = To;
    // A bracketed address has colons of its own, so the host must be closed at its bracket before
    // a port is looked for.
    if (HostStart < To && Text[HostStart] == TEXT('['))
    {
        int32 Close = HostStart;
        while (Close < To && Text[Close] != TEXT(']'))
        {
            ++Close;
        }
        if (Close == To || !CheckIpLiteral(Text.Mid(HostStart + 1, Close - HostStart - 1)))
        {
            return false;
        }
        HostEnd = Close + 1;
    }
    else
    {
        for (int32 Index = HostStart; Index < To; ++Index)
        {
            if (Text[Index] == TEXT(':'))
            {
                HostEnd = Index;
                break;
            }
        }
        if (!CheckUriChars(Text, HostStart, HostEnd, TEXT(""), bIri))
        {
            return false;
        }
    }
    // What remains must be a colon and digits; no digits at all are accepted, so a host may end in
    // a bare colon.
    if (HostEnd < To)
    {
        if (Text[HostEnd] != TEXT(':'))
        {
            return false;
        }
        for (int32 Index = HostEnd + 1; Index < To; ++Index)
        {
            if (!IsDigit(Text[Index]))
            {
                return false;
            }
        }
    }
    return true;
}

/// A URI (bRelative false) or a URI reference.
bool CheckUri(const FString& Text, bool bRelative, bool bIri)
{
    int32 Position = 0;
    int32 Colon = INDEX_NONE;
    // Only a colon before any /, ? or # can end a scheme; in a/b:c the loop stops at the slash and
    // the text can only be a relative reference.
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const TCHAR Char = Text[Index];
        if (Char == TEXT(':'))
        {
            Colon = Index;
            break;
        }
        if (Char == TEXT('/') || Char == TEXT('?') || Char == TEXT('#'))
        {
            break;
        }
    }
    if (Colon > 0)
    {
        if (!IsAlpha(Text[0]))
        {
            return false;
        }
        for (int32 Index = 1; Index < Colon; ++Index)
        {
            const TCHAR Char = Text[Index];
            if (!IsAlpha(Char) && !IsDigit(Char) && Char != TEXT('+') && Char != TEXT('-') &&
                Char != TEXT('.'))
            {
                return false;
            }
        }
        Position = Colon + 1;
    }
    else if (!bRelative || Colon == 0)
    {
        // Either a required scheme is missing, or the text starts with a colon and its scheme is
        // empty.
        return false;
    }
    int32 PathStart = Position;
    // Two slashes open an authority, which runs up to the next /, ? or #, so the path after it is
    // empty or starts with a slash.
    if (Position + 1 < Text.Len() && Text[Position] == TEXT('/') && Text[Position + 1] == TEXT('/'))
    {
        int32 End = Position + 2;
        while (End < Text.Len() && Text[End] != TEXT('/') && Text[End] != TEXT('?') &&
               Text[End] != TEXT('#'))
        {
            ++End;
        }
        if (!CheckAuthority(Text, Position + 2, End, bIri))
        {
            return false;
        }
        PathStart = End;
    }
    int32 PathEnd = PathStart;
    while (PathEnd < Text.Len() && Text[PathEnd] != TEXT('?') && Text[PathEnd] != TEXT('#'))
    {
        ++PathEnd;
    }
    if (!CheckUriChars(Text, PathStart, PathEnd, TEXT(":@/"), bIri))
    {
        return false;
    }
    // A relative path's first segment has no colon (it would read as a scheme).
    if (Colon < 0)
    {
        for (int32 Index = PathStart; Index < PathEnd && Text[Index] != TEXT('/'); ++Index)
        {
            if (Text[Index] == TEXT(':'))
            {
                return false;
            }
        }
    }
    int32 Position2 = PathEnd;
    if (Position2 < Text.Len() && Text[Position2] == TEXT('?'))
    {
        int32 End = Position2 + 1;
        while (End < Text.Len() && Text[End] != TEXT('#'))
        {
            ++End;
        }
        if (!CheckUriChars(Text, Position2 + 1, End, TEXT(":@/?"), bIri))
        {
            return false;
        }
        Position2 = End;
    }
    // Only a # can stand here, since the scans above stopped at it or at the end. A second #
    // fails, as it is not among the allowed characters.
    if (Position2 < Text.Len())
    {
        return CheckUriChars(Text, Position2 + 1, Text.Len(), TEXT(":@/?"), bIri);
    }
    return true;
}

bool CheckUriTemplate(const FString& Text)
{
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const TCHAR Char = Text[Index];
        // A closing brace that belongs to an expression is stepped over by setting Index to End
        // below, so one met here has no partner.
        if (Char == TEXT('}') || Char <= 0x20 || Char == 0x7F || Char == TEXT('"') ||
            Char == TEXT('\\') || Char == TEXT('<') || Char == TEXT('>') || Char == TEXT('^') ||
            Char == TEXT('`') || Char == TEXT('|'))
        {
            return false;
        }
        if (Char != TEXT('{'))
        {
            continue;
        }
        int32 End = Index + 1;
        // Stops at a second { as well, so nested braces fail in the test below, as do a missing }
        // and an empty {}.
        while (End < Text.Len() && Text[End] != TEXT('}') && Text[End] != TEXT('{'))
        {
            ++End;
        }
        if (End == Text.Len() || Text[End] != TEXT('}') || End == Index + 1)
        {
            return false;
        }
        int32 Position = Index + 1;
        // At most one operator character is skipped. In {+} nothing is then left for the name,
        // which is refused below.
        for (const TCHAR* Operator = TEXT("+#./;?&=,!@|"); *Operator; ++Operator)
        {
            if (Text[Position] == *Operator)
            {
                ++Position;
                break;
            }
        }
        // A list of names (letters, digits, '_', escapes, joined by single dots), each with an
        // optional :N (1 to 9999) or *.
        while (true)
        {
            const int32 NameStart = Position;
            // Starts as true so that a dot cannot open a name, and is still true after a final
            // dot: a.b passes, while .a, a. and a..b fail.
            bool bAfterDot = true;
            while (Position < End)
            {
                const TCHAR Var = Text[Position];
                if (IsAlpha(Var) || IsDigit(Var) || Var == TEXT('_'))
                {
                    bAfterDot = false;
                    ++Position;
                }
                else if (Var == TEXT('%') && Position + 2 < End && IsHex(Text[Position + 1]) &&
                         IsHex(Text[Position + 2]))
                {
                    bAfterDot = false;
                    Position += 3;
                }
                else if (Var == TEXT('.') && !bAfterDot)
                {
                    bAfterDot = true;
                    ++Position;
                }
                else
                {
                    break;
                }
            }
            if (Position == NameStart || bAfterDot)
            {
                return false;
            }
            if (Position < End && Text[Position] == TEXT(':'))
            {
                const int32 DigitsStart = ++Position;
                while (Position < End && IsDigit(Text[Position]))
                {
                    ++Position;
                }
                const int32 Digits = Position - DigitsStart;
                // One to four digits without a leading zero give exactly that range, so no number
                // has to be computed.
                if (Digits == 0 || Digits > 4 || Text[DigitsStart] == TEXT('0'))
                {
                    return false;
                }
            }
            else if (Position < End && Text[Position] == TEXT('*'))
            {
                ++Position;
            }
            if (Position == End)
            {
                break;
            }
            if (Text[Position] != TEXT(','))
            {
                return false;
            }
            // Another name must follow a comma: {a,} comes back to an empty name and fails.
            ++Position;
        }
        Index = End;
    }
    return true;
}

// Checks the shape 8-4-4-4-12 with hex digits of either case; the version and variant digits are
// not looked at.
bool CheckUuid(const FString& Text)
{
    if (Text.Len() != 36)
    {
        return false;
    }
    for (int32 Index = 0; Index < 36; ++Index)
    {
        const bool bDash = Index == 8 || Index == 13 || Index == 18 || Index == 23;
        if (bDash ? Text[Index] != TEXT('-') : !IsHex(Text[Index]))
        {
            return false;
        }
    }
    return true;
}

// From lets CheckRelativeJsonPointer have the tail of its text checked in place. An empty rest is
// valid; any other has to start with a slash.
bool CheckJsonPointer(const FString& Text, int32 From)
{
    if (From < Text.Len() && Text[From] != TEXT('/'))
    {
        return false;
    }
    for (int32 Index = From; Index < Text.Len(); ++Index)
    {
        // A ~ is valid only as the start of ~0 or ~1. The length is tested first, so a ~ at the
        // very end fails without a read past it.
        if (Text[Index] == TEXT('~') && (Index + 1 >= Text.Len() || (Text[Index + 1] != TEXT('0') &&
                                                                     Text[Index + 1] != TEXT('1'))))
        {
            return false;
        }
    }
    return true;
}

// Reads the number of levels to go up, an optional index adjustment, and then either a final # or
// an ordinary JSON Pointer. 0, 1/a, 0-1/b and 2# pass; 01 and /a do not.
bool CheckRelativeJsonPointer(const FString& Text)
{
    int32 Position = 0;
    while (Position < Text.Len() && IsDigit(Text[Position]))
    {
        ++Position;
    }
    if (Position == 0 || (Position > 1 && Text[0] == TEXT('0')))
    {
        return false;
    }
    // An index adjustment: +N or -N.
    if (Position < Text.Len() && (Text[Position] == TEXT('+') || Text[Position] == TEXT('-')))
    {
        const int32 Start = ++Position;
        while (Position < Text.Len() && IsDigit(Text[Position]))
        {
            ++Position;
        }
        if (Position == Start || (Position - Start > 1 && Text[Start] == TEXT('0')))
        {
            return false;
        }
    }
    if (Position < Text.Len() && Text[Position] == TEXT('#'))
    {
        return Position + 1 == Text.Len();
    }
    return CheckJsonPointer(Text, Position);
}
} // namespace

// The result is the number CheckFormat takes. An unknown name gives -1, for which CheckFormat lets
// every value pass.
int32 FindFormat(const FString& Name)
{
    for (int32 Index = 0; Index < FormatCount; ++Index)
    {
        if (SameText(Name, FormatNames[Index]))
        {
            return Index;
        }
    }
    return -1;
}

// Plain and international forms share a parser and differ in a flag. For CheckUri the first flag
// allows a reference without a scheme and the second allows characters beyond ASCII.
bool CheckFormat(int32 Format, const FString& Value)
{
    switch (Format)
    {
        case DateTime:
            return CheckDateTime(Value);
        case Date:
            return CheckDate(Value);
        case Time:
            return CheckTime(Value);
        case Duration:
            return CheckDuration(Value);
        case Email:
            return CheckEmail(Value, false);
        case IdnEmail:
            return CheckEmail(Value, true);
        case Hostname:
            return CheckHostname(Value, false);
        case IdnHostname:
            return CheckHostname(Value, true);
        case Ipv4:
            return CheckIpv4(Value);
        case Ipv6:
            return CheckIpv6(Value);
        case Uri:
            return CheckUri(Value, false, false);
        case UriReference:
            return CheckUri(Value, true, false);
        case Iri:
            return CheckUri(Value, false, true);
        case IriReference:
            return CheckUri(Value, true, true);
        case UriTemplate:
            return CheckUriTemplate(Value);
        case Uuid:
            return CheckUuid(Value);
        case JsonPointer:
            return CheckJsonPointer(Value, 0);
        case RelativeJsonPointer:
            return CheckRelativeJsonPointer(Value);
        case Regex:
        {
            // Only the success of the translation matters here; the translated pattern is dropped.
            FString Icu;
            return TranslateEcmaPattern(Value, Icu);
        }
        default:
            return true;
    }
}
} // namespace TesselJsonSchemaText
