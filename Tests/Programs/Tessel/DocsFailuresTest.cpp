// The reference's failure table held against the functions: graphs trigger each documented
// failure, and the log lines they write are the ones the page lists for that function, so a
// changed message cannot drift from its documentation.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace TesselCommandTest;

namespace
{
// Turns the generated reference page into a map from function name to listed failure messages,
// then runs small graphs that make those functions fail and compares the two both ways. Each line
// a graph logs must fit a message listed for the function under test, and each message listed for
// an exercised function must have been logged by some case or be named as unreachable. The
// patterns matched along the way are collected across the cases, so the second check can only come
// after the last graph has run. Messages are unescaped when read, because the matching step
// recognises placeholders by their literal angle brackets.
std::string Unescape(std::string Text)
{
    // The ampersand entity has to come last. Decoded first, "&amp;lt;" would become "&lt;" and
    // then "<", although the page meant the text "&lt;".
    for (const auto& [Entity, Char] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    {
        // The search resumes after the character just put in, so a decoded "&" is not read again
        // as the start of another entity: "&amp;amp;" ends as "&amp;".
        for (size_t At = Text.find(Entity); At != std::string::npos;
             At = Text.find(Entity, At + Char.size()))
        {
            Text.replace(At, Entity.size(), Char);
        }
    }
    return Text;
}

/// The log lines the page lists under each function, as written there.
std::map<std::string, std::vector<std::string>> ReadDocumentedLines(const std::string& Page)
{
    std::map<std::string, std::vector<std::string>> Lines;
    const std::string Start = "<section class=\"function\" id=\"";
    for (size_t At = Page.find(Start); At != std::string::npos; At = Page.find(Start, At + 1))
    {
        const size_t NameStart = At + Start.size();
        const std::string Name = Page.substr(NameStart, Page.find('"', NameStart) - NameStart);
        // The section ends at the first closing tag after its start, so this relies on function
        // sections holding no nested section.
        const std::string Section = Page.substr(At, Page.find("</section>", At) - At);
        // The entry is made even when the section lists no failures, which lets the test tell a
        // function absent from the page from one with an empty list.
        std::vector<std::string>& Listed = Lines[Name];
        const std::string Item = "<li><code>";
        // Every list item that opens with a code element counts as a failure message, so a section
        // using such items for something else would add false patterns.
        for (size_t Line = Section.find(Item); Line != std::string::npos;
             Line = Section.find(Item, Line + 1))
        {
            const size_t TextStart = Line + Item.size();
            Listed.push_back(Unescape(
                Section.substr(TextStart, Section.find("</code>", TextStart) - TextStart)));
        }
    }
    return Lines;
}

/// Whether the line is the documented one, each <placeholder> standing for some text.
bool Matches(const std::string& Documented, const std::string& Line)
{
    // Angle brackets are left out of this set on purpose: the placeholders must survive the
    // escaping to be found afterwards.
    const std::regex Special(R"([.^$|()\[\]{}*+?\\])");
    // Escaping comes before the placeholders are replaced, or the ".+" put in for them would be
    // escaped too. In the format, "$&" is the matched character and the backslash before it is
    // literal.
    const std::string Escaped = std::regex_replace(Documented, Special, R"(\$&)");
    // The whole line has to match, and a placeholder needs at least one character. "File not
    // found: <resolved path>" becomes "File not found: .+", which refuses a line that ends right
    // after the colon and space.
    return std::regex_match(Line,
                            std::regex(std::regex_replace(Escaped, std::regex("<[^>]+>"), ".+")));
}
} // namespace

TEST(DocsFailuresTest, EachDocumentedFailureLogsTheLinesThePageLists)
{
    TesselTest::FTempDir Dir;
    ASSERT_EQ(RunTessel({"docs", "docs"}, Dir.Path()).ExitCode, 0);
    const std::map<std::string, std::vector<std::string>> Documented =
        ReadDocumentedLines(TesselTest::ReadFileBytes(Dir.Path() / "docs/index.html"));
    // The write cases whose filePath is "folder" aim at this directory, so it has to exist before
    // the graphs run.
    std::filesystem::create_directory(Dir.Path() / "folder");

    // A struct holding an object reference, and one holding a type the conversion leaves out.
    const std::string Structs =
        R"("structs": {"Held": {"o": "UObject*"}, "Odd": {"o": "TSoftObjectPtr<UObject>"}},
        "variables": {"held": {"type": "Held"}, "odd": {"type": "Odd"}},)";
    // Two nodes in one string: the first prepares the struct and binds its identifier to "id", the
    // second fills through that identifier. Being joined by a comma, they fit into the node list
    // like a single node.
    const std::string Fill = R"({"call": "PrepareStructToFillItWithJson", "from": {"Struct": "%s"},
        "out": {"ReturnValue": "id"}},
        {"call": "%s", "from": {"structID": "id"}, "in": {"json": {"JsonObject": {"o": 1}}}})";
    auto FillGraph = [&Fill](const std::string& Variable, const std::string& Function)
    {
        // Works on a copy, so the template keeps its two markers for the next call. The first
        // replacement uses up the first marker, which is why the second search finds the one for
        // the function name.
        std::string Nodes = Fill;
        Nodes.replace(Nodes.find("%s"), 2, Variable);
        Nodes.replace(Nodes.find("%s"), 2, Function);
        return Nodes;
    };
    const struct
    {
        // The section of the page that the case is held against. In the fill cases the preparing
        // node's log lines are held against it too.
        std::string Function;
        std::string Node;
    } Cases[] = {
        {"readStringFromFile", R"({"call": "readStringFromFile", "in": {"filePath": ""}})"},
        {"readStringFromFile", R"({"call": "readStringFromFile", "in": {"filePath": "no.json"}})"},
        {"readBytesFromFile", R"({"call": "readBytesFromFile", "in": {"filePath": ""}})"},
        {"readBytesFromFile", R"({"call": "readBytesFromFile", "in": {"filePath": "no.bin"}})"},
        {"fileToBase64String", R"({"call": "fileToBase64String", "in": {"filePath": ""}})"},
        {"fileToBase64String", R"({"call": "fileToBase64String", "in": {"filePath": "no"}})"},
        {"writeStringToFile",
         R"({"call": "writeStringToFile", "in": {"filePath": "a.json", "JSON_String": ""}})"},
        {"writeStringToFile",
         R"({"call": "writeStringToFile", "in": {"filePath": "", "JSON_String": "x"}})"},
        {"writeStringToFile",
         R"({"call": "writeStringToFile", "in": {"filePath": "no/a.json", "JSON_String": "x"}})"},
        {"writeStringToFile",
         R"({"call": "writeStringToFile", "in": {"filePath": "folder", "JSON_String": "x"}})"},
        {"writeBytesToFile", R"({"call": "writeBytesToFile", "in": {"filePath": "a.bin"}})"},
        {"writeBytesToFile",
         R"({"call": "writeBytesToFile", "in": {"filePath": "", "bytes": [1]}})"},
        {"writeBytesToFile",
         R"({"call": "writeBytesToFile", "in": {"filePath": "no/a.bin", "bytes": [1]}})"},
        {"writeBytesToFile",
         R"({"call": "writeBytesToFile", "in": {"filePath": "folder", "bytes": [1]}})"},
        {"base64StringToFile", R"({"call": "base64StringToFile", "in": {"filePath": "a"}})"},
        {"base64StringToFile",
         R"({"call": "base64StringToFile", "in": {"filePath": "", "base64String": "AA=="}})"},
        {"base64StringToFile",
         R"({"call": "base64StringToFile", "in": {"filePath": "no/a", "base64String": "AA=="}})"},
        {"base64StringToFile",
         R"({"call": "base64StringToFile", "in": {"filePath": "b", "base64String": "!!"}})"},
        {"base64StringToFile",
         R"({"call": "base64StringToFile", "in": {"filePath": "folder", "base64String": "AA=="}})"},
        {"StructToJsonObject", R"({"call": "StructToJsonObject", "from": {"Struct": "held"}})"},
        {"StructToJsonObject", R"({"call": "StructToJsonObject", "from": {"Struct": "odd"}})"},
        {"FillStructWithJson", FillGraph("held", "FillStructWithJson")},
        {"FillStructWithJson", FillGraph("odd", "FillStructWithJson")},
        {"FillStructWithJsonChecked", FillGraph("held", "FillStructWithJsonChecked")},
        {"FillStructWithJsonChecked",
         R"({"call": "FillStructWithJsonChecked", "in": {"structID": "none"}})"},
        {"FindJsonValue", R"({"call": "FindJsonValue", "in": {"Pointer": "a"}})"},
        {"GetJsonString", R"({"call": "GetJsonString", "in": {"Pointer": "a"}})"},
        {"SetJsonString", R"({"call": "SetJsonString", "in": {"Pointer": "a"}})"},
        {"SetJsonString", R"({"call": "SetJsonString", "in": {"Pointer": ""}})"},
        {"SetJsonString", R"({"call": "SetJsonString", "in": {"Pointer": "/a"}})"},
        {"SetJsonString", R"({"call": "SetJsonString", "in": {"Pointer": "/0",
                             "JSONObject": {"JsonArray": [1]}}})"},
    };
    // Holds the documented patterns that were matched, not the logged lines, so several cases
    // reaching one message count once.
    std::map<std::string, std::set<std::string>> Seen;
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Node);
        const FCommandResult Result =
            RunGraph(Dir, "{" + Structs + R"("nodes": [)" + Case.Node + "]}");
        // A documented failure is logged and the run still succeeds; another exit code means that
        // the graph itself was refused.
        ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
        const std::vector<std::string> Lines = LogLines(Result);
        // Without this a case that logs nothing would pass, as the loop below would have nothing
        // to check.
        ASSERT_FALSE(Lines.empty());
        const auto Listed = Documented.find(Case.Function);
        ASSERT_NE(Listed, Documented.end());
        for (const std::string& Line : Lines)
        {
            bool bListed = false;
            // The loop goes on after a match, so a line that fits several patterns marks each of
            // them as seen.
            for (const std::string& Pattern : Listed->second)
            {
                if (Matches(Pattern, Line))
                {
                    Seen[Case.Function].insert(Pattern);
                    bListed = true;
                }
            }
            EXPECT_TRUE(bListed) << Line;
        }
    }
    // Every line listed for these functions was written, but for the two no graph reaches: a
    // read failing after the file was found, and an identifier prepared without a struct.
    const std::set<std::string> Unreachable = {
        "LogTemp: Error: Tessel: Can't read File: <resolved path>",
        "LogTemp: Warning: TesselExtras: '<structID>' was prepared without a struct."};
    // Only functions with at least one matched line are visited, so a function that has no case
    // above is not checked for completeness. The lookup cannot throw, since the names in Seen were
    // found in Documented first.
    for (const auto& [Function, Patterns] : Seen)
    {
        for (const std::string& Pattern : Documented.at(Function))
        {
            EXPECT_TRUE(Patterns.count(Pattern) || Unreachable.count(Pattern))
                << Function << ": " << Pattern;
        }
    }
}
