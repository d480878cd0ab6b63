// Assertions for misuse of an API by our own code: a failed check prints the expression, the place
// and an optional message to standard error and aborts. Checks stay on in every build; checkSlow
// is for costly checks and exists only in debug builds.
#pragma once

#include "HAL/Platform.h"

struct FDebug
{
    /// Prints the failure and aborts the process. Message may be null.
    [[noreturn]] static CORE_API void AssertFailed(const char* Expr, const char* File, int32 Line,
                                                   const TCHAR* Message = nullptr);
};

#define check(expr)                                                                                \
    do                                                                                             \
    {                                                                                              \
        if (UNLIKELY(!(expr)))                                                                     \
        {                                                                                          \
            ::FDebug::AssertFailed(#expr, __FILE__, __LINE__);                                     \
        }                                                                                          \
    } while (0)

// The message is formatted with FString::Printf, so the calling file must see FString.
#define checkf(expr, ...)                                                                          \
    do                                                                                             \
    {                                                                                              \
        if (UNLIKELY(!(expr)))                                                                     \
        {                                                                                          \
            ::FDebug::AssertFailed(#expr, __FILE__, __LINE__, *FString::Printf(__VA_ARGS__));      \
        }                                                                                          \
    } while (0)

#define verify(expr) check(expr)
#define checkNoEntry() ::FDebug::AssertFailed("unreachable code reached", __FILE__, __LINE__)

#ifdef NDEBUG
#define checkSlow(expr) ((void)0)
#else
#define checkSlow(expr) check(expr)
#endif
