// Reads one annotated header into its model. Unlike a compiler front end it understands only the
// annotated declarations (UENUM, USTRUCT, UCLASS and what they contain) and skips all other code.
#pragma once

#include "Diagnostics.h"
#include "HeaderModel.h"

#include <string>

namespace HeaderTool
{
struct FHeaderSource
{
    std::string Path;               // as diagnostics name the file
    std::string ModuleRelativePath; // recorded as ModuleRelativePath metadata
    std::string IncludePath;        // recorded as IncludePath metadata on classes
    std::string Text;
};

/// Parses Source. Every fault is added to Diagnostics and parsing resumes after the declaration
/// that holds it; the model keeps the declarations that parsed.
FHeaderModel ParseHeader(const FHeaderSource& Source, FDiagnostics& Diagnostics);

/// Tooltip text of a comment as written: markers and indentation removed, surrounding blank
/// lines dropped, lines joined by single line feeds.
std::string ToolTipFromComment(const std::string& Raw, bool bBlock);
} // namespace HeaderTool
