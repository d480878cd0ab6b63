// The job `tessel print FILE` does, done with the reference peer: read the file, decode its UTF-8
// into a UTF-16 document, print the document with tabs, and write the text as UTF-8 to standard
// output. Benchmarks/run.sh compares the two programs' wall times on the same file.

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: RapidPrint FILE\n");
        return 2;
    }
    std::ifstream In(argv[1], std::ios::binary);
    if (!In)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream Bytes;
    Bytes << In.rdbuf();
    const std::string Text = Bytes.str();

    rapidjson::GenericDocument<rapidjson::UTF16<char16_t>> Document;
    Document.Parse<rapidjson::kParseDefaultFlags, rapidjson::UTF8<>>(Text.c_str());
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
