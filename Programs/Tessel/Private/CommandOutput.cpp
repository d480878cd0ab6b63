// Output of the command.
#include "CommandOutput.h"

#include "Containers/StringConv.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <cstdio>
#include <string>

namespace
{
void WriteTo(std::FILE* Stream, const FString& Text)
{
    std::string Bytes;
    StringConv::AppendAsUTF8(Bytes, *Text, Text.Len());
    std::fwrite(Bytes.data(), 1, Bytes.size(), Stream);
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
    FJsonSerializer::Serialize(Document, TJsonStringWriter<>::Create(&Text));
    Text += TEXT("\n");
    return Text;
}
