#include "EngineFixture.h"
#include "FakeQrReader.h"

#include "engine/Engine.h"
#include "rename/RenameJob.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// The engine on its own, as velmora-cli drives it: what it announces, in
// which order, and the journal that lets a second engine take a run back.
class TestEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void announcesEachStepOfARun();
    void undoAnnouncesEveryRowAndEachRenameBack();
    void aSecondEngineTakesTheRunBack();

private:
    Engine::Services services() { return { _reader.function(), 1, nullptr, _appData->filePath(u"runs"_qs) }; }
    // Loads the four photos of the shoot, two of them cards.
    bool load(Engine& engine);

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<QTemporaryDir> _appData;
    FakeQrReader _reader;
};

void TestEngine::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestEngine::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    _appData = std::make_unique<QTemporaryDir>();
    _reader = {};
    _reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs }, { u"IMG_3.jpg"_qs, u"Ben"_qs } };
}

bool TestEngine::load(Engine& engine)
{
    for (const char* name : { "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_4.jpg" }) {
        if (!Fixture::touch(_dir->filePath(QString::fromLatin1(name)))) return false;
    }
    QSignalSpy replaced(&engine, &Engine::listReplaced);
    engine.load({ FolderReader::Request::Kind::Directory, { _dir->path() } });
    return replaced.wait() && replaced.first().first().toULongLong() == engine.listNumber()
        && engine.files().size() == 4;
}

void TestEngine::announcesEachStepOfARun()
{
    Engine engine(services());
    QVERIFY(load(engine));
    // Each announcement, with the run's count at the time.
    QStringList heard;
    connect(&engine, &Engine::runStarted, this, [&] { heard.append(u"started"_qs); });
    connect(&engine, &Engine::fileHandled, this, [&](qsizetype row) {
        heard.append(u"handled %1 (%2 of %3)"_qs.arg(row).arg(engine.lastRun().done).arg(engine.lastRun().count));
    });
    connect(&engine, &Engine::recordsChanged, this, [&](const QList<qsizetype>& rows) {
        // The record is already what the announcement says it is.
        QVERIFY(engine.files()[rows.first()].outcome.processed);
        heard.append(u"rows %1"_qs.arg(rows.first()));
    });
    connect(&engine, &Engine::runFinished, this,
        [&](RunEnd end) { heard.append(end == RunEnd::Completed ? u"completed"_qs : u"stopped"_qs); });

    QVERIFY(engine.startRun({ u"{qr} {file-name}"_qs, 1500, false, 1 }));
    QVERIFY(!engine.startRun({ u"{qr}"_qs, 1500, false, 1 })); // one run at a time
    QTRY_VERIFY(!engine.busy());
    QCOMPARE(heard,
        (QStringList { u"started"_qs, u"handled 0 (1 of 4)"_qs, u"rows 0"_qs, u"handled 1 (2 of 4)"_qs, u"rows 1"_qs,
            u"handled 2 (3 of 4)"_qs, u"rows 2"_qs, u"handled 3 (4 of 4)"_qs, u"rows 3"_qs, u"completed"_qs }));
    QCOMPARE(engine.lastRun().phase, RunFacts::Phase::Completed);
    QCOMPARE(Fixture::namesIn(_dir->path()),
        (QStringList { u"Anna IMG_1.jpg"_qs, u"Anna IMG_2.jpg"_qs, u"Ben IMG_3.jpg"_qs, u"Ben IMG_4.jpg"_qs }));
}

void TestEngine::undoAnnouncesEveryRowAndEachRenameBack()
{
    Engine engine(services());
    QVERIFY(load(engine));
    QVERIFY(engine.startRun({ u"{qr} {file-name}"_qs, 1500, false, 1 }));
    QTRY_VERIFY(!engine.busy());

    QSignalSpy changed(&engine, &Engine::recordsChanged);
    QStringList back;
    connect(&engine, &Engine::renamedBack, this,
        [&](const RenameOutcome& outcome) { back.append(PathTerms::baseName(outcome.used)); });
    QVERIFY(engine.undo());
    // Every record is reset at once, in one announcement.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().value<QList<qsizetype>>(), (QList<qsizetype> { 0, 1, 2, 3 }));
    for (const UIFile& file : engine.files()) {
        QVERIFY(!file.outcome.processed);
        QVERIFY(file.newPath().isEmpty());
    }
    // Undo's summary counts the renames back as they come in.
    QCOMPARE(engine.lastRun().phase, RunFacts::Phase::Undoing);
    QCOMPARE(engine.lastRun().count, 4);
    QVERIFY(!engine.undo()); // nothing handled now
    QTRY_VERIFY(!engine.busy());
    QCOMPARE(engine.lastRun().phase, RunFacts::Phase::Undone);
    QCOMPARE(engine.lastRun().renamedBack, 4);
    QCOMPARE(engine.lastRun().leftAlone + engine.lastRun().notRenamedBack, 0);
    // Last first, so that a name one photo left is free before another needs it.
    QCOMPARE(back, (QStringList { u"IMG_4.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_1.jpg"_qs }));
    QCOMPARE(Fixture::namesIn(_dir->path()),
        (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs }));
}

void TestEngine::aSecondEngineTakesTheRunBack()
{
    {
        Engine nothingToTakeBack(services());
        bool answered = false;
        nothingToTakeBack.reopenLastRun([&](bool reopened) {
            answered = true;
            QVERIFY(!reopened);
        });
        QTRY_VERIFY(answered);
    }
    {
        Engine first(services());
        QVERIFY(load(first));
        QVERIFY(first.startRun({ u"{qr}/{file-name}"_qs, 1500, false, 1 }));
        QTRY_VERIFY(!first.busy());
    }
    QCOMPARE(Fixture::namesIn(_dir->path()), (QStringList { u"Anna"_qs, u"Ben"_qs }));

    // As velmora-cli undo does: reopen, then undo at once.
    Engine second(services());
    bool reopened = false;
    second.reopenLastRun([&](bool found) {
        reopened = found;
        QVERIFY(second.undo());
    });
    QTRY_VERIFY(reopened && !second.busy());
    QCOMPARE(Fixture::namesIn(_dir->path()),
        (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs }));
    // Kept in the history, with nothing left to take back.
    const QList<RunHistory::PastRun> runs = RunHistory::list(_appData->filePath(u"runs"_qs));
    QCOMPARE(runs.size(), 1);
    QVERIFY(runs.first().undone());
}

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
