// tessel docs: the reference it writes, read back as text and shown in a real browser (Debian's
// chromium, headless), which must draw every node picture with a size and run the page's script
// without an error.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace TesselCommandTest;

namespace
{
/// The number of functions the catalogue registers, from `tessel functions --json`.
int CountRegisteredFunctions()
{
    TesselTest::FTempDir Dir;
    const TSharedPtr<FJsonObject> Document =
        ParseJson(RunTessel({"functions", "--json"}, Dir.Path()).Stdout);
    return Document ? Document->GetArrayField(TEXT("functions")).Num() : -1;
}

size_t CountOccurrences(const std::string& Text, const std::string& Part)
{
    size_t Count = 0;
    for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
    {
        ++Count;
    }
    return Count;
}

/// chromium (or chromium-browser) from TESSEL_CHROMIUM or the PATH; empty when there is none.
std::string FindChromium()
{
    if (const char* Named = std::getenv("TESSEL_CHROMIUM"))
    {
        return Named;
    }
    std::istringstream Path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string Dir; std::getline(Path, Dir, ':');)
    {
        for (const char* Name : {"chromium", "chromium-browser"})
        {
            const std::filesystem::path Candidate = std::filesystem::path(Dir) / Name;
            if (access(Candidate.c_str(), X_OK) == 0)
            {
                return Candidate.string();
            }
        }
    }
    return {};
}

/// Headless chromium on the page with a fresh profile, then Options.
FCommandResult RunChromium(const std::string& Chromium, const TesselTest::FTempDir& Dir,
                           const std::vector<std::string>& Options)
{
    std::vector<std::string> Args{"--headless",
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--user-data-dir=" + (Dir.Path() / "profile").string()};
    // Its sandbox cannot start as root, which is how CI runs.
    if (geteuid() == 0)
    {
        Args.push_back("--no-sandbox");
    }
    Args.insert(Args.end(), Options.begin(), Options.end());
    return RunTessel(Args, Dir.Path(), {}, Chromium);
}
} // namespace

TEST(DocsTest, TheReferenceShowsEveryRegisteredFunctionEnumAndFailure)
{
    TesselTest::FTempDir Dir;
    const FCommandResult Result = RunTessel({"docs", "out/reference"}, Dir.Path());
    ASSERT_EQ(Result.ExitCode, 0) << Result.Stderr;
    EXPECT_EQ(Result.Stdout, "");
    EXPECT_EQ(Result.Stderr, "");
    const std::string Page = TesselTest::ReadFileBytes(Dir.Path() / "out/reference/index.html");
    const int Registered = CountRegisteredFunctions();
    EXPECT_GE(Registered, 37);
    EXPECT_EQ(CountOccurrences(Page, "<section class=\"function\""), size_t(Registered));
    EXPECT_EQ(CountOccurrences(Page, "<svg class=\"node\""), size_t(Registered));
    const char* Expected[] = {
        // A callable node's title, its exec pins, an input's default beside it.
        "<text x=\"28\" y=\"21\" class=\"title\">Json Object To String</text>",
        "<section class=\"function\" id=\"MakeBool\" data-library=\"TesselBPLibrary\">",
        "<p class=\"facts\">pure function of <code>TesselBPLibrary</code>, category "
        "<code>JSON|Make</code></p>",
        "<td><code>removeLineBreaks</code></td><td><code>bool</code></td><td>in</td><td><code>"
        "true</code></td>",
        // The tooltip's text for the node, each @param line beside its pin.
        "<pre class=\"tooltip\">Create a JSON String from a JSON Object.</pre>",
        "<tr><td><code>mainObject</code></td><td><a "
        "href=\"#FSJsonObject\"><code>FSJsonObject</code>"
        "</a></td><td>in</td><td>every member at its default</td><td>JSON Object</td></tr>",
        // A default the registration leaves to the type shows the type's value, as the node does.
        "<tr><td><code>addPadding</code></td><td><code>bool</code></td><td>in</td><td><code>"
        "false</code></td>",
        // The extras' types, enums reached through a struct's members included.
        "<section class=\"enum\" id=\"EJsonFieldAction\">",
        "<section class=\"enum\" id=\"EJsonFillPolicy\">",
        "<section class=\"enum\" id=\"EJsonValueKind\">",
        "<section class=\"struct\" id=\"FSJsonFieldReport\">",
        "<input type=\"search\" id=\"search\"",
        "<p class=\"back\"><a href=\"#\">",
        "<p id=\"page-check\" hidden></p>",
        "<tr><td><code>E_ad</code></td><td>1</td><td>Absolute directory</td></tr>",
        "<tr><td><code>E_Object</code></td><td>3</td><td>Object</td></tr>",
        "<li><code>LogTemp: Error: Tessel: File not found: &lt;resolved path&gt;</code></li>",
        "category none (the graph editor offers no node for it)",
    };
    for (const char* Part : Expected)
    {
        EXPECT_NE(Page.find(Part), std::string::npos) << Part;
    }
    EXPECT_EQ(Page.find("(the type's default)"), std::string::npos);
    EXPECT_EQ(Page.find("@param"), std::string::npos);
    // The editor's inline editors: a ticked check box for removeLineBreaks, a drop-down with the
    // display name of an enum pin's first enumerator.
    EXPECT_NE(Page.find("Game directory \xE2\x96\xBE</text>"), std::string::npos);

    // A folder that cannot be made, or a file where the folder should be: exit 1 with the
    // system's reason.
    std::ofstream(Dir.Path() / "file") << "x";
    const struct
    {
        const char* OutputDir;
        const char* Message;
    } Refused[] = {
        {"file", "tessel: cannot make the directory 'file': Not a directory\n"},
        {"file/reference", "tessel: cannot make the directory 'file/reference': Not a directory\n"},
        {"/proc/nope",
         "tessel: cannot make the directory '/proc/nope': No such file or directory\n"},
    };
    for (const auto& Case : Refused)
    {
        const FCommandResult Blocked = RunTessel({"docs", Case.OutputDir}, Dir.Path());
        EXPECT_EQ(Blocked.ExitCode, 1);
        EXPECT_EQ(Blocked.Stderr, Case.Message);
        EXPECT_EQ(Blocked.Stdout, "");
    }
    // A page where a folder is cannot be replaced, and is left alone.
    std::filesystem::create_directories(Dir.Path() / "taken" / "index.html" / "inside");
    const FCommandResult Taken = RunTessel({"docs", "taken"}, Dir.Path());
    EXPECT_EQ(Taken.ExitCode, 1);
    EXPECT_EQ(Taken.Stderr.rfind("tessel: cannot write 'taken/index.html': ", 0), 0u)
        << Taken.Stderr;
    EXPECT_TRUE(std::filesystem::is_directory(Dir.Path() / "taken" / "index.html" / "inside"));
}

