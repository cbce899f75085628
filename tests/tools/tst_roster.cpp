#include "tools/RosterCheck.h"
#include "words/RosterText.h"
#include "words/RunSummary.h"

#include <QTest>

namespace {

// Photos as text, one per item: "*Ann" a card that read Ann, "Ann" a photo
// named after Ann, "" a photo with no value.
QList<PhotoValue> photosFrom(const QStringList& items)
{
    QList<PhotoValue> photos;
    for (const QString& item : items) {
        const bool card = item.startsWith(u'*');
        photos.append({ card ? item.mid(1) : item, card });
    }
    return photos;
}

// Counts as text: "Ann=2/1" for two photos and one card.
QStringList countsText(const QList<RosterCount>& counts)
{
    QStringList texts;
    for (const RosterCount& count : counts)
        texts.append(QStringLiteral("%1=%2/%3").arg(count.text).arg(count.photos).arg(count.cards));
    return texts;
}

const QString nfc = u"M\u00FCller"_qs;
const QString nfd = u"Mu\u0308ller"_qs;

} // namespace

// The roster check as a table: which entries got photos, which did not, and
// which codes read are strangers to the roster.
class TestRoster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matching_data();
    void matching();
    void keys_data();
    void keys();
    void words_data();
    void words();
    void summaryTellsTheRoster_data();
    void summaryTellsTheRoster();
};

void TestRoster::matching_data()
{
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("withPhotos");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("notOnRoster");

    QTest::newRow("every entry photographed")
        << QStringList { u"Ann"_qs, u"Ben"_qs }
        << QStringList { u"*Ann"_qs, u"Ann"_qs, u"*Ben"_qs, u"Ben"_qs, u"Ben"_qs } << 2 << 2
        << QStringList { u"Ann=1/1"_qs, u"Ben=2/1"_qs } << QStringList {} << QStringList {};
    QTest::newRow("a card alone is no photo")
        << QStringList { u"Ann"_qs, u"Ben"_qs } << QStringList { u"*Ann"_qs, u"*Ben"_qs, u"Ben"_qs } << 2 << 1
        << QStringList { u"Ben=1/1"_qs } << QStringList { u"Ann=0/1"_qs } << QStringList {};
    QTest::newRow("never shot, in roster order")
        << QStringList { u"Cy"_qs, u"Ann"_qs, u"Ben"_qs } << QStringList { u"*Ann"_qs, u"Ann"_qs } << 3 << 1
        << QStringList { u"Ann=1/1"_qs } << QStringList { u"Cy=0/0"_qs, u"Ben=0/0"_qs } << QStringList {};
    QTest::newRow("strangers, in the order of the photos")
        << QStringList { u"Ann"_qs }
        << QStringList { u"*Zed"_qs, u"Zed"_qs, u"*Ann"_qs, u"Ann"_qs, u"*Amn"_qs, u"Amn"_qs, u"Amn"_qs } << 1 << 1
        << QStringList { u"Ann=1/1"_qs } << QStringList {} << QStringList { u"Zed=1/1"_qs, u"Amn=2/1"_qs };
    QTest::newRow("white space around either side")
        << QStringList { u"  Ann \t"_qs, u"Ben"_qs }
        << QStringList { u"*Ann"_qs, u"Ann"_qs, u"*\u00A0Ben\u3000"_qs, u"\u00A0Ben\u3000"_qs } << 2 << 2
        << QStringList { u"Ann=1/1"_qs, u"Ben=1/1"_qs } << QStringList {} << QStringList {};
    QTest::newRow("decomposed on the card, composed on the roster")
        << QStringList { nfc } << QStringList { u"*"_qs + nfd, nfd } << 1 << 1 << QStringList { nfc + u"=1/1"_qs }
        << QStringList {} << QStringList {};
    QTest::newRow("composed on the card, decomposed on the roster")
        << QStringList { nfd } << QStringList { u"*"_qs + nfc, nfc } << 1 << 1 << QStringList { nfd + u"=1/1"_qs }
        << QStringList {} << QStringList {};
    QTest::newRow("two spellings of one code count together")
        << QStringList { nfc } << QStringList { u"*"_qs + nfc, nfc, u"*"_qs + nfd, nfd, nfd } << 1 << 1
        << QStringList { nfc + u"=3/2"_qs } << QStringList {} << QStringList {};
    QTest::newRow("case is not ignored") << QStringList { u"Ann"_qs } << QStringList { u"*ANN"_qs, u"ANN"_qs } << 1 << 0
                                         << QStringList {} << QStringList { u"Ann=0/0"_qs }
                                         << QStringList { u"ANN=1/1"_qs };
    QTest::newRow("repeated and blank entries count once")
        << QStringList { u"Ann"_qs, u" "_qs, u"Ann "_qs, QString(), u"Ben"_qs } << QStringList { u"*Ann"_qs, u"Ann"_qs }
        << 2 << 1 << QStringList { u"Ann=1/1"_qs } << QStringList { u"Ben=0/0"_qs } << QStringList {};
    QTest::newRow("photos without a value count for no one")
        << QStringList { u"Ann"_qs } << QStringList { QString(), QString(), u"*Ann"_qs } << 1 << 0 << QStringList {}
        << QStringList { u"Ann=0/1"_qs } << QStringList {};
    QTest::newRow("no photos at all") << QStringList { u"Ann"_qs } << QStringList {} << 1 << 0 << QStringList {}
                                      << QStringList { u"Ann=0/0"_qs } << QStringList {};
}

