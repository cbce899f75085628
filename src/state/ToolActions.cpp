// The state's operations for the shoot's tools: card sheets, the roster and
// the report. The files they read and write are read and written on workers;
// the state only keeps what they tell.
#include "MyHomePageState.h"

#include "concurrency/WhenFinished.h"
#include "files/PathTerms.h"
#include "tools/PspaExport.h"
#include "tools/ToolDialogs.h"
#include "words/FileStatus.h"
#include "words/RenameReport.h"

#include <QDate>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

bool MyHomePageState::canMakeCardSheet() const
{
    return !running && !makingCardSheet;
}

bool MyHomePageState::canLoadRoster() const
{
    return !running;
}

bool MyHomePageState::canSaveReport() const
{
    return !running && !savingReport && std::any_of(files.cbegin(), files.cend(), [](const UIFile& file) {
        return statusOf(file) != FileStatus::NotHandled;
    });
}

SummaryLine MyHomePageState::summary() const
{
    const std::optional<RosterCheck> check = rosterCheck();
    // check lives until the call returns, so the pointer into it holds while summaryOf reads it;
    // null stands for no check.
    return summaryOf(files, lastRun, rowInHand, check ? &*check : nullptr);
}

// Worked out afresh at each call from the roster's entries and the photos' values under its rule,
// so no stored result can go stale when files or roster change. Before a run has completed there
// is no check, as its values may still be partial.
std::optional<RosterCheck> MyHomePageState::rosterCheck() const
{
    if (!roster || lastRun.phase != RunFacts::Phase::Completed) return std::nullopt;
    return Roster::check(roster->entries, Roster::photoValuesOf(files, roster->rule));
}

void MyHomePageState::_makeCardSheet()
{
    if (!canMakeCardSheet() || !_services.toolDialogs || !_services.writeCardSheet) return;
    // The dialog answers through a callback, which may come after this object is gone; the
    // QPointer then reads null. The state may also have moved on while the dialog was open, so the
    // callback asks canMakeCardSheet again.
    QPointer<MyHomePageState> self(this);
    ListChoice loaded;
    if (roster) loaded = { roster->path, roster->keyColumn };
    _services.toolDialogs->chooseCardSheet(dialogFolder(), loaded, [self](CardSheetRequest request) {
        if (!self || request.outPath.isEmpty() || !self->canMakeCardSheet()) return;
        // The save dialog asked before it gave a file already there.
        request.replace = true;
        // Gathered when the dialog answers, not when it opens, so the paths are those of the list
        // loaded by then.
        for (const UIFile& file : std::as_const(self->files))
            request.photos.append(file.pathOnDisk());
        self->writeCardSheet(request);
    });
}

void MyHomePageState::writeCardSheet(const CardSheetRequest& request)
{
    // The flag goes up before the worker starts and comes down in the same update that tells the
    // outcome, on success and failure alike; left up, it would block the next sheet.
    setState([this] {
        makingCardSheet = true;
        toolNotice = {};
    });
    // The worker gets copies of the writer and the request, so it reads nothing of this object,
    // which may change or go away meanwhile.
    const QFuture<CardSheetResult> writing
        = QtConcurrent::run([write = _services.writeCardSheet, request] { return write(request); });
    whenFinished(writing, this, [this, request](QFuture<CardSheetResult> finished) {
        const CardSheetResult result = finished.result();
        setState([&] {
            makingCardSheet = false;
            if (!result.ok()) {
                toolNotice = { QStringLiteral("No card sheet: %1").arg(result.error), true, false };
                return;
            }
            toolNotice.text = QStringLiteral("Card sheet saved: %1").arg(CardSheetOptions::describe(result, request));
            if (!result.warning.isEmpty()) toolNotice.text += QStringLiteral(". ") + result.warning;
            // A sheet saved with a warning is marked as failed in the notice, though its text
            // still says that it was saved.
            toolNotice.failed = !result.warning.isEmpty();
        });
    });
}

