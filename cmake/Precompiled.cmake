# Precompiled headers: the Qt and standard headers that most units of src/
# include, parsed once by a target of their own and reused by every layer.
# They hold no header of the project, so an include that runs up the layers
# still fails to compile. (A unit that forgets a Qt or standard include of
# its own still builds with them; CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds
# without them.)
#
# GCC takes a precompiled header only under the flags and macros it was made
# with (it says so under -Winvalid-pch, which CMake adds): the layers share
# their flags, and the macros some add (QT_GUI_LIB, QT_WIDGETS_LIB) appear in
# none of these headers.
set(VELMORA_PRECOMPILED_HEADERS
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QFuture> <QFutureWatcher> <QHash> <QList>
    <QLoggingCategory> <QObject> <QPointer> <QSet> <QString> <QStringList> <QtConcurrent/QtConcurrentRun>
    <algorithm> <functional> <memory> <optional> <utility> <vector>)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/velmora_precompiled.cpp CONTENT "// The precompiled headers' own unit.\n")
add_library(velmora_precompiled STATIC ${CMAKE_BINARY_DIR}/velmora_precompiled.cpp)
target_link_libraries(velmora_precompiled PRIVATE Qt6::Core Qt6::Concurrent)
target_compile_definitions(velmora_precompiled PRIVATE ${VELMORA_QT_DEFINITIONS})
target_precompile_headers(velmora_precompiled PRIVATE ${VELMORA_PRECOMPILED_HEADERS})

# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them.
function(velmora_precompile target)
    target_precompile_headers(${target} REUSE_FROM velmora_precompiled)
endfunction()
