// FArchive: a byte stream that either loads or saves, the way the file manager hands out open
// files. Unlike std::iostream it has no formatting and no exceptions: a failed operation sets a
// sticky error flag that the owner reads once, at Close.
#pragma once

#include "CoreTypes.h"

/// Owned by whoever asked for it (delete closes it); errors accumulate in IsError().
class FArchive
{
public:
    FArchive() = default;
    FArchive(const FArchive&) = delete;
    FArchive& operator=(const FArchive&) = delete;
    virtual ~FArchive() = default;

    /// Loading: fills Length bytes at V. Saving: writes Length bytes from V. Sets the error flag
    /// when that cannot be done in full.
    virtual void Serialize(void* V, int64 Length) = 0;

    /// Size of the whole stream in bytes (for a reader, the file's size when it was opened).
    virtual int64 TotalSize() = 0;

    /// The position in bytes, or INDEX_NONE for a stream that does not keep one.
    virtual int64 Tell() { return INDEX_NONE; }

    /// Moves to the byte position; a stream without positions ignores it.
    virtual void Seek(int64 InPos) { static_cast<void>(InPos); }

    /// True once the position has reached the size; never for a stream without positions.
    virtual bool AtEnd()
    {
        const int64 Position = Tell();
        return Position != INDEX_NONE && Position >= TotalSize();
    }

    /// Pushes saved bytes through to the storage device; sets the error flag when it cannot.
    virtual void Flush() {}

    /// Releases the file; true when no operation on the archive has failed.
    virtual bool Close() { return !ArIsError; }

    bool IsError() const { return ArIsError; }
    void SetError() { ArIsError = true; }

protected:
    bool ArIsError = false;
};
