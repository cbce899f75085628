#include "FakeDialogs.h"
#include "FakeQrReader.h"
#include "FakeToolDialogs.h"

#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/CheckButton.h"
#include "app/FilesArea.h"
#include "app/FlatButton.h"
#include "app/FormatBar.h"
#include "app/FormatGenerators.h"
#include "app/FormatHintBar.h"
#include "app/ListDialog.h"
#include "app/MyHomePage.h"
#include "app/QtToolDialogs.h"
#include "app/RosterDialog.h"
#include "app/RosterPanel.h"
#include "app/TopBar.h"
#include "app/UIColors.h"
#include "words/RenameReport.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

void press(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The tree's rows as text: "Title" for a group, "  entry: count" for its rows.
QStringList treeText(const QTreeWidget* tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        rows.append(group->text(0));
        for (int j = 0; j < group->childCount(); ++j) {
            const QString count = group->child(j)->text(1);
            rows.append(u"  "_qs + group->child(j)->text(0) + (count.isEmpty() ? QString() : u": "_qs + count));
        }
    }
    return rows;
}

} // namespace

// The shoot's tools in the window: the three buttons after Undo and when they
// are available, the report saved from the button, the roster panel before
// and after a run, and the list dialog's column choice.
class TestWindowTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsAfterUndo();
    void availabilityFollowsTheState();
    void saveReportWritesAndTells();
    void rosterPanel();
    void listDialogColumns();
    void rosterDialogGuessesTheKey();
    void rosterColumnsBecomeFormatButtons();
    void dialogsBelongToTheWindow();
    void theReportIsOfferedBesideThePhotos();

private:
    MyHomePageState& state() { return _page->state(); }
    TopBar* bar() const { return _page->topBar(); }
    QString path(const QString& name) const { return _dir->filePath(name); }
    bool loadAndRun(bool dryRun);
    bool write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    std::unique_ptr<QTemporaryDir> _dir;
    FakeDialogs _dialogs;
    FakeToolDialogs _tools;
    FakeQrReader _reader;
    std::unique_ptr<MyHomePage> _page;
};

void TestWindowTools::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestWindowTools::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    QVERIFY(QDir().mkpath(path(u"shoot"_qs)));
    // What the dialogs remember is the test's own.
    QSettings().clear();
    _dialogs = {};
    _tools = {};
    _reader = {};
    _reader.answers = { { u"IMG_0101.JPG"_qs, u"Ann"_qs }, { u"IMG_0103.JPG"_qs, u"Zed"_qs } };
    MyHomePageState::Services services { &_dialogs, _reader.function(), 1 };
    // A journal of the test's own: a run of one test is no run for the next to reopen.
    services.journal = path(u"appdata/last-run.jsonl"_qs);
    services.toolDialogs = &_tools;
    _page = std::make_unique<MyHomePage>(std::move(services));
    _page->show();
    QVERIFY(QTest::qWaitForWindowExposed(_page.get()));
    state().formatController.setText(u"{qr} {file-name}"_qs);
}

void TestWindowTools::cleanup()
{
    if (_page) QTRY_VERIFY(state().engine().renamesSettled());
    _page.reset();
    _dir.reset();
}

bool TestWindowTools::loadAndRun(bool dryRun)
{
    for (const QString& name : { u"IMG_0101.JPG"_qs, u"IMG_0102.JPG"_qs, u"IMG_0103.JPG"_qs, u"IMG_0104.JPG"_qs }) {
        if (!write(u"shoot/"_qs + name, "photo")) return false;
    }
    _dialogs.directory = path(u"shoot"_qs);
    press(_page->filesArea()->openFilesBox()->openFolderButton());
    if (!QTest::qWaitFor([&] { return state().files.size() == 4; })) return false;
    if (dryRun) press(_page->bottomBar()->dryRunButton());
    press(_page->bottomBar()->runButton());
    return QTest::qWaitFor([&] { return !state().running && state().engine().renamesSettled(); });
}

