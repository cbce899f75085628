#include "RunFixture.h"

#include <QStandardPaths>

// The pictures of one shot (RAW+JPEG) and the editors' sidecars beside a
// photo: one record, read once, renamed together and taken back together,
// on a real folder.
class TestCompanions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void shotsMoveTogether_data();
    void shotsMoveTogether();
    void aCompanionThatCannotMoveKeepsThePhotoHome();
    void undoAfterARestartBringsEveryFileHome();
};

void TestCompanions::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestCompanions::shotsMoveTogether_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QStringList>("renamed");

    QTest::newRow("RAW+JPEG and their sidecars")
        << QStringList { u"IMG_0001.CR3"_qs, u"IMG_0001.JPG"_qs, u"IMG_0001.xmp"_qs, u"IMG_0001.CR3.xmp"_qs,
               u"IMG_0002.JPG"_qs, u"IMG_0002.XMP"_qs, u"notes.xmp"_qs }
        << u"IMG_0001.JPG"_qs << u"{qr} {file-name}"_qs
        << QStringList { u"IMG_0001.JPG .CR3 .CR3.xmp .xmp"_qs, u"IMG_0002.JPG .XMP"_qs }
        // The JPEG is read, never the RAW file beside it.
        << QStringList { u"IMG_0001.JPG"_qs, u"IMG_0002.JPG"_qs }
        << QStringList { u"Anna IMG_0001.CR3"_qs, u"Anna IMG_0001.CR3.xmp"_qs, u"Anna IMG_0001.JPG"_qs,
               u"Anna IMG_0001.xmp"_qs, u"Anna IMG_0002.JPG"_qs, u"Anna IMG_0002.XMP"_qs, u"notes.xmp"_qs };
    // The copy a photo gets is one its sidecar can take too.
    QTest::newRow("one copy number for the whole shot")
        << QStringList { u"IMG_1.JPG"_qs, u"IMG_1.xmp"_qs, u"IMG_2.JPG"_qs, u"IMG_2.xmp"_qs, u"Anna (2).xmp"_qs }
        << u"IMG_1.JPG"_qs << u"{qr}"_qs << QStringList { u"IMG_1.JPG .xmp"_qs, u"IMG_2.JPG .xmp"_qs }
        << QStringList { u"IMG_1.JPG"_qs, u"IMG_2.JPG"_qs }
        << QStringList { u"Anna (2).xmp"_qs, u"Anna (3).JPG"_qs, u"Anna (3).xmp"_qs, u"Anna.JPG"_qs, u"Anna.xmp"_qs };
    QTest::newRow("each editor's sidecar")
        << QStringList { u"DSC_5.NEF"_qs, u"DSC_5.NEF.pp3"_qs, u"DSC_5.NEF.dop"_qs, u"DSC_5.on1"_qs, u"DSC_5.THM"_qs,
               u"DSC_5.acr"_qs, u"DSC_50.xmp"_qs }
        << u"DSC_5.NEF"_qs << u"{qr}_{file-number}"_qs
        << QStringList { u"DSC_5.NEF .acr .NEF.dop .NEF.pp3 .on1 .THM"_qs } << QStringList { u"DSC_5.NEF"_qs }
        << QStringList { u"Ben_5.NEF"_qs, u"Ben_5.NEF.dop"_qs, u"Ben_5.NEF.pp3"_qs, u"Ben_5.THM"_qs, u"Ben_5.acr"_qs,
               u"Ben_5.on1"_qs, u"DSC_50.xmp"_qs };
}

// Each record as "NAME .TAIL ...", the tails in the record's order.
static QStringList rowsOf(const QList<UIFile>& files)
{
    QStringList rows;
    for (const UIFile& file : files) {
        QStringList row { file.name };
        for (const Companion& companion : file.companions)
            row.append(companion.tail);
        rows.append(row.join(u' '));
    }
    return rows;
}

void TestCompanions::shotsMoveTogether()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QString, card);
    QFETCH(QString, format);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, read);
    QFETCH(QStringList, renamed);

    RunFixture f;
    QVERIFY(f.load(onDisk));
    QCOMPARE(rowsOf(f.state->files), rows);
    f.reader.answers = { { card, card == u"DSC_5.NEF" ? u"Ben"_qs : u"Anna"_qs } };
    f.state->formatController.setText(format);
    const QStringList before = f.onDisk();

    // A dry run moves nothing, and plans the copies the real run takes.
    f.state->dryRun = true;
    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), before);
    f.state->dryRun = false;
    QVERIFY(f.run());
    QCOMPARE(f.reader.requestedNames().mid(read.size()), read);
    QCOMPARE(f.onDisk(), renamed);
    // Every file still holds what it held: nothing was moved onto another.
    for (const QString& name : renamed)
        QVERIFY2(Fixture::contentOf(f.path(name)).endsWith(name.section(u' ', -1).section(u'_', -1).section(u'.', 1)),
            qPrintable(name));

    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), before);
    for (const QString& name : before)
        QCOMPARE(Fixture::contentOf(f.path(name)), name);
}

void TestCompanions::aCompanionThatCannotMoveKeepsThePhotoHome()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.JPG"_qs, u"IMG_1.xmp"_qs, u"IMG_2.JPG"_qs }));
    f.reader.answers = { { u"IMG_1.JPG"_qs, u"Anna"_qs } };
    // Another program holds the sidecar, as an editor does on Windows.
    f.disk->refuseRenamesOf(u"IMG_1.xmp"_qs);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Renaming .*IMG_1.JPG failed"_qs));
    QVERIFY(f.run());

    QCOMPARE(f.onDisk(), (QStringList { u"Anna IMG_2.JPG"_qs, u"IMG_1.JPG"_qs, u"IMG_1.xmp"_qs }));
    const UIFile& photo = f.state->files[0];
    QCOMPARE(photo.outcome.reason.kind, Reason::Kind::RenameFailed);
    QVERIFY2(photo.outcome.reason.detail.startsWith(u"IMG_1.xmp could not take the new name with it"_qs),
        qPrintable(photo.outcome.reason.detail));
    QVERIFY(photo.newPath().isEmpty());
    QVERIFY(photo.outcome.companionPaths.isEmpty());
}

void TestCompanions::undoAfterARestartBringsEveryFileHome()
{
    RunFixture f;
    const QStringList before { u"IMG_1.CR3"_qs, u"IMG_1.CR3.xmp"_qs, u"IMG_1.JPG"_qs, u"IMG_2.JPG"_qs };
    QVERIFY(f.load(before));
    f.reader.answers = { { u"IMG_1.JPG"_qs, u"Anna"_qs } };
    f.state->formatController.setText(u"{qr}/{file-name}"_qs);
    QVERIFY(f.run());
    QCOMPARE(f.onDisk(), QStringList { u"Anna"_qs });

    // The next start finds the run in the journal, companions and all.
    QVERIFY(f.reopen());
    QCOMPARE(f.state->files.size(), 2);
    QCOMPARE(rowsOf(f.state->files), (QStringList { u"IMG_1.JPG .CR3 .CR3.xmp"_qs, u"IMG_2.JPG"_qs }));
    QVERIFY(f.state->canUndo());
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), before);
    QVERIFY(!f.hasRunToTakeBack());
}

QTEST_GUILESS_MAIN(TestCompanions)
#include "tst_companions.moc"
