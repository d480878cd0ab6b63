// Conversions between UTF-16 (TCHAR, FString) and UTF-8 or UTF-16 byte streams. Unlike the C++
// library's converters they never fail: every invalid input becomes U+FFFD, so text from files
// and the network always converts, and each conversion sizes its output once.
//
// Rules:
// - UTF-8 in: a byte that cannot start a sequence (80-BF, C0, C1, F5-FF), an overlong form, a
//   UTF-8-encoded surrogate (ED A0-BF ..), a value beyond U+10FFFF, and a sequence cut short (by a
//   byte that cannot continue it, or by the end of the input) each give one U+FFFD per maximal
//   subpart: the longest run of bytes that starts a valid sequence, or else the single byte.
//   Decoding then resumes at the first byte not taken.
// - UTF-16 in (from bytes, little or big endian): a surrogate without its partner becomes U+FFFD,
//   and so does an odd last byte.
// - UTF-8 out: a surrogate pair becomes one four-byte sequence; an unpaired surrogate becomes
//   U+FFFD (EF BF BD).
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <string>

namespace StringConv
{
constexpr bool IsHighSurrogate(uint32 C)
{
    return C >= 0xD800 && C <= 0xDBFF;
}

constexpr bool IsLowSurrogate(uint32 C)
{
    return C >= 0xDC00 && C <= 0xDFFF;
}

/// Decodes SrcLen bytes of UTF-8 into Dest, which must hold SrcLen characters (the most it can
/// take). Returns the number of characters written.
CORE_API int32 UTF8ToTCHAR(TCHAR* Dest, const UTF8CHAR* Src, int32 SrcLen);

/// Bytes that TCHARToUTF8 writes for these characters.
CORE_API int64 TCHARToUTF8Length(const TCHAR* Src, int32 SrcLen);

/// Encodes SrcLen characters as UTF-8 into Dest, which must hold TCHARToUTF8Length bytes.
/// Returns the number of bytes written.
CORE_API int64 TCHARToUTF8(UTF8CHAR* Dest, const TCHAR* Src, int32 SrcLen);

/// Appends decoded UTF-8 to Dest.
CORE_API void AppendUTF8(FString& Dest, const UTF8CHAR* Src, int32 SrcLen);

/// Appends decoded UTF-16 bytes (without a byte order mark) to Dest.
CORE_API void AppendUTF16(FString& Dest, const uint8* Src, int32 SrcLen, bool bBigEndian);

/// Appends the characters encoded as UTF-8 to Dest.
CORE_API void AppendAsUTF8(TArray<uint8>& Dest, const TCHAR* Src, int32 SrcLen);
CORE_API void AppendAsUTF8(std::string& Dest, const TCHAR* Src, int32 SrcLen);

/// How bytes of text are encoded, told by their byte order mark: UTF-16 after FF FE (little
/// endian) or FE FF (big endian), else UTF-8, whose own mark EF BB BF is skipped.
enum class ETextEncoding : uint8
{
    UTF8,
    UTF16LittleEndian,
    UTF16BigEndian,
};

/// The encoding of text starting with these Size bytes, and how many bytes its mark takes.
CORE_API ETextEncoding DetectTextEncoding(const uint8* Bytes, int32 Size, int32& OutMarkLength);

#if STANDIN_EXTRAS
// Stand-in extra (not in 4.25).
/// Decodes text that arrives in pieces (a file read a chunk at a time) into exactly what the
/// whole decodes to: the encoding is told by the first bytes, as DetectTextEncoding tells it,
/// and a sequence cut at the end of a piece waits for the rest.
class CORE_API FChunkedTextDecoder
{
public:
    /// Appends to Dest what these bytes decode to; bEnd says the input ends with them.
    void Append(FString& Dest, const uint8* Bytes, int32 Size, bool bEnd);

private:
    void Hold(const uint8* Bytes, int32 Size);

    /// The bytes of an unfinished sequence (or of a mark not yet told), at most three.
    TArray<uint8> Pending;
    bool bDecided = false;
    ETextEncoding Encoding = ETextEncoding::UTF8;
};
#endif
} // namespace StringConv

/// Zero-terminated UTF-8 copy of UTF-16 text, owned by the object (keep it alive while Get() is
/// used).
class FTCHARToUTF8
{
public:
    /// Source may be null (giving "").
    CORE_API explicit FTCHARToUTF8(const TCHAR* Source);
    CORE_API FTCHARToUTF8(const TCHAR* Source, int32 SourceLen);

    const ANSICHAR* Get() const { return Buffer.GetData(); }
    /// Bytes, without the terminating zero.
    int32 Length() const { return Buffer.Num() - 1; }

private:
    TArray<ANSICHAR> Buffer;
};

/// Zero-terminated UTF-16 copy of UTF-8 text, owned by the object.
class FUTF8ToTCHAR
{
public:
    /// Source may be null (giving "").
    CORE_API explicit FUTF8ToTCHAR(const ANSICHAR* Source);
    CORE_API FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen);

    const TCHAR* Get() const { return *Text; }
    /// Characters, without the terminating zero.
    int32 Length() const { return Text.Len(); }

private:
    FString Text;
};

// The converted text lives until the end of the full expression that uses the macro.
#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8(Str).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR(Str).Get())
