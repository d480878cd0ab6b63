/*
 * Creates requests, stores their shared headers and decides whether a URL may be contacted. That
 * check needs an http or https scheme, then compares the URL's lower-case authority, with and
 * without its port, to each allowed domain. An empty domain list admits every host.
 */
#include "HttpModule.h"

#include "CurlHttp.h"

namespace
{
/// "host" or "host:port" of a URL, in lower case; empty when it has none.
FString HostAndPort(const FString& URL)
{
    FString Scheme;
    FString Rest;
    if (!URL.Split(TEXT("://"), &Scheme, &Rest))
    {
        return FString();
    }
    int32 End = Rest.Len();
    for (int32 Index = 0; Index < Rest.Len(); ++Index)
    {
        if (Rest[Index] == TEXT('/') || Rest[Index] == TEXT('?') || Rest[Index] == TEXT('#'))
        {
            End = Index;
            break;
        }
    }
    // Cutting at the path first keeps an @ there from passing for user info: user@Host:80/x@y
    // gives host:80.
    FString Authority = Rest.Left(End);
    FString UserInfo;
    FString Host;
    if (Authority.Split(TEXT("@"), &UserInfo, &Host, ESearchCase::CaseSensitive,
                        ESearchDir::FromEnd))
    {
        Authority = Host;
    }
    return Authority.ToLower();
}
} // namespace

FHttpModule& FHttpModule::Get()
{
    static FHttpModule* const Module = new FHttpModule;
    return *Module;
}

FHttpModule::FHttpModule() : HttpManager(new FHttpManager) {}

TSharedRef<IHttpRequest> FHttpModule::CreateRequest()
{
    return MakeShared<FCurlHttpRequest>();
}

void FHttpModule::AddDefaultHeader(const FString& HeaderName, const FString& HeaderValue)
{
    DefaultHeaders.Add(HeaderName, HeaderValue);
}

bool FHttpModule::IsURLAllowed(const FString& URL, const TArray<FString>& Domains)
{
    if (!URL.StartsWith(TEXT("http://")) && !URL.StartsWith(TEXT("https://")))
    {
        return false;
    }
    if (Domains.Num() == 0)
    {
        return true;
    }
    const FString Authority = HostAndPort(URL);
    FString Host = Authority;
    FString Port;
    // A bracketed IPv6 address has colons of its own: splitting [::1] at the last one would leave
    // "[:" as the host.
    if (!Authority.StartsWith(TEXT("[")))
    {
        Authority.Split(TEXT(":"), &Host, &Port, ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    }
    for (const FString& Allowed : Domains)
    {
        // The added dot makes example.com admit api.example.com but not myexample.com.
        const FString Domain = Allowed.ToLower();
        // "host:port" admits that port only; "host" any port, and its subdomains.
        if (Domain == Authority || Domain == Host || Host.EndsWith(TEXT(".") + Domain))
        {
            return true;
        }
    }
    return false;
}
