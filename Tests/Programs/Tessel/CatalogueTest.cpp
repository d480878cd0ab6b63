// tessel functions: the catalogue read back from the registration, as JSON and as text.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace TesselCommandTest;

namespace
{
// Gives the string as a JSON literal, quotes included: MakeBool comes back as "MakeBool" with its
// quotes. That is why the map keys and expected names in these tests carry escaped quotes.
std::string Text(const FString& Value)
{
    return Condensed(MakeShared<FJsonValueString>(Value));
}

/// The entries of `tessel functions --json`, in order; none (and a failure) when it fails.
std::vector<TSharedPtr<FJsonObject>> ListedFunctions(const TesselTest::FTempDir& Dir)
{
    const FCommandResult Result = RunTessel({"functions", "--json"}, Dir.Path());
    const TSharedPtr<FJsonObject> Document = ParseJson(Result.Stdout);
    std::vector<TSharedPtr<FJsonObject>> Functions;
    // A non-zero exit code and output that does not parse are treated alike. ADD_FAILURE is used
    // because the fatal ASSERT macros need a function returning void; the caller goes on with an
    // empty list and the command's error text is in the report.
    if (Result.ExitCode != 0 || !Document)
    {
        ADD_FAILURE() << Result.Stderr;
        return Functions;
    }
    for (const TSharedPtr<FJsonValue>& Value : Document->GetArrayField(TEXT("functions")))
    {
        Functions.push_back(Value->AsObject());
    }
    return Functions;
}

/// name:type:direction:const:default per parameter, in order.
std::vector<std::string> DescribeParams(const FJsonObject& Function)
{
    std::vector<std::string> Params;
    for (const TSharedPtr<FJsonValue>& Value : Function.GetArrayField(TEXT("params")))
    {
        const FJsonObject& Param = *Value->AsObject();
        // The fields are joined as condensed JSON, so strings keep their quotes while booleans and
        // null have none. The removeLineBreaks pin becomes
        // "removeLineBreaks":"bool":"in":false:"true", which shows that its default is the string
        // "true" and its const field a real boolean.
        Params.push_back(Condensed(Param.TryGetField(TEXT("name"))) + ":" +
                         Condensed(Param.TryGetField(TEXT("type"))) + ":" +
                         Condensed(Param.TryGetField(TEXT("direction"))) + ":" +
                         Condensed(Param.TryGetField(TEXT("const"))) + ":" +
                         Condensed(Param.TryGetField(TEXT("default"))));
    }
    return Params;
}
} // namespace

