// tessel validate end to end, and the schema nodes called from graphs.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace TesselCommandTest;

namespace
{
using FOutputs = std::vector<std::pair<std::string, std::string>>;

// Missing parent folders are made first, so a test can write defs/positive.json directly, and a
// folder that exists already is no error. An existing file is replaced. Binary mode keeps line
// ends as given, and the file is closed when the statement ends, before a child reads it.
void WriteFile(const std::filesystem::path& Path, const std::string& Text)
{
    std::filesystem::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
}

// The root may hold nothing but items, and each item must have a price of at least 0. The item
// schema is reached through $ref, so the path by which a keyword was reached differs from the
// place where it is written. Nothing makes items required, so {} is valid.
const char* const PriceSchema =
    R"({"type": "object", "additionalProperties": false,)"
    R"( "properties": {"items": {"type": "array", "items": {"$ref": "#/$defs/item"}}},)"
    R"( "$defs": {"item": {"required": ["price"],)"
    R"( "properties": {"price": {"type": "number", "minimum": 0}}}}})";

TEST(ValidateCommandTest, PrintsOneLinePerErrorAndExitsOneWhenInvalid)
{
    TesselTest::FTempDir Dir;
    WriteFile(Dir.Path() / "schema.json", PriceSchema);
    // A price of 0 sits right on the limit, as minimum is inclusive.
    WriteFile(Dir.Path() / "good.json", R"({"items": [{"price": 0}]})");
    // The faults are a missing price in the second item, a negative one in the third, and a
    // property that the root does not allow. The first item is valid and must yield no line.
    WriteFile(Dir.Path() / "bad.json", R"({"items": [{"price": 1}, {}, {"price": -2}], "x": 1})");
    const FCommandResult Valid = RunTessel({"validate", "schema.json", "good.json"}, Dir.Path());
    EXPECT_EQ(Valid.ExitCode, 0) << Valid.Stderr;
    EXPECT_EQ(Valid.Stdout, "");
    const FCommandResult Invalid =
        RunTessel({"validate", "schema.json", "good.json", "bad.json"}, Dir.Path());
    EXPECT_EQ(Invalid.ExitCode, 1);
    // A fault in the root itself has no pointer before its message, since the pointer to the root
    // is empty; that is why the line about x lacks one. good.json is valid and prints nothing, yet
    // one bad file is enough for exit code 1.
    EXPECT_EQ(Invalid.Stdout, "bad.json: /items/1: the required property 'price' is missing\n"
                              "bad.json: /items/2/price: -2 is less than the minimum of 0\n"
                              "bad.json: the property 'x' is not allowed\n");
}

TEST(ValidateCommandTest, JsonOutputGivesEveryLocationOfEveryDocumentInOrder)
{
    TesselTest::FTempDir Dir;
    WriteFile(Dir.Path() / "schema.json", PriceSchema);
    WriteFile(Dir.Path() / "bad.json", R"({"items": [{"price": -2}]})");
    WriteFile(Dir.Path() / "good.json", R"({})");
    // The option comes after the files, so this also covers options that follow the operands.
    const FCommandResult Result =
        RunTessel({"validate", "schema.json", "bad.json", "good.json", "--json"}, Dir.Path());
    EXPECT_EQ(Result.ExitCode, 1);
    const TSharedPtr<FJsonObject> Document = ParseJson(Result.Stdout);
    ASSERT_TRUE(Document);
    // keywordLocation follows the route taken, through $ref, while absoluteKeywordLocation gives
    // the place below $defs where minimum is written. The valid file is listed too, with an empty
    // errors array, so that results matches the command line file by file.
    EXPECT_EQ(Condensed(Document->TryGetField(TEXT("results"))),
              R"([{"file":"bad.json","valid":false,"errors":[{"instanceLocation":"/items/0/price",)"
              R"("keywordLocation":"/properties/items/items/$ref/properties/price/minimum",)"
              R"("absoluteKeywordLocation":"#/$defs/item/properties/price/minimum",)"
              R"("error":"/items/0/price: -2 is less than the minimum of 0"}]},)"
              R"({"file":"good.json","valid":true,"errors":[]}])");
}

TEST(ValidateCommandTest, LinesTakesEachLineAsADocument)
{
    TesselTest::FTempDir Dir;
    WriteFile(Dir.Path() / "schema.json", R"({"type": "integer"})");
    // The second line is empty, the third ends in CR LF and the fifth is cut off after "{".
    WriteFile(Dir.Path() / "numbers.jsonl", "1\n\n2.5\r\n\"three\"\n{\n");
    const FCommandResult Result =
        RunTessel({"validate", "schema.json", "numbers.jsonl", "--lines"}, Dir.Path());
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Result.Stdout, "numbers.jsonl:3: 2.5 is not of the type integer\n"
                             "numbers.jsonl:4: \"three\" is not of the type integer\n"
                             "numbers.jsonl:5: Unexpected end of text (line 1, column 2)\n");
    WriteFile(Dir.Path() / "fine.jsonl", "1\n2\n");
    EXPECT_EQ(RunTessel({"validate", "schema.json", "fine.jsonl", "--lines"}, Dir.Path()).ExitCode,
              0);
}

