// The sandboxing file manager.
#include "SandboxFileManager.h"

#include "Containers/StringConv.h"

#include <algorithm>

FSandboxFileManager::FSandboxFileManager(std::filesystem::path InRoot)
    : Root(MoveTemp(InRoot)), Inner(IFileManager::Get())
{
    IFileManager::SetForTesting(this);
}

FSandboxFileManager::~FSandboxFileManager()
{
    IFileManager::SetForTesting(&Inner);
}

bool FSandboxFileManager::IsInside(const TCHAR* Filename) const
{
    // Relative names resolve against the current directory, as the platform's manager does, and
    // links are followed: a save that writes in place goes where a link leads.
    const std::filesystem::path Given(FTCHARToUTF8(Filename).Get());
    std::error_code Error;
    const std::filesystem::path Path = std::filesystem::weakly_canonical(
        Given.is_absolute() ? Given : std::filesystem::current_path(Error) / Given, Error);
    const std::filesystem::path RealRoot = std::filesystem::weakly_canonical(Root, Error);
    return !Error &&
           std::mismatch(RealRoot.begin(), RealRoot.end(), Path.begin(), Path.end()).first ==
               RealRoot.end();
}

FArchive* FSandboxFileManager::CreateFileReader(const TCHAR* Filename, uint32 ReadFlags)
{
    return IsInside(Filename) ? Inner.CreateFileReader(Filename, ReadFlags) : nullptr;
}

FArchive* FSandboxFileManager::CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags)
{
    return IsInside(Filename) ? Inner.CreateFileWriter(Filename, WriteFlags) : nullptr;
}

bool FSandboxFileManager::ResolveSaveTarget(const TCHAR* Filename, FString& OutTarget)
{
    // A link inside may lead out.
    return IsInside(Filename) && Inner.ResolveSaveTarget(Filename, OutTarget) &&
           IsInside(*OutTarget);
}

FArchive* FSandboxFileManager::CreateTemporaryWriter(const TCHAR* Target, FString& OutTemporary)
{
    return IsInside(Target) ? Inner.CreateTemporaryWriter(Target, OutTemporary) : nullptr;
}

bool FSandboxFileManager::Delete(const TCHAR* Filename)
{
    return IsInside(Filename) && Inner.Delete(Filename);
}

bool FSandboxFileManager::Move(const TCHAR* Dest, const TCHAR* Src)
{
    return IsInside(Dest) && IsInside(Src) && Inner.Move(Dest, Src);
}

bool FSandboxFileManager::FileExists(const TCHAR* Filename)
{
    return IsInside(Filename) && Inner.FileExists(Filename);
}

bool FSandboxFileManager::DirectoryExists(const TCHAR* Directory)
{
    return IsInside(Directory) && Inner.DirectoryExists(Directory);
}
