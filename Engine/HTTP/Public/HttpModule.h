// FHttpModule: makes requests and holds the settings they share (timeouts, read buffer size,
// default headers, the allowed domains).
#pragma once

#include "CoreMinimal.h"
#include "HttpManager.h"
#include "Interfaces/IHttpRequest.h"
#include "Modules/ModuleInterface.h"

class HTTP_API FHttpModule : public IModuleInterface
{
public:
    static FHttpModule& Get();

    virtual TSharedRef<IHttpRequest> CreateRequest();
    FHttpManager& GetHttpManager() { return *HttpManager; }

    /// Seconds without activity after which a request fails (0: no limit).
    float GetHttpTimeout() const { return HttpTimeout; }
    void SetHttpTimeout(float TimeoutInSec) { HttpTimeout = TimeoutInSec; }
    int32 GetMaxReadBufferSize() const { return MaxReadBufferSize; }
    void SetMaxReadBufferSize(int32 SizeInBytes) { MaxReadBufferSize = SizeInBytes; }
    void AddDefaultHeader(const FString& HeaderName, const FString& HeaderValue);
    const TMap<FString, FString>& GetDefaultHeaders() const { return DefaultHeaders; }

    /// Domains requests may go to ("host", "host:port" or a parent domain); empty: any.
    const TArray<FString>& GetAllowedDomains() const { return AllowedDomains; }

#if STANDIN_EXTRAS
    /// What the engine reads from its configuration.
    void SetAllowedDomains(const TArray<FString>& Domains)
    {
        AllowedDomains = Domains;
    }
    /// The certificate authorities https peers are checked against (empty: the system's).
    void SetCertificateAuthorityFile(const FString& Path)
    {
        CertificateAuthorityFile = Path;
    }
    const FString& GetCertificateAuthorityFile() const
    {
        return CertificateAuthorityFile;
    }
    /// Whether URL is http or https and its host (and port) one that Domains admit.
    static bool IsURLAllowed(const FString& URL, const TArray<FString>& Domains);
#endif

private:
    FHttpModule();

    FHttpManager* HttpManager; // lives as long as the module, which is never unloaded
    float HttpTimeout = 300.0f;
    int32 MaxReadBufferSize = 256 * 1024;
    TMap<FString, FString> DefaultHeaders;
    TArray<FString> AllowedDomains;
    FString CertificateAuthorityFile;
};
