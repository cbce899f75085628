#include "FakeDialogs.h"
#include "FakeQrReader.h"
#include "IconProbe.h"
#include "TestDisk.h"

#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/CheckButton.h"
#include "app/FileTable.h"
#include "app/FileTableModel.h"
#include "app/FilesArea.h"
#include "app/FormatGenerators.h"
#include "app/LastRunLine.h"
#include "app/MyHomePage.h"
#include "app/OpenFilesBox.h"
#include "app/PhotoViewer.h"
#include "app/TopBar.h"
#include "app/UIColors.h"
#include "words/ReasonText.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

void press(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

QStringList namesIn(const QString& directory)
{
    return QDir(directory).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The window over real folders and real runs, with a stand-in QR reader:
// what a drop loads, and what the table and the buttons show after a dry
// run, a real run, a failed rename and Undo, and while a run waits.
class TestWindowRuns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dropLoads_data();
    void dropLoads();
    void openButtonsLoadThroughTheDialogs();
    void failedLoadShowsOneLine();
    void dryRunShowsWouldBeNames();
    void realRunShowsGreenMarks();
    void failedRenameShowsItsReason();
    void undoClearsTheTable();
    void theNextStartShowsTheDropBoxAndOffersTheRun();
    void windowDuringARun();
    void windowWhileUndoIsOnItsWay();
    void tableKeepsItsPlaceThroughRunsAndUndo();
    void quitDuringARunAsksFirst();
    void maximizeAccuracyIsOfferedForCodesNotRead();
    void theWindowReadsThroughItsOwnReader();

private:
    MyHomePageState& state() { return _page->state(); }
    FileTableModel* model() const { return _page->filesArea()->fileTable()->fileModel(); }
    QString path(const QString& name) const { return _dir->filePath(name); }
    void touch(const QStringList& names)
    {
        for (const QString& name : names) {
            QFile file(path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    void drop(const QList<QUrl>& urls);
    // Loads the folder of four photos (and extra ones) through the drop box,
    // as a user would.
    bool loadFolder(const QStringList& extra = {});
    // Presses Run and waits for the end of the run and of its renames.
    bool runToTheEnd();
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model()->data(model()->index(row, column), role);
    }

    std::unique_ptr<QTemporaryDir> _dir;
    FakeDialogs _dialogs;
    FakeQrReader _reader;
    std::shared_ptr<TestDisk> _disk;
    // A window as at a start of the application.
    void openWindow();
    // Where the run journals go, so that no test reopens another's run.
    std::unique_ptr<QTemporaryDir> _appData;
    std::unique_ptr<MyHomePage> _page;
};

void TestWindowRuns::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestWindowRuns::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    _dialogs = {};
    _reader = {};
    _reader.answers = { { u"IMG_0101.JPG"_qs, u"Smith"_qs }, { u"IMG_0103.JPG"_qs, u"Table 4"_qs } };
    _disk = std::make_shared<TestDisk>();
    _appData = std::make_unique<QTemporaryDir>();
    openWindow();
}

void TestWindowRuns::openWindow()
{
    _page.reset();
    _page = std::make_unique<MyHomePage>(
        MyHomePageState::Services { &_dialogs, _reader.function(), 1, _disk, _appData->filePath(u"runs"_qs) });
    _page->show();
    QVERIFY(QTest::qWaitForWindowExposed(_page.get()));
    QTRY_VERIFY(state().preferences.has_value());
    state().formatController.setText(u"{qr} {file-name}"_qs);
}

void TestWindowRuns::cleanup()
{
    _disk->release();
    if (_page) QTRY_VERIFY(state().engine().renamesSettled());
    _page.reset();
    _dir.reset();
}

void TestWindowRuns::drop(const QList<QUrl>& urls)
{
    OpenFilesBox* box = _page->filesArea()->openFilesBox();
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QCOMPARE(box->color(), UIColors::green1);
    QDropEvent dropped(QPointF(box->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
    QVERIFY(dropped.isAccepted());
    // The drag is over before anything is loaded.
    QVERIFY(!state().dragging);
    QCOMPARE(box->color(), UIColors::gray2);
}

bool TestWindowRuns::loadFolder(const QStringList& extra)
{
    touch(QStringList { u"IMG_0101.JPG"_qs, u"IMG_0102.JPG"_qs, u"IMG_0103.JPG"_qs, u"IMG_0104.JPG"_qs } + extra);
    drop({ QUrl::fromLocalFile(_dir->path()) });
    return !QTest::currentTestFailed() && QTest::qWaitFor([&] { return state().files.size() == 4 + extra.size(); });
}

bool TestWindowRuns::runToTheEnd()
{
    press(_page->bottomBar()->runButton());
    return QTest::qWaitFor([&] { return !state().running && state().engine().renamesSettled(); });
}

void TestWindowRuns::dropLoads_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("loaded");

    const QStringList photos { u"IMG_0002.JPG"_qs, u"_DSC0001.NEF"_qs, u"notes.txt"_qs };
    QTest::newRow("files") << photos << QStringList { u"IMG_0002.JPG"_qs, u"_DSC0001.NEF"_qs }
                           << QStringList { u"_DSC0001.NEF"_qs, u"IMG_0002.JPG"_qs };
    QTest::newRow("a folder") << photos << QStringList { u"."_qs }
                              << QStringList { u"_DSC0001.NEF"_qs, u"IMG_0002.JPG"_qs };
    QTest::newRow("a folder without images")
        << QStringList { u"notes.txt"_qs } << QStringList { u"."_qs } << QStringList();
}

void TestWindowRuns::dropLoads()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, loaded);

    touch(onDisk);
    QList<QUrl> urls;
    for (const QString& name : dropped)
        urls.append(QUrl::fromLocalFile(QDir::cleanPath(path(name))));
    QSignalSpy updates(&state(), &MyHomePageState::changed);
    drop(urls);

    FilesArea* area = _page->filesArea();
    if (loaded.isEmpty()) {
        // Loading ends in one more update with the list still empty.
        QTRY_VERIFY(updates.size() >= 3);
        QVERIFY(state().files.isEmpty());
        QCOMPARE(area->currentWidget(), area->openFilesBox());
        QCOMPARE(area->openFilesBox()->color(), UIColors::gray2);
        return;
    }
    QTRY_COMPARE(state().files.size(), loaded.size());
    QCOMPARE(area->currentWidget(), area->fileTable());
    for (int row = 0; row < loaded.size(); ++row) {
        QCOMPARE(cell(row, 1).toString(), loaded[row]);
        QCOMPARE(cell(row, 2).toString(), u"unchanged"_qs);
        QCOMPARE(cell(row, 2, Qt::ForegroundRole).value<QColor>().rgba(), UIColors::disabled);
        QVERIFY(isIcon(cell(row, 0, Qt::DecorationRole), Icons::Kind::CheckCircle, UIColors::gray3));
    }
    // With files shown the window takes no drop.
    QVERIFY(!area->fileTable()->acceptDrops());
    QVERIFY(!_page->acceptDrops());
}

void TestWindowRuns::openButtonsLoadThroughTheDialogs()
{
    touch({ u"IMG_0001.JPG"_qs, u"IMG_0002.JPG"_qs });
    _dialogs.directory = _dir->path();
    press(_page->filesArea()->openFilesBox()->openFolderButton());
    QTRY_COMPARE(state().files.size(), 2);

    press(_page->topBar()->closeFilesButton());
    QVERIFY(state().files.isEmpty());
    QCOMPARE(_page->filesArea()->currentWidget(), _page->filesArea()->openFilesBox());

    _dialogs.files = { path(u"IMG_0002.JPG"_qs) };
    press(_page->filesArea()->openFilesBox()->openFilesButton());
    QTRY_COMPARE(state().files.size(), 1);
    QCOMPARE(_dialogs.filterSeen, state().imageExtensions);
    QCOMPARE(cell(0, 1).toString(), u"IMG_0002.JPG"_qs);
}

void TestWindowRuns::failedLoadShowsOneLine()
{
    OpenFilesBox* box = _page->filesArea()->openFilesBox();
    QVERIFY(!box->loadErrorLabel()->isVisible());
    _dialogs.directory = path(u"gone"_qs);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Loading failed"_qs));
    press(box->openFolderButton());

    QTRY_VERIFY(box->loadErrorLabel()->isVisible());
    const QString line = box->loadErrorLabel()->text();
    QVERIFY2(line.contains(QDir::toNativeSeparators(path(u"gone"_qs))) && line.contains(u"no longer there"_qs),
        qPrintable(line));
    // In the window, not in a dialog; the drop box stays ready for the next try.
    QVERIFY(QApplication::topLevelWidgets().size() == 1);
    QCOMPARE(_page->filesArea()->currentWidget(), box);

    QVERIFY(loadFolder());
    QVERIFY(!box->loadErrorLabel()->isVisible() || box->loadErrorLabel()->text().isEmpty());
    press(_page->topBar()->closeFilesButton());
    QTRY_COMPARE(_page->filesArea()->currentWidget(), box);
    QVERIFY(!box->loadErrorLabel()->isVisible());
}

void TestWindowRuns::dryRunShowsWouldBeNames()
{
    QVERIFY(loadFolder());
    press(_page->bottomBar()->dryRunButton());
    QVERIFY(state().dryRun);
    QVERIFY(runToTheEnd());

    QCOMPARE(_page->bottomBar()->progressLabel()->text(), u"100%"_qs);
    const QStringList names { u"Smith IMG_0101.JPG"_qs, u"Smith IMG_0102.JPG"_qs, u"Table 4 IMG_0103.JPG"_qs,
        u"Table 4 IMG_0104.JPG"_qs };
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(cell(row, 2).toString(), names[row]);
        QCOMPARE(cell(row, 2, Qt::ForegroundRole).value<QColor>().rgba(), UIColors::text);
        // Handled, but nothing renamed: grey marks.
        QVERIFY(isIcon(cell(row, 0, Qt::DecorationRole), Icons::Kind::CheckCircle, UIColors::gray3));
    }
    QCOMPARE(namesIn(_dir->path()),
        (QStringList { u"IMG_0101.JPG"_qs, u"IMG_0102.JPG"_qs, u"IMG_0103.JPG"_qs, u"IMG_0104.JPG"_qs }));
    QVERIFY(_page->topBar()->undoButton()->isAvailable());
    QCOMPARE(_page->topBar()->undoButton()->foreground(), UIColors::text);
    QVERIFY(_page->topBar()->closeFilesButton()->isAvailable());
}

