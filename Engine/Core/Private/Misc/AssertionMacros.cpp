#include "Misc/AssertionMacros.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Message)
{
    // Kept free of FString so that a failing container check cannot recurse into itself.
    std::string Text;
    for (const TCHAR* It = Message; It && *It; ++It)
    {
        const char32_t C = *It;
        if (C < 0x80)
        {
            Text += static_cast<char>(C);
        }
        else if (C < 0x800)
        {
            Text += static_cast<char>(0xC0 | (C >> 6));
            Text += static_cast<char>(0x80 | (C & 0x3F));
        }
        else
        {
            // Surrogates are printed one by one; this text is a diagnostic, not data.
            Text += static_cast<char>(0xE0 | (C >> 12));
            Text += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
            Text += static_cast<char>(0x80 | (C & 0x3F));
        }
    }
    std::fprintf(stderr, "Assertion failed: %s [%s:%d]%s%s\n", Expr, File, static_cast<int>(Line),
                 Text.empty() ? "" : " ", Text.c_str());
    std::fflush(stderr);
    std::abort();
}
