// Asynchronous nodes: JSON web requests, and parsing, loading and saving JSON off the game thread.
// Each is an async action: a factory makes it, the graph binds its delegates, Activate starts it,
// and its delegates fire on the game thread.
#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "TesselBPLibrary.h"
#include "UObject/ObjectMacros.h"

#include "TesselWebActions.generated.h"

UENUM(BlueprintType)
enum class EJsonRequestVerb : uint8
{
    E_GET UMETA(DisplayName = "GET"),
    E_POST UMETA(DisplayName = "POST"),
    E_PUT UMETA(DisplayName = "PUT"),
    E_DELETE UMETA(DisplayName = "DELETE")
};

/// The headers of an answer. A map cannot be a delegate parameter itself: the comma in its type
/// would split the declaration macro's arguments.
USTRUCT(BlueprintType)
struct TESSELWEB_API FJsonResponseHeaders
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, Category = "JSON|Web")
    TMap<FString, FString> Headers;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FOnJsonRequestDone, FSJsonObject, Response, int32,
                                              StatusCode, FJsonResponseHeaders, ResponseHeaders,
                                              FString, ResponseText, FString, Error);

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnJsonAsyncDone, FSJsonObject, Result, bool,
                                             successful);

UCLASS()
class TESSELWEB_API UTesselJsonRequest : public UBlueprintAsyncActionBase
{
    GENERATED_BODY()

public:
    /**
     * Sends a request and reads its JSON answer.
     * @param URL An http or https address.
     * @param Body Sent as compact JSON text (UTF-8) unless it is empty.
     * @param TimeoutSeconds The whole request, answer included.
     * @param MaxResponseBytes Larger answers fail.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Web",
              meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject"))
    static UTesselJsonRequest* RequestJSON(UObject* WorldContextObject, FString URL,
                                           EJsonRequestVerb Verb, TMap<FString, FString> Headers,
                                           FSJsonObject Body, float TimeoutSeconds = 30,
                                           int32 MaxResponseBytes = 67108864);

    /** A 2xx answer whose body is JSON or empty. */
    UPROPERTY(BlueprintAssignable)
    FOnJsonRequestDone OnSuccess;

    /** Any other outcome; Error says what happened. */
    UPROPERTY(BlueprintAssignable)
    FOnJsonRequestDone OnFailure;

    virtual void Activate() override;

private:
    void HandleComplete(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnected);
    void HandleProgress(FHttpRequestPtr Request, int32 BytesSent, int32 BytesReceived);
    bool HandleTimeout(float DeltaTime);
    /// Fires one delegate once and lets the action go.
    void Finish(struct FJsonRequestOutcome Outcome);

    FString URL;
    EJsonRequestVerb Verb = EJsonRequestVerb::E_GET;
    TMap<FString, FString> Headers;
    FSJsonObject Body;
    float TimeoutSeconds = 30;
    int32 MaxResponseBytes = 67108864;

    FHttpRequestPtr Request;
    FDelegateHandle TimeoutHandle;
    bool bTimedOut = false;
    bool bTooLarge = false;
    bool bFinished = false;
};

UCLASS()
class TESSELWEB_API UTesselJsonAsyncTask : public UBlueprintAsyncActionBase
{
    GENERATED_BODY()

public:
    /**
     * Parses JSON text on a worker thread; the same as "Json String To Object".
     * @param JSON JSON String
     * @param removeAndSavePadding If it is JSON with padding, everything before { and after } is truncated and stored in the JSON object that is returned.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Web",
              meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject"))
    static UTesselJsonAsyncTask* ParseJsonAsync(UObject* WorldContextObject, FString JSON,
                                                bool removeAndSavePadding);

    /** Reads a file and parses it on a worker thread. */
    UFUNCTION(BlueprintCallable, Category = "JSON|Web",
              meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject"))
    static UTesselJsonAsyncTask* LoadJsonFileAsync(UObject* WorldContextObject,
                                                   EJSONDirectoryType directoryType,
                                                   FString filePath);

    /** Prints a JSON value and saves it to a file, writing on a worker thread. */
    UFUNCTION(BlueprintCallable, Category = "JSON|Web",
              meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject"))
    static UTesselJsonAsyncTask* SaveJsonFileAsync(UObject* WorldContextObject, FSJsonObject JSON,
                                                   bool removeLineBreaks,
                                                   EJSONDirectoryType directoryType,
                                                   FString filePath);

    /** The result and successful flag the synchronous function gives. */
    UPROPERTY(BlueprintAssignable)
    FOnJsonAsyncDone Completed;

    virtual void Activate() override;

private:
    enum class EWork : uint8
    {
        Parse,
        Load,
        Save
    };

    static UTesselJsonAsyncTask* Make(UObject* WorldContextObject, EWork Work);
    void Complete(FSJsonObject Result, bool bSuccessful);

    EWork Work = EWork::Parse;
    FString Text; // the text to parse, or the printed text to save
    bool bFlag = false;
    EJSONDirectoryType DirectoryType = EJSONDirectoryType::E_gd;
    FString FilePath;
    FSJsonObject SaveValue; // stays on the game thread
    bool bPrinted = false;
};