// Distinct values in list order, the first sighting setting the place: A, B, empty, A, C gives A,
// B, C. The set answers whether a value was seen; the list keeps the order.
QStringList MyHomePageState::codesRead() const
{
    QStringList codes;
    QSet<QString> seen;
    for (const UIFile& file : files) {
        const QString& value = file.outcome.qr;
        if (value.isEmpty() || seen.contains(value)) continue;
        seen.insert(value);
        codes.append(value);
    }
    return codes;
}

void MyHomePageState::_loadRoster()
{
    if (!canLoadRoster() || !_services.toolDialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.toolDialogs->chooseRoster(dialogFolder(), codesRead(), [self](const RosterChoice& choice) {
        if (self && !choice.path.isEmpty()) self->readRoster(choice);
    });
}

void MyHomePageState::readRoster(const RosterChoice& choice)
{
    // Numbers the reads: with read 1 still under way, a second choice raises the counter to 2, and
    // read 1 is dropped when it ends, even if read 2 fails.
    const quint64 request = ++_rosterRequest;
    const QFuture<RosterFile::Result> reading = QtConcurrent::run([choice] { return RosterFile::load(choice); });
    whenFinished(reading, this, [this, request](QFuture<RosterFile::Result> finished) {
        // A later choice wins. A run started meanwhile keeps the roster it
        // started with; the check meets only a completed run's values.
        if (request != _rosterRequest) return;
        const RosterFile::Result read = finished.result();
        setState([&] {
            // A failed read leaves the roster loaded before in place.
            if (!read.ok()) {
                toolNotice = { QStringLiteral("No roster: %1").arg(read.error), true, false };
                return;
            }
            roster = *read.roster;
            toolNotice = roster->notice.isEmpty()
                ? ToolNotice {}
                : ToolNotice { QStringLiteral("Roster loaded, %1").arg(roster->notice), true, false };
        });
    });
}

void MyHomePageState::_closeRoster()
{
    if (!canLoadRoster() || !roster) return;
    // Raises the number so that a read still under way is dropped; otherwise it would bring a
    // roster back after the close.
    ++_rosterRequest;
    setState([this] { roster.reset(); });
}

void MyHomePageState::_saveReport()
{
    if (!canSaveReport() || !_services.toolDialogs) return;
    QPointer<MyHomePageState> self(this);
    // Beside the photos' folder, never among the photos, named after it and the day.
    QString photos = _engine->listFolder();
    // Without a listed folder, the first photo's folder stands in.
    if (photos.isEmpty() && !files.isEmpty()) photos = PathTerms::directoryPart(files.first().path());
    QString folder = photos.isEmpty() ? QString() : PathTerms::directoryPart(photos);
    // With no folder known, or none above it, there is no place beside the photos to offer; then
    // it is Documents, and failing that the home folder.
    if (folder.isEmpty() || folder == photos) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty()) folder = QDir::homePath();
    }
    _services.toolDialogs->chooseSaveFile(folder,
        RenameReport::suggestedName(PathTerms::baseName(photos), QDate::currentDate()), QStringLiteral("csv"),
        [self](const QString& path) {
            if (!self || path.isEmpty() || !self->canSaveReport()) return;
            // savingReport is set before the wait for the engine, so canSaveReport refuses a
            // second save while this one is still waiting.
            self->setState([&] {
                self->savingReport = true;
                self->toolNotice = {};
            });
            // The report tells where each file is: once every rename asked
            // for has its outcome on its record.
            self->_engine->whenIdle([self, path] {
                if (self) self->writeReport(path);
            });
        });
}

