#include "NativeLibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace NativeLibrary {

Lookup findReadQrFfi()
{
    Lookup lookup;
#ifdef Q_OS_MACOS
    // The bare name lets the system loader search its usual places.
    lookup.fileName = QStringLiteral("libqr_reader_ffi.dylib");
    lookup.location = QStringLiteral("the system loader's search path");
    void* handle = dlopen("libqr_reader_ffi.dylib", RTLD_NOW);
#else
    // The executable links the library, so its symbol is among the program's own.
    lookup.fileName = QStringLiteral("libqr_reader_ffi.so");
    lookup.location = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                   : QStringLiteral("the running program");
    void* handle = dlopen(nullptr, RTLD_NOW);
#endif
    if (!handle) {
        lookup.error = QString::fromLocal8Bit(dlerror());
        return lookup;
    }
    lookup.function = reinterpret_cast<ReadQrFfi>(dlsym(handle, "read_qr_ffi"));
    if (!lookup.function) lookup.error = QStringLiteral("read_qr_ffi is not exported");
    lookup.statusFunction = reinterpret_cast<ReadQrStatusFfi>(dlsym(handle, "read_qr_status_ffi"));
    lookup.codesFunction = reinterpret_cast<ReadQrCodesFfi>(dlsym(handle, "read_qr_codes_ffi"));
    // A loaded library is never unloaded: the handle stays open on purpose.
    return lookup;
}

} // namespace NativeLibrary
