// FLogCapture: attaches itself to GLog for its lifetime and keeps every line in the form the
// console would print, so tests assert on exactly what a user would see.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

namespace TesselTest
{
class FLogCapture : public FOutputDevice
{
public:
    /// With bKeepOffStdErr the console device is detached while the capture lives, so expected
    /// errors do not clutter the test output.
    explicit FLogCapture(bool bKeepOffStdErr = true);
    ~FLogCapture() override;

    void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity,
                   const FName& Category) override;

    /// The captured lines, formatted by FOutputDeviceHelper::FormatLogLine, oldest first.
    const TArray<FString>& Lines() const { return CapturedLines; }
    void Clear() { CapturedLines.Reset(); }

private:
    TArray<FString> CapturedLines;
    bool bDetachedConsole = false;
};
} // namespace TesselTest