void TestWindowRuns::realRunShowsGreenMarks()
{
    // A file before the first card gets no QR value, and its name stays.
    state().formatController.setText(u"{qr}"_qs);
    QVERIFY(loadFolder({ u"IMG_0100.JPG"_qs }));
    QVERIFY(runToTheEnd());

    QCOMPARE(cell(0, 1).toString(), u"IMG_0100.JPG"_qs);
    for (int row = 0; row < 5; ++row)
        QVERIFY(isIcon(cell(row, 0, Qt::DecorationRole), Icons::Kind::CheckCircle, UIColors::green2));
    QCOMPARE(cell(1, 2).toString(), u"Smith.JPG"_qs);
    QVERIFY(namesIn(_dir->path()).contains(u"Smith.JPG"_qs));
    QVERIFY(_page->topBar()->undoButton()->isAvailable());
}

void TestWindowRuns::failedRenameShowsItsReason()
{
    QVERIFY(loadFolder());
    QVERIFY(QFile::remove(path(u"IMG_0102.JPG"_qs)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"IMG_0102.JPG.*failed"_qs));
    QVERIFY(runToTheEnd());

    QVERIFY(isIcon(cell(1, 0, Qt::DecorationRole), Icons::Kind::ErrorCircle, UIColors::text));
    const QString reason = cell(1, 0, Qt::ToolTipRole).toString();
    QVERIFY(!reason.isEmpty());
    QCOMPARE(reason, ReasonText::of(state().files[1].outcome.reason, false));
    QCOMPARE(state().files[1].outcome.reason.kind, Reason::Kind::RenameFailed);
    QCOMPARE(cell(1, 2).toString(), u"unchanged"_qs);
    // Its neighbours were renamed as usual.
    QVERIFY(isIcon(cell(0, 0, Qt::DecorationRole), Icons::Kind::CheckCircle, UIColors::green2));
    QVERIFY(cell(0, 0, Qt::ToolTipRole).toString().isEmpty());
}

