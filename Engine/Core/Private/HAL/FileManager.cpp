// The platform file manager over POSIX descriptors, and the switch that lets tests install their
// own. Reads and writes loop over short transfers and interrupted calls; only regular files are
// opened, so a path naming a pipe or a device can never block or feed a load, nor be replaced by
// a save.
#include "HAL/FileManager.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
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

/// Native as a file name, when it converts without loss (a link may hold bytes that are not UTF-8).
bool ToFilename(const std::string& Native, FString& Filename)
{
    FString Converted(Native.c_str());
    if (NativePath(*Converted) != Native)
    {
        return false;
    }
    Filename = MoveTemp(Converted);
    return true;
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

    int64 Tell() override
    {
        const off_t Position = Handle >= 0 ? ::lseek(Handle, 0, SEEK_CUR) : -1;
        return Position >= 0 ? static_cast<int64>(Position) : static_cast<int64>(INDEX_NONE);
    }

    void Seek(int64 InPos) override
    {
        if (Handle < 0 || InPos < 0 || ::lseek(Handle, static_cast<off_t>(InPos), SEEK_SET) < 0)
        {
            SetError();
        }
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

/// Opens Path with Flags, creating it with Mode (less the umask) when Flags say so. O_NONBLOCK
/// makes opening a pipe fail or return at once instead of waiting for its other end; it has no
/// effect on regular files.
int OpenHandle(const std::string& Path, int Flags, mode_t Mode)
{
    int Handle;
    do
    {
        Handle = ::open(Path.c_str(), Flags | O_CLOEXEC | O_NONBLOCK, Mode);
    } while (Handle < 0 && errno == EINTR);
    return Handle;
}

/// Opens Path with Flags and keeps the descriptor only when it names a regular file.
template <typename ArchiveType>
FArchive* OpenRegular(const std::string& Path, int Flags)
{
    const int Handle = OpenHandle(Path, Flags, 0666);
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

/// Path's directory with its trailing separator; empty for a bare name.
std::string DirectoryOf(const std::string& Path)
{
    return Path.substr(0, Path.rfind('/') + 1);
}

/// Links followed at most, as many as the system follows when it opens a path.
constexpr int MaxLinks = 40;

/// Follows Path's chain of links to its end: true when nothing is there (a save creates the file
/// the last link names) or a regular file is.
bool FollowLinks(std::string& Path)
{
    for (int Links = 0; Links <= MaxLinks; ++Links)
    {
        struct stat Info;
        if (::lstat(Path.c_str(), &Info) != 0)
        {
            return errno == ENOENT;
        }
        if (!S_ISLNK(Info.st_mode))
        {
            return S_ISREG(Info.st_mode);
        }
        char Link[PATH_MAX];
        const ssize_t Length = ::readlink(Path.c_str(), Link, sizeof(Link));
        if (Length <= 0 || Length == static_cast<ssize_t>(sizeof(Link)))
        {
            return false;
        }
        const std::string Next(Link, static_cast<size_t>(Length));
        Path = Next[0] == '/' ? Next : DirectoryOf(Path) + Next;
    }
    return false;
}

/// Who wrote a temporary. Temporaries are named ".tessel-MACHINE-PID-START-RANDOM.tmp": MACHINE
/// tells this boot of this system and its process namespace from others (zero when that cannot be
/// told), PID and START (its start time) name the writing process, so that a reused process id
/// does not pass for the writer.
struct FWriterId
{
    unsigned long long Machine = 0;
    unsigned long long Pid = 0;
    unsigned long long Start = 0;
};

constexpr std::string_view TemporaryPrefix = ".tessel-";
constexpr std::string_view TemporarySuffix = ".tmp";

/// A temporary is removed unseen for this long when its writer cannot be told (another machine).
constexpr time_t StaleAfterSeconds = 24 * 60 * 60;

std::string ReadWhole(const char* Path)
{
    std::ifstream Stream(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

/// The start time of process Pid in clock ticks since boot; zero when it cannot be read.
unsigned long long StartTimeOf(const std::string& Pid)
{
    // The fields after the command's closing parenthesis; the start time is the 20th of them.
    const std::string Stat = ReadWhole(("/proc/" + Pid + "/stat").c_str());
    const size_t CommandEnd = Stat.rfind(')');
    if (CommandEnd == std::string::npos)
    {
        return 0;
    }
    size_t At = CommandEnd + 1;
    for (int Field = 0; Field < 19 && At != std::string::npos; ++Field)
    {
        At = Stat.find(' ', At + 1);
    }
    unsigned long long Start = 0;
    if (At != std::string::npos)
    {
        std::from_chars(Stat.data() + At + 1, Stat.data() + Stat.size(), Start);
    }
    return Start;
}

FWriterId ThisWriter()
{
    FWriterId Id;
    Id.Pid = static_cast<unsigned long long>(::getpid());
    Id.Start = StartTimeOf(std::to_string(Id.Pid));
    const std::string Boot = ReadWhole("/proc/sys/kernel/random/boot_id");
    char Namespace[256];
    const ssize_t NamespaceLength = ::readlink("/proc/self/ns/pid", Namespace, sizeof(Namespace));
    if (Id.Start == 0 || Boot.empty() || NamespaceLength <= 0)
    {
        return Id;
    }
    // FNV-1a over both: equal on every process that sees the same process ids.
    Id.Machine = 14695981039346656037ull;
    for (const std::string_view Part :
         {std::string_view(Boot),
          std::string_view(Namespace, static_cast<size_t>(NamespaceLength))})
    {
        for (const char Byte : Part)
        {
            Id.Machine = (Id.Machine ^ static_cast<unsigned char>(Byte)) * 1099511628211ull;
        }
    }
    if (Id.Machine == 0)
    {
        Id.Machine = 1;
    }
    return Id;
}

/// Reads the writer from a temporary's name; false for any other name.
bool ParseTemporaryName(std::string_view Name, FWriterId& Id)
{
    if (!Name.starts_with(TemporaryPrefix) || !Name.ends_with(TemporarySuffix))
    {
        return false;
    }
    Name.remove_prefix(TemporaryPrefix.size());
    Name.remove_suffix(TemporarySuffix.size());
    unsigned long long Random = 0;
    const struct
    {
        unsigned long long* Value;
        int Base;
    } Fields[] = {{&Id.Machine, 16}, {&Id.Pid, 10}, {&Id.Start, 10}, {&Random, 16}};
    const char* It = Name.data();
    const char* const End = It + Name.size();
    for (const auto& Field : Fields)
    {
        if (Field.Value != &Id.Machine && (It == End || *It++ != '-'))
        {
            return false;
        }
        const std::from_chars_result Read = std::from_chars(It, End, *Field.Value, Field.Base);
        if (Read.ec != std::errc() || Read.ptr == It)
        {
            return false;
        }
        It = Read.ptr;
    }
    return It == End;
}

/// False only when the process is known to be gone: no such process, or one started at another
/// time (its id was reused).
bool IsRunning(const FWriterId& Writer)
{
    if (Writer.Pid == 0 || Writer.Pid > static_cast<unsigned long long>(INT_MAX))
    {
        return false;
    }
    if (::kill(static_cast<pid_t>(Writer.Pid), 0) != 0 && errno == ESRCH)
    {
        return false;
    }
    const unsigned long long Start = StartTimeOf(std::to_string(Writer.Pid));
    return Start == 0 || Start == Writer.Start;
}

/// Whether a temporary with this name and status may go: its writer ran here and is gone, or,
/// when that cannot be told, it has not been written to for StaleAfterSeconds.
bool IsStale(const FWriterId& Self, const FWriterId& Writer, const struct stat& Info, time_t Now)
{
    if (Self.Machine != 0 && Writer.Machine == Self.Machine)
    {
        return !IsRunning(Writer);
    }
    return Now - Info.st_mtime > StaleAfterSeconds;
}

/// Removes the stale temporaries in Directory (see IsStale); nothing else is touched, and a
/// directory that cannot be listed is left as it is.
void RemoveStaleTemporaries(const std::string& Directory, const FWriterId& Self)
{
    const int Handle =
        OpenHandle(Directory.empty() ? std::string(".") : Directory, O_RDONLY | O_DIRECTORY, 0);
    if (Handle < 0)
    {
        return;
    }
    DIR* const Listing = ::fdopendir(Handle);
    if (!Listing)
    {
        ::close(Handle);
        return;
    }
    const time_t Now = ::time(nullptr);
    while (const dirent* Entry = ::readdir(Listing))
    {
        FWriterId Writer;
        struct stat Info;
        if (ParseTemporaryName(Entry->d_name, Writer) &&
            ::fstatat(Handle, Entry->d_name, &Info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(Info.st_mode) && IsStale(Self, Writer, Info, Now))
        {
            ::unlinkat(Handle, Entry->d_name, 0);
        }
    }
    ::closedir(Listing);
}

/// Gives the new file at Handle the owner, group and mode of Old. The owner and group stay the
/// process's where it may not set them, and then set-id bits are not carried over.
bool TakeOwnerAndMode(int Handle, const struct stat& Old)
{
    if (::fchown(Handle, Old.st_uid, Old.st_gid) != 0)
    {
        ::fchown(Handle, static_cast<uid_t>(-1), Old.st_gid);
    }
    struct stat New;
    if (::fstat(Handle, &New) != 0)
    {
        return false;
    }
    mode_t Mode = Old.st_mode & 07777;
    if (New.st_uid != Old.st_uid || New.st_gid != Old.st_gid)
    {
        Mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }
    return ::fchmod(Handle, Mode) == 0;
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

    bool ResolveSaveTarget(const TCHAR* Filename, FString& OutTarget) override
    {
        std::string Path = NativePath(Filename);
        return FollowLinks(Path) && ToFilename(Path, OutTarget);
    }

    FArchive* CreateTemporaryWriter(const TCHAR* Target, FString& OutTemporary) override
    {
        const std::string TargetPath = NativePath(Target);
        const std::string Directory = DirectoryOf(TargetPath);
        const FWriterId Self = ThisWriter();
        RemoveStaleTemporaries(Directory, Self);

        thread_local std::mt19937_64 Random{std::random_device{}()};
        char Name[128];
        std::snprintf(Name, sizeof(Name), "%.*s%016llx-%llu-%llu-%016llx%.*s",
                      static_cast<int>(TemporaryPrefix.size()), TemporaryPrefix.data(),
                      Self.Machine, Self.Pid, Self.Start, static_cast<unsigned long long>(Random()),
                      static_cast<int>(TemporarySuffix.size()), TemporarySuffix.data());
        const std::string Path = Directory + Name;
        // A file that replaces another is private until it has that one's owner and mode.
        struct stat Old;
        const bool bReplaces = ::stat(TargetPath.c_str(), &Old) == 0 && S_ISREG(Old.st_mode);
        const int Handle =
            OpenHandle(Path, O_WRONLY | O_CREAT | O_EXCL, bReplaces ? S_IRUSR | S_IWUSR : 0666);
        if (Handle < 0)
        {
            return nullptr;
        }
        if ((bReplaces && !TakeOwnerAndMode(Handle, Old)) || !ToFilename(Path, OutTemporary))
        {
            ::close(Handle);
            ::unlink(Path.c_str());
            return nullptr;
        }
        return new FPlatformFileWriter(Handle);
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
