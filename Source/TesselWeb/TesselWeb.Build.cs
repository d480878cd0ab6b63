// Build rules read by the engine's build tool when the plug-in is compiled inside a game project.
// The CMake build of this repository mirrors these dependencies with the engine stand-in.

using UnrealBuildTool;

public class TesselWeb : ModuleRules
{
	public TesselWeb(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp17;

		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"Engine",
				"HTTP",
				"Json",
				"Tessel"
			}
		);
	}
}
