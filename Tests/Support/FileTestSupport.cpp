/*
 * Fakes file failures for tests by standing in front of the installed file manager, and makes the
 * files and folders such tests need. The faulty manager installs itself and forwards calls to the
 * manager before it. Archives it opens are wrapped in one that looks up the manager's settings
 * during each operation, so a test can change them while a file is open, and the manager must
 * outlive its archives. The other helpers act on the file system directly, untouched by the
 * faults.
 */
#include "FileTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace TesselTest
{
namespace
{
/// Wraps an archive of the inner manager and injects the manager's faults into it.
class FFaultyArchive final : public FArchive
{
public:
    FFaultyArchive(FArchive* InInner, const FFaultyFileManager& InFaults, bool bInWriter)
        : Inner(InInner), Faults(InFaults), bWriter(bInWriter)
    {
    }

    void Serialize(void* V, int64 Length) override
    {
        int64 Allowed = Length;
        if (bWriter && Faults.WriteBudget >= 0)
        {
            // A write past the budget is cut, not refused: with WriteBudget 2, a first write of 10
            // bytes stores 2 and sets the error, and a later one is clamped to 0 bytes.
            Allowed = std::clamp<int64>(Faults.WriteBudget - Written, 0, Length);
        }
        Inner->Serialize(V, Allowed);
        Written += Allowed;
        // The inner archive keeps its own error flag, which the caller cannot see, so it is
        // carried over to this one.
        if (Allowed < Length || Inner->IsError())
        {
            SetError();
        }
    }

    int64 TotalSize() override
    {
        return !bWriter && Faults.ReportedReadSize >= 0 ? Faults.ReportedReadSize
                                                        : Inner->TotalSize();
    }

    void Flush() override
    {
        Inner->Flush();
        if ((bWriter && Faults.bFailFlush) || Inner->IsError())
        {
            SetError();
        }
    }

    bool Close() override
    {
        // The inner archive is closed first, so the real file is closed even when the failure is
        // faked. The result also covers earlier errors: after a cut write Close returns false.
        if (!Inner->Close() || (bWriter && Faults.bFailClose))
        {
            SetError();
        }
        return !ArIsError;
    }

private:
    std::unique_ptr<FArchive> Inner;
    const FFaultyFileManager& Faults;
    const bool bWriter;
    int64 Written = 0;
};
/// The writer Open gives, with the manager's faults, unless opening is to fail.
template <typename OpenType>
FArchive* OpenWriter(const FFaultyFileManager& Faults, OpenType Open)
{
    // Tested before Open runs, so a refused writer leaves no new file behind.
    if (Faults.bFailOpenWrite)
    {
        return nullptr;
    }
    FArchive* Writer = Open();
    return Writer ? new FFaultyArchive(Writer, Faults, true) : nullptr;
}
} // namespace

// Inner is bound before this object is installed; afterwards Get() would return this object and
// each call would forward to itself.
FFaultyFileManager::FFaultyFileManager() : Inner(IFileManager::Get())
{
    IFileManager::SetForTesting(this);
}

FFaultyFileManager::~FFaultyFileManager()
{
    IFileManager::SetForTesting(&Inner);
}

FArchive* FFaultyFileManager::CreateFileReader(const TCHAR* Filename, uint32 ReadFlags)
{
    FArchive* Reader = Inner.CreateFileReader(Filename, ReadFlags);
    return Reader ? new FFaultyArchive(Reader, *this, false) : nullptr;
}

FArchive* FFaultyFileManager::CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags)
{
    return OpenWriter(*this, [&] { return Inner.CreateFileWriter(Filename, WriteFlags); });
}

bool FFaultyFileManager::ResolveSaveTarget(const TCHAR* Filename, FString& OutTarget)
{
    return Inner.ResolveSaveTarget(Filename, OutTarget);
}

FArchive* FFaultyFileManager::CreateTemporaryWriter(const TCHAR* Target, FString& OutTemporary)
{
    return OpenWriter(*this, [&] { return Inner.CreateTemporaryWriter(Target, OutTemporary); });
}

bool FFaultyFileManager::Delete(const TCHAR* Filename)
{
    return Inner.Delete(Filename);
}

// BeforeMove runs even if the move is then made to fail. Losing the file takes precedence over
// bFailMove and leaves Dest alone; success is reported only if Src could be deleted.
bool FFaultyFileManager::Move(const TCHAR* Dest, const TCHAR* Src)
{
    if (BeforeMove)
    {
        BeforeMove();
    }
    if (bLoseMovedFile)
    {
        return Inner.Delete(Src);
    }
    return !bFailMove && Inner.Move(Dest, Src);
}

bool FFaultyFileManager::FileExists(const TCHAR* Filename)
{
    return Inner.FileExists(Filename);
}

bool FFaultyFileManager::DirectoryExists(const TCHAR* Directory)
{
    return Inner.DirectoryExists(Directory);
}

FScopedCurrentDir::FScopedCurrentDir(const std::filesystem::path& Dir)
    : Previous(std::filesystem::current_path())
{
    std::filesystem::current_path(Dir);
}

FScopedCurrentDir::~FScopedCurrentDir()
{
    std::filesystem::current_path(Previous);
}

std::vector<std::string> NamesIn(const std::filesystem::path& Dir)
{
    std::vector<std::string> Names;
    for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Dir))
    {
        Names.push_back(Entry.path().filename().string());
    }
    // The directory iterator promises no order, so sorting is what lets tests compare against a
    // fixed list.
    std::sort(Names.begin(), Names.end());
    return Names;
}

// The names come back in order of creation, not sorted as NamesIn gives them. A file that could
// not be made is left out rather than reported.
std::vector<std::string> MakeSpecialFiles(const std::filesystem::path& Dir)
{
    std::vector<std::string> Names;
    if (::mkfifo((Dir / "pipe").c_str(), 0666) == 0)
    {
        Names.push_back("pipe");
    }
    // A bound socket's file stays when the socket is closed.
    sockaddr_un Address = {};
    Address.sun_family = AF_UNIX;
    const std::string SocketPath = (Dir / "socket").string();
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Strictly less keeps one byte for the terminating zero, which the zeroed Address already
    // holds.
    if (Socket >= 0 && SocketPath.size() < sizeof(Address.sun_path))
    {
        std::memcpy(Address.sun_path, SocketPath.c_str(), SocketPath.size());
        if (::bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0)
        {
            Names.push_back("socket");
        }
    }
    if (Socket >= 0)
    {
        ::close(Socket);
    }
    if (::mknod((Dir / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    {
        Names.push_back("device");
    }
    std::error_code Error;
    // The target is relative to the link's own folder, so it means the pipe in Dir whatever the
    // current directory is.
    std::filesystem::create_symlink("pipe", Dir / "link-to-pipe", Error);
    if (!Error)
    {
        Names.push_back("link-to-pipe");
    }
    return Names;
}

std::tuple<ino_t, mode_t, dev_t, uid_t, gid_t> Identity(const std::filesystem::path& Path)
{
    struct stat Info = {};
    ::lstat(Path.c_str(), &Info);
    return {Info.st_ino, Info.st_mode, Info.st_rdev, Info.st_uid, Info.st_gid};
}

void WriteFileBytes(const std::filesystem::path& Path, const std::string& Bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are
    // readable once the function returns.
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

TArray<uint8> BytesOf(const std::string& Text)
{
    return TArray<uint8>(reinterpret_cast<const uint8*>(Text.data()),
                         static_cast<int32>(Text.size()));
}
} // namespace TesselTest
