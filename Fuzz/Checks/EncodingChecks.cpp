// The encoding checks.
#include "EncodingChecks.h"

#include "Containers/StringConv.h"
#include "JsonChecks.h"
#include "Misc/Base64.h"

namespace TesselChecks
{
namespace
{
// A genuine U+FFFD in the input looks the same as one the decoder put in, so the checks that
// depend on its absence are skipped for both.
constexpr TCHAR ReplacementChar = 0xFFFD;

using StringConv::IsHighSurrogate;
using StringConv::IsLowSurrogate;

// Walks the units and accepts a surrogate only as part of a high-then-low pair; an empty text is
// valid.
bool IsValidUtf16(const FString& Text)
{
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        // The length test comes before the look at the next unit, so a high surrogate in last
        // place falls through to the refusal below.
        if (IsHighSurrogate(Text[Index]) && Index + 1 < Text.Len() &&
            IsLowSurrogate(Text[Index + 1]))
        {
            // Steps over the low half, which the next pass would otherwise take for an unpaired
            // one.
            ++Index;
        }
        else if (IsHighSurrogate(Text[Index]) || IsLowSurrogate(Text[Index]))
        {
            return false;
        }
    }
    return true;
}

bool HasReplacement(const FString& Text)
{
    int32 Index = INDEX_NONE;
    return Text.FindChar(ReplacementChar, Index);
}

std::string CheckUtf16Decoding(const uint8* Bytes, int32 Num, bool bBigEndian)
{
    FString Decoded;
    StringConv::AppendUTF16(Decoded, Bytes, Num, bBigEndian);
    const char* Order = bBigEndian ? "UTF-16 big endian: " : "UTF-16 little endian: ";
    // An odd last byte may still yield one character, hence the rounding up: 5 bytes allow (5 + 1)
    // / 2 = 3.
    if (Decoded.Len() > (Num + 1) / 2 || !IsValidUtf16(Decoded))
    {
        return std::string(Order) + "too many characters or an unpaired surrogate";
    }
    if (HasReplacement(Decoded))
    {
        return {};
    }
    for (int32 Index = 0; Index < Decoded.Len(); ++Index)
    {
        // Splits the unit to compare it with its two bytes: 0x20AC must come from AC 20 in little
        // endian and from 20 AC in big endian.
        const uint8 High = static_cast<uint8>(Decoded[Index] >> 8);
        const uint8 Low = static_cast<uint8>(Decoded[Index] & 0xFF);
        if (Bytes[2 * Index] != (bBigEndian ? High : Low) ||
            Bytes[2 * Index + 1] != (bBigEndian ? Low : High))
        {
            return std::string(Order) + "a unit differs from its bytes at " + std::to_string(Index);
        }
    }
    return {};
}
} // namespace

std::string CheckBase64Text(const FString& Text)
{
    // Starting from known content shows whether a failed decode cleared, replaced or extended the
    // output.
    const TArray<uint8> Untouched = {0x5A, 0xA5};
    TArray<uint8> Bytes = Untouched;
    if (!FBase64::Decode(Text, Bytes))
    {
        return Bytes == Untouched ? std::string() : "a refused text changed the output";
    }
    // Catches lenient decoding: "QR==" read loosely gives the byte 0x41, which encodes as "QQ=="
    // and so differs from the text.
    if (!FBase64::Encode(Bytes).Equals(Text))
    {
        return "the text decodes, but its bytes encode otherwise: " + ToUtf8(Text);
    }
    return CheckBase64Bytes(Bytes);
}

std::string CheckBase64Bytes(const TArray<uint8>& Bytes)
{
    const FString Text = FBase64::Encode(Bytes);
    // The division comes first and drops the remainder: 4 bytes give 6 / 3 * 4 = 8 characters, and
    // 0 bytes give 0.
    if (Text.Len() != (Bytes.Num() + 2) / 3 * 4)
    {
        return "the text of " + std::to_string(Bytes.Num()) + " bytes has " +
               std::to_string(Text.Len()) + " characters";
    }
    TArray<uint8> Back;
    return FBase64::Decode(Text, Back) && Back == Bytes ? std::string()
                                                        : "encoded bytes do not decode back";
}

std::string CheckTextDecoding(const uint8* Bytes, int32 Num)
{
    const UTF8CHAR* Utf8 = reinterpret_cast<const UTF8CHAR*>(Bytes);
    FString Decoded;
    StringConv::AppendUTF8(Decoded, Utf8, Num);
    if (Decoded.Len() > Num || !IsValidUtf16(Decoded))
    {
        return "UTF-8: too many characters or an unpaired surrogate";
    }
    std::string Encoded;
    StringConv::AppendAsUTF8(Encoded, *Decoded, Decoded.Len());
    // The length function and the encoder are separate calls, so they are held against each other.
    if (StringConv::TCHARToUTF8Length(*Decoded, Decoded.Len()) !=
        static_cast<int64>(Encoded.size()))
    {
        return "UTF-8: the encoded length is not the length encoded";
    }
    if (!HasReplacement(Decoded) &&
        Encoded != std::string(reinterpret_cast<const char*>(Bytes), static_cast<size_t>(Num)))
    {
        return "UTF-8: text without a replacement does not encode back to its bytes";
    }
    FString Again;
    StringConv::AppendUTF8(Again, reinterpret_cast<const UTF8CHAR*>(Encoded.data()),
                           static_cast<int32>(Encoded.size()));
    // Decodes the same bytes through the converter class, which must agree with the appending
    // decoder.
    const FUTF8ToTCHAR Terminated(Utf8, Num);
    if (!Again.Equals(Decoded) || !Decoded.Equals(FString(Terminated.Length(), Terminated.Get())))
    {
        return "UTF-8: decoding the encoded text, or the terminated copy, differs";
    }
    // The same bytes are now taken as UTF-16; big endian is tried only if little endian passes.
    std::string Failure = CheckUtf16Decoding(Bytes, Num, false);
    return Failure.empty() ? CheckUtf16Decoding(Bytes, Num, true) : Failure;
}
} // namespace TesselChecks
