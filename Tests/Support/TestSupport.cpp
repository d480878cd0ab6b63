/*
 * Gives each test a temporary folder under a random name that is removed with the object, finds
 * the shared data folder, and reads files back as raw bytes without going through the file manager
 * under test.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace TesselTest
{
FTempDir::FTempDir()
{
    std::random_device Random;
    const std::filesystem::path Base = std::filesystem::temp_directory_path();
    for (;;)
    {
        std::filesystem::path Candidate =
            Base / ("tessel-test-" + std::to_string(Random()) + std::to_string(Random()));
        // False means that the name is already taken, and another is tried; other errors throw, so
        // the loop does not spin on them.
        if (std::filesystem::create_directory(Candidate))
        {
            Root = Candidate;
            return;
        }
    }
}

FTempDir::~FTempDir()
{
    std::error_code Ignored;
    // Tests may leave read-only folders behind; make them writable so removal succeeds.
    for (auto It = std::filesystem::recursive_directory_iterator(Root, Ignored);
         It != std::filesystem::recursive_directory_iterator(); It.increment(Ignored))
    {
        std::filesystem::permissions(It->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, Ignored);
    }
    std::filesystem::remove_all(Root, Ignored);
}

std::filesystem::path SharedDir()
{
    std::filesystem::path Dir;
    // A variable that is set but empty counts as unset.
    if (const char* FromEnv = std::getenv("TESSEL_SHARED_DIR"); FromEnv && *FromEnv)
    {
        Dir = FromEnv;
    }
    else
    {
        Dir = TESSEL_SHARED_DIR;
    }
    std::error_code Ignored;
    // The overload with an error code returns false for a missing folder instead of throwing.
    return std::filesystem::is_directory(Dir, Ignored) ? Dir : std::filesystem::path();
}

std::string ReadFileBytes(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Out;
    Out << In.rdbuf();
    return Out.str();
}
} // namespace TesselTest
