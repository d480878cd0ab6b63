// Graph files that used to crash the command or give a misleading result, scaled down where the
// fault shows the same: each is refused with exit code 2 and a message, or runs and prints an
// output document that reads back. The refused ones are also the graph fuzzer's seeds in
// Fuzz/Corpus/GraphRefused.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace TesselCommandTest;

namespace
{
// Feeds the command graph text that is too deep, too long, too big or refers to itself, and checks
// its exit code and what it prints. The helpers build the JSON as strings sized by a count, and
// most tests pass that text to RunGraph with a fresh temporary directory for each case. A refused
// graph must exit with 2 and a message, a deep but valid one with 0 and a document. The
// out-of-memory test writes its own file and starts the command through a shell, since a memory
// limit may have to be set first, and expects exit code 3.
std::string Repeat(const std::string& Text, int Count)
{
    std::string Result;
    for (int Index = 0; Index < Count; ++Index)
    {
        Result += Text;
    }
    return Result;
}

/// A variable of the type text Open + "int32" + Close, the two repeated Depth times.
std::string NestedTypeGraph(const std::string& Open, const std::string& Close, int Depth)
{
    // A raw string ends at the first parenthesis followed by a quote, so the quote before that
    // parenthesis is part of the JSON and opens the type's text. Depth 2 with "TArray<" and ">"
    // gives TArray<TArray<int32>>.
    return R"({"variables": {"v": {"type": ")" + Repeat(Open, Depth) + "int32" +
           Repeat(Close, Depth) + R"("}}})";
}

/// Structs S0 ... S<Count - 1>, each holding the one before, and a variable of the last inside
/// Arrays arrays.
std::string StructChainGraph(int Count, int Arrays = 0)
{
    // S0 holds a plain int32 and ends the chain. Count must be at least 1: S0 is written whatever
    // Count is, while the variable names the struct numbered Count - 1.
    std::string Structs = R"("S0": {"x": "int32"})";
    for (int Index = 1; Index < Count; ++Index)
    {
        Structs +=
            ", \"S" + std::to_string(Index) + "\": {\"m\": \"S" + std::to_string(Index - 1) + "\"}";
    }
    return R"({"structs": {)" + Structs + R"(}, "variables": {"v": {"type": ")" +
           Repeat("TArray<", Arrays) + "S" + std::to_string(Count - 1) + Repeat(">", Arrays) +
           R"("}}})";
}

/// An FSJsonObject nested Depth objects deep, built by MakeMapObject and MakeJson_Object in turn.
std::string DeepOutputGraph(int Depth)
{
    // v0 is one object deep and each pass of the loop adds one, so the output, v followed by
    // Depth, is Depth + 1 objects deep.
    std::string Nodes = R"({"call": "MakeJson_Object", "out": {"ReturnValue": "v0"}})";
    for (int Index = 0; Index < Depth; ++Index)
    {
        const std::string Value = "v" + std::to_string(Index);
        const std::string Map = "m" + std::to_string(Index);
        // Pass 0 puts v0 under the key "k" in the map m0, and the next node makes v1 from m0.
        // Nodes refer to values by name, so the graph text stays flat however deep the output
        // gets.
        Nodes += R"(, {"call": "MakeMapObject", "in": {"Key": "k"}, "from": {"Value": ")" + Value +
                 R"("}, "out": {"ReturnValue": ")" + Map + R"("}})";
        Nodes += R"(, {"call": "MakeJson_Object", "from": {"ObjectMap": ")" + Map +
                 R"("}, "out": {"ReturnValue": "v)" + std::to_string(Index + 1) + R"("}})";
    }
    return R"({"nodes": [)" + Nodes + R"(], "outputs": ["v)" + std::to_string(Depth) + R"("]})";
}

// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. The inner #if is
// separate because a compiler without __has_feature could not parse the call, even after a
// defined() in the same condition.
bool IsSanitizerBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
} // namespace

