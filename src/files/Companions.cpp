#include "Companions.h"

#include "FileIdentity.h"
#include "ImageFormats.h"
#include "PathTerms.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Companions {

// The editors' sidecars: Lightroom, darktable, Capture One and others (xmp),
// cameras' thumbnails (thm), RawTherapee (pp3), DxO (dop), ON1 (on1),
// Adobe Camera Raw (acr).
static const QStringList sidecarExtensions { QStringLiteral("xmp"), QStringLiteral("thm"), QStringLiteral("pp3"),
    QStringLiteral("dop"), QStringLiteral("on1"), QStringLiteral("acr") };

QString pathBeside(const QString& photoNewPath, const QString& photoPath, const QString& tail)
{
    const QString extension = PathTerms::extension(PathTerms::baseName(photoPath));
    const QString name = PathTerms::baseName(photoNewPath);
    return PathTerms::join(
        PathTerms::directoryPart(photoNewPath), name.left(name.size() - qMin(extension.size(), name.size())) + tail);
}

bool isSidecarName(const QString& name)
{
    return sidecarExtensions.contains(PathTerms::extension(name).mid(1).toLower());
}

static QString stemOf(const QString& path)
{
    return PathTerms::baseNameWithoutExtension(PathTerms::baseName(path));
}

// Which picture of a shot is read: the one whose decoding costs least.
static int readingCost(const QString& path)
{
    static const QList<ImageFormats::Kind> cheapestFirst { ImageFormats::Kind::Jpeg, ImageFormats::Kind::Png,
        ImageFormats::Kind::Webp, ImageFormats::Kind::Bmp, ImageFormats::Kind::Gif, ImageFormats::Kind::Tga,
        ImageFormats::Kind::Tiff, ImageFormats::Kind::Heif, ImageFormats::Kind::Avif, ImageFormats::Kind::CameraRaw };
    const ImageFormats::Format* format = ImageFormats::ofPath(path);
    return format ? int(cheapestFirst.indexOf(format->kind)) : int(cheapestFirst.size());
}

// Camera names differ in the case of the extension only ("IMG_0001.CR3",
// "IMG_0001.jpg" from a converter): the stem is compared without case.
static QString stemKey(const QString& path)
{
    return stemOf(path).toCaseFolded();
}

static void joinPictures(QList<UIFile>& records)
{
    QHash<QString, QList<qsizetype>> shots;
    for (qsizetype i = 0; i < records.size(); ++i)
        shots[stemKey(records[i].path())].append(i);
    QList<bool> joined(records.size(), false);
    for (const QList<qsizetype>& shot : std::as_const(shots)) {
        if (shot.size() < 2) continue;
        const qsizetype kept = *std::min_element(shot.cbegin(), shot.cend(),
            [&](qsizetype a, qsizetype b) { return readingCost(records[a].path()) < readingCost(records[b].path()); });
        const qsizetype stemLength = stemOf(records[kept].path()).size();
        for (const qsizetype other : shot) {
            if (other == kept) continue;
            const UIFile& picture = records[other];
            records[kept].companions.append({ picture.path(), PathTerms::baseName(picture.path()).mid(stemLength),
                Companion::Kind::Picture, picture.identity });
            joined[other] = true;
        }
    }
    qsizetype next = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!joined[i]) records[next++] = std::move(records[i]);
    }
    records.erase(records.begin() + next, records.end());
}

// The names a sidecar of the record may have, folded: the stem, or the name
// of any of its pictures, then a sidecar's extension.
static QSet<QString> sidecarNamesOf(const UIFile& record)
{
    QStringList heads { stemOf(record.path()), record.name };
    for (const Companion& picture : record.companions)
        heads.append(PathTerms::baseName(picture.path));
    QSet<QString> names;
    for (const QString& head : std::as_const(heads)) {
        for (const QString& extension : sidecarExtensions)
            names.insert((head + u'.' + extension).toCaseFolded());
    }
    return names;
}

static void addSidecars(QList<UIFile>& records, const QStringList& names)
{
    QHash<QString, QStringList> sidecarsByStem;
    for (const QString& name : names) {
        if (isSidecarName(name)) sidecarsByStem[name.section(u'.', 0, 0).toCaseFolded()].append(name);
    }
    if (sidecarsByStem.isEmpty()) return;
    for (UIFile& record : records) {
        const QString stem = stemOf(record.path());
        const QStringList candidates = sidecarsByStem.value(stem.section(u'.', 0, 0).toCaseFolded());
        if (candidates.isEmpty()) continue;
        const QSet<QString> wanted = sidecarNamesOf(record);
        const QString folder = PathTerms::directoryPart(record.path());
        for (const QString& name : candidates) {
            if (!wanted.contains(name.toCaseFolded())) continue;
            const QString path = PathTerms::join(folder, name);
            record.companions.append({ path, name.mid(stem.size()), Companion::Kind::Sidecar,
                FileIdentity::withFingerprint(path, record.identity.numbersHold) });
        }
    }
}

void gather(QList<UIFile>& records, const QStringList& names)
{
    joinPictures(records);
    addSidecars(records, names);
    // In an order of their own, whatever order the folder lists them in:
    // the pictures, then the sidecars, each by name.
    for (UIFile& record : records) {
        std::sort(record.companions.begin(), record.companions.end(), [](const Companion& a, const Companion& b) {
            if (a.kind != b.kind) return a.kind == Companion::Kind::Picture;
            return a.tail.compare(b.tail, Qt::CaseInsensitive) < 0;
        });
    }
}

} // namespace Companions
