// The small enums shared by the JSON document model, the reader and the writers. Unlike a generic
// tagged union these carry the engine's numbering, which stored data and callers rely on.
#pragma once

#include "CoreTypes.h"

/// The kind of a JSON value. None is only the kind of the abstract base; every value a reader or a
/// caller builds has one of the other kinds.
enum class EJson : uint8
{
    None = 0,
    Null = 1,
    String = 2,
    Number = 3,
    Boolean = 4,
    Array = 5,
    Object = 6
};

/// One event of the reader's stream.
enum class EJsonNotation : uint8
{
    ObjectStart,
    ObjectEnd,
    ArrayStart,
    ArrayEnd,
    Boolean,
    String,
    Number,
    Null,
    Error
};

namespace StandInPrivate
{
// Stand-in extra (not in 4.25).
/// Why a read failed. The values are stable so that callers and tests may rely on them.
enum class EJsonParseError : uint8
{
    None,
    UnexpectedEndOfText,
    /// The text starts with a value that is not an object or an array.
    RootNotContainer,
    ExpectedValue,
    ExpectedFieldName,
    ExpectedColon,
    ExpectedCommaOrObjectEnd,
    ExpectedCommaOrArrayEnd,
    InvalidNumber,
    InvalidEscape,
    /// A character below U+0020 inside a string.
    UnescapedControlCharacter,
    CharactersAfterRoot,
    TooDeep
};

/// Deepest nesting of objects and arrays the reader accepts (the root counts as level 1). No real
/// document comes near it, and it keeps every recursive consumer of a parsed document (breaking it
/// into maps, filling structs from it) far from the end of the machine stack.
constexpr int32 JsonMaxNestingDepth = 512;
} // namespace StandInPrivate

#if STANDIN_EXTRAS
using StandInPrivate::EJsonParseError;
using StandInPrivate::JsonMaxNestingDepth;
#endif
