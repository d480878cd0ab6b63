// Fuzz target: the tessel command's graph loader on arbitrary graph files. A file is refused (the
// command's exit code 2, with a message) or checked, run and rendered (exit code 0); anything
// else, and every crash, is a finding. Graphs run in a sandbox folder whose file manager refuses
// every other path, and each run is cleaned away so the next one starts from the same state.
#include "CommandLine.h"
#include "CommandOutput.h"
#include "Containers/StringConv.h"
#include "Engine/UserDefinedStruct.h"
#include "FuzzSupport.h"
#include "Graph.h"
#include "HttpModule.h"
#include "Misc/Paths.h"
#include "SandboxFileManager.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TesselBPLibrary.h"
#include "TesselPlugin.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

#include <filesystem>
#include <memory>
#include <string>

namespace
{
class FGraphLoader
{
public:
    FGraphLoader()
    {
        TesselFuzz::KeepLogOffStderr();
        std::string Folder =
            (std::filesystem::temp_directory_path() / "tessel-fuzz-XXXXXX").string();
        if (!mkdtemp(Folder.data()))
        {
            TesselFuzz::Require("no sandbox folder");
        }
        // The current directory stays: libFuzzer reads and writes its corpus relative to it.
        // Relative paths of the absolute kind therefore resolve outside and are refused.
        Sandbox = std::filesystem::canonical(Folder);
        FString Error;
        if (!Plugin.Load(Error))
        {
            TesselFuzz::Require("the plug-in does not load: " +
                                std::string(FTCHARToUTF8(*Error).Get()));
        }
        Files = std::make_unique<FSandboxFileManager>(Sandbox);
        // No web request leaves the process: "[]" names no host a request can reach.
        FHttpModule::Get().SetAllowedDomains({TEXT("[]")});
    }
    ~FGraphLoader() { std::filesystem::remove_all(Sandbox); }
    FGraphLoader(const FGraphLoader&) = delete;
    FGraphLoader& operator=(const FGraphLoader&) = delete;

    void Load(const FJsonObject& Document)
    {
        FPaths::SetProjectDir(FString(Sandbox.c_str()) + TEXT("/"));
        {
            FTesselGraph Graph(Plugin);
            FString Error;
            const ETesselExitCode Code = Graph.Compile(Document, Error);
            if (Code == ETesselExitCode::Success)
            {
                // Asynchronous nodes get a moment; one still pending then is left behind.
                if (Graph.Run(1.0, Error))
                {
                    PrintJsonDocument(Graph.RenderOutputs());
                }
            }
            else if (Code != ETesselExitCode::BadInput || Error.IsEmpty())
            {
                TesselFuzz::Require("a graph ends with exit code " +
                                    std::to_string(static_cast<int32>(Code)) + ": " +
                                    FTCHARToUTF8(*Error).Get());
            }
        }
        CleanUp(Document);
    }

private:
    /// The command runs one graph per process and leaves what it made to the object system; here
    /// each run's function, structs, cached struct variables and files go before the next.
    void CleanUp(const FJsonObject& Document)
    {
        // The graph's function is made without a name, which the object system then gives as
        // Function_0, Function_1, ... in the transient package.
        for (int32 Suffix = 0;; ++Suffix)
        {
            UFunction* Function = FindObject<UFunction>(
                GetTransientPackage(), *FString::Printf(TEXT("Function_%d"), Suffix), true);
            if (!Function)
            {
                break;
            }
            delete Function;
        }
        const TSharedPtr<FJsonValue> Structs = Document.TryGetField(TEXT("structs"));
        if (Structs.IsValid() && Structs->Type == EJson::Object && Structs->AsObject().IsValid())
        {
            for (const auto& Entry : Structs->AsObject()->Values)
            {
                if (!FName(Entry.Key).IsNone())
                {
                    delete FindObject<UUserDefinedStruct>(GetTransientPackage(), *Entry.Key, true);
                }
            }
        }
        UTesselBPLibrary::getTesselBPLibrary()->StructCache.Empty();
        for (const std::filesystem::directory_entry& Entry :
             std::filesystem::directory_iterator(Sandbox))
        {
            std::filesystem::remove_all(Entry.path());
        }
    }

    std::filesystem::path Sandbox;
    FTesselPlugin Plugin;
    std::unique_ptr<FSandboxFileManager> Files;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    static FGraphLoader Loader;
    TSharedPtr<FJsonObject> Document;
    // Text that is not one JSON object, or has a key twice, is refused before any graph is
    // looked at.
    const FString Text = TesselFuzz::TextOf(Data, Size);
    FString Error;
    if (FJsonSerializer::Deserialize(FJsonStringReader::Create(Text), Document) &&
        FTesselGraph::CheckUniqueKeys(Text, Error))
    {
        Loader.Load(*Document);
    }
    return 0;
}
