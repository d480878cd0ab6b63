// tessel print. Unlike the graphs it calls the plug-in's functions directly, as game code may: the
// text moves into the parse instead of being copied into a graph's call, and the printed text
// goes to standard output as it is made instead of being held whole.
#include "PrintCommand.h"

#include "CommandInput.h"
#include "CommandOutput.h"
#include "Containers/StringConv.h"
#include "TesselBPLibrary.h"
#include "TesselText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct FInput
{
    /// The name in messages: the path as given, or <stdin>.
    FString Name;
    int Descriptor = -1;
    /// A regular file can be read a second time: to cut padding off, and to look at the start of
    /// a text that did not parse.
    bool bRegular = false;
    off_t Size = 0;
};

/// Message follows Name and a colon: " what" for the whole input, "LINE:COLUMN: what" for a
/// place in it.
ETesselExitCode Refuse(const FString& Name, const FString& Message)
{
    WriteToStderr(Name + TEXT(":") + Message + TEXT("\n"));
    return ETesselExitCode::Unreadable;
}

/// " why" after the input's name and a colon.
FString DescribeErrno(int Error)
{
    return TEXT(" ") + DescribeFileError(Error);
}

bool IsStandardInput(const FString& File)
{
    return File.IsEmpty() || File.Equals(TEXT("-"));
}

/// Opens the input; false with the reason (an errno value) when it cannot be read as a file.
bool OpenInput(const FString& File, FInput& Out, int& OutError)
{
    Out.Name = IsStandardInput(File) ? FString(TEXT("<stdin>")) : File;
    Out.Descriptor = IsStandardInput(File) ? STDIN_FILENO : open(TCHAR_TO_UTF8(*File), O_RDONLY);
    struct stat Status = {};
    if (Out.Descriptor < 0 || fstat(Out.Descriptor, &Status) != 0)
    {
        OutError = errno;
        return false;
    }
    if (S_ISDIR(Status.st_mode))
    {
        OutError = EISDIR;
        return false;
    }
    Out.bRegular = S_ISREG(Status.st_mode);
    Out.Size = Status.st_size;
    return true;
}

/// Reads the input and decodes it a chunk at a time, the way FFileHelper's file loading decodes.
class FInputDecoder
{
public:
    explicit FInputDecoder(int InDescriptor) : Descriptor(InDescriptor), Buffer(ChunkSize) {}

    /// Reads on and appends what that decodes to Out; false once the input has ended, or when
    /// reading fails (then Error holds the errno value).
    bool DecodeMore(FString& Out)
    {
        while (!bEnd)
        {
            const ssize_t Count = read(Descriptor, Buffer.data(), Buffer.size());
            if (Count < 0 && errno == EINTR)
            {
                continue;
            }
            if (Count < 0)
            {
                Error = errno;
                return false;
            }
            if (static_cast<size_t>(Out.Len()) + static_cast<size_t>(Count) >=
                static_cast<size_t>(MAX_int32 - 1))
            {
                Error = EFBIG;
                return false;
            }
            bEnd = Count == 0;
            Decoder.Append(Out, Buffer.data(), static_cast<int32>(Count), bEnd);
            return true;
        }
        return false;
    }

    int Error = 0;

private:
    /// Larger chunks read no faster, and a chunk is held twice (its bytes and their text) while
    /// the document is at its largest.
    static constexpr size_t ChunkSize = 1 << 18;

    int Descriptor;
    std::vector<uint8> Buffer;
    StringConv::FChunkedTextDecoder Decoder;
    bool bEnd = false;
};

/// Copies the input to an unnamed temporary file and reads that instead; false with an errno
/// value when that fails.
bool SpoolInput(FInput& Input, int& OutError)
{
    std::error_code FileError;
    const std::string Folder = std::filesystem::temp_directory_path(FileError).string();
    const int Spool = open(Folder.c_str(), O_TMPFILE | O_RDWR, S_IRUSR | S_IWUSR);
    if (FileError || Spool < 0)
    {
        OutError = FileError ? FileError.value() : errno;
        return false;
    }
    std::vector<uint8> Buffer(1 << 20);
    for (;;)
    {
        const ssize_t Count = read(Input.Descriptor, Buffer.data(), Buffer.size());
        if (Count < 0 && errno == EINTR)
        {
            continue;
        }
        if (Count <= 0)
        {
            OutError = Count < 0 ? errno : 0;
            break;
        }
        for (ssize_t Written = 0; Written < Count && OutError == 0;)
        {
            const ssize_t Step = write(Spool, Buffer.data() + Written, size_t(Count - Written));
            OutError = Step < 0 && errno != EINTR ? errno : 0;
            Written += Step > 0 ? Step : 0;
        }
        if (OutError != 0)
        {
            break;
        }
    }
    struct stat Status = {};
    if (OutError == 0 && (fstat(Spool, &Status) != 0 || lseek(Spool, 0, SEEK_SET) != 0))
    {
        OutError = errno;
    }
    if (OutError != 0)
    {
        close(Spool);
        return false;
    }
    Input.Descriptor = Spool;
    Input.bRegular = true;
    Input.Size = Status.st_size;
    return true;
}