void TestRoster::matching()
{
    QFETCH(QStringList, roster);
    QFETCH(QStringList, photos);
    QFETCH(int, entries);
    QFETCH(int, withPhotos);
    QFETCH(QStringList, found);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, notOnRoster);

    const RosterCheck check = Roster::check(roster, photosFrom(photos));
    QCOMPARE(check.entries, entries);
    QCOMPARE(check.withPhotos, withPhotos);
    QCOMPARE(countsText(check.found), found);
    QCOMPARE(countsText(check.missing), missing);
    QCOMPARE(countsText(check.notOnRoster), notOnRoster);
}

void TestRoster::keys_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("NFC and NFD") << nfc << nfd << true;
    QTest::newRow("Hangul syllable and its jamo") << u"\uD55C"_qs << u"\u1112\u1161\u11AB"_qs << true;
    QTest::newRow("ends trimmed, middle kept") << u" Ann Lee "_qs << u"Ann Lee"_qs << true;
    QTest::newRow("inner space counts") << u"Ann  Lee"_qs << u"Ann Lee"_qs << false;
    // Compatibility forms are different text: a ligature is not "fi".
    QTest::newRow("no compatibility folding") << u"\uFB01le"_qs << u"file"_qs << false;
}

void TestRoster::keys()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(Roster::key(a) == Roster::key(b), same);
}

void TestRoster::words_data()
{
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("words");
    QTest::newRow("photos") << 3 << 1 << u"3 photos"_qs;
    QTest::newRow("one photo") << 1 << 0 << u"1 photo"_qs;
    QTest::newRow("a card alone") << 0 << 2 << u"a card, no photos"_qs;
    QTest::newRow("nothing") << 0 << 0 << u"no photos"_qs;
}

void TestRoster::words()
{
    QFETCH(int, photos);
    QFETCH(int, cards);
    QFETCH(QString, words);
    QCOMPARE(RosterText::countText({ u"Ann"_qs, photos, cards }), words);
}

void TestRoster::summaryTellsTheRoster_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("text");
    using P = RunFacts::Phase;
    QTest::newRow("completed") << int(P::Completed)
                               << u"2 renamed \u00B7 0 unchanged \u00B7 1 card \u00B7 1 of 2 on the roster have photos "
                                  u"\u00B7 0 failed"_qs;
    // Only a whole run can say who got no photos.
    QTest::newRow("stopped") << int(P::Stopped) << u"Stopped at 2 of 2"_qs;
    QTest::newRow("running") << int(P::Running) << u"2 of 2 \u00B7 1 card"_qs;
}

void TestRoster::summaryTellsTheRoster()
{
    QFETCH(int, phase);
    QFETCH(QString, text);
    QList<UIFile> files { UIFile(u"/p/IMG_1.JPG"_qs), UIFile(u"/p/IMG_2.JPG"_qs) };
    for (UIFile& file : files) {
        file.outcome.processed = true;
        file.outcome.qr = u"Ann"_qs;
        file.setNewPath(file.path() + u".new"_qs);
    }
    files[0].outcome.codeFound = true;
    const RosterCheck check = Roster::check({ u"Ann"_qs, u"Ben"_qs }, Roster::photoValuesOf(files));
    const RunFacts run { RunFacts::Phase(phase), false, 2, 2 };
    QCOMPARE(summaryOf(files, run, 2, &check).plainText(), text);
}

QTEST_GUILESS_MAIN(TestRoster)
#include "tst_roster.moc"
