# Project-wide compiler settings shared by every target.

if(MSVC)
    add_compile_options(/W4 /permissive- /utf-8)
else()
    add_compile_options(-Wall -Wextra -Werror=return-type -Werror=undef)
endif()

# The optimised build keeps line tables (backtraces with files and lines)
# but no variables': full debug information costs GCC a fifth of the build.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    foreach(language C CXX)
        string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${language}_FLAGS_RELWITHDEBINFO
            "${CMAKE_${language}_FLAGS_RELWITHDEBINFO}")
    endforeach()
endif()

if(VELMORA_SANITIZE AND NOT MSVC)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Qt safety switches: no silent ASCII casts, no implicit QUrl from strings.
set(VELMORA_QT_DEFINITIONS
    QT_NO_CAST_FROM_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS)

# Gives an executable a read_qr_ffi library (the real one or the tests' fake,
# both named qr_reader_ffi), where the bridge looks for it on each platform
# (src/qr-reader-ffi/NativeLibrary_*.cpp). On Linux the bridge finds
# read_qr_ffi among the program's own symbols, so the library must stay linked
# even though no code refers to it by name. On Windows it loads the DLL from
# the executable's folder, so the program is built into the library's folder;
# on macOS it opens the library by name through the program's rpath.
function(velmora_link_reader target library)
    if(WIN32)
        add_dependencies(${target} ${library})
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "$<TARGET_FILE_DIR:${library}>")
    elseif(APPLE)
        add_dependencies(${target} ${library})
        set_property(TARGET ${target} APPEND PROPERTY BUILD_RPATH "$<TARGET_FILE_DIR:${library}>")
    else()
        target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:VELMORA_NO_AS_NEEDED,${library}>")
    endif()
endfunction()

set(CMAKE_LINK_LIBRARY_USING_VELMORA_NO_AS_NEEDED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_VELMORA_NO_AS_NEEDED_SUPPORTED TRUE)