/// Reads the input to its end and decodes it in the same pass. False with an errno value when
/// reading fails.
bool ReadText(const FInput& Input, FString& OutText, int& OutError)
{
    FInputDecoder Decoder(Input.Descriptor);
    OutText.Reset(static_cast<int32>(std::min<off_t>(Input.Size, MAX_int32 - 1)));
    while (Decoder.DecodeMore(OutText))
    {
    }
    OutError = Decoder.Error;
    return Decoder.Error == 0;
}

/// The input's text as an archive of TCHAR units, decoded a chunk at a time as the reader asks
/// for it, so that neither the file nor its text is ever held whole. Its size is what has been
/// decoded so far: the reader asks again when it has taken all of that.
class FDecodingArchive final : public FArchive
{
public:
    explicit FDecodingArchive(int Descriptor) : Decoder(Descriptor) {}

    void Serialize(void* V, int64 Length) override
    {
        uint8* Out = static_cast<uint8*>(V);
        while (Length > 0)
        {
            if (Position == Chunk.Len() && !DecodeNext())
            {
                SetError();
                return;
            }
            const int64 Units =
                std::min<int64>(Length / static_cast<int64>(sizeof(TCHAR)), Chunk.Len() - Position);
            std::memcpy(Out, *Chunk + Position, static_cast<size_t>(Units) * sizeof(TCHAR));
            Out += Units * static_cast<int64>(sizeof(TCHAR));
            Length -= Units * static_cast<int64>(sizeof(TCHAR));
            Position += static_cast<int32>(Units);
        }
    }

    int64 TotalSize() override
    {
        if (Position == Chunk.Len())
        {
            DecodeNext();
        }
        return (Before + Chunk.Len()) * static_cast<int64>(sizeof(TCHAR));
    }

    /// The errno value of a failed read, else 0.
    int ReadError() const { return Decoder.Error; }

private:
    /// Replaces the chunk taken up with the next one; false at the end of the input.
    bool DecodeNext()
    {
        Before += Chunk.Len();
        Chunk.Reset();
        Position = 0;
        while (Chunk.Len() == 0)
        {
            if (!Decoder.DecodeMore(Chunk))
            {
                return false;
            }
        }
        return true;
    }

    FInputDecoder Decoder;
    FString Chunk;
    int32 Position = 0;
    /// Units of the chunks before this one.
    int64 Before = 0;
};

/// A refused text's fault in the input's own lines and columns when padding was cut off in front
/// of it: "LINE:COLUMN: message".
FString DescribeParseError(const TesselText::FJsonTextError& Error, const FString& PaddingPrefix)
{
    int32 LastLineFeed = INDEX_NONE;
    const int64 PrefixLines =
        static_cast<int64>(std::count(PaddingPrefix.begin(), PaddingPrefix.end(), TEXT('\n')));
    PaddingPrefix.FindLastChar(TEXT('\n'), LastLineFeed);
    const int64 FileColumn =
        Error.Line == 1 ? Error.Column + PaddingPrefix.Len() - (LastLineFeed + 1) : Error.Column;
    return FString::Printf(TEXT("%lld:%lld: %s"), Error.Line + PrefixLines, FileColumn,
                           *Error.Message);
}

/// The value printed is released without being destroyed: nothing follows, and taking a large
/// document apart costs a good part of the whole job. A sanitizer build destroys it, so its
/// checks still see that it can be.
void ReleaseAtExit(FSJsonObject&& Value)
{
#if TESSEL_DESTROY_AT_EXIT
    Value = FSJsonObject();
#else
    new FSJsonObject(MoveTemp(Value));
#endif
}

/// The plug-in's round trip of an array root keeps its objects, strings, booleans and numbers (in
/// that order) and drops its nulls and nested arrays.
int32 CountDroppedElements(const FSJsonObject& Value)
{
    int32 Dropped = 0;
    for (const TSharedPtr<FJsonValue>& Element : Value.JsonArray)
    {
        Dropped += Element->Type == EJson::Null || Element->Type == EJson::Array ? 1 : 0;
    }
    return Dropped;
}

