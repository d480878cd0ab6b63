# tessel_install_module(NAME DIR): installs a module library. Plug-in modules (under Source/) go to
# bin/ beside the programs, where the module manager loads them by name; engine modules go to
# lib/tessel/, out of the way of other software's libraries of the same names, which the installed
# RPATH names ($ORIGIN/../lib/tessel from bin/, $ORIGIN among themselves).
function(tessel_install_module NAME DIR)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${DIR}")
    if(relative MATCHES "^Source/")
        install(TARGETS ${NAME} LIBRARY DESTINATION bin)
    else()
        install(TARGETS ${NAME} LIBRARY DESTINATION lib/tessel)
    endif()
endfunction()
