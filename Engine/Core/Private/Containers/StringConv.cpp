// UTF-8 and UTF-16 conversions. Runs of ASCII, the common case in JSON, are copied sixteen or
// eight bytes (or four characters) at a time; everything else goes through one small state machine per
// direction.
#include "Containers/StringConv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace
{
using StringConv::IsHighSurrogate;
using StringConv::IsLowSurrogate;

constexpr TCHAR ReplacementChar = 0xFFFD;

/// Encodes as UTF-8, or with bWrite false only counts the bytes, so that sizing and writing can
/// never disagree.
template <bool bWrite>
int64 EncodeUTF8(UTF8CHAR* Dest, const TCHAR* Src, int32 SrcLen)
{
    // Held in 64 bits because one unit can become three bytes, so a long source can need more
    // bytes than an int32 can count.
    int64 Out = 0;
    auto Put = [&](uint32 Byte)
    {
        if constexpr (bWrite)
        {
            Dest[Out] = static_cast<UTF8CHAR>(Byte);
        }
        ++Out;
    };
    int32 Index = 0;
    while (Index < SrcLen)
    {
        while (SrcLen - Index >= 4)
        {
            uint64 Word;
            std::memcpy(&Word, Src + Index, sizeof(Word));
            // The mask is non-zero if one of the four units is 0x80 or above. The block then goes
            // to the code below, which consumes one character before the fast loop is tried again.
            if (Word & 0xFF80FF80FF80FF80ull)
            {
                break;
            }
            if constexpr (bWrite)
            {
                for (int32 Lane = 0; Lane < 4; ++Lane)
                {
                    Dest[Out + Lane] = static_cast<UTF8CHAR>(Src[Index + Lane]);
                }
            }
            Out += 4;
            Index += 4;
        }
        if (Index == SrcLen)
        {
            break;
        }
        uint32 C = Src[Index++];
        if (C < 0x80)
        {
            Put(C);
        }
        else if (C < 0x800)
        {
            Put(0xC0 | (C >> 6));
            Put(0x80 | (C & 0x3F));
        }
        else if (IsHighSurrogate(C) && Index < SrcLen && IsLowSurrogate(Src[Index]))
        {
            // Each half carries ten bits. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // written as F0 9F 98 80. The low half is consumed here, so it is not seen again as an
            // unpaired one.
            C = 0x10000 + ((C - 0xD800) << 10) + (Src[Index++] - 0xDC00u);
            Put(0xF0 | (C >> 18));
            Put(0x80 | ((C >> 12) & 0x3F));
            Put(0x80 | ((C >> 6) & 0x3F));
            Put(0x80 | (C & 0x3F));
        }
        else
        {
            // Only a surrogate without its partner gets here, as pairs were taken above. It
            // becomes U+FFFD, which is also three bytes long, so the code below serves both cases.
            if (IsHighSurrogate(C) || IsLowSurrogate(C))
            {
                C = ReplacementChar;
            }
            Put(0xE0 | (C >> 12));
            Put(0x80 | ((C >> 6) & 0x3F));
            Put(0x80 | (C & 0x3F));
        }
    }
    return Out;
}

/// Appends encoded text to a byte array, sized exactly (plus ExtraSlack) when the array starts
/// empty, as for one conversion of a whole document, and amortised otherwise.
template <typename ByteType>
void AppendEncoded(TArray<ByteType>& Dest, const TCHAR* Src, int32 SrcLen, int32 ExtraSlack = 0)
{
    const int64 Bytes = EncodeUTF8<false>(nullptr, Src, SrcLen);
    // Tested in 64 bits before the casts below narrow the count to int32.
    check(Dest.Num() + Bytes + ExtraSlack <= MAX_int32);
    if (Dest.Num() == 0)
    {
        Dest.Reserve(static_cast<int32>(Bytes + ExtraSlack));
    }
    const int32 At = Dest.AddUninitialized(static_cast<int32>(Bytes));
    EncodeUTF8<true>(reinterpret_cast<UTF8CHAR*>(Dest.GetData() + At), Src, SrcLen);
}

/// Grows Dest's storage for MaxChars more characters and returns where they go; FinishAppend
/// then sets the real count and the terminator.
TCHAR* BeginAppend(FString& Dest, int64 MaxChars)
{
    TArray<TCHAR>& Chars = Dest.GetCharArray();
    const int64 Needed = Dest.Len() + MaxChars + 1;
    check(Needed <= MAX_int32);
    if (Chars.Num() == 0)
    {
        Chars.Reserve(static_cast<int32>(Needed));
    }
    // The old length has to be read before the resize, which changes the array's count. The
    // pointer returned is valid only until Dest is next resized.
    const int32 OldLen = Dest.Len();
    Chars.SetNumUninitialized(static_cast<int32>(Needed), false);
    return Chars.GetData() + OldLen;
}

// End is one past the last character written, in the storage BeginAppend returned. The estimate
// was an upper bound, so this normally cuts the array back and puts the terminator after the real
// text.
void FinishAppend(FString& Dest, const TCHAR* End)
{
    TArray<TCHAR>& Chars = Dest.GetCharArray();
    const int32 NewLen = static_cast<int32>(End - Chars.GetData());
    Chars.SetNumUninitialized(NewLen + 1, false);
    Chars[NewLen] = 0;
}
} // namespace