void TestWindowTools::buttonsAfterUndo()
{
    const QList<BarButton*> order { bar()->closeFilesButton(), bar()->undoButton(), bar()->cardSheetButton(),
        bar()->rosterButton(), bar()->saveReportButton() };
    QCOMPARE(bar()->buttons().mid(0, order.size()), order);
    for (int i = 1; i < order.size(); ++i)
        QVERIFY(order[i - 1]->geometry().right() < order[i]->x());
    QCOMPARE(bar()->cardSheetButton()->accessibleName(), u"Cards\u2026"_qs);
    QCOMPARE(bar()->rosterButton()->accessibleName(), u"Roster\u2026"_qs);
    QCOMPARE(bar()->saveReportButton()->accessibleName(), u"Save Report\u2026"_qs);
    // The same look as Close Files and Undo.
    for (BarButton* button : order) {
        QCOMPARE(button->background(), std::optional<QRgb>(UIColors::gray3));
        QCOMPARE(button->height(), bar()->undoButton()->height());
    }
}

void TestWindowTools::availabilityFollowsTheState()
{
    QVERIFY(bar()->cardSheetButton()->isAvailable());
    QVERIFY(bar()->rosterButton()->isAvailable());
    QVERIFY(!bar()->saveReportButton()->isAvailable());
    QCOMPARE(bar()->saveReportButton()->foreground(), UIColors::disabled);
    // An unavailable button's press does nothing.
    press(bar()->saveReportButton());
    QCOMPARE(_tools.opened, 0);

    // While a run waits on the reader, every tool waits too.
    _reader.manual = true;
    for (const QString& name : { u"IMG_0101.JPG"_qs, u"IMG_0102.JPG"_qs })
        QVERIFY(write(u"shoot/"_qs + name, "photo"));
    _dialogs.directory = path(u"shoot"_qs);
    press(_page->filesArea()->openFilesBox()->openFolderButton());
    QTRY_COMPARE(state().files.size(), 2);
    press(_page->bottomBar()->runButton());
    QTRY_VERIFY(!_reader.pending().isEmpty());
    for (BarButton* button : { bar()->cardSheetButton(), bar()->rosterButton(), bar()->saveReportButton() }) {
        QVERIFY(!button->isAvailable());
        QCOMPARE(button->foreground(), UIColors::disabled);
    }
    _reader.manual = false;
    for (const qsizetype request : _reader.pending())
        _reader.answer(request);
    QTRY_VERIFY(!state().running && state().engine().renamesSettled());
    QTRY_VERIFY(bar()->saveReportButton()->isAvailable());
    QVERIFY(bar()->cardSheetButton()->isAvailable());
    QCOMPARE(bar()->saveReportButton()->foreground(), UIColors::text);
}

void TestWindowTools::saveReportWritesAndTells()
{
    QVERIFY(loadAndRun(false));
    _tools.savePath = path(u"report.csv"_qs);
    press(bar()->saveReportButton());
    QCOMPARE(_tools.opened, 1);
    QCOMPARE(_tools.extension, u"csv"_qs);
    QTRY_VERIFY(!state().savingReport);
    QFile report(_tools.savePath);
    QVERIFY(report.open(QIODevice::ReadOnly));
    QCOMPARE(report.readAll(), RenameReport::csvOf(state().files));
    QCOMPARE(bar()->noticeLabel()->text(), u"Report saved: "_qs + _tools.savePath);
    QCOMPARE(bar()->noticeLabel()->toolTip(), bar()->noticeLabel()->text());

    // The notice tells of the list: it goes with it, and the summary too.
    press(bar()->closeFilesButton());
    QTRY_VERIFY(state().files.isEmpty());
    QCOMPARE(bar()->noticeLabel()->text(), QString());
    QCOMPARE(state().summary().plainText(), QString());
}

void TestWindowTools::rosterPanel()
{
    RosterPanel* panel = _page->rosterPanel();
    QVERIFY(!panel->isVisible());
    QVERIFY(write(u"pupils.txt"_qs, "Ann\nBen\n"));
    _tools.roster = { path(u"pupils.txt"_qs), {} };
    press(bar()->rosterButton());
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->titleLabel()->text(), u"Roster: pupils.txt"_qs);
    QCOMPARE(treeText(panel->entries()), (QStringList { u"On the roster (2)"_qs, u"  Ann"_qs, u"  Ben"_qs }));

    QVERIFY(loadAndRun(true));
    QCOMPARE(panel->summaryLabel()->text(), u"1 of 2 on the roster have photos"_qs);
    QCOMPARE(treeText(panel->entries()),
        (QStringList { u"Without photos (1)"_qs, u"  Ben: no photos"_qs, u"Not on the roster (1)"_qs,
            u"  Zed: 1 photo"_qs, u"With photos (1)"_qs, u"  Ann: 1 photo"_qs }));
    QVERIFY(_page->bottomBar()->summaryLabel()->toolTip().contains(u"1 of 2 on the roster have photos"_qs));

    press(panel->closeButton());
    QVERIFY(!panel->isVisible());
    QVERIFY(!state().roster);
    QVERIFY(!_page->bottomBar()->summaryLabel()->toolTip().contains(u"roster"_qs));
}

