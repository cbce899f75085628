#include "NativeLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <windows.h>

#include <cstdint>
#include <string>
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

// The DLL names in the import table of a module mapped as an image
// (LOAD_LIBRARY_AS_IMAGE_RESOURCE): the sections lie at their RVAs, and the
// handle's low bits only mark how it was mapped.
static std::vector<std::string> importedDllNames(HMODULE image)
{
    const auto* base
        = reinterpret_cast<const unsigned char*>(reinterpret_cast<std::uintptr_t>(image) & ~std::uintptr_t(3));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return {};
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) return {};
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return {};
    std::vector<std::string> names;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry)
        names.emplace_back(reinterpret_cast<const char*>(base + entry->Name));
    return names;
}

// The DLLs that the reader imports and that are neither beside it nor in the
// system folder (API sets are the system's own).
static QStringList missingImports(const QString& libraryPath, const QString& folder)
{
    const HMODULE image
        = LoadLibraryExW(reinterpret_cast<LPCWSTR>(libraryPath.utf16()), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!image) return {};
    wchar_t systemFolder[MAX_PATH];
    const UINT systemLength = GetSystemDirectoryW(systemFolder, MAX_PATH);
    const QString system = QString::fromWCharArray(systemFolder, int(systemLength < MAX_PATH ? systemLength : 0));
    QStringList missing;
    for (const std::string& name : importedDllNames(image)) {
        const QString dll = QString::fromLatin1(name);
        if (dll.startsWith(u"api-ms-", Qt::CaseInsensitive) || dll.startsWith(u"ext-ms-", Qt::CaseInsensitive))
            continue;
        if (!QFileInfo::exists(folder + u'/' + dll) && !QFileInfo::exists(system + u'/' + dll)) missing << dll;
    }
    FreeLibrary(image);
    return missing;
}

// Error 126 says only that some module was not found: the reader itself, one
// of the DLLs it imports, or one of theirs. Names what can be named.
static QString loadFailure(DWORD error, const QString& fileName, const QString& libraryPath, const QString& folder)
{
    if (error != ERROR_MOD_NOT_FOUND) return QStringLiteral("cannot load %1 (error %2)").arg(libraryPath).arg(error);
    if (!QFileInfo::exists(libraryPath)) return QStringLiteral("%1 is missing (error 126)").arg(libraryPath);
    const QStringList missing = missingImports(libraryPath, QDir::fromNativeSeparators(folder));
    if (!missing.isEmpty())
        return QStringLiteral("%1 needs %2, missing from %3 (error 126)")
            .arg(fileName, missing.join(QStringLiteral(", ")), folder);
    return QStringLiteral("%1 or one of the DLLs it needs (zxing, turbojpeg, libpng, libtiff, libwebp, gif, raw, heif, "
                          "or one of theirs) is missing from %2 (error 126)")
        .arg(fileName, folder);
}

Lookup findReadQrFfi()
{
    Lookup lookup;
    lookup.fileName = QStringLiteral("qr_reader_ffi.dll");
    const QString folder = QFileInfo(resolvedExecutablePath()).absolutePath();
    lookup.location = QDir::toNativeSeparators(folder);
    const QString libraryPath = QDir::toNativeSeparators(folder + QStringLiteral("/") + lookup.fileName);
    // The reader's own DLLs are looked for beside it, then in the system's
    // folders; never in the current folder or on PATH, where another program's
    // libpng or zlib could stand in. No system dialog may interrupt a failure.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const HMODULE module = LoadLibraryExW(reinterpret_cast<LPCWSTR>(libraryPath.utf16()), nullptr,
        LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    const DWORD error = module ? ERROR_SUCCESS : GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (!module) {
        lookup.error = loadFailure(error, lookup.fileName, libraryPath, lookup.location);
        return lookup;
    }
    // GetProcAddress answers a FARPROC whatever the function's type; the cast
    // through void (*)() says on purpose that the two types differ.
    lookup.function = reinterpret_cast<ReadQrFfi>(reinterpret_cast<void (*)()>(GetProcAddress(module, "read_qr_ffi")));
    if (!lookup.function) lookup.error = QStringLiteral("read_qr_ffi is not exported");
    lookup.statusFunction
        = reinterpret_cast<ReadQrStatusFfi>(reinterpret_cast<void (*)()>(GetProcAddress(module, "read_qr_status_ffi")));
    lookup.codesFunction
        = reinterpret_cast<ReadQrCodesFfi>(reinterpret_cast<void (*)()>(GetProcAddress(module, "read_qr_codes_ffi")));
    return lookup;
}

} // namespace NativeLibrary
