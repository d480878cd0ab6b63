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
    for (const char* File :
         {"bin/tessel", "bin/libTessel.so", "lib/libCore.so", "lib/libJson.so",
          "lib/libCoreUObject.so", "lib/libEngine.so", "share/tessel/Examples/RoundTrip.json"})
    {
        EXPECT_TRUE(std::filesystem::exists(Prefix.Path() / File)) << File;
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
    EXPECT_EQ(RunTessel({"functions"}, Elsewhere.Path(), {"LD_LIBRARY_PATH="}, Installed).Stdout,
              RunTessel({"functions"}, Elsewhere.Path()).Stdout);
}