void TestWindowTools::listDialogColumns()
{
    QVERIFY(write(u"pupils.csv"_qs, "Seat,Pupil name,Class\n1,Ann,4B\n"));
    QVERIFY(write(u"pupils.txt"_qs, "Ann\n"));
    ListDialog dialog(_dir->path());
    dialog.show();
    QVERIFY(!dialog.acceptButton()->isEnabled());

    dialog.setListFile(path(u"pupils.csv"_qs));
    QTRY_COMPARE(dialog.columnBox()->count(), 3);
    QVERIFY(dialog.columnBox()->isVisible());
    QCOMPARE(dialog.columnBox()->currentText(), u"Pupil name"_qs);
    QVERIFY(dialog.acceptButton()->isEnabled());
    dialog.perPageBox()->setCurrentText(u"8"_qs);
    dialog.paperBox()->setCurrentText(u"Letter"_qs);
    QCOMPARE(dialog.choice().column, u"Pupil name"_qs);
    // A table's cards print its other columns: the class here.
    QCOMPARE(dialog.captionField()->text(), u"{roster:Class}"_qs);
    QCOMPARE(dialog.caption(), u"{roster:Class}"_qs);
    QCOMPARE(dialog.perPage(), 8);
    QCOMPARE(dialog.paper(), Paper::Letter);

    // Plain text has no column.
    dialog.setListFile(path(u"pupils.txt"_qs));
    QVERIFY(!dialog.columnBox()->isVisible());
    QVERIFY(dialog.acceptButton()->isEnabled());
    QCOMPARE(dialog.choice().column, QString());
    QVERIFY(!dialog.captionField()->isVisible());
    QCOMPARE(dialog.caption(), QString());
}

// The roster dialog reads the table on a worker, takes the key column and
// the part of the codes from the codes the last run read, and says how many
// of those the choice finds.
void TestWindowTools::rosterDialogGuessesTheKey()
{
    QVERIFY(write(u"pupils.csv"_qs, "First;Pupil ID;Class\nAnna;10234;5B\nBen;10240;5B\nCleo;10250;5C\n"));
    const QStringList codes { u"https://school.example/c?sid=10234"_qs, u"https://school.example/c?sid=10240"_qs,
        u"https://school.example/c?sid=99999"_qs };
    RosterDialog dialog(_dir->path(), codes);
    dialog.show();
    QVERIFY(!dialog.acceptButton()->isEnabled());
    dialog.setRosterFile(path(u"pupils.csv"_qs));
    QTRY_VERIFY(dialog.acceptButton()->isEnabled());
    QCOMPARE(dialog.keyColumnBox()->count(), 3);
    QCOMPARE(dialog.keyColumnBox()->currentText(), u"Pupil ID"_qs);
    QCOMPARE(CodeKeyRule::Part(dialog.codePartBox()->currentData().toInt()), CodeKeyRule::Part::QueryParameter);
    QVERIFY(dialog.parameterField()->isVisible());
    QCOMPARE(dialog.parameterField()->text(), u"sid"_qs);
    QCOMPARE(dialog.matchLine()->text(), u"3 entries; 2 of the 3 codes read are on it."_qs);

    const RosterChoice chosen = dialog.choice();
    QCOMPARE(chosen.path, path(u"pupils.csv"_qs));
    QCOMPARE(chosen.keyColumn, u"Pupil ID"_qs);
    QCOMPARE(chosen.rule, (CodeKeyRule { CodeKeyRule::Part::QueryParameter, u"sid"_qs }));
    // Another choice, another count; a parameter without a name is none.
    dialog.keyColumnBox()->setCurrentText(u"First"_qs);
    QCOMPARE(dialog.matchLine()->text(), u"3 entries; 0 of the 3 codes read are on it."_qs);
    dialog.parameterField()->clear();
    QVERIFY(!dialog.acceptButton()->isEnabled());
}

