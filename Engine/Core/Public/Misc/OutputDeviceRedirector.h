// FOutputDeviceRedirector: the device behind GLog, which passes every line on to the devices
// attached to it, in the order they were attached. It owns none of them.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Misc/OutputDevice.h"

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

private:
    TArray<FOutputDevice*> OutputDevices;
};
