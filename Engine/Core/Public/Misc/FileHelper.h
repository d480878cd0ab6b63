// FFileHelper: whole files in one call, as bytes or as text. Unlike a plain stream write, a save
// replaces its target atomically (a temporary file beside it, flushed, then renamed over it), so a
// failed save leaves the old file as it was; a load leaves its output untouched when it fails.
#pragma once

#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "HAL/FileManager.h"

struct CORE_API FFileHelper
{
    enum class EHashOptions
    {
        None = 0,
    };

    enum class EEncodingOptions
    {
        /// UTF-8 without a byte order mark (JSON travels as UTF-8).
        AutoDetect,
        /// One byte per UTF-16 unit; units outside 7-bit ASCII become "?".
        ForceAnsi,
        /// UTF-16 little endian with a byte order mark.
        ForceUnicode,
        /// UTF-8 with a byte order mark.
        ForceUTF8,
        ForceUTF8WithoutBOM,
    };

    /// Reads the whole file through IFileManager::Get(). Fails, leaving Result untouched, when the
    /// file cannot be opened or read in full or holds more than MAX_int32 bytes.
    static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename,
                                uint32 Flags = FILEREAD_None);

    /// Reads the whole file as text (see BufferToString). Fails, leaving Result untouched, as
    /// LoadFileToArray does and also for a file too large for an FString.
    static bool LoadFileToString(FString& Result, const TCHAR* Filename,
                                 EHashOptions VerifyFlags = EHashOptions::None,
                                 uint32 ReadFlags = FILEREAD_None);

    /// Replaces Result with the text of Size bytes: UTF-16 (little or big endian) or UTF-8 after a
    /// matching byte order mark, else UTF-8; invalid sequences become U+FFFD. Size must be below
    /// MAX_int32.
    static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

    /// Writes the bytes to Filename through FileManager: replaces the file atomically, or with
    /// FILEWRITE_Append adds to its end in place (a failed append may leave part of the new bytes,
    /// never loses old ones). With FILEWRITE_NoReplaceExisting an existing file makes it fail.
    /// A symbolic link is written through: the file it leads to is replaced in its own directory
    /// and keeps its mode and owner. Anything there other than a regular file (a directory, a
    /// pipe, a device) makes the save fail without touching it.
    static bool SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename,
                                IFileManager* FileManager = &IFileManager::Get(),
                                uint32 WriteFlags = FILEWRITE_None);

    /// Writes the text in the chosen encoding, as SaveArrayToFile writes bytes.
    ///
    /// The engine-faithful build saves as the engine does: both functions write Filename in place
    /// through CreateFileWriter with the flags as given (no temporary, no rename), and AutoDetect
    /// writes ANSI when every character is ASCII, else UTF-16 little endian with a mark.
    static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
                                 EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
                                 IFileManager* FileManager = &IFileManager::Get(),
                                 uint32 WriteFlags = FILEWRITE_None);
};
