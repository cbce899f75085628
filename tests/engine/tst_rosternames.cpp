#include "FolderTree.h"
#include "RunFixture.h"

#include "tools/RosterTable.h"

#include <QStandardPaths>

namespace {

const QString pupils = u"ID,First,Last,Class\n"
                       "10234,Anna,Smith,5B\n"
                       "10240,,Cole,5B\n"
                       "10250,Zo\u00EB,M\u00FCller,5/6\n"_qs;

// The roster of text (a table), keyed by its ID column and the rule.
LoadedRoster rosterOf(const QString& text, CodeKeyRule rule = {})
{
    RosterChoice choice;
    choice.path = u"pupils.csv"_qs;
    choice.keyColumn = u"ID"_qs;
    choice.rule = std::move(rule);
    return RosterFile::fromTable(RosterFile::parse(text, true), choice);
}

// Each file's name as the run gives it, from its own folder ("5B/x.jpg"),
// or, when it keeps its name, why.
QStringList namesOrReasons(const QList<UIFile>& files)
{
    QStringList shown;
    for (const UIFile& file : files) {
        shown.append(file.newPath().isEmpty() ? u"= "_qs + ReasonText::of(file.outcome.reason, false)
                                              : QDir::fromNativeSeparators(file.newName()));
    }
    return shown;
}

} // namespace

// Names and folders made from the roster: its fields filled from the row of
// each photo's value, cleaned as a value is, and no name at all where the
// roster has no row or an empty field; codes keyed by a part of them; the
// counter numbering each name's photos across a stop and a second run.
class TestRosterNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void namesFromTheRoster_data();
    void namesFromTheRoster();
    void formatTheRosterCannotFill_data();
    void formatTheRosterCannotFill();
    void structuredCodes_data();
    void structuredCodes();
    void counterLeavesSetAsideCardsOut_data();
    void counterLeavesSetAsideCardsOut();
    void counterGoesOnAfterStop();
    void secondRunKeepsTheNames();
};

void TestRosterNames::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestRosterNames::namesFromTheRoster_data()
{
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("real run") << false;
    QTest::newRow("dry run") << true;
}

void TestRosterNames::namesFromTheRoster()
{
    QFETCH(bool, dryRun);
    RunFixture f;
    const QStringList photos { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs, u"IMG_4.jpg"_qs, u"IMG_5.jpg"_qs,
        u"IMG_6.jpg"_qs, u"IMG_7.jpg"_qs, u"IMG_8.jpg"_qs, u"IMG_9.jpg"_qs };
    QVERIFY(f.load(photos));
    // Anna's card, a stranger's, Cole's (the roster has no first name for
    // him), and Zoë's, whose class holds a slash; the codes with white space
    // around them and in the other Unicode form.
    f.reader.answers = { { u"IMG_1.jpg"_qs, u" 10234\n"_qs }, { u"IMG_4.jpg"_qs, u"99999"_qs },
        { u"IMG_6.jpg"_qs, u"10240"_qs }, { u"IMG_8.jpg"_qs, u"10250"_qs } };
    f.state->roster = rosterOf(pupils);
    f.state->formatController.setText(u"{roster:Class}/{roster:Last}_{roster:First}_{seq:3}"_qs);
    f.state->dryRun = dryRun;
    QVERIFY(f.run());

    const QString notOnRoster = u"= Not on the roster"_qs;
    const QString noFirst = u"= The roster leaves \u201CFirst\u201D empty for this code"_qs;
    QCOMPARE(namesOrReasons(f.state->files),
        (QStringList { u"5B/Smith_Anna_001.jpg"_qs, u"5B/Smith_Anna_002.jpg"_qs, u"5B/Smith_Anna_003.jpg"_qs,
            notOnRoster, notOnRoster, noFirst, noFirst, u"5_6/M\u00FCller_Zo\u00EB_001.jpg"_qs,
            u"5_6/M\u00FCller_Zo\u00EB_002.jpg"_qs }));
    QCOMPARE(f.state->files[4].outcome.reason, (Reason { Reason::Kind::NotOnRoster, u"99999"_qs }));
    const QStringList before = photos;
    if (dryRun) {
        QCOMPARE(f.onDisk(), before);
        return;
    }
    QCOMPARE(Fixture::treeOf(f.dir.path()),
        (QStringList { u"5B/"_qs, u"5B/Smith_Anna_001.jpg=IMG_1.jpg"_qs, u"5B/Smith_Anna_002.jpg=IMG_2.jpg"_qs,
            u"5B/Smith_Anna_003.jpg=IMG_3.jpg"_qs, u"5_6/"_qs, u"5_6/M\u00FCller_Zo\u00EB_001.jpg=IMG_8.jpg"_qs,
            u"5_6/M\u00FCller_Zo\u00EB_002.jpg=IMG_9.jpg"_qs, u"IMG_4.jpg=IMG_4.jpg"_qs, u"IMG_5.jpg=IMG_5.jpg"_qs,
            u"IMG_6.jpg=IMG_6.jpg"_qs, u"IMG_7.jpg=IMG_7.jpg"_qs }));
    // Undo brings every photo home and takes the folders away.
    QVERIFY(f.undo());
    QCOMPARE(f.onDisk(), before);
}

