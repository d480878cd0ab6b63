// Helpers shared by the test suites: fresh temporary folders and the shared data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

/// Skips a test that pins what the default stand-in does where the engine-faithful one (the
/// TESSEL_ENGINE_FAITHFUL build) behaves as the engine does instead.
#define SKIP_IF_ENGINE_FAITHFUL()                                                                  \
    do                                                                                             \
    {                                                                                              \
        if (TESSEL_ENGINE_FAITHFUL)                                                                \
        {                                                                                          \
            GTEST_SKIP() << "the engine-faithful stand-in behaves as the engine does here";        \
        }                                                                                          \
    } while (0)

namespace TesselTest
{
/// A new empty folder under the system's temporary folder, removed with everything in it when the
/// object goes away.
class FTempDir
{
public:
    FTempDir();
    ~FTempDir();
    FTempDir(const FTempDir&) = delete;
    FTempDir& operator=(const FTempDir&) = delete;

    const std::filesystem::path& Path() const { return Root; }

private:
    std::filesystem::path Root;
};

/// The folder with the public conformance suites and benchmark documents (the TESSEL_SHARED_DIR
/// environment variable, else the folder configured at build time); empty when it is not there.
std::filesystem::path SharedDir();

/// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& Path);
} // namespace TesselTest
