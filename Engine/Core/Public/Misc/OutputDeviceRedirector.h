// FOutputDeviceRedirector: the device behind GLog, which passes every line on to the devices
// attached to it, in the order they were attached. It owns none of them. Lines logged on another
// thread wait in a buffer until the game thread flushes it, so devices only ever run there.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Misc/OutputDevice.h"
#include "UObject/NameTypes.h"

#include <mutex>

class CORE_API FOutputDeviceRedirector : public FOutputDevice
{
public:
    /// Attaches Device (once; attaching it again does nothing). The caller keeps it alive until it
    /// is removed.
    void AddOutputDevice(FOutputDevice* Device);
    void RemoveOutputDevice(FOutputDevice* Device);
    bool IsRedirectingTo(FOutputDevice* Device) const;

    void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity,
                   const FName& Category) override;
    void Flush() override;
    /// Passes the lines other threads logged on to the devices; on the game thread only.
    void FlushThreadedLogs();

private:
    struct FBufferedLine
    {
        FString Message;
        ELogVerbosity::Type Verbosity;
        FName Category;
    };

    TArray<FOutputDevice*> OutputDevices;
    std::mutex BufferMutex;
    TArray<FBufferedLine> BufferedLines;
};
