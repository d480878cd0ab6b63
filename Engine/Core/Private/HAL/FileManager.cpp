// The platform file manager over POSIX descriptors, and the switch that lets tests install their
// own. Reads and writes loop over short transfers and interrupted calls; only regular files are
// opened, so a path naming a pipe or a device can never block or feed a load.
#include "HAL/FileManager.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// The UTF-8 bytes the system calls take.
std::string NativePath(const TCHAR* Filename)
{
    const FTCHARToUTF8 Converted(Filename);
    return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

bool StatPath(const TCHAR* Filename, struct stat& Info)
{
    return ::stat(NativePath(Filename).c_str(), &Info) == 0;
}

/// Read-only by its permission bits, not only by what this process may do: a process with full
/// rights (root) would otherwise write over a file its owner protected.
bool IsReadOnly(const std::string& Path)
{
    struct stat Info;
    return ::stat(Path.c_str(), &Info) == 0 &&
           ((Info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::access(Path.c_str(), W_OK) != 0);
}

/// Largest single transfer; the kernel moves at most about this much per call anyway.
constexpr int64 MaxChunk = int64(1) << 30;

/// An open descriptor on a regular file, closed at Close or destruction.
class FPlatformFileArchive : public FArchive
{
public:
    explicit FPlatformFileArchive(int InHandle) : Handle(InHandle) {}
    ~FPlatformFileArchive() override { CloseHandle(); }

    int64 TotalSize() override
    {
        struct stat Info;
        return Handle >= 0 && ::fstat(Handle, &Info) == 0 ? static_cast<int64>(Info.st_size) : -1;
    }

    bool Close() override
    {
        CloseHandle();
        return !ArIsError;
    }

protected:
    /// Runs Transfer over Length bytes at Bytes until all are moved; any failure or an early end
    /// of file sets the error flag and stops.
    template <typename TransferType>
    void TransferAll(uint8* Bytes, int64 Length, TransferType Transfer)
    {
        if (ArIsError || Handle < 0 || Length < 0)
        {
            SetError();
            return;
        }
        while (Length > 0)
        {
            const ssize_t Moved = Transfer(Bytes, static_cast<size_t>(std::min(Length, MaxChunk)));
            if (Moved < 0 && errno == EINTR)
            {
                continue;
            }
            if (Moved <= 0)
            {
                SetError();
                return;
            }
            Bytes += Moved;
            Length -= Moved;
        }
    }

    int Handle;

private:
    void CloseHandle()
    {
        if (Handle >= 0)
        {
            if (::close(Handle) != 0)
            {
                SetError();
            }
            Handle = -1;
        }
    }
};

class FPlatformFileReader final : public FPlatformFileArchive
{
public:
    using FPlatformFileArchive::FPlatformFileArchive;

    void Serialize(void* V, int64 Length) override
    {
        TransferAll(static_cast<uint8*>(V), Length,
                    [this](uint8* Bytes, size_t Count) { return ::read(Handle, Bytes, Count); });
    }
};

class FPlatformFileWriter final : public FPlatformFileArchive
{
public:
    using FPlatformFileArchive::FPlatformFileArchive;

    void Serialize(void* V, int64 Length) override
    {
        TransferAll(static_cast<uint8*>(V), Length,
                    [this](uint8* Bytes, size_t Count) { return ::write(Handle, Bytes, Count); });
    }

    void Flush() override
    {
        if (Handle < 0 || ::fsync(Handle) != 0)
        {
            SetError();
        }
    }
};

/// Opens Path with Flags and keeps the descriptor only when it names a regular file. O_NONBLOCK
/// makes opening a pipe fail or return at once instead of waiting for its other end; it has no
/// effect on regular files.
template <typename ArchiveType>
FArchive* OpenRegular(const std::string& Path, int Flags)
{
    int Handle;
    do
    {
        Handle = ::open(Path.c_str(), Flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (Handle < 0 && errno == EINTR);
    if (Handle < 0)
    {
        return nullptr;
    }
    struct stat Info;
    if (::fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode))
    {
        ::close(Handle);
        return nullptr;
    }
    return new ArchiveType(Handle);
}

class FPlatformFileManager final : public IFileManager
{
public:
    FArchive* CreateFileReader(const TCHAR* Filename, uint32 /*ReadFlags*/) override
    {
        return OpenRegular<FPlatformFileReader>(NativePath(Filename), O_RDONLY);
    }

    FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags) override
    {
        const std::string Path = NativePath(Filename);
        if (WriteFlags & FILEWRITE_NoReplaceExisting)
        {
            return OpenRegular<FPlatformFileWriter>(Path, O_WRONLY | O_CREAT | O_EXCL);
        }
        if (IsReadOnly(Path))
        {
            return nullptr;
        }
        return OpenRegular<FPlatformFileWriter>(
            Path, O_WRONLY | O_CREAT | ((WriteFlags & FILEWRITE_Append) ? O_APPEND : O_TRUNC));
    }

    bool Delete(const TCHAR* Filename) override
    {
        return ::unlink(NativePath(Filename).c_str()) == 0;
    }

    bool Move(const TCHAR* Dest, const TCHAR* Src) override
    {
        const std::string DestPath = NativePath(Dest);
        return !IsReadOnly(DestPath) && ::rename(NativePath(Src).c_str(), DestPath.c_str()) == 0;
    }

    bool FileExists(const TCHAR* Filename) override
    {
        struct stat Info;
        return StatPath(Filename, Info) && S_ISREG(Info.st_mode);
    }

    bool DirectoryExists(const TCHAR* Directory) override
    {
        struct stat Info;
        return StatPath(Directory, Info) && S_ISDIR(Info.st_mode);
    }
};

IFileManager* GInstalledFileManager = nullptr;
} // namespace

IFileManager& IFileManager::Get()
{
    static FPlatformFileManager Platform;
    return GInstalledFileManager ? *GInstalledFileManager : Platform;
}

void IFileManager::SetForTesting(IFileManager* Manager)
{
    GInstalledFileManager = Manager;
}
