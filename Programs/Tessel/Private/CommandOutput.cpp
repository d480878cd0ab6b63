// Output of the command.
#include "CommandOutput.h"

#include "Containers/StringConv.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
/// Converts and writes a piece at a time, so a printed document of many megabytes is never held
/// twice; a piece never ends between the two halves of a surrogate pair.
void WriteTo(std::FILE* Stream, const FString& Text)
{
    constexpr int32 PieceLength = 1024 * 1024;
    std::string Bytes;
    for (int32 Start = 0; Start < Text.Len();)
    {
        int32 Length = std::min(PieceLength, Text.Len() - Start);
        if (Start + Length < Text.Len() && StringConv::IsHighSurrogate((*Text)[Start + Length - 1]))
        {
            --Length;
        }
        Bytes.clear();
        StringConv::AppendAsUTF8(Bytes, *Text + Start, Length);
        std::fwrite(Bytes.data(), 1, Bytes.size(), Stream);
        Start += Length;
    }
    std::fflush(Stream);
}
} // namespace

void WriteToStdout(const FString& Text)
{
    WriteTo(stdout, Text);
}

void WriteToStderr(const FString& Text)
{
    WriteTo(stderr, Text);
}

FString PrintJsonDocument(const TSharedPtr<FJsonObject>& Document)
{
    FString Text;
    FJsonSerializer::Serialize(Document, TJsonWriterFactory<>::Create(&Text));
    Text += TEXT("\n");
    return Text;
}