TEST(CatalogueTest, JsonListsEveryFunctionWithItsPins)
{
    TesselTest::FTempDir Dir;
    // Keyed by the quoted name. Two entries with one name would share a slot, so the size check
    // below would come out short.
    std::map<std::string, TSharedPtr<FJsonObject>> ByName;
    int NumPure = 0;
    int NumCallable = 0;
    for (const TSharedPtr<FJsonObject>& Function : ListedFunctions(Dir))
    {
        ASSERT_TRUE(Function);
        // The extras' library is listed too; its own test below counts it.
        if (Function->GetStringField(TEXT("library")) != TEXT("TesselBPLibrary"))
        {
            continue;
        }
        ByName[Text(Function->GetStringField(TEXT("name")))] = Function;
        // A bool adds 0 or 1, which makes these sums counts of the entries whose field is true.
        NumPure += Function->GetBoolField(TEXT("pure"));
        NumCallable += Function->GetBoolField(TEXT("callable"));
        EXPECT_TRUE(Function->HasTypedField<EJson::Array>(TEXT("flags")));
        EXPECT_TRUE(Function->HasTypedField<EJson::Object>(TEXT("metadata")));
    }
    // 37 functions with 36 callable leaves exactly one that is not, and the check on
    // getTesselBPLibrary further down shows which one it is.
    EXPECT_EQ(ByName.size(), 37u);
    EXPECT_EQ(NumPure, 15);
    EXPECT_EQ(NumCallable, 36);

    // A row holds the complete pin list in order, the return value last where there is one. The
    // vectors are compared whole, so a missing, extra or moved pin fails the row. Raw string
    // literals keep the JSON quotes readable.
    const struct
    {
        const char* Function;
        std::vector<std::string> Params;
    } Cases[] = {
        {"JsonObjectToString",
         {R"("successful":"bool":"out":false:null)",
          R"("mainObject":"FSJsonObject":"in":false:null)",
          R"("removeLineBreaks":"bool":"in":false:"true")",
          R"("addPadding":"bool":"in":false:"false")",
          R"("ReturnValue":"FString":"return":false:null)"}},
        {"BreakMixedJSONArray",
         {R"("index":"int32":"in":true:null)", R"("JSONObject":"FSJsonObject":"in":true:null)",
          R"("lastIndex":"int32":"out":false:null)", R"("type":"EJsonDataType":"out":false:null)",
          R"("Object":"FSJsonObject":"out":false:null)", R"("Bool":"bool":"out":false:null)",
          R"("Number":"float":"out":false:null)", R"("String":"FString":"out":false:null)"}},
        {"AddMapNumber",
         {R"("map":"TMap<FString, float>":"in":false:null)", R"("Key":"FString":"in":false:null)",
          R"("Value":"float":"in":false:null)",
          R"("ReturnValue":"TMap<FString, float>":"return":false:null)"}},
        {"fileToBase64String",
         {R"("directoryType":"EJSONDirectoryType":"in":false:null)",
          R"("filePath":"FString":"in":false:null)", R"("base64String":"FString":"out":false:null)",
          R"("fileName":"FString":"out":false:null)"}},
        {"readBytesFromFile",
         {R"("directoryType":"EJSONDirectoryType":"in":false:null)",
          R"("filePath":"FString":"in":false:null)",
          R"("bytes":"TArray<uint8>":"out":false:null)"}},
        {"StructToJsonObject",
         {R"("Struct":"UStruct*":"in":false:null)",
          R"("ReturnValue":"FSJsonObject":"return":false:null)"}},
        {"getTesselBPLibrary", {R"("ReturnValue":"UTesselBPLibrary*":"return":false:null)"}},
        // Pin names keep their own spelling where another name differs only in letter case.
        {"JsonStringToObject",
         {R"("JSON":"FString":"in":false:null)", R"("removeAndSavePadding":"bool":"in":false:null)",
          R"("successful":"bool":"out":false:null)",
          R"("ReturnValue":"FSJsonObject":"return":false:null)"}},
        {"FillStructWithJson",
         {R"("structID":"FString":"in":false:null)", R"("json":"FSJsonObject":"in":false:null)"}},
        {"VectorToJsonObject",
         {R"("vector":"FVector":"in":false:null)",
          R"("ReturnValue":"FSJsonObject":"return":false:null)"}},
    };
    for (const auto& Case : Cases)
    {
        // The quotes are added to match the keys that Text produced.
        const std::string Key = std::string("\"") + Case.Function + "\"";
        // Checked first because operator[] on a missing key would insert a null pointer, which the
        // next line would dereference.
        ASSERT_TRUE(ByName.count(Key)) << Case.Function;
        EXPECT_EQ(DescribeParams(*ByName[Key]), Case.Params) << Case.Function;
    }

    // This function has a row in the table above, so its entry is known to exist by now.
    const FJsonObject& Library = *ByName["\"getTesselBPLibrary\""];
    // A function without a category has null here, and the text listing puts it under its "no
    // category" heading.
    EXPECT_EQ(Condensed(Library.TryGetField(TEXT("category"))), "null");
    EXPECT_FALSE(Library.GetBoolField(TEXT("callable")));
    const FJsonObject& Prepare = *ByName["\"PrepareStructToFillItWithJson\""];
    EXPECT_EQ(Condensed(Prepare.TryGetField(TEXT("category"))), "\"JSON\"");
    // The whole array is compared in condensed form, so the order of the flags counts as well as
    // their names.
    EXPECT_EQ(Condensed(Prepare.TryGetField(TEXT("flags"))),
              R"(["Final","Native","Static","Public","BlueprintCallable"])");
    // In Unreal, CustomStructureParam names the parameter that accepts any struct, and CustomThunk
    // marks a function whose script glue is written by hand.
    const TSharedPtr<FJsonObject>& MetaData = Prepare.GetObjectField(TEXT("metadata"));
    EXPECT_EQ(Text(MetaData->GetStringField(TEXT("CustomStructureParam"))), "\"Struct\"");
    EXPECT_EQ(Text(MetaData->GetStringField(TEXT("CustomThunk"))), "\"true\"");
}

