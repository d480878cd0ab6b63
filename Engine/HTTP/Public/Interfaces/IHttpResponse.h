// A finished request's answer, and the status codes by name.
#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpBase.h"

namespace EHttpResponseCodes
{
enum Type
{
    Unknown = 0,
    Ok = 200,
    Created = 201,
    Accepted = 202,
    NoContent = 204,
    PartialContent = 206,
    Moved = 301,
    Redirect = 302,
    BadRequest = 400,
    Denied = 401,
    Forbidden = 403,
    NotFound = 404,
    RequestTimeout = 408,
    ServerError = 500,
    ServiceUnavail = 503,
};

inline bool IsOk(int32 StatusCode)
{
    return StatusCode >= 200 && StatusCode <= 206;
}
} // namespace EHttpResponseCodes

class IHttpResponse : public IHttpBase
{
public:
    virtual int32 GetResponseCode() const = 0;
    /// The content decoded as UTF-8.
    virtual FString GetContentAsString() const = 0;
};
