// tessel run: graph files checked as a whole, then run through the plug-in's reflected functions.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace TesselCommandTest;

namespace
{
using FOutputs = std::vector<std::pair<std::string, std::string>>;
} // namespace

// Feeds graph files to the command and checks its exit code, standard output and standard error
// together. A graph is checked completely before its first node runs: a bad one exits with 2,
// prints no outputs and names its errors, while in a sound one a failing function only logs or
// returns false and the run still exits with 0. Inside a graph, values travel through variables,
// written under "out", read under "from" in node order, and printed at the end in the order
// "outputs" gives. Tests make their own temporary directories, so files written by one cannot be
// seen by another.
TEST(GraphTest, BadGraphsExitWithTwoNamingNodeFunctionAndPin)
{
    const struct
    {
        const char* Graph;
        // The start of the expected text, without the leading "tessel: ". A message that ends in a
        // line break pins the whole first line; one without leaves the rest open, such as a "did
        // you mean" suggestion. Positions count from 1: in 'TArray<FStrng>' the unknown name
        // follows seven characters and is at character 8.
        const char* Message;
    } Cases[] = {
        {R"({"nodes": [{"call": "MakeNothing"}]})", "node 0: unknown function 'MakeNothing'"},
        {R"({"nodes": [{"call": "MakeString"}, {"in": {}}]})",
         "node 1: \"call\" must name a function"},
        {R"({"nodes": [{"call": "MakeString", "in": {"Valu": "x"}}]})",
         "node 0 (MakeString), pin Valu: no such pin"},
        {R"({"nodes": [{"call": "MakeString", "from": {"Value": "nowhere"}}]})",
         "node 0 (MakeString), pin Value: unknown variable 'nowhere'"},
        {R"({"nodes": [{"call": "MakeNumber", "in": {"Value": "one"}}]})",
         "node 0 (MakeNumber), pin Value: expected a number, got a string"},
        {R"({"nodes": [{"call": "JsonStringToObject", "in": {"successful": true}}]})",
         "node 0 (JsonStringToObject), pin successful: an output pin cannot be given as an "
         "input; bind it under \"out\""},
        {R"({"nodes": [{"call": "MakeBool", "out": {"Value": "v"}}]})",
         "node 0 (MakeBool), pin Value: an input pin cannot be bound under \"out\""},
        {R"({"nodes": [{"call": "StructToJsonObject", "in": {"Struct": {}}}]})",
         "node 0 (StructToJsonObject), pin Struct: a wildcard pin takes a struct variable under "
         "\"from\", not a literal"},
        {R"({"nodes": [{"call": "StructToJsonObject"}]})",
         "node 0 (StructToJsonObject), pin Struct: a wildcard pin must come from a struct "
         "variable under \"from\""},
        {R"({"variables": {"n": {"type": "int32"}},
             "nodes": [{"call": "PrepareStructToFillItWithJson", "from": {"Struct": "n"}}]})",
         "node 0 (PrepareStructToFillItWithJson), pin Struct: variable 'n' is int32, the pin "
         "takes a struct"},
        {R"({"variables": {"n": {"type": "int32"}},
             "nodes": [{"call": "MakeString", "from": {"Value": "n"}}]})",
         "node 0 (MakeString), pin Value: variable 'n' is int32, the pin takes FString"},
        {R"({"variables": {"n": {"type": "int32"}},
             "nodes": [{"call": "MakeString", "out": {"ReturnValue": "n"}}]})",
         "node 0 (MakeString), pin ReturnValue: variable 'n' is int32, the pin gives FString"},
        {R"({"nodes": [{"call": "MakeString", "in": {"Value": "a"}, "from": {"Value": "a"}}]})",
         "node 0 (MakeString), pin Value: given both under \"in\" and under \"from\""},
        {R"({"nodes": [{"call": "MakeString", "out": {"ReturnValue": 7}}]})",
         "node 0 (MakeString), pin ReturnValue: expected a variable name, not a number"},
        {R"({"nodes": [{"call": "MakeString", "with": {}}]})",
         "node 0: unknown key 'with' (expected call, in, from, out, on)"},
        // Events of asynchronous nodes.
        {R"({"nodes": [{"call": "MakeString", "on": {"OnSuccess": []}}]})",
         "node 0 (MakeString): \"on\" is for asynchronous nodes, and this one is not\n"},
        {R"({"nodes": [{"call": "ParseJsonAsync", "on": {"Complete": []}}]})",
         "node 0 (ParseJsonAsync): 'Complete' is not a delegate of the node (did you mean "
         "`Completed`?)\n"},
        {R"({"nodes": [{"call": "ParseJsonAsync", "on": {"Completed": {}}}]})",
         "node 0 (ParseJsonAsync), on Completed: expected a list of nodes, not an object\n"},
        {R"({"nodes": [{"call": "ParseJsonAsync", "on": {"Completed": [{"call": "MakeNothing"}]}}]})",
         "node 0.Completed.0: unknown function 'MakeNothing' (did you mean `MakeString`?)\n"},
        {R"({"nodes": [{"call": "ParseJsonAsync", "out": {"Resul": "r"}}]})",
         "node 0 (ParseJsonAsync), pin Resul: no such pin"},
        {R"({"nodes": [{"call": "BreakMixedJSONArray", "in": {"index": 1.5}}]})",
         "node 0 (BreakMixedJSONArray), pin index: expected an integer, got 1.5"},
        {R"({"nodes": [{"call": "MakeMixedJSONArray", "in": {"ChooseOneType": "E_Text"}}]})",
         "node 0 (MakeMixedJSONArray), pin ChooseOneType: 'E_Text' is not an enumerator of "
         "EJsonDataType"},
        {R"({"nodes": [{"call": "MakeJson_Object", "in": {"NumberMap": {"a": true}}}]})",
         "node 0 (MakeJson_Object), pin NumberMap[\"a\"]: expected a number, got a boolean"},
        {R"({"nodes": [{"call": "MakeJson_Object", "in": {"ObjectArray": [{}, {"Json": 1}]}}]})",
         "node 0 (MakeJson_Object), pin ObjectArray[1]: 'Json' is not a field of FSJsonObject"},
        {R"({"nodes": [3]})", "node 0: expected an object, not a number"},
        {R"({"variables": {"v": {"type": "TQueue<int32>"}}})", "variable 'v': unknown type"},
        {R"({"variables": {"v": {"type": "uint8", "value": 256}}})",
         "variable 'v': 256 is out of range for uint8"},
        {R"({"variables": {"v": {"type": "TMap<int32, bool>"}}})",
         "variable 'v': map keys must be FString (in TMap<int32, bool>)"},
        {R"({"variables": {"v": {"kind": "int32"}}})",
         "variable 'v': unknown key 'kind' (expected type, value)"},
        {R"({"variables": {"#1": {"type": "int32"}}})", "variable '#1': '#1' cannot name a "
                                                        "variable"},
        {R"({"structs": {"Vector": {"X": "float"}}})",
         "struct 'Vector': the name is taken by another type"},
        {R"({"structs": {"Item": {"Count": "integer"}}})", "struct 'Item': member 'Count':"},
        {R"({"structs": {"Item": {"Name": "FString"}},
             "variables": {"i": {"type": "Item", "value": {"Nmae": "x"}}}})",
         "variable 'i': 'Nmae' is not a member of Item"},
        {R"({"variables": {"v": {"type": "FVector", "value": {"W": 1}}}})",
         "variable 'v': 'W' is not a member of FVector\n"},
        {R"({"outputs": ["missing"]})", "outputs[0]: unknown variable 'missing'"},
        {R"({"node": []})",
         "graph: unknown key 'node' (expected structs, variables, nodes, outputs)"},
        {R"({"nodes": {}})", "\"nodes\" must be an array, not an object"},
        {R"([])", "graph.json is not a graph: the root must be an object"},
        {R"({"nodes": [})", "graph.json is not a graph: "},
        {R"({"nodes": [{"call": "JsonStringToObjet"}]})",
         "node 0: unknown function 'JsonStringToObjet' (did you mean `JsonStringToObject`?)\n"},
        {R"({"nodes": [{"call": "MakeString", "in": {"Valeu": "x"}}]})",
         "node 0 (MakeString), pin Valeu: no such pin (did you mean `Value`?)\n"},
        {R"({"variables": {"text": {"type": "FString"}},
             "nodes": [{"call": "MakeString", "from": {"Value": "txet"}}]})",
         "node 0 (MakeString), pin Value: unknown variable 'txet' (did you mean `text`?)\n"},
        {R"({"variables": {"v": {"type": "TArray<FStrng>"}}})",
         "variable 'v': unknown type 'FStrng' at character 8 of 'TArray<FStrng>' (did you mean "
         "`FString`?)\n"},
        {R"({"nodes": [{"call": "getTesselBPLibrary"}]})",
         "node 0 (getTesselBPLibrary): the function is not callable from graphs (it is not "
         "BlueprintCallable)\n"},
        {R"({"nodes": [{"call": "MakeMixedJSONArray", "in": {"ChooseOneType": 9}}]})",
         "node 0 (MakeMixedJSONArray), pin ChooseOneType: 9 is not a value of EJsonDataType (one "
         "of E_String (String), E_Number (Number), E_Bool (Bool), E_Object (Object))\n"},
        {R"({"nodes": [], "nodes": [{"call": "MakeString"}]})",
         "graph.json is not a graph: key 'nodes' is given twice in one object (line 1, column "
         "25)\n"},
        {R"({"nodes": [{"call": "MakeString", "in": {"Value": "a", "value": "b"}}]})",
         "graph.json is not a graph: key 'value' is given twice in one object (as 'Value' "
         "before)"},
        {R"({"structs": {"int32": {"x": "bool"}}})",
         "struct 'int32': the name is taken by another type\n"},
        // An output bound to a refused declaration is refused with it, not made again.
        {R"({"variables": {"z": {"type": "bool", "value": "true"}},
             "nodes": [{"call": "MakeBool", "out": {"ReturnValue": "z"}}], "outputs": ["z"]})",
         "variable 'z': expected a boolean, got a string\n"},
        {R"({"nodes": [{"call": "MakeString", "from": {"Value": "s"}},
                       {"call": "MakeString", "out": {"ReturnValue": "s"}}]})",
         "node 0 (MakeString), pin Value: variable 's' is used before node 1 sets it\n"},
        {R"({"variables": {"p": {"type": "EJsonFillPolicie"}}})",
         "variable 'p': unknown type 'EJsonFillPolicie' at character 1 of 'EJsonFillPolicie' "
         "(did you mean `EJsonFillPolicy`?)\n"},
    };
    for (const auto& Case : Cases)
    {
        // A new directory for each case, so no graph file is left over from the case before.
        TesselTest::FTempDir Dir;
        const FCommandResult Result = RunGraph(Dir, Case.Graph);
        EXPECT_EQ(Result.ExitCode, 2) << Case.Graph;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the text begins with the message. Later errors of the same graph are not looked at here.
        EXPECT_EQ(Result.Stderr.rfind(std::string("tessel: ") + Case.Message, 0), 0u)
            << Case.Graph << "\n"
            << Result.Stderr;
        // Refused graphs print nothing here, so a caller reading the outputs cannot mistake an
        // error for a result.
        EXPECT_EQ(Result.Stdout, "");
    }
}

