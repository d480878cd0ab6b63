// Graphs that call the extras' library: the example in Examples/ and the report rendered as graph
// output.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

using namespace TesselCommandTest;

namespace
{
using FOutputs = std::vector<std::pair<std::string, std::string>>;

// Runs graphs through the command and compares their complete output lists, names and condensed
// values in order, with literal text, so an added, missing or reordered output fails. The first
// graph is read from the examples directory, while the others are written inline. Within a graph
// the nodes pass one JSON document along through a variable, and a change made by one node is
// expected to show in the nodes after it. Each test works in its own temporary directory and
// shares no state with the others.
TEST(ExtrasGraphTest, TheExampleOverlaysReadsByPointerAndFillsStrictly)
{
    TesselTest::FTempDir Dir;
    const FCommandResult Result =
        RunTessel({"run", TESSEL_EXAMPLES_DIR "/Extras.json"}, Dir.Path());
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    EXPECT_TRUE(LogLines(Result).empty());
    // Builds the report entry of a member filled from a field of the same name. Filled("Volume",
    // "integer", "number") gives the path "/Volume", the member "Volume" and the action
    // E_FilledExactly: a JSON number counts as an exact fill of an integer member.
    const auto Filled = [](const char* Field, const char* Expected, const char* Found)
    {
        return std::string(R"({"Path":"/)") + Field + R"(","Member":")" + Field +
               R"(","Expected":")" + Expected + R"(","Found":")" + Found +
               R"(","Action":"E_FilledExactly"})";
    };
    // Array elements get entries of their own, so index 2 has the path "/Keys/2" and the member
    // "Keys[2]". Each entry starts with its comma, which lets the string follow the Fullscreen
    // entry directly.
    std::string Keys;
    for (int Index = 0; Index < 4; ++Index)
    {
        Keys += "," + std::string(R"({"Path":"/Keys/)") + std::to_string(Index) +
                R"(","Member":"Keys[)" + std::to_string(Index) +
                R"(]","Expected":"string","Found":"string","Action":"E_FilledExactly"})";
    }
    // The unknown field "/Audio" alone makes the first fill report a mismatch, and settings shows
    // Volume 1 instead of the document's 5. Once Audio is removed, the second fill matches and
    // reports each member.
    EXPECT_EQ(
        CondensedOutputs(Result),
        (FOutputs{
            {"configText", R"("{\"Audio\":{\"rate\":48000},\"Fullscreen\":true,)"
                           R"(\"Keys\":[\"W\",\"A\",\"S\",\"D\"],\"Name\":\"player one\",)"
                           R"(\"Volume\":5}")"},
            {"configPrinted", "true"},
            {"sampleRate", "48000"},
            {"sampleRateFound", "true"},
            {"settingsMatched", "false"},
            {"settingsReport", R"([{"Path":"/Audio","Member":"","Expected":"",)"
                               R"("Found":"object","Action":"E_IgnoredUnknownField"}])"},
            {"settings", R"({"Name":"unchanged","Volume":1,"Fullscreen":false,)"
                         R"("Keys":["Esc"]})"},
            {"audioRemoved", "true"},
            {"checkedSettingsMatched", "true"},
            {"checkedSettingsReport", "[" + Filled("Name", "string", "string") + "," +
                                          Filled("Volume", "integer", "number") + "," +
                                          Filled("Fullscreen", "boolean", "boolean") + Keys + "]"},
            {"checkedSettings", R"({"Name":"player one","Volume":5,"Fullscreen":true,)"
                                R"("Keys":["W","A","S","D"]})"},
        }));
}

TEST(ExtrasGraphTest, ExtrasAndPlugInNodesShareValues)
{
    TesselTest::FTempDir Dir;
    // SetJsonString changes the document held by "doc" in place, so the later nodes see the new
    // element without binding anything again. The "-" at the end of a JSON Pointer stands for the
    // place after the last element, hence an append.
    const FCommandResult Result = RunGraph(Dir, R"({
        "nodes": [
            {"call": "JsonStringToObject", "in": {"JSON": "{\"a\": {\"b\": [1, 2]}}"},
             "out": {"ReturnValue": "doc"}},
            {"call": "SetJsonString", "in": {"Pointer": "/a/b/-", "Value": "three"},
             "from": {"JSONObject": "doc"}, "out": {"ReturnValue": "appended"}},
            {"call": "FindJsonValue", "in": {"Pointer": "/a/b"}, "from": {"JSONObject": "doc"},
             "out": {"ReturnValue": "found", "Kind": "kind", "Array": "list"}},
            {"call": "JsonObjectToString", "from": {"mainObject": "doc"},
             "out": {"ReturnValue": "text"}}],
        "outputs": ["appended", "found", "kind", "list", "text"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // The mixed array is also split by type: the numbers go to NumberArray and "three" to
    // StringArray, while JsonArray keeps the full order.
    EXPECT_EQ(CondensedOutputs(Result),
              (FOutputs{{"appended", "true"},
                        {"found", "true"},
                        {"kind", R"("E_Array")"},
                        {"list", R"({"JsonObject":{},"JsonArray":[1,2,"three"],)"
                                 R"("NumberArray":[1,2],"StringArray":["three"]})"},
                        {"text", R"("{\"a\":{\"b\": [ 1, 2,\"three\"]}}")"}}));
}
TEST(ExtrasGraphTest, ADocumentSetIntoItselfIsRefusedAndStaysWhole)
{
    TesselTest::FTempDir Dir;
    // The nodes after the refused set walk the whole document. Had the object come to hold itself,
    // its canonical text would have no end, so their results show that it stayed free of a cycle.
    const FCommandResult Result = RunGraph(Dir, R"({
        "nodes": [
            {"call": "JsonStringToObject", "in": {"JSON": "{\"k\": 1}"},
             "out": {"ReturnValue": "doc"}},
            {"call": "SetJsonValue", "in": {"Pointer": "/self"},
             "from": {"JSONObject": "doc", "Value": "doc"}, "out": {"ReturnValue": "ok"}},
            {"call": "JsonObjectToCanonicalString", "from": {"JSONObject": "doc"},
             "out": {"ReturnValue": "text"}},
            {"call": "JsonEquals", "from": {"A": "doc", "B": "doc"},
             "out": {"ReturnValue": "same"}},
            {"call": "MergeJsonPatch", "from": {"Target": "doc", "Patch": "doc"},
             "out": {"ReturnValue": "merged"}}],
        "outputs": ["ok", "text", "same", "merged"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // The refusal is a single warning and a false return value; the run itself still exits with 0.
    EXPECT_EQ(LogLines(Result),
              std::vector<std::string>{"LogTemp: Warning: TesselExtras: The value to set holds the "
                                       "object it would be set in, which would then hold itself."});
    EXPECT_EQ(CondensedOutputs(Result), (FOutputs{{"ok", "false"},
                                                  {"text", R"("{\"k\":1}")"},
                                                  {"same", "true"},
                                                  {"merged", R"({"JsonObject":{"k":1}})"}}));
}
} // namespace