void TestRosterNames::formatTheRosterCannotFill_data()
{
    QTest::addColumn<bool>("withRoster");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no roster") << false << u"{roster:Last}"_qs
                               << u"The format names roster fields; load a roster first"_qs;
    QTest::newRow("a column the roster lacks")
        << true << u"{roster:Last} {roster:Form}"_qs << u"The roster has no column \u201CForm\u201D"_qs;
}

void TestRosterNames::formatTheRosterCannotFill()
{
    QFETCH(bool, withRoster);
    QFETCH(QString, format);
    QFETCH(QString, reason);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
    f.reader.answers = { { u"IMG_2.jpg"_qs, u"10234"_qs } };
    if (withRoster) f.state->roster = rosterOf(pupils);
    f.state->formatController.setText(format);
    QVERIFY(f.run());
    // The whole run, the photo before the card too.
    QCOMPARE(namesOrReasons(f.state->files), (QStringList { u"= "_qs + reason, u"= "_qs + reason }));
    QCOMPARE(f.onDisk(), (QStringList { u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs }));
}

void TestRosterNames::structuredCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("name");

    using Part = CodeKeyRule::Part;
    QTest::newRow("key and name") << u"10234|Anna Smith|5B"_qs << int(Part::FirstPart) << QString()
                                  << u"Smith Anna IMG_1.jpg"_qs;
    QTest::newRow("a school platform's link") << u"https://photos.school.example/card?school=77&id=10234"_qs
                                              << int(Part::QueryParameter) << u"id"_qs << u"Smith Anna IMG_1.jpg"_qs;
    QTest::newRow("a link keyed by the whole code")
        << u"https://photos.school.example/card?id=10234"_qs << int(Part::Whole) << QString() << QString();
}

void TestRosterNames::structuredCodes()
{
    QFETCH(QString, code);
    QFETCH(int, part);
    QFETCH(QString, parameter);
    QFETCH(QString, name);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, code } };
    CodeKeyRule rule;
    rule.part = CodeKeyRule::Part(part);
    rule.parameter = parameter;
    f.state->roster = rosterOf(pupils, rule);
    f.state->formatController.setText(u"{roster:Last} {roster:First} {file-name}"_qs);
    f.state->dryRun = true;
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), QStringList { name });
    // The roster check keys the codes as the names do: Anna's card is hers,
    // or a stranger's.
    const RosterCheck check = *f.state->rosterCheck();
    const RosterCount card { name.isEmpty() ? code : u"10234"_qs, 0, 1 };
    QCOMPARE(check.missing.contains(card), !name.isEmpty());
    QCOMPARE(check.notOnRoster, name.isEmpty() ? QList<RosterCount> { card } : QList<RosterCount> {});
}

