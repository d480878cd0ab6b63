// The file helpers: whole text and byte files, and whole files as Base64 text, with paths relative
// to the project directory or absolute. They never look inside the content; each failure is one
// error line, with the readers' outputs left as they were and the writers returning false.

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "HAL/FileManager.h"
#include "Logging/LogMacros.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "TesselBPLibrary.h"

#include <algorithm>

namespace
{
/// The absolute path a call works on. Only E_ad is tested for: any other value, even one outside
/// the enum, joins the path to the project directory as plain text.
FString ResolvePath(EJSONDirectoryType DirectoryType, FString FilePath)
{
    if (DirectoryType == EJSONDirectoryType::E_ad)
    {
        return FPaths::ConvertRelativePathToFull(MoveTemp(FilePath));
    }
    return FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() + FilePath);
}

/// The reader's steps around Load(resolved path): the path checks before it, the message after a
/// failed load. Load alone writes the caller's outputs.
template <typename LoadType>
void ReadFile(EJSONDirectoryType DirectoryType, FString FilePath, LoadType Load)
{
    if (FilePath.IsEmpty())
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: FilePath not set."));
        return;
    }
    const FString Path = ResolvePath(DirectoryType, MoveTemp(FilePath));
    if (!FPaths::FileExists(Path))
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: File not found: %s"), *Path);
        return;
    }
    if (!Load(Path))
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: Can't read File: %s"), *Path);
    }
}

/// The writer's checks before anything is decoded or saved: a path is given and the directory it
/// names exists (it is never created). Sets Path to the resolved path and Directory to its
/// directory.
bool FindTarget(EJSONDirectoryType DirectoryType, FString FilePath, FString& Path,
                FString& Directory)
{
    if (FilePath.IsEmpty())
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: FilePath not set."));
        return false;
    }
    Path = ResolvePath(DirectoryType, MoveTemp(FilePath));
    // A path that does not end with its clean name (one ending with a separator) keeps it all.
    Directory = Path;
    Directory.RemoveFromEnd(FPaths::GetCleanFilename(Path), ESearchCase::IgnoreCase);
    // The system would cut a path at a zero character and write another file, so a path holding
    // one has no directory to be written into.
    int32 ZeroAt;
    if (Path.FindChar(TCHAR(0), ZeroAt) || !FPaths::DirectoryExists(Directory))
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: Directory not exists: %s"), *Directory);
        return false;
    }
    return true;
}

/// Writes what WriteBody(FArchive&) writes to a new file at Filename; false when it cannot be
/// opened, written, flushed or closed.
template <typename WriteBodyType>
bool WriteNewFile(const TCHAR* Filename, const WriteBodyType& WriteBody)
{
    FArchive* const Writer = IFileManager::Get().CreateFileWriter(Filename, FILEWRITE_None);
    if (!Writer)
    {
        return false;
    }
    WriteBody(*Writer);
    Writer->Flush();
    const bool bWritten = Writer->Close() && !Writer->IsError();
    delete Writer;
    return bWritten;
}

/// Saves what WriteBody(FArchive&) writes to Path: it goes to a new file in Directory, which is
/// moved over Path once it is whole, so Path holds its old content or the new one, never a part
/// (the engine's own saves write the file in place). A directory at Path is never replaced, and a
/// failed save leaves no temporary behind.
template <typename WriteBodyType>
bool SaveReplacing(const FString& Path, const FString& Directory, const WriteBodyType& WriteBody)
{
    IFileManager& FileManager = IFileManager::Get();
    if (FileManager.DirectoryExists(*Path))
    {
        return false;
    }
    const FString Temporary = Directory + TEXT(".tessel-") +
                              FGuid::NewGuid().ToString(EGuidFormats::Digits) + TEXT(".tmp");
    if (WriteNewFile(*Temporary, WriteBody) && FileManager.Move(*Path, *Temporary))
    {
        return true;
    }
    FileManager.Delete(*Temporary);
    return false;
}

/// Characters converted per piece when a text is saved.
constexpr int32 SavePieceChars = 64 * 1024;

/// Writes Text as UTF-8 a bounded piece at a time, so that a large text's UTF-8 form is never
/// made whole beside it; a surrogate pair is kept in one piece, so it encodes as one character.
void WriteAsUTF8(FArchive& Writer, const FString& Text)
{
    const TCHAR* It = *Text;
    const TCHAR* const End = It + Text.Len();
    while (It != End && !Writer.IsError())
    {
        int32 Count = static_cast<int32>(std::min<int64>(End - It, SavePieceChars));
        if (It + Count != End && It[Count - 1] >= 0xD800 && It[Count - 1] <= 0xDBFF)
        {
            --Count;
        }
        const FTCHARToUTF8 Piece(It, Count);
        Writer.Serialize(const_cast<ANSICHAR*>(Piece.Get()), Piece.Length());
        It += Count;
    }
}

