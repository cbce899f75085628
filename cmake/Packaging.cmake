# What `cmake --install` lays out on each platform, and the CPack packages made
# from it. Every layout starts on a machine that has nothing of Velmora's:
#   Windows  bin/velmora.exe and velmora-cli.exe beside qr_reader_ffi.dll,
#            the Qt runtime, every DLL either of them needs and the compiler
#            runtime; plugins/.
#   macOS    Velmora.app with the reader in Contents/Frameworks, velmora-cli
#            beside the application in Contents/MacOS.
#   Linux    bin/velmora and bin/velmora-cli, lib/velmora/libqr_reader_ffi.so,
#            a desktop entry and an icon; Qt and the image libraries come from
#            the distribution.
include(GNUInstallDirs)

set(velmora_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

if(APPLE)
    # The bridge opens the reader by its bare name, and dlopen searches the
    # executable's rpaths for a bare name: Contents/Frameworks once installed,
    # the reader's build folder (velmora_link_reader) before that.
    set_target_properties(velmora PROPERTIES
        OUTPUT_NAME Velmora
        MACOSX_BUNDLE_BUNDLE_NAME Velmora
        MACOSX_BUNDLE_GUI_IDENTIFIER app.velmora.Velmora
        MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
        MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
        INSTALL_RPATH "@executable_path/../Frameworks")
    set_target_properties(velmora_cli PROPERTIES
        BUILD_RPATH "$<TARGET_FILE_DIR:qr_reader_ffi>"
        INSTALL_RPATH "@executable_path/../Frameworks")
    install(TARGETS velmora BUNDLE DESTINATION .)
    install(TARGETS velmora_cli RUNTIME DESTINATION Velmora.app/Contents/MacOS)
    install(TARGETS qr_reader_ffi LIBRARY DESTINATION Velmora.app/Contents/Frameworks)
    # macdeployqt copies the Qt frameworks and plugins into the bundle; named
    # as an extra binary, the reader gets the libraries it needs there too
    # (with vcpkg's static triplets it needs none of its own).
    qt_generate_deploy_script(TARGET velmora OUTPUT_SCRIPT velmora_deploy_script CONTENT "
qt_deploy_runtime_dependencies(
    EXECUTABLE Velmora.app
    ADDITIONAL_LIBRARIES Velmora.app/Contents/Frameworks/$<TARGET_FILE_NAME:qr_reader_ffi>
    NO_TRANSLATIONS)
")
    install(SCRIPT ${velmora_deploy_script})
elseif(WIN32)
    # The reader's import library serves no one: nothing links the reader.
    install(TARGETS velmora velmora_cli qr_reader_ffi
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development EXCLUDE_FROM_ALL)
    # windeployqt: the Qt DLLs, the plugins and qt.conf. It copies no DLL that
    # is not Qt's own, so the rest is gathered below.
    qt_generate_deploy_app_script(TARGET velmora OUTPUT_SCRIPT velmora_deploy_script
        NO_TRANSLATIONS NO_COMPILER_RUNTIME)
    install(SCRIPT ${velmora_deploy_script})
    # The MSVC runtime beside the executable, so no redistributable installer
    # has to run first.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
    include(InstallRequiredSystemLibraries)
    # Every other DLL that the executable, the reader or a Qt plugin loads
    # (zlib, libpng, libtiff, LibRaw, libheif and theirs, Qt's own ICU or PCRE2), from
    # the folders the build found them in: the reader fails with error 126
    # when one is missing. zxing-cpp is linked into the reader.
    set(velmora_dll_dirs "$<TARGET_FILE_DIR:Qt6::Core>")
    if(DEFINED VCPKG_INSTALLED_DIR AND DEFINED VCPKG_TARGET_TRIPLET)
        list(APPEND velmora_dll_dirs "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/$<$<CONFIG:Debug>:debug/>bin")
    endif()
    foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
        list(APPEND velmora_dll_dirs "${prefix}/bin")
    endforeach()
    install(CODE "set(VELMORA_DLL_DIRS [[${velmora_dll_dirs}]])")
    install(CODE "set(VELMORA_BIN_DIR [[${CMAKE_INSTALL_BINDIR}]])")
    install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake)
else()
    # The reader is private to the application: its own folder, found through
    # the executable's RUNPATH wherever the prefix is.
    set(velmora_private_libdir ${CMAKE_INSTALL_LIBDIR}/velmora)
    file(RELATIVE_PATH velmora_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${velmora_private_libdir})
    set_target_properties(velmora velmora_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${velmora_bin_to_lib}")
    install(TARGETS velmora velmora_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(TARGETS qr_reader_ffi LIBRARY DESTINATION ${velmora_private_libdir})
    install(FILES ${velmora_packaging_dir}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${velmora_packaging_dir}/velmora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Renames photographs after the QR code pictured in them")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_PACKAGE_EXECUTABLES velmora Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora developers")
set(CPACK_STRIP_FILES ON)

# Debian: the dependencies come from the binaries (dpkg-shlibdeps), plus the
# platform plugins and the image plugins of the viewer (TIFF, WebP, TGA),
# which Qt loads at run time and no binary links.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins")

# Windows: an NSIS installer with a Start menu entry and an uninstaller.
set(CPACK_NSIS_DISPLAY_NAME Velmora)
set(CPACK_NSIS_PACKAGE_NAME Velmora)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN velmora.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

# macOS: a disk image to drag Velmora.app from.
set(CPACK_DMG_VOLUME_NAME Velmora)

if(WIN32)
    set(CPACK_GENERATOR NSIS)
elseif(APPLE)
    set(CPACK_GENERATOR DragNDrop)
else()
    set(CPACK_GENERATOR DEB)
endif()
include(CPack)
