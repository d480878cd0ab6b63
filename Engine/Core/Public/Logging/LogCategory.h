// Log categories: a name and a verbosity that filters the category's lines at run time, below a
// ceiling fixed at compile time (lines above it are not even compiled). Fatal lines always pass.
#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

struct FLogCategoryBase
{
    CORE_API FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type DefaultVerbosity,
                              ELogVerbosity::Type CompileTimeVerbosity);

    FORCEINLINE bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
    {
        return VerbosityLevel != ELogVerbosity::Fatal && VerbosityLevel > Verbosity;
    }

    ELogVerbosity::Type GetVerbosity() const { return Verbosity; }
    /// Sets the run-time verbosity, capped at the compile-time one.
    CORE_API void SetVerbosity(ELogVerbosity::Type NewVerbosity);
    const FName& GetCategoryName() const { return CategoryName; }

private:
    ELogVerbosity::Type Verbosity;
    ELogVerbosity::Type CompiledVerbosity;
    FName CategoryName;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
    static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

    explicit FLogCategory(const TCHAR* CategoryName)
        : FLogCategoryBase(CategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
    {
    }
};
