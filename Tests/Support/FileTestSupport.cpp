#include "FileTestSupport.h"

#include <algorithm>
#include <fstream>
#include <memory>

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
            Allowed = std::clamp<int64>(Faults.WriteBudget - Written, 0, Length);
        }
        Inner->Serialize(V, Allowed);
        Written += Allowed;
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
    if (Faults.bFailOpenWrite)
    {
        return nullptr;
    }
    FArchive* Writer = Open();
    return Writer ? new FFaultyArchive(Writer, Faults, true) : nullptr;
}
} // namespace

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
    std::sort(Names.begin(), Names.end());
    return Names;
}

void WriteFileBytes(const std::filesystem::path& Path, const std::string& Bytes)
{
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

TArray<uint8> BytesOf(const std::string& Text)
{
    return TArray<uint8>(reinterpret_cast<const uint8*>(Text.data()),
                         static_cast<int32>(Text.size()));
}
} // namespace TesselTest