ETesselExitCode PrintValue(const FTesselArguments& Arguments, const FInput& Input,
                           FSJsonObject&& Value)
{
    FStdoutTextArchive Output;
    const bool bArrayRoot = !Value.JsonObject.IsValid();
    if (bArrayRoot && Arguments.bAsGraph)
    {
        WriteToStderr(FString::Printf(TEXT("tessel print: %s: the round trip dropped %d of the %d "
                                           "elements of the root array\n"),
                                      *Input.Name, CountDroppedElements(Value),
                                      Value.JsonArray.Num()));
    }
    else if (bArrayRoot)
    {
        // The plug-in prints the elements of a value whose object has no fields as they are, in
        // order; only an empty array has nothing to print that way.
        Value.JsonObject = MakeShared<FJsonObject>();
    }
    if (bArrayRoot && !Arguments.bAsGraph && Value.JsonArray.IsEmpty())
    {
        TCHAR EmptyArray[] = {TEXT('['), TEXT(']')};
        Output.Serialize(EmptyArray, sizeof(EmptyArray));
    }
    else if (!TesselText::WriteJsonObject(Output, Value, Arguments.bCompact, Arguments.bPadding))
    {
        WriteToStderr(Input.Name + TEXT(": parsed but could not be printed\n"));
        return ETesselExitCode::InternalFailure;
    }
    TCHAR LineFeed = TEXT('\n');
    Output.Serialize(&LineFeed, sizeof(LineFeed));
    Output.Flush();
    ReleaseAtExit(MoveTemp(Value));
    return ETesselExitCode::Success;
}

/// Whether the UTF-8 text starts, after its mark and white space, with something that begins no
/// JSON value, as a function call around an object does.
bool StartsLikePadding(const FInput& Input)
{
    char Start[64];
    const ssize_t Count = pread(Input.Descriptor, Start, sizeof(Start), 0);
    const std::string Text(Start, static_cast<size_t>(std::max<ssize_t>(Count, 0)));
    const size_t First =
        Text.find_first_not_of(" \t\r\n", Text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
    return First != std::string::npos &&
           std::string("{[\"-0123456789tfn\xFE\xFF").find(Text[First]) == std::string::npos;
}

/// A regular file without padding is parsed as it is read and decoded; should it not parse, the
/// reading says why and where.
ETesselExitCode PrintStreamed(const FTesselArguments& Arguments, const FInput& Input)
{
    bool bParsed = false;
    FSJsonObject Value;
    TesselText::FJsonTextError Error;
    {
        FDecodingArchive Text(Input.Descriptor);
        Value = TesselText::ReadJsonObject(Text, bParsed, Error);
        if (Text.ReadError() != 0)
        {
            return Refuse(Input.Name, DescribeErrno(Text.ReadError()));
        }
    }
    if (bParsed)
    {
        return PrintValue(Arguments, Input, MoveTemp(Value));
    }
    return Refuse(Input.Name, DescribeParseError(Error, FString()) +
                                  (!Arguments.bPadding && StartsLikePadding(Input)
                                       ? TEXT(" (for JSON with padding, add --padding)")
                                       : TEXT("")));
}
} // namespace

ETesselExitCode PrintJson(const FTesselArguments& Arguments)
{
    if (Arguments.File.IsEmpty() && isatty(STDIN_FILENO))
    {
        WriteToStderr(TEXT("tessel print: needs a FILE, or input on standard input\n"));
        return ETesselExitCode::BadInput;
    }
    FInput Input;
    int Error = 0;
    if (!OpenInput(Arguments.File, Input, Error))
    {
        return Refuse(Input.Name, DescribeErrno(Error));
    }
    // A pipe cannot be read a second time (for padding, or to look at a refused text's start): its
    // bytes go to a temporary file first, which costs the page cache rather than a second copy of
    // the text in memory.
    if (!Input.bRegular && !SpoolInput(Input, Error))
    {
        return Refuse(Input.Name, DescribeErrno(Error));
    }
    // Padding is cut at the last closing brace, which only the whole text shows.
    if (!Arguments.bPadding)
    {
        return PrintStreamed(Arguments, Input);
    }
    FString Text;
    if (!ReadText(Input, Text, Error))
    {
        return Refuse(Input.Name, DescribeErrno(Error));
    }
    bool bParsed = false;
    FSJsonObject Value =
        UTesselBPLibrary::JsonStringToObject(MoveTemp(Text), Arguments.bPadding, bParsed);
    if (bParsed)
    {
        return PrintValue(Arguments, Input, MoveTemp(Value));
    }
    if (lseek(Input.Descriptor, 0, SEEK_SET) != 0)
    {
        return Refuse(Input.Name, DescribeErrno(errno));
    }
    FString Kept;
    if (!ReadText(Input, Kept, Error))
    {
        return Refuse(Input.Name, DescribeErrno(Error));
    }
    const FString& Prefix = Value.PaddingPrefix;
    const FString& Suffix = Value.PaddingSuffix;
    if (!Prefix.IsEmpty() || !Suffix.IsEmpty())
    {
        Kept = Kept.Mid(Prefix.Len(), Kept.Len() - Prefix.Len() - Suffix.Len());
    }
    TesselText::FJsonTextError Fault;
    TesselText::CheckJsonText(Kept, Fault);
    return Refuse(Input.Name, DescribeParseError(Fault, Prefix));
}
