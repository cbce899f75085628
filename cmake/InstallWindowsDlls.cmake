# Runs at install time on Windows, after windeployqt: copies beside
# velmora.exe every DLL that the installed executable, the reader or a Qt
# plugin loads and that Windows itself does not provide. The loader follows
# the same chain at start-up, so a DLL missing here is a program that does not
# start, or a reader that fails with error 126.
# Set before: VELMORA_DLL_DIRS (where the build found the DLLs), VELMORA_BIN_DIR.

set(bin "${CMAKE_INSTALL_PREFIX}/${VELMORA_BIN_DIR}")
file(GLOB_RECURSE plugins "${CMAKE_INSTALL_PREFIX}/plugins/*.dll")

file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${bin}/velmora.exe"
    LIBRARIES "${bin}/qr_reader_ffi.dll" ${plugins}
    DIRECTORIES ${VELMORA_DLL_DIRS}
    RESOLVED_DEPENDENCIES_VAR found
    UNRESOLVED_DEPENDENCIES_VAR missing
    # API sets and everything under the Windows folder come with the system;
    # the MSVC runtime is installed beside the executable separately.
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    POST_EXCLUDE_REGEXES "^[A-Za-z]:[/\\\\][Ww][Ii][Nn][Dd][Oo][Ww][Ss][/\\\\]")

if(missing)
    message(FATAL_ERROR "Velmora needs DLLs that are in none of ${VELMORA_DLL_DIRS}: ${missing}")
endif()
foreach(dll IN LISTS found)
    get_filename_component(name "${dll}" NAME)
    if(NOT EXISTS "${bin}/${name}")
        file(INSTALL "${dll}" DESTINATION "${bin}")
    endif()
endforeach()
