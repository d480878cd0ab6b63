// The header tool's command line: parses every annotated header of one module, reports all
// faults of all of them, and only when there are none writes the generated files. A file whose
// text would not change is left alone, so unchanged headers cause no recompilation.
#include "CodeEmitter.h"
#include "Diagnostics.h"
#include "HeaderParser.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
using namespace HeaderTool;
namespace fs = std::filesystem;

// ParseOptions treats an empty field as a missing argument, so none of these has a default.
struct FOptions
{
    std::string Module;
    fs::path ModuleDir;
    fs::path OutputDir;
    std::vector<fs::path> Headers;
};

constexpr const char* Usage =
    "usage: HeaderTool --module <Name> --module-dir <dir> --output <dir> <header>...\n";

// Options and header paths may be mixed in any order. A repeated option keeps its last value,
// while header paths pile up in command-line order. On false, Options may be partly filled and
// main only prints the usage text.
bool ParseOptions(int Argc, char** Argv, FOptions& Options)
{
    for (int Index = 1; Index < Argc; ++Index)
    {
        const std::string Arg = Argv[Index];
        // An option in last place has no value, so it matches none of the three named branches and
        // falls to the "--" branch, which rejects it.
        const bool bHasValue = Index + 1 < Argc;
        if (Arg == "--module" && bHasValue)
        {
            Options.Module = Argv[++Index];
        }
        else if (Arg == "--module-dir" && bHasValue)
        {
            Options.ModuleDir = Argv[++Index];
        }
        else if (Arg == "--output" && bHasValue)
        {
            Options.OutputDir = Argv[++Index];
        }
        else if (Arg.starts_with("--"))
        {
            return false;
        }
        else
        {
            Options.Headers.emplace_back(Arg);
        }
    }
    return !Options.Module.empty() && !Options.ModuleDir.empty() && !Options.OutputDir.empty() &&
           !Options.Headers.empty();
}

// Binary mode keeps the bytes as stored, which WriteIfChanged needs for an exact comparison. An
// empty file counts as read and gives an empty Text.
bool ReadFile(const fs::path& Path, std::string& Text)
{
    std::ifstream File(Path, std::ios::binary);
    if (!File)
    {
        return false;
    }
    std::ostringstream Buffer;
    Buffer << File.rdbuf();
    Text = Buffer.str();
    return !File.bad();
}

bool WriteIfChanged(const fs::path& Path, const std::string& Text)
{
    std::string Old;
    // A file that does not exist yet fails the read and so goes on to be written.
    if (ReadFile(Path, Old) && Old == Text)
    {
        return true;
    }
    std::ofstream File(Path, std::ios::binary | std::ios::trunc);
    File << Text;
    // Closing before the test flushes the buffered text, so a write that fails only then, as on a
    // full disk, is still reported.
    File.close();
    if (!File)
    {
        std::cerr << Path.string() << ": error: cannot write the file\n";
        return false;
    }
    return true;
}

/// Consumers include a header by its path below the module's Public, Classes or Private folder
/// (that folder is on their include path), else by its path in the module.
std::string IncludePathOf(const std::string& ModuleRelative)
{
    for (const char* Root : {"Public/", "Classes/", "Private/"})
    {
        // The slash is part of the match: Public/UI/Panel.h becomes UI/Panel.h, while
        // PublicData/Panel.h stays whole.
        if (ModuleRelative.starts_with(Root))
        {
            return ModuleRelative.substr(std::string(Root).size());
        }
    }
    return ModuleRelative;
}
} // namespace

// Exit status: 0 when all files are up to date or written, 1 for a faulty header or failed write,
// 2 for a bad command line.
int main(int Argc, char** Argv)
{
    FOptions Options;
    if (!ParseOptions(Argc, Argv, Options))
    {
        std::cerr << Usage;
        return 2;
    }
    std::error_code Error;
    // lexically_relative below compares path text only, so the module folder and each header must
    // both be resolved to the same form first.
    const fs::path ModuleDir = fs::weakly_canonical(Options.ModuleDir, Error);
    FDiagnostics Diagnostics;
    std::vector<FHeaderModel> Models;
    bool bReadable = true;
    for (const fs::path& Header : Options.Headers)
    {
        FHeaderSource Source;
        Source.Path = Header.string();
        if (!ReadFile(Header, Source.Text))
        {
            std::cerr << Source.Path << ": error: cannot read the file\n";
            bReadable = false;
            continue;
        }
        const fs::path Relative = fs::weakly_canonical(Header, Error).lexically_relative(ModuleDir);
        // The result is empty when the paths share no root. With module /src/Mod, the header
        // /src/Other/A.h gives ../Other/A.h and is refused by its first element.
        if (Relative.empty() || *Relative.begin() == "..")
        {
            std::cerr << Source.Path << ": error: the header is outside the module folder "
                      << ModuleDir.string() << "\n";
            bReadable = false;
            continue;
        }
        // Forward slashes on every platform, as the prefixes in IncludePathOf expect.
        Source.ModuleRelativePath = Relative.generic_string();
        Source.IncludePath = IncludePathOf(Source.ModuleRelativePath);
        Models.push_back(ParseHeader(Source, Diagnostics));
    }
    for (const FDiagnostic& Diagnostic : Diagnostics.GetEntries())
    {
        std::cerr << Diagnostic.ToString() << "\n";
    }
    // A header skipped above leaves Models shorter than Options.Headers, but it also clears
    // bReadable and ends the run here. The writing loop relies on this when it uses one index for
    // both lists.
    if (!bReadable || Diagnostics.HasErrors())
    {
        return 1;
    }

    const FModuleInfo Module{Options.Module};
    // Error is not examined: if the folder cannot be made, the writes below fail and report it.
    fs::create_directories(Options.OutputDir, Error);
    bool bWritten = WriteIfChanged(Options.OutputDir / (Options.Module + ".init.gen.cpp"),
                                   EmitModuleSource(Module));
    for (size_t Index = 0; Index < Models.size(); ++Index)
    {
        const std::string Stem = Options.Headers[Index].stem().string();
        // The &= operator does not short-circuit, so the remaining files are still attempted after
        // one fails.
        bWritten &= WriteIfChanged(Options.OutputDir / (Stem + ".generated.h"),
                                   EmitGeneratedHeader(Models[Index], Module));
        bWritten &= WriteIfChanged(Options.OutputDir / (Stem + ".gen.cpp"),
                                   EmitGeneratedSource(Models[Index], Module));
    }
    return bWritten ? 0 : 1;
}
