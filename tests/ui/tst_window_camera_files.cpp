/*
 * Takes one set of photos through the window from start to end: they are written to a temporary
 * folder, loaded by hand-made drag and drop events, renamed by a run and restored by Undo. The
 * name list read before the drop gives the expected file count, the expected number of renames and
 * the names Undo must bring back. Loading, running and undoing finish on the event loop, so each
 * is waited for before its result is checked.
 */
#include "CameraShoot.h"

#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/FilesArea.h"
#include "app/MyHomePage.h"
#include "app/TopBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The window as the application builds it, with the real QR reader, over a
// shoot in today's camera formats: a folder dropped, renamed and taken back
// through the window's own buttons.
class TestWindowCameraFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void dropRunAndUndo();
};

static QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

static void press(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void TestWindowCameraFiles::dropRunAndUndo()
{
    if (const std::string missing = CameraShoot::missingEncoder(); !missing.empty())
        QSKIP(qPrintable(u"libheif has no encoder: "_qs + QString::fromStdString(missing)));
    // Declared before the page, so both folders are deleted only after the page is destroyed.
    QTemporaryDir shoot, appData;
    QVERIFY(CameraShoot::write(shoot.path()));
    const QStringList before = namesIn(shoot.path());

    MyHomePageState::Services services;
    services.journal = appData.filePath(u"last-run.jsonl"_qs);
    MyHomePage page(services);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MyHomePageState& state = page.state();
    QVERIFY2(state.qrReader.isLoaded(), qPrintable(state.qrReader.loadError()));

    OpenFilesBox* box = page.filesArea()->openFilesBox();
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(shoot.path()) });
    QDragEnterEvent enter(box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(box->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    QVERIFY(QTest::qWaitFor([&] { return state.files.size() == before.size(); }));

    state.formatController.setText(u"{qr} {file-name}"_qs);
    press(page.bottomBar()->runButton());
    // The end of the run is not enough, as renames may still be pending. Reading real photos can
    // outlast the default five seconds.
    QVERIFY(QTest::qWaitFor([&] { return !state.running && state.engine().renamesSettled(); }, 60000));
    QCOMPARE(namesIn(shoot.path()), CameraShoot::namesAfterARun());
    QCOMPARE(state.lastRun.done, before.size());

    press(page.topBar()->undoButton());
    // renamesSettled() already held before the press, so canUndo() must turn false too.
    QVERIFY(QTest::qWaitFor([&] { return state.engine().renamesSettled() && !state.canUndo(); }));
    QCOMPARE(namesIn(shoot.path()), before);
}

QTEST_MAIN(TestWindowCameraFiles)
#include "tst_window_camera_files.moc"
