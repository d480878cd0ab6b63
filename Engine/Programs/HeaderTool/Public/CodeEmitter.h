// Turns a header model into the generated files the build compiles with the header: registration
// records as constant tables, the accessors that build each type on first use, the thunks, and
// the static objects that queue every type when the module's library loads.
#pragma once

#include "HeaderModel.h"

#include <string>

namespace HeaderTool
{
/// The module the headers belong to: its types register in "/Script/<Name>" and its exported
/// symbols carry <NAME>_API.
struct FModuleInfo
{
    std::string Name;
};

/// NAME.generated.h: the per-line GENERATED_BODY macros, CURRENT_FILE_ID and the declarations
/// of the accessor specializations. The header includes it last, before its declarations.
std::string EmitGeneratedHeader(const FHeaderModel& Header, const FModuleInfo& Module);

/// NAME.gen.cpp: records, accessors, thunks and registration objects of one header.
std::string EmitGeneratedSource(const FHeaderModel& Header, const FModuleInfo& Module);

/// <Module>.init.gen.cpp: the module's script package, shared by all its headers.
std::string EmitModuleSource(const FModuleInfo& Module);
} // namespace HeaderTool
