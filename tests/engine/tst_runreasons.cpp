#include "RunFixture.h"

#include "rename/PlatformName.h"
#include "state/RowRules.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

// What a run reports beyond the names: which photos were cards, where each
// value came from, why a file was left as it is, what the summary says at
// each stage, and that a dry run meets every refusal a real run would.
class TestRunReasons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cardsSourcesAndReasons_data();
    void cardsSourcesAndReasons();
    void formatWithoutQrSaysSo();
    void skippedFilesPassTheirSourceOn();
    void summaryThroughARun();
    void summaryAfterStop();
    void dryRunMeetsWhatARealRunMeets_data();
    void dryRunMeetsWhatARealRunMeets();
    void platformNames_data();
    void platformNames();
    void sameNameKeys_data();
    void sameNameKeys();
    void unicodeFormsAreOneName_data();
    void unicodeFormsAreOneName();
    void nameHoldsTheValue_data();
    void nameHoldsTheValue();
    void aNameThatIsNoTextStopsTheCarry();
};

void TestRunReasons::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

static QList<Reason> reasonsOf(const QList<UIFile>& files)
{
    QList<Reason> reasons;
    for (const UIFile& file : files)
        reasons.append(file.outcome.reason);
    return reasons;
}

static void realAndDryRun()
{
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("real run") << false;
    QTest::newRow("dry run") << true;
}

void TestRunReasons::cardsSourcesAndReasons_data()
{
    realAndDryRun();
}

void TestRunReasons::cardsSourcesAndReasons()
{
    QFETCH(bool, dryRun);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"Anna_4.jpg"_qs, u"IMG_5.jpg"_qs,
        u"IMG_6.jpg"_qs, u"IMG_7.jpg"_qs }));
    // A photo before the first card, a card, a photo after it, one whose name
    // holds the value, an unreadable card, a photo after it, the next card.
    f.reader.answers = { { u"IMG_2.jpg"_qs, u"Anna"_qs }, { u"IMG_7.jpg"_qs, u"Ben"_qs } };
    f.reader.unreadable = { { u"IMG_5.jpg"_qs, u"Permission denied"_qs } };
    f.state->dryRun = dryRun;
    QVERIFY(f.run());

    using K = Reason::Kind;
    const QList<Reason> expected { { K::BeforeFirstCode, {} }, {}, {}, { K::NameHoldsValue, u"Anna"_qs },
        { K::Unreadable, u"Permission denied"_qs }, { K::AfterUnreadable, u"IMG_5.jpg"_qs }, {} };
    QVERIFY(reasonsOf(f.state->files) == expected);
    QList<bool> cards;
    QStringList sources;
    for (const UIFile& file : std::as_const(f.state->files)) {
        cards.append(file.outcome.codeFound);
        sources.append(file.outcome.source);
    }
    QCOMPARE(cards, (QList<bool> { false, true, false, false, false, false, true }));
    QCOMPARE(sources,
        (QStringList {
            QString(), u"IMG_2.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_2.jpg"_qs, QString(), QString(), u"IMG_7.jpg"_qs }));
    QCOMPARE(RowRules::valueGroups(f.state->files), (QList<int> { -1, 0, 0, 0, -1, -1, 1 }));
}

void TestRunReasons::formatWithoutQrSaysSo()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_2.jpg"_qs, u"Anna"_qs } };
    f.state->formatController.setText(u"{file-name} copy"_qs);
    QVERIFY(f.run());
    // The format is the reason for every file, also the one before the card.
    for (const UIFile& file : std::as_const(f.state->files))
        QCOMPARE(file.outcome.reason.kind, Reason::Kind::FormatWithoutQr);
    QCOMPARE(f.state->summary().plainText(), u"0 renamed · 2 unchanged · 1 card · 0 failed"_qs);
}