void TestWindowRuns::undoClearsTheTable()
{
    QVERIFY(loadFolder());
    QVERIFY(runToTheEnd());
    QCOMPARE(_page->bottomBar()->progressLabel()->text(), u"100%"_qs);

    press(_page->topBar()->undoButton());
    QTRY_VERIFY(state().engine().renamesSettled());
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(cell(row, 2).toString(), u"unchanged"_qs);
        QVERIFY(isIcon(cell(row, 0, Qt::DecorationRole), Icons::Kind::CheckCircle, UIColors::gray3));
    }
    QCOMPARE(_page->bottomBar()->progressLabel()->text(), QString());
    // Undo ends with its own line; each row is ready for the next run.
    QTRY_COMPARE(state().summary().plainText(), u"4 renamed back"_qs);
    QCOMPARE(_page->bottomBar()->summaryLabel()->toolTip(), u"4 renamed back"_qs);
    QCOMPARE(cell(0, 2, FileTableModel::ReasonRole).toString(), u"Not read yet"_qs);
    QVERIFY(!_page->topBar()->undoButton()->isAvailable());
    QCOMPARE(namesIn(_dir->path()),
        (QStringList { u"IMG_0101.JPG"_qs, u"IMG_0102.JPG"_qs, u"IMG_0103.JPG"_qs, u"IMG_0104.JPG"_qs }));
}

