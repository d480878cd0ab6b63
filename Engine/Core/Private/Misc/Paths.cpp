// Path texts. Normalisation rewrites the string in place: the result is never longer than its
// input, so one pass with a write position behind the read position is enough.
#include "Misc/Paths.h"

#include "HAL/FileManager.h"

#include <algorithm>
#include <filesystem>

namespace
{
FString& ProjectDirSetting()
{
    static FString Setting(TEXT("./"));
    return Setting;
}

bool IsSeparator(TCHAR C)
{
    return C == TEXT('/') || C == TEXT('\\');
}

void UseForwardSlashes(FString& Path)
{
    std::replace(Path.begin(), Path.end(), TEXT('\\'), TEXT('/'));
}

/// A zero inside the text would cut the path short at the system call, naming another file.
bool HoldsZero(const FString& Path)
{
    int32 Index;
    return Path.FindChar(TCHAR(0), Index);
}

/// The current directory, or empty when the system cannot tell (it was removed, say).
FString CurrentDir()
{
    std::error_code Error;
    const std::filesystem::path Dir = std::filesystem::current_path(Error);
    return Error ? FString() : FString(Dir.c_str());
}

bool IsDots(const TCHAR* Segment, int32 Len, int32 NumDots)
{
    return Len == NumDots && std::all_of(Segment, Segment + Len, [](TCHAR C) { return C == '.'; });
}

/// Collapses a path that uses only "/" as separator (see ConvertRelativePathToFull). A relative
/// path keeps the ".." segments that have nothing before them to take away.
void CollapseSegments(FString& Path)
{
    const int32 Len = Path.Len();
    if (Len == 0)
    {
        return;
    }
    TCHAR* Chars = Path.GetCharArray().GetData();
    const bool bAbsolute = Chars[0] == TEXT('/');
    const bool bTrailing = Chars[Len - 1] == TEXT('/');
    TArray<int32> SegmentStarts; // where each segment that a ".." may remove begins
    int32 Write = bAbsolute ? 1 : 0;
    int32 Read = 0;
    for (;;)
    {
        while (Read < Len && Chars[Read] == TEXT('/'))
        {
            ++Read;
        }
        const int32 Start = Read;
        while (Read < Len && Chars[Read] != TEXT('/'))
        {
            ++Read;
        }
        const int32 SegmentLen = Read - Start;
        if (SegmentLen == 0)
        {
            break;
        }
        if (IsDots(Chars + Start, SegmentLen, 1))
        {
            continue;
        }
        const bool bParent = IsDots(Chars + Start, SegmentLen, 2);
        if (bParent && !SegmentStarts.IsEmpty())
        {
            Write = SegmentStarts.Pop();
            continue;
        }
        if (bParent && bAbsolute)
        {
            continue;
        }
        if (Write > 0 && Chars[Write - 1] != TEXT('/'))
        {
            Chars[Write++] = TEXT('/');
        }
        if (!bParent)
        {
            SegmentStarts.Add(Write);
        }
        FMemory::Memmove(Chars + Write, Chars + Start,
                         static_cast<SIZE_T>(SegmentLen) * sizeof(TCHAR));
        Write += SegmentLen;
    }
    // A removed last segment leaves its separator behind; keep one only where the input had it.
    if (bTrailing && Write > 0 && Chars[Write - 1] != TEXT('/'))
    {
        Chars[Write++] = TEXT('/');
    }
    else if (!bTrailing && Write > 1 && Chars[Write - 1] == TEXT('/'))
    {
        --Write;
    }
    TArray<TCHAR>& Storage = Path.GetCharArray();
    if (Write == 0)
    {
        Storage.Empty();
        return;
    }
    Storage.SetNum(Write + 1);
    Storage[Write] = 0;
}
} // namespace

FString FPaths::ProjectDir()
{
    return ProjectDirSetting();
}

void FPaths::SetProjectDir(const FString& Dir)
{
    FString Setting = Dir.IsEmpty() ? FString(TEXT("./")) : Dir;
    UseForwardSlashes(Setting);
    if (!Setting.EndsWith(TEXT("/")))
    {
        Setting += TEXT('/');
    }
    ProjectDirSetting() = MoveTemp(Setting);
}

FString FPaths::ConvertRelativePathToFull(const FString& Path)
{
    return ConvertRelativePathToFull(FString(Path));
}

FString FPaths::ConvertRelativePathToFull(FString&& Path)
{
    FString Full = MoveTemp(Path);
    if (Full.IsEmpty() || !IsSeparator(Full[0]))
    {
        FString Base = CurrentDir();
        if (!Base.IsEmpty())
        {
            Base += TEXT('/');
        }
        Full = Base + Full;
    }
    UseForwardSlashes(Full);
    CollapseSegments(Full);
    return Full;
}

bool FPaths::FileExists(const FString& Path)
{
    return !HoldsZero(Path) && IFileManager::Get().FileExists(*Path);
}

bool FPaths::DirectoryExists(const FString& Path)
{
    return !HoldsZero(Path) && IFileManager::Get().DirectoryExists(*Path);
}

FString FPaths::GetCleanFilename(const FString& Path)
{
    const TCHAR* const Begin = Path.begin();
    const TCHAR* It = Path.end();
    while (It != Begin && !IsSeparator(It[-1]))
    {
        --It;
    }
    return FString(static_cast<int32>(Path.end() - It), It);
}