void TestRunReasons::skippedFilesPassTheirSourceOn()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs } };
    QVERIFY(f.run());
    // A new photo after the done ones: the next run skips those and names it
    // after the card it never read.
    f.markFiles([&](QList<UIFile>& files) { files[2] = UIFile(f.path(u"IMG_3.jpg"_qs)); });
    QVERIFY(f.run());
    QCOMPARE(f.reader.requestedNames().mid(3), QStringList { u"IMG_3.jpg"_qs });
    QCOMPARE(f.state->files[2].outcome.source, u"IMG_1.jpg"_qs);
    QCOMPARE(f.state->files[2].outcome.qr, u"Anna"_qs);
}

void TestRunReasons::summaryThroughARun()
{
    RunFixture f(1);
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs }));
    f.reader.manual = true;
    f.state->dryRun = true;
    QStringList seen;
    QList<qsizetype> inHand;
    connect(f.state.get(), &MyHomePageState::changed, this, [&] {
        const QString text = f.state->summary().plainText();
        if (seen.isEmpty() || seen.last() != text) seen.append(text);
        if (inHand.isEmpty() || inHand.last() != f.state->rowInHand) inHand.append(f.state->rowInHand);
    });

    f.state->trigger(Command::ToggleRunning);
    for (const QString& answer : { u"Anna"_qs, QString(), u"Ben"_qs, QString() }) {
        QTRY_COMPARE(f.reader.pending().size(), 1);
        f.reader.answer(f.reader.pending().first(), answer);
    }
    QVERIFY(f.settle());
    QCOMPARE(seen,
        (QStringList { u"Preview · 0 of 4 · 0 cards"_qs, u"Preview · 1 of 4 · 1 card"_qs,
            u"Preview · 2 of 4 · 1 card"_qs, u"Preview · 3 of 4 · 2 cards"_qs, u"Preview · 4 of 4 · 2 cards"_qs,
            u"Preview · 4 would be renamed · 0 unchanged · 2 cards · 0 failed"_qs }));
    QCOMPARE(inHand, (QList<qsizetype> { 0, 1, 2, 3, -1 }));

    // Undo forgets the run.
    QVERIFY(f.undo());
    QCOMPARE(f.state->summary().plainText(), QString());
}

void TestRunReasons::summaryAfterStop()
{
    RunFixture f(1);
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.manual = true;
    f.state->trigger(Command::ToggleRunning);
    QTRY_COMPARE(f.reader.pending().size(), 1);
    f.reader.answer(0, u"Anna"_qs);
    QTRY_COMPARE(f.state->lastRun.done, 1);
    f.state->trigger(Command::ToggleRunning);
    QVERIFY(f.settle());
    QCOMPARE(f.state->summary().plainText(), u"Stopped at 1 of 3"_qs);
    QCOMPARE(f.state->rowInHand, -1);
}

void TestRunReasons::dryRunMeetsWhatARealRunMeets_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a folder that is not there yet")
        << u"{qr}/{file-name}"_qs << QString() << QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs } << QString();
    QTest::newRow("a folder that is a file")
        << u"{qr}/{file-name}"_qs << u"Anna"_qs << QStringList { QString(), QString() }
        << u"A file has the name the new folder needs: Anna"_qs;
    QTest::newRow("a name too long for any file system")
        << QString(300, u'x') + u" {qr}"_qs << QString() << QStringList { QString(), QString() }
        << u"The new name would be too long even with only the first character of the QR value."_qs;
    QTest::newRow("names taken by another file and by each other")
        << u"{qr}"_qs << u"Anna.jpg"_qs << QStringList { u"Anna (2).jpg"_qs, u"Anna (3).jpg"_qs } << QString();
}

