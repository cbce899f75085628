#include "NativeLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <vector>

namespace NativeLibrary {

static QString resolvedExecutablePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length < buffer.size())
            return QFileInfo(QString::fromWCharArray(buffer.data(), int(length))).canonicalFilePath();
        buffer.resize(buffer.size() * 2);
    }
}

Lookup findReadQrFfi()
{
    Lookup lookup;
    lookup.fileName = QStringLiteral("qr_reader_ffi.dll");
    const QString folder = QFileInfo(resolvedExecutablePath()).absolutePath();
    lookup.location = QDir::toNativeSeparators(folder);
    const QString libraryPath = QDir::toNativeSeparators(folder + QStringLiteral("/") + lookup.fileName);
    HMODULE module
        = LoadLibraryExW(reinterpret_cast<LPCWSTR>(libraryPath.utf16()), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        lookup.error = QStringLiteral("cannot load %1 (error %2)").arg(libraryPath).arg(GetLastError());
        return lookup;
    }
    lookup.function = reinterpret_cast<ReadQrFfi>(GetProcAddress(module, "read_qr_ffi"));
    if (!lookup.function) lookup.error = QStringLiteral("read_qr_ffi is not exported");
    return lookup;
}

} // namespace NativeLibrary
