// Indenting writer for generated files: four spaces per level, matching the house style.
#include "CodeWriter.h"

namespace HeaderTool
{
// An empty line gets no indentation, so blank lines in the output carry no trailing spaces.
FCodeWriter& FCodeWriter::Line(std::string_view Line)
{
    if (!Line.empty())
    {
        Text.append(static_cast<size_t>(Depth) * 4, ' ');
        Text += Line;
    }
    Text += '\n';
    return *this;
}

FCodeWriter& FCodeWriter::Open(std::string_view Head)
{
    if (!Head.empty())
    {
        Line(Head);
    }
    Line("{");
    ++Depth;
    return *this;
}

// The depth drops before Tail is written, so Tail lines up with the matching Open's '{'. Needs an
// earlier Open, since Line converts Depth to an unsigned count.
FCodeWriter& FCodeWriter::Close(std::string_view Tail)
{
    --Depth;
    return Line(Tail);
}

FCodeWriter& FCodeWriter::Macro(std::string_view Name, const std::vector<std::string>& Body)
{
    Line("#define " + std::string(Name) + (Body.empty() ? "" : " \\"));
    for (size_t Index = 0; Index < Body.size(); ++Index)
    {
        // The last body line takes no backslash, or the macro would swallow the line after it.
        Line("    " + Body[Index] + (Index + 1 < Body.size() ? " \\" : ""));
    }
    return *this;
}

std::string CppStringLiteral(std::string_view Text)
{
    std::string Out = "\"";
    for (const char C : Text)
    {
        const auto Byte = static_cast<unsigned char>(C);
        if (C == '"' || C == '\\')
        {
            Out += '\\';
            Out += C;
        }
        else if (Byte == '\n')
        {
            Out += "\\n";
        }
        else if (Byte == '\t')
        {
            Out += "\\t";
        }
        else if (Byte < 0x20 || Byte >= 0x7F)
        {
            // An octal escape ends after three digits, so a digit that follows in the text is not
            // drawn into it; byte 0xC3 gives \303.
            Out += '\\';
            Out += static_cast<char>('0' + (Byte >> 6));
            Out += static_cast<char>('0' + ((Byte >> 3) & 7));
            Out += static_cast<char>('0' + (Byte & 7));
        }
        else
        {
            Out += C;
        }
    }
    return Out + "\"";
}
} // namespace HeaderTool
