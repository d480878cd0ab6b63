// How graph values render and how literals are read: every rendering is itself a literal of its
// type, so an output can be fed back as an input.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

using namespace TesselCommandTest;

namespace
{
// One variable of a test graph. The pointers are borrowed, so the text behind them has to outlive
// the case.
struct FValueCase
{
    const char* Type;
    const char* Literal;
    /// The rendering, condensed; null when it is the literal itself.
    const char* Rendered;
};

// Goes through the JSON writer, so quotes and backslashes in Text come out escaped. The text is
// passed as a C string and would end at its first zero character.
std::string Quoted(const std::string& Text)
{
    return Condensed(MakeShared<FJsonValueString>(FString(Text.c_str())));
}

/// A graph declaring one variable per case, "v0", "v1"..., with its literal, and printing them.
std::string DeclareAll(const std::vector<FValueCase>& Cases, const char* Nodes = "[]")
{
    std::string Variables;
    std::string Outputs;
    for (size_t Index = 0; Index < Cases.size(); ++Index)
    {
        const std::string Name = "v" + std::to_string(Index);
        // The first case of the rendering test gives "v0": {"type": "bool", "value": true}. The
        // type is quoted here while the literal goes in as it stands, which is also what lets a
        // test pass a malformed value.
        Variables += (Index ? ", " : "") + Quoted(Name) +
                     ": {\"type\": " + Quoted(Cases[Index].Type) +
                     ", \"value\": " + Cases[Index].Literal + "}";
        // Outputs are listed in case order, so callers can match output and case by index.
        Outputs += (Index ? ", " : "") + Quoted(Name);
    }
    return "{\"variables\": {" + Variables + "}, \"nodes\": " + Nodes + ", \"outputs\": [" +
           Outputs + "]}";
}
} // namespace

TEST(GraphValuesTest, ValuesRenderInTheFormTheirLiteralsTake)
{
    // The cases with a separate rendering show where a value is normalised. 0.1 as a float prints
    // the digits of the nearest float, and 1e39 exceeds the float range and becomes infinity,
    // written as a string because JSON has no such number. A set drops the second "b" but keeps
    // first-seen order, a vector fills absent members with 0, and an FSJsonObject leaves out its
    // empty BoolArray yet keeps an empty JsonObject. Enumerators come back as short names, whether
    // given as a number or a qualified name.
    const std::vector<FValueCase> Cases = {
        {"bool", "true", nullptr},
        {"uint8", "255", nullptr},
        {"int32", "-2147483648", nullptr},
        {"int64", "9007199254740992", nullptr},
        {"float", "0.1", "0.10000000149011612"},
        {"float", "1e39", "\"Infinity\""},
        {"float", "\"-Infinity\"", nullptr},
        {"double", "0.1", "0.10000000000000001"},
        {"double", "\"NaN\"", nullptr},
        {"FString", "\"a\\u0000b\\n\"", nullptr},
        {"FName", "\"Lantern\"", nullptr},
        {"FText", "\"shown\"", nullptr},
        {"EJsonDataType", "2", "\"E_Bool\""},
        {"EJsonDataType", "\"EJsonDataType::E_Object\"", "\"E_Object\""},
        {"EJSONDirectoryType", "\"E_ad\"", nullptr},
        {"TArray<int32>", "[3,1,2]", nullptr},
        {"TSet<FString>", "[\"b\",\"a\",\"b\"]", "[\"b\",\"a\"]"},
        {"TMap<FString, float>", "{\"b\":1,\"A\":0.5}", nullptr},
        {"TMap<FString, TArray<bool>>", "{\"k\":[true,false]}", nullptr},
        {"FVector", "{\"Y\":2}", "{\"X\":0,\"Y\":2,\"Z\":0}"},
        {"FRotator", "{\"Pitch\":10,\"Yaw\":20,\"Roll\":30}", nullptr},
        {"FSJsonObject", "{}", nullptr},
        {"FSJsonObject",
         "{\"JsonObject\":{\"k\":[1,\"x\",null]},\"JsonArray\":[1,true,{}],"
         "\"ObjectArray\":[{\"StringArray\":[\"s\"]}],\"BoolArray\":[true],"
         "\"NumberArray\":[0.5,\"NaN\"],\"StringArray\":[\"z\"],\"PaddingPrefix\":\"p(\","
         "\"PaddingSuffix\":\")\"}",
         nullptr},
        {"FSJsonObject", "{\"PaddingSuffix\":\")\",\"BoolArray\":[],\"JsonObject\":{}}",
         "{\"JsonObject\":{},\"PaddingSuffix\":\")\"}"},
        {"TArray<FSJsonObject>", "[{},{\"NumberArray\":[0.1]}]",
         "[{},{\"NumberArray\":[0.10000000149011612]}]"},
    };
    TesselTest::FTempDir Dir;
    const FCommandResult Result = RunGraph(Dir, DeclareAll(Cases));
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    const auto Outputs = CondensedOutputs(Result);
    // Must stop the test on a mismatch, since the loops below index Outputs by case.
    ASSERT_EQ(Outputs.size(), Cases.size());
    for (size_t Index = 0; Index < Cases.size(); ++Index)
    {
        const FValueCase& Case = Cases[Index];
        EXPECT_EQ(Outputs[Index].second, Case.Rendered ? Case.Rendered : Case.Literal)
            << Case.Type << " " << Case.Literal;
    }

    // Fed back as literals, the renderings give themselves again.
    std::vector<FValueCase> FedBack;
    for (size_t Index = 0; Index < Cases.size(); ++Index)
    {
        // Points into the strings held by Outputs, which is const and outlives FedBack. The null
        // rendering is never read, as DeclareAll uses only the type and the literal.
        FedBack.push_back({Cases[Index].Type, Outputs[Index].second.c_str(), nullptr});
    }
    const FCommandResult Again = RunGraph(Dir, DeclareAll(FedBack));
    ASSERT_EQ(Again.ExitCode, 0) << Again.Stderr;
    // Names can be compared along with values because both graphs number their variables v0, v1...
    // in the same order.
    EXPECT_EQ(CondensedOutputs(Again), Outputs);
}

