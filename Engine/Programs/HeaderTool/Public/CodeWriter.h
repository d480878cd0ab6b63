// Text builder for generated C++: whole lines at the current indentation, braced blocks, and
// multi-line macro definitions whose continuation backslashes it places itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace HeaderTool
{
class FCodeWriter
{
public:
    /// One line at the current indentation; an empty line carries no indentation.
    FCodeWriter& Line(std::string_view Text = {});

    /// Head on its own line (when given), then "{" and one more level of indentation.
    FCodeWriter& Open(std::string_view Head = {});
    /// One level less, then Tail ("}" or "};").
    FCodeWriter& Close(std::string_view Tail = "}");

    /// "#define Name \" followed by Body, each line but the last ending in a backslash.
    FCodeWriter& Macro(std::string_view Name, const std::vector<std::string>& Body);

    const std::string& GetText() const { return Text; }

private:
    std::string Text;
    int Depth = 0;
};

/// Text as a narrow C++ string literal, quotes included; bytes outside printable ASCII become
/// three-digit octal escapes so the literal means the same bytes under any source encoding.
std::string CppStringLiteral(std::string_view Text);
} // namespace HeaderTool
