// Lexer for annotated headers. Comments are kept aside with the rule that decides which
// declaration they document; preprocessor lines are skipped whole (continuations included).
#include "Tokenizer.h"

namespace HeaderTool
{
namespace
{
// Plain ASCII ranges, independent of the locale. A byte of a non-ASCII character is no identifier
// start, so outside comments and literals LexToken makes each such byte its own symbol.
bool IsIdentStart(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool IsIdentChar(char C)
{
    return IsIdentStart(C) || IsDigit(C);
}

bool IsEncodingPrefix(std::string_view Text)
{
    return Text == "u8" || Text == "u" || Text == "U" || Text == "L";
}

// One pass over one text, holding at most one comment in Pending until the next token claims or
// drops it. File and Diagnostics are references and must outlive the lexer.
class FLexer
{
public:
    FLexer(std::string Text, const std::string& InFile, FDiagnostics& InDiagnostics)
        : Source(std::move(Text)), File(InFile), Diagnostics(InDiagnostics)
    {
    }

    // Call once per lexer, since the result is moved out of Stream. Each branch advances Offset by
    // at least one character, which is what ends the loop.
    FTokenStream Run()
    {
        while (Offset < Source.size())
        {
            const char C = Source[Offset];
            if (C == '\n')
            {
                Advance();
                bLineStart = true;
            }
            else if (C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v')
            {
                Advance();
            }
            else if (C == '#' && bLineStart)
            {
                // Spaces and comments leave bLineStart set, so an indented # still begins a
                // directive. After a token on the same line, # is lexed as a symbol.
                SkipDirective();
            }
            else if (C == '/' && Peek(1) == '/')
            {
                LineComment();
            }
            else if (C == '/' && Peek(1) == '*')
            {
                BlockComment();
            }
            else
            {
                LexToken();
            }
        }
        // The end token keeps its default kind and takes no comment, even if one is still pending.
        // Its position is just past the last character.
        FToken End;
        End.Pos = Position();
        Stream.Tokens.push_back(End);
        return std::move(Stream);
    }

private:
    // The zero returned past the end equals a real zero byte, so callers that must tell them apart
    // also check the size.
    char Peek(size_t Ahead) const
    {
        return Offset + Ahead < Source.size() ? Source[Offset + Ahead] : '\0';
    }

    FSourcePos Position() const { return {Line, Column}; }

    // All movement through the text goes through here, which keeps Line and Column in step with
    // Offset. For a two-byte character such as C3 A9, the first byte raises Column and the second
    // does not.
    void Advance()
    {
        const char C = Source[Offset++];
        if (C == '\n')
        {
            ++Line;
            Column = 1;
        }
        else if ((static_cast<unsigned char>(C) & 0xC0) != 0x80)
        {
            ++Column; // UTF-8 continuation bytes belong to the character before them
        }
    }

    void SkipDirective()
    {
        // A directive separates a comment from what follows, so a comment above an #include does
        // not reach the next declaration.
        Pending = -1;
        while (Offset < Source.size() && Source[Offset] != '\n')
        {
            // Steps over the backslash here and the line feed below, so the loop's stop test never
            // sees a continued line's end.
            if (Source[Offset] == '\\' && Peek(1) == '\n')
            {
                Advance();
            }
            Advance();
        }
    }

    // A comment on the line of the token before it describes that token, not the next one.
    bool IsTrailing() const
    {
        // Comparing the start line is enough because no token spans lines: even an unterminated
        // literal stops at the line feed.
        return !Stream.Tokens.empty() && Stream.Tokens.back().Pos.Line == Line;
    }

    void LineComment()
    {
        const int32 StartLine = Line;
        const size_t Start = Offset;
        while (Offset < Source.size() && Source[Offset] != '\n')
        {
            Advance();
        }
        if (IsTrailing())
        {
            Pending = -1;
            return;
        }
        // Joins a line comment to the run on the line above. A preceding block comment is never
        // extended; the line comment then replaces it as the pending one.
        if (Pending >= 0 && !Stream.Comments[Pending].bBlock && PendingEndLine + 1 == StartLine)
        {
            // Starting at PendingEnd also copies the line feed and indentation between the two
            // comments.
            Stream.Comments[Pending].Raw.append(Source, PendingEnd, Offset - PendingEnd);
        }
        else
        {
            Pending = static_cast<int32>(Stream.Comments.size());
            Stream.Comments.push_back({Source.substr(Start, Offset - Start), false});
        }
        PendingEnd = Offset;
        PendingEndLine = StartLine;
    }

    void BlockComment()
    {
        const FSourcePos StartPos = Position();
        const size_t Start = Offset;
        // Must be asked before advancing, because a comment over several lines changes Line.
        const bool bTrailing = IsTrailing();
        Advance();
        Advance();
        while (Offset < Source.size() && !(Source[Offset] == '*' && Peek(1) == '/'))
        {
            Advance();
        }
        if (Offset >= Source.size())
        {
            Diagnostics.Error(File, StartPos, "unterminated comment");
            Pending = -1;
            return;
        }
        Advance();
        Advance();
        if (bTrailing)
        {
            Pending = -1;
            return;
        }
        Pending = static_cast<int32>(Stream.Comments.size());
        Stream.Comments.push_back({Source.substr(Start, Offset - Start), true});
        PendingEnd = Offset;
        PendingEndLine = Line;
    }

    // Offset must stand on the opening quote and Token.Pos must be set, as errors are reported
    // there. An unterminated literal still yields a token, holding the text up to the line end.
    void Quoted(FToken& Token, char Quote)
    {
        Token.Kind = Quote == '"' ? ETokenKind::String : ETokenKind::Char;
        const size_t Start = Offset;
        Advance();
        while (Offset < Source.size() && Source[Offset] != Quote && Source[Offset] != '\n')
        {
            // Passes an escaped character together with its backslash, so \" does not close the
            // string. A backslash before a line feed is not paired, which lets the loop stop
            // there, and the size check prevents a second step past the end.
            if (Source[Offset] == '\\' && Peek(1) != '\n' && Offset + 1 < Source.size())
            {
                Advance();
            }
            Advance();
        }
        if (Offset < Source.size() && Source[Offset] == Quote)
        {
            Advance();
        }
        else
        {
            Diagnostics.Error(File, Token.Pos,
                              Quote == '"' ? "unterminated string literal"
                                           : "unterminated character literal");
        }
        // Appends because LexToken may already have stored an encoding prefix: for L"x" the text
        // holds L when this runs.
        Token.Text += Source.substr(Start, Offset - Start);
    }

    void LexToken()
    {
        FToken Token;
        Token.Pos = Position();
        const char C = Source[Offset];
        const size_t Start = Offset;
        if (IsIdentStart(C))
        {
            while (Offset < Source.size() && IsIdentChar(Source[Offset]))
            {
                Advance();
            }
            Token.Kind = ETokenKind::Identifier;
            Token.Text = Source.substr(Start, Offset - Start);
            // The quote must touch the prefix: u8"x" is one string token, but u8 "x" is an
            // identifier and a string.
            if (Offset < Source.size() && (Source[Offset] == '"' || Source[Offset] == '\'') &&
                IsEncodingPrefix(Token.Text))
            {
                Quoted(Token, Source[Offset]);
            }
        }
        else if (IsDigit(C) || (C == '.' && IsDigit(Peek(1))))
        {
            // A preprocessing number: digits, letters, dots, separators and signed exponents.
            Advance();
            while (Offset < Source.size())
            {
                const char D = Source[Offset];
                const char Before = Source[Offset - 1];
                // A sign belongs to the number only right after an exponent letter: 1e-5 is one
                // token, while 1-5 is three.
                const bool bExponentSign =
                    (D == '+' || D == '-') &&
                    (Before == 'e' || Before == 'E' || Before == 'p' || Before == 'P');
                if (!(IsIdentChar(D) || D == '.' || D == '\'' || bExponentSign))
                {
                    break;
                }
                Advance();
            }
            Token.Kind = ETokenKind::Number;
            Token.Text = Source.substr(Start, Offset - Start);
        }
        else if (C == '"' || C == '\'')
        {
            Quoted(Token, C);
        }
        else
        {
            Token.Kind = ETokenKind::Symbol;
            Advance();
            // Only the double colon is paired. The >> closing a nested template stays two symbols,
            // one for each level.
            if (C == ':' && Offset < Source.size() && Source[Offset] == ':')
            {
                Advance();
            }
            Token.Text = Source.substr(Start, Offset - Start);
        }
        if (Pending >= 0 && Token.Pos.Line <= PendingEndLine + 1)
        {
            Token.Comment = Pending;
        }
        // Cleared even when unused, so a comment documents at most one token.
        Pending = -1;
        bLineStart = false;
        Stream.Tokens.push_back(std::move(Token));
    }

    std::string Source;
    const std::string& File;
    FDiagnostics& Diagnostics;
    FTokenStream Stream;
    size_t Offset = 0;
    int32 Line = 1;
    int32 Column = 1;
    bool bLineStart = true;
    int32 Pending = -1; // comment waiting for the token it documents
    size_t PendingEnd = 0;
    int32 PendingEndLine = 0;
};

// The lexer looks for a backslash directly before a line feed, so CRLF would hide continuations. A
// carriage return standing alone is kept, and Run skips it as white space.
std::string NormalizeLineEnds(std::string_view Source)
{
    std::string Text;
    Text.reserve(Source.size());
    for (size_t Index = 0; Index < Source.size(); ++Index)
    {
        if (!(Source[Index] == '\r' && Index + 1 < Source.size() && Source[Index + 1] == '\n'))
        {
            Text += Source[Index];
        }
    }
    return Text;
}
} // namespace

FTokenStream Tokenize(std::string_view Source, const std::string& File, FDiagnostics& Diagnostics)
{
    return FLexer(NormalizeLineEnds(Source), File, Diagnostics).Run();
}
} // namespace HeaderTool
