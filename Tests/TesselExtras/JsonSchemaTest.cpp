// The schema validator's own behaviour: its messages and locations, schemas it refuses, schemas
// that loop or nest without end, numbers compared as decimals, and ECMAScript patterns.

#include "Containers/StringConv.h"
#include "Dom/JsonObject.h"
#include "Internationalization/Regex.h"
#include "JsonSchemaSimplePattern.h"
#include "JsonSchemaText.h"
#include "TesselJsonSchema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Tests the validator from the outside and its helpers directly. Most cases go through ErrorsOf,
// which parses both texts, compiles the schema, validates twice and turns each error into one
// line, so a table can compare whole error lists in order. Depth limits need values that are built
// in code, which Nest supplies. The decimal, URI and pattern functions are called without a
// schema, and the simple matcher is held against the engine's regular expressions. Utf8 brings
// engine text into a form that gtest can compare and print.
std::string Utf8(const FString& Text)
{
    // The conversion's buffer lives only to the end of this expression, so the text has to be
    // copied out of it.
    return std::string(TCHAR_TO_UTF8(*Text));
}

// A text that does not parse fails the test without stopping it, and the caller receives null.
TSharedPtr<FJsonValue> Parse(const char* Text)
{
    FString Error;
    TSharedPtr<FJsonValue> Value = FJsonSchemaSet::ParseValue(FString(UTF8_TO_TCHAR(Text)), Error);
    EXPECT_TRUE(Value.IsValid()) << Utf8(Error);
    return Value;
}

/// Every error's instance location, keyword location, absolute location and message.
std::vector<std::string> ErrorsOf(const char* Schema, const char* Document,
                                  bool bAssertFormats = false)
{
    FJsonSchemaSet Set;
    FString Error;
    // A refused schema becomes a line of the result, so it shows up in the caller's comparison
    // together with its reason.
    if (!Set.Compile(Parse(Schema), EJsonSchemaDraft::E_Draft2020_12, Error))
    {
        return {"invalid schema: " + Utf8(Error)};
    }
    TArray<FSJsonSchemaError> Errors;
    const bool bValid = Set.Validate(Parse(Document), bAssertFormats, &Errors);
    EXPECT_EQ(bValid, Errors.Num() == 0);
    // Validates a second time without an error list, which must not change the verdict.
    EXPECT_EQ(bValid, Set.Validate(Parse(Document), bAssertFormats, nullptr));
    std::vector<std::string> Lines;
    for (const FSJsonSchemaError& Each : Errors)
    {
        // The instance location of the root is empty, which is why many expected lines begin with
        // a space and a bar.
        Lines.push_back(Utf8(Each.InstanceLocation) + " | " + Utf8(Each.KeywordLocation) + " | " +
                        Utf8(Each.AbsoluteKeywordLocation) + " | " + Utf8(Each.Message));
    }
    return Lines;
}

struct FMessageCase
{
    const char* Schema;
    const char* Document;
    // The complete list in the order reported; an empty one means the document is valid.
    std::vector<std::string> Errors;
};