// After a run, the next start shows the drop box, with one line for the run
// that Undo on it takes back; then the line goes.
void TestWindowRuns::theNextStartShowsTheDropBoxAndOffersTheRun()
{
    QVERIFY(loadFolder());
    QVERIFY(runToTheEnd());
    openWindow();
    FilesArea* area = _page->filesArea();
    LastRunLine* line = area->openFilesBox()->lastRunLine();
    QTRY_VERIFY(line->isVisible());
    QCOMPARE(area->currentWidget(), area->openFilesBox());
    QVERIFY(
        line->textLabel()->text().startsWith(u"Last run: 4 photos in "_qs + QDir(_dir->path()).dirName() + u", "_qs));
    QVERIFY(line->undoButton()->isAvailable() && line->showButton()->isAvailable());
    QVERIFY(!_page->topBar()->undoButton()->isAvailable());

    press(line->undoButton());
    QTRY_COMPARE(namesIn(_dir->path()),
        (QStringList { u"IMG_0101.JPG"_qs, u"IMG_0102.JPG"_qs, u"IMG_0103.JPG"_qs, u"IMG_0104.JPG"_qs }));
    QTRY_VERIFY(!state().busy());
    QCOMPARE(area->currentWidget(), area->fileTable());
    QVERIFY(!line->isVisibleTo(area->openFilesBox()));
    QVERIFY(_page->topBar()->historyButton()->isAvailable());
}

void TestWindowRuns::windowDuringARun()
{
    QVERIFY(loadFolder());
    _reader.manual = true;
    press(_page->bottomBar()->dryRunButton());
    press(_page->bottomBar()->runButton());
    QVERIFY(state().running);

    BottomBar* bottom = _page->bottomBar();
    QCOMPARE(bottom->runButton()->glyph(), Icons::Kind::Stop);
    QCOMPARE(bottom->runButton()->text(), u" Stop"_qs);
    QCOMPARE(bottom->dryRunButton()->foreground(), UIColors::disabled);
    QCOMPARE(bottom->maximizeAccuracyButton()->foreground(), UIColors::disabled);
    QCOMPARE(_page->topBar()->closeFilesButton()->foreground(), UIColors::disabled);
    QCOMPARE(_page->topBar()->undoButton()->foreground(), UIColors::disabled);

    // The first answer moves the percentage.
    QTRY_COMPARE(_reader.pending().size(), 1);
    _reader.answer(_reader.pending().first());
    QTRY_COMPARE(bottom->progressLabel()->text(), u"25%"_qs);
    QCOMPARE(cell(0, 2).toString(), u"Smith IMG_0101.JPG"_qs);

    // The formatter buttons still work; the run keeps the format it started with.
    press(_page->formatGenerators()->buttons()[2]);
    QVERIFY(state().formatController.text().endsWith(u"{file-number}"_qs));
    // Close Files does nothing.
    press(_page->topBar()->closeFilesButton());
    QCOMPARE(state().files.size(), 4);

    // Stop: the Run button comes back at once; the pending answer is dropped.
    press(bottom->runButton());
    QVERIFY(!state().running);
    QCOMPARE(bottom->runButton()->text(), u" Run"_qs);
    QCOMPARE(bottom->dryRunButton()->foreground(), UIColors::text);
    for (qsizetype i : _reader.pending())
        _reader.answer(i);
    QTest::qWait(0);
    QCOMPARE(bottom->progressLabel()->text(), u"25%"_qs);
    QCOMPARE(cell(1, 2).toString(), u"unchanged"_qs);
    // The rows the run never came to say so.
    QCOMPARE(cell(1, 2, FileTableModel::ReasonRole).toString(), u"Not handled: the run was stopped"_qs);
    QCOMPARE(cell(0, 2, FileTableModel::ReasonRole).toString(), QString());
}