TEST(GraphInputTest, ReproducersAreRefusedWithAMessage)
{
    // The expected messages quote the first 64 characters of a name this long and then give its
    // full length.
    const std::string Long(1000000, 'x');
    // The container limit trips at the 65th level: 65 times the 7 characters of "TArray<" is 455,
    // hence character 456, and the whole type has 16000 * 8 + 5 = 128005 characters. In the struct
    // chain S0 to S255 fill the 256 levels, so S256 is the first one refused. 200 structs inside
    // 60 arrays make 260 levels, although 60 arrays alone stay within the container limit.
    const struct
    {
        const char* Fault;
        std::string Graph;
        // The start of the expected stderr, after "tessel: ". A message ending in a newline also
        // fixes where its line ends; one without leaves the rest of the line open.
        std::string Message;
    } Cases[] = {
        {"a struct holding itself", R"({"structs":{"A":{"x":"A"}},"variables":{"a":{"type":"A"}}})",
         "struct 'A': member 'x': a struct cannot contain itself (A -> A)\n"},
        {"a struct holding an array of itself", R"({"structs": {"A": {"x": "TArray<A>"}}})",
         "struct 'A': member 'x': a struct cannot contain itself (A -> A)\n"},
        {"a struct holding a map of itself",
         R"({"structs": {"B": {"n": "int32"}, "A": {"n": "B", "x": "TMap<FString, A>"}}})",
         "struct 'A': member 'x': a struct cannot contain itself (A -> A)\n"},
        {"arrays nested 16 000 levels", NestedTypeGraph("TArray<", ">", 16000),
         "variable 'v': containers nested deeper than 64 levels at character 456 of "
         "'TArray<TArray<TArray<TArray<TArray<TArray<TArray<TArray<TArray<T...' (128005 "
         "characters)\n"},
        {"sets nested 16 000 levels", NestedTypeGraph("TSet<", ">", 16000),
         "variable 'v': containers nested deeper than 64 levels"},
        {"maps nested 16 000 levels", NestedTypeGraph("TMap<FString, ", ">", 16000),
         "variable 'v': containers nested deeper than 64 levels"},
        // One error: the structs that hold the refused one, and the variable, go with it.
        {"a chain of 1000 nested structs", StructChainGraph(1000),
         "struct 'S256': its values nest deeper than 256 levels\n"},
        {"a variable nesting deeper than its structs", StructChainGraph(200, 60),
         "variable 'v': its values nest deeper than 256 levels\n"},
        {"a struct named int32", R"({"structs": {"int32": {"x": "bool"}}})",
         "struct 'int32': the name is taken by another type\n"},
        {"a struct named FString", R"({"structs": {"FString": {"x": "bool"}}})",
         "struct 'FString': the name is taken by another type\n"},
        {"a struct named bool", R"({"structs": {"bool": {"x": "bool"}}})",
         "struct 'bool': the name is taken by another type\n"},
        {"a struct named TArray", R"({"structs": {"TArray": {"x": "bool"}}})",
         "struct 'TArray': the name is taken by another type\n"},
        {"a long function name", R"({"nodes": [{"call": ")" + Long + R"("}]})",
         "node 0: unknown function '" + Long.substr(0, 64) + "...' (1000000 characters)\n"},
        {"a long pin name", R"({"nodes": [{"call": "MakeString", "in": {")" + Long + R"(": 1}}]})",
         "node 0 (MakeString), pin " + Long.substr(0, 64) +
             "... (1000000 characters): no such pin\n"},
        {"a long variable name",
         R"({"nodes": [{"call": "MakeString", "from": {"Value": ")" + Long + R"("}}]})",
         "node 0 (MakeString), pin Value: unknown variable '" + Long.substr(0, 64) +
             "...' (1000000 characters)\n"},
        {"a long key", R"({")" + Long + R"(": 1})",
         "graph: unknown key '" + Long.substr(0, 64) +
             "...' (1000000 characters) (expected structs, variables, nodes, outputs)\n"},
        {"a long type name", R"({"variables": {"v": {"type": ")" + Long + R"("}}})",
         "variable 'v': unknown type '" + Long.substr(0, 64) + "...' (1000000 characters)"},
        {"a long struct name",
         R"({"structs": {")" + Long + R"(": {"n": "int32"}}, "variables": {"v": {"type": ")" +
             Long + R"("}}, "nodes": [{"call": "MakeString", "from": {"Value": "v"}}]})",
         "node 0 (MakeString), pin Value: variable 'v' is F" + Long.substr(0, 63) +
             "... (1000001 characters), the pin takes FString\n"},
        {"a long enumerator",
         R"({"nodes": [{"call": "MakeMixedJSONArray", "in": {"ChooseOneType": ")" + Long +
             R"("}}]})",
         "node 0 (MakeMixedJSONArray), pin ChooseOneType: '" + Long.substr(0, 64) +
             "...' (1000000 characters) is not an enumerator"},
    };
    for (const auto& Case : Cases)
    {
        TesselTest::FTempDir Dir;
        const FCommandResult Result = RunGraph(Dir, Case.Graph);
        EXPECT_EQ(Result.ExitCode, 2) << Case.Fault << "\n" << Result.Stderr.substr(0, 1000);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(Result.Stderr.rfind("tessel: " + Case.Message, 0), 0u)
            << Case.Fault << "\n"
            << Result.Stderr.substr(0, 1000);
        // Some graphs are over a million characters long, so this bound also catches a name quoted
        // in full anywhere after the prefix checked above.
        EXPECT_LT(Result.Stderr.size(), 1000u) << Case.Fault;
        EXPECT_EQ(Result.Stdout, "") << Case.Fault;
    }
}