// A roster's columns become format buttons, and go with it.
void TestWindowTools::rosterColumnsBecomeFormatButtons()
{
    const auto labels = [this] {
        QStringList shown;
        for (const FlatButton* button : _page->formatGenerators()->buttons())
            shown.append(button->text());
        return shown;
    };
    const QStringList tokens { u"QR Data"_qs, u"File Name"_qs, u"File Number"_qs, u"Counter"_qs };
    QCOMPARE(labels(), tokens);
    QVERIFY(write(u"pupils.csv"_qs, "ID,First,Last,Class\n10234,Anna,Smith,5B\n"));
    _tools.roster = { path(u"pupils.csv"_qs), u"ID"_qs };
    press(bar()->rosterButton());
    const QStringList withColumns = tokens + QStringList { u"ID"_qs, u"First"_qs, u"Last"_qs, u"Class"_qs };
    QTRY_COMPARE(labels(), withColumns);

    state().formatController.setText(QString());
    press(_page->formatGenerators()->buttons()[6]);
    press(_page->formatGenerators()->buttons()[5]);
    QCOMPARE(_page->formatBar()->field()->text(), u"{roster:Last}{roster:First}"_qs);
    QVERIFY(_page->findChild<QAction*>(u"insert-token:{roster:Class}"_qs));

    // Their keys follow the tokens' keys, and the example shows the roster's row.
    QAction* classToken = _page->formatGenerators()->buttons()[7]->action();
    QCOMPARE(classToken->shortcut(), QKeySequence(u"Ctrl+8"_qs));
    QVERIFY2(classToken->toolTip().endsWith(u"(Ctrl+8)"_qs), qPrintable(classToken->toolTip()));
    _page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(_page.get()));
    QLineEdit* field = _page->formatBar()->field();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_8, Qt::ControlModifier);
    QCOMPARE(state().formatController.text(), u"{roster:Last}{roster:First}{roster:Class}"_qs);
    QCOMPARE(_page->formatHintBar()->exampleLabel()->text(),
        u"For a card reading \u201C10234\u201D: IMG_0042.JPG \u2192 SmithAnna5B.JPG"_qs);

    press(_page->rosterPanel()->closeButton());
    QCOMPARE(labels(), tokens);
    // The columns' keys went with them; without the roster no name to show.
    QTest::keyClick(field, Qt::Key_8, Qt::ControlModifier);
    QCOMPARE(state().formatController.text(), u"{roster:Last}{roster:First}{roster:Class}"_qs);
    QCOMPARE(_page->formatHintBar()->exampleLabel()->text(), QString());
}

