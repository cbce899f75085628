#include "FolderReader.h"

#include "Companions.h"
#include "PathTerms.h"
#include "UndecodableNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>

namespace FolderReader {

static bool hasImageExtension(const QString& path, const QStringList& imageExtensions)
{
    const QString extension = PathTerms::extension(PathTerms::baseName(path));
    return !extension.isEmpty() && imageExtensions.contains(extension.mid(1).toLower());
}

// The resource fork macOS writes beside each file it copies to a disk that
// has no place for one ("._IMG_0001.jpg" beside "IMG_0001.jpg"): no picture,
// though its name ends like one. Known by its name and its magic number.
static bool isAppleDouble(const QString& path)
{
    if (!PathTerms::baseName(path).startsWith(u"._")) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(4) == QByteArrayView("\x00\x05\x16\x07", 4);
}

// The record of path, with the identity the file has now and the
// fingerprint of its picture data: its end, read here on the loader's thread.
static UIFile recordOf(const QString& path, bool numbersHold)
{
    UIFile file(path);
    file.identity = FileIdentity::withFingerprint(path, numbersHold);
    return file;
}

static UIFile recordOf(const QString& path)
{
    return recordOf(path, FileIdentity::numbersHoldOn(path));
}

static QString cannotOpen(const QString& directory, const QString& why)
{
    return QStringLiteral("Could not open the folder %1: %2.").arg(QDir::toNativeSeparators(directory), why);
}

Result readDir(const QString& directory, const QStringList& imageExtensions)
{
    const QFileInfo folder(directory);
    if (!folder.exists()) return { {}, cannotOpen(directory, QStringLiteral("it is no longer there")) };
    if (!folder.isDir()) return { {}, cannotOpen(directory, QStringLiteral("it is not a folder")) };
    if (!folder.isReadable()) return { {}, cannotOpen(directory, QStringLiteral("no permission to read it")) };

    // The extension test is text only, so it runs before the type query and
    // most non-images cost no stat at all.
    QStringList candidates;
    QStringList names;
    QDirIterator entries(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString path = QDir::toNativeSeparators(entries.next());
        names.append(entries.fileName());
        if (hasImageExtension(path, imageExtensions) && !isAppleDouble(path)) candidates.append(path);
    }

    Result result;
    result.files.reserve(candidates.size());
    const bool numbersHold = FileIdentity::numbersHoldOn(directory);
    for (const QString& path : std::as_const(candidates)) {
        // Follows links: a link to a file counts, a broken link or a
        // subfolder does not, and an entry gone since the listing is skipped.
        UIFile file = recordOf(path, numbersHold);
        const FileIdentity::Kind kind = file.identity.kind;
        if (kind == FileIdentity::Kind::File || (kind == FileIdentity::Kind::Link && QFileInfo(path).isFile())) {
            result.files.append(std::move(file));
        }
    }
    // No text names these: each stays in its place, unreadable, so that the
    // value before it does not carry over it.
    for (const QString& name : undecodableNamesIn(directory)) {
        const QString path = QDir::toNativeSeparators(PathTerms::join(directory, name));
        if (!hasImageExtension(path, imageExtensions)) continue;
        UIFile file(path);
        file.nameUndecodable = true;
        result.undecodable.append(name);
        result.files.append(std::move(file));
    }
    Companions::gather(result.files, names);
    return result;
}

void sortByFileNumber(QList<UIFile>& list)
{
    // A file a run renamed stands where its name before put it: "Anna (2)"
    // holds a copy number, not the camera's.
    struct Key
    {
        QString number;
        QString name;
    };
    QList<std::pair<Key, UIFile>> keyed;
    keyed.reserve(list.size());
    for (UIFile& file : list) {
        Key key = file.namedByRun
            ? Key { UIFile::_extractFileNumber(file.namedByRun->originalName), file.namedByRun->originalName }
            : Key { file.fileNumberText, file.name };
        keyed.append({ std::move(key), std::move(file) });
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (const int byNumber = compareFileNumbers(a.first.number, b.first.number)) return byNumber < 0;
        return a.first.name < b.first.name;
    });
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i] = std::move(keyed[i].second);
}

void sortByCaptureTime(QList<UIFile>& list, const ClockOffsets& offsets)
{
    QList<std::pair<qint64, qsizetype>> keys;
    keys.reserve(list.size());
    qint64 before = std::numeric_limits<qint64>::min();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CaptureFacts& facts = list[i].capture;
        if (facts.taken) before = *facts.taken + offsets.secondsFor(facts) * 1000;
        keys.append({ before, i });
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<UIFile> ordered;
    ordered.reserve(list.size());
    for (const auto& key : std::as_const(keys))
        ordered.append(std::move(list[key.second]));
    list = std::move(ordered);
}

// Files chosen one by one, folder by folder: the pictures of one shot among
// them are one record, and each takes the sidecars beside it.
static QList<UIFile> recordsOfFiles(const QStringList& paths)
{
    QHash<QString, QList<UIFile>> byFolder;
    QStringList folders;
    for (const QString& path : paths) {
        const QString folder = PathTerms::directoryPart(path);
        if (!byFolder.contains(folder)) folders.append(folder);
        byFolder[folder].append(recordOf(path));
    }
    QList<UIFile> records;
    for (const QString& folder : std::as_const(folders)) {
        QList<UIFile>& inFolder = byFolder[folder];
        Companions::gather(inFolder, QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System));
        records.append(std::move(inFolder));
    }
    return records;
}

static Result loadDrop(const QStringList& paths, const QStringList& imageExtensions)
{
    Result result;
    QStringList files;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            Result folder = readDir(path, imageExtensions);
            if (!folder.ok()) return folder;
            result.files.append(std::move(folder.files));
            result.undecodable += folder.undecodable;
        } else {
            // Dropped files are taken as they are, also ones that have vanished.
            files.append(path);
        }
    }
    result.files.append(recordsOfFiles(files));
    return result;
}

Result load(const Request& request, const QStringList& imageExtensions)
{
    Result result;
    switch (request.kind) {
    case Request::Kind::Files: {
        QStringList paths;
        for (const QString& path : request.paths)
            paths.append(QDir::toNativeSeparators(path));
        result.files = recordsOfFiles(paths);
        break;
    }
    case Request::Kind::Directory:
        result = readDir(request.paths.value(0), imageExtensions);
        break;
    case Request::Kind::Drop:
        result = loadDrop(request.paths, imageExtensions);
        break;
    }
    if (!result.ok()) return result;
    if (request.beforeOrdering) request.beforeOrdering(result.files);
    sortByFileNumber(result.files);
    if (request.order == Request::Order::CaptureTime) {
        for (UIFile& file : result.files)
            file.capture = CaptureTime::read(file.path());
        sortByCaptureTime(result.files, request.clockOffsets);
    }
    return result;
}

} // namespace FolderReader
