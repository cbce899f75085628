// The state's operations for the shoot's tools: card sheets, the roster and
// the report. The files they read and write are read and written on workers;
// the state only keeps what they tell.
#include "MyHomePageState.h"

#include "concurrency/WhenFinished.h"
#include "files/PathTerms.h"
#include "tools/EntryList.h"
#include "tools/ToolDialogs.h"
#include "words/FileStatus.h"
#include "words/RenameReport.h"

#include <QDate>
#include <QDir>
#include <QPointer>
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
    return summaryOf(files, lastRun, rowInHand, check ? &*check : nullptr);
}

std::optional<RosterCheck> MyHomePageState::rosterCheck() const
{
    if (!roster || lastRun.phase != RunFacts::Phase::Completed) return std::nullopt;
    return Roster::check(roster->entries, Roster::photoValuesOf(files));
}

void MyHomePageState::_makeCardSheet()
{
    if (!canMakeCardSheet() || !_services.toolDialogs || !_services.writeCardSheet) return;
    QPointer<MyHomePageState> self(this);
    _services.toolDialogs->chooseCardSheet(dialogFolder(), [self](CardSheetRequest request) {
        if (!self || request.outPath.isEmpty() || !self->canMakeCardSheet()) return;
        // The save dialog asked before it gave a file already there.
        request.replace = true;
        for (const UIFile& file : std::as_const(self->files))
            request.photos.append(file.pathOnDisk());
        self->writeCardSheet(request);
    });
}

void MyHomePageState::writeCardSheet(const CardSheetRequest& request)
{
    setState([this] {
        makingCardSheet = true;
        toolNotice = {};
    });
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
            toolNotice.failed = !result.warning.isEmpty();
        });
    });
}

void MyHomePageState::_loadRoster()
{
    if (!canLoadRoster() || !_services.toolDialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.toolDialogs->chooseList(dialogFolder(), QStringLiteral("Roster"), [self](const ListChoice& choice) {
        if (self && !choice.path.isEmpty()) self->readRoster(choice);
    });
}

void MyHomePageState::readRoster(const ListChoice& choice)
{
    const quint64 request = ++_rosterRequest;
    const QFuture<EntryList::Result> reading
        = QtConcurrent::run([choice] { return EntryList::read(choice.path, choice.column); });
    whenFinished(reading, this, [this, request, choice](QFuture<EntryList::Result> finished) {
        // A later choice wins. A run started meanwhile does not matter: the
        // roster is met only by a completed run's values.
        if (request != _rosterRequest) return;
        const EntryList::Result list = finished.result();
        setState([&] {
            if (!list.ok()) {
                toolNotice = { QStringLiteral("No roster: %1").arg(list.error), true, false };
                return;
            }
            roster = LoadedRoster { choice.path, Roster::distinct(list.entries) };
            toolNotice = {};
        });
    });
}

void MyHomePageState::_closeRoster()
{
    if (!canLoadRoster() || !roster) return;
    ++_rosterRequest;
    setState([this] { roster.reset(); });
}

void MyHomePageState::_saveReport()
{
    if (!canSaveReport() || !_services.toolDialogs) return;
    QPointer<MyHomePageState> self(this);
    // Beside the photos' folder, never among the photos, named after it and the day.
    QString photos = _engine->listFolder();
    if (photos.isEmpty() && !files.isEmpty()) photos = PathTerms::directoryPart(files.first().path());
    QString folder = photos.isEmpty() ? QString() : PathTerms::directoryPart(photos);
    if (folder.isEmpty() || folder == photos) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty()) folder = QDir::homePath();
    }
    _services.toolDialogs->chooseSaveFile(folder,
        RenameReport::suggestedName(PathTerms::baseName(photos), QDate::currentDate()), QStringLiteral("csv"),
        [self](const QString& path) {
            if (!self || path.isEmpty() || !self->canSaveReport()) return;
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
    const QFuture<QString> writing
        = QtConcurrent::run([target, files = files] { return RenameReport::write(target, files); });
    whenFinished(writing, this, [this, path](QFuture<QString> finished) {
        const QString error = finished.result();
        setState([&] {
            savingReport = false;
            toolNotice = error.isEmpty() ? ToolNotice { QStringLiteral("Report saved: %1").arg(path), false, true }
                                         : ToolNotice { QStringLiteral("No report: %1").arg(error), true, true };
        });
    });
}
