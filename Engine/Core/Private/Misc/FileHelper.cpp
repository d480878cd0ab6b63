// Whole-file loads and atomic saves. Text is encoded in bounded pieces straight into the file, so
// saving needs no second copy of the text and no size limit beyond the string's own.
#include "Misc/FileHelper.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace
{
/// The file's reader and its size, unless it cannot be opened or is larger than MaxSize bytes.
std::unique_ptr<FArchive> OpenForLoad(const TCHAR* Filename, uint32 ReadFlags, int64 MaxSize,
                                      int64& OutSize)
{
    std::unique_ptr<FArchive> Reader(IFileManager::Get().CreateFileReader(Filename, ReadFlags));
    OutSize = Reader ? Reader->TotalSize() : -1;
    if (OutSize < 0 || OutSize > MaxSize)
    {
        return nullptr;
    }
    return Reader;
}

/// Loads the whole file into Result unless it is larger than MaxSize bytes.
bool LoadBytes(TArray<uint8>& Result, const TCHAR* Filename, uint32 ReadFlags, int64 MaxSize)
{
    int64 Size = 0;
    const std::unique_ptr<FArchive> Reader = OpenForLoad(Filename, ReadFlags, MaxSize, Size);
    if (!Reader)
    {
        return false;
    }
    TArray<uint8> Bytes;
    Bytes.Reserve(static_cast<int32>(Size)); // exactly the file, without growth slack
    Bytes.SetNumUninitialized(static_cast<int32>(Size));
    Reader->Serialize(Bytes.GetData(), Size);
    if (!Reader->Close())
    {
        return false;
    }
    Result = MoveTemp(Bytes);
    return true;
}

/// Saves what WriteBody(FArchive&) writes to the file Filename names (through its links): in
/// place when appending, else through a temporary file in that file's directory, renamed over it
/// once it is completely on disk.
template <typename WriteBodyType>
bool SaveWith(const TCHAR* Filename, IFileManager& FileManager, uint32 WriteFlags,
              WriteBodyType WriteBody)
{
#if TESSEL_ENGINE_FAITHFUL
    // The engine writes the file in place, so a save that fails part-way leaves it cut short.
    const std::unique_ptr<FArchive> Writer(FileManager.CreateFileWriter(Filename, WriteFlags));
    if (!Writer)
    {
        return false;
    }
    WriteBody(*Writer);
    return Writer->Close();
#else
    if ((WriteFlags & FILEWRITE_NoReplaceExisting) && FileManager.FileExists(Filename))
    {
        return false;
    }
    FString Target;
    if (!FileManager.ResolveSaveTarget(Filename, Target))
    {
        return false;
    }
    if (WriteFlags & FILEWRITE_Append)
    {
        const std::unique_ptr<FArchive> Writer(
            FileManager.CreateFileWriter(*Target, FILEWRITE_Append));
        if (!Writer)
        {
            return false;
        }
        WriteBody(*Writer);
        Writer->Flush();
        return Writer->Close();
    }
    FString Temporary;
    std::unique_ptr<FArchive> Writer(FileManager.CreateTemporaryWriter(*Target, Temporary));
    if (!Writer)
    {
        return false;
    }
    WriteBody(*Writer);
    Writer->Flush();
    const bool bComplete = Writer->Close();
    Writer.reset();
    if (bComplete && FileManager.Move(*Target, *Temporary))
    {
        return true;
    }
    FileManager.Delete(*Temporary);
    return false;
#endif
}

/// Characters encoded per piece when text is converted on its way to the file.
constexpr int32 PieceChars = 64 * 1024;
/// Bytes read and decoded per piece when a file is loaded as text: a block the allocator serves
/// again and again, rather than a second whole copy of a large file beside its text.
constexpr int32 LoadPieceBytes = 256 * 1024;

/// Writes the text as UTF-8 or ANSI bytes, one bounded piece at a time.
void WriteConverted(FArchive& Writer, const FString& String, bool bAnsi)
{
    TArray<uint8> Piece;
    const TCHAR* It = *String;
    const TCHAR* const End = It + String.Len();
    while (It != End && !Writer.IsError())
    {
        int32 Count = static_cast<int32>(std::min<SSIZE_T>(End - It, PieceChars));
        // Keep a surrogate pair in one piece so that it encodes as one character.
        if (It + Count != End && It[Count - 1] >= 0xD800 && It[Count - 1] <= 0xDBFF)
        {
            --Count;
        }
        Piece.Reset();
        if (bAnsi)
        {
            for (int32 Index = 0; Index < Count; ++Index)
            {
                Piece.Add(It[Index] < 0x80 ? static_cast<uint8>(It[Index]) : uint8('?'));
            }
        }
        else
        {
            StringConv::AppendAsUTF8(Piece, It, Count);
        }
        Writer.Serialize(Piece.GetData(), Piece.Num());
        It += Count;
    }
}
} // namespace

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
    return LoadBytes(Result, Filename, Flags, MAX_int32);
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename,
                                   EHashOptions /*VerifyFlags*/, uint32 ReadFlags)
{
    // Each byte decodes to at most one UTF-16 unit, and the string needs one more for its zero.
    int64 Size = 0;
    const std::unique_ptr<FArchive> Reader = OpenForLoad(Filename, ReadFlags, MAX_int32 - 1, Size);
    if (!Reader)
    {
        return false;
    }
    FString Text;
    Text.Reserve(static_cast<int32>(Size));
    StringConv::FChunkedTextDecoder Decoder;
    TArray<uint8> Piece;
    Piece.SetNumUninitialized(static_cast<int32>(std::min<int64>(Size, LoadPieceBytes)));
    int64 Done = 0;
    do
    {
        const int32 Count = static_cast<int32>(std::min<int64>(Size - Done, LoadPieceBytes));
        Reader->Serialize(Piece.GetData(), Count);
        Done += Count;
        Decoder.Append(Text, Piece.GetData(), Count, Done == Size);
    } while (Done < Size && !Reader->IsError());
    if (!Reader->Close())
    {
        return false;
    }
    Result = MoveTemp(Text);
    return true;
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
    Result.Reset();
    StringConv::FChunkedTextDecoder().Append(Result, Buffer, Size, true);
}

