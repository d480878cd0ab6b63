// Output of the command.
#include "CommandOutput.h"

#include "Containers/StringConv.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
/// The first failed write to standard output, as errno gave it; 0 while every write succeeded.
int StdoutError = 0;

/// Encodes a piece at a time into a fixed buffer and writes it, so printed text of any length
/// needs no second copy; a piece never ends between the two halves of a surrogate pair. The
/// errno value of the first failed write, else 0.
int WriteTo(std::FILE* Stream, const TCHAR* Chars, int32 Length)
{
    constexpr int32 PieceLength = 16 * 1024;
    // Three bytes at most per UTF-16 unit; a surrogate pair takes four for its two.
    static UTF8CHAR Bytes[3 * PieceLength];
    for (int32 Start = 0; Start < Length;)
    {
        int32 Piece = std::min(PieceLength, Length - Start);
        if (Start + Piece < Length && StringConv::IsHighSurrogate(Chars[Start + Piece - 1]))
        {
            --Piece;
        }
        const size_t Size =
            static_cast<size_t>(StringConv::TCHARToUTF8(Bytes, Chars + Start, Piece));
        if (std::fwrite(Bytes, 1, Size, Stream) != Size)
        {
            return errno;
        }
        Start += Piece;
    }
    return 0;
}

int WriteAndFlush(std::FILE* Stream, const FString& Text)
{
    const int Error = WriteTo(Stream, *Text, Text.Len());
    return Error != 0 ? Error : std::fflush(Stream) == 0 ? 0 : errno;
}

void WriteToStdout(const TCHAR* Chars, int32 Length)
{
    // After a failure nothing more is written: the command ends with one message.
    if (StdoutError == 0)
    {
        StdoutError = WriteTo(stdout, Chars, Length);
    }
}
} // namespace

void WriteToStdout(const FString& Text)
{
    if (StdoutError == 0)
    {
        StdoutError = WriteAndFlush(stdout, Text);
    }
}

void WriteToStderr(const FString& Text)
{
    WriteAndFlush(stderr, Text);
}

void FStdoutTextArchive::Serialize(void* V, int64 Length)
{
    const TCHAR* Chars = static_cast<const TCHAR*>(V);
    int64 Count = Length / static_cast<int64>(sizeof(TCHAR));
    if (Count == 0)
    {
        return;
    }
    if (Carried != 0)
    {
        const TCHAR Pair[2] = {Carried, Chars[0]};
        Carried = 0;
        const bool bPaired = StringConv::IsLowSurrogate(Chars[0]);
        WriteToStdout(Pair, bPaired ? 2 : 1);
        Chars += bPaired;
        Count -= bPaired;
    }
    // A high surrogate at the end may be the first half of a pair that the next piece completes.
    if (Count > 0 && StringConv::IsHighSurrogate(Chars[Count - 1]))
    {
        Carried = Chars[--Count];
    }
    for (int64 Start = 0; Start < Count; Start += MAX_int32 / 2)
    {
        WriteToStdout(Chars + Start,
                      static_cast<int32>(std::min<int64>(Count - Start, MAX_int32 / 2)));
    }
}

void FStdoutTextArchive::Flush()
{
    if (Carried != 0)
    {
        WriteToStdout(&Carried, 1);
        Carried = 0;
    }
    if (StdoutError == 0 && std::fflush(stdout) != 0)
    {
        StdoutError = errno;
    }
}

bool FinishStdout(FString& OutError)
{
    if (StdoutError == 0 && std::fflush(stdout) != 0)
    {
        StdoutError = errno;
    }
    if (StdoutError != 0)
    {
        OutError = FString(std::strerror(StdoutError));
    }
    return StdoutError == 0;
}

FString PrintJsonDocument(const TSharedPtr<FJsonObject>& Document)
{
    FString Text;
    FJsonSerializer::Serialize(Document, TJsonWriterFactory<>::Create(&Text));
    Text += TEXT("\n");
    return Text;
}