// While Undo's renames are on their way every button but Stop waits, drawn
// in the disabled colour, Run included; the last outcome brings them back.
void TestWindowRuns::windowWhileUndoIsOnItsWay()
{
    QVERIFY(loadFolder());
    QVERIFY(runToTheEnd());
    _disk->hold();
    press(_page->topBar()->undoButton());
    QTRY_COMPARE(_disk->waiting(), 1);

    BottomBar* bottom = _page->bottomBar();
    QCOMPARE(bottom->runButton()->text(), u" Run"_qs);
    QCOMPARE(bottom->runButton()->foreground(), UIColors::disabled);
    QCOMPARE(_page->topBar()->closeFilesButton()->foreground(), UIColors::disabled);
    QCOMPARE(_page->topBar()->undoButton()->foreground(), UIColors::disabled);
    press(bottom->runButton());
    QVERIFY(!state().running);

    _disk->release();
    QTRY_COMPARE(bottom->runButton()->foreground(), UIColors::text);
    QCOMPARE(_page->topBar()->closeFilesButton()->foreground(), UIColors::text);
    QCOMPARE(namesIn(_dir->path()),
        (QStringList { u"IMG_0101.JPG"_qs, u"IMG_0102.JPG"_qs, u"IMG_0103.JPG"_qs, u"IMG_0104.JPG"_qs }));
}

void TestWindowRuns::tableKeepsItsPlaceThroughRunsAndUndo()
{
    QStringList more;
    for (int i = 0; i < 60; ++i)
        more.append(QStringLiteral("IMG_%1.JPG").arg(2000 + i));
    QVERIFY(loadFolder(more));
    FileTable* table = _page->filesArea()->fileTable();
    PhotoViewer* viewer = _page->filesArea()->photoViewer();
    // The runs mark records of the list they walk a copy of: rows change,
    // the list is the same one.
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);

    // The user picks a photo far down and looks at it.
    table->setFocus();
    table->setCurrentIndex(model()->index(50, FileTableModel::OldNameColumn));
    QCOMPARE(state().currentRow, 50);
    QTest::keyClick(table, Qt::Key_Space);
    QVERIFY(state().viewing);
    const QString looking = viewer->shownPath();

    _page->action(Command::ToggleDryRun)->trigger();
    QVERIFY(runToTheEnd());
    QCOMPARE(resets.size(), 0);
    QVERIFY(state().viewing);
    QCOMPARE(state().currentRow, 50);
    QCOMPARE(viewer->shownPath(), looking);
    QTest::keyClick(viewer, Qt::Key_Space);
    QVERIFY(!state().viewing);
    QCOMPARE(table->currentIndex().row(), 50);

    _page->action(Command::ToggleDryRun)->trigger();
    QVERIFY(runToTheEnd());
    QCOMPARE(resets.size(), 0);
    QCOMPARE(table->currentIndex().row(), 50);
    QCOMPARE(state().currentRow, 50);

    // Undo follows no row: the table stays where the user left it.
    table->scrollTo(model()->index(50, FileTableModel::OldNameColumn), QAbstractItemView::PositionAtCenter);
    const int scrolled = table->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    _page->action(Command::Undo)->trigger();
    QTRY_VERIFY(state().engine().renamesSettled() && !state().busy());
    QCOMPARE(resets.size(), 0);
    QCOMPARE(table->currentIndex().row(), 50);
    QCOMPARE(table->verticalScrollBar()->value(), scrolled);
    QCOMPARE(namesIn(_dir->path()).size(), 64);
}

// The window as the application builds it, with no stand-in reader: its
// runs read through the bridge's library (here the stand-in library, which
// answers a file named "text:Ann" with "Ann").
void TestWindowRuns::theWindowReadsThroughItsOwnReader()
{
    _page = std::make_unique<MyHomePage>(MyHomePageState::Services {});
    QVERIFY(state().qrReader.isLoaded());
    touch({ u"text:Ann 1.jpg"_qs, u"IMG_0002.jpg"_qs });
    drop({ QUrl::fromLocalFile(_dir->path()) });
    QVERIFY(QTest::qWaitFor([&] { return state().files.size() == 2; }));
    state().formatController.setText(u"{qr} {file-name}"_qs);
    state().dryRun = true;
    QVERIFY(runToTheEnd());
    QCOMPARE(state().files[1].newName(), u"Ann 1.jpg IMG_0002.jpg"_qs);
}

