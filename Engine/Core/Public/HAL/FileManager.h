// IFileManager: the one door to the file system. Everything that touches files asks Get(), so a
// test can install a manager that fails on purpose (on open, part-way through a write, on flush, on
// rename) and see every caller cope.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Serialization/Archive.h"

enum EFileRead
{
    FILEREAD_None = 0x00,
};

enum EFileWrite
{
    FILEWRITE_None = 0x00,
    /// Fail when the file already exists instead of replacing it.
    FILEWRITE_NoReplaceExisting = 0x02,
    /// Add to the end of an existing file instead of replacing it.
    FILEWRITE_Append = 0x08,
};

/// File names are zero-terminated UTF-16 paths; relative ones resolve against the current
/// directory. No operation throws: failure is a null archive or a false result.
class CORE_API IFileManager
{
public:
    virtual ~IFileManager() = default;

    /// The installed manager: the platform's unless a test has put another in place.
    static IFileManager& Get();

#if STANDIN_EXTRAS
    /// Installs Manager for every later Get() (null puts the platform's back). The caller keeps
    /// ownership and must restore the previous manager before Manager goes away.
    static void SetForTesting(IFileManager* Manager);
#endif

    /// Opens a regular file for loading; null when it cannot be opened. The caller owns the result.
    virtual FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags = FILEREAD_None) = 0;

    /// Opens a file for saving, created or emptied unless WriteFlags say otherwise; null when it
    /// cannot be opened or is read-only. The caller owns the result.
    virtual FArchive* CreateFileWriter(const TCHAR* Filename,
                                       uint32 WriteFlags = FILEWRITE_None) = 0;

#if !STANDIN_EXTRAS
    // Virtual members cannot be compiled out (every module must see one table), so plug-in code
    // sees these two as private.
private:
#endif
    // Stand-in extra (not in 4.25).
    /// The file a save to Filename replaces, in OutTarget: Filename itself, or the end of its chain
    /// of symbolic links (each relative link read against its own directory), whether or not a
    /// file is there yet. False when what is there is not a regular file or the chain never ends.
    virtual bool ResolveSaveTarget(const TCHAR* Filename, FString& OutTarget) = 0;

    // Stand-in extra (not in 4.25).
    /// Creates and opens a new temporary file in Target's directory, to be moved over Target once
    /// written, and puts its name in OutTemporary. It has the mode of the file at Target and, where
    /// the process may set them, its owner and group; with no file there, the mode the umask
    /// gives. Temporaries that earlier saves left in that directory are removed first when their
    /// writer is gone (one on another machine counts as gone after a day without a write). Null
    /// when the file cannot be created. The caller owns the result.
    virtual FArchive* CreateTemporaryWriter(const TCHAR* Target, FString& OutTemporary) = 0;
#if !STANDIN_EXTRAS
public:
#endif

    /// Removes a file; false when there was none or it could not be removed.
    virtual bool Delete(const TCHAR* Filename) = 0;

    /// Renames Src to Dest in one step, replacing a file already at Dest unless that one is
    /// read-only.
    virtual bool Move(const TCHAR* Dest, const TCHAR* Src) = 0;

    /// True when a regular file (not a directory) is there.
    virtual bool FileExists(const TCHAR* Filename) = 0;

    /// True when a directory is there.
    virtual bool DirectoryExists(const TCHAR* Directory) = 0;
};