TEST(GraphValuesTest, LiteralsOfAnyTypeReachTheirPins)
{
    // Scalars travel as script literals, everything else (and text with a zero character) in a
    // temporary variable; either way the function sees the value.
    TesselTest::FTempDir Dir;
    const FCommandResult Result = RunGraph(Dir, R"({"nodes": [
        {"call": "MakeString", "in": {"Value": "a\u0000b"}, "out": {"ReturnValue": "zero"}},
        {"call": "MakeNumber", "in": {"Value": "-Infinity"}, "out": {"ReturnValue": "number"}},
        {"call": "AddMapNumber", "in": {"map": {"a": 1, "b": 2}, "Key": "B", "Value": 3},
         "out": {"ReturnValue": "map"}},
        {"call": "MakeMixedJSONArray",
         "in": {"oldJSONMixedArray": {"JsonArray": ["x"]}, "ChooseOneType": "E_Object",
                "Object": {"JsonObject": {"k": true}}},
         "out": {"ReturnValue": "mixed"}},
        {"call": "TransformToJsonObject",
         "in": {"transform": {"Translation": {"X": 5}}}, "out": {"ReturnValue": "transform"}}],
        "outputs": ["zero", "number", "map", "mixed", "transform"]})");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    EXPECT_EQ(CondensedOutputs(Result),
              (std::vector<std::pair<std::string, std::string>>{
                  {"zero", R"("a\u0000b")"},
                  {"number", R"("-Infinity")"},
                  {"map", R"({"a":1,"B":3})"},
                  {"mixed", R"({"JsonObject":{},"JsonArray":["x",{"k":true}]})"},
                  {"transform", R"({"JsonObject":{"Rotation":{"X":0,"Y":0,"Z":0,"W":1},)"
                                R"("Translation":{"X":5,"Y":0,"Z":0},)"
                                R"("Scale3D":{"X":1,"Y":1,"Z":1}}})"}}));
}

TEST(GraphValuesTest, LiteralsOfTheWrongFormAreRefused)
{
    // The range cases sit just past a limit: 2147483648 is one more than the largest int32, and
    // 9223372036854775808 is 2^63, one more than the largest int64, reported in floating-point
    // form.
    const struct
    {
        FValueCase Value;
        // The error text after the variable's name. It starts with '[' or '.' when the fault lies
        // inside the value, as a path to the offending element.
        const char* Message;
    } Cases[] = {
        {{"bool", "1", nullptr}, "expected a boolean, got a number"},
        {{"int32", "2147483648", nullptr}, "2147483648 is out of range for int32"},
        {{"uint8", "-1", nullptr}, "-1 is out of range for uint8"},
        {{"int64", "9223372036854775808", nullptr},
         "9.2233720368547758e+18 is out of range for "
         "int64"},
        {{"float", "\"inf\"", nullptr}, "expected a number, got a string"},
        {{"FString", "null", nullptr}, "expected a string, got null"},
        {{"EJsonDataType", "true", nullptr},
         "expected an enumerator name or number, got a "
         "boolean"},
        {{"TArray<int32>", "[1, \"2\"]", nullptr}, "[1]: expected an integer, got a string"},
        {{"TMap<FString, bool>", "[]", nullptr}, "expected an object, got an array"},
        {{"FVector", "{\"W\": 1}", nullptr}, "'W' is not a member of FVector"},
        {{"FSJsonObject", "{\"JsonObject\": [1]}", nullptr},
         ".JsonObject: expected an object, got an array"},
        {{"FSJsonObject", "{\"ObjectArray\": [{\"BoolArray\": [0]}]}", nullptr},
         ".ObjectArray[0].BoolArray[0]: expected a boolean, got a number"},
    };
    for (const auto& Case : Cases)
    {
        TesselTest::FTempDir Dir;
        // Each case gets a graph of its own, so the variable is always v0 and the error output
        // belongs to that case alone.
        const FCommandResult Result = RunGraph(Dir, DeclareAll({Case.Value}));
        EXPECT_EQ(Result.ExitCode, 2) << Case.Message;
        const std::string Place = "tessel: variable 'v0'";
        // A path joins the name directly, as in "tessel: variable 'v0'[1]: expected an integer,
        // got a string". Any other message is set off by ": ".
        const std::string Expected =
            Place + (Case.Message[0] == '[' || Case.Message[0] == '.' ? "" : ": ") + Case.Message +
            "\n";
        // Compares the whole error output, so an extra line or a missing newline fails too.
        EXPECT_EQ(Result.Stderr, Expected);
    }
}
