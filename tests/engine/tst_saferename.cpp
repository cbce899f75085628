#include "EngineFixture.h"

#include "TestDisk.h"

#include "files/UIFile.h"
#include "rename/NamePlanner.h"
#include "rename/RenameQueue.h"
#include "rename/SafeRename.h"

#include <QScopeGuard>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Runs each case through the platform's rename and, on Linux, once more
// through the link-and-unlink path that file systems without the no-replace
// flag take.
class TestSafeRename : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void renames_data();
    void renames();
    void neverReplaces_data();
    void neverReplaces();
    void reportsFailures_data();
    void reportsFailures();
    void caseOnlyStepAsideNeverDestroys_data();
    void caseOnlyStepAsideNeverDestroys();

    void queueKeepsOrder();
    void queuePicksNextFreeName();
    void queueWaitsForIdle();

private:
    void addFallbackColumn();
    void useFallback();
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestSafeRename::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
}

void TestSafeRename::cleanup()
{
#ifdef Q_OS_LINUX
    SafeRename::forceLinkFallbackForTesting(false);
#endif
}

void TestSafeRename::addFallbackColumn()
{
    QTest::addColumn<bool>("linkFallback");
}

void TestSafeRename::useFallback()
{
    QFETCH(bool, linkFallback);
#ifdef Q_OS_LINUX
    SafeRename::forceLinkFallbackForTesting(linkFallback);
#else
    if (linkFallback) QSKIP("Only Linux has the link-and-unlink path");
#endif
}

void TestSafeRename::renames_data()
{
    addFallbackColumn();
    QTest::addColumn<QString>("newName");
    for (bool fallback : { false, true }) {
        const char* way = fallback ? "link and unlink" : "no-replace rename";
        QTest::addRow("%s", way) << fallback << u"Box 17 IMG_1.JPG"_qs;
        QTest::addRow("%s: case only", way) << fallback << u"img_1.JPG"_qs;
    }
}

void TestSafeRename::renames()
{
    useFallback();
    QFETCH(QString, newName);
    const QString from = _dir->filePath(u"IMG_1.JPG"_qs);
    const QString to = _dir->filePath(newName);
    QVERIFY(Fixture::touch(from));
    QVERIFY(SafeRename::isFreeFor(from, to));

    const SafeRename::Result result = SafeRename::rename(from, to);
    QVERIFY(result.ok());
    QVERIFY(result.error.isEmpty());
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { newName });
    QCOMPARE(Fixture::contentOf(to), u"IMG_1.JPG"_qs);
}

void TestSafeRename::neverReplaces_data()
{
    addFallbackColumn();
    QTest::newRow("no-replace rename") << false;
    QTest::newRow("link and unlink") << true;
}

void TestSafeRename::neverReplaces()
{
    useFallback();
    const QString from = _dir->filePath(u"IMG_1.JPG"_qs);
    const QString to = _dir->filePath(u"IMG_2.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    QVERIFY(Fixture::touch(to));

    const SafeRename::Result result = SafeRename::rename(from, to);
    QCOMPARE(result.status, SafeRename::Status::Taken);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(Fixture::contentOf(from), u"IMG_1.JPG"_qs);
    QCOMPARE(Fixture::contentOf(to), u"IMG_2.JPG"_qs);
    QVERIFY(!SafeRename::isFreeFor(from, to));
}

void TestSafeRename::reportsFailures_data()
{
    addFallbackColumn();
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error");

    for (bool fallback : { false, true }) {
        const char* way = fallback ? "link and unlink" : "no-replace rename";
        QTest::addRow("%s: file gone", way)
            << fallback << u"gone.jpg"_qs << u"new.jpg"_qs << u"The file is no longer there."_qs;
        QTest::addRow("%s: folder missing", way)
            << fallback << u"IMG_1.JPG"_qs << u"missing/new.jpg"_qs << u"The folder of the new name does not exist."_qs;
        QTest::addRow("%s: name too long", way)
            << fallback << u"IMG_1.JPG"_qs << QString(300, u'x') << u"The new name is too long."_qs;
    }
}

void TestSafeRename::reportsFailures()
{
    useFallback();
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, error);
    QVERIFY(Fixture::touch(_dir->filePath(u"IMG_1.JPG"_qs)));

    const SafeRename::Result result = SafeRename::rename(_dir->filePath(from), _dir->filePath(to));
    QCOMPARE(result.status, SafeRename::Status::Failed);
    QCOMPARE(result.error, error);
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { u"IMG_1.JPG"_qs });
}

void TestSafeRename::caseOnlyStepAsideNeverDestroys_data()
{
    neverReplaces_data();
}

// A second link of the same file looks to the rename like the one file seen
// through a disk that ignores case. The rename steps aside through a
// temporary name; when the last step is refused, it steps back.
void TestSafeRename::caseOnlyStepAsideNeverDestroys()
{
#ifdef Q_OS_UNIX
    useFallback();
    const QString from = _dir->filePath(u"IMG_1.JPG"_qs);
    const QString to = _dir->filePath(u"img_1.JPG"_qs);
    QVERIFY(Fixture::touch(from));
    QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    QVERIFY(SafeRename::isSameFile(from, to));

    const SafeRename::Result result = SafeRename::rename(from, to);
    QCOMPARE(result.status, SafeRename::Status::Taken);
    QCOMPARE(Fixture::namesIn(_dir->path()), (QStringList { u"IMG_1.JPG"_qs, u"img_1.JPG"_qs }));
    QCOMPARE(Fixture::contentOf(from), u"IMG_1.JPG"_qs);
#else
    QSKIP("Needs hard links");
#endif
}

