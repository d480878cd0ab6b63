// The public JSON Schema test suite, every file of drafts 2020-12 and 7 (required and optional):
// each group's schema is compiled once and each of its tests validated, quickly and with errors
// collected, which must agree. References to http://localhost:1234/ read the suite's remotes.

#include "Containers/StringConv.h"
#include "Dom/JsonObject.h"
#include "Misc/FileHelper.h"
#include "TesselJsonSchema.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Each suite case runs one draft folder: SuiteFiles lists the files, and RunFile puts every group
// through its own FJsonSchemaSet and adds the outcomes to one FTally. The verdict comes after the
// last file, so a run prints all its failures and not just the first. Required files must pass
// completely and optional ones up to a threshold. One loader serves the whole run and must outlive
// the sets that point to it. A reference is mapped to a local file by cutting off this prefix, so
// nothing goes over the network.
const FString RemotePrefix = TEXT("http://localhost:1234/");

/// Serves the suite's remotes for their URIs, as the suite's runner serves them.
class FRemotesLoader : public IJsonSchemaLoader
{
public:
    explicit FRemotesLoader(fs::path InFolder) : Folder(MoveTemp(InFolder)) {}

    // A URI outside the prefix is refused before OutText is touched; one inside it fails when
    // there is no such file.
    bool Load(const FString& Uri, FString& OutText) override
    {
        if (!Uri.StartsWith(RemotePrefix, ESearchCase::CaseSensitive))
        {
            return false;
        }
        // The prefix ends in a slash, so what is left is a relative path such as draft7/name.json.
        // That matters because joining a path that starts at a root would discard Folder.
        const fs::path File = Folder / TCHAR_TO_UTF8(*Uri.RightChop(RemotePrefix.Len()));
        return FFileHelper::LoadFileToString(OutText, *FString(File.string().c_str()));
    }

private:
    fs::path Folder;
};

struct FTally
{
    int32 Passed = 0;
    int32 Failed = 0;
    // Gains one line with every step of Failed, naming the file, the group and the test.
    std::vector<std::string> Failures;
};

/// Runs one suite file into Tally.
void RunFile(const fs::path& File, EJsonSchemaDraft Draft, bool bAssertFormats,
             FRemotesLoader& Loader, FTally& Tally)
{
    FString Text;
    // A fatal assertion only leaves this function, which has to return void for it. The test is
    // marked as failed and the caller goes on with the next file.
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FString(File.string().c_str())));
    FString Error;
    const TSharedPtr<FJsonValue> Groups = FJsonSchemaSet::ParseValue(Text, Error);
    ASSERT_TRUE(Groups.IsValid()) << File << ": " << TCHAR_TO_UTF8(*Error);
    for (const TSharedPtr<FJsonValue>& Group : Groups->AsArray())
    {
        const TSharedPtr<FJsonObject>& GroupObject = Group->AsObject();
        const FString Description = GroupObject->GetStringField(TEXT("description"));
        // A new set for each group, so that an identifier declared in one schema cannot satisfy a
        // reference in another.
        FJsonSchemaSet Set;
        Set.SetLoader(&Loader);
        FString CompileError;
        // Takes the raw value and not an object field, because a schema may also be plain true or
        // false.
        const bool bCompiled =
            Set.Compile(*GroupObject->Values.Find(TEXT("schema")), Draft, CompileError);
        // Runs even when the schema did not compile, so that each of its tests counts as failed
        // and the total stays the same.
        for (const TSharedPtr<FJsonValue>& Test : GroupObject->GetArrayField(TEXT("tests")))
        {
            const TSharedPtr<FJsonObject>& TestObject = Test->AsObject();
            const bool bExpected = TestObject->GetBoolField(TEXT("valid"));
            // May be a value of any kind, null included, so it is passed on without conversion.
            const TSharedPtr<FJsonValue> Data = *TestObject->Values.Find(TEXT("data"));
            bool bQuick = false;
            bool bReported = false;
            TArray<FSJsonSchemaError> Errors;
            if (bCompiled)
            {
                // Without an error list only the verdict is wanted.
                bQuick = Set.Validate(Data, bAssertFormats, nullptr);
                bReported = Set.Validate(Data, bAssertFormats, &Errors);
            }
            // Both runs must give the same verdict, and the error list must be empty exactly when
            // the data is valid. A wrong verdict and a disagreement each fail the test.
            const bool bConsistent = bQuick == bReported && (Errors.Num() == 0) == bReported;
            if (bCompiled && bQuick == bExpected && bConsistent)
            {
                ++Tally.Passed;
                continue;
            }
            ++Tally.Failed;
            // A compile error takes precedence in the text, since without a compiled schema the
            // comparison of the two runs means nothing.
            Tally.Failures.push_back(
                File.filename().string() + ": " + TCHAR_TO_UTF8(*Description) + " / " +
                TCHAR_TO_UTF8(*TestObject->GetStringField(TEXT("description"))) +
                (bCompiled ? (bConsistent ? "" : " (the two runs disagree)")
                           : std::string(" (not compiled: ") + TCHAR_TO_UTF8(*CompileError) + ")"));
        }
    }
}

