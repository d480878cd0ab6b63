// FLogCollector: an output device attached to GLog for its lifetime that keeps every line in the
// form the engine log shows it ("LogTemp: Error: Tessel: ..."). Unlike a plain capture it leaves
// the console attached, so each line also reaches standard error as it happens.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

class FLogCollector final : public FOutputDevice
{
public:
    FLogCollector();
    ~FLogCollector() override;

    void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity,
                   const FName& Category) override;

    /// The lines, oldest first.
    const TArray<FString>& GetLines() const { return Lines; }

private:
    TArray<FString> Lines;
};
