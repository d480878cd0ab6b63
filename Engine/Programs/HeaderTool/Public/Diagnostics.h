// Errors found in annotated headers, collected rather than thrown so one run reports every fault
// of every header it reads, each as "file:line:col: error: message".
#pragma once

#include "HeaderModel.h"

#include <string>
#include <vector>

namespace HeaderTool
{
struct FDiagnostic
{
    std::string File;
    FSourcePos Pos;
    std::string Message;

    /// The compiler-style line: "file:line:col: error: message".
    std::string ToString() const;
};

/// Collector for one run; the parser adds to it and carries on after each error.
class FDiagnostics
{
public:
    void Error(const std::string& File, FSourcePos Pos, std::string Message);

    bool HasErrors() const { return !Entries.empty(); }
    const std::vector<FDiagnostic>& GetEntries() const { return Entries; }

private:
    std::vector<FDiagnostic> Entries;
};
} // namespace HeaderTool
