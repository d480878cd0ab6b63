// cmake --install: the installed tessel runs from any folder, finding its libraries through its
// relative RPATH and the plug-in module beside it.
#include "TesselCommandTestSupport.h"

#include <gtest/gtest.h>

using namespace TesselCommandTest;

TEST(InstallTest, TheInstalledCommandRunsFromAnywhere)
{
    TesselTest::FTempDir Prefix;
    const FCommandResult Install =
        RunTessel({"--install", TESSEL_BINARY_DIR, "--prefix", Prefix.Path().string()},
                  Prefix.Path(), {}, TESSEL_CMAKE_COMMAND);
    ASSERT_EQ(Install.ExitCode, 0) << Install.Stdout << Install.Stderr;
    // The engine's modules under lib/tessel/, where their names clash with nothing.
    for (const char* File :
         {"bin/tessel", "bin/libTessel.so", "bin/libTesselExtras.so", "lib/tessel/libCore.so",
          "lib/tessel/libJson.so", "lib/tessel/libCoreUObject.so", "lib/tessel/libEngine.so"})
    {
        EXPECT_TRUE(std::filesystem::exists(Prefix.Path() / File)) << File;
    }
    EXPECT_FALSE(std::filesystem::exists(Prefix.Path() / "lib/libCore.so"));
    for (const auto& Example : std::filesystem::directory_iterator(TESSEL_EXAMPLES_DIR))
    {
        EXPECT_TRUE(std::filesystem::exists(Prefix.Path() / "share/tessel/Examples" /
                                            Example.path().filename()))
            << Example.path();
    }
    // Nothing of the build tree is needed: the installed copy of the example runs from elsewhere
    // with no library path set.
    TesselTest::FTempDir Elsewhere;
    const std::string Installed = (Prefix.Path() / "bin/tessel").string();
    const FCommandResult Run =
        RunTessel({"run", (Prefix.Path() / "share/tessel/Examples/RoundTrip.json").string()},
                  Elsewhere.Path(), {"LD_LIBRARY_PATH="}, Installed);
    EXPECT_EQ(Run.ExitCode, 0) << Run.Stderr;
    EXPECT_EQ(Run.Stdout, RunTessel({}, Elsewhere.Path()).Stdout);
    // Alone, it runs the example and names the installed copy, which is there to run.
    const FCommandResult Alone = RunTessel({}, Elsewhere.Path(), {"LD_LIBRARY_PATH="}, Installed);
    EXPECT_EQ(Alone.ExitCode, 0) << Alone.Stderr;
    EXPECT_EQ(Alone.Stdout, Run.Stdout);
    const std::string Copy =
        std::filesystem::canonical(Prefix.Path() / "share/tessel/Examples/RoundTrip.json").string();
    EXPECT_NE(Alone.Stderr.find("'tessel run " + Copy + " --trace'"), std::string::npos)
        << Alone.Stderr;
    EXPECT_EQ(RunTessel({"functions"}, Elsewhere.Path(), {"LD_LIBRARY_PATH="}, Installed).Stdout,
              RunTessel({"functions"}, Elsewhere.Path()).Stdout);
}
