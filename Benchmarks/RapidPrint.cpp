// The job `tessel print FILE` does, done with the reference peer: read the file with one fread,
// decode its UTF-8 into a UTF-16 document, print the document with tabs as UTF-8, and write the
// text to standard output. Benchmarks/run.sh compares the two programs' wall times and peak
// memory on the same file (this program built -O2 -DNDEBUG, as the peer's own figures are).

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: RapidPrint FILE\n");
        return 2;
    }
    std::FILE* In = std::fopen(argv[1], "rb");
    struct stat Status;
    if (!In || fstat(fileno(In), &Status) != 0)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const size_t Size = static_cast<size_t>(Status.st_size);
    const std::unique_ptr<char[]> Text(new char[Size + 1]);
    const size_t Read = std::fread(Text.get(), 1, Size, In);
    std::fclose(In);
    if (Read != Size)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    Text[Size] = '\0';

    rapidjson::GenericDocument<rapidjson::UTF16<char16_t>> Document;
    Document.Parse<rapidjson::kParseDefaultFlags, rapidjson::UTF8<>>(Text.get());
    if (Document.HasParseError())
    {
        std::fprintf(stderr, "%s does not parse as JSON\n", argv[1]);
        return 1;
    }
    rapidjson::StringBuffer Buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer, rapidjson::UTF16<char16_t>, rapidjson::UTF8<>>
        Writer(Buffer);
    Writer.SetIndent('\t', 1);
    Document.Accept(Writer);
    std::fwrite(Buffer.GetString(), 1, Buffer.GetSize(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