void MyHomePageState::writeReport(const QString& path)
{
    // The save dialog asked before it gave a file already there.
    OutputPath::Target target { path, QStringLiteral("csv"), {}, {}, true };
    if (roster) target.lists.append(roster->path);
    // The job holds its own copies of files and of the fields pointer, so a new load or a closed
    // roster changes neither under it. fields is null when there is no roster.
    const QFuture<QString> writing
        = QtConcurrent::run([target, files = files, fields = roster ? roster->fields : nullptr] {
              return RenameReport::write(target, files, fields.get());
          });
    whenFinished(writing, this, [this, path](QFuture<QString> finished) {
        const QString error = finished.result();
        setState([&] {
            savingReport = false;
            toolNotice = error.isEmpty() ? ToolNotice { QStringLiteral("Report saved: %1").arg(path), false, true }
                                         : ToolNotice { QStringLiteral("No report: %1").arg(error), true, true };
        });
    });
}

static bool anyRenamed(const QList<UIFile>& files)
{
    return std::any_of(
        files.cbegin(), files.cend(), [](const UIFile& file) { return statusOf(file) == FileStatus::Renamed; });
}

bool MyHomePageState::canExportPspa() const
{
    return !running && !exportingPspa && roster && anyRenamed(files);
}

bool MyHomePageState::canUseForIndex(qsizetype row) const
{
    // The range is checked before files[row] is reached, so a caller may pass any row, -1
    // included.
    return roster && row >= 0 && row < files.size() && !PspaIndex::keyOf(files[row], *roster->fields).isEmpty();
}

bool MyHomePageState::isIndexPhoto(qsizetype row) const
{
    if (!canUseForIndex(row)) return false;
    // -1 stands for a key without a choice and equals no row that passed the check above.
    return indexPhotos.value(PspaIndex::keyOf(files[row], *roster->fields), -1) == row;
}

void MyHomePageState::_useForIndex()
{
    if (!canUseForIndex(currentRow)) return;
    const QString key = PspaIndex::keyOf(files[currentRow], *roster->fields);
    setState([&] {
        // A key holds one row at a time: with row 2 chosen, using row 5 of the same key puts 5 in
        // its place, and using 5 again takes the choice away.
        if (indexPhotos.value(key, -1) == currentRow)
            indexPhotos.remove(key);
        else
            indexPhotos.insert(key, currentRow);
    });
}

void MyHomePageState::_exportPspa()
{
    if (!canExportPspa() || !_services.toolDialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.toolDialogs->choosePspaExport(dialogFolder(), roster->columns, [self](const PspaChoice& choice) {
        if (!self || choice.folder.isEmpty() || !self->canExportPspa()) return;
        // Raised before the wait for the engine, so canExportPspa turns down a second export
        // meanwhile; writePspa lowers it once the job has ended.
        self->setState([&] {
            self->exportingPspa = true;
            self->toolNotice = {};
        });
        // The portraits are taken from where the renames put them.
        self->_engine->whenIdle([self, choice] {
            if (self) self->writePspa(choice);
        });
    });
}

void MyHomePageState::writePspa(const PspaChoice& choice)
{
    const QFuture<PspaExport::Result> writing
        = QtConcurrent::run([choice, files = files, fields = roster ? roster->fields : nullptr, chosen = indexPhotos] {
              // The roster can be closed while the export waits for the engine, since _closeRoster
              // is refused only during a run; the job then ends with this error instead of
              // reaching through a null pointer.
              if (!fields) return PspaExport::Result { 0, 0, 0, QStringLiteral("no roster") };
              const PspaIndex::Plan plan = PspaIndex::plan(files, *fields, chosen);
              return PspaExport::write(plan, *fields, choice.mapping, choice.folder);
          });
    whenFinished(writing, this, [this, choice](QFuture<PspaExport::Result> finished) {
        const PspaExport::Result result = finished.result();
        setState([&] {
            exportingPspa = false;
            // Like the report's, it tells of the loaded list's photos.
            toolNotice = result.ok()
                ? ToolNotice { PspaExport::describe(result, choice.folder), false, true }
                : ToolNotice { QStringLiteral("No PSPA folder: %1").arg(result.error), true, true };
        });
    });
}
