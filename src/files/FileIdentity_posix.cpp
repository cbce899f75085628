#include "FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

#ifdef Q_OS_LINUX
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

FileIdentity FileIdentity::of(const QString& path, bool numbersHold)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    FileIdentity identity;
    identity.kind = kindOf(info.st_mode);
    identity.size = info.st_size;
#ifdef Q_OS_MACOS
    identity.modified = qint64(info.st_mtimespec.tv_sec) * 1'000'000'000 + info.st_mtimespec.tv_nsec;
#else
    identity.modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
#endif
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    identity.numbersHold = numbersHold;
    return identity;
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