TEST(GraphTest, AGraphIsReadFromStandardInputForADash)
{
    TesselTest::FTempDir Dir;
    const std::string Graph = (Dir.Path() / "graph.json").string();
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete before the command reads it.
    std::ofstream(Graph)
        << R"({"nodes": [{"call": "MakeBool", "in": {"Value": true}, "out": {"ReturnValue": "b"}}],
               "outputs": ["b"]})";
    // Standard input is tried both as a file and as a pipe, whose length cannot be asked for in
    // advance. The quotes around the command keep a path with spaces in one piece for the shell.
    for (const FCommandResult& Result :
         {RunTessel({"run", "-"}, Dir.Path(), {}, TESSEL_COMMAND, {Graph, ""}),
          RunTessel({"-c", "cat graph.json | '" TESSEL_COMMAND "' run -"}, Dir.Path(), {},
                    "/bin/sh")})
    {
        EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
        EXPECT_EQ(CondensedOutputs(Result), (FOutputs{{"b", "true"}}));
    }
    // Opening the file again empties it first, so the graph is now a single unclosed brace.
    std::ofstream(Graph) << "{";
    const FCommandResult Bad = RunTessel({"run", "-"}, Dir.Path(), {}, TESSEL_COMMAND, {Graph, ""});
    EXPECT_EQ(Bad.ExitCode, 2);
    // With a dash there is no file name to report, so the message names <stdin> instead.
    EXPECT_EQ(Bad.Stderr.rfind("tessel: <stdin> is not a graph: ", 0), 0u) << Bad.Stderr;
}