static RenameJob renameBack(const QString& from, const QString& to)
{
    RenameJob job;
    job.from = from;
    job.to = to;
    return job;
}

void TestSafeRename::queueKeepsOrder()
{
    RenameQueue queue;
    QStringList outcomes;
    // A chain that only works in order: each rename frees the name of the next.
    QVERIFY(Fixture::touch(_dir->filePath(u"a"_qs)));
    QVERIFY(Fixture::touch(_dir->filePath(u"b"_qs)));
    const QStringList steps { u"b"_qs, u"c"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"a"_qs };
    // b -> c, a -> b, c -> a: swaps a and b through c.
    for (int i = 0; i + 1 < steps.size(); i += 2) {
        queue.enqueue(renameBack(_dir->filePath(steps[i]), _dir->filePath(steps[i + 1])),
            [&](const RenameOutcome& outcome) { outcomes.append(outcome.ok() ? outcome.used : outcome.error); });
    }
    QVERIFY(!queue.isIdle());
    QTRY_VERIFY(queue.isIdle());
    QCOMPARE(outcomes, (QStringList { _dir->filePath(u"c"_qs), _dir->filePath(u"b"_qs), _dir->filePath(u"a"_qs) }));
    QCOMPARE(Fixture::contentOf(_dir->filePath(u"a"_qs)), u"b"_qs);
    QCOMPARE(Fixture::contentOf(_dir->filePath(u"b"_qs)), u"a"_qs);
}

void TestSafeRename::queuePicksNextFreeName()
{
    QVERIFY(Fixture::touch(_dir->filePath(u"IMG_1.JPG"_qs)));
    QVERIFY(Fixture::touch(_dir->filePath(u"X.JPG"_qs)));
    QVERIFY(Fixture::touch(_dir->filePath(u"X (2).JPG"_qs)));

    RenameQueue queue;
    RenameJob job;
    job.record = { 7, 3 };
    job.from = _dir->filePath(u"IMG_1.JPG"_qs);
    job.newName = NewName(u"{qr}"_qs, u"X"_qs, UIFile(job.from));
    job.planner = std::make_shared<NamePlanner>(false);
    RenameOutcome got;
    queue.enqueue(job, [&](const RenameOutcome& outcome) { got = outcome; });
    // Undo's renames go to their one path or nowhere, and leave all as it was.
    RenameOutcome refused;
    queue.enqueue(renameBack(_dir->filePath(u"X (3).JPG"_qs), _dir->filePath(u"X.JPG"_qs)),
        [&](const RenameOutcome& outcome) { refused = outcome; });
    QTRY_VERIFY(queue.isIdle());

    QVERIFY(got.ok());
    QCOMPARE(got.record.list, quint64(7));
    QCOMPARE(got.record.row, 3);
    QCOMPARE(got.used, _dir->filePath(u"X (3).JPG"_qs));
    QCOMPARE(Fixture::contentOf(got.used), u"IMG_1.JPG"_qs);
    QCOMPARE(Fixture::contentOf(_dir->filePath(u"X.JPG"_qs)), u"X.JPG"_qs);
    QCOMPARE(refused.error, u"Another file already has this name."_qs);
    QVERIFY(refused.used.isEmpty());
    QCOMPARE(Fixture::contentOf(_dir->filePath(u"X (3).JPG"_qs)), u"IMG_1.JPG"_qs);
}

void TestSafeRename::queueWaitsForIdle()
{
    auto disk = std::make_shared<TestDisk>();
    RenameQueue queue(disk);
    int calls = 0;
    queue.whenIdle([&] { ++calls; });
    QCOMPARE(calls, 1);

    QVERIFY(Fixture::touch(_dir->filePath(u"a"_qs)));
    disk->hold();
    // A failing check must not leave the rename thread waiting for ever.
    const auto release = qScopeGuard([&] { disk->release(); });
    queue.enqueue(renameBack(_dir->filePath(u"a"_qs), _dir->filePath(u"b"_qs)), [](const RenameOutcome&) {});
    // A waiting step that asks for a rename of its own holds back the ones after it.
    queue.whenIdle([&] {
        ++calls;
        queue.enqueue(renameBack(_dir->filePath(u"b"_qs), _dir->filePath(u"c"_qs)), [](const RenameOutcome&) {});
    });
    queue.whenIdle([&] {
        QVERIFY(QFile::exists(_dir->filePath(u"c"_qs)));
        ++calls;
    });
    QCOMPARE(calls, 1);
    disk->release();
    QTRY_COMPARE(calls, 3);
    QVERIFY(queue.isIdle());
    QCOMPARE(Fixture::namesIn(_dir->path()), QStringList { u"c"_qs });
}

QTEST_GUILESS_MAIN(TestSafeRename)
#include "tst_saferename.moc"