/// Reports a failed save, and whether the file is there after one that the system called done.
bool ConfirmSaved(const FString& Path, bool bSaved)
{
    if (!bSaved)
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: Can't save File: %s"), *Path);
        return false;
    }
    return FPaths::FileExists(Path);
}

/// Saves Bytes to Path, replacing the file there.
bool SaveBytes(const TArray<uint8>& Bytes, const FString& Path, const FString& Directory)
{
    return ConfirmSaved(
        Path, SaveReplacing(Path, Directory,
                            [&Bytes](FArchive& Writer) {
                                Writer.Serialize(const_cast<uint8*>(Bytes.GetData()), Bytes.Num());
                            }));
}
} // namespace

void UTesselBPLibrary::readStringFromFile(EJSONDirectoryType directoryType, FString filePath,
                                          FString& JSON_String)
{
    ReadFile(directoryType, MoveTemp(filePath),
             [&JSON_String](const FString& Path) {
                 return FFileHelper::LoadFileToString(JSON_String, *Path,
                                                      FFileHelper::EHashOptions::None, 0);
             });
}

void UTesselBPLibrary::readBytesFromFile(EJSONDirectoryType directoryType, FString filePath,
                                         TArray<uint8>& bytes)
{
    ReadFile(directoryType, MoveTemp(filePath),
             [&bytes](const FString& Path)
             { return FFileHelper::LoadFileToArray(bytes, *Path, 0); });
}

bool UTesselBPLibrary::writeStringToFile(EJSONDirectoryType directoryType, FString JSON_String,
                                         FString filePath)
{
    if (JSON_String.IsEmpty())
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: JSON String is empty."));
        return false;
    }
    // UTF-8 without a mark, whatever the characters (the engine's AutoDetect would pick one-byte
    // ANSI or UTF-16 by them).
    FString Path;
    FString Directory;
    if (!FindTarget(directoryType, MoveTemp(filePath), Path, Directory))
    {
        return false;
    }
    return ConfirmSaved(Path, SaveReplacing(Path, Directory,
                                            [&JSON_String](FArchive& Writer)
                                            { WriteAsUTF8(Writer, JSON_String); }));
}

bool UTesselBPLibrary::writeBytesToFile(EJSONDirectoryType directoryType, TArray<uint8> bytes,
                                        FString filePath)
{
    if (bytes.Num() == 0)
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: JSON Byte Array is empty."));
        return false;
    }
    FString Path;
    FString Directory;
    return FindTarget(directoryType, MoveTemp(filePath), Path, Directory) &&
           SaveBytes(bytes, Path, Directory);
}

void UTesselBPLibrary::fileToBase64String(EJSONDirectoryType directoryType, FString filePath,
                                          FString& base64String, FString& fileName)
{
    ReadFile(directoryType, MoveTemp(filePath),
             [&base64String, &fileName](const FString& Path)
             {
                 TArray<uint8> Bytes;
                 if (!FFileHelper::LoadFileToArray(Bytes, *Path, 0))
                 {
                     return false;
                 }
                 // Bytes whose text would not fit a string count as a file that cannot be read.
                 FString Encoded = FBase64::Encode(Bytes);
                 if (Encoded.IsEmpty() && Bytes.Num() != 0)
                 {
                     return false;
                 }
                 fileName = FPaths::GetCleanFilename(Path);
                 base64String = MoveTemp(Encoded);
                 return true;
             });
}

bool UTesselBPLibrary::base64StringToFile(EJSONDirectoryType directoryType, FString base64String,
                                          FString filePath)
{
    if (base64String.IsEmpty())
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: Base64String not set."));
        return false;
    }
    FString Path;
    FString Directory;
    if (!FindTarget(directoryType, MoveTemp(filePath), Path, Directory))
    {
        return false;
    }
    TArray<uint8> Bytes;
    if (!FBase64::Decode(base64String, Bytes))
    {
        UE_LOG(LogTemp, Error, TEXT("Tessel: Base64 decode failed: %s"), *Path);
        return false;
    }
    return SaveBytes(Bytes, Path, Directory);
}