void TestWindowRuns::quitDuringARunAsksFirst()
{
    QVERIFY(loadFolder());
    _reader.manual = true;
    press(_page->bottomBar()->runButton());
    QTRY_COMPARE(_reader.pending().size(), 1);
    _reader.answer(_reader.pending().first());
    QTRY_COMPARE(state().files[0].newPath(), path(u"Smith IMG_0101.JPG"_qs));

    const auto question = [&] { return _page->findChild<QMessageBox*>(); };
    QVERIFY(!_page->close());
    QTRY_VERIFY(question() && question()->isVisible());
    QCOMPARE(
        question()->text(), u"Stop the run and quit? The 1 rename done so far can be undone at the next start."_qs);
    QStringList answers;
    for (const QAbstractButton* button : question()->buttons())
        answers.append(button->text());
    answers.sort();
    QCOMPARE(answers, (QStringList { u"Keep running"_qs, u"Stop and quit"_qs }));
    QCOMPARE(question()->defaultButton()->text(), u"Keep running"_qs);

    // Keep running: nothing changes.
    press(question()->defaultButton());
    QTRY_VERIFY(!question());
    QVERIFY(_page->isVisible());
    QVERIFY(state().running);

    // Stop and quit: the run stops, and the window goes once its renames are in.
    QVERIFY(!_page->close());
    QTRY_VERIFY(question() && question()->isVisible());
    QAbstractButton* stop = nullptr;
    for (QAbstractButton* button : question()->buttons()) {
        if (button->text() == u"Stop and quit") stop = button;
    }
    QVERIFY(stop);
    press(stop);
    QVERIFY(!state().running);
    QTRY_VERIFY(!_page->isVisible());
    QCOMPARE(namesIn(_dir->path()).first(), u"IMG_0102.JPG"_qs);
    QVERIFY(namesIn(_dir->path()).contains(u"Smith IMG_0101.JPG"_qs));
    for (qsizetype i : _reader.pending())
        _reader.answer(i);
}

void TestWindowRuns::maximizeAccuracyIsOfferedForCodesNotRead()
{
    QVERIFY(loadFolder());
    // The second card is too small for the default size; at full size it reads.
    _reader.failed = { { u"IMG_0103.JPG"_qs, ReadResult::failure(ReadStatus::CodeUnreadable, u"too small"_qs) } };
    BottomBar* bottom = _page->bottomBar();
    QVERIFY(!bottom->suggestion()->isVisible());
    QVERIFY(runToTheEnd());
    QTRY_VERIFY(bottom->suggestion()->isVisible());
    QCOMPARE(bottom->suggestionLabel()->text(),
        u"1 photo shows a QR code that could not be read; Maximize Accuracy reads every photo at full size and may "
        u"read it."_qs);
    QVERIFY(bottom->retryButton()->isAvailable());
    QVERIFY(bottom->retryButton()->toolTip().startsWith(u"Read the photos again at full size"_qs));

    // One press: a dry run with Maximize Accuracy over what is not done.
    _reader.failed.clear();
    const qsizetype before = _reader.requests.size();
    press(bottom->retryButton());
    QTRY_VERIFY(!state().busy() && state().lastRun.phase == RunFacts::Phase::Completed);
    QVERIFY(state().maximizeAccuracy && state().dryRun);
    const QList<FakeQrReader::Request> again = _reader.requests.mid(before);
    QVERIFY(!again.isEmpty());
    QVERIFY(std::all_of(again.cbegin(), again.cend(), [](const auto& request) { return request.limit == 0; }));
    QCOMPARE(cell(2, 2).toString(), u"Table 4 IMG_0103.JPG"_qs);
    QVERIFY(!bottom->suggestion()->isVisible());
    // Nothing renamed by it: the photo keeps its name until a real run.
    QVERIFY(namesIn(_dir->path()).contains(u"IMG_0103.JPG"_qs));
}

QTEST_MAIN(TestWindowRuns)
#include "tst_window_runs.moc"
