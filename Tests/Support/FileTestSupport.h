// Helpers for tests of file code: a file manager that passes every call to the manager installed
// before it and fails the ones it is told to (opening for writing, writing past a byte budget,
// flushing, closing, renaming; readers can claim a size, to reach limits without huge files), and
// small byte and folder helpers.
#pragma once

#include "Containers/Array.h"
#include "HAL/FileManager.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <tuple>
#include <vector>

namespace TesselTest
{
/// Installs itself for its lifetime and puts the previous manager back when it goes away.
class FFaultyFileManager final : public IFileManager
{
public:
    FFaultyFileManager();
    ~FFaultyFileManager() override;
    FFaultyFileManager(const FFaultyFileManager&) = delete;
    FFaultyFileManager& operator=(const FFaultyFileManager&) = delete;

    /// CreateFileWriter and CreateTemporaryWriter return null.
    bool bFailOpenWrite = false;
    /// A writer stores this many bytes in all (the rest of a larger write is cut off) and then
    /// reports an error; negative means no limit.
    int64 WriteBudget = -1;
    /// Flush reports an error.
    bool bFailFlush = false;
    /// Close of a writer reports an error after closing the real file.
    bool bFailClose = false;
    /// Move fails without touching either file.
    bool bFailMove = false;
    /// Move reports success but removes Src instead: a save the system claims and then loses.
    bool bLoseMovedFile = false;
    /// Readers report this TotalSize instead of the real one; negative means the real one.
    int64 ReportedReadSize = -1;
    /// Runs first in every Move: a test can look at the files there, or stop the process.
    std::function<void()> BeforeMove;

    FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags) override;
    FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags) override;
    bool ResolveSaveTarget(const TCHAR* Filename, FString& OutTarget) override;
    FArchive* CreateTemporaryWriter(const TCHAR* Target, FString& OutTemporary) override;
    bool Delete(const TCHAR* Filename) override;
    bool Move(const TCHAR* Dest, const TCHAR* Src) override;
    bool FileExists(const TCHAR* Filename) override;
    bool DirectoryExists(const TCHAR* Directory) override;

private:
    IFileManager& Inner;
};

/// Makes Dir the current directory until the object goes away.
class FScopedCurrentDir
{
public:
    explicit FScopedCurrentDir(const std::filesystem::path& Dir);
    ~FScopedCurrentDir();
    FScopedCurrentDir(const FScopedCurrentDir&) = delete;
    FScopedCurrentDir& operator=(const FScopedCurrentDir&) = delete;

private:
    std::filesystem::path Previous;
};

/// The names in Dir, sorted: what a failed save must not have added to.
std::vector<std::string> NamesIn(const std::filesystem::path& Dir);

/// Makes in Dir what a save must never replace: a pipe, a socket, a device node with the null
/// device's numbers (only where the process may make one) and a link to the pipe. Returns their
/// names; "device" is among them when it could be made.
std::vector<std::string> MakeSpecialFiles(const std::filesystem::path& Dir);

/// What lstat tells of Path in the fields a save must leave as they are: inode, type and mode,
/// device numbers, owner and group.
std::tuple<ino_t, mode_t, dev_t, uid_t, gid_t> Identity(const std::filesystem::path& Path);

/// Creates or replaces the file with exactly these bytes.
void WriteFileBytes(const std::filesystem::path& Path, const std::string& Bytes);

/// The bytes of Text as an array.
TArray<uint8> BytesOf(const std::string& Text);
} // namespace TesselTest
