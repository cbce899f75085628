#include "FileIdentity.h"

#include "WindowsPath.h"

#include <windows.h>

namespace {

HANDLE openEntry(const QString& path)
{
    // Neither reads nor locks the file, and a link is looked at as itself; in
    // the \\?\ form, so that a folder deeper than MAX_PATH is looked at too.
    const std::wstring longPath = winfile::windowsLongPath(path.toStdWString());
    return ::CreateFileW(longPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// FAT and exFAT number a file by where its entry stands in its folder, so a
// rename gives it another number.
bool numbersHoldFor(HANDLE handle)
{
    wchar_t system[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, nullptr, system, MAX_PATH + 1))
        return false;
    const QString name = QString::fromWCharArray(system);
    return !name.startsWith(u"FAT", Qt::CaseInsensitive) && name.compare(u"exFAT", Qt::CaseInsensitive) != 0;
}

} // namespace

FileIdentity FileIdentity::of(const QString& path, bool numbersHold)
{
    const HANDLE handle = openEntry(path);
    if (handle == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!ok) return {};
    FileIdentity identity;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        identity.kind = Kind::Link;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        identity.kind = Kind::Folder;
    else
        identity.kind = Kind::File;
    identity.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // 100 ns steps since 1601; only equality matters here.
    identity.modified
        = ((qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime) * 100;
    identity.born = ((qint64(info.ftCreationTime.dwHighDateTime) << 32) | info.ftCreationTime.dwLowDateTime) * 100;
    identity.device = info.dwVolumeSerialNumber;
    identity.inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.numbersHold = numbersHold;
    return identity;
}

QByteArray FileIdentity::fingerprintOf(const QString& path)
{
    // Shares everything, so that another program's handle is never in the
    // way; a link is looked at as itself and has no fingerprint.
    const std::wstring longPath = winfile::windowsLongPath(path.toStdWString());
    const HANDLE handle
        = ::CreateFileW(longPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    QByteArray end;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info)
        && !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        const qint64 size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        const qint64 span = qMin<qint64>(size, fingerprintSpan);
        end.resize(span);
        LARGE_INTEGER start;
        start.QuadPart = size - span;
        DWORD got = 0;
        const bool read = ::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)
            && ::ReadFile(handle, end.data(), DWORD(span), &got, nullptr) && qint64(got) == span;
        end = read ? fingerprintOfEnd(end) : QByteArray();
    }
    ::CloseHandle(handle);
    return end;
}

bool FileIdentity::numbersHoldOn(const QString& path)
{
    const HANDLE handle = openEntry(path);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool hold = numbersHoldFor(handle);
    ::CloseHandle(handle);
    return hold;
}
