#include "state/MyHomePageState.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestPreferences : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void storedFormatReplacesDefault_data();
    void storedFormatReplacesDefault();
    void storedFormatReplacesWhatWasTyped();
    void savedFormatSurvivesARestart();
    void aRunOverNoFilesKeepsItsFormat();
    void theLastFolderOutlivesARestart();
    void theDialogsSettingsOutliveARestart();
    void storedShootOptions_data();
    void storedShootOptions();
};

void TestPreferences::initTestCase()
{
    // Keep the tests away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(u"VelmoraTests"_qs);
    QCoreApplication::setApplicationName(u"tst_preferences"_qs);
}

void TestPreferences::init()
{
    QSettings().clear();
}

void TestPreferences::storedFormatReplacesDefault_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nothing stored") << std::optional<QString>() << u"{qr} {file-name}"_qs;
    QTest::newRow("file number") << std::optional<QString>(u"{file-number}"_qs) << u"{file-number}"_qs;
    QTest::newRow("empty text") << std::optional<QString>(QString()) << QString();
    QTest::newRow("spaces kept") << std::optional<QString>(u"  {qr}  "_qs) << u"  {qr}  "_qs;
}

void TestPreferences::storedFormatReplacesDefault()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, shown);

    if (stored) QSettings().setValue(u"format"_qs, *stored);

    MyHomePageState state;
    // The store arrives after construction, never during it.
    QVERIFY(!state.preferences);
    QCOMPARE(state.formatController.text(), u"{qr} {file-name}"_qs);

    QVERIFY(QTest::qWaitFor([&] { return state.preferences.has_value(); }));
    QCOMPARE(state.formatController.text(), shown);
}

void TestPreferences::storedFormatReplacesWhatWasTyped()
{
    QSettings().setValue(u"format"_qs, u"{qr}"_qs);
    MyHomePageState state;
    state.formatController.setText(u"typed before the store arrived"_qs);
    QVERIFY(QTest::qWaitFor([&] { return state.preferences.has_value(); }));
    QCOMPARE(state.formatController.text(), u"{qr}"_qs);
}

void TestPreferences::savedFormatSurvivesARestart()
{
    {
        Preferences preferences;
        preferences.setFormat(QString());
    }
    QCOMPARE(Preferences().format(), std::optional<QString>(QString()));
    {
        Preferences preferences;
        preferences.setFormat(u"{file-number} {qr}"_qs);
    }
    QCOMPARE(Preferences().format(), std::optional<QString>(u"{file-number} {qr}"_qs));
}

void TestPreferences::aRunOverNoFilesKeepsItsFormat()
{
    MyHomePageState state;
    QVERIFY(QTest::qWaitFor([&] { return state.preferences.has_value(); }));
    state.formatController.setText(u"{qr} Pupil {file-number}"_qs);
    state.trigger(Command::ToggleRunning);
    QTRY_VERIFY(!state.running);
    QCOMPARE(Preferences().format(), std::optional<QString>(u"{qr} Pupil {file-number}"_qs));
    // Nothing to count: the line says why, not "0 renamed".
    QCOMPARE(state.summary().plainText(), u"No files loaded"_qs);
}

void TestPreferences::theLastFolderOutlivesARestart()
{
    QTemporaryDir folder;
    QFile(folder.filePath(u"IMG_1.JPG"_qs)).open(QIODevice::WriteOnly);
    {
        MyHomePageState state;
        QVERIFY(QTest::qWaitFor([&] { return state.preferences.has_value(); }));
        state.engine().load({ FolderReader::Request::Kind::Directory, { folder.path() } });
        QTRY_COMPARE(state.files.size(), 1);
        QCOMPARE(state.dialogFolder(), folder.path());
    }
    MyHomePageState next;
    QVERIFY(QTest::qWaitFor([&] { return next.preferences.has_value(); }));
    QCOMPARE(next.dialogFolder(), folder.path());
}

void TestPreferences::theDialogsSettingsOutliveARestart()
{
    {
        Preferences preferences;
        preferences.setRosterList({ u"/lists/pupils.csv"_qs, u"Name"_qs });
        preferences.setCardList({ u"/lists/cards.txt"_qs, QString() });
        preferences.setCardsPerPage(8);
        preferences.setCardPaper(u"Letter"_qs);
        preferences.setRosterCodeRule({ CodeKeyRule::Part::QueryParameter, u"sid"_qs });
        QCOMPARE(preferences.cardCaption(), std::nullopt);
        preferences.setCardCaption(QString());
    }
    const Preferences stored;
    QCOMPARE(stored.rosterList(), (Preferences::StoredList { u"/lists/pupils.csv"_qs, u"Name"_qs }));
    QCOMPARE(stored.cardList(), (Preferences::StoredList { u"/lists/cards.txt"_qs, QString() }));
    QCOMPARE(stored.cardsPerPage(), 8);
    QCOMPARE(stored.cardPaper(), u"Letter"_qs);
    QCOMPARE(stored.rosterCodeRule(), (CodeKeyRule { CodeKeyRule::Part::QueryParameter, u"sid"_qs }));
    // An empty text is a text: the cards print what the code holds.
    QCOMPARE(stored.cardCaption(), std::optional(QString()));
    // The format is kept apart from them.
    QCOMPARE(stored.format(), std::nullopt);
}

// The order and the card photos come back at the next start; a word this
// version does not know (a later one wrote it) gives the default.
void TestPreferences::storedShootOptions_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("cardPhotos");
    QTest::addColumn<int>("orderRead");
    QTest::addColumn<int>("cardPhotosRead");
    using Order = ShootOptions::Order;
    QTest::newRow("nothing stored") << QString() << QString() << int(Order::FileNumber) << int(CardPhotos::Rename);
    QTest::newRow("capture time, cards left")
        << u"time"_qs << u"leave"_qs << int(Order::CaptureTime) << int(CardPhotos::Leave);
    QTest::newRow("cards in their folder")
        << u"file-number"_qs << u"cards-folder"_qs << int(Order::FileNumber) << int(CardPhotos::MoveToCardsFolder);
    QTest::newRow("words of a later version")
        << u"location"_qs << u"print"_qs << int(Order::FileNumber) << int(CardPhotos::Rename);
}

void TestPreferences::storedShootOptions()
{
    QFETCH(QString, order);
    QFETCH(QString, cardPhotos);
    QFETCH(int, orderRead);
    QFETCH(int, cardPhotosRead);
    if (!order.isEmpty()) QSettings().setValue(u"order"_qs, order);
    if (!cardPhotos.isEmpty()) QSettings().setValue(u"cardPhotos"_qs, cardPhotos);

    MyHomePageState state;
    QVERIFY(QTest::qWaitFor([&] { return state.preferences.has_value(); }));
    QCOMPARE(int(state.shootOptions.order), orderRead);
    QCOMPARE(int(state.shootOptions.cardPhotos), cardPhotosRead);

    // Written back under the same words, read the same.
    state.preferences->setShootOptions(state.shootOptions);
    QCOMPARE(int(Preferences().shootOptions().order), orderRead);
    QCOMPARE(int(Preferences().shootOptions().cardPhotos), cardPhotosRead);
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
