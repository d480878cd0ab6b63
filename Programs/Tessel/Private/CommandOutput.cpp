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
/// errno value of the first failed write or flush, else 0.
int WriteTo(std::FILE* Stream, const FString& Text)
{
    constexpr int32 PieceLength = 16 * 1024;
    // Three bytes at most per UTF-16 unit; a surrogate pair takes four for its two.
    static UTF8CHAR Bytes[3 * PieceLength];
    for (int32 Start = 0; Start < Text.Len();)
    {
        int32 Length = std::min(PieceLength, Text.Len() - Start);
        if (Start + Length < Text.Len() && StringConv::IsHighSurrogate((*Text)[Start + Length - 1]))
        {
            --Length;
        }
        const size_t Size =
            static_cast<size_t>(StringConv::TCHARToUTF8(Bytes, *Text + Start, Length));
        if (std::fwrite(Bytes, 1, Size, Stream) != Size)
        {
            return errno;
        }
        Start += Length;
    }
    return std::fflush(Stream) == 0 ? 0 : errno;
}
} // namespace

void WriteToStdout(const FString& Text)
{
    // After a failure nothing more is written: the command ends with one message.
    if (StdoutError == 0)
    {
        StdoutError = WriteTo(stdout, Text);
    }
}

void WriteToStderr(const FString& Text)
{
    WriteTo(stderr, Text);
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
    FJsonSerializer::Serialize(Document, TJsonStringWriter<>::Create(&Text));
    Text += TEXT("\n");
    return Text;
}