TEST(GraphTest, EveryErrorOfAGraphIsReported)
{
    // One line each, in document order; uses of what was refused are not errors of their own.
    TesselTest::FTempDir Dir;
    // Item is refused for its member type, and Box, the variable box, node 2 and the output "box"
    // all depend on it without raising errors themselves. In the same way "made" comes from the
    // unknown function of node 0, so reading it in node 1 is accepted, while "missing" was never
    // declared or bound and is reported.
    const FCommandResult Result = RunGraph(Dir, R"({
        "structs": {"Item": {"Count": "int33"}, "Box": {"Item": "Item"}},
        "variables": {"box": {"type": "Box"}, "n": {"type": "int32", "value": 1.5}},
        "nodes": [
            {"call": "MakeNothing", "out": {"ReturnValue": "made"}},
            {"call": "MakeString", "from": {"Value": "made"}, "in": {"Valu": 1}},
            {"call": "StructToJsonObject", "from": {"Struct": "box"}},
            {"call": "MakeNumber", "in": {"Value": true}, "with": 1}],
        "outputs": ["made", "box", "missing"]})");
    EXPECT_EQ(Result.ExitCode, 2);
    // The comparison covers the whole text, so an extra follow-on error would fail it. Only the
    // first line carries the "tessel: " prefix, and node 3 shows that one node can give several
    // errors.
    EXPECT_EQ(Result.Stderr,
              "tessel: struct 'Item': member 'Count': unknown type 'int33' at character 1 of "
              "'int33' (did you mean `int32`?)\n"
              "variable 'n': expected an integer, got 1.5\n"
              "node 0: unknown function 'MakeNothing' (did you mean `MakeString`?)\n"
              "node 1 (MakeString), pin Valu: no such pin (did you mean `Value`?)\n"
              "node 3: unknown key 'with' (expected call, in, from, out, on)\n"
              "node 3 (MakeNumber), pin Value: expected a number, got a boolean\n"
              "outputs[2]: unknown variable 'missing'\n");
    EXPECT_EQ(Result.Stdout, "");
}

