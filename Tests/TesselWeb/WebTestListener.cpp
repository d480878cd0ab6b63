/*
 * Stores what the actions' delegates deliver, for a test to read after pumping. Calls counts
 * deliveries through all three handlers, so a test can tell one outcome from a repeated one.
 */
#include "WebTestListener.h"

void UWebTestListener::HandleSuccess(FSJsonObject Response, int32 StatusCode,
                                     FJsonResponseHeaders ResponseHeaders, FString ResponseText,
                                     FString Error)
{
    ++Calls;
    bSuccess = true;
    Value = MoveTemp(Response);
    Status = StatusCode;
    Headers = MoveTemp(ResponseHeaders.Headers);
    Text = MoveTemp(ResponseText);
    ErrorText = MoveTemp(Error);
}

void UWebTestListener::HandleFailure(FSJsonObject Response, int32 StatusCode,
                                     FJsonResponseHeaders ResponseHeaders, FString ResponseText,
                                     FString Error)
{
    HandleSuccess(MoveTemp(Response), StatusCode, MoveTemp(ResponseHeaders), MoveTemp(ResponseText),
                  MoveTemp(Error));
    // Has to come after HandleSuccess, which stores and counts the call but also sets the flag to
    // true.
    bSuccess = false;
}

// This delegate carries no status, headers or text, so those fields stay as they were.
void UWebTestListener::HandleCompleted(FSJsonObject Result, bool successful)
{
    ++Calls;
    bSuccess = successful;
    Value = MoveTemp(Result);
}