namespace StringConv
{
int32 UTF8ToTCHAR(TCHAR* Dest, const UTF8CHAR* Src, int32 SrcLen)
{
    const uint8* It = reinterpret_cast<const uint8*>(Src);
    const uint8* const End = It + SrcLen;
    TCHAR* Out = Dest;
    while (It < End)
    {
#if defined(__SSE2__)
        // Sixteen bytes of ASCII at a time where the processor has the instructions for it.
        for (; End - It >= 16; It += 16, Out += 16)
        {
            const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(It));
            if (_mm_movemask_epi8(Bytes) != 0)
            {
                break;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out),
                             _mm_unpacklo_epi8(Bytes, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 8),
                             _mm_unpackhi_epi8(Bytes, _mm_setzero_si128()));
        }
#endif
        while (End - It >= 8)
        {
            uint64 Word;
            std::memcpy(&Word, It, sizeof(Word));
            if (Word & 0x8080808080808080ull)
            {
                break;
            }
            for (int32 Lane = 0; Lane < 8; ++Lane)
            {
                Out[Lane] = It[Lane];
            }
            Out += 8;
            It += 8;
        }
        if (It == End)
        {
            break;
        }
        const uint8 Lead = *It++;
        if (Lead < 0x80)
        {
            *Out++ = Lead;
            continue;
        }
        // The second byte's range is what rules out overlong forms, surrogates and values beyond
        // U+10FFFF; later bytes are plain continuation bytes.
        int32 Trail;
        uint32 Code;
        uint8 Low = 0x80;
        uint8 High = 0xBF;
        if (Lead >= 0xC2 && Lead <= 0xDF)
        {
            Trail = 1;
            Code = Lead & 0x1F;
        }
        else if (Lead >= 0xE0 && Lead <= 0xEF)
        {
            Trail = 2;
            Code = Lead & 0x0F;
            Low = Lead == 0xE0 ? 0xA0 : 0x80;
            High = Lead == 0xED ? 0x9F : 0xBF;
        }
        else if (Lead >= 0xF0 && Lead <= 0xF4)
        {
            Trail = 3;
            Code = Lead & 0x07;
            Low = Lead == 0xF0 ? 0x90 : 0x80;
            High = Lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
        {
            *Out++ = ReplacementChar;
            continue;
        }
        bool bComplete = true;
        for (int32 Index = 0; Index < Trail; ++Index)
        {
            if (It == End || *It < Low || *It > High)
            {
                bComplete = false;
                break;
            }
            Code = (Code << 6) | (*It++ & 0x3Fu);
            Low = 0x80;
            High = 0xBF;
        }
        if (!bComplete)
        {
            // The bytes taken so far are one maximal subpart; the one that broke it starts anew.
            *Out++ = ReplacementChar;
        }
        else if (Code >= 0x10000)
        {
            Code -= 0x10000;
            *Out++ = static_cast<TCHAR>(0xD800 + (Code >> 10));
            *Out++ = static_cast<TCHAR>(0xDC00 + (Code & 0x3FF));
        }
        else
        {
            *Out++ = static_cast<TCHAR>(Code);
        }
    }
    return static_cast<int32>(Out - Dest);
}