// The real dialogs: dark like the window, Enter accepts, and what they were
// last given comes back, after an error and after a restart.
void TestWindowTools::dialogsBelongToTheWindow()
{
    QVERIFY(write(u"pupils.csv"_qs, "Seat,Pupil name,Class\n1,Ann,4B\n"));
    QtToolDialogs dialogs(_page.get());
    const auto openCards = [&](CardSheetRequest* answer) {
        dialogs.chooseCardSheet(_dir->path(), {}, [answer](const CardSheetRequest& request) { *answer = request; });
        return _page->findChild<ListDialog*>();
    };
    CardSheetRequest answer;
    ListDialog* cards = openCards(&answer);
    QVERIFY(cards);
    QCOMPARE(cards->palette().color(QPalette::Window).rgba(), UIColors::gray2);
    QCOMPARE(cards->palette().color(QPalette::WindowText).rgba(), UIColors::text);
    cards->setListFile(path(u"pupils.csv"_qs));
    QTRY_COMPARE(cards->columnBox()->count(), 3);
    cards->columnBox()->setCurrentText(u"Class"_qs);
    cards->captionField()->setText(u"{roster:Pupil name} \u00B7 {roster:Class}"_qs);
    cards->perPageBox()->setCurrentText(u"8"_qs);
    cards->paperBox()->setCurrentText(u"Letter"_qs);
    // Enter accepts, with the focus where the dialog puts it first, and the
    // save dialog follows, as dark.
    QTest::keyClick(cards, Qt::Key_Return);
    QTRY_VERIFY(!_page->findChild<ListDialog*>());
    QFileDialog* save = nullptr;
    QTRY_VERIFY((save = _page->findChild<QFileDialog*>()) != nullptr);
    QCOMPARE(save->palette().color(QPalette::Window).rgba(), UIColors::gray2);
    QVERIFY(save->selectedFiles().value(0).endsWith(u"pupils cards.pdf"_qs));
    save->reject();
    QTRY_VERIFY(!_page->findChild<QFileDialog*>());
    QVERIFY(answer.outPath.isEmpty());

    // Opened again, as the next start opens it: as it was left.
    ListDialog* again = openCards(&answer);
    QVERIFY(again);
    QCOMPARE(again->choice().path, QDir::toNativeSeparators(path(u"pupils.csv"_qs)));
    QTRY_COMPARE(again->columnBox()->count(), 3);
    QCOMPARE(again->columnBox()->currentText(), u"Class"_qs);
    QCOMPARE(again->caption(), u"{roster:Pupil name} \u00B7 {roster:Class}"_qs);
    QCOMPARE(again->perPage(), 8);
    QCOMPARE(again->paper(), Paper::Letter);
    again->reject();
    QTRY_VERIFY(!_page->findChild<ListDialog*>());

    // The roster's chooser: Enter takes the roster, it does not open the file dialog again.
    RosterChoice roster;
    const auto openRoster = [&](const QStringList& codes) {
        dialogs.chooseRoster(_dir->path(), codes, [&](const RosterChoice& choice) { roster = choice; });
        return _page->findChild<RosterDialog*>();
    };
    RosterDialog* rosterDialog = openRoster({});
    QVERIFY(rosterDialog);
    QCOMPARE(rosterDialog->palette().color(QPalette::Window).rgba(), UIColors::gray2);
    rosterDialog->setRosterFile(path(u"pupils.csv"_qs));
    QTRY_VERIFY(rosterDialog->acceptButton()->isEnabled());
    // Without codes read, the key column is guessed as the first, none being named like an ID.
    QCOMPARE(rosterDialog->keyColumnBox()->currentText(), u"Seat"_qs);
    rosterDialog->keyColumnBox()->setCurrentText(u"Class"_qs);
    rosterDialog->codePartBox()->setCurrentIndex(1);
    rosterDialog->chooseButton()->setFocus();
    QTest::keyClick(rosterDialog->chooseButton(), Qt::Key_Return);
    QTRY_VERIFY(!_page->findChild<RosterDialog*>());
    QVERIFY(!_page->findChild<QFileDialog*>());
    QCOMPARE(roster.keyColumn, u"Class"_qs);
    QCOMPARE(roster.rule.part, CodeKeyRule::Part::FirstPart);
    QCOMPARE(Preferences().rosterList().path, roster.path);

    // Opened again: as it was left, unless the codes read are found more
    // often in another column.
    rosterDialog = openRoster({});
    QVERIFY(rosterDialog);
    QTRY_VERIFY(rosterDialog->acceptButton()->isEnabled());
    QCOMPARE(rosterDialog->choice().path, roster.path);
    QCOMPARE(rosterDialog->keyColumnBox()->currentText(), u"Class"_qs);
    QCOMPARE(rosterDialog->choice().rule.part, CodeKeyRule::Part::FirstPart);
    rosterDialog->reject();
    QTRY_VERIFY(!_page->findChild<RosterDialog*>());
    rosterDialog = openRoster({ u"1"_qs });
    QVERIFY(rosterDialog);
    QTRY_VERIFY(rosterDialog->acceptButton()->isEnabled());
    QCOMPARE(rosterDialog->keyColumnBox()->currentText(), u"Seat"_qs);
    rosterDialog->reject();
    QTRY_VERIFY(!_page->findChild<RosterDialog*>());
}

void TestWindowTools::theReportIsOfferedBesideThePhotos()
{
    QVERIFY(loadAndRun(true));
    _tools.savePath.clear();
    press(bar()->saveReportButton());
    QCOMPARE(_tools.opened, 1);
    QCOMPARE(_tools.folderSeen, _dir->path());
    QCOMPARE(_tools.suggestedName, u"shoot "_qs + QDate::currentDate().toString(Qt::ISODate) + u" report.csv"_qs);
}

QTEST_MAIN(TestWindowTools)
#include "tst_window_tools.moc"