TEST(ValidateCommandTest, ResourcesComeFromFilesAndFoldersNeverFromOutside)
{
    TesselTest::FTempDir Dir;
    // The URIs serve as names that the options map to local files; nothing has to exist at those
    // addresses.
    WriteFile(Dir.Path() / "schema.json",
              R"({"properties": {"a": {"$ref": "https://example.com/defs/positive.json"},)"
              R"( "b": {"$ref": "https://example.com/name.json"}}})");
    WriteFile(Dir.Path() / "defs" / "positive.json", R"({"exclusiveMinimum": 0})");
    WriteFile(Dir.Path() / "name.json", R"({"type": "string"})");
    WriteFile(Dir.Path() / "doc.json", R"({"a": 0, "b": 1})");
    // --resource-dir maps a prefix, so the rest of the URI, positive.json, is looked up in defs,
    // while --resource maps one whole URI to one file. Both values in doc.json break their rule,
    // which shows that both schemas were really found and applied.
    const FCommandResult Mapped = RunTessel(
        {"validate", "schema.json", "doc.json", "--resource-dir", "https://example.com/defs/=defs",
         "--resource", "https://example.com/name.json=name.json"},
        Dir.Path());
    EXPECT_EQ(Mapped.ExitCode, 1) << Mapped.Stderr;
    EXPECT_EQ(Mapped.Stdout, "doc.json: /a: 0 is not greater than the exclusive minimum of 0\n"
                             "doc.json: /b: 1 is not of the type string\n");
    const FCommandResult Unknown = RunTessel({"validate", "schema.json", "doc.json"}, Dir.Path());
    // An unresolved reference is a fault of the schema, so the exit code is 2, not the 1 of an
    // invalid document.
    EXPECT_EQ(Unknown.ExitCode, 2);
    EXPECT_NE(Unknown.Stderr.find("which is not known (nothing is fetched)"), std::string::npos)
        << Unknown.Stderr;
    // A folder mapping never reaches above its folder.
    WriteFile(Dir.Path() / "climb.json",
              R"({"$ref": "https://example.com/defs/%2e%2e/name.json"})");
    WriteFile(Dir.Path() / "climb2.json",
              R"({"$ref": "https://example.com/defs/x/../../name.json"})");
    // Both references lead to name.json, one level above defs, by an encoded ".." and by plain
    // ones. That file exists, and doc.json would fail its type string with exit code 1, so exit
    // code 2 proves that the file was not reached.
    for (const char* Schema : {"climb.json", "climb2.json"})
    {
        EXPECT_EQ(RunTessel({"validate", Schema, "doc.json", "--resource-dir",
                             "https://example.com/defs/=defs"},
                            Dir.Path())
                      .ExitCode,
                  2)
            << Schema;
    }
}

TEST(ValidateCommandTest, DraftComesFromTheSchemaThenTheOption)
{
    TesselTest::FTempDir Dir;
    // items as an array is draft 7's tuple form; in 2020-12 it is not a schema at all.
    WriteFile(Dir.Path() / "tuple.json", R"({"items": [{"type": "string"}]})");
    WriteFile(Dir.Path() / "tuple7.json",
              R"({"$schema": "http://json-schema.org/draft-07/schema#",)"
              R"( "items": [{"type": "string"}]})");
    WriteFile(Dir.Path() / "doc.json", "[1]");
    // With neither $schema nor --draft the schema is read as 2020-12, where an array as items is
    // an error in the schema, hence 2.
    EXPECT_EQ(RunTessel({"validate", "tuple.json", "doc.json"}, Dir.Path()).ExitCode, 2);
    // Read as draft 7, the schema is valid and its first item must be a string; the 1 in doc.json
    // is not, hence 1.
    EXPECT_EQ(
        RunTessel({"validate", "tuple.json", "doc.json", "--draft", "7"}, Dir.Path()).ExitCode, 1);
    // $schema wins over the option: had --draft applied, the array form would have given exit code
    // 2. The option is also written with "=" here.
    EXPECT_EQ(
        RunTessel({"validate", "tuple7.json", "doc.json", "--draft=2020-12"}, Dir.Path()).ExitCode,
        1);
}

TEST(ValidateCommandTest, BadCommandLinesAndBadSchemasExitTwo)
{
    TesselTest::FTempDir Dir;
    // This schema is invalid on purpose, and the cases with a bad --draft or --resource use it
    // too. They still expect the message about the option, so the command line has to be checked
    // before the schema is compiled.
    WriteFile(Dir.Path() / "schema.json", R"({"minLength": -1})");
    WriteFile(Dir.Path() / "text.json", R"("x")");
    struct FCase
    {
        std::vector<std::string> Args;
        std::string Stderr;
    };
    const FCase Cases[] = {
        {{"validate"}, "tessel validate: SCHEMA FILE is missing"},
        {{"validate", "schema.json"}, "tessel validate: FILE is missing"},
        {{"validate", "schema.json", "text.json", "--draft", "6"},
         "tessel validate: --draft takes 2020-12 or 7, not '6'"},
        {{"validate", "schema.json", "text.json", "--resource", "nothing"},
         "tessel validate: --resource takes URI=FILE, not 'nothing'"},
        {{"validate", "-", "-"}, "tessel validate: standard input (-) can be read only once"},
        {{"validate", "schema.json", "text.json"},
         "tessel validate: schema.json: the schema is invalid: 'minLength' at '#' must be a whole "
         "number of at least 0"},
        {{"validate", "missing.json", "text.json"}, "tessel validate: missing.json: no such file"},
    };
    for (const FCase& Case : Cases)
    {
        const FCommandResult Result = RunTessel(Case.Args, Dir.Path());
        EXPECT_EQ(Result.ExitCode, 2) << Case.Stderr;
        // The first line alone is compared, so more text may follow it. Without a newline, find
        // returns npos and substr gives the whole text.
        EXPECT_EQ(Result.Stderr.substr(0, Result.Stderr.find('\n')), Case.Stderr);
    }
    // Help that was asked for goes to standard output with exit code 0, unlike the errors above.
    const FCommandResult Help = RunTessel({"help", "validate"}, Dir.Path());
    EXPECT_EQ(Help.ExitCode, 0);
    EXPECT_EQ(Help.Stdout.substr(0, Help.Stdout.find('\n')),
              "Usage: tessel validate SCHEMA FILE... [--draft 2020-12|7] [--resource URI=FILE]... "
              "[--resource-dir URI=DIR]... [--assert-formats] [--lines] [--json]");
}

TEST(ValidateCommandTest, StandardInputAndFormats)
{
    TesselTest::FTempDir Dir;
    WriteFile(Dir.Path() / "schema.json", R"({"format": "date"})");
    // 2021 is not a leap year, so this has the shape of a date but names no real day.
    WriteFile(Dir.Path() / "date.json", R"("2021-02-29")");
    // By default format does not make a document invalid, so the same date passes here and fails
    // below with --assert-formats.
    EXPECT_EQ(RunTessel({"validate", "schema.json", "date.json"}, Dir.Path()).ExitCode, 0);
    const FCommandResult Asserted =
        RunTessel({"validate", "schema.json", "-", "--assert-formats"}, Dir.Path(), {},
                  TESSEL_COMMAND, FStreamFiles{(Dir.Path() / "date.json").string(), ""});
    EXPECT_EQ(Asserted.ExitCode, 1);
    EXPECT_EQ(Asserted.Stdout, "<stdin>: \"2021-02-29\" is not a valid date\n");
}

TEST(ValidateCommandTest, GraphsValidateValuesTextsAndCompiledSchemas)
{
    TesselTest::FTempDir Dir;
    // Nodes pass values through variables: "out" stores a pin under a name and "from" reads it.
    // The variable handle is written twice, first with the added document and then with the schema
    // compiled from it, so those nodes must keep their order. The compiled schema can resolve its
    // $ref because that document was added first.
    const FCommandResult Result = RunGraph(Dir, R"({
        "nodes": [
            {"call": "JsonStringToObject", "in": {"JSON": "{\"price\": -2}"},
             "out": {"ReturnValue": "item"}},
            {"call": "JsonStringToObject",
             "in": {"JSON": "{\"properties\": {\"price\": {\"minimum\": 0}}}"},
             "out": {"ReturnValue": "schema"}},
            {"call": "ValidateJsonWithSchema", "from": {"JSON": "item", "Schema": "schema"},
             "out": {"ReturnValue": "objectValid", "Errors": "objectErrors"}},
            {"call": "ValidateJsonTextWithSchema", "in": {"JSONText": "true", "SchemaText": "false"},
             "out": {"ReturnValue": "textValid", "Errors": "textErrors"}},
            {"call": "AddJsonSchemaDocument",
             "in": {"URI": "https://example.com/id.json", "DocumentText": "{\"type\": \"integer\"}"},
             "out": {"ReturnValue": "handle", "successful": "added"}},
            {"call": "CompileJsonSchema", "from": {"Schema": "handle"},
             "in": {"SchemaText": "{\"items\": {\"$ref\": \"https://example.com/id.json\"}}"},
             "out": {"ReturnValue": "handle", "successful": "compiled"}},
            {"call": "ValidateJsonTextWithCompiledSchema", "from": {"Schema": "handle"},
             "in": {"JSONText": "[1, 2.5]"},
             "out": {"ReturnValue": "compiledValid", "Errors": "compiledErrors"}},
            {"call": "ValidateJsonTextWithSchema", "in": {"JSONText": "1", "SchemaText": "{\"type\": 5}"},
             "out": {"ReturnValue": "badValid", "Errors": "badErrors"}}
        ],
        "outputs": ["objectValid", "objectErrors", "textValid", "textErrors", "added", "compiled",
                    "compiledValid", "compiledErrors", "badValid", "badErrors"]
    })");
    // Invalid values and even an unusable schema are results of the nodes, not failures of the
    // graph, so the run still exits with 0.
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // The result is matched as text, so the fields must stand in the order in which the run prints
    // them. Nothing is escaped here, so the arguments must hold no double quote or backslash.
    const auto Error =
        [](const char* Instance, const char* Keyword, const char* Absolute, const char* Message)
    {
        return std::string(R"({"InstanceLocation":")") + Instance + R"(","KeywordLocation":")" +
               Keyword + R"(","AbsoluteKeywordLocation":")" + Absolute + R"(","Message":")" +
               Message + R"("})";
    };
    // The schema false allows no value, so its error sits at the root: an empty instance location
    // and "#". For 2.5 the absolute location starts with the URI of the added document, where type
    // is written. A schema that cannot be compiled leaves all three locations empty and explains
    // itself in the message.
    EXPECT_EQ(CondensedOutputs(Result),
              (FOutputs{
                  {"objectValid", "false"},
                  {"objectErrors",
                   "[" +
                       Error("/price", "/properties/price/minimum", "#/properties/price/minimum",
                             "/price: -2 is less than the minimum of 0") +
                       "]"},
                  {"textValid", "false"},
                  {"textErrors", "[" + Error("", "", "#", "no value is allowed here") + "]"},
                  {"added", "true"},
                  {"compiled", "true"},
                  {"compiledValid", "false"},
                  {"compiledErrors",
                   "[" +
                       Error("/1", "/items/$ref/type", "https://example.com/id.json#/type",
                             "/1: 2.5 is not of the type integer") +
                       "]"},
                  {"badValid", "false"},
                  {"badErrors", "[" +
                                    Error("", "", "",
                                          "The schema is invalid: 'type' at '#' must be a type "
                                          "name or an array of them") +
                                    "]"},
              }));
    // The unusable schema is logged as well as returned in badErrors; the values that merely fail
    // validation add no log lines.
    EXPECT_EQ(LogLines(Result),
              (std::vector<std::string>{"LogTemp: Warning: TesselExtras: The schema is invalid: "
                                        "'type' at '#' must be a type name or an array of them"}));
}
} // namespace
