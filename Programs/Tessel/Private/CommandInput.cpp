/*
 * Reads a whole file or standard input into memory in chunks of 65536 bytes, then decodes it in
 * one piece. A single errno value carries the outcome of opening, checking and reading: the loop
 * runs only while it is zero, and at the end it is either put into words or the text is produced.
 */
#include "CommandInput.h"

#include "Containers/Array.h"
#include "Containers/StringConv.h"
#include "Misc/FileHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FString DescribeFileError(int Error)
{
    switch (Error)
    {
        case ENOENT:
        // ENOTDIR means that a parent in the path is not a directory, so the named file cannot
        // exist.
        case ENOTDIR:
            return TEXT("no such file");
        case EACCES:
        case EPERM:
            return TEXT("permission denied, the file cannot be read");
        case EISDIR:
            return TEXT("is a directory, not a file");
        default:
            return FString(TEXT("cannot be read: ")) + FString(std::strerror(Error));
    }
}

bool ReadInputText(const FString& File, FString& OutText, FString& OutError)
{
    const bool bStandardInput = File.Equals(TEXT("-"));
    const int Descriptor = bStandardInput ? STDIN_FILENO : open(TCHAR_TO_UTF8(*File), O_RDONLY);
    struct stat Status = {};
    // Opening a directory for reading succeeds, so it has to be recognised from its mode here.
    int Error = Descriptor < 0 || fstat(Descriptor, &Status) != 0 ? errno
                : S_ISDIR(Status.st_mode)                         ? EISDIR
                                                                  : 0;
    TArray<uint8> Bytes;
    constexpr int32 ChunkSize = 1 << 16;
    while (Error == 0)
    {
        const int32 Held = Bytes.Num();
        // Stops before the next chunk could push the int32 byte count past its range.
        if (Held > MAX_int32 - 1 - ChunkSize)
        {
            Error = EFBIG;
            break;
        }
        Bytes.SetNumUninitialized(Held + ChunkSize, false);
        const ssize_t Count = read(Descriptor, Bytes.GetData() + Held, ChunkSize);
        // Cuts the array back to the bytes that arrived, without giving up its memory, so the next
        // chunk can reuse it.
        Bytes.SetNumUninitialized(Held + static_cast<int32>(Count > 0 ? Count : 0), false);
        if (Count == 0)
        {
            break;
        }
        // A read interrupted by a signal leaves Error at zero, and the loop tries again.
        if (Count < 0 && errno != EINTR)
        {
            Error = errno;
        }
    }
    // Standard input was not opened here, so it stays open.
    if (Descriptor >= 0 && !bStandardInput)
    {
        close(Descriptor);
    }
    if (Error != 0)
    {
        OutError = DescribeFileError(Error);
        return false;
    }
    FFileHelper::BufferToString(OutText, Bytes.GetData(), Bytes.Num());
    return true;
}
