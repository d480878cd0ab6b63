// Rules of the JSON services that hold for every input, shared by the fuzz targets and the
// reliability tests. Unlike test assertions a check never stops the program: it returns what the
// first broken rule was, and an empty text when every rule held, so a fuzz target can abort on it
// and a test can print it.
#pragma once

#include "Containers/UnrealString.h"
#include "Dom/JsonValue.h"
#include "Serialization/Archive.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TesselChecks
{
/// A text's units as a loading archive that makes them ready Trickle at a time (all when 0).
class FTricklingArchive final : public FArchive
{
public:
    FTricklingArchive(const FString& InText, int32 InTrickle) : Text(InText), Trickle(InTrickle) {}

    void Serialize(void* V, int64 Length) override
    {
        const int64 Units = Length / static_cast<int64>(sizeof(TCHAR));
        if (Units > Ready - Served)
        {
            SetError();
            return;
        }
        std::memcpy(V, *Text + Served, static_cast<size_t>(Length));
        Served += static_cast<int32>(Units);
    }

    int64 TotalSize() override
    {
        if (Served == Ready)
        {
            Ready = Trickle == 0 ? Text.Len() : std::min(Text.Len(), Ready + Trickle);
        }
        return static_cast<int64>(Ready) * static_cast<int64>(sizeof(TCHAR));
    }

    // Positions, as the engine's reader needs them: it steps back a unit after each word.
    int64 Tell() override { return static_cast<int64>(Served) * static_cast<int64>(sizeof(TCHAR)); }
    void Seek(int64 InPos) override
    {
        Served = static_cast<int32>(InPos / static_cast<int64>(sizeof(TCHAR)));
    }
    /// Also makes the next units ready, as asking for the size does.
    bool AtEnd() override
    {
        TotalSize();
        return Served == Text.Len();
    }

private:
    const FString& Text;
    int32 Trickle;
    int32 Ready = 0;
    int32 Served = 0;
};

/// The text as UTF-8, for messages.
std::string ToUtf8(const FString& Text);

/// Where and how two values differ as JSON: kinds, field names (letter case included) and their
/// order, elements, strings and numbers to the bit. A number that is not finite counts as the
/// null the writers print for it, and so do a null pointer and an object value without an object.
/// Empty when they are the same.
std::string DescribeJsonDifference(const FJsonValue* Expected, const FJsonValue* Actual);

/// The reader and the writers on one text. The text parses as an array or as an object or
/// neither, never both; a refused text leaves an error kind and a message, and the reader-to-
/// writer copy refuses it as well. An accepted document prints with the pretty and the condensed
/// policy, and each text, like the direct copy, parses back to the same document.
std::string CheckJsonRoundTrip(const FString& Text);

/// The reader over an archive against the reader over the whole text: the same events, field
/// names, values, positions and fault, and the same documents built. The archive makes Trickle
/// more units ready each time the reader has taken what was ready (all at once when 0), and the
/// reader starts with a window of WindowLength units.
std::string CheckArchiveReading(const FString& Text, int32 WindowLength, int32 Trickle);
} // namespace TesselChecks