void TestRunReasons::dryRunMeetsWhatARealRunMeets()
{
    QFETCH(QString, format);
    QFETCH(QString, kept);
    QFETCH(QStringList, names);
    QFETCH(QString, reason);

    QStringList seen[2];
    for (bool dryRun : { true, false }) {
        RunFixture f;
        QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
        if (!kept.isEmpty()) QVERIFY(Fixture::touch(f.path(kept)));
        f.reader.answers = { { u"IMG_1.jpg"_qs, u"Anna"_qs } };
        f.state->formatController.setText(format);
        f.state->dryRun = dryRun;
        if (!reason.isEmpty() && !dryRun) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"failed"_qs));
        if (!reason.isEmpty() && !dryRun) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"failed"_qs));
        QVERIFY(f.run());
        QCOMPARE(f.newNames(), names);
        for (const UIFile& file : std::as_const(f.state->files)) {
            const Reason expected = reason.isEmpty() ? Reason {} : Reason { Reason::Kind::RenameFailed, reason };
            QCOMPARE(file.outcome.reason, expected);
            seen[dryRun].append(QString::number(int(file.outcome.reason.kind)) + file.outcome.reason.detail);
        }
        const SummaryLine summary = f.state->summary();
        QCOMPARE(summary.failedPart >= 0, !reason.isEmpty());
    }
    QCOMPARE(seen[1], seen[0]);
}

void TestRunReasons::platformNames_data()
{
    using P = PlatformName::Platform;
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("platform");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << u"Anna IMG_1.jpg"_qs << int(P::Linux) << false;
    QTest::newRow("plain on Windows") << u"Anna IMG_1.jpg"_qs << int(P::Windows) << false;
    QTest::newRow("colon on Linux") << u"Anna: IMG_1.jpg"_qs << int(P::Linux) << false;
    QTest::newRow("colon on Windows") << u"Anna: IMG_1.jpg"_qs << int(P::Windows) << true;
    QTest::newRow("question mark on Windows") << u"Anna? IMG_1.jpg"_qs << int(P::Windows) << true;
    QTest::newRow("control character on Windows") << u"Anna\tIMG_1.jpg"_qs << int(P::Windows) << true;
    QTest::newRow("dot dot") << u".."_qs << int(P::MacOS) << true;
    QTest::newRow("empty") << QString() << int(P::Linux) << true;
    QTest::newRow("NUL") << QString(u"a\u0000b.jpg"_qs) << int(P::Linux) << true;
}

void TestRunReasons::platformNames()
{
    QFETCH(QString, name);
    QFETCH(int, platform);
    QFETCH(bool, refused);
    QCOMPARE(!PlatformName::refusal(name, PlatformName::Platform(platform)).isEmpty(), refused);
}

void TestRunReasons::sameNameKeys_data()
{
    using P = PlatformName::Platform;
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("platform");
    QTest::addColumn<bool>("same");
    const QString composed = u"/p/Jos\u00E9.jpg"_qs;
    const QString decomposed = u"/p/Jose\u0301.jpg"_qs;
    for (const auto& [name, platform] :
        { std::pair { "Linux", P::Linux }, std::pair { "macOS", P::MacOS }, std::pair { "Windows", P::Windows } }) {
        QTest::addRow("composed and decomposed, %s", name) << composed << decomposed << int(platform) << true;
        QTest::addRow("other case, %s", name)
            << u"/p/IMG_1.JPG"_qs << u"/p/img_1.jpg"_qs << int(platform) << (platform != P::Linux);
        QTest::addRow("other letters, %s", name) << composed << u"/p/Jose.jpg"_qs << int(platform) << false;
    }
    QTest::newRow("decomposed in another case, macOS") << u"/p/JOSE\u0301.JPG"_qs << composed << int(P::MacOS) << true;
}

void TestRunReasons::sameNameKeys()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, platform);
    QFETCH(bool, same);
    const auto key
        = [&](const QString& path) { return PlatformName::sameNameKey(path, PlatformName::Platform(platform)); };
    QCOMPARE(key(first) == key(second), same);
}

void TestRunReasons::unicodeFormsAreOneName_data()
{
    realAndDryRun();
}

