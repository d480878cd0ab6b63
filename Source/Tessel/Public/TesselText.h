// The library's JSON text written to an archive as it is made, and read from one as it arrives,
// for game code that sends or receives a large document (a file, a socket, a pipe) without
// holding its whole text.
#pragma once

#include "TesselBPLibrary.h"

class FArchive;

namespace TesselText
{
/// Why a text was not read, and where.
struct TESSEL_API FJsonTextError
{
    /// What is wrong, as in "Nesting too deep"; empty when nothing is.
    FString Message;
    /// Where it is: lines count from 1, each line feed ending one, and columns count TCHAR units
    /// from 1. Both 0 when nothing is wrong, or when the fault has no place in the text (an
    /// archive that failed).
    int64 Line = 0;
    int64 Column = 0;

    /// The message with its place, as in "Nesting too deep (line 1, column 513)"; the message
    /// alone when it has no place.
    FString ToString() const;
};

/// Whether Text is JSON that the library reads: exactly RFC 8259 text, one object or array with
/// white space around it, nested at most 512 levels deep. When it is not, OutError says what is
/// wrong and where; JsonStringToObject and ReadJsonObject give successful false for exactly these
/// texts.
TESSEL_API bool CheckJsonText(const FString& Text, FJsonTextError& OutError);

/// The same, with OutError as FJsonTextError::ToString gives it ("Nesting too deep (line 1,
/// column 513)"), or empty.
TESSEL_API bool CheckJsonText(const FString& Text, FString& OutError);

/// Serializes to Stream, a piece at a time, the TCHAR units of the text that
/// UTesselBPLibrary::JsonObjectToString returns for the same arguments. True when that call's
/// successful would be; nothing is written when it would be false.
TESSEL_API bool WriteJsonObject(FArchive& Stream, FSJsonObject mainObject,
                                bool removeLineBreaks = true, bool addPadding = false);

/// Reads the TCHAR units Stream serializes (TotalSize bytes of them, asked again as the reading
/// goes) and gives what UTesselBPLibrary::JsonStringToObject(Text, false, successful) gives for
/// that text, without holding the text whole. Stream needs no position of its own: the engine's
/// reader is handed one that keeps it, checking each unit as it arrives.
TESSEL_API FSJsonObject ReadJsonObject(FArchive& Stream, bool& successful);

/// The same, and OutError says why the text was refused: the check's fault and where it is, or
/// "The archive failed" without a place when Stream did. It is empty otherwise.
TESSEL_API FSJsonObject ReadJsonObject(FArchive& Stream, bool& successful,
                                       FJsonTextError& OutError);
} // namespace TesselText
