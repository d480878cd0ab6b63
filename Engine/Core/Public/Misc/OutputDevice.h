// FOutputDevice: where log lines go (the console, a capture in tests, ...). A device receives the
// message, its verbosity and its category separately; FOutputDeviceHelper::FormatLogLine makes the
// one-line form "Category: Verbosity: Message" that every text device writes.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <type_traits>

class CORE_API FOutputDevice
{
public:
    FOutputDevice() = default;
    FOutputDevice(const FOutputDevice&) = delete;
    FOutputDevice& operator=(const FOutputDevice&) = delete;
    virtual ~FOutputDevice();

    virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity,
                           const FName& Category) = 0;
    virtual void Flush();

    /// A line at Log verbosity without a category.
    void Log(const TCHAR* Message) { Serialize(Message, ELogVerbosity::Log, NAME_None); }
    void Log(const FString& Message) { Log(*Message); }

    template <typename... ArgTypes,
              std::enable_if_t<FormatPrivate::bFormatArgs<ArgTypes...>, int> = 0>
    void Logf(TFormatString<typename FormatPrivate::TNonDeduced<ArgTypes>::Type...> Format,
              ArgTypes... Args)
    {
        Log(FString::Printf<ArgTypes...>(Format, Args...));
    }
};

struct FOutputDeviceHelper
{
    /// "LogTemp: Error: Message"; Log and Display lines leave out the verbosity ("LogTemp:
    /// Message"), and a line without a category leaves out the category.
    CORE_API static FString FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category,
                                          const TCHAR* Message);
};
