// GLog and the console device. Both are created on first use and never destroyed, so logging
// works from static constructors and destructors of any module.
#include "Misc/OutputDeviceRedirector.h"

#include "Containers/StringConv.h"
#include "CoreGlobals.h"

#include <cstdio>
#include <string>

namespace
{
// Passes each log line to the attached devices, of which standard error is the first. Lines logged
// on the game thread go out at once; those from other threads wait in BufferedLines, guarded by
// BufferMutex, until the game thread next logs or flushes. OutputDevices itself is used without a
// lock.
class FOutputDeviceStdError final : public FOutputDevice
{
public:
    void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity,
                   const FName& Category) override
    {
        const FString Line = FOutputDeviceHelper::FormatLogLine(Verbosity, Category, Message);
        std::string Bytes;
        StringConv::AppendAsUTF8(Bytes, *Line, Line.Len());
        Bytes += '\n';
        // The line and its newline go out in one call, so stdio output from another thread cannot
        // land between them.
        std::fwrite(Bytes.data(), 1, Bytes.size(), stderr);
    }

    void Flush() override { std::fflush(stderr); }
};
} // namespace

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* Device)
{
    // Attaching the redirector to itself would make Serialize call itself without end.
    check(Device != nullptr && Device != this);
    OutputDevices.AddUnique(Device);
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* Device)
{
    OutputDevices.Remove(Device);
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* Device) const
{
    return OutputDevices.Contains(Device);
}

void FOutputDeviceRedirector::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity,
                                        const FName& Category)
{
    if (!IsInGameThread())
    {
        const std::lock_guard<std::mutex> Lock(BufferMutex);
        // The text is copied because the caller's Message need not outlive this call.
        BufferedLines.Add(FBufferedLine{FString(Message), Verbosity, Category});
        return;
    }
    // Lines already waiting go out first, so they appear ahead of this one.
    FlushThreadedLogs();
    // By index and re-reading the count: a device may detach itself or others while it handles a
    // line, and a detached device must not be called again.
    for (int32 Index = 0; Index < OutputDevices.Num(); ++Index)
    {
        OutputDevices[Index]->Serialize(Message, Verbosity, Category);
    }
}

void FOutputDeviceRedirector::FlushThreadedLogs()
{
    if (!IsInGameThread())
    {
        return;
    }
    TArray<FBufferedLine> Lines;
    {
        const std::lock_guard<std::mutex> Lock(BufferMutex);
        // The lock covers only this hand-over. A device that logs while it handles a line comes
        // back here on the same thread, and would deadlock if BufferMutex were still held.
        Lines = MoveTemp(BufferedLines);
        BufferedLines.Empty();
    }
    for (const FBufferedLine& Line : Lines)
    {
        for (int32 Index = 0; Index < OutputDevices.Num(); ++Index)
        {
            OutputDevices[Index]->Serialize(*Line.Message, Line.Verbosity, Line.Category);
        }
    }
}

void FOutputDeviceRedirector::Flush()
{
    FlushThreadedLogs();
    for (int32 Index = 0; Index < OutputDevices.Num(); ++Index)
    {
        OutputDevices[Index]->Flush();
    }
}

FOutputDevice* GetGlobalLogConsole()
{
    static FOutputDevice* const Console = new FOutputDeviceStdError();
    return Console;
}

FOutputDeviceRedirector* GetGlobalLogSingleton()
{
    // The initialiser runs once, even when several threads ask first at the same time, and the
    // console is attached before any caller gets the pointer.
    static FOutputDeviceRedirector* const Log = []
    {
        FOutputDeviceRedirector* Redirector = new FOutputDeviceRedirector();
        Redirector->AddOutputDevice(GetGlobalLogConsole());
        return Redirector;
    }();
    return Log;
}
