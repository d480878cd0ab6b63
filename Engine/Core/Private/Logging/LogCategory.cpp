// Log categories: the run-time verbosity stays within the compile-time ceiling.
#include "Logging/LogCategory.h"

#include <algorithm>

// Keeps a category's current verbosity at or below a ceiling set at construction, so even a
// default above that ceiling starts out lowered.
FLogCategoryBase::FLogCategoryBase(const TCHAR* InCategoryName,
                                   ELogVerbosity::Type DefaultVerbosity,
                                   ELogVerbosity::Type CompileTimeVerbosity)
    : Verbosity(std::min(DefaultVerbosity, CompileTimeVerbosity)),
      CompiledVerbosity(CompileTimeVerbosity),
      CategoryName(InCategoryName)
{
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
    // A request above the ceiling is lowered to it without any report.
    Verbosity = std::min(NewVerbosity, CompiledVerbosity);
}