// Two cards give one value, once composed and once decomposed as macOS's
// disks give it: one name for a disk that takes them for one, so the second
// photo gets a copy number; a photo whose name holds the value in the other
// form is left as it is.
void TestRunReasons::unicodeFormsAreOneName()
{
    QFETCH(bool, dryRun);
    const QString composed = u"Jos\u00E9"_qs;
    const QString decomposed = u"Jose\u0301"_qs;
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, composed + u" IMG_3.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, composed }, { u"IMG_2.jpg"_qs, decomposed } };
    f.state->formatController.setText(u"{qr}"_qs);
    f.state->dryRun = dryRun;
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { composed + u".jpg"_qs, decomposed + u" (2).jpg"_qs, QString() }));
    QCOMPARE(f.state->files[2].outcome.reason, (Reason { Reason::Kind::NameHoldsValue, decomposed }));
}

void TestRunReasons::nameHoldsTheValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    // The photo's new name in its folder; empty when its name already holds
    // the value and it stays as it is.
    QTest::addColumn<QString>("newName");
    const QString plain = u"{qr} {file-name}"_qs;
    QTest::newRow("12 in a file number") << u"12"_qs << u"IMG_0012.jpg"_qs << plain << u"12 IMG_0012.jpg"_qs;
    QTest::newRow("0 in a file number") << u"0"_qs << u"IMG_0003.jpg"_qs << plain << u"0 IMG_0003.jpg"_qs;
    QTest::newRow("the whole file number") << u"0012"_qs << u"IMG_0012.jpg"_qs << plain << u"0012 IMG_0012.jpg"_qs;
    QTest::newRow("the camera's prefix") << u"IMG"_qs << u"IMG_0003.jpg"_qs << plain << u"IMG IMG_0003.jpg"_qs;
    QTest::newRow("the extension") << u"jpg"_qs << u"IMG_0003.jpg"_qs << plain << u"jpg IMG_0003.jpg"_qs;
    QTest::newRow("7 goes into its folder")
        << u"7"_qs << u"IMG_0007.jpg"_qs << u"{qr}/{file-name}"_qs << u"7/IMG_0007.jpg"_qs;
    // A value is held as read, not as it is cleaned for a name.
    QTest::newRow("? is not the _ it becomes") << u"?"_qs << u"IMG_0003.jpg"_qs << plain << u"_ IMG_0003.jpg"_qs;
    QTest::newRow(". is not the _ it becomes") << u"."_qs << u"IMG_0003.jpg"_qs << plain << u"_ IMG_0003.jpg"_qs;
    // As a run writes it, a value counts only where cleaning left a letter
    // or a digit: "_" is in too many names. The runs kept know the photos
    // they named after "?" (tst_history).
    QTest::newRow("? as a run wrote it") << u"?"_qs << u"_ IMG_0003.jpg"_qs << plain << u"_ _ IMG_0003.jpg"_qs;
    QTest::newRow("? in a name of underscores") << u"?"_qs << u"Party _ 3.jpg"_qs << plain << u"_ Party _ 3.jpg"_qs;
    QTest::newRow("A/B as a run wrote it") << u"A/B"_qs << u"A_B IMG_0003.jpg"_qs << plain << QString();
    QTest::newRow("a second run finds the value") << u"Anna"_qs << u"Anna IMG_1.jpg"_qs << plain << QString();
    QTest::newRow("the value after the camera's name") << u"Anna"_qs << u"IMG_1 Anna.jpg"_qs << plain << QString();
    QTest::newRow("the start of a word") << u"Ann"_qs << u"Anna IMG_1.jpg"_qs << plain << u"Ann Anna IMG_1.jpg"_qs;
    QTest::newRow("another case") << u"anna"_qs << u"Anna IMG_1.jpg"_qs << plain << u"anna Anna IMG_1.jpg"_qs;
    QTest::newRow("a value with a number") << u"Table 4"_qs << u"Table 4 IMG_9.jpg"_qs << plain << QString();
    QTest::newRow("the start of a number")
        << u"Table 4"_qs << u"Table 42 IMG_9.jpg"_qs << plain << u"Table 4 Table 42 IMG_9.jpg"_qs;
    QTest::newRow("a non-ASCII word") << u"Zo\u00EB"_qs << u"Zo\u00EB IMG_2.jpg"_qs << plain << QString();
    QTest::newRow("a non-ASCII letter goes on")
        << u"Zo"_qs << u"Zo\u00EB IMG_2.jpg"_qs << plain << u"Zo Zo\u00EB IMG_2.jpg"_qs;
    QTest::newRow("a decomposed accent goes on")
        << u"Jose"_qs << u"Jose\u0301 IMG_2.jpg"_qs << plain << u"Jose Jose\u0301 IMG_2.jpg"_qs;
    QTest::newRow("letters without case") << u"\u65E5\u672C"_qs << u"\u65E5\u672C\u8A9E IMG_3.jpg"_qs << plain
                                          << u"\u65E5\u672C \u65E5\u672C\u8A9E IMG_3.jpg"_qs;
    QTest::newRow("a word before an underscore")
        << u"\u0395\u03BB\u03AD\u03BD\u03B7"_qs << u"\u0395\u03BB\u03AD\u03BD\u03B7_2.jpg"_qs << plain << QString();
}

