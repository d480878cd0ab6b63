// FSandboxFileManager: a file manager that lets the graphs a fuzzer runs touch files in one folder
// only. Unlike the platform's it refuses, as a missing file or a failed open, every path that
// does not lie inside that folder once made absolute and normalised, so no fuzzed path can
// reach the rest of the machine.
#pragma once

#include "HAL/FileManager.h"

#include <filesystem>

class FSandboxFileManager final : public IFileManager
{
public:
    /// Installs itself over the platform's manager for its lifetime. Root must be an absolute,
    /// normalised path to a folder that holds no links.
    explicit FSandboxFileManager(std::filesystem::path InRoot);
    ~FSandboxFileManager() override;
    FSandboxFileManager(const FSandboxFileManager&) = delete;
    FSandboxFileManager& operator=(const FSandboxFileManager&) = delete;

    FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags) override;
    FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags) override;
    bool ResolveSaveTarget(const TCHAR* Filename, FString& OutTarget) override;
    FArchive* CreateTemporaryWriter(const TCHAR* Target, FString& OutTemporary) override;
    bool Delete(const TCHAR* Filename) override;
    bool Move(const TCHAR* Dest, const TCHAR* Src) override;
    bool FileExists(const TCHAR* Filename) override;
    bool DirectoryExists(const TCHAR* Directory) override;

private:
    bool IsInside(const TCHAR* Filename) const;

    const std::filesystem::path Root;
    IFileManager& Inner;
};