TEST(GraphTest, EnumLiteralsTakeNamesDisplayNamesAndNumbersOfTheEnum)
{
    TesselTest::FTempDir Dir;
    // The three elements use the three accepted forms: enumerator name, display name and number. A
    // graph without nodes is valid, and its outputs are then just the converted initial values.
    const FCommandResult Result = RunGraph(Dir, R"({
        "variables": {"kinds": {"type": "TArray<EJsonDataType>", "value": ["E_Bool", "Bool", 3]},
                      "where": {"type": "EJSONDirectoryType", "value": "Absolute directory"}},
        "outputs": ["kinds", "where"]})");
    EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // Whatever form the literal had, the output gives the enumerator's name: "Bool" comes back as
    // E_Bool, 3 as E_Object and "Absolute directory" as E_ad.
    EXPECT_EQ(CondensedOutputs(Result),
              (FOutputs{{"kinds", R"(["E_Bool","E_Bool","E_Object"])"}, {"where", R"("E_ad")"}}));
}

TEST(GraphTest, NothingOfABadGraphRuns)
{
    TesselTest::FTempDir Dir;
    // The sound write comes before the node with the error. If nodes were checked only as their
    // turn came, the file would already be written when the second one was refused.
    const FCommandResult Result = RunGraph(Dir, R"({"nodes": [
        {"call": "writeStringToFile",
         "in": {"directoryType": "E_gd", "JSON_String": "{}", "filePath": "ran.json"}},
        {"call": "MakeNumber", "in": {"Value": true}}]})");
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "ran.json"));
}

