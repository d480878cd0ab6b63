// Build rules read by the engine's build tool when the plug-in is compiled inside a game project.
// The CMake build of this repository mirrors these dependencies with the engine stand-in.

using UnrealBuildTool;

public class TesselExtras : ModuleRules
{
	public TesselExtras(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp17;

		// The plug-in's numeric conversions (TesselNumbers.h, inline) are shared rather than
		// written again.
		PrivateIncludePaths.Add(System.IO.Path.Combine(ModuleDirectory, "..", "Tessel", "Private"));

		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"Engine",
				"Json",
				"Tessel"
			}
		);
	}
}
