# cmake -DSTAMP=<file> -P CheckPluginSources.cmake <sources...>
#
# Fails when a plug-in source names the stand-in's StandInPrivate namespace or FPointerAccess. They
# are details the stand-in's own headers need inline; the engine has none of them, so the compiler
# alone would not stop the plug-in from using one.
set(found FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 0 ${last})
    set(source "${CMAKE_ARGV${index}}")
    if(NOT source MATCHES "\\.(h|cpp)$" OR NOT EXISTS "${source}")
        continue()
    endif()
    file(STRINGS "${source}" lines)
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        if(line MATCHES "(StandInPrivate|FPointerAccess)")
            message("${source}:${line_number}: error: ${CMAKE_MATCH_1} is a detail of the engine "
                "stand-in, not engine API")
            set(found TRUE)
        endif()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "the plug-in uses names the engine does not have")
endif()
file(TOUCH "${STAMP}")
