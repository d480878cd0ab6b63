// UE_LOG and the category declaration macros. A line is formatted (with the same compile-time
// checked format as FString::Printf) only when its category lets its verbosity through, and goes
// to GLog, which hands it to every attached output device.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"

#include <type_traits>

struct FMsg
{
    template <typename... ArgTypes,
              std::enable_if_t<FormatPrivate::bFormatArgs<ArgTypes...>, int> = 0>
    static void Logf(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity,
                     TFormatString<typename FormatPrivate::TNonDeduced<ArgTypes>::Type...> Format,
                     ArgTypes... Args)
    {
        LogLine(Category.GetCategoryName(), Verbosity,
                FString::Printf<ArgTypes...>(Format, Args...));
    }

    /// Sends one line to GLog; after a Fatal line, flushes the log and aborts the process.
    CORE_API static void LogLine(const FName& Category, ELogVerbosity::Type Verbosity,
                                 const FString& Message);
};

// The category's own type: its name and verbosities are fixed by the declaration.
#define LOG_CATEGORY_TYPE(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                    \
    struct FLogCategory##CategoryName                                                              \
        : public ::FLogCategory<::ELogVerbosity::DefaultVerbosity,                                 \
                                ::ELogVerbosity::CompileTimeVerbosity>                             \
    {                                                                                              \
        FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                        \
    }

/// Declares a category defined elsewhere with DEFINE_LOG_CATEGORY (prefix the export macro of the
/// defining module to share it).
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)          \
    extern LOG_CATEGORY_TYPE(CategoryName, DefaultVerbosity, CompileTimeVerbosity) CategoryName

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName

/// A category private to one source file.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)           \
    static LOG_CATEGORY_TYPE(CategoryName, DefaultVerbosity, CompileTimeVerbosity) CategoryName

// Fatal lines are compiled in whatever the category's ceiling, since the process must stop there.
#define UE_LOG(CategoryName, Verbosity, ...)                                                       \
    do                                                                                             \
    {                                                                                              \
        if constexpr (::ELogVerbosity::Verbosity == ::ELogVerbosity::Fatal ||                      \
                      ::ELogVerbosity::Verbosity <=                                                \
                          std::decay_t<decltype(CategoryName)>::CompileTimeVerbosity)              \
        {                                                                                          \
            if (!(CategoryName).IsSuppressed(::ELogVerbosity::Verbosity))                          \
            {                                                                                      \
                ::FMsg::Logf(CategoryName, ::ELogVerbosity::Verbosity, __VA_ARGS__);               \
            }                                                                                      \
        }                                                                                          \
    } while (0)