/// The suite's files of one draft folder: the required ones, or those under optional/.
std::vector<fs::path> SuiteFiles(const fs::path& Folder, bool bOptional)
{
    std::vector<fs::path> Files;
    if (bOptional)
    {
        // Goes into subfolders, which brings in optional/format. The required branch looks at the
        // top level only and so leaves optional/ out.
        for (const auto& Entry : fs::recursive_directory_iterator(Folder / "optional"))
        {
            if (Entry.path().extension() == ".json")
            {
                Files.push_back(Entry.path());
            }
        }
    }
    else
    {
        for (const auto& Entry : fs::directory_iterator(Folder))
        {
            if (Entry.path().extension() == ".json")
            {
                Files.push_back(Entry.path());
            }
        }
    }
    // Directory iteration has no defined order; sorting makes the output the same from run to run.
    std::sort(Files.begin(), Files.end());
    return Files;
}

struct FSuiteCase
{
    // Becomes part of the test's name, where only letters, digits and underscores are allowed.
    const char* Name;
    const char* Folder;
    EJsonSchemaDraft Draft;
    bool bOptional;
};

class JsonSchemaSuite : public testing::TestWithParam<FSuiteCase>
{
};

TEST_P(JsonSchemaSuite, PassesItsTests)
{
    const fs::path Shared = TesselTest::SharedDir();
    const fs::path Suite = Shared / "jsonschema-suite";
    // An empty shared path must be caught by itself, because Suite would then be relative and
    // could match a folder in the working directory.
    if (Shared.empty() || !fs::is_directory(Suite))
    {
        GTEST_SKIP() << "the JSON Schema test suite is not in the shared folder";
    }
    const FSuiteCase& Case = GetParam();
    FRemotesLoader Loader(Suite / "remotes");
    FTally Tally;
    for (const fs::path& File : SuiteFiles(Suite / "tests" / Case.Folder, Case.bOptional))
    {
        // The format files test format as an assertion.
        const bool bAssertFormats = File.parent_path().filename() == "format";
        RunFile(File, Case.Draft, bAssertFormats, Loader, Tally);
    }
    const int32 Total = Tally.Passed + Tally.Failed;
    // The guard on Total avoids dividing by zero when no test was found; the check below then
    // reports that case.
    std::printf("%s: %d of %d tests pass (%.1f%%)\n", Case.Name, Tally.Passed, Total,
                Total ? 100.0 * Tally.Passed / Total : 0.0);
    for (const std::string& Failure : Tally.Failures)
    {
        std::printf("  failed: %s\n", Failure.c_str());
    }
    // Without this an empty folder would pass, since zero failures, or 0 >= 0, satisfies both
    // checks that follow.
    ASSERT_GT(Total, 0);
    if (Case.bOptional)
    {
        // Compares products to stay in whole numbers: of 200 tests, 190 give 19000 against 19000
        // and pass, while 189 give 18900 and fail.
        EXPECT_GE(Tally.Passed * 100, Total * 95) << "fewer than 95% of the optional tests pass";
    }
    else
    {
        EXPECT_EQ(Tally.Failed, 0);
    }
}

const FSuiteCase SuiteCases[] = {
    {"Draft2020Required", "draft2020-12", EJsonSchemaDraft::E_Draft2020_12, false},
    {"Draft2020Optional", "draft2020-12", EJsonSchemaDraft::E_Draft2020_12, true},
    {"Draft7Required", "draft7", EJsonSchemaDraft::E_Draft7, false},
    {"Draft7Optional", "draft7", EJsonSchemaDraft::E_Draft7, true}};

std::string SuiteCaseName(const testing::TestParamInfo<FSuiteCase>& Info)
{
    return Info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Drafts, JsonSchemaSuite, testing::ValuesIn(SuiteCases), SuiteCaseName);
} // namespace
