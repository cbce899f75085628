/*
 * Builds the package folder in one pass and takes it back if a step fails. write asks refusal
 * first, then makes folders, links or copies each portrait and commits the index last, while a
 * Made object notes what was created. Returning early is the whole of the error handling: Made's
 * destructor deletes what it noted unless keep was called. describe words the counts of a finished
 * Result.
 */
#include "PspaExport.h"

#include "HardLink.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace PspaExport {

// The name yearbook software looks for beside the portraits' folders.
static const QString indexName = QStringLiteral("INDEX.TXT");

static QString inFolder(const QString& out, const QString& why)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(out), why);
}

QString refusal(const QString& out)
{
    const QFileInfo info(out);
    // Asked before exists, which follows links and is false for a broken one; asked later, such a
    // link would pass as a new folder.
    if (info.isSymLink() || info.isJunction()) return inFolder(out, QStringLiteral("a link; choose a folder"));
    if (!info.exists()) return {};
    if (!info.isDir()) return inFolder(out, QStringLiteral("not a folder"));
    // Hidden and system entries count, since QDir's default filter would leave them out and call
    // the folder empty.
    if (!QDir(out).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return inFolder(out, QStringLiteral("not empty; choose an empty folder or a new one"));
    return {};
}

namespace {

// What a write made, so that a failure takes it all back.
class Made
{
public:
    explicit Made(QString out) : _out(std::move(out)) { }
    ~Made()
    {
        if (_kept) return;
        // Files go before folders, and both newest first, because rmdir removes only an empty
        // folder.
        for (auto file = _files.crbegin(); file != _files.crend(); ++file)
            QFile::remove(*file);
        for (auto folder = _folders.crbegin(); folder != _folders.crend(); ++folder)
            QDir().rmdir(*folder);
    }
    bool makeFolder(const QString& folder)
    {
        // A folder already there is not noted, so an empty out the user made survives a failure,
        // and portraits that share a folder make it once.
        if (QFileInfo(folder).isDir()) return true;
        if (!QDir().mkdir(folder)) return false;
        _folders.append(folder);
        return true;
    }
    void madeFile(const QString& file) { _files.append(file); }
    void keep() { _kept = true; }

private:
    QString _out;
    QStringList _files;
    QStringList _folders;
    bool _kept = false;
};

} // namespace

Result write(
    const PspaIndex::Plan& plan, const RosterFields& roster, const PspaIndex::Mapping& mapping, const QString& out)
{
    Result result;
    if (!plan.ok()) return { 0, 0, 0, inFolder(out, plan.error) };
    if (plan.portraits.isEmpty()) return { 0, 0, 0, inFolder(out, QStringLiteral("no portrait to write")) };
    if (QString refused = refusal(out); !refused.isEmpty()) return { 0, 0, 0, refused };
    Made made(out);
    if (!made.makeFolder(out)) return { 0, 0, 0, inFolder(out, QStringLiteral("could not make the folder")) };
    const QDir package(out);
    for (const PspaIndex::Portrait& portrait : plan.portraits) {
        const QString folder = package.filePath(portrait.folder);
        if (!made.makeFolder(folder))
            return { 0, 0, 0, inFolder(out, QStringLiteral("could not make the folder %1").arg(portrait.folder)) };
        const QString target = QDir(folder).filePath(portrait.fileName);
        // The package is new or empty, so nothing is there to replace; a
        // link or a copy refuses a name that is taken all the same.
        if (HardLink::make(portrait.source, target, nullptr)) {
            ++result.linked;
        } else if (QFile::copy(portrait.source, target)) {
            ++result.copied;
        } else {
            return { 0, 0, 0,
                inFolder(
                    out, QStringLiteral("could not copy %1 there").arg(QDir::toNativeSeparators(portrait.source))) };
        }
        // Noted only once it exists, so a name that was refused is never deleted as ours.
        made.madeFile(target);
    }
    // Declared after made, so it is destroyed first: an uncommitted temporary file is gone before
    // made removes the folder it lies in.
    QSaveFile index(package.filePath(indexName));
    index.setDirectWriteFallback(false);
    if (!index.open(QIODevice::WriteOnly) || index.write(PspaIndex::indexOf(plan, roster, mapping)) < 0
        || !index.commit())
        return { 0, 0, 0, inFolder(out, QStringLiteral("could not write %1: %2").arg(indexName, index.errorString())) };
    made.keep();
    result.portraits = plan.portraits.size();
    return result;
}

QString describe(const Result& result, const QString& out)
{
    // A kind with no portraits is left out: 20 linked and 4 copied give "20 linked, 4 copied", 24
    // linked give "24 linked".
    QStringList how;
    if (result.linked > 0) how.append(QStringLiteral("%1 linked").arg(result.linked));
    if (result.copied > 0) how.append(QStringLiteral("%1 copied").arg(result.copied));
    return QStringLiteral("PSPA folder written: %1 %2 (%3): %4")
        .arg(result.portraits)
        .arg(result.portraits == 1 ? QStringLiteral("portrait") : QStringLiteral("portraits"))
        .arg(how.join(QStringLiteral(", ")), QDir::toNativeSeparators(out));
}

} // namespace PspaExport
