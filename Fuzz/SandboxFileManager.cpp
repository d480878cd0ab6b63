// The sandboxing file manager.
#include "SandboxFileManager.h"

#include "Containers/StringConv.h"

#include <algorithm>

// Forwards file calls to the manager that was in place before, once IsInside has accepted the
// paths they name; a refused path ends in null or false. The constructor swaps this object in for
// the process-wide manager and the destructor puts Inner back, so the sandbox holds just as long
// as the object lives.
FSandboxFileManager::FSandboxFileManager(std::filesystem::path InRoot)
    : Root(MoveTemp(InRoot)), Inner(IFileManager::Get())
{
    // Inner is bound in the initialiser list, before this line; taken afterwards it would be this
    // object, and forwarding would recurse without end.
    IFileManager::SetForTesting(this);
}

FSandboxFileManager::~FSandboxFileManager()
{
    IFileManager::SetForTesting(&Inner);
}

bool FSandboxFileManager::IsInside(const TCHAR* Filename) const
{
    // Relative names resolve against the current directory, as the platform's manager does.
    const std::filesystem::path Given(FTCHARToUTF8(Filename).Get());
    std::error_code Error;
    const std::filesystem::path Path =
        (Given.is_absolute() ? Given : std::filesystem::current_path(Error) / Given)
            .lexically_normal();
    // Compares whole path components, so with Root /tmp/box the path /tmp/boxes/a is refused, and
    // /tmp/box/../x is already /tmp/x here. A failed current_path refuses too.
    return !Error &&
           std::mismatch(Root.begin(), Root.end(), Path.begin(), Path.end()).first == Root.end();
}

FArchive* FSandboxFileManager::CreateFileReader(const TCHAR* Filename, uint32 ReadFlags)
{
    return IsInside(Filename) ? Inner.CreateFileReader(Filename, ReadFlags) : nullptr;
}

FArchive* FSandboxFileManager::CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags)
{
    // Opening follows links, so the file a link leads to must be inside too (saves in place, as
    // the engine-faithful build makes them, come here).
    FString Target;
    return ResolveSaveTarget(Filename, Target) ? Inner.CreateFileWriter(*Target, WriteFlags)
                                               : nullptr;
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
    // Both ends are checked, since a move removes Src as well as writing Dest.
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