TEST(JsonSchemaTest, MessagesNameTheValueTheKeywordAndWhere)
{
    // The keyword location follows the path taken, through $ref, while the absolute one names
    // where the keyword stands: /items/$ref/enum against #/$defs/n/enum. A slash or tilde in a
    // name is escaped in locations, b~1c~0, but not when a message names the property. Numbers
    // compare by value, so 1.0 is an integer and equals 1, and 19.99 is 1999 times 0.01. Length
    // counts characters and not bytes, so one character of four UTF-8 bytes meets a maxLength of
    // 1.
    const FMessageCase Cases[] = {
        {R"({"properties": {"items": {"items": {"properties": {"price": {"minimum": 0}}}}}})",
         R"({"items": [{}, {}, {}, {"price": -2}]})",
         {"/items/3/price | /properties/items/items/properties/price/minimum | "
          "#/properties/items/items/properties/price/minimum | "
          "/items/3/price: -2 is less than the minimum of 0"}},
        {R"({"type": ["string", "null"]})",
         "1.5",
         {" | /type | #/type | 1.5 is not of the type null or string"}},
        {R"({"type": "integer"})", "1.0", {}},
        {R"({"maximum": 3, "exclusiveMinimum": 1, "multipleOf": 0.5})",
         "1",
         {" | /exclusiveMinimum | #/exclusiveMinimum | "
          "1 is not greater than the exclusive minimum of 1"}},
        {R"({"multipleOf": 0.01})", "19.99", {}},
        // Member names compare as written, though the engine's objects find them in any case.
        {R"({"const": {"a": 1}})",
         R"({"A": 1})",
         {" | /const | #/const | the object is not the value the schema requires (the object)"}},
        {R"({"uniqueItems": true})", R"([{"a": 1}, {"A": 1}])", {}},
        {R"({"multipleOf": 0.01})",
         "19.999",
         {" | /multipleOf | #/multipleOf | 19.999 is not a multiple of 0.01"}},
        {R"({"minLength": 2, "pattern": "^a"})",
         R"("b")",
         {" | /minLength | #/minLength | \"b\" is shorter than 2 characters",
          " | /pattern | #/pattern | \"b\" does not match the pattern '^a'"}},
        {R"({"maxLength": 1})", "\"\xF0\x9F\x98\x80\"", {}},
        {R"({"required": ["a", "b"], "additionalProperties": false, "properties": {"a": true}})",
         R"({"a": 1, "c": 2})",
         {" | /required | #/required | the required property 'b' is missing",
          " | /additionalProperties | #/additionalProperties | the property 'c' is not allowed"}},
        {R"({"uniqueItems": true, "maxItems": 2})",
         "[1, 2, 1.0]",
         {" | /maxItems | #/maxItems | the array has 3 items, more than 2",
          " | /uniqueItems | #/uniqueItems | items 0 and 2 are equal, and the items must be "
          "unique"}},
        {R"({"contains": {"const": 1}, "minContains": 2})",
         "[1, 2]",
         {" | /minContains | #/minContains | 1 items match the 'contains' schema, fewer than 2"}},
        {R"({"oneOf": [{"type": "number"}, {"minimum": 0}]})",
         "1",
         {" | /oneOf | #/oneOf | 1 matches 'oneOf' schemas 0 and 1, and must match exactly one"}},
        {R"({"anyOf": [{"type": "string"}], "not": {"type": "number"}})",
         "1",
         {" | /anyOf | #/anyOf | 1 matches none of the 'anyOf' schemas",
          " | /not | #/not | 1 must not match the 'not' schema"}},
        {R"({"$id": "https://example.com/s.json", "$defs": {"n": {"enum": [1, 2]}},)"
         R"( "items": {"$ref": "#/$defs/n"}})",
         "[2, 3]",
         {"/1 | /items/$ref/enum | https://example.com/s.json#/$defs/n/enum | "
          "/1: 3 is not one of the allowed values"}},
        {R"({"prefixItems": [true], "items": false})",
         "[1, 2]",
         {" | /items | #/items | the array may have at most 1 items"}},
        {R"({"unevaluatedProperties": false, "allOf": [{"properties": {"a": true}}]})",
         R"({"a": 1, "b/c~": 2})",
         {" | /unevaluatedProperties | #/unevaluatedProperties | the property 'b/c~' is not "
          "allowed"}},
        {R"({"properties": {"b/c~": {"const": "x"}}})",
         R"({"b/c~": "y"})",
         {"/b~1c~0 | /properties/b~1c~0/const | #/properties/b~1c~0/const | "
          "/b~1c~0: \"y\" is not the value the schema requires (\"x\")"}},
        {R"({"dependentRequired": {"a": ["b"]}})",
         R"({"a": 1})",
         {" | /dependentRequired | #/dependentRequired | the property 'b' is required when 'a' "
          "is present"}},
        {R"({"format": "ipv4"})", R"("1.2.3.256")", {}},
        // Names match exactly, though the engine's objects look fields up without regard to case.
        {R"({"required": ["id", "id", "n"], "properties": {"id": {"type": "integer"}}})",
         R"({"ID": "x", "n": null})",
         {" | /required | #/required | the required property 'id' is missing",
          " | /required | #/required | the required property 'id' is missing"}},
        {R"({"required": ["id", "n"], "properties": {"id": {"type": "integer"}}})",
         R"({"n": null, "id": 1})",
         {}},
        {R"({"dependentRequired": {"a": ["b"]}})", R"({"A": 1})", {}},
        {R"({"dependentSchemas": {"a": false}})", R"({"A": 1})", {}},
        {R"({"dependentSchemas": {"a": false}})",
         R"({"a": 1})",
         {" | /dependentSchemas/a | #/dependentSchemas/a | no value is allowed here"}},
        {R"({"dependentRequired": {"a": ["b"]}})",
         R"({"a": 1, "B": 2})",
         {" | /dependentRequired | #/dependentRequired | the property 'b' is required when 'a' "
          "is present"}},
        // Allowed values are compared by kind first, strings by their text.
        {R"({"enum": ["1", 1, null, [1], {"a": "x"}]})", "1.0", {}},
        {R"({"enum": ["1", 1, null, [1], {"a": "x"}]})", R"("1")", {}},
        {R"({"enum": ["1", 1, null, [1], {"a": "x"}]})", R"([1])", {}},
        {R"({"enum": ["1", 1, null, [1], {"a": "x"}]})", R"({"a": "x"})", {}},
        {R"({"enum": ["1", 1, null, [1], {"a": "x"}]})",
         "true",
         {" | /enum | #/enum | true is not one of the allowed values"}},
        {R"({"enum": [1, null]})",
         R"("1")",
         {" | /enum | #/enum | \"1\" is not one of the allowed values"}},
        {R"({"const": "a"})",
         R"("A")",
         {" | /const | #/const | \"A\" is not the value the schema requires (\"a\")"}},
        {R"({"type": "integer"})", "1.5", {" | /type | #/type | 1.5 is not of the type integer"}},
        {R"({"items": {"multipleOf": 50}})",
         "[150, -100, 175, 1e20, 3e20]",
         {"/2 | /items/multipleOf | #/items/multipleOf | /2: 175 is not a multiple of 50"}},
        {R"({"multipleOf": 3})",
         "1e20",
         {" | /multipleOf | #/multipleOf | 1e+20 is not a multiple of 3"}},
    };
    for (const FMessageCase& Case : Cases)
    {
        // Comparing the whole list catches a missing, an extra and a reordered error alike.
        EXPECT_EQ(ErrorsOf(Case.Schema, Case.Document), Case.Errors) << Case.Schema;
    }
    // The same schema and document stand in the table with no error, because format is checked
    // only on request; here it is, and 256 is too large for a part of the address.
    EXPECT_EQ(
        ErrorsOf(R"({"format": "ipv4"})", R"("1.2.3.256")", true),
        (std::vector<std::string>{" | /format | #/format | \"1.2.3.256\" is not a valid ipv4"}));
}