TEST(DocsTest, ABrowserDrawsEveryNodePictureWithoutAScriptError)
{
    const std::string Chromium = FindChromium();
    if (Chromium.empty())
    {
        if (std::getenv("TESSEL_REQUIRE_BROWSER"))
        {
            FAIL() << "TESSEL_REQUIRE_BROWSER is set but there is no chromium on the PATH";
        }
        GTEST_SKIP() << "no chromium on the PATH (Debian's chromium package; .ci/run installs it)";
    }
    TesselTest::FTempDir Dir;
    ASSERT_EQ(RunTessel({"docs", "docs"}, Dir.Path()).ExitCode, 0);
    const std::string Url = "file://" + (Dir.Path() / "docs/index.html").string();

    const auto Start = std::chrono::steady_clock::now();
    const FCommandResult Dom = RunChromium(Chromium, Dir, {"--dump-dom", Url});
    ASSERT_EQ(Dom.ExitCode, 0) << Dom.Stderr;
    EXPECT_EQ(Dom.Stdout.find("data-script-error=\""), std::string::npos) << Dom.Stdout;
    const int Registered = CountRegisteredFunctions();
    EXPECT_GE(Registered, 37);
    // The figures are for tests, on an element nobody sees.
    const std::string Check = "<p id=\"page-check\" hidden=\"\" data-listed=\"" +
                              std::to_string(Registered) + "\" data-drawn=\"" +
                              std::to_string(Registered) + "\">";
    EXPECT_NE(Dom.Stdout.find(Check), std::string::npos)
        << Dom.Stdout.substr(std::min(Dom.Stdout.find("<p id=\"page-check\""), Dom.Stdout.size()));

    // One category alone, with its way back to the whole page.
    const FCommandResult Category = RunChromium(Chromium, Dir, {"--dump-dom", Url + "#JSON-File"});
    ASSERT_EQ(Category.ExitCode, 0) << Category.Stderr;
    EXPECT_NE(Category.Stdout.find("<nav hidden=\"\">"), std::string::npos);
    const size_t Shown = Category.Stdout.find("<div class=\"category\" id=\"JSON-File\">");
    ASSERT_NE(Shown, std::string::npos);
    EXPECT_EQ(Category.Stdout.find("<p class=\"back\"><a href=\"#\">", Shown),
              Category.Stdout.find("<p class=\"back\">", Shown));
    // A search shows the functions whose name or text holds the words.
    const FCommandResult Search = RunChromium(Chromium, Dir, {"--dump-dom", Url + "?q=makebool"});
    ASSERT_EQ(Search.ExitCode, 0) << Search.Stderr;
    EXPECT_NE(Search.Stdout.find("id=\"MakeBool\" data-library=\"TesselBPLibrary\">"),
              std::string::npos);
    EXPECT_NE(Search.Stdout.find("id=\"MakeString\" data-library=\"TesselBPLibrary\" hidden=\"\">"),
              std::string::npos);
    EXPECT_EQ(Search.Stdout.find("data-script-error=\""), std::string::npos);

    // One category alone, as the README shows it.
    const std::filesystem::path Shot = Dir.Path() / "category.png";
    const FCommandResult Screenshot =
        RunChromium(Chromium, Dir,
                    {"--hide-scrollbars", "--window-size=1000,1000",
                     "--screenshot=" + Shot.string(), Url + "#JSON-File"});
    EXPECT_EQ(Screenshot.ExitCode, 0) << Screenshot.Stderr;
    const std::string Png = TesselTest::ReadFileBytes(Shot);
    EXPECT_EQ(Png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_GT(Png.size(), 10000u);
    // The page reports a script error the way the check above reads it.
    std::string Broken = TesselTest::ReadFileBytes(Dir.Path() / "docs/index.html");
    Broken.insert(Broken.rfind("</body>"), "<script>notAFunction();</script>");
    std::ofstream(Dir.Path() / "docs/broken.html", std::ios::binary) << Broken;
    const FCommandResult BrokenDom = RunChromium(
        Chromium, Dir, {"--dump-dom", "file://" + (Dir.Path() / "docs/broken.html").string()});
    EXPECT_NE(BrokenDom.Stdout.find("data-script-error=\"Uncaught ReferenceError: notAFunction"),
              std::string::npos)
        << BrokenDom.Stdout.substr(0, 300);
    std::printf("browser step: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
}