TEST(GraphTest, AnOutputTheFunctionLeavesUntouchedKeepsItsValue)
{
    // On an empty array BreakMixedJSONArray resets its other outputs but leaves type alone.
    TesselTest::FTempDir Dir;
    // The initial values differ from what a reset gives, so a reset output and an untouched one
    // can be told apart. The third node reads "array" and binds its result to the same variable,
    // which extends the array in place of the old value.
    const FCommandResult Result = RunGraph(Dir, R"({
        "variables": {"type": {"type": "EJsonDataType", "value": "E_Bool"},
                      "lastIndex": {"type": "int32", "value": 9},
                      "string": {"type": "FString", "value": "old"}},
        "nodes": [
            {"call": "BreakMixedJSONArray", "in": {"index": 0},
             "out": {"type": "type", "lastIndex": "lastIndex", "String": "string"}},
            {"call": "MakeMixedJSONArray", "in": {"ChooseOneType": "E_Number", "Number": 1.5},
             "out": {"ReturnValue": "array"}},
            {"call": "MakeMixedJSONArray", "in": {"ChooseOneType": 0, "String": "a"},
             "from": {"oldJSONMixedArray": "array"}, "out": {"ReturnValue": "array"}},
            {"call": "BreakMixedJSONArray", "in": {"index": 1}, "from": {"JSONObject": "array"},
             "out": {"type": "secondType", "String": "second", "lastIndex": "last"}}],
        "outputs": ["type", "lastIndex", "string", "array", "secondType", "second", "last"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // The first node turns 9 into 0 and "old" into an empty string but leaves E_Bool. The two Make
    // nodes build [1.5] and then [1.5,"a"], so index 1 gives the string "a" and a last index of 1.
    EXPECT_EQ(CondensedOutputs(Result),
              (FOutputs{{"type", "\"E_Bool\""},
                        {"lastIndex", "0"},
                        {"string", "\"\""},
                        {"array", R"({"JsonObject":{},"JsonArray":[1.5,"a"]})"},
                        {"secondType", "\"E_String\""},
                        {"second", "\"a\""},
                        {"last", "1"}}));
    // Breaking an empty array is not logged as a failure.
    EXPECT_TRUE(LogLines(Result).empty());
}

TEST(GraphTest, FileHelperFailuresAreLoggedAndLeaveTheOutputAlone)
{
    TesselTest::FTempDir Dir;
    // The variable starts as "before" so that a read which cleared its output on failure would
    // show. The write fails for another reason, its empty text, and reports that through its
    // return value.
    const FCommandResult Result = RunGraph(Dir, R"({
        "variables": {"text": {"type": "FString", "value": "before"}},
        "nodes": [
            {"call": "readStringFromFile",
             "in": {"directoryType": "E_gd", "filePath": "missing.json"},
             "out": {"JSON_String": "text"}},
            {"call": "writeStringToFile",
             "in": {"directoryType": "E_gd", "JSON_String": "", "filePath": "out.json"},
             "out": {"ReturnValue": "written"}}],
        "outputs": ["text", "written"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    EXPECT_EQ(CondensedOutputs(Result), (FOutputs{{"text", "\"before\""}, {"written", "false"}}));
    // The logged path is the resolved one, so links in the temporary directory's path have to be
    // resolved here too. Only the directory is passed to canonical, which fails for a path that
    // does not exist, and the missing file's name is added after it.
    const std::string Missing = "LogTemp: Error: Tessel: File not found: " +
                                std::filesystem::canonical(Dir.Path()).string() + "/missing.json";
    const std::vector<std::string> Expected{Missing,
                                            "LogTemp: Error: Tessel: JSON String is empty."};
    EXPECT_EQ(LogLines(Result), Expected);
    // Standard error holds the two log lines in node order and nothing else: a function that fails
    // at run time adds no error of the command itself.
    EXPECT_EQ(Result.Stderr, Expected[0] + "\n" + Expected[1] + "\n");
}

TEST(GraphTest, ATextThatDoesNotParseIsSaidWhyOnStandardError)
{
    // The function says so only by its successful pin; the run adds the reader's reason, after
    // the padding is cut as the function cuts it.
    TesselTest::FTempDir Dir;
    // The second node leaves its successful pin unbound and still gets its reason, while the third
    // parses and adds nothing.
    const FCommandResult Result = RunGraph(Dir, R"({
        "variables": {"padded": {"type": "FString", "value": "cb({\"a\": [1,]});"}},
        "nodes": [
            {"call": "JsonStringToObject", "in": {"JSON": "{\"a\" 1}"},
             "out": {"successful": "first"}},
            {"call": "JsonStringToObject", "from": {"JSON": "padded"},
             "in": {"removeAndSavePadding": true}},
            {"call": "JsonStringToObject", "in": {"JSON": "{}"}}],
        "outputs": ["first", "padded"]})");
    EXPECT_EQ(Result.ExitCode, 0);
    // Columns count from 1. In {"a" 1} the digit found instead of the colon is at column 6. In the
    // padded text the closing bracket after the comma is at column 10 once "cb(" is cut, where the
    // uncut text would give 13.
    EXPECT_EQ(Result.Stderr,
              "tessel: node 0 (JsonStringToObject): the text does not parse: Expected ':' after "
              "the field name (line 1, column 6)\n"
              "tessel: node 1 (JsonStringToObject): the text does not parse: Expected a value "
              "(line 1, column 10)\n");
    // The variable "padded" keeps its full text: cutting the padding for the parse does not write
    // back to it.
    EXPECT_EQ(CondensedOutputs(Result),
              (FOutputs{{"first", "false"}, {"padded", R"("cb({\"a\": [1,]});")"}}));
    // The reasons come from the run, not from the plug-in's log, so no log lines are expected.
    EXPECT_TRUE(LogLines(Result).empty());
}

TEST(GraphTest, ATextParsedAtItsLastReadIsMovedAndStillSaidWhyWhenSmall)
{
    // The parse takes the text over, as nothing reads it again; the run keeps a copy of a text of
    // up to a mebi-character for the reason, and names the limit past it.
    struct FCase
    {
        const char* Description;
        std::string Text;
        std::string Stderr;
    };
    // Both texts have the same mistake, since leading spaces are allowed in JSON. The large one is
    // 1048576 spaces and 7 characters, 1048583 in all, which is just past the limit.
    const FCase Cases[] = {
        {"small", "{\"a\" 1}",
         "tessel: node 1 (JsonStringToObject): the text does not parse: Expected ':' after the "
         "field name (line 1, column 6)\n"},
        {"large", std::string(1 << 20, ' ') + "{\"a\" 1}",
         "tessel: node 1 (JsonStringToObject): the text does not parse (a text of more than "
         "1048576 characters read for the last time is not kept for the reason)\n"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Description);
        TesselTest::FTempDir Dir;
        // The text goes through a file so that the parse reads it from a variable set by an
        // earlier node, and not from a literal in the graph.
        std::ofstream(Dir.Path() / "bad.json", std::ios::binary) << Case.Text;
        // The variable "text" is left out of the outputs on purpose. Listing it would be one more
        // read after the parse, so the parse would no longer be the last one and this path would
        // not be tested.
        const FCommandResult Result = RunGraph(Dir, R"({
            "nodes": [
                {"call": "readStringFromFile",
                 "in": {"directoryType": "E_gd", "filePath": "bad.json"},
                 "out": {"JSON_String": "text"}},
                {"call": "JsonStringToObject", "from": {"JSON": "text"},
                 "out": {"successful": "parsed"}}],
            "outputs": ["parsed"]})");
        EXPECT_EQ(Result.ExitCode, 0);
        EXPECT_EQ(Result.Stderr, Case.Stderr);
        // Moving the text changes only the reason on standard error; the parse itself fails the
        // same way in both cases.
        EXPECT_EQ(CondensedOutputs(Result), (FOutputs{{"parsed", "false"}}));
    }
}

TEST(GraphTest, GameDirectoryPathsStartFromTheProjectDirectory)
{
    TesselTest::FTempDir Dir;
    TesselTest::FTempDir Project;
    // The directory is handed to the command as TMPDIR below, so whatever the run leaves behind
    // can be looked for here without other programs' files getting in the way.
    const std::filesystem::path Temp = Dir.Path() / "tmp";
    std::filesystem::create_directory(Temp);
    std::filesystem::create_directory(Dir.Path() / "graphs");
    std::ofstream(Dir.Path() / "graphs" / "write.json") << R"({"nodes": [
        {"call": "writeStringToFile",
         "in": {"directoryType": "E_gd", "JSON_String": "[1]", "filePath": "data.json"}},
        {"call": "readStringFromFile", "in": {"directoryType": "E_gd", "filePath": "data.json"},
         "out": {"JSON_String": "text"}}],
        "outputs": ["text"]})";
    // Without --project, a fresh temporary directory that goes afterwards: the graph's own
    // folder stays as it was.
    const FCommandResult Temporary =
        RunTessel({"run", "graphs/write.json"}, Dir.Path(), {"TMPDIR=" + Temp.string()});
    // The text is written by one node and read back by the next, which shows that both resolve the
    // path against the same directory.
    EXPECT_EQ(Temporary.ExitCode, 0) << Temporary.Stderr;
    EXPECT_EQ(CondensedOutputs(Temporary), (FOutputs{{"text", "\"[1]\""}}));
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "graphs" / "data.json"));
    // An empty directory means that the temporary project was removed with its contents, including
    // the data.json the graph wrote.
    EXPECT_TRUE(std::filesystem::is_empty(Temp));
    // The same graph with a project directory given. This call passes the option and its value as
    // two arguments, while the one further down joins them with "=", so both spellings are
    // covered.
    EXPECT_EQ(
        RunTessel({"run", "graphs/write.json", "--project", Project.Path().string()}, Dir.Path())
            .ExitCode,
        0);
    // Unlike the temporary project, a named one keeps its files after the run.
    EXPECT_EQ(TesselTest::ReadFileBytes(Project.Path() / "data.json"), "[1]");
    // A project directory that is not there is refused before anything runs.
    const FCommandResult Missing = RunTessel(
        {"run", "graphs/write.json", "--project=" + (Dir.Path() / "absent").string()}, Dir.Path());
    EXPECT_EQ(Missing.ExitCode, 2);
    EXPECT_EQ(Missing.Stdout, "");
    EXPECT_EQ(Missing.Stderr, "tessel: the project directory '" + (Dir.Path() / "absent").string() +
                                  "' does not exist\n");
    // The refusal must not create the directory either, or a second run with the same mistyped
    // path would succeed.
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "absent"));
}