// Compile has to name the fault and its place, and leave the set uncompiled.
TEST(JsonSchemaTest, InvalidSchemasAreRefusedWithTheReason)
{
    const std::pair<const char*, const char*> Cases[] = {
        {R"("text")", "the schema at '#' is neither an object nor a boolean"},
        {R"({"type": "text"})", "'type' at '#' names the unknown type 'text'"},
        {R"({"minLength": 1.5})", "'minLength' at '#' must be a whole number of at least 0"},
        {R"({"multipleOf": 0})", "'multipleOf' at '#' must be greater than 0"},
        {R"({"allOf": []})", "'allOf' at '#' must be a non-empty array of schemas"},
        {R"({"properties": {"a": 1}})",
         "the schema at '#/properties/a' is neither an object nor a boolean"},
        {R"({"pattern": "a{"})", "the pattern 'a{' at '#' is not a valid regular expression"},
        {R"({"patternProperties": {"\\a": true}})",
         "the pattern '\\a' at '#' is not a valid regular expression"},
        {R"({"$ref": "#/$defs/missing"})",
         "the reference '#/$defs/missing' names nothing in 'tessel:///schema.json'"},
        {R"({"$ref": "other.json"})",
         "the reference 'other.json' names the document 'tessel:///other.json', which is not "
         "known (nothing is fetched)"},
        {R"({"$schema": "https://example.com/meta"})",
         "the meta-schema 'https://example.com/meta' is not known (nothing is fetched)"},
    };
    for (const auto& Case : Cases)
    {
        FJsonSchemaSet Set;
        FString Error;
        EXPECT_FALSE(Set.Compile(Parse(Case.first), EJsonSchemaDraft::E_Draft2020_12, Error));
        EXPECT_EQ(Utf8(Error), Case.second) << Case.first;
        // A caller can rely on this after a refusal, without keeping the result of Compile.
        EXPECT_FALSE(Set.IsCompiled());
    }
}

// What separates a loop from a sound recursion is whether the document gets consumed. The last
// check refers back to "#" four times, but each time one array deeper, and ends at the 1 in
// /1/0/0/0.
TEST(JsonSchemaTest, ReferenceLoopsEndWithAnErrorInsteadOfHanging)
{
    // A schema that refers to itself, two definitions that refer to each other, and a reference
    // back to the root from inside allOf. None of them moves on in the document before returning
    // to where it began.
    for (const char* Schema :
         {R"({"$ref": "#"})",
          R"({"$defs": {"a": {"$ref": "#/$defs/b"}, "b": {"$ref": "#/$defs/a"}},)"
          R"( "$ref": "#/$defs/a"})",
          R"({"allOf": [{"$ref": "#"}]})"})
    {
        // ErrorsOf validates both with and without an error list, so both modes have to end.
        const std::vector<std::string> Errors = ErrorsOf(Schema, "1");
        ASSERT_EQ(Errors.size(), 1u) << Schema;
        // Looks for the sentence only, since the location in front of it differs from schema to
        // schema.
        EXPECT_NE(Errors[0].find("the schema's references loop here without reaching a keyword"),
                  std::string::npos)
            << Errors[0];
    }
    // A recursive schema over a finite document is no loop.
    EXPECT_EQ(ErrorsOf(R"({"items": {"$ref": "#"}, "type": "array"})", "[[[]], [[[1]]]]"),
              (std::vector<std::string>{"/1/0/0/0 | /items/$ref/items/$ref/items/$ref/items/$ref/"
                                        "type | #/type | /1/0/0/0: 1 is not of the type array"}));
}

// Wraps Inner from the inside out: two levels with "items" give {"items": {"items": Inner}}, and
// without a keyword [[Inner]]. Zero levels give Inner itself. The loop keeps the building free of
// recursion, whatever the depth, and the value does not pass through the text reader, which has a
// depth limit of its own.
TSharedPtr<FJsonValue> Nest(const TCHAR* Keyword, int32 Levels, TSharedPtr<FJsonValue> Inner)
{
    for (int32 Level = 0; Level < Levels; ++Level)
    {
        const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        if (Keyword)
        {
            // Inner has to go into the object before the variable is reused for the new outer
            // value.
            Object->SetField(Keyword, Inner);
            Inner = MakeShared<FJsonValueObject>(Object);
        }
        else
        {
            TArray<TSharedPtr<FJsonValue>> Items;
            Items.Add(Inner);
            Inner = MakeShared<FJsonValueArray>(Items);
        }
    }
    return Inner;
}

// There are two limits: one on the schema when it is compiled, 512 levels, and one on the depth
// reached while validating, 1024. The second is needed because a short recursive schema can go as
// deep as the document does.
TEST(JsonSchemaTest, DeepSchemasAndDocumentsStopAtALimitInsteadOfOverflowing)
{
    // One set serves all three schemas, so this also shows that it can compile again after a
    // refusal and after a success.
    FJsonSchemaSet Set;
    FString Error;
    EXPECT_FALSE(Set.Compile(Nest(TEXT("items"), 10000, MakeShared<FJsonValueBoolean>(true)),
                             EJsonSchemaDraft::E_Draft2020_12, Error));
    EXPECT_EQ(Utf8(Error), "the schema nests deeper than 512 levels");
    // 500 levels compile and validate.
    ASSERT_TRUE(Set.Compile(Nest(TEXT("items"), 500, Parse(R"({"type": "integer"})")),
                            EJsonSchemaDraft::E_Draft2020_12, Error))
        << Utf8(Error);
    // The same depth as the schema, so the innermost 1 meets the innermost type.
    EXPECT_TRUE(Set.Validate(Nest(nullptr, 500, Parse("1")), false, nullptr));
    // Only the value at the bottom differs, and its rejection proves that the walk got all the way
    // down.
    EXPECT_FALSE(Set.Validate(Nest(nullptr, 500, Parse("1.5")), false, nullptr));
    // A recursive schema over a document 10 000 levels deep stops with an error.
    ASSERT_TRUE(
        Set.Compile(Parse(R"({"items": {"$ref": "#"}})"), EJsonSchemaDraft::E_Draft2020_12, Error));
    TArray<FSJsonSchemaError> Errors;
    EXPECT_FALSE(Set.Validate(Nest(nullptr, 10000, Parse("1")), false, &Errors));
    // A single error for the whole document, and not one for every level on the way back.
    ASSERT_EQ(Errors.Num(), 1);
    EXPECT_NE(Utf8(Errors[0].Message).find("the schema nests deeper than 1024 levels here"),
              std::string::npos);
}

// Texts reach the engine's reader only after the plug-in's own check, so what the engine's lax
// reader would take, or nest without limit, is refused in every build with the same reason.
TEST(JsonSchemaTest, TextsAreReadStrictlyWhateverTheEngineReads)
{
    // The brackets balance, so depth is the only thing wrong. The first 512 are accepted and the
    // one in column 513 is refused.
    const std::string Deep = std::string(600, '[') + std::string(600, ']');
    const struct
    {
        std::string Text;
        // Left empty where only the refusal matters; some reason must still be given, but its
        // wording is not compared.
        std::string Error;
    } Cases[] = {
        {"[1,]", "Expected a value (line 1, column 4)"},
        {"TRUE", ""},
        {"[}", ""},
        {"{\"a\": \"x\ty\"}", ""},
        {Deep, "Nesting too deep (line 1, column 513)"},
    };
    // In "[1,]" the error points at column 4, the bracket found where a value was due. The others
    // are a literal in capitals, a bracket closed by a brace, and a raw tab inside a string.
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Text);
        FString Error;
        EXPECT_FALSE(
            FJsonSchemaSet::ParseValue(FString(UTF8_TO_TCHAR(Case.Text.c_str())), Error).IsValid());
        EXPECT_FALSE(Error.IsEmpty());
        if (!Case.Error.empty())
        {
            EXPECT_EQ(Utf8(Error), Case.Error);
        }
    }
}

TEST(JsonSchemaTest, MultiplesAreDecidedOnDecimalDigits)
{
    using TesselJsonSchemaText::IsMultipleOf;
    // 75 times 0.0001. Working on the digits avoids the rounding that a division of the two binary
    // values could bring in.
    EXPECT_TRUE(IsMultipleOf(0.0075, 0.0001));
    EXPECT_TRUE(IsMultipleOf(0.3, 0.1));
    // The quotient, 2e308, is beyond the largest double, so a test that divided first would be
    // looking at infinity.
    EXPECT_TRUE(IsMultipleOf(1e308, 0.5));
    EXPECT_TRUE(IsMultipleOf(-4.5, 1.5));
    // The double nearest to this literal is exactly 12345678901234567168, which 10 does not
    // divide. Its shortest decimal text, 1.2345678901234567e19, ends in zeros and is a multiple of
    // 10.
    EXPECT_TRUE(IsMultipleOf(12345678901234567890.0, 10));
    // 75.1 times 0.0001, so one more decimal digit is enough to fail.
    EXPECT_FALSE(IsMultipleOf(0.00751, 0.0001));
    // 123456789 is divisible by 3 and no power of ten is, so no scaling can make this whole.
    EXPECT_FALSE(IsMultipleOf(1e308, 0.123456789));
    // A value other than zero that is smaller than the divisor is not a multiple of it.
    EXPECT_FALSE(IsMultipleOf(1, 1e20));
    // Infinity has no decimal digits and counts as a multiple of nothing.
    EXPECT_FALSE(IsMultipleOf(1.0 / 0.0, 1));
}

TEST(JsonSchemaTest, EcmaPatternsAreRewrittenOrRefused)
{
    // The engine's regular expressions are ICU's, where $ also matches before a final line break
    // and \d takes digits of every script, so both are spelled out. A surrogate pair becomes the
    // one character it stands for: D83D and DE00 give 1F600. An empty class matches nothing, which
    // (?!) expresses. The group round \1 keeps a digit that follows from joining the number.
    const std::pair<const char*, const char*> Rewritten[] = {
        {"^a$", "^a\\z"},
        {"\\d+\\w", "[0-9]+[0-9A-Za-z_]"},
        {"[^\\d-]", "[^[0-9]\\x{2D}]"},
        {"a{2,3}?", "a{2,3}?"},
        {"\\u{1F600}|\\uD83D\\uDE00", "\\x{1F600}|\\x{1F600}"},
        {"(?<year>\\d)\\k<year>", "(?<year>[0-9])\\k<year>"},
        {"(a)\\1", "(a)(?:\\1)"},
        {"[]", "(?!)"},
        {"\\p{Letter}\\P{Script=Greek}", "\\p{Letter}\\P{Script=Greek}"},
    };
    for (const auto& Case : Rewritten)
    {
        FString Icu;
        ASSERT_TRUE(TesselJsonSchemaText::TranslateEcmaPattern(UTF8_TO_TCHAR(Case.first), Icu))
            << Case.first;
        // Compares the rewritten text itself, so a different but equivalent rewriting fails here
        // too.
        EXPECT_EQ(Utf8(Icu), Case.second) << Case.first;
    }
    // These include unknown escapes, a repeat with nothing to repeat, braces and brackets without
    // a partner, ranges that run backwards or start with a class, references to groups that do not
    // exist, a group name that starts with a digit, a code point above 10FFFF and a repeated
    // lookahead.
    for (const char* Refused : {"\\a", "a**", "a{", "}", "(a", "a)", "[b-a]", "[\\d-z]", "\\2(a)",
                                "\\k<x>", "(?<1a>)", "\\c1", "\\u{110000}", "\\Z", "(?=a)*"})
    {
        FString Icu;
        EXPECT_FALSE(TesselJsonSchemaText::TranslateEcmaPattern(UTF8_TO_TCHAR(Refused), Icu))
            << Refused;
    }
}

// The simple matcher is only an alternative to the engine's, so the engine serves as the
// reference: the expected answers are not written down, and each pattern is tried on each text.
TEST(JsonSchemaTest, SimplePatternsMatchAsTheEngineMatches)
{
    const char* const Patterns[] = {
        "^[0-9a-f]{40}$", "^[0-9]+$",     "^https?://",       "a*b",      "^$",
        "x?y{2,3}z",      "[^/]+/[^/]+$", "^\\d{4}-\\d{2}",   "\\s\\w",   ".b.",
        "^a{0,2}$",       "c$",           "[-a\\]]+",         "\\x41\\t", "^",
        "^ab*",           "^a{2}b?$",     "^[0-9]{2}[a-z]+$", "^http"};
    // Some texts are near misses for a pattern: x?y{2,3}z finds yyyz inside "xyyyyz" although the
    // x cannot take part, and c$ must not accept the line break in "c\n". One literal is split
    // before its b, which would otherwise be read as a further digit of the hex escape.
    const char* const Texts[] = {"",
                                 "a",
                                 "ab",
                                 "aab",
                                 "b",
                                 "123",
                                 "12a",
                                 "http://",
                                 "https://x",
                                 "xyyz",
                                 "xyyyyz",
                                 "a/b",
                                 "a/b/c",
                                 "2021-01",
                                 "x y",
                                 "abc",
                                 "aaa",
                                 "c\n",
                                 "-]a",
                                 "A\t",
                                 "\xE2\x80\xA8"
                                 "b\xE2\x80\xA8",
                                 "0123456789abcdef0123456789abcdef01234567"};
    for (const char* Pattern : Patterns)
    {
        FSimplePattern Simple;
        FString Icu;
        // Only the engine needs the rewritten pattern; the simple matcher reads the ECMAScript
        // text as it stands.
        ASSERT_TRUE(TesselJsonSchemaText::TranslateEcmaPattern(UTF8_TO_TCHAR(Pattern), Icu));
        // Fatal, because every pattern in this list has to be one that the simple matcher accepts.
        ASSERT_TRUE(Simple.Compile(UTF8_TO_TCHAR(Pattern))) << Pattern;
        const FRegexPattern Engine(Icu);
        for (const char* Text : Texts)
        {
            const FString Input = UTF8_TO_TCHAR(Text);
            // FindNext looks for a match anywhere in the text, and so must Search; neither
            // requires the whole text to match.
            EXPECT_EQ(Simple.Search(Input, FSimplePattern::ThreadScratch()),
                      FRegexMatcher(Engine, Input).FindNext())
                << Pattern << " on " << Text;
        }
    }
    // Groups, alternatives, back references and properties are left to the engine.
    for (const char* Pattern : {"(a)", "a|b", "\\p{L}", "\\bx", "(?=a)"})
    {
        FSimplePattern Simple;
        // Refusing is the right answer for these: a false result tells the caller to use the
        // engine, whereas accepting one could give wrong matches.
        EXPECT_FALSE(Simple.Compile(UTF8_TO_TCHAR(Pattern))) << Pattern;
    }
}

TEST(JsonSchemaTest, UrisResolveAgainstTheirBase)
{
    using TesselJsonSchemaText::ResolveUri;
    // The part after the last slash, d;p with its query, is what a relative name replaces, so "g"
    // ends up beside it under /b/c/.
    const char* const Base = "http://a/b/c/d;p?q";
    // A reference replaces the base from the first part it supplies: "?y" keeps the path and
    // changes the query, and "#s" keeps both. Each ".." removes one folder, and one too many stops
    // at the root, so "../../../g" gives the same as "../../g". An empty reference gives the base,
    // and one with a scheme of its own ignores the base.
    const std::pair<const char*, const char*> Cases[] = {
        {"g", "http://a/b/c/g"},   {"./g/", "http://a/b/c/g/"},  {"/g", "http://a/g"},
        {"//g", "http://g"},       {"?y", "http://a/b/c/d;p?y"}, {"#s", "http://a/b/c/d;p?q#s"},
        {"../../g", "http://a/g"}, {"../../../g", "http://a/g"}, {"", "http://a/b/c/d;p?q"},
        {"urn:x:y", "urn:x:y"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Utf8(ResolveUri(UTF8_TO_TCHAR(Base), UTF8_TO_TCHAR(Case.first))), Case.second)
            << Case.first;
    }
}
} // namespace
