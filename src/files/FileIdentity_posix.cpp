#include "FileIdentity.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#else
#include <sys/mount.h>
#include <sys/param.h>
#endif

static FileIdentity::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) return FileIdentity::Kind::File;
    if (S_ISDIR(mode)) return FileIdentity::Kind::Folder;
    if (S_ISLNK(mode)) return FileIdentity::Kind::Link;
    return FileIdentity::Kind::Other;
}

static qint64 nanoseconds(qint64 seconds, qint64 nanoseconds)
{
    return seconds * 1'000'000'000 + nanoseconds;
}

#ifdef Q_OS_LINUX
FileIdentity FileIdentity::of(const QString& path, bool numbersHold)
{
    // statx, for the birth time that stat leaves out.
    struct statx info;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
            STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_BTIME, &info)
        != 0)
        return {};
    FileIdentity identity;
    identity.kind = kindOf(info.stx_mode);
    identity.size = qint64(info.stx_size);
    identity.modified = nanoseconds(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    // As stat gives it, so that the numbers of journals written before match.
    identity.device = quint64(makedev(info.stx_dev_major, info.stx_dev_minor));
    identity.inode = quint64(info.stx_ino);
    if (info.stx_mask & STATX_BTIME) identity.born = nanoseconds(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
    identity.numbersHold = numbersHold;
    return identity;
}
#else
FileIdentity FileIdentity::of(const QString& path, bool numbersHold)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    FileIdentity identity;
    identity.kind = kindOf(info.st_mode);
    identity.size = info.st_size;
    identity.modified = nanoseconds(info.st_mtimespec.tv_sec, info.st_mtimespec.tv_nsec);
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    identity.born = nanoseconds(info.st_birthtimespec.tv_sec, info.st_birthtimespec.tv_nsec);
    identity.numbersHold = numbersHold;
    return identity;
}
#endif

QByteArray FileIdentity::fingerprintOf(const QString& path)
{
    // Without waiting on a pipe or a device someone put in the photo's place,
    // and never through a link.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return {};
    QByteArray end;
    struct stat info;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        const qint64 span = qMin<qint64>(info.st_size, fingerprintSpan);
        end.resize(span);
        qint64 got = 0;
        while (got < span) {
            const ssize_t read = ::pread(descriptor, end.data() + got, size_t(span - got), info.st_size - span + got);
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) break;
            got += read;
        }
        // A file cut short meanwhile has no fingerprint to trust.
        end = got == span ? fingerprintOfEnd(end) : QByteArray();
    }
    ::close(descriptor);
    return end;
}

#ifdef Q_OS_LINUX
bool FileIdentity::numbersHoldOn(const QString& path)
{
    struct statfs disk;
    if (::statfs(QFile::encodeName(path).constData(), &disk) != 0) return false;
    switch (quint32(disk.f_type)) {
    case 0x4d44: // FAT
    case 0x2011BAB0: // exFAT
    case 0x65735546: // FUSE: fusefat, NTFS-3G, exfat-fuse, sshfs
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x517B: // SMB
        return false;
    default:
        return true;
    }
}
#else
bool FileIdentity::numbersHoldOn(const QString& path)
{
    struct statfs disk;
    if (::statfs(QFile::encodeName(path).constData(), &disk) != 0) return false;
    const QByteArray type(disk.f_fstypename);
    return type != "msdos" && type != "exfat" && type != "smbfs" && type != "webdav" && !type.contains("fuse");
}
#endif