TEST(GraphTest, BytesAndBase64FilesRoundTrip)
{
    TesselTest::FTempDir Dir;
    // The bytes are a zero, one that is not valid UTF-8 on its own and a line feed, which handling
    // as text could cut short or alter. The final read takes copy.bin, so its result has gone
    // through both the encoding and the decoding.
    const FCommandResult Result = RunGraph(Dir, R"({
        "nodes": [
            {"call": "writeBytesToFile",
             "in": {"directoryType": "E_gd", "bytes": [0, 255, 10], "filePath": "raw.bin"}},
            {"call": "fileToBase64String", "in": {"directoryType": "E_gd", "filePath": "raw.bin"},
             "out": {"base64String": "base64", "fileName": "name"}},
            {"call": "base64StringToFile",
             "in": {"directoryType": "E_gd", "filePath": "copy.bin"},
             "from": {"base64String": "base64"}, "out": {"ReturnValue": "copied"}},
            {"call": "readBytesFromFile", "in": {"directoryType": "E_gd", "filePath": "copy.bin"},
             "out": {"bytes": "bytes"}}],
        "outputs": ["base64", "name", "copied", "bytes"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // The 24 bits of 0, 255 and 10 split into the groups 0, 15, 60 and 10, which Base64 writes as
    // "AP8K"; three bytes need no "=" at the end. The file name comes without its directory.
    EXPECT_EQ(CondensedOutputs(Result), (FOutputs{{"base64", "\"AP8K\""},
                                                  {"name", "\"raw.bin\""},
                                                  {"copied", "true"},
                                                  {"bytes", "[0,255,10]"}}));
}

TEST(GraphTest, StructIsFilledThroughPrepareAndFill)
{
    TesselTest::FTempDir Dir;
    // The fill has no pin for the struct: it reaches the variable through the identifier, so the
    // prepare node has to come first and the change shows in "item" itself. The JSON leaves out
    // Name, spells Count in lower case and gives only one component of Spot.
    const FCommandResult Result = RunGraph(Dir, R"({
        "structs": {"Item": {"Name": "FString", "Count": "int32", "Tags": "TArray<FString>",
                             "Kind": "EJsonDataType", "Spot": "FVector"}},
        "variables": {"item": {"type": "Item", "value": {"Name": "kept", "Count": 1}}},
        "nodes": [
            {"call": "JsonStringToObject",
             "in": {"JSON": "{\"count\": 2.9, \"Tags\": [\"a\", \"b\"], \"Kind\": 3, \"Spot\": {\"Y\": 4}}"},
             "out": {"ReturnValue": "json"}},
            {"call": "PrepareStructToFillItWithJson", "from": {"Struct": "item"},
             "out": {"ReturnValue": "id"}},
            {"call": "FillStructWithJson", "from": {"structID": "id", "json": "json"}},
            {"call": "StructToJsonObject", "from": {"Struct": "item"},
             "out": {"ReturnValue": "back"}}],
        "outputs": ["item", "back"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // Name keeps its value because the JSON does not mention it, 2.9 is cut to 2 and not rounded
    // to 3, and "count" finds Count regardless of case. Spot takes Y and stays 0 elsewhere. The
    // variable prints its enum as a name, whereas StructToJsonObject writes the number 3.
    EXPECT_EQ(CondensedOutputs(Result),
              (FOutputs{{"item", R"({"Name":"kept","Count":2,"Tags":["a","b"],"Kind":"E_Object",)"
                                 R"("Spot":{"X":0,"Y":4,"Z":0}})"},
                        {"back", R"({"JsonObject":{"Name":"kept","Count":2,"Tags":["a","b"],)"
                                 R"("Kind":3,"Spot":{"X":0,"Y":4,"Z":0}}})"}}));
}

TEST(GraphTest, TextRoundTripKeepsThePadding)
{
    TesselTest::FTempDir Dir;
    // The parse cuts the text around the JSON and stores it with the value, so both printing nodes
    // start from the same padding. Only the first asks for it back; the second asks for line
    // breaks instead.
    const FCommandResult Result = RunGraph(Dir, R"({
        "nodes": [
            {"call": "JsonStringToObject",
             "in": {"JSON": "callback({\"a\": [1, 2], \"b\": {}});", "removeAndSavePadding": true},
             "out": {"ReturnValue": "value", "successful": "parsed"}},
            {"call": "JsonObjectToString", "in": {"addPadding": true},
             "from": {"mainObject": "value"}, "out": {"ReturnValue": "compact"}},
            {"call": "JsonObjectToString", "in": {"removeLineBreaks": false},
             "from": {"mainObject": "value"}, "out": {"ReturnValue": "pretty"}}],
        "outputs": ["parsed", "value", "compact", "pretty"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // The compact text regains "callback(" and ");" from the stored prefix and suffix, while the
    // pretty one shows that the padding stays out unless it is asked for. The spacing inside
    // arrays and the tabs are part of what is compared.
    EXPECT_EQ(CondensedOutputs(Result),
              (FOutputs{{"parsed", "true"},
                        {"value", R"({"JsonObject":{"a":[1,2],"b":{}},"PaddingPrefix":"callback(",)"
                                  R"("PaddingSuffix":");"})"},
                        {"compact", R"("callback({\"a\": [ 1, 2 ],\"b\":{}});")"},
                        {"pretty", R"("{\n\t\"a\": [ 1, 2 ],\n\t\"b\":\n\t{\n\t}\n}")"}}));
}

TEST(GraphTest, MathTypesAndMapsGoThroughTheirFunctions)
{
    TesselTest::FTempDir Dir;
    // JsonObjectToTransform gets no JSON at all, so its result shows the values it falls back to.
    // The key added to the map differs from the existing one only in case.
    const FCommandResult Result = RunGraph(Dir, R"({
        "variables": {"at": {"type": "FVector", "value": {"X": 1, "Y": 2.5, "Z": -3}}},
        "nodes": [
            {"call": "VectorToJsonObject", "from": {"vector": "at"}, "out": {"ReturnValue": "v"}},
            {"call": "JsonObjectToTransform", "out": {"ReturnValue": "identity"}},
            {"call": "AddMapString", "in": {"map": {"Name": "x"}, "Key": "name", "Value": "y"},
             "out": {"ReturnValue": "names"}}],
        "outputs": ["v", "identity", "names"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // The fallback is the identity transform, with a rotation W of 1 and a scale of 1, not all
    // zeros. The map still has one entry: "name" matched "Name" without regard to case and
    // replaced both its spelling and its value.
    EXPECT_EQ(CondensedOutputs(Result),
              (FOutputs{{"v", R"({"JsonObject":{"X":1,"Y":2.5,"Z":-3}})"},
                        {"identity", R"({"Rotation":{"X":0,"Y":0,"Z":0,"W":1},)"
                                     R"("Translation":{"X":0,"Y":0,"Z":0},)"
                                     R"("Scale3D":{"X":1,"Y":1,"Z":1}})"},
                        {"names", R"({"name":"y"})"}}));
}

TEST(GraphTest, EveryFunctionOfTheCatalogueCanBeCalled)
{
    // One node per function callable from graphs with every pin left to its default; a wildcard
    // pin gets a struct variable.
    TesselTest::FTempDir Dir;
    const FCommandResult Listing = RunTessel({"functions", "--json"}, Dir.Path());
    const TSharedPtr<FJsonObject> Catalogue = ParseJson(Listing.Stdout);
    // The catalogue is dereferenced below, so a listing that does not parse has to end the test
    // here.
    ASSERT_TRUE(Catalogue);
    std::string Nodes;
    int NumFunctions = 0;
    int NumExtras = 0;
    int NumAsync = 0;
    int NumCallable = 0;
    for (const TSharedPtr<FJsonValue>& Value : Catalogue->GetArrayField(TEXT("functions")))
    {
        const FJsonObject& Function = *Value->AsObject();
        ++NumFunctions;
        // The comparison adds 1 when true and 0 when false. The extras' library name does not
        // begin with "TesselJson", so no function is counted in both groups and the subtraction
        // below stays right.
        NumExtras += Function.GetStringField(TEXT("library")) == TEXT("TesselExtrasBPLibrary");
        NumAsync += Function.GetStringField(TEXT("library")).StartsWith(TEXT("TesselJson"));
        // Graphs refuse the others.
        if (!Function.GetBoolField(TEXT("callable")))
        {
            // The function was already counted in NumFunctions, which is why the number of
            // callable ones is expected to be lower.
            continue;
        }
        // This metadata entry holds the name of the wildcard pin. It is empty for a function
        // without one, whose node then needs no "from".
        const FString Wildcard =
            Function.GetObjectField(TEXT("metadata"))->GetStringField(TEXT("CustomStructureParam"));
        // The counter is tested before it is raised, so the first node gets no comma. Names go
        // through the JSON writer, which adds their quotes; a wildcard function gives {"call":
        // "StructToJsonObject", "from": {"Struct": "spot"}}.
        Nodes += std::string(NumCallable++ ? ", " : "") +
                 "{\"call\": " + Condensed(Function.TryGetField(TEXT("name"))) +
                 (Wildcard.IsEmpty()
                      ? std::string()
                      : ", \"from\": {" + Condensed(MakeShared<FJsonValueString>(Wildcard)) +
                            ": \"spot\"}") +
                 "}";
    }
    // Fixed counts keep the test from passing on a listing that lost functions. Registering a new
    // function means raising the count of its group here.
    EXPECT_EQ(NumFunctions - NumExtras - NumAsync, 37);
    EXPECT_EQ(NumExtras, 22);
    EXPECT_EQ(NumAsync, 4);
    // All but getTesselBPLibrary.
    EXPECT_EQ(NumCallable, NumFunctions - 1);
    const FCommandResult Result =
        RunGraph(Dir, "{\"variables\": {\"spot\": {\"type\": \"FVector\"}}, \"nodes\": [" + Nodes +
                          "], \"outputs\": [\"spot\"]}");
    // Missing inputs may make a function log a failure, but they must not make the graph invalid
    // or end the run early.
    EXPECT_EQ(Result.ExitCode, 0) << Result.Stderr;
    // The vector still has its initial zeros after being passed to each wildcard pin.
    EXPECT_EQ(CondensedOutputs(Result), (FOutputs{{"spot", R"({"X":0,"Y":0,"Z":0})"}}));
    // Each file helper, given no path, says so once (the asynchronous load and save too); so do
    // the checked fill, given no prepared struct, the five pointer changes, given the empty
    // pointer, and the five schema nodes that take a text or a compiled handle, given none.
    EXPECT_EQ(LogLines(Result).size(), 19u);
}
