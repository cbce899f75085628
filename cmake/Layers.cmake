# velmora_add_layer(<target>)
#
# One folder of src/, called from its CMakeLists.txt: a static library
# Velmora::<name> for the target velmora_<name>. Code names another folder's header by that folder,
# "files/UIFile.h", and finds it only where its own target links that
# folder's library, so that a wrong include is a compile error and the
# layers of ARCHITECTURE.md hold by themselves.
#
# Each folder's headers are reached through forwarding headers in the build
# tree (layers/<target>/<folder>/<header>, each one #include of the real
# header), since the folders share one parent: putting src/ on the include
# path would open every folder to every target.
function(velmora_add_layer target)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    add_library(${target} STATIC)
    string(REGEX REPLACE "^velmora_" "" name ${target})
    add_library(Velmora::${name} ALIAS ${target})
    target_compile_definitions(${target} PUBLIC ${VELMORA_QT_DEFINITIONS})
    velmora_precompile(${target})

    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(forwarded)
    foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        list(APPEND forwarded ${root}/${folder}/${name})
        file(CONFIGURE OUTPUT ${root}/${folder}/${name} CONTENT "#include \"${header}\"\n" @ONLY)
    endforeach()
    # A header moved away must not stay reachable through its old folder.
    file(GLOB stale ${root}/${folder}/*.h)
    list(REMOVE_ITEM stale ${forwarded} "")
    if(stale)
        file(REMOVE ${stale})
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
