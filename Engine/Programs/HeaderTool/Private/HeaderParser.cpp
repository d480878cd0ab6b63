// Recursive descent over the token stream. Each annotated declaration is parsed on its own: a
// fault is reported once, the parser skips to the end of that declaration and goes on, so one
// run lists every fault of the header.
#include "HeaderParser.h"

#include "Tokenizer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace HeaderTool
{
namespace
{
// ---------------------------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------------------------

struct FSpecifier
{
    // The name as spelled in the header. Lookups compare it exactly, so a different case counts as
    // another specifier.
    std::string Name;
    std::string Value;
    // Tells "Category" alone from a Category given an empty string: Value is empty in both, but
    // CheckSpecifiers has to report the first and accept the second.
    bool bHasValue = false;
    // Position of the specifier itself rather than of the macro, so that CheckSpecifiers can point
    // at the one item that is wrong in a long annotation.
    FSourcePos Pos;
};

/// The arguments of UENUM, USTRUCT, UCLASS, UFUNCTION or UPROPERTY: flag-like specifiers plus the
/// entries of meta = (...).
struct FSpecifierList
{
    // In source order, with repeated specifiers kept; Find gives the first match.
    std::vector<FSpecifier> Items;
    FMetaData Meta;

    // Tells only that the name occurs. A value, if there is one, has to be fetched through Find.
    bool Has(std::string_view Name) const
    {
        return std::any_of(Items.begin(), Items.end(),
                           [Name](const FSpecifier& Item) { return Item.Name == Name; });
    }

    // Null when the specifier is absent. The pointer leads into Items, so it is valid only until
    // that vector changes.
    const FSpecifier* Find(std::string_view Name) const
    {
        const auto Found =
            std::find_if(Items.begin(), Items.end(),
                         [Name](const FSpecifier& Item) { return Item.Name == Name; });
        return Found == Items.end() ? nullptr : &*Found;
    }
};

// One permitted specifier of a macro. The tables below are the whole vocabulary of each macro:
// CheckSpecifiers reports a name that is not in the macro's table, and also a value that is
// present where bTakesValue is false or absent where it is true.
struct FSpecifierRule
{
    std::string_view Name;
    bool bTakesValue;
};

constexpr std::array<FSpecifierRule, 1> EnumRules{{{"BlueprintType", false}}};
// A new specifier needs more than an entry here: the table only stops the error.
// ParseStructOrClass picks out the names it understands one by one with Has and Find, and one it
// does not ask for has no effect on the model.
constexpr std::array<FSpecifierRule, 2> StructRules{
    {{"BlueprintType", false}, {"noexport", false}}};
constexpr std::array<FSpecifierRule, 2> ClassRules{{{"BlueprintType", false}, {"Config", true}}};
constexpr std::array<FSpecifierRule, 4> FunctionRules{{{"BlueprintCallable", false},
                                                       {"BlueprintPure", false},
                                                       {"CustomThunk", false},
                                                       {"Category", true}}};
// Category is the only entry that ends up in the member's metadata. ParseProperty copies the
// others by name into Property.Specifiers, so a flag added here reaches the model without further
// parser code.
constexpr std::array<FSpecifierRule, 7> PropertyRules{{{"EditAnywhere", false},
                                                       {"BlueprintAssignable", false},
                                                       {"VisibleAnywhere", false},
                                                       {"BlueprintReadWrite", false},
                                                       {"BlueprintReadOnly", false},
                                                       {"Transient", false},
                                                       {"Category", true}}};

// Maps a type's spelling in the header to its kind. These types are complete in one token and need
// no TypeName.
struct FBuiltinType
{
    std::string_view Name;
    ETypeKind Kind;
};

// ParseType consults this table before it looks at name prefixes. That order matters for FName,
// FText and FString, which would otherwise pass the 'F' prefix test and be taken for structs.
constexpr std::array<FBuiltinType, 14> BuiltinTypes{{
    {"bool", ETypeKind::Bool},
    {"int8", ETypeKind::Int8},
    {"uint8", ETypeKind::Byte},
    {"int16", ETypeKind::Int16},
    {"int32", ETypeKind::Int32},
    {"int64", ETypeKind::Int64},
    {"uint16", ETypeKind::UInt16},
    {"uint32", ETypeKind::UInt32},
    {"uint64", ETypeKind::UInt64},
    {"float", ETypeKind::Float},
    {"double", ETypeKind::Double},
    {"FName", ETypeKind::Name},
    {"FText", ETypeKind::Text},
    {"FString", ETypeKind::String},
}};

// Gives BuiltinTypes.end() for a name that is not built in; callers must compare with that before
// they dereference the result.
auto FindBuiltin(std::string_view Name)
{
    return std::find_if(BuiltinTypes.begin(), BuiltinTypes.end(),
                        [Name](const FBuiltinType& Type) { return Type.Name == Name; });
}

// These names are also the points where SkipDeclaration stops, so the list decides where parsing
// resumes after a fault. UMETA is left out because it belongs to an enumerator and does not start
// a declaration.
bool IsReflectionMacro(std::string_view Text)
{
    return Text == "UENUM" || Text == "USTRUCT" || Text == "UCLASS" || Text == "UFUNCTION" ||
           Text == "UPROPERTY" || Text == "GENERATED_BODY";
}

// Prefixes is a set of single letters, not a string to match: "UA" accepts either U or A as the
// first character. The capital required after it tells AActor (A, then A) from a plain word such
// as Actor (A, then c).
bool HasTypePrefix(std::string_view Name, std::string_view Prefixes)
{
    return Name.size() > 1 && Prefixes.find(Name[0]) != std::string_view::npos && Name[1] >= 'A' &&
           Name[1] <= 'Z';
}

// Works on one line, so the line feed is not among the characters removed; the carriage return is,
// which takes care of lines that end in "\r\n". The result is a view into the caller's text.
std::string_view Trim(std::string_view Text)
{
    constexpr std::string_view Space = " \t\r\f\v";
    const size_t First = Text.find_first_not_of(Space);
    if (First == std::string_view::npos)
    {
        // Text made of white space alone has no first character to keep, and the subtraction below
        // would start from npos.
        return {};
    }
    // For " ab " First is 1 and the last kept character is at 2, so the length is 2 - 1 + 1 = 2.
    return Text.substr(First, Text.find_last_not_of(Space) - First + 1);
}

/// The value of a string literal token: quotes and encoding prefix gone, escapes decoded.
std::string DecodeStringLiteral(std::string_view Literal)
{
    // Whatever stands before the first quote is the encoding prefix. The literal must contain its
    // opening quote and end with the closing one: for L"ab" the size is 5 and Open is 1, so the
    // body starts at 2 and has 5 - 1 - 2 = 2 characters.
    const size_t Open = Literal.find('"');
    const std::string_view Body = Literal.substr(Open + 1, Literal.size() - Open - 2);
    std::string Out;
    for (size_t Index = 0; Index < Body.size(); ++Index)
    {
        // A backslash in the last position has nothing to escape and is kept as it is; without the
        // second test the read below would go past the end of Body.
        if (Body[Index] != '\\' || Index + 1 == Body.size())
        {
            Out += Body[Index];
            continue;
        }
        const char Escaped = Body[++Index];
        switch (Escaped)
        {
            case 'n':
                Out += '\n';
                break;
            case 't':
                Out += '\t';
                break;
            case 'r':
                Out += '\r';
                break;
            case '0':
                // Adds a real zero character. The std::string carries it, but code that treats the
                // result as a C string would stop there.
                Out += '\0';
                break;
            default:
                Out += Escaped; // \" \' \\ \? and anything unknown stand for themselves
                break;
        }
    }
    return Out;
}

std::string Quote(std::string_view Text)
{
    return "'" + std::string(Text) + "'";
}

// ---------------------------------------------------------------------------------------------
// The parser
// ---------------------------------------------------------------------------------------------

class FParser
{
public:
    // Tokenizes the whole text up front, so the parser can look ahead and jump by token index. The
    // source and the diagnostics are held by reference and must outlive the parser.
    FParser(const FHeaderSource& InSource, FDiagnostics& InDiagnostics)
        : Source(InSource),
          Diagnostics(InDiagnostics),
          Stream(Tokenize(InSource.Text, InSource.Path, InDiagnostics))
    {
        // Accepts both kinds of slash, so "Public/Foo.h" and "Public\Foo.h" both give "Foo.h". A
        // path without a slash is already the file name.
        const size_t Slash = Source.Path.find_last_of("/\\");
        Model.FileName = Slash == std::string::npos ? Source.Path : Source.Path.substr(Slash + 1);
        Model.ModuleRelativePath = Source.ModuleRelativePath;
        Model.IncludePath = Source.IncludePath;
    }

    // Walks the top level of the header and passes over anything that is not annotated, one token
    // at a time. The model is returned even when faults were reported, so success has to be judged
    // from the diagnostics. It is moved out, so a parser serves for one run.
    FHeaderModel Run()
    {
        while (Tok().Kind != ETokenKind::End)
        {
            const FToken& Token = Tok();
            if (Is(Token, "UENUM"))
            {
                ParseEnum();
            }
            else if (Is(Token, "USTRUCT") || Is(Token, "UCLASS"))
            {
                ParseStructOrClass(Is(Token, "UCLASS"));
            }
            else if (Token.Kind == ETokenKind::Identifier &&
                     Token.Text.starts_with("DECLARE_DYNAMIC_MULTICAST_DELEGATE"))
            {
                ParseDelegate();
            }
            else if (Token.Kind == ETokenKind::Identifier && IsReflectionMacro(Token.Text))
            {
                // UENUM, USTRUCT and UCLASS were handled above, so what arrives here is a
                // UFUNCTION, a UPROPERTY or a GENERATED_BODY without an enclosing type.
                Error(Token, Token.Text + " outside a USTRUCT or UCLASS");
                ++Index;
            }
            else
            {
                ++Index;
            }
        }
        // Has to wait until the whole header is read: delegates may be declared inside class
        // bodies as well as at the top level, and the list is complete only now.
        ResolveDelegateMembers();
        return std::move(Model);
    }

private:
    // -- Token access ---------------------------------------------------------------------------

    const FToken& Tok(size_t Ahead = 0) const
    {
        // Looking past the end gives the last token again, so callers need no bounds check. This
        // relies on the token list being non-empty and ending in an End token, which is what stops
        // the loops of this class.
        return Stream.Tokens[std::min(Index + Ahead, Stream.Tokens.size() - 1)];
    }

    // Compares only identifiers and symbols, so the text of a string or number token cannot be
    // mistaken for a keyword or for punctuation.
    static bool Is(const FToken& Token, std::string_view Text)
    {
        return (Token.Kind == ETokenKind::Identifier || Token.Kind == ETokenKind::Symbol) &&
               Token.Text == Text;
    }

    bool Peek(std::string_view Text, size_t Ahead = 0) const { return Is(Tok(Ahead), Text); }

    // Consumes the token only on a match. Calls that ignore the result treat the token as
    // optional.
    bool Accept(std::string_view Text)
    {
        if (!Peek(Text))
        {
            return false;
        }
        ++Index;
        return true;
    }

    static std::string Describe(const FToken& Token)
    {
        return Token.Kind == ETokenKind::End ? std::string("end of file") : Quote(Token.Text);
    }

    // Records the fault and returns; nothing is thrown. The caller has to give up by itself,
    // usually by returning false up to a method that calls SkipDeclaration.
    void Error(const FToken& At, std::string Message)
    {
        Diagnostics.Error(Source.Path, At.Pos, std::move(Message));
    }

    // On a mismatch the current token stays where it is, so the recovery that follows starts from
    // the very token that the message names.
    bool Expect(std::string_view Text, std::string_view Context)
    {
        if (Accept(Text))
        {
            return true;
        }
        Error(Tok(), "expected " + Quote(Text) + " " + std::string(Context) + ", found " +
                         Describe(Tok()));
        return false;
    }

    // Leaves Out untouched and consumes nothing when the token is not an identifier. Keywords are
    // not told apart from names here.
    bool ExpectIdentifier(std::string& Out, std::string_view What)
    {
        if (Tok().Kind != ETokenKind::Identifier)
        {
            Error(Tok(), "expected " + std::string(What) + ", found " + Describe(Tok()));
            return false;
        }
        Out = Tok().Text;
        ++Index;
        return true;
    }

    // -- Skipping -------------------------------------------------------------------------------

    /// Index of the ')' that closes the '(' at Open. Annotations and parameter lists never hold
    /// ';' or braces, so meeting one (or the end) means a '(' was left open: that is reported at
    /// the innermost open '(' and the parser resumes at the token that stopped the scan.
    std::optional<size_t> FindClose(size_t Open)
    {
        // Positions of the '(' tokens still open. The token at Open must be a '(': it is pushed
        // first and popped last, which is why the list is never empty when pop_back or back is
        // called.
        std::vector<size_t> Opened;
        for (size_t At = Open; At < Stream.Tokens.size(); ++At)
        {
            const FToken& Token = Stream.Tokens[At];
            if (Is(Token, "("))
            {
                Opened.push_back(At);
            }
            else if (Is(Token, ")"))
            {
                Opened.pop_back();
                if (Opened.empty())
                {
                    return At;
                }
            }
            else if (Is(Token, ";") || Is(Token, "{") || Is(Token, "}") ||
                     Token.Kind == ETokenKind::End)
            {
                Error(Stream.Tokens[Opened.back()], "unbalanced parentheses: '(' is not closed");
                Index = At;
                return std::nullopt;
            }
        }
        // Reached only if the tokens run out without an End token, because End stops the scan
        // above.
        return std::nullopt;
    }

    /// Past the '}' matching the '{' at the current token; false (at the end) when it is missing.
    bool SkipBraces()
    {
        // The current token must be the '{' itself. It raises Depth to 1, and the '}' that brings
        // it back to 0 is the match: "{ { } }" goes 1, 2, 1, 0.
        int32 Depth = 0;
        while (Tok().Kind != ETokenKind::End)
        {
            if (Is(Tok(), "{"))
            {
                ++Depth;
            }
            else if (Is(Tok(), "}") && --Depth == 0)
            {
                ++Index;
                return true;
            }
            ++Index;
        }
        return false;
    }

    /// Skips one declaration that is not annotated (or whose annotation failed): up to and
    /// including its ';', or its braced body and an optional ';'. Stops before a '}' that closes
    /// the enclosing body and before the next annotation.
    void SkipDeclaration()
    {
        // Counts brackets from the place where the parser stopped, which may be in the middle of
        // an argument list. Square brackets share the count with parentheses.
        int32 Parens = 0;
        while (Tok().Kind != ETokenKind::End)
        {
            const FToken& Token = Tok();
            // Only outside brackets, so that a macro name inside an argument list does not end the
            // skip. The annotation is left unread for the caller's loop.
            if (Parens == 0 && Token.Kind == ETokenKind::Identifier &&
                IsReflectionMacro(Token.Text))
            {
                return;
            }
            if (Is(Token, "{"))
            {
                // At bracket depth 0 the braces are a body and end the declaration. Inside
                // brackets they are part of an expression, such as a default argument "= {}", and
                // the scan goes on after them.
                SkipBraces();
                if (Parens == 0)
                {
                    Accept(";");
                    return;
                }
                continue;
            }
            if (Is(Token, "}"))
            {
                return; // closes the enclosing body; an open '(' before it was an error
            }
            // Comes after the tests for an annotation and for '}', since those two must stay
            // unread for the caller. Token refers to the list element, not to the position, so it
            // still names the token just passed.
            ++Index;
            if (Is(Token, "(") || Is(Token, "["))
            {
                // The count never goes below zero. When a fault left the parser inside "(A, B);",
                // the ')' has no partner in this scan and is ignored, and the ';' still counts as
                // the end of the declaration.
                ++Parens;
            }
            else if ((Is(Token, ")") || Is(Token, "]")) && Parens > 0)
            {
                --Parens;
            }
            else if (Is(Token, ";") && Parens == 0)
            {
                return;
            }
        }
    }

    // -- Annotations ----------------------------------------------------------------------------

    /// A value of a specifier or a metadata entry: a string literal (decoded), a name or a number.
    bool ParseValue(size_t Limit, std::string& Out)
    {
        // Limit is the index of the closing ')', and each branch tests it so that a value missing
        // before it is reported instead of being read from beyond the annotation. A value is one
        // token, apart from a negative number, which is two: '-' and 5 become "-5".
        const FToken& Token = Tok();
        if (Index < Limit && Token.Kind == ETokenKind::String)
        {
            Out = DecodeStringLiteral(Token.Text);
        }
        else if (Index < Limit &&
                 (Token.Kind == ETokenKind::Identifier || Token.Kind == ETokenKind::Number))
        {
            Out = Token.Text;
        }
        else if (Index + 1 < Limit && Is(Token, "-") && Tok(1).Kind == ETokenKind::Number)
        {
            Out = "-" + Tok(1).Text;
            ++Index;
        }
        else
        {
            Error(Token, "expected a value after '=', found " + Describe(Token));
            return false;
        }
        ++Index;
        return true;
    }

    /// "Key", "Key = Value", ... up to Limit (the closing ')').
    bool ParseMetaEntries(size_t Limit, FMetaData& Meta)
    {
        // Each round takes one entry and its comma, so a comma before the closing ')' is accepted.
        // On success Index ends at Limit, and the caller moves past the bracket.
        while (Index < Limit)
        {
            std::string Key;
            if (Tok().Kind != ETokenKind::Identifier)
            {
                Error(Tok(), "expected a metadata key, found " + Describe(Tok()));
                return false;
            }
            Key = Tok().Text;
            ++Index;
            std::string Value;
            if (Index < Limit && Accept("=") && !ParseValue(Limit, Value))
            {
                return false;
            }
            // A key without '=' is stored with an empty value. When a key is repeated, the last
            // value wins.
            Meta[Key] = Value;
            if (Index < Limit && !Accept(","))
            {
                Error(Tok(), "expected ',' between metadata entries, found " + Describe(Tok()));
                return false;
            }
        }
        return true;
    }

    /// The macro at the current token and its parenthesised arguments; leaves the parser after
    /// the closing ')'. UMETA holds metadata entries only, the others specifiers (checked against
    /// Rules) and meta = (...).
    bool ParseAnnotation(FSpecifierList& Out, std::span<const FSpecifierRule> Rules = {})
    {
        // This reference stays usable while Index moves on, because the token list does not change
        // during parsing; other methods hold tokens in the same way to report errors at them
        // later.
        const FToken& Macro = Tok();
        ++Index;
        if (!Peek("("))
        {
            Error(Tok(), "expected '(' after " + Macro.Text + ", found " + Describe(Tok()));
            return false;
        }
        // Finding the end first gives the entry parsers a firm limit. It also proves that the
        // brackets in between are balanced and that no ';' or brace lies among them.
        const std::optional<size_t> Close = FindClose(Index);
        if (!Close)
        {
            return false;
        }
        ++Index;
        const bool bMeta = Macro.Text == "UMETA";
        const bool bOk = bMeta ? ParseMetaEntries(*Close, Out.Meta) : ParseSpecifiers(*Close, Out);
        // Done for a failed list too, so that a following SkipDeclaration starts at the
        // declaration itself and not among the leftover arguments.
        Index = *Close + 1;
        if (bOk && !bMeta)
        {
            // Unknown or misused specifiers are reported, but the annotation still counts as
            // parsed. The declaration is therefore read as usual, and its own faults show up in
            // the same run.
            CheckSpecifiers(Out, Rules, Macro.Text);
        }
        return bOk;
    }

    // Reads the list between the brackets of the macro. "meta" is a reserved name here: its
    // entries go to Out.Meta, and anything else becomes an item. For (EditAnywhere, Category =
    // "A", meta = (B)) that gives two items and one metadata key.
    bool ParseSpecifiers(size_t Close, FSpecifierList& Out)
    {
        while (Index < Close)
        {
            const FToken& Name = Tok();
            if (Name.Kind != ETokenKind::Identifier)
            {
                Error(Name, "expected a specifier, found " + Describe(Name));
                return false;
            }
            ++Index;
            if (Name.Text == "meta")
            {
                if (!Accept("="))
                {
                    Error(Tok(), "expected '=' after 'meta', found " + Describe(Tok()));
                    return false;
                }
                if (!Peek("("))
                {
                    Error(Tok(), "expected '(' after 'meta =', found " + Describe(Tok()));
                    return false;
                }
                // Found separately because this ')' closes only the inner list; Close still marks
                // the end of the whole annotation.
                const size_t MetaClose = *FindClose(Index); // the whole list is balanced
                ++Index;
                if (!ParseMetaEntries(MetaClose, Out.Meta))
                {
                    return false;
                }
                Index = MetaClose + 1;
            }
            else
            {
                FSpecifier Specifier{Name.Text, {}, false, Name.Pos};
                if (Index < Close && Accept("="))
                {
                    if (!ParseValue(Close, Specifier.Value))
                    {
                        return false;
                    }
                    Specifier.bHasValue = true;
                }
                Out.Items.push_back(std::move(Specifier));
            }
            if (Index < Close && !Accept(","))
            {
                Error(Tok(), "expected ',' between specifiers, found " + Describe(Tok()));
                return false;
            }
        }
        return true;
    }

    /// Reports specifiers the macro does not know or that miss or carry a value wrongly.
    void CheckSpecifiers(const FSpecifierList& List, std::span<const FSpecifierRule> Rules,
                         std::string_view Macro)
    {
        // Goes through all items without stopping at the first fault. With the property rules,
        // "Category" alone needs a value, and "Transient = 1" takes none.
        for (const FSpecifier& Item : List.Items)
        {
            const auto Rule =
                std::find_if(Rules.begin(), Rules.end(),
                             [&](const FSpecifierRule& R) { return R.Name == Item.Name; });
            if (Rule == Rules.end())
            {
                Diagnostics.Error(Source.Path, Item.Pos,
                                  "unknown " + std::string(Macro) + " specifier " +
                                      Quote(Item.Name));
            }
            else if (Rule->bTakesValue != Item.bHasValue)
            {
                Diagnostics.Error(Source.Path, Item.Pos,
                                  Quote(Item.Name) +
                                      (Rule->bTakesValue ? " needs a value" : " takes no value"));
            }
        }
    }

    /// Metadata every annotated declaration gets: its own meta entries, the path of the header
    /// and, when a comment documents it, the tooltip and the comment as written.
    void AddCommonMeta(FMetaData& Meta, const FSpecifierList& List, const FToken& Annotation)
    {
        // insert keeps keys that are already set, so an entry the caller derived from a specifier,
        // such as Category, wins over the same key inside meta = (...). The assignments below do
        // replace existing entries.
        Meta.insert(List.Meta.begin(), List.Meta.end());
        Meta["ModuleRelativePath"] = Source.ModuleRelativePath;
        // A negative index means that no comment belongs to the annotation.
        if (Annotation.Comment < 0)
        {
            return;
        }
        const FComment& Comment = Stream.Comments[Annotation.Comment];
        std::string ToolTip = ToolTipFromComment(Comment.Raw, Comment.bBlock);
        // A comment that holds nothing but markers and white space yields an empty tooltip, and
        // then neither key is written.
        if (!ToolTip.empty())
        {
            Meta["ToolTip"] = std::move(ToolTip);
            Meta["Comment"] = Comment.Raw;
        }
    }

    // -- Types ----------------------------------------------------------------------------------

    /// The name of an object class inside TSubclassOf<...> and similar wrappers.
    bool ParseTemplateClassArgument(FTypeRef& Out, std::string_view Template)
    {
        if (!Expect("<", "after " + std::string(Template)))
        {
            return false;
        }
        // An inline forward declaration, as in TSubclassOf<class UFoo>, is allowed. The word is
        // dropped, so CppType becomes "TSubclassOf<UFoo>".
        Accept("class");
        if (!ExpectIdentifier(Out.TypeName, "a type name"))
        {
            return false;
        }
        Out.CppType = std::string(Template) + "<" + Out.TypeName + ">";
        return Expect(">", "to close " + std::string(Template));
    }

    // Parses the type of a container's element, key or value by going back into ParseType, which
    // is how containers nest. The flags are tested afterwards because ParseType accepts const and
    // '&' as part of any type.
    bool ParseElementType(FTypeRef& Out)
    {
        const FToken& At = Tok();
        bool bConst = false;
        bool bReference = false;
        if (!ParseType(Out, bConst, bReference))
        {
            return false;
        }
        if (bConst || bReference)
        {
            Error(At, "container elements cannot be const or references");
            return false;
        }
        return true;
    }

    // Fills Inner with the element type, or with key and value in that order for a map, and
    // rebuilds CppType from the parts. The spelling is therefore uniform whatever the spacing in
    // the header: "TMap<FString,int32>" becomes "TMap<FString, int32>".
    bool ParseContainer(FTypeRef& Out, const std::string& Name)
    {
        Out.Kind = Name == "TArray" ? ETypeKind::Array
                   : Name == "TSet" ? ETypeKind::Set
                                    : ETypeKind::Map;
        if (!Expect("<", "after " + Name))
        {
            return false;
        }
        // Sized before parsing, because references to the elements are handed to the nested calls
        // and must not move while those run.
        Out.Inner.resize(Out.Kind == ETypeKind::Map ? 2 : 1);
        if (!ParseElementType(Out.Inner[0]))
        {
            return false;
        }
        Out.CppType = Name + "<" + Out.Inner[0].CppType;
        if (Out.Kind == ETypeKind::Map)
        {
            if (!Expect(",", "between the key and value types of TMap") ||
                !ParseElementType(Out.Inner[1]))
            {
                return false;
            }
            Out.CppType += ", " + Out.Inner[1].CppType;
        }
        Out.CppType += ">";
        // The closing bracket is matched as a token of its own. For "TArray<TArray<int32>>" the
        // inner and the outer container each take one '>', so the tokenizer must not join them
        // into ">>".
        return Expect(">", "to close " + Name);
    }

    /// One type: "const FString&", "TMap<FString, TArray<int32>>", "UObject*", ... Object
    /// classes must come as pointers and nothing else may.
    bool ParseType(FTypeRef& Out, bool& bConst, bool& bReference)
    {
        // const may stand on either side of the name; the second place is checked further down and
        // must not erase a const found here.
        bConst = Accept("const");
        if (!Accept("class"))
        {
            Accept("struct");
        }
        const FToken& NameToken = Tok();
        std::string Name;
        if (!ExpectIdentifier(Name, "a type"))
        {
            return false;
        }
        const auto Builtin = FindBuiltin(Name);
        bool bObject = false;
        if (Builtin != BuiltinTypes.end())
        {
            Out.Kind = Builtin->Kind;
            Out.CppType = Name;
        }
        else if (Name == "TArray" || Name == "TSet" || Name == "TMap")
        {
            if (!ParseContainer(Out, Name))
            {
                return false;
            }
        }
        else if (Name == "TEnumAsByte" || Name == "TSubclassOf" || Name == "TSoftObjectPtr")
        {
            Out.Kind = Name == "TEnumAsByte"   ? ETypeKind::EnumAsByte
                       : Name == "TSubclassOf" ? ETypeKind::Class
                                               : ETypeKind::SoftObject;
            if (!ParseTemplateClassArgument(Out, Name))
            {
                return false;
            }
        }
        else if (HasTypePrefix(Name, "F") || HasTypePrefix(Name, "E"))
        {
            // The first letter alone decides between struct and enum. The type need not be
            // declared in this header, so nothing is looked up, and a delegate type also counts as
            // a struct until ResolveDelegateMembers corrects it.
            Out.Kind = Name[0] == 'F' ? ETypeKind::Struct : ETypeKind::Enum;
            Out.CppType = Name;
            Out.TypeName = Name;
        }
        else if (HasTypePrefix(Name, "UA"))
        {
            bObject = true;
            Out.Kind = Name == "UClass" ? ETypeKind::Class : ETypeKind::Object;
            // UClass* names no particular class, so UObject is recorded as the class it refers to.
            // CppType keeps the real spelling, and CheckCallableType relies on that to tell it
            // from TSubclassOf.
            Out.TypeName = Name == "UClass" ? "UObject" : Name;
            Out.CppType = Name + "*";
        }
        else
        {
            Error(NameToken, "unknown type " + Quote(Name));
            return false;
        }
        bConst = Accept("const") || bConst;
        // One comparison covers both mistakes: an object class without '*' and any other type with
        // one. "UFoo Member" and "int32* Member" are both refused here.
        if (bObject != Peek("*"))
        {
            Error(Tok(), bObject ? "expected '*' after " + Quote(Name) +
                                       ": objects are reflected through pointers only"
                                 : "pointers to " + Quote(Name) + " are not reflected");
            return false;
        }
        Accept("*");
        bReference = Accept("&");
        return true;
    }

    // -- Delegates ------------------------------------------------------------------------------

    /// DECLARE_DYNAMIC_MULTICAST_DELEGATE[_<N>Params](Name[, Type, Param]...);
    void ParseDelegate()
    {
        // The position in this table is the number of parameters: "_TwoParams" stands at index 2.
        // The order therefore matters, and a new arity has to be added at the end.
        static constexpr std::array<std::string_view, 6> Suffixes{
            "", "_OneParam", "_TwoParams", "_ThreeParams", "_FourParams", "_FiveParams"};
        const FToken& Macro = Tok();
        const std::string_view Suffix =
            std::string_view(Macro.Text)
                .substr(std::string_view("DECLARE_DYNAMIC_MULTICAST_DELEGATE").size());
        const auto Count = std::find(Suffixes.begin(), Suffixes.end(), Suffix);
        ++Index;
        if (Count == Suffixes.end())
        {
            Error(Macro,
                  Quote(Macro.Text) + " is not a delegate declaration the header tool knows");
            SkipDeclaration();
            return;
        }
        FDelegateDecl Delegate;
        Delegate.FirstLine = Macro.Pos.Line;
        const size_t Open = Index;
        if (!Expect("(", "after " + Macro.Text))
        {
            SkipDeclaration();
            return;
        }
        // Searches from the saved position, since Index has already moved past the '('.
        const std::optional<size_t> Close = FindClose(Open);
        if (!Close || !ExpectIdentifier(Delegate.Name, "a delegate name"))
        {
            SkipDeclaration();
            return;
        }
        // The macro separates each type from its name by a comma, so every round reads ", Type,
        // Name". Commas inside a type such as TMap<FName, int32> are taken by ParseType and do not
        // disturb the count.
        while (Index < *Close)
        {
            FPropertyDecl Param;
            if (!Expect(",", "between delegate parameters") ||
                !ParseType(Param.Type, Param.bConst, Param.bReference) ||
                !Expect(",", "between a parameter's type and name") ||
                !ExpectIdentifier(Param.Name, "a parameter name"))
            {
                SkipDeclaration();
                return;
            }
            Delegate.Params.push_back(std::move(Param));
        }
        const size_t Wanted = static_cast<size_t>(Count - Suffixes.begin());
        if (Delegate.Params.size() != Wanted)
        {
            // A wrong count is reported, but the delegate is still recorded, so members of its
            // type are recognised all the same.
            Error(Macro, Macro.Text + " takes " + std::to_string(Wanted) + " parameters, found " +
                             std::to_string(Delegate.Params.size()));
        }
        // The loop ends with Index at the closing ')', so this is the line of that bracket, which
        // differs from FirstLine when the declaration spans several lines.
        Delegate.LastLine = Tok().Pos.Line;
        ++Index; // ')'
        Accept(";");
        Model.Delegates.push_back(std::move(Delegate));
    }

    /// Members typed with a delegate of this header are delegate properties, not structs.
    void ResolveDelegateMembers()
    {
        // Takes the base type, so the same code serves structs and classes. Only the Kind changes;
        // TypeName and CppType keep the delegate's name.
        const auto Retype = [this](FStructDecl& Owner)
        {
            for (FPropertyDecl& Property : Owner.Properties)
            {
                const bool bDelegate =
                    Property.Type.Kind == ETypeKind::Struct &&
                    std::any_of(Model.Delegates.begin(), Model.Delegates.end(),
                                [&](const FDelegateDecl& Delegate)
                                { return Delegate.Name == Property.Type.TypeName; });
                if (bDelegate)
                {
                    Property.Type.Kind = ETypeKind::MulticastDelegate;
                }
            }
        };
        std::for_each(Model.Structs.begin(), Model.Structs.end(), Retype);
        std::for_each(Model.Classes.begin(), Model.Classes.end(), Retype);
    }

    // -- Enums ----------------------------------------------------------------------------------

    void ParseEnum()
    {
        const FToken& Annotation = Tok();
        FSpecifierList Specifiers;
        if (!ParseAnnotation(Specifiers, EnumRules))
        {
            SkipDeclaration();
            return;
        }
        FEnumDecl Enum;
        if (!ParseEnumBody(Enum))
        {
            SkipDeclaration();
            return;
        }
        if (Specifiers.Has("BlueprintType"))
        {
            Enum.Meta["BlueprintType"] = "true";
        }
        // Runs after the enumerators have stored their entries in the same map, so the enum's own
        // meta cannot replace keys such as "Red.Name".
        AddCommonMeta(Enum.Meta, Specifiers, Annotation);
        Model.Enums.push_back(std::move(Enum));
    }

    // Reads from the keyword "enum" to the optional ';'. Enum.Meta collects the data of the
    // enumerators too, under keys that begin with the enumerator's name. On failure the parser may
    // stand anywhere in the body, and the caller skips the rest.
    bool ParseEnumBody(FEnumDecl& Enum)
    {
        if (!Expect("enum", "after UENUM(...)"))
        {
            return false;
        }
        Enum.bEnumClass = Accept("class") || Accept("struct");
        if (!ExpectIdentifier(Enum.Name, "an enum name"))
        {
            return false;
        }
        if (!Accept(":"))
        {
            Error(Tok(), "enum " + Quote(Enum.Name) +
                             " needs an underlying type, as in 'enum class " + Enum.Name +
                             " : uint8'");
            return false;
        }
        const FToken& TypeToken = Tok();
        if (!ExpectIdentifier(Enum.UnderlyingType, "an underlying type"))
        {
            return false;
        }
        const auto Builtin = FindBuiltin(Enum.UnderlyingType);
        // A range test on the order of ETypeKind: the integer kinds, Byte included, must lie
        // between Int8 and UInt64, and the other kinds outside. Reordering that enum changes what
        // is accepted here.
        if (Builtin == BuiltinTypes.end() || Builtin->Kind < ETypeKind::Int8 ||
            Builtin->Kind > ETypeKind::UInt64)
        {
            Error(TypeToken, "the underlying type of enum " + Quote(Enum.Name) +
                                 " must be an integer type, found " + Quote(Enum.UnderlyingType));
            return false;
        }
        Enum.UnderlyingKind = Builtin->Kind;
        if (!Expect("{", "to open enum " + Quote(Enum.Name)))
        {
            return false;
        }
        while (!Accept("}"))
        {
            FEnumeratorDecl Enumerator;
            if (!ExpectIdentifier(Enumerator.Name, "an enumerator"))
            {
                return false;
            }
            // In "enum class EColor" the enumerator Red is stored as "Red.Name" = "EColor::Red";
            // in a plain enum the value is just "Red".
            const std::string Qualified =
                Enum.bEnumClass ? Enum.Name + "::" + Enumerator.Name : Enumerator.Name;
            Enum.Meta[Enumerator.Name + ".Name"] = Qualified;
            // The value (left to the compiler: generated code names the enumerator) and UMETA
            // may come in either order.
            while (!Peek(",") && !Peek("}"))
            {
                if (Peek("UMETA"))
                {
                    FSpecifierList Meta;
                    if (!ParseAnnotation(Meta))
                    {
                        return false;
                    }
                    for (const auto& [Key, Value] : Meta.Meta)
                    {
                        // UMETA(DisplayName = "Dark red") on Red becomes the key
                        // "Red.DisplayName", so enumerators can use the same keys without clashing
                        // in the one map.
                        Enum.Meta[Enumerator.Name + "." + Key] = Value;
                    }
                }
                else if (!SkipEnumeratorValue())
                {
                    return false;
                }
            }
            // Optional, because the last enumerator may be followed directly by '}'.
            Accept(",");
            Enum.Enumerators.push_back(std::move(Enumerator));
        }
        Accept(";");
        return true;
    }

    // Passes over "= expression" without evaluating it and stops before the ',', '}' or UMETA that
    // follows. Separators inside parentheses belong to the expression: "= Mask(1, 2)," ends at the
    // second comma.
    bool SkipEnumeratorValue()
    {
        if (!Expect("=", "after an enumerator"))
        {
            return false;
        }
        const size_t Begin = Index;
        int32 Parens = 0;
        // A ';' or '{' ends the scan at any depth, so an enum without its '}' does not swallow the
        // declarations after it.
        while (Tok().Kind != ETokenKind::End && !Peek(";") && !Peek("{") &&
               !(Parens == 0 && (Peek(",") || Peek("}") || Peek("UMETA"))))
        {
            Parens += Peek("(") ? 1 : Peek(")") ? -1 : 0;
            ++Index;
        }
        // Nothing was consumed, as in "Red = ,". Without this test the missing value would go
        // unnoticed.
        if (Index == Begin)
        {
            Error(Tok(), "expected a value after '=', found " + Describe(Tok()));
            return false;
        }
        if (Parens != 0 || Tok().Kind == ETokenKind::End || Peek(";") || Peek("{"))
        {
            Error(Tok(), "expected ',' or '}' after an enumerator value, found " + Describe(Tok()));
            return false;
        }
        return true;
    }

    // -- Structs and classes --------------------------------------------------------------------

    void ParseStructOrClass(bool bClass)
    {
        const FToken& Annotation = Tok();
        FSpecifierList Specifiers;
        if (!ParseAnnotation(Specifiers, bClass ? std::span<const FSpecifierRule>(ClassRules)
                                                : std::span<const FSpecifierRule>(StructRules)))
        {
            SkipDeclaration();
            return;
        }
        // The larger class record is used for both macros, so that the head and the body are
        // parsed by the same code. For a struct only its base part is kept in the end.
        FClassDecl Decl;
        Decl.bNoExport = Specifiers.Has("noexport");
        if (const FSpecifier* Config = Specifiers.Find("Config"))
        {
            Decl.ConfigName = Config->Value;
        }
        if (Specifiers.Has("BlueprintType"))
        {
            Decl.Meta["BlueprintType"] = "true";
        }
        AddCommonMeta(Decl.Meta, Specifiers, Annotation);
        if (bClass)
        {
            Decl.Meta["IncludePath"] = Source.IncludePath;
        }
        // The default access follows the keyword found in the source, not the macro, just as the
        // compiler sees it.
        bool bPublicByDefault = false;
        if (!ParseTypeHead(Decl, bClass, bPublicByDefault))
        {
            SkipDeclaration();
            return;
        }
        ParseBody(Decl, bClass, bPublicByDefault ? EAccess::Public : EAccess::Private);
        if (Decl.GeneratedBodyLine == 0 && !Decl.bNoExport)
        {
            Diagnostics.Error(Source.Path, Decl.Pos, Quote(Decl.Name) + " has no GENERATED_BODY()");
        }
        if (bClass)
        {
            Model.Classes.push_back(std::move(Decl));
        }
        else
        {
            // Moves only the FStructDecl part; whatever FClassDecl adds is dropped with Decl.
            Model.Structs.push_back(std::move(static_cast<FStructDecl&>(Decl)));
        }
    }

    /// "struct API FName : public FBase {" up to and including the '{'.
    bool ParseTypeHead(FClassDecl& Decl, bool bClass, bool& bPublicByDefault)
    {
        bPublicByDefault = Accept("struct");
        if (!bPublicByDefault && !Accept("class"))
        {
            Error(Tok(), std::string("expected 'struct' or 'class' after ") +
                             (bClass ? "UCLASS(...)" : "USTRUCT(...)") + ", found " +
                             Describe(Tok()));
            return false;
        }
        // The word after it must be an identifier too. In "class CORE_API UFoo" the first name is
        // the macro, while in "struct MY_API {" it is the type's own name.
        if (Tok().Kind == ETokenKind::Identifier && Tok(1).Kind == ETokenKind::Identifier &&
            Tok().Text.ends_with("_API"))
        {
            Decl.ApiMacro = Tok().Text;
            ++Index;
        }
        // Taken before the name is read, so that later messages about the whole type, such as a
        // missing '}' or GENERATED_BODY, point at its name.
        Decl.Pos = Tok().Pos;
        if (!ExpectIdentifier(Decl.Name, "a type name"))
        {
            return false;
        }
        Accept("final");
        if (Accept(":"))
        {
            if (!Accept("public") && !Accept("protected"))
            {
                // The access word may be missing altogether. Which one it is makes no difference
                // to the model.
                Accept("private");
            }
            if (!ExpectIdentifier(Decl.SuperName, "a base type"))
            {
                return false;
            }
            // Also stops at ';' and at the end, so that a head without a body is reported by the
            // Expect below instead of running into the next declaration.
            while (!Peek("{") && !Peek(";") && Tok().Kind != ETokenKind::End)
            {
                ++Index; // further bases (interfaces) are not reflected
            }
        }
        else if (bClass)
        {
            Error(Tok(), "UCLASS " + Quote(Decl.Name) + " must derive from a class");
            return false;
        }
        return Expect("{", "to open " + Quote(Decl.Name));
    }

    // Reads members up to the matching '}'. Access is a local copy that follows the access labels.
    // A member that fails is skipped and left out, and the loop goes on with the next one, so a
    // single fault does not cost the rest of the type.
    void ParseBody(FClassDecl& Decl, bool bClass, EAccess Access)
    {
        while (true)
        {
            const FToken& Token = Tok();
            if (Token.Kind == ETokenKind::End)
            {
                // Reported at the type's name, because the end of the file says nothing about
                // which type was left open.
                Diagnostics.Error(Source.Path, Decl.Pos,
                                  "expected '}' to close " + Quote(Decl.Name));
                return;
            }
            if (Accept("}"))
            {
                Accept(";");
                return;
            }
            if ((Is(Token, "public") || Is(Token, "protected") || Is(Token, "private")) &&
                Peek(":", 1))
            {
                Access = Is(Token, "public")      ? EAccess::Public
                         : Is(Token, "protected") ? EAccess::Protected
                                                  : EAccess::Private;
                // Passes both the access word and its ':'.
                Index += 2;
            }
            else if (Is(Token, "GENERATED_BODY"))
            {
                // The access in force where the macro stands is kept.
                Decl.GeneratedBodyAccess = Access;
                ParseGeneratedBody(Decl);
            }
            else if (Is(Token, "UPROPERTY"))
            {
                FPropertyDecl Property;
                if (ParseProperty(Property))
                {
                    Decl.Properties.push_back(std::move(Property));
                }
                else
                {
                    SkipDeclaration();
                }
            }
            else if (Is(Token, "UFUNCTION") && bClass)
            {
                FFunctionDecl Function;
                Function.Access = Access;
                if (ParseFunction(Function))
                {
                    Decl.Functions.push_back(std::move(Function));
                }
                else
                {
                    SkipDeclaration();
                }
            }
            else if (Token.Kind == ETokenKind::Identifier &&
                     Token.Text.starts_with("DECLARE_DYNAMIC_MULTICAST_DELEGATE"))
            {
                ParseDelegate();
            }
            else if (Token.Kind == ETokenKind::Identifier && IsReflectionMacro(Token.Text))
            {
                Error(Token,
                      Token.Text + " is not allowed in " + (bClass ? "a UCLASS" : "a USTRUCT"));
                // Needed for progress: SkipDeclaration returns at once when it stands before an
                // annotation, so without this step the loop would meet the same token forever.
                ++Index;
                SkipDeclaration();
            }
            else
            {
                if (bClass)
                {
                    // Only looks ahead and consumes nothing; the declaration is skipped below in
                    // either case.
                    NoteConstructor(Decl);
                }
                SkipDeclaration();
            }
        }
    }

    // Records the line of the macro, from which ParseStructOrClass later sees that it was present.
    // Missing brackets are reported, but the type is still parsed on.
    void ParseGeneratedBody(FStructDecl& Decl)
    {
        const FToken& Token = Tok();
        ++Index;
        if (Decl.GeneratedBodyLine != 0)
        {
            Error(Token, "second GENERATED_BODY() in " + Quote(Decl.Name));
        }
        Decl.GeneratedBodyLine = Token.Pos.Line;
        if (Expect("(", "after GENERATED_BODY"))
        {
            Expect(")", "after GENERATED_BODY(");
        }
        Accept(";");
    }

    /// Notes a constructor declared at the current token; the generated code declares the ones
    /// the class lacks.
    void NoteConstructor(FClassDecl& Decl)
    {
        // Name is an offset here, not a string: 1 when "explicit" comes first, else 0. For
        // "explicit UFoo(" the name is at offset 1 and the '(' at offset 2, so the parameters
        // start at offset 3, which is Name + 2.
        const size_t Name = Peek("explicit") ? 1 : 0;
        if (!Peek(Decl.Name, Name) || !Peek("(", Name + 1))
        {
            return;
        }
        bool bVTableHelper = false;
        for (size_t At = Index + Name + 2;
             At < Stream.Tokens.size() && !Is(Stream.Tokens[At], ")") &&
             !Is(Stream.Tokens[At], ";");
             ++At)
        {
            // Any mention of this type in the parameter list marks the special constructor;
            // without it the declaration counts as the ordinary one. The scan ends at the first
            // ')' or ';'.
            bVTableHelper |= Is(Stream.Tokens[At], "FVTableHelper");
        }
        (bVTableHelper ? Decl.bDeclaresVTableHelperConstructor : Decl.bDeclaresObjectConstructor) =
            true;
    }

    // -- Properties -----------------------------------------------------------------------------

    bool ParseProperty(FPropertyDecl& Property)
    {
        const FToken& Annotation = Tok();
        FSpecifierList Specifiers;
        if (!ParseAnnotation(Specifiers, PropertyRules))
        {
            return false;
        }
        for (const FSpecifier& Item : Specifiers.Items)
        {
            if (Item.Name == "Category")
            {
                Property.Meta["Category"] = Item.Value;
            }
            else
            {
                Property.Specifiers.push_back(Item.Name);
            }
        }
        AddCommonMeta(Property.Meta, Specifiers, Annotation);
        // Kept for the messages below, which concern the type although they are found out only
        // after it, or even the member's name, has been read.
        const FToken& TypeToken = Tok();
        bool bReference = false;
        if (!ParseType(Property.Type, Property.bConst, bReference))
        {
            return false;
        }
        if (bReference)
        {
            Error(TypeToken, "UPROPERTY members cannot be references");
            return false;
        }
        if (!ExpectIdentifier(Property.Name, "a member name"))
        {
            return false;
        }
        if (Accept("[") && !ParseArrayDim(Property))
        {
            return false;
        }
        if (Accept(":") && !ParseBitField(Property, TypeToken))
        {
            return false;
        }
        if (Peek("=") || Peek("{"))
        {
            // Returns true because the member is already complete: name, type and size are known.
            // The skip takes the initializer together with its ';', so none is expected here.
            SkipDeclaration(); // the initializer is the compiler's business
            return true;
        }
        return Expect(";", "after member " + Quote(Property.Name));
    }

    // Reads the size and the ']' after the '[' that the caller consumed. Only a plain decimal
    // number will do; a named constant or an expression gives 0 and is reported, since the parser
    // does not evaluate code.
    bool ParseArrayDim(FPropertyDecl& Property)
    {
        const FToken& Size = Tok();
        // Fewer than nine digits means at most 99999999, which fits an int32, so stoi cannot
        // overflow.
        const int32 Dim = Size.Kind == ETokenKind::Number &&
                                  Size.Text.find_first_not_of("0123456789") == std::string::npos &&
                                  Size.Text.size() < 9
                              ? std::stoi(Size.Text)
                              : 0;
        if (Dim <= 0)
        {
            Error(Size, "the size of fixed array " + Quote(Property.Name) +
                            " must be a positive number, found " + Describe(Size));
            return false;
        }
        ++Index;
        Property.ArrayDim = Dim;
        return Expect("]", "after the array size");
    }

    // Accepts "uint8 bFlag : 1" and the like, and turns the member into a Bool, since one bit
    // holds just true or false. Type.CppType keeps the declared type, and bBitField tells such a
    // member from an ordinary bool.
    bool ParseBitField(FPropertyDecl& Property, const FToken& TypeToken)
    {
        const bool bOneBit = Tok().Kind == ETokenKind::Number && Tok().Text == "1";
        if (!bOneBit ||
            (Property.Type.Kind != ETypeKind::Byte && Property.Type.Kind != ETypeKind::UInt32 &&
             Property.Type.Kind != ETypeKind::Bool))
        {
            Error(TypeToken,
                  "bit-field " + Quote(Property.Name) +
                      " is not reflected: only one-bit uint8, uint32 or bool fields are");
            return false;
        }
        ++Index;
        Property.Type.Kind = ETypeKind::Bool;
        Property.bBitField = true;
        return true;
    }

    // -- Functions ------------------------------------------------------------------------------

    bool ParseFunction(FFunctionDecl& Function)
    {
        const FToken& Annotation = Tok();
        FSpecifierList Specifiers;
        if (!ParseAnnotation(Specifiers, FunctionRules))
        {
            return false;
        }
        // Pure implies callable, so a function marked BlueprintPure alone gets both flags.
        Function.bBlueprintPure = Specifiers.Has("BlueprintPure");
        Function.bBlueprintCallable =
            Function.bBlueprintPure || Specifiers.Has("BlueprintCallable");
        if (const FSpecifier* Category = Specifiers.Find("Category"))
        {
            Function.Meta["Category"] = Category->Value;
        }
        if (Specifiers.Has("CustomThunk"))
        {
            Function.Meta["CustomThunk"] = "true";
        }
        AddCommonMeta(Function.Meta, Specifiers, Annotation);
        // Looked up in the finished metadata, so that the specifier CustomThunk and meta =
        // (CustomThunk = "true") have the same effect. The value must be exactly "true".
        const auto CustomThunk = Function.Meta.find("CustomThunk");
        Function.bCustomThunk = CustomThunk != Function.Meta.end() && CustomThunk->second == "true";

        Function.bStatic = Accept("static");
        // void leaves Return unset. Any other result is stored as a property with the fixed name
        // "ReturnValue", so it can be described like a parameter.
        if (!Accept("void"))
        {
            FPropertyDecl Return;
            Return.Name = "ReturnValue";
            const FToken& TypeToken = Tok();
            bool bReference = false;
            if (!ParseType(Return.Type, Return.bConst, bReference) ||
                !CheckCallableType(TypeToken, Return.Type))
            {
                return false;
            }
            if (bReference)
            {
                Error(TypeToken, "a UFUNCTION cannot return a reference");
                return false;
            }
            Function.Return = std::move(Return);
        }
        if (!ExpectIdentifier(Function.Name, "a function name"))
        {
            return false;
        }
        if (!Peek("("))
        {
            Error(Tok(), "expected '(' after function " + Quote(Function.Name) + ", found " +
                             Describe(Tok()));
            return false;
        }
        const std::optional<size_t> Close = FindClose(Index);
        if (!Close)
        {
            return false;
        }
        ++Index;
        if (!ParseParameters(*Close, Function))
        {
            return false;
        }
        // ParseParameters stops at the closing ')', which is passed here before the trailing const
        // is looked for.
        Index = *Close + 1;
        Function.bConst = Accept("const");
        // An inline body is skipped unread. SkipBraces needs the current token to be the '{',
        // which the Peek has just made sure of.
        if (Peek("{"))
        {
            SkipBraces();
            Accept(";");
            return true;
        }
        return Expect(";", "after the declaration of " + Quote(Function.Name));
    }

    /// Thunks read parameters through the script frame, which carries no byte enums, class
    /// wrappers or soft references.
    bool CheckCallableType(const FToken& At, const FTypeRef& Type)
    {
        // UClass* and TSubclassOf share the kind Class, so only the spelling can tell the
        // permitted one from the refused one.
        if (Type.Kind == ETypeKind::EnumAsByte || Type.Kind == ETypeKind::SoftObject ||
            (Type.Kind == ETypeKind::Class && Type.CppType != "UClass*"))
        {
            Error(At, Quote(Type.CppType) + " cannot be a UFUNCTION parameter or result");
            return false;
        }
        return true;
    }

    // Reads up to Close, the index of the ')' that ends the list, and leaves Index there.
    // Parameters are added one by one, so after a failure Function holds some of them; the caller
    // then discards the whole function.
    bool ParseParameters(size_t Close, FFunctionDecl& Function)
    {
        // "(void)" means no parameters, but only when void is the sole token between the brackets.
        if (Peek("void") && Index + 1 == Close)
        {
            ++Index;
        }
        while (Index < Close)
        {
            FPropertyDecl Param;
            const FToken& TypeToken = Tok();
            if (!ParseType(Param.Type, Param.bConst, Param.bReference) ||
                !CheckCallableType(TypeToken, Param.Type))
            {
                return false;
            }
            if (Index >= Close || Tok().Kind != ETokenKind::Identifier)
            {
                Error(Tok(), "expected a parameter name, found " + Describe(Tok()));
                return false;
            }
            Param.Name = Tok().Text;
            ++Index;
            if (Index < Close && Accept("=") && !ParseDefault(Close, Param))
            {
                return false;
            }
            if (Index < Close && !Accept(","))
            {
                Error(Tok(), "expected ',' or ')' after parameter " + Quote(Param.Name) +
                                 ", found " + Describe(Tok()));
                return false;
            }
            if (Param.Default)
            {
                // Defaults are stored with the function, not with the parameter: "int32 Count = 5"
                // gives the entry "CPP_Default_Count" = "5".
                Function.Meta["CPP_Default_" + Param.Name] = *Param.Default;
            }
            // Covers "const int32 X" and "const UFoo* X", but not "const FString& X", where the
            // const belongs to the reference and bReference is set.
            if (Param.bConst && !Param.bReference)
            {
                Param.Meta["NativeConst"] = "";
            }
            Function.Params.push_back(std::move(Param));
        }
        return true;
    }

    /// The default as metadata reads it: a string literal (bare or in TEXT(...)) gives its text,
    /// anything else its tokens as written.
    bool ParseDefault(size_t Close, FPropertyDecl& Param)
    {
        // First finds the extent of the default, up to the next comma outside parentheses or to
        // Close, and then decides how to store it. In "FVector(0, 1), int32 B" the first comma is
        // inside the brackets, so the default is the whole FVector call.
        const size_t Begin = Index;
        int32 Parens = 0;
        while (Index < Close && !(Parens == 0 && Peek(",")))
        {
            Parens += Peek("(") ? 1 : Peek(")") ? -1 : 0;
            ++Index;
        }
        const std::span<const FToken> Tokens(Stream.Tokens.data() + Begin, Index - Begin);
        if (Tokens.empty())
        {
            Error(Tok(), "expected a default value for " + Quote(Param.Name) + ", found " +
                             Describe(Tok()));
            return false;
        }
        // The four tokens are TEXT, '(', the literal and ')'. A longer expression that merely
        // starts with TEXT fails the size test and is kept as tokens.
        const bool bText =
            Tokens.size() == 4 && Is(Tokens[0], "TEXT") && Tokens[2].Kind == ETokenKind::String;
        if (Tokens.size() == 1 && Tokens[0].Kind == ETokenKind::String)
        {
            Param.Default = DecodeStringLiteral(Tokens[0].Text);
        }
        else if (bText)
        {
            Param.Default = DecodeStringLiteral(Tokens[2].Text);
        }
        else
        {
            std::string Text;
            for (size_t At = 0; At < Tokens.size(); ++At)
            {
                const bool bWord = Tokens[At].Kind == ETokenKind::Identifier ||
                                   Tokens[At].Kind == ETokenKind::Number;
                const bool bPrevWord = At > 0 && (Tokens[At - 1].Kind == ETokenKind::Identifier ||
                                                  Tokens[At - 1].Kind == ETokenKind::Number);
                // White space is not part of the tokens, so a blank is put back only where two
                // words would run together: "FVector(0, 1)" is stored as "FVector(0,1)", while two
                // neighbouring names stay apart.
                Text += (bWord && bPrevWord ? " " : "") + Tokens[At].Text;
            }
            Param.Default = std::move(Text);
        }
        return true;
    }

    // A reference to the caller's object, read for paths throughout the parse.
    const FHeaderSource& Source;
    FDiagnostics& Diagnostics;
    // Must not change after construction: methods hold references to its tokens and comments while
    // Index moves, and positions found by FindClose are plain indices into it.
    FTokenStream Stream;
    // The current token. It may step past the last one, and Tok then keeps answering with the last
    // token.
    size_t Index = 0;
    FHeaderModel Model;
};
} // namespace

// The parser lives for this one call, so Source and Diagnostics need to stay valid only until it
// returns.
FHeaderModel ParseHeader(const FHeaderSource& Source, FDiagnostics& Diagnostics)
{
    return FParser(Source, Diagnostics).Run();
}

// Turns a raw comment into tooltip text in three steps: remove the delimiters of a block, clean
// each line of white space and leading markers, then drop empty lines at both ends. Empty lines in
// the middle stay as paragraph breaks.
std::string ToolTipFromComment(const std::string& Raw, bool bBlock)
{
    std::string_view Body = Raw;
    if (bBlock)
    {
        Body.remove_prefix(2);
        Body.remove_suffix(2);
        while (!Body.empty() && Body.front() == '*')
        {
            Body.remove_prefix(1);
        }
        while (!Body.empty() && Body.back() == '*')
        {
            Body.remove_suffix(1);
        }
    }
    std::vector<std::string_view> Lines;
    size_t Start = 0;
    // "<=" lets an empty last line through, and the loop still ends: without another line feed End
    // is the size of Body, and Start becomes one more than that.
    while (Start <= Body.size())
    {
        const size_t End = std::min(Body.find('\n', Start), Body.size());
        std::string_view Line = Trim(Body.substr(Start, End - Start));
        // Lines of a block may begin with '*', those of a line comment with slashes. All leading
        // ones go, so "//" and "///" give the same text.
        const char Marker = bBlock ? '*' : '/';
        while (!Line.empty() && Line.front() == Marker)
        {
            Line.remove_prefix(1);
        }
        // Trimmed a second time because the blank after the marker only now stands at the front: "
        // * Adds." becomes "* Adds.", then " Adds.", then "Adds.".
        Lines.push_back(Trim(Line));
        Start = End + 1;
    }
    while (!Lines.empty() && Lines.back().empty())
    {
        Lines.pop_back();
    }
    // If all lines were empty, the loop above has removed them, First equals the end, and the
    // result is an empty string.
    const auto First = std::find_if(Lines.begin(), Lines.end(),
                                    [](std::string_view Line) { return !Line.empty(); });
    std::string ToolTip;
    for (auto Line = First; Line != Lines.end(); ++Line)
    {
        // The line break goes before each line but the first, so the text does not end in one.
        // Lines "", "Adds.", "", "Twice.", "" become "Adds.", an empty line and "Twice.".
        ToolTip += (Line == First ? "" : "\n") + std::string(*Line);
    }
    return ToolTip;
}
} // namespace HeaderTool
