# tessel_generate_headers(TARGET <target> MODULE <name> HEADERS <headers...> [MODULE_DIR <dir>])
#
# Runs the header tool on a module's annotated headers at build time. The files it writes go to
# ${CMAKE_CURRENT_BINARY_DIR}/Generated/<MODULE>: that folder joins the target's public include
# path (consumers of a header need its NAME.generated.h) and the .gen.cpp files its sources. The
# tool runs again when a header or the tool itself changes. MODULE_DIR (default: the calling
# folder) is the folder ModuleRelativePath metadata is relative to.
function(tessel_generate_headers)
    cmake_parse_arguments(ARG "" "TARGET;MODULE;MODULE_DIR" "HEADERS" ${ARGN})
    if(NOT ARG_MODULE_DIR)
        set(ARG_MODULE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    set(out "${CMAKE_CURRENT_BINARY_DIR}/Generated/${ARG_MODULE}")
    set(headers "")
    set(sources "${out}/${ARG_MODULE}.init.gen.cpp")
    set(outputs ${sources})
    foreach(header ${ARG_HEADERS})
        get_filename_component(header "${header}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(stem "${header}" NAME_WLE)
        list(APPEND headers "${header}")
        list(APPEND sources "${out}/${stem}.gen.cpp")
        list(APPEND outputs "${out}/${stem}.gen.cpp" "${out}/${stem}.generated.h")
    endforeach()
    add_custom_command(OUTPUT ${outputs}
        COMMAND HeaderTool --module "${ARG_MODULE}" --module-dir "${ARG_MODULE_DIR}"
            --output "${out}" ${headers}
        DEPENDS HeaderTool ${headers}
        COMMENT "Generating the reflection code of ${ARG_MODULE}"
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE ${sources})
    # The generated sources include each header by its path in the module.
    target_include_directories(${ARG_TARGET} PUBLIC "${out}" PRIVATE "${ARG_MODULE_DIR}")
    # Generated code exports its accessors with <MODULE>_API; outside a module there is nothing
    # to export.
    get_target_property(type ${ARG_TARGET} TYPE)
    if(NOT type STREQUAL "SHARED_LIBRARY")
        string(TOUPPER "${ARG_MODULE}" upper)
        target_compile_definitions(${ARG_TARGET} PRIVATE "${upper}_API=")
    endif()
endfunction()