int64 TCHARToUTF8Length(const TCHAR* Src, int32 SrcLen)
{
    return EncodeUTF8<false>(nullptr, Src, SrcLen);
}

int64 TCHARToUTF8(UTF8CHAR* Dest, const TCHAR* Src, int32 SrcLen)
{
    return EncodeUTF8<true>(Dest, Src, SrcLen);
}

void AppendUTF8(FString& Dest, const UTF8CHAR* Src, int32 SrcLen)
{
    check(SrcLen >= 0);
    // An empty source leaves Dest untouched and may be null, as it is when FUTF8ToTCHAR is built
    // from a null pointer.
    if (SrcLen == 0)
    {
        return;
    }
    TCHAR* Out = BeginAppend(Dest, SrcLen);
    FinishAppend(Dest, Out + UTF8ToTCHAR(Out, Src, SrcLen));
}

// SrcLen counts bytes, not units. Pairs are copied whole, an unpaired surrogate becomes U+FFFD,
// and so does an odd byte left at the end: five bytes give at most two units and one replacement.
void AppendUTF16(FString& Dest, const uint8* Src, int32 SrcLen, bool bBigEndian)
{
    check(SrcLen >= 0);
    if (SrcLen == 0)
    {
        return;
    }
    const int32 Units = SrcLen / 2;
    // Units are put together from single bytes, so Src needs no alignment and the result does not
    // depend on the processor's byte order. The bytes 41 00 read as 0x0041 in little-endian order
    // and 0x4100 in big-endian.
    auto Read = [Src, bBigEndian](int32 Index) -> uint32
    {
        const uint32 First = Src[2 * Index];
        const uint32 Second = Src[2 * Index + 1];
        return bBigEndian ? (First << 8) | Second : First | (Second << 8);
    };
    TCHAR* Out = BeginAppend(Dest, Units + (SrcLen & 1));
    for (int32 Index = 0; Index < Units; ++Index)
    {
        const uint32 Unit = Read(Index);
        if (IsHighSurrogate(Unit) && Index + 1 < Units && IsLowSurrogate(Read(Index + 1)))
        {
            *Out++ = static_cast<TCHAR>(Unit);
            *Out++ = static_cast<TCHAR>(Read(++Index));
        }
        else
        {
            const bool bUnpaired = IsHighSurrogate(Unit) || IsLowSurrogate(Unit);
            *Out++ = bUnpaired ? ReplacementChar : static_cast<TCHAR>(Unit);
        }
    }
    if (SrcLen & 1)
    {
        *Out++ = ReplacementChar;
    }
    FinishAppend(Dest, Out);
}

void AppendAsUTF8(TArray<uint8>& Dest, const TCHAR* Src, int32 SrcLen)
{
    AppendEncoded(Dest, Src, SrcLen);
}

void AppendAsUTF8(std::string& Dest, const TCHAR* Src, int32 SrcLen)
{
    // The old size marks where the new bytes start, so it is taken before the resize. The first
    // pass sizes the string exactly and the second fills it.
    const SIZE_T OldSize = Dest.size();
    Dest.resize(OldSize + static_cast<SIZE_T>(EncodeUTF8<false>(nullptr, Src, SrcLen)));
    EncodeUTF8<true>(Dest.data() + OldSize, Src, SrcLen);
}
} // namespace StringConv

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source)
    : FTCHARToUTF8(Source, Source ? FCString::Strlen(Source) : 0)
{
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source, int32 SourceLen)
{
    // The one byte of slack is for the terminator added next, so that it does not force a second
    // allocation. A null source with length zero still leaves a valid empty string in Buffer.
    AppendEncoded(Buffer, Source, SourceLen, 1);
    Buffer.Add(0);
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source)
    : FUTF8ToTCHAR(Source, Source ? FCStringAnsi::Strlen(Source) : 0)
{
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen)
{
    StringConv::AppendUTF8(Text, Source, SourceLen);
}