// The name holds the value only as a word of its own, bounded by the ends
// or by a character that is neither letter nor digit, and never only in
// what the camera gave the photo (its file number, the letters before it,
// the extension): a card "12" labels IMG_0012.jpg.
void TestRunReasons::nameHoldsTheValue()
{
    QFETCH(QString, value);
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, newName);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_0000.jpg"_qs, name }));
    f.reader.answers = { { u"IMG_0000.jpg"_qs, value } };
    f.state->formatController.setText(format);
    f.state->dryRun = true;
    QVERIFY(f.run());
    const UIFile& photo = f.state->files.value(1, UIFile(QString()));
    QCOMPARE(photo.name, name);
    QCOMPARE(photo.newName(), newName);
    QCOMPARE(photo.outcome.reason.kind, newName.isEmpty() ? Reason::Kind::NameHoldsValue : Reason::Kind::None);
}

// A card named by a Mac or a camera in bytes that are no UTF-8: the loader
// says so, and the file stands where its name puts it, as a file that cannot
// be read, so the value before it does not name the photos after it.
void TestRunReasons::aNameThatIsNoTextStopsTheCarry()
{
#ifdef Q_OS_UNIX
    RunFixture f;
    for (const char* name : { "IMG_0001.jpg", "IMG_0002\xff.jpg", "IMG_0003.jpg" }) {
        const QByteArray path = QFile::encodeName(f.dir.path()) + '/' + name;
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(descriptor >= 0);
        ::close(descriptor);
    }
    f.reader.answers = { { u"IMG_0001.jpg"_qs, u"Anna"_qs } };
    QSignalSpy replaced(&f.state->engine(), &Engine::listReplaced);
    f.state->engine().load({ FolderReader::Request::Kind::Directory, { f.dir.path() } });
    QVERIFY(replaced.wait());
    QCOMPARE(f.state->files.size(), 3);
    const QString unnamed = f.state->files[1].name;
    QCOMPARE(unnamed, u"IMG_0002\uFFFD.jpg"_qs);
    QCOMPARE(f.state->toolNotice.text,
        u"1 file's name is not valid UTF-8: it stays as it is, and the photos after it wait for the next card: "_qs
            + unnamed);
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { u"Anna IMG_0001.jpg"_qs, QString(), QString() }));
    QCOMPARE(f.state->files[1].outcome.reason.kind, Reason::Kind::Unreadable);
    QCOMPARE(f.state->files[2].outcome.reason, (Reason { Reason::Kind::AfterUnreadable, unnamed }));
    // Where it was, as it was.
    QCOMPARE(::access((QFile::encodeName(f.dir.path()) + "/IMG_0002\xff.jpg").constData(), F_OK), 0);
#endif
}

QTEST_GUILESS_MAIN(TestRunReasons)
#include "tst_runreasons.moc"