void TestRosterNames::counterLeavesSetAsideCardsOut_data()
{
    QTest::addColumn<int>("cardPhotos");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("cards renamed: the card is the first")
        << int(CardPhotos::Rename)
        << QStringList { u"Smith_Anna_001.jpg=IMG_1.jpg"_qs, u"Smith_Anna_002.jpg=IMG_2.jpg"_qs,
               u"Smith_Anna_003.jpg=IMG_3.jpg"_qs };
    QTest::newRow("cards left as they are")
        << int(CardPhotos::Leave)
        << QStringList { u"IMG_1.jpg=IMG_1.jpg"_qs, u"Smith_Anna_001.jpg=IMG_2.jpg"_qs,
               u"Smith_Anna_002.jpg=IMG_3.jpg"_qs };
    QTest::newRow("cards moved to _cards")
        << int(CardPhotos::MoveToCardsFolder)
        << QStringList { u"Smith_Anna_001.jpg=IMG_2.jpg"_qs, u"Smith_Anna_002.jpg=IMG_3.jpg"_qs, u"_cards/"_qs,
               u"_cards/Smith_Anna_001.jpg=IMG_1.jpg"_qs };
}

// The card's own photo is no portrait: left out, it takes no number.
void TestRosterNames::counterLeavesSetAsideCardsOut()
{
    QFETCH(int, cardPhotos);
    QFETCH(QStringList, tree);
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"10234"_qs } };
    f.state->roster = rosterOf(pupils);
    f.state->shootOptions.cardPhotos = CardPhotos(cardPhotos);
    f.state->formatController.setText(u"{roster:Last}_{roster:First}_{seq:3}"_qs);
    QVERIFY(f.run());
    QCOMPARE(Fixture::treeOf(f.dir.path()), tree);
}

// A run stopped after Anna's first photos, then run again: the numbers go on
// where the first run left them, none given twice.
void TestRosterNames::counterGoesOnAfterStop()
{
    RunFixture f(1);
    QStringList photos;
    for (int i = 1; i <= 6; ++i)
        photos.append(QStringLiteral("IMG_%1.jpg").arg(i));
    QVERIFY(f.load(photos));
    f.state->roster = rosterOf(pupils);
    f.state->formatController.setText(u"{roster:Last}_{roster:First}_{seq:3}"_qs);
    f.reader.manual = true;
    f.state->trigger(Command::ToggleRunning);
    f.reader.answer(0, u"10234"_qs);
    QTRY_COMPARE(f.reader.requests.size(), 2);
    f.reader.answer(1, QString());
    QTRY_COMPARE(f.reader.requests.size(), 3);
    f.reader.answer(2, QString());
    QTRY_COMPARE(f.reader.requests.size(), 4);
    f.state->trigger(Command::ToggleRunning); // stop
    QVERIFY(f.settle());
    QCOMPARE(f.newNames().mid(0, 3),
        (QStringList { u"Smith_Anna_001.jpg"_qs, u"Smith_Anna_002.jpg"_qs, u"Smith_Anna_003.jpg"_qs }));

    f.reader.manual = false;
    QVERIFY(f.run());
    QCOMPARE(f.newNames(),
        (QStringList { u"Smith_Anna_001.jpg"_qs, u"Smith_Anna_002.jpg"_qs, u"Smith_Anna_003.jpg"_qs,
            u"Smith_Anna_004.jpg"_qs, u"Smith_Anna_005.jpg"_qs, u"Smith_Anna_006.jpg"_qs }));
    QCOMPARE(f.onDisk().size(), 6);
}

// The renamed photos loaded again and run once more keep their names: the
// counter finds each photo's own number taken by the photo itself.
void TestRosterNames::secondRunKeepsTheNames()
{
    RunFixture f;
    QVERIFY(f.load({ u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs, u"IMG_3.jpg"_qs }));
    f.reader.answers = { { u"IMG_1.jpg"_qs, u"10234"_qs } };
    f.state->roster = rosterOf(pupils);
    f.state->formatController.setText(u"{roster:Last}_{roster:First}_{seq:3}"_qs);
    QVERIFY(f.run());
    const QStringList renamed { u"Smith_Anna_001.jpg"_qs, u"Smith_Anna_002.jpg"_qs, u"Smith_Anna_003.jpg"_qs };
    QCOMPARE(f.onDisk(), renamed);

    QVERIFY(f.reload());
    f.reader.answers = { { u"Smith_Anna_001.jpg"_qs, u"10234"_qs } };
    QVERIFY(f.run());
    QCOMPARE(f.newNames(), (QStringList { QString(), QString(), QString() }));
    QCOMPARE(f.onDisk(), renamed);
}

QTEST_GUILESS_MAIN(TestRosterNames)
#include "tst_rosternames.moc"
