// Platform types and compiler macros. The stand-in targets one platform (64-bit Linux with GCC or
// Clang), so these are fixed definitions rather than a per-platform selection.
#pragma once

#include <cstddef>
#include <cstdint>

// What the stand-in offers beyond the engine's 4.25 API (helpers for the tools, tests, benchmarks
// and fuzzers) sits under #if STANDIN_EXTRAS. Plug-in modules build with STANDIN_EXTRAS=0, so a use
// of such a helper fails to compile here rather than in a game project.
#ifndef STANDIN_EXTRAS
#define STANDIN_EXTRAS 1
#endif

// TESSEL_ENGINE_FAITHFUL=1 (the CMake option of that name) makes the stand-in do what the 4.25
// engine does where the default stand-in is stricter or safer: a lax reader without a depth limit,
// fatal checks in the serializer, in-place saves, logging conversions, Windows line ends.
#ifndef TESSEL_ENGINE_FAITHFUL
#define TESSEL_ENGINE_FAITHFUL 0
#endif

typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;
typedef std::uint64_t uint64;
typedef std::int8_t int8;
typedef std::int16_t int16;
typedef std::int32_t int32;
typedef std::int64_t int64;

typedef char ANSICHAR;
typedef char16_t WIDECHAR;
typedef char16_t TCHAR;
typedef char UTF8CHAR;
typedef char16_t UTF16CHAR;
typedef char32_t UTF32CHAR;

typedef std::size_t SIZE_T;
typedef std::ptrdiff_t SSIZE_T;
typedef std::intptr_t PTRINT;
typedef std::uintptr_t UPTRINT;

#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

// The engine's line end of the target platform; the faithful configuration models Windows.
#if TESSEL_ENGINE_FAITHFUL
#define LINE_TERMINATOR TEXT("\r\n")
#else
#define LINE_TERMINATOR TEXT("\n")
#endif

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)

#define DLLEXPORT __attribute__((visibility("default")))
#define DLLIMPORT __attribute__((visibility("default")))

/// Index value meaning "no element".
enum
{
    INDEX_NONE = -1
};

enum EForceInit
{
    ForceInit,
    ForceInitToZero
};

enum ENoInit
{
    NoInit
};

#define MAX_uint8 ((uint8)0xff)
#define MAX_uint16 ((uint16)0xffff)
#define MAX_uint32 ((uint32)0xffffffff)
#define MAX_int8 ((int8)0x7f)
#define MAX_int16 ((int16)0x7fff)
#define MAX_int32 ((int32)0x7fffffff)
#define MIN_int32 ((int32)0x80000000)
#define MAX_int64 ((int64)0x7fffffffffffffff)