bool FFileHelper::SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename,
                                  IFileManager* FileManager, uint32 WriteFlags)
{
    return SaveWith(Filename, *FileManager, WriteFlags,
                    [Array](FArchive& Writer)
                    { Writer.Serialize(const_cast<uint8*>(Array.GetData()), Array.Num()); });
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename,
                                   EEncodingOptions EncodingOptions, IFileManager* FileManager,
                                   uint32 WriteFlags)
{
#if TESSEL_ENGINE_FAITHFUL
    // The engine's AutoDetect: ANSI when every character is ASCII, else UTF-16 with a mark.
    if (EncodingOptions == EEncodingOptions::AutoDetect)
    {
        const TCHAR* const Chars = *String;
        EncodingOptions = std::all_of(Chars, Chars + String.Len(), [](TCHAR C) { return C < 0x80; })
                              ? EEncodingOptions::ForceAnsi
                              : EEncodingOptions::ForceUnicode;
    }
#endif
    return SaveWith(Filename, *FileManager, WriteFlags,
                    [&String, EncodingOptions](FArchive& Writer)
                    {
                        switch (EncodingOptions)
                        {
                            case EEncodingOptions::ForceUnicode:
                            {
                                static_assert(
                                    std::endian::native == std::endian::little,
                                    "the string's units are written as they are in memory");
                                uint8 Mark[] = {0xFF, 0xFE};
                                Writer.Serialize(Mark, sizeof(Mark));
                                Writer.Serialize(const_cast<TCHAR*>(*String),
                                                 static_cast<int64>(String.Len()) * sizeof(TCHAR));
                                break;
                            }
                            case EEncodingOptions::ForceUTF8:
                            {
                                uint8 Mark[] = {0xEF, 0xBB, 0xBF};
                                Writer.Serialize(Mark, sizeof(Mark));
                                WriteConverted(Writer, String, false);
                                break;
                            }
                            case EEncodingOptions::ForceAnsi:
                                WriteConverted(Writer, String, true);
                                break;
                            case EEncodingOptions::AutoDetect:
                            case EEncodingOptions::ForceUTF8WithoutBOM:
                                WriteConverted(Writer, String, false);
                                break;
                        }
                    });
}
