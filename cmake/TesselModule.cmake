# tessel_add_module(NAME DIR <dir> [DEPS <public deps>] [PRIVATE_DEPS <deps>])
#
# One engine-style module: a shared library built from <dir>/Private, with <dir>/Public as its
# interface include folder and <NAME>_API as its export macro (visible to every consumer).
function(tessel_add_module NAME)
    cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${ARG_DIR}/Private/*.cpp" "${ARG_DIR}/Private/*.h" "${ARG_DIR}/Public/*.h")
    add_library(${NAME} SHARED ${sources})
    string(TOUPPER "${NAME}" upper)
    target_include_directories(${NAME} PUBLIC "${ARG_DIR}/Public" PRIVATE "${ARG_DIR}/Private")
    target_compile_definitions(${NAME} PUBLIC "${upper}_API=__attribute__((visibility(\"default\")))")
    target_link_libraries(${NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    tessel_install_module(${NAME} "${ARG_DIR}")
endfunction()

# tessel_add_plugin_module(NAME DIR <dir> [DEPS <public deps>] [PRIVATE_DEPS <deps>])
#
# A module of the plug-in, built as tessel_add_module builds one but under the rules of a game
# module in the engine: C++17 (what its Build.cs requests), no exceptions, no RTTI. It also sets
# STANDIN_EXTRAS=0, which hides what the stand-in offers beyond the engine's 4.25 API, so a use of
# it fails to compile here instead of in a game project. Everything else (the stand-in's own
# modules, tools, tests, benchmarks, fuzzers) keeps STANDIN_EXTRAS at its default of 1.
function(tessel_add_plugin_module NAME)
    tessel_add_module(${NAME} ${ARGN})
    tessel_plugin_rules(${NAME})
    # The stand-in's internal namespace is visible to the compiler, so a scan keeps it out.
    get_target_property(sources ${NAME} SOURCES)
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${NAME}.sources-checked")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" "-DSTAMP=${stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckPluginSources.cmake" ${sources}
        DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/CheckPluginSources.cmake"
        COMMENT "Checking that ${NAME} uses only the engine's API"
        VERBATIM)
    add_custom_target(${NAME}SourceCheck DEPENDS "${stamp}")
    add_dependencies(${NAME} ${NAME}SourceCheck)
endfunction()

# tessel_plugin_rules(TARGET): compiles TARGET's own sources as plug-in code (see above).
function(tessel_plugin_rules TARGET)
    set_target_properties(${TARGET} PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON
        CXX_EXTENSIONS OFF)
    target_compile_options(${TARGET} PRIVATE -fno-exceptions -fno-rtti)
    target_compile_definitions(${TARGET} PRIVATE STANDIN_EXTRAS=0)
endfunction()
