# Finds the image and barcode libraries of the reader. vcpkg (Windows, macOS)
# ships CMake packages for all of them; Debian ships some only as pkg-config
# files or bare libraries, so those fall back to a plain header and library
# search (never pkg-config, which Windows and stock macOS lack).

find_package(ZXing REQUIRED)
# The reader uses libjpeg-turbo's libjpeg interface (streaming, cropping);
# the tests and the bench write and time JPEGs through TurboJPEG.
find_package(JPEG REQUIRED)
find_package(libjpeg-turbo REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF 4.5 REQUIRED)
find_package(GIF REQUIRED)

# Velmora::turbojpeg: TurboJPEG as the package built it. vcpkg builds it shared
# or static after the triplet (the default macOS triplets are static) and
# exports only that target; Debian ships both and the shared one is taken.
if(NOT TARGET Velmora::turbojpeg)
    add_library(velmora_turbojpeg INTERFACE)
    add_library(Velmora::turbojpeg ALIAS velmora_turbojpeg)
    if(TARGET libjpeg-turbo::turbojpeg)
        target_link_libraries(velmora_turbojpeg INTERFACE libjpeg-turbo::turbojpeg)
    else()
        target_link_libraries(velmora_turbojpeg INTERFACE libjpeg-turbo::turbojpeg-static)
    endif()
endif()

# velmora_image_library(<alias> <package> <package target> <header> <library names>...)
# Makes Velmora::<alias>: the package's target where its CMake package exists,
# else the header and library found on the system.
function(velmora_image_library alias package packageTarget header)
    if(TARGET Velmora::${alias})
        return()
    endif()
    find_package(${package} CONFIG QUIET)
    add_library(velmora_${alias} INTERFACE)
    add_library(Velmora::${alias} ALIAS velmora_${alias})
    if(TARGET ${packageTarget})
        target_link_libraries(velmora_${alias} INTERFACE ${packageTarget})
    else()
        find_path(VELMORA_${alias}_INCLUDE_DIR ${header} REQUIRED)
        find_library(VELMORA_${alias}_LIBRARY NAMES ${ARGN} REQUIRED)
        target_include_directories(velmora_${alias} INTERFACE ${VELMORA_${alias}_INCLUDE_DIR})
        target_link_libraries(velmora_${alias} INTERFACE ${VELMORA_${alias}_LIBRARY})
    endif()
endfunction()

velmora_image_library(webp WebP WebP::webp webp/decode.h webp libwebp)
# The reentrant build (raw_r): the reader runs on several threads at once.
velmora_image_library(libraw libraw libraw::raw_r libraw/libraw.h raw_r)
# HEIF and AVIF; its HEVC and AV1 decoders come with it (Debian, vcpkg).
velmora_image_library(heif libheif heif libheif/heif.h heif libheif)
