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
