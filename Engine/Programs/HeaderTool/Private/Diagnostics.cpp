// Compiler-style error lines, so editors and build logs link them to the source position.
#include "Diagnostics.h"

namespace HeaderTool
{
std::string FDiagnostic::ToString() const
{
    return File + ":" + std::to_string(Pos.Line) + ":" + std::to_string(Pos.Column) +
           ": error: " + Message;
}

void FDiagnostics::Error(const std::string& File, FSourcePos Pos, std::string Message)
{
    Entries.push_back({File, Pos, std::move(Message)});
}
} // namespace HeaderTool
