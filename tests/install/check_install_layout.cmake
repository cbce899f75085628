# Installs the build into PREFIX and checks what a user's machine would see:
# the executable resolves its reader through its RUNPATH from wherever the
# prefix lies, and the desktop entry is valid and names the installed icon.

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    fail("cmake --install failed: ${result}")
endif()

set(executable "${PREFIX}/${BINDIR}/velmora")
set(cli "${PREFIX}/${BINDIR}/velmora-cli")
set(reader "${PREFIX}/${LIBDIR}/velmora/libqr_reader_ffi.so")
set(desktop "${PREFIX}/${DATADIR}/applications/velmora.desktop")
set(icon "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/velmora.svg")
foreach(file IN ITEMS "${executable}" "${cli}" "${reader}" "${desktop}" "${icon}")
    if(NOT EXISTS "${file}")
        fail("not installed: ${file}")
    endif()
endforeach()

# The loader's own answer, not a reading of the RUNPATH: the installed
# executables must get the installed reader, not the one in the build tree.
foreach(program IN ITEMS "${executable}" "${cli}")
    execute_process(COMMAND ldd "${program}" OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR libraries MATCHES "not found")
        fail("${program} misses libraries:\n${libraries}")
    endif()
    if(NOT libraries MATCHES "libqr_reader_ffi.so => ([^ ]+)")
        fail("${program} does not load libqr_reader_ffi.so:\n${libraries}")
    endif()
    file(REAL_PATH "${CMAKE_MATCH_1}" loaded)
    file(REAL_PATH "${reader}" installed)
    if(NOT loaded STREQUAL installed)
        fail("${program} loads ${loaded} instead of ${installed}")
    endif()
endforeach()

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}" OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT complaints STREQUAL "")
    fail("${desktop} is not a valid desktop entry:\n${complaints}")
endif()
file(STRINGS "${desktop}" exec REGEX "^Exec=")
file(STRINGS "${desktop}" icon_name REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=velmora" OR NOT icon_name STREQUAL "Icon=velmora")
    fail("the desktop entry starts '${exec}' with '${icon_name}', not the installed velmora and its icon")
endif()