TEST(CatalogueTest, TextListsFunctionsByCategoryWithPinsAndTooltips)
{
    TesselTest::FTempDir Dir;
    const FCommandResult Result = RunTessel({"functions"}, Dir.Path());
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    const std::string& Listing = Result.Stdout;
    // The newlines at both ends make the heading a whole line. A deeper category such as
    // JSON|File|Other would not match, nor would text that merely ends in JSON|File.
    const size_t File = Listing.find("\nJSON|File\n");
    const size_t Make = Listing.find("\nJSON|Make\n");
    // npos is the largest size_t, so without these checks a missing Make heading would still
    // satisfy the order test below.
    ASSERT_NE(File, std::string::npos);
    ASSERT_NE(Make, std::string::npos);
    EXPECT_LT(File, Make);
    // The literals join into one string, so the pins and the tooltip must follow the function's
    // name without a gap and in this order. Tooltip lines start with a bar.
    EXPECT_NE(Listing.find("  fileToBase64String (callable)\n"
                           "    in     directoryType: EJSONDirectoryType\n"
                           "    in     filePath: FString\n"
                           "    out    base64String: FString\n"
                           "    out    fileName: FString\n"
                           "    | File helper\n"),
              std::string::npos)
        << Listing;
    // The text shows a default after an equals sign and without the quotes it has in the JSON.
    EXPECT_NE(Listing.find("    in     removeLineBreaks: bool = true\n"), std::string::npos);
    EXPECT_NE(Listing.find("  MakeBool (pure)\n"), std::string::npos);
    // Heading and name are searched for as one string, so the function must come directly under
    // the heading. Its tag is native, not callable or pure.
    EXPECT_NE(Listing.find("(no category: not offered to graphs)\n  getTesselBPLibrary (native)\n"),
              std::string::npos);
}

TEST(CatalogueTest, TheExtrasFollowTheMainLibraryEachFunctionNamingItsLibrary)
{
    TesselTest::FTempDir Dir;
    // Keeps the library of every entry in listing order, since the checks below go by position,
    // while Extras is looked up by name.
    std::vector<std::string> Libraries;
    std::map<std::string, TSharedPtr<FJsonObject>> Extras;
    for (const TSharedPtr<FJsonObject>& Function : ListedFunctions(Dir))
    {
        Libraries.push_back(Text(Function->GetStringField(TEXT("library"))));
        if (Libraries.back() == "\"TesselExtrasBPLibrary\"")
        {
            Extras[Text(Function->GetStringField(TEXT("name")))] = Function;
        }
    }
    // The plug-in's 37, the extras, then the four asynchronous nodes.
    ASSERT_GT(Libraries.size(), 41u);
    // The size check above keeps begin() + 37 and end() - 4 inside the list and in that order,
    // with at least one entry between them.
    EXPECT_EQ(std::count(Libraries.begin(), Libraries.begin() + 37, "\"TesselBPLibrary\""), 37);
    // 41 is the 37 at the front plus the 4 at the end. With 22 extras the list has 63 entries, and
    // 63 - 41 = 22 must all name the extras' library; one from elsewhere makes the count fall
    // short.
    EXPECT_EQ(std::count(Libraries.begin() + 37, Libraries.end() - 4, "\"TesselExtrasBPLibrary\""),
              static_cast<std::ptrdiff_t>(Libraries.size() - 41));
    // The last four are compared in order: the request node first, then the three of the async
    // task.
    EXPECT_EQ(std::vector<std::string>(Libraries.end() - 4, Libraries.end()),
              (std::vector<std::string>{"\"TesselJsonRequest\"", "\"TesselJsonAsyncTask\"",
                                        "\"TesselJsonAsyncTask\"", "\"TesselJsonAsyncTask\""}));
    // The map counts distinct names, so a repeated name among the extras would show up here.
    EXPECT_EQ(Extras.size(), 22u);
    ASSERT_TRUE(Extras.count("\"FillStructWithJsonChecked\""));
    // The out pin Report comes after the inputs and before the return value, and its type is
    // written with the array's element type.
    EXPECT_EQ(DescribeParams(*Extras["\"FillStructWithJsonChecked\""]),
              (std::vector<std::string>{R"("structID":"FString":"in":false:null)",
                                        R"("json":"FSJsonObject":"in":false:null)",
                                        R"("Policy":"EJsonFillPolicy":"in":false:null)",
                                        R"("bReportFilled":"bool":"in":false:null)",
                                        R"("Report":"TArray<FSJsonFieldReport>":"out":false:null)",
                                        R"("ReturnValue":"bool":"return":false:null)"}));
    EXPECT_EQ(Condensed(Extras["\"FindJsonValue\""]->TryGetField(TEXT("category"))),
              "\"JSON|Extras|Pointer\"");

    const FCommandResult Listing = RunTessel({"functions"}, Dir.Path());
    ASSERT_EQ(Listing.ExitCode, 0) << Listing.Stderr;
    // In the text each function ends with its library.
    EXPECT_NE(Listing.Stdout.find("JSON|Extras|Patch\n  MergeJsonPatch (callable)\n"),
              std::string::npos);
    // The library line comes right after the last line of the tooltip.
    EXPECT_NE(Listing.Stdout.find("removes the field.\n    library TesselExtrasBPLibrary\n"),
              std::string::npos);
    // With no tooltip in between, the library line follows the pins directly.
    EXPECT_NE(Listing.Stdout.find("  getTesselBPLibrary (native)\n"
                                  "    return ReturnValue: UTesselBPLibrary*\n"
                                  "    library TesselBPLibrary\n"),
              std::string::npos);
}
