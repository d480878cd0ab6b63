// FPaths: path texts and the questions asked about them. Paths use "/" as their separator (a "\"
// is read as one) and relative paths resolve against the process's current directory, where the
// engine would use its binary folder.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"

struct CORE_API FPaths
{
    /// The game project's directory; always ends with "/" and may be relative. The current
    /// directory ("./") unless SetProjectDir chose another.
    static FString ProjectDir();

    /// Sets what ProjectDir returns: Dir with "\" turned into "/" and a "/" added when it does not
    /// end with one; an empty Dir means the current directory.
    static void SetProjectDir(const FString& Dir);

    /// The absolute form of Path: a relative one is put after the current directory, "\" becomes
    /// "/", repeated separators and "." segments go, and each ".." takes the segment before it
    /// away (at the root it stays at the root). A trailing separator is kept. Names are not looked
    /// up, so a ".." after a symbolic link is collapsed as text.
    static FString ConvertRelativePathToFull(const FString& Path);
    static FString ConvertRelativePathToFull(FString&& Path);

    /// True when a regular file is at Path. A path holding a zero character names no file.
    static bool FileExists(const FString& Path);

    /// True when a directory is at Path. A path holding a zero character names no directory.
    static bool DirectoryExists(const FString& Path);

    /// The part after the last separator: the file name with its extension (empty when Path ends
    /// with a separator).
    static FString GetCleanFilename(const FString& Path);
};
