// The library's JSON text written to an archive as it is made, for game code that sends a large
// document on (to a file, a socket, a pipe) without holding its whole text.
#pragma once

#include "TesselBPLibrary.h"

class FArchive;

namespace TesselText
{
/// Serializes to Stream, a piece at a time, the TCHAR units of the text that
/// UTesselBPLibrary::JsonObjectToString returns for the same arguments. True when that call's
/// successful would be; nothing is written when it would be false.
TESSEL_API bool WriteJsonObject(FArchive& Stream, FSJsonObject mainObject,
                                bool removeLineBreaks = true, bool addPadding = false);
} // namespace TesselText