// Depth 508 is the last that fits: the document, "outputs" and the value of "v508" add three
// levels to the 509 of the object itself, which makes 512. Depth 509 makes 513, so the note takes
// the value's place, still with exit code 0.
TEST(GraphInputTest, AnOutputTooDeepForAReaderIsANoteThatReadsBack)
{
    // 35 000 levels overflowed the stack while rendering; 600 are past what a reader takes.
    for (const int Depth : {508, 509, 35000})
    {
        TesselTest::FTempDir Dir;
        const FCommandResult Result = RunGraph(Dir, DeepOutputGraph(Depth));
        ASSERT_EQ(Result.ExitCode, 0) << Depth << ": " << Result.Stderr.substr(0, 1000);
        const std::vector<std::pair<std::string, std::string>> Outputs = CondensedOutputs(Result);
        ASSERT_EQ(Outputs.size(), 1u) << Depth;
        // The delimiter "note" is needed because the text itself contains a parenthesis followed
        // by a quote, which would end a plain raw string early.
        const std::string Note =
            R"note("(not rendered: the value nests deeper than the 512 levels a JSON reader takes)")note";
        // {"outputs": {"v508": {"JsonObject": {"k": ... {}}}}} is 512 levels deep, and it reads
        // back (CondensedOutputs reads it).
        EXPECT_EQ(Outputs[0].second == Note, Depth > 508) << Depth;
    }
}

TEST(GraphInputTest, OutOfMemoryExitsWithThree)
{
    // A graph file of 64 MiB: reading and widening it needs more than the process may have.
    TesselTest::FTempDir Dir;
    {
        // The stream lives in its own block so that it is flushed and closed before the command
        // opens the file.
        std::ofstream Graph(Dir.Path() / "graph.json", std::ios::binary);
        Graph << R"({"nodes": [{"call": ")" << std::string(64 << 20, 'x') << R"("}]})";
    }
    // The sanitizers' allocator keeps its own limit, which the process cannot lower with ulimit.
    const std::vector<std::string> Environment =
        IsSanitizerBuild() ? std::vector<std::string>{"ASAN_OPTIONS=allocator_may_return_null=1:"
                                                      "max_allocation_size_mb=32"}
                           : std::vector<std::string>{};
    // ulimit -v counts in KiB, so this allows about 293 MiB of address space. Under the sanitizer
    // the cap of 32 MB on one allocation is below the size of the text, and returning null instead
    // of aborting lets the command report the failure itself.
    const std::string Limit = IsSanitizerBuild() ? "" : "ulimit -v 300000; ";
    // With sh -c the first argument after the script becomes $0, here the command's path. exec
    // replaces the shell, so the limit stays in force and the exit code is the command's own.
    const FCommandResult Result =
        RunTessel({"-c", Limit + "exec \"$0\" run graph.json", TESSEL_COMMAND}, Dir.Path(),
                  Environment, "/bin/sh");
    EXPECT_EQ(Result.ExitCode, 3) << Result.Stderr;
    EXPECT_NE(Result.Stderr.find("Fatal: out of memory allocating "), std::string::npos)
        << Result.Stderr;
}

TEST(GraphInputTest, EveryRefusedSeedIsRefusedWithAMessage)
{
    const std::filesystem::path Seeds =
        std::filesystem::path(TESSEL_SOURCE_DIR) / "Fuzz/Corpus/GraphRefused";
    std::vector<std::filesystem::path> Graphs;
    // Every entry directly in the directory is taken, whatever its name, so whatever is put there
    // must be a graph that is refused with exit code 2.
    for (const auto& Entry : std::filesystem::directory_iterator(Seeds))
    {
        Graphs.push_back(Entry.path());
    }
    // Directory iteration has no specified order; sorting keeps runs and their failure output
    // comparable.
    std::sort(Graphs.begin(), Graphs.end());
    // Without this check an empty directory would let the loop below pass with nothing tested.
    EXPECT_FALSE(Graphs.empty());
    for (const std::filesystem::path& Graph : Graphs)
    {
        const TesselTest::FTempDir Dir;
        const FCommandResult Result = RunGraph(Dir, TesselTest::ReadFileBytes(Graph));
        EXPECT_EQ(Result.ExitCode, 2) << Graph.filename() << ": " << Result.Stderr;
        EXPECT_EQ(Result.Stderr.rfind("tessel: ", 0), 0u) << Graph.filename();
    }
}