namespace StringConv
{
ETextEncoding DetectTextEncoding(const uint8* Bytes, int32 Size, int32& OutMarkLength)
{
    OutMarkLength = 2;
    if (Size >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE)
    {
        return ETextEncoding::UTF16LittleEndian;
    }
    if (Size >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF)
    {
        return ETextEncoding::UTF16BigEndian;
    }
    OutMarkLength = Size >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF ? 3 : 0;
    return ETextEncoding::UTF8;
}

namespace
{
/// How many of the Length bytes decode the same now as with the bytes that follow them: a UTF-8
/// sequence or a UTF-16 unit (or surrogate pair) cut at the end waits for the rest.
int32 CompleteBytes(const uint8* Bytes, int32 Length, ETextEncoding Encoding)
{
    if (Encoding != ETextEncoding::UTF8)
    {
        int32 Complete = Length & ~1;
        if (Complete >= 2)
        {
            const uint32 Last = Encoding == ETextEncoding::UTF16BigEndian
                                    ? (uint32(Bytes[Complete - 2]) << 8) | Bytes[Complete - 1]
                                    : Bytes[Complete - 2] | (uint32(Bytes[Complete - 1]) << 8);
            Complete -= IsHighSurrogate(Last) ? 2 : 0;
        }
        return Complete;
    }
    // A sequence's lead byte among the last three bytes whose continuation bytes are not all in.
    for (int32 Back = 1; Back <= std::min(3, Length); ++Back)
    {
        const uint8 Lead = Bytes[Length - Back];
        if (Lead < 0xC0)
        {
            continue;
        }
        const int32 Trail = Lead <= 0xC1   ? 0
                            : Lead <= 0xDF ? 1
                            : Lead <= 0xEF ? 2
                            : Lead <= 0xF4 ? 3
                                           : 0;
        return Back <= Trail ? Length - Back : Length;
    }
    return Length;
}

void AppendEncoded(FString& Dest, const uint8* Bytes, int32 Size, ETextEncoding Encoding)
{
    if (Encoding == ETextEncoding::UTF8)
    {
        AppendUTF8(Dest, reinterpret_cast<const UTF8CHAR*>(Bytes), Size);
    }
    else
    {
        AppendUTF16(Dest, Bytes, Size, Encoding == ETextEncoding::UTF16BigEndian);
    }
}
} // namespace

void FChunkedTextDecoder::Append(FString& Dest, const uint8* Bytes, int32 Size, bool bEnd)
{
    // Held bytes continue with these: only then are the two joined.
    if (Pending.Num() > 0)
    {
        Pending.Append(Bytes, Size);
        Bytes = Pending.GetData();
        Size = Pending.Num();
    }
    int32 Start = 0;
    if (!bDecided && Size < 3 && !bEnd)
    {
        Hold(Bytes, Size);
        return;
    }
    if (!bDecided)
    {
        Encoding = DetectTextEncoding(Bytes, Size, Start);
        bDecided = true;
    }
    const int32 End = bEnd ? Size : Start + CompleteBytes(Bytes + Start, Size - Start, Encoding);
    AppendEncoded(Dest, Bytes + Start, End - Start, Encoding);
    Hold(Bytes + End, Size - End);
}

void FChunkedTextDecoder::Hold(const uint8* Bytes, int32 Size)
{
    // At most three bytes, which may be Pending's own.
    uint8 Rest[3];
    if (Size > 0)
    {
        std::memcpy(Rest, Bytes, static_cast<size_t>(Size));
    }
    Pending.Reset();
    Pending.Append(Rest, Size);
}
} // namespace StringConv
