// The header tool's lexer: C++ tokens with positions, preprocessor lines dropped, and the comment
// written directly before a token attached to it (the source of tooltips). Only what annotated
// declarations need is told apart; every other character is a one-character symbol.
#pragma once

#include "Diagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace HeaderTool
{
enum class ETokenKind
{
    Identifier,
    Number,
    String, // with its quotes and any encoding prefix, as written
    Char,
    Symbol, // one character, except "::"
    End,
};

/// A block comment, or a run of line comments on consecutive lines, as the source spells it
/// (markers, indentation of later lines, line feeds).
struct FComment
{
    std::string Raw;
    bool bBlock = false;
};

struct FToken
{
    ETokenKind Kind = ETokenKind::End;
    std::string Text;
    FSourcePos Pos;
    /// Index into FTokenStream::Comments of the comment right before this token (no blank line,
    /// token or preprocessor line in between, and not trailing an earlier token's line); or -1.
    int32 Comment = -1;
};

struct FTokenStream
{
    std::vector<FToken> Tokens; // always ends with one End token
    std::vector<FComment> Comments;
};

/// Splits Source (CRLF line ends already count as one line feed). Unterminated literals and
/// comments are reported against File and end at the end of the line or text.
FTokenStream Tokenize(std::string_view Source, const std::string& File, FDiagnostics& Diagnostics);
} // namespace HeaderTool
