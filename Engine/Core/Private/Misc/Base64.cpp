// Base64 over lookup tables: encoding writes straight into the string's storage, decoding checks
// four characters at once through one table whose invalid entries carry a high bit.
#include "Misc/Base64.h"

#include <array>

namespace
{
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// Marks a character outside the alphabet (the padding character included).
constexpr uint8 Invalid = 0x80;

constexpr std::array<uint8, 256> MakeDecodeTable()
{
    std::array<uint8, 256> Table{};
    Table.fill(Invalid);
    for (uint8 Value = 0; Value < 64; ++Value)
    {
        Table[static_cast<uint8>(Alphabet[Value])] = Value;
    }
    return Table;
}

constexpr std::array<uint8, 256> DecodeTable = MakeDecodeTable();

/// The 6-bit value of C, or Invalid.
FORCEINLINE uint32 DecodeChar(TCHAR C)
{
    return C < 256 ? DecodeTable[C] : Invalid;
}
} // namespace

FString FBase64::Encode(const uint8* Source, uint32 Length)
{
    const uint64 NumChars = (static_cast<uint64>(Length) + 2) / 3 * 4;
    // One more character of storage holds the terminating zero.
    if (NumChars == 0 || NumChars >= static_cast<uint64>(MAX_int32))
    {
        return FString();
    }
    FString Result;
    TArray<TCHAR>& Chars = Result.GetCharArray();
    Chars.SetNumUninitialized(static_cast<int32>(NumChars) + 1);
    TCHAR* Out = Chars.GetData();

    const uint8* In = Source;
    const uint8* const FullEnd = Source + Length / 3 * 3;
    for (; In != FullEnd; In += 3, Out += 4)
    {
        const uint32 Triple = (uint32(In[0]) << 16) | (uint32(In[1]) << 8) | In[2];
        Out[0] = static_cast<TCHAR>(Alphabet[Triple >> 18]);
        Out[1] = static_cast<TCHAR>(Alphabet[(Triple >> 12) & 63]);
        Out[2] = static_cast<TCHAR>(Alphabet[(Triple >> 6) & 63]);
        Out[3] = static_cast<TCHAR>(Alphabet[Triple & 63]);
    }
    const uint32 Rest = Length % 3;
    if (Rest != 0)
    {
        const uint32 Triple = (uint32(In[0]) << 16) | (Rest == 2 ? uint32(In[1]) << 8 : 0);
        Out[0] = static_cast<TCHAR>(Alphabet[Triple >> 18]);
        Out[1] = static_cast<TCHAR>(Alphabet[(Triple >> 12) & 63]);
        Out[2] = Rest == 2 ? static_cast<TCHAR>(Alphabet[(Triple >> 6) & 63]) : TEXT('=');
        Out[3] = TEXT('=');
        Out += 4;
    }
    *Out = 0;
    return Result;
}

FString FBase64::Encode(const TArray<uint8>& Source)
{
    return Encode(Source.GetData(), static_cast<uint32>(Source.Num()));
}

bool FBase64::Decode(const FString& Source, TArray<uint8>& Dest)
{
    const int32 Len = Source.Len();
    if (Len % 4 != 0)
    {
        return false;
    }
    if (Len == 0)
    {
        Dest.Reset();
        return true;
    }
    const TCHAR* In = *Source;
    const int32 Padding = In[Len - 1] != TEXT('=') ? 0 : In[Len - 2] != TEXT('=') ? 1 : 2;
    TArray<uint8> Bytes;
    Bytes.SetNumUninitialized(Len / 4 * 3 - Padding);
    uint8* Out = Bytes.GetData();

    // Every group but the last holds four alphabet characters; "=" there is refused by the table.
    const TCHAR* const LastGroup = In + Len - 4;
    for (; In != LastGroup; In += 4, Out += 3)
    {
        const uint32 A = DecodeChar(In[0]), B = DecodeChar(In[1]), C = DecodeChar(In[2]),
                     D = DecodeChar(In[3]);
        if ((A | B | C | D) & Invalid)
        {
            return false;
        }
        const uint32 Triple = (A << 18) | (B << 12) | (C << 6) | D;
        Out[0] = static_cast<uint8>(Triple >> 16);
        Out[1] = static_cast<uint8>(Triple >> 8);
        Out[2] = static_cast<uint8>(Triple);
    }

    // The last group: padding stands in for the missing characters, and the bits they would have
    // completed must be zero, so each byte sequence has exactly one accepted text.
    const uint32 A = DecodeChar(In[0]), B = DecodeChar(In[1]);
    const uint32 C = Padding == 2 ? 0 : DecodeChar(In[2]);
    const uint32 D = Padding >= 1 ? 0 : DecodeChar(In[3]);
    const uint32 Triple = (A << 18) | (B << 12) | (C << 6) | D;
    const uint32 DroppedBits = Padding == 2 ? 0xFFFF : Padding == 1 ? 0xFF : 0;
    if (((A | B | C | D) & Invalid) || (Triple & DroppedBits) != 0)
    {
        return false;
    }
    Out[0] = static_cast<uint8>(Triple >> 16);
    if (Padding < 2)
    {
        Out[1] = static_cast<uint8>(Triple >> 8);
    }
    if (Padding < 1)
    {
        Out[2] = static_cast<uint8>(Triple);
    }
    Dest = MoveTemp(Bytes);
    return true;
}
