#include "CameraShoot.h"
#include "ExifFixture.h"
#include "FakeQrReader.h"
#include "FolderTree.h"
#include "TargetFixture.h"

#include "cards/CardLayout.h"
#include "cards/CardSheet.h"
#include "files/FolderReader.h"
#include "rename/RunHistory.h"
#include "state/MyHomePageState.h"
#include "tools/CsvText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

// What a finished process left behind, copied out of the QProcess by run() so that the process
// itself can be dropped.
struct Outcome
{
    // Stays at -1 unless the process ended by itself. run() also stores -1 after a crash, so a
    // crash cannot pass for one of the exit codes 0, 1 or 2 the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
    // Empty parts are dropped, so the line break at the end of the output adds no entry. A line
    // made of empty fields still holds its tabs and is kept. Calling last() on the result needs at
    // least one line of output.
    QStringList lines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
};

// The stand-in reader answers "text:<answer>" with the rest of the base
// name, so a card is a file named after its code; the digits in a name
// order the list, as a camera's do.
const QString cardAnn = u"text:Lee, \"Ann\" 1.jpg"_qs;
// The value read from this card starts with an equals sign, which the CSV report has to write as
// text. The 4 before the extension places it between IMG_0003 and IMG_0005 in
// realRunRenamesAndReports().
const QString cardFormula = u"text:=1+2 4.jpg"_qs;

} // namespace

// velmora-cli as a script runs it: the lines, the summary, the report, the
// exit codes, the disk afterwards, and Ctrl+C.
class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void help_data();
    void help();
    void usageErrors_data();
    void usageErrors();
    void version();
    void jsonForScripts();
    void aTokenThatIsNoneIsWarnedOf();
    void maximizeAccuracyIsSuggested();
    void dryRunRenamesNothing();
    void aShotPrintsEveryFile();
    void realRunRenamesAndReports();
    void aFailedFileExitsOne();
    void heldBackPhotosExitOne();
    void fieldsKeepToTheirLine();
    void shootOptions();
    void rosterCheck();
    void rosterNamesExportAndUndo();
    void storedFormatIsTheDefault();
    void interruptLetsTheRunEnd();
    void undoTakesBackARealRun();
    void undoAfterTheRunChangedAPhoto_data();
    void undoAfterTheRunChangedAPhoto();
    void undoTakesBackTheWindowsRun();
    void cardSheet();
    void outputTargets_data();
    void outputTargets();
    void theReaderReadsTheCards();
    void todaysCameraFilesRenameAndComeBack();

private:
    // Returns as soon as the launch is under way, for tests that act while the program runs or
    // that start another program. Those callers do their own waiting.
    QProcess* start(const QStringList& arguments, const QString& program = QStringLiteral(VELMORA_CLI));
    Outcome run(const QStringList& arguments);
    void touch(const QString& name, const QByteArray& content = "photo");
    QStringList folderNames() const;
    // Where the window and velmora-cli keep the journals of the runs, under
    // the test's own data folder.
    QString journal() const;

    // Owns everything a test puts on disk; QTemporaryDir deletes its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> _dir;
    // Full path of the photo folder, for the test's own file access. The commands are given the
    // relative name shoot instead, which is why the expected lines begin with shoot/.
    QString _shoot;
};

// Runs once before the first test. Test mode holds for this process alone; child processes get
// their folders from the environment that start() builds.
void TestCli::initTestCase()
{
    // The window's state in this process keeps its store apart from the user's.
    QStandardPaths::setTestModeEnabled(true);
}

// QtTest calls this before each test function and again before each data row, so no row sees the
// files, store or journal of another. A failed check here makes QtTest skip the test that was to
// follow.
void TestCli::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, and with it the files of the
    // test before.
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    _shoot = _dir->filePath(u"shoot"_qs);
    QVERIFY(QDir().mkpath(_shoot));
    // The data folder is not made here, because outputTargets() takes a missing journal folder as
    // proof that no run was kept.
    QVERIFY(QDir().mkpath(_dir->filePath(u"config"_qs)));
}

// Launches a program inside the temporary folder without waiting for it. The test object is the
// parent, so a process that nobody deletes lives until the test object goes.
QProcess* TestCli::start(const QStringList& arguments, const QString& program)
{
    auto* process = new QProcess(this);
    // Begins with the caller's environment, so the search path, library paths and Qt settings
    // still reach the child; the four insertions below replace just the folders that would lead to
    // the user's own files.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A store of the test's own, never the user's.
    environment.insert(u"XDG_CONFIG_HOME"_qs, _dir->filePath(u"config"_qs));
    // journal() spells out a path below this folder, so the two must change together.
    environment.insert(u"XDG_DATA_HOME"_qs, _dir->filePath(u"data"_qs));
    // Covers lookups that go by the home folder rather than by the XDG variables.
    environment.insert(u"HOME"_qs, _dir->path());
    // Qt's GUI platform asks for one, and says so on standard error when
    // there is none; the temporary folder has the owner-only rights it wants.
    environment.insert(u"XDG_RUNTIME_DIR"_qs, _dir->path());
    process->setProcessEnvironment(environment);
    // The relative paths in the arguments, such as shoot or report.csv, resolve against this
    // folder, and the program prints them back in the same relative form.
    process->setWorkingDirectory(_dir->path());
    // Does not block: a program that cannot be started shows up later, as a failed wait in the
    // caller.
    process->start(program, arguments);
    return process;
}

// Runs the default program to its end and returns all it left. Use it when nothing has to happen
// during the run; interruptLetsTheRunEnd() needs start() instead, to send its signal midway.
Outcome TestCli::run(const QStringList& arguments)
{
    QProcess* process = start(arguments);
    // QVERIFY leaves its function with a plain return, which does not compile in a function that
    // returns an Outcome. The lambda gives it a void function to leave: the failure is recorded
    // and run() carries on to its own return.
    [&] { QVERIFY(process->waitForFinished(60000)); }();
    // An exit code means something after a normal exit alone, hence the -1 otherwise. The two
    // output channels are read apart, as UTF-8, because the tests check which message went to
    // which.
    Outcome outcome { process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
        QString::fromUtf8(process->readAllStandardOutput()), QString::fromUtf8(process->readAllStandardError()) };
    // Both channels have been copied by now, so the process can go at the next turn of the event
    // loop rather than at the end of the whole test.
    process->deleteLater();
    return outcome;
}

// Writes one file into the shoot folder, replacing the content of a file already there. The QFile
// closes as the function ends, so the bytes are on disk before a program is started. A failed open
// is recorded as a test failure, but it leaves touch() alone and the calling test goes on.
void TestCli::touch(const QString& name, const QByteArray& content)
{
    QFile file(QDir(_shoot).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Built from the data folder that start() hands to the child. Tests read the journal here through
// RunHistory, or hand the path to the window's state, while the child finds the same place from
// its environment.
QString TestCli::journal() const
{
    return _dir->filePath(u"data/Velmora/Velmora/runs"_qs);
}

// Lists the files directly in the shoot folder, not its subfolders; tests whose format makes
// folders use Fixture::treeOf() instead. The order is by name with capitals before small letters,
// so IMG_0003.jpg comes before Lee, which comes before sleep and text.
QStringList TestCli::folderNames() const
{
    return QDir(_shoot).entryList(QDir::Files, QDir::Name);
}

// Each row pairs a command's arguments with the exact first line of its help. The cards row asks
// with -h, the others with --help, so both spellings are covered.
void TestCli::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("general") << QStringList { u"--help"_qs } << u"Usage: velmora-cli COMMAND [options] ..."_qs;
    QTest::newRow("rename") << QStringList { u"rename"_qs, u"--help"_qs }
                            << u"Usage: velmora-cli rename [options] PATH..."_qs;
    QTest::newRow("cards") << QStringList { u"cards"_qs, u"-h"_qs }
                           << u"Usage: velmora-cli cards [options] LIST OUT.pdf"_qs;
    QTest::newRow("undo") << QStringList { u"undo"_qs, u"--help"_qs }
                          << u"Usage: velmora-cli undo [--run ID] [--include-changed] [--json]"_qs;
    QTest::newRow("export-pspa") << QStringList { u"export-pspa"_qs, u"--help"_qs }
                                 << u"Usage: velmora-cli export-pspa --roster FILE [options] OUT"_qs;
}

// Help that was asked for is a success: it goes to standard output with exit code 0, unlike the
// usage that follows a mistake.
void TestCli::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 0);
    // value(0) gives an empty string when nothing was printed, so the comparison fails with a
    // message instead of stopping the test program.
    QCOMPARE(outcome.lines().value(0), firstLine);
    QVERIFY(outcome.out.contains(u"Exit codes:"_qs));
}

// The rows lean on the files usageErrors() makes: shoot/IMG_0001.JPG, a list.txt holding the
// single line Ann, and a folder named empty. Names such as gone or pupils.txt are missing from
// disk. The error column is matched as a part of standard error, so a row may give just the
// telling end of a message.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    const QString shoot = u"shoot"_qs;
    // With no arguments at all the error is followed by the usage text, so usageErrors() exempts
    // this row and the unknown command from its check for a single line.
    QTest::newRow("no command") << QStringList {} << u"velmora-cli: no command given"_qs;
    QTest::newRow("unknown command") << QStringList { u"move"_qs } << u"velmora-cli: no command \u201Cmove\u201D"_qs;
    // The folder exists, so the refusal comes from undo taking no path at all, not from a path it
    // cannot find.
    QTest::newRow("undo of a folder") << QStringList { u"undo"_qs, shoot }
                                      << u"velmora-cli: undo: undo takes no PATH: it takes back a run"_qs;
    QTest::newRow("undo of a run that is no number") << QStringList { u"undo"_qs, u"--run"_qs,
        u"last"_qs } << u"velmora-cli: undo: --run takes the number of a run, as --list shows it"_qs;
    QTest::newRow("undo --list with a run") << QStringList { u"undo"_qs, u"--list"_qs, u"--run"_qs, u"1"_qs }
                                            << u"velmora-cli: undo: --list takes no other option but --json"_qs;
    QTest::newRow("undo with an option it has not")
        << QStringList { u"undo"_qs, u"--dry-run"_qs } << u"velmora-cli: undo: Unknown option 'dry-run'."_qs;
    QTest::newRow("unknown option") << QStringList { u"rename"_qs, u"--dryrun"_qs, shoot }
                                    << u"velmora-cli: rename: Unknown option 'dryrun'."_qs;
    QTest::newRow("no path") << QStringList { u"rename"_qs, u"--dry-run"_qs }
                             << u"velmora-cli: rename: no PATH given"_qs;
    // One good path does not save the call: a single missing path stops the run before the photos
    // of the other are renamed.
    QTest::newRow("a bad path") << QStringList { u"rename"_qs, shoot, u"gone"_qs }
                                << u"velmora-cli: gone: no such file or folder"_qs;
    // The report path is the photo itself. The refusal rests on the ending of the name, and the
    // test then checks that the photo is still the one file in the folder.
    QTest::newRow("report not CSV") << QStringList { u"rename"_qs, u"--report"_qs, u"shoot/IMG_0001.JPG"_qs,
        shoot } << u"velmora-cli: shoot/IMG_0001.JPG: not a .csv file; choose a name that ends in .csv"_qs;
    QTest::newRow("roster not there") << QStringList { u"rename"_qs, u"--roster"_qs, u"pupils.txt"_qs, shoot }
                                      << u"velmora-cli: pupils.txt: no such file"_qs;
    QTest::newRow("force without report")
        << QStringList { u"rename"_qs, u"--force"_qs, shoot } << u"velmora-cli: rename: --force needs --report"_qs;
    QTest::newRow("roster column without roster") << QStringList { u"rename"_qs, u"--roster-column"_qs, u"Name"_qs,
        shoot } << u"velmora-cli: rename: --roster-column needs --roster"_qs;
    // A sheet takes 1, 2, 4 or 8 cards a page, so 6 is refused rather than rounded to a neighbour.
    QTest::newRow("cards a page") << QStringList { u"cards"_qs, u"--per-page"_qs, u"6"_qs, u"list.txt"_qs,
        u"out.pdf"_qs } << u"velmora-cli: cards: --per-page takes 1, 2, 4 or 8, not \u201C6\u201D"_qs;
    QTest::newRow("paper") << QStringList { u"cards"_qs, u"--page"_qs, u"A5"_qs, u"list.txt"_qs, u"out.pdf"_qs }
                           << u"velmora-cli: cards: --page takes A4 or Letter, not \u201CA5\u201D"_qs;
    QTest::newRow("cards without OUT") << QStringList { u"cards"_qs, u"list.txt"_qs }
                                       << u"velmora-cli: cards: give a LIST and an OUT.pdf"_qs;
    QTest::newRow("list not there") << QStringList { u"cards"_qs, u"gone.txt"_qs, u"out.pdf"_qs }
                                    << u"velmora-cli: gone.txt: no such file"_qs;
    // The list is there and readable, so what stops the command is the output name, which would
    // otherwise fall on a photo.
    QTest::newRow("sheet over a photo") << QStringList {
        u"cards"_qs, u"list.txt"_qs, u"shoot/IMG_0001.JPG"_qs
    } << u"velmora-cli: shoot/IMG_0001.JPG: not a .pdf file; choose a name that ends in .pdf"_qs;
    // A device never ends: no list is read from one.
    QTest::newRow("an order it does not know") << QStringList { u"rename"_qs, u"--order"_qs, u"date"_qs,
        shoot } << u"velmora-cli: rename: --order takes file-number|time, not \u201Cdate\u201D"_qs;
    QTest::newRow("card photos it does not know") << QStringList { u"rename"_qs, u"--card-photos"_qs, u"skip"_qs,
        shoot } << u"velmora-cli: rename: --card-photos takes rename|leave|cards-folder, not \u201Cskip\u201D"_qs;
    // An offset shifts the times that photos are sorted by, so without --order time it would have
    // no effect; it is refused rather than ignored.
    QTest::newRow("a camera offset without the time order") << QStringList { u"rename"_qs, u"--camera-offset"_qs,
        u"R6=60"_qs, shoot } << u"velmora-cli: rename: --camera-offset needs --order time"_qs;
    // The part after the equals sign is a bare number of seconds, as the -180 for three minutes in
    // shootOptions() shows, so 1h is refused.
    QTest::newRow("a camera offset that is no number") << QStringList { u"rename"_qs, u"--order"_qs, u"time"_qs,
        u"--camera-offset"_qs, u"R6=1h"_qs, shoot } << u"not \u201CR6=1h\u201D"_qs;
    QTest::newRow("a code part it does not know")
        << QStringList { u"rename"_qs, u"--roster"_qs, u"list.txt"_qs, u"--code-part"_qs, u"last"_qs, shoot }
        << u"velmora-cli: rename: --code-part takes whole, first or query:NAME, not \u201Clast\u201D"_qs;
    QTest::newRow("export without OUT") << QStringList { u"export-pspa"_qs, u"--roster"_qs, u"list.txt"_qs }
                                        << u"velmora-cli: export-pspa: give one OUT folder"_qs;
    QTest::newRow("export without roster")
        << QStringList { u"export-pspa"_qs, u"out"_qs } << u"velmora-cli: export-pspa: --roster is needed"_qs;
    // list.txt serves as roster and as output at once; as a roster it can be read, as an output
    // folder it cannot be used.
    QTest::newRow("export into a file") << QStringList { u"export-pspa"_qs, u"--roster"_qs, u"list.txt"_qs,
        u"list.txt"_qs } << u"velmora-cli: list.txt: not a folder"_qs;
    // Here the field on the right of the equals sign is the mistake: INDEX.TXT has no Surname.
    QTest::newRow("a field INDEX.TXT has not")
        << QStringList { u"export-pspa"_qs, u"--roster"_qs, u"list.txt"_qs, u"--map"_qs, u"Ann=Surname"_qs, u"out"_qs }
        << u"--map takes COLUMN=FIELD with a field of INDEX.TXT, not \u201CAnn=Surname\u201D"_qs;
    QTest::newRow("the file name is the package's own") << QStringList { u"export-pspa"_qs, u"--roster"_qs,
        u"list.txt"_qs, u"--map"_qs, u"Ann=Image File Name"_qs, u"out"_qs }
                                                        << u"not \u201CAnn=Image File Name\u201D"_qs;
    // The mirror case of the row for Surname: Grade is accepted as a field, and the message is
    // about the column on the left, which the roster does not have.
    QTest::newRow("a column the roster has not")
        << QStringList { u"export-pspa"_qs, u"--roster"_qs, u"list.txt"_qs, u"--map"_qs, u"Class=Grade"_qs, u"out"_qs }
        << u"--map Class=Grade: the roster has no column \u201CClass\u201D"_qs;
    QTest::newRow("roster from a device") << QStringList { u"rename"_qs, u"--roster"_qs, u"/dev/zero"_qs, shoot }
                                          << u"velmora-cli: /dev/zero: not a regular file"_qs;
    // Formats that would leave every photo as it is.
    QTest::newRow("a format that steps out") << QStringList { u"rename"_qs, u"--format"_qs, u"../{qr}"_qs,
        shoot } << u"velmora-cli: rename: the format \u201C../{qr}\u201D is refused: it steps out with \"..\""_qs;
    QTest::newRow("a format from a root") << QStringList { u"rename"_qs, u"--format"_qs, u"/abs/{qr}"_qs,
        shoot } << u"velmora-cli: rename: the format \u201C/abs/{qr}\u201D is refused: it starts at a root"_qs;
    // QString() is passed on as an empty argument, not left out, so the option does receive a
    // value. The message shows it as a pair of quotes with nothing between.
    QTest::newRow("an empty format") << QStringList { u"rename"_qs, u"--format"_qs, QString(), shoot }
                                     << u"velmora-cli: rename: the format \u201C\u201D is refused: it has no {qr}"_qs;
    // The missing folder is reported, not created, and the report's path is checked before the
    // photos are renamed.
    QTest::newRow("a report in a folder that is not there") << QStringList { u"rename"_qs, u"--report"_qs,
        u"gone/r.csv"_qs, shoot } << u"velmora-cli: gone/r.csv: its folder is not there"_qs;
    // Compares no more than the start of the message, which names the file at fault; the wording
    // after it may change without touching this row.
    QTest::newRow("a roster without the column")
        << QStringList { u"rename"_qs, u"--roster"_qs, u"list.txt"_qs, u"--roster-column"_qs, u"Name"_qs, shoot }
        << u"velmora-cli: list.txt: "_qs;
    QTest::newRow("a list of cards without the column") << QStringList { u"cards"_qs, u"--column"_qs, u"Name"_qs,
        u"list.txt"_qs, u"out.pdf"_qs } << u"velmora-cli: list.txt: "_qs;
    // The folder exists but holds nothing to rename, which counts as a mistake in the call and not
    // as a run with zero photos.
    QTest::newRow("a folder without image files")
        << QStringList { u"rename"_qs, u"empty"_qs } << u"velmora-cli: no image files in empty"_qs;
}

// Runs one faulty call and checks the promises shared by all the rows: exit code 2, the message on
// standard error, and a disk left as it was. The files are made before the run because many rows
// need them to reach the check they are about.
void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    touch(u"IMG_0001.JPG"_qs);
    QFile list(_dir->filePath(u"list.txt"_qs));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Ann\n");
    list.close();
    QVERIFY(QDir().mkpath(_dir->filePath(u"empty"_qs)));

    const Outcome outcome = run(arguments);
    // 2 stands for a call that was wrong from the start; a run that began and left photos failed
    // or held back ends with 1.
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(error), qPrintable(outcome.err));
    // A command says its error in one line; without one, the usage follows.
    if (!arguments.isEmpty() && arguments.first() != u"move") QCOMPARE(outcome.err.count(u'\n'), 1);
    // A script that reads standard output line by line must not meet an error among the file
    // lines.
    QCOMPARE(outcome.out, QString());
    // Nothing renamed, nothing written.
    QCOMPARE(folderNames(), QStringList { u"IMG_0001.JPG"_qs });
    // Looks at the files beside the shoot folder, where a report or a PDF from these rows would
    // land. The list the test wrote itself is the one file allowed.
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files), QStringList { u"list.txt"_qs });
}

void TestCli::version()
{
    const Outcome outcome = run({ u"--version"_qs });
    QCOMPARE(outcome.exitCode, 0);
    // Accepts whatever three-part number the build carries, so a new release needs no change here.
    // Something after the last digit fails: 1.2.3 followed by a line break matches, 1.2.3-beta
    // does not.
    QVERIFY2(QRegularExpression(u"^velmora-cli \\d+\\.\\d+\\.\\d+\n$"_qs).match(outcome.out).hasMatch(),
        qPrintable(outcome.out));
}

// Checks the --json output as a program would read it: one complete JSON object on each line, file
// objects first and the summary last. IMG_0002.JPG and its NEF are one shot but two files, so the
// objects count files while the summary counts shots.
void TestCli::jsonForScripts()
{
    for (const QString& name : { u"IMG_0000.jpg"_qs, cardAnn, u"IMG_0002.JPG"_qs, u"IMG_0002.NEF"_qs })
        touch(name);
    const Outcome outcome
        = run({ u"rename"_qs, u"--json"_qs, u"--dry-run"_qs, u"--format"_qs, u"{qr} {file-number}"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    QList<QJsonObject> objects;
    // Each line is parsed by itself, so an object spread over several lines would fail here.
    for (const QString& line : outcome.lines()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError && document.isObject(), qPrintable(line));
        objects.append(document.object());
    }
    // A file, its companion, ..., and the summary last.
    QCOMPARE(objects.size(), 5);
    // IMG_0000 comes before the card, so it has no value to take and keeps its name.
    const QJsonObject before = objects[0];
    QCOMPARE(before[u"type"_qs].toString(), u"file"_qs);
    QCOMPARE(before[u"path"_qs].toString(), u"shoot/IMG_0000.jpg"_qs);
    // The key has to be present and hold null. A missing key would read as undefined, for which
    // isNull() is false.
    QVERIFY(before[u"newPath"_qs].isNull());
    QCOMPARE(before[u"status"_qs].toString(), u"unchanged"_qs);
    QCOMPARE(before[u"reason"_qs].toString(), u"Before the first code"_qs);
    const QJsonObject card = objects[1];
    QVERIFY(card[u"card"_qs].toBool());
    // The reader answers with the rest of the file name, extension included, so the value ends in
    // 1.jpg. The quotes stay in the value, and are replaced by underscores in file names alone.
    QCOMPARE(card[u"qr"_qs].toString(), u"Lee, \"Ann\" 1.jpg"_qs);
    QCOMPARE(card[u"status"_qs].toString(), u"would be renamed"_qs);
    // The companion file points to the photo it belongs to, so a script can put the files of a
    // shot together again.
    QCOMPARE(objects[3][u"photo"_qs].toString(), u"shoot/IMG_0002.JPG"_qs);
    // Follows from {qr} {file-number}: the value with its quotes turned into underscores, a space,
    // the digits 0002, and the companion's own extension.
    QCOMPARE(objects[3][u"newPath"_qs].toString(), u"shoot/Lee, _Ann_ 1.jpg 0002.NEF"_qs);
    // Names the card file that the value came from, not the value, so a wrong name can be traced
    // to its photo.
    QCOMPARE(objects[3][u"valueFrom"_qs].toString(), cardAnn);
    const QJsonObject summary = objects.last();
    QCOMPARE(summary[u"type"_qs].toString(), u"summary"_qs);
    QCOMPARE(summary[u"summary"_qs].toString(),
        u"Preview \u00B7 2 would be renamed \u00B7 1 unchanged \u00B7 1 card \u00B7 0 failed"_qs);
    QVERIFY(summary[u"dryRun"_qs].toBool());
    // The card and the shot IMG_0002 make 2. With files counted it would be 3, because the NEF has
    // an object of its own.
    QCOMPARE(summary[u"wouldBeRenamed"_qs].toInt(), 2);
    QCOMPARE(summary[u"unchanged"_qs].toInt(), 1);
    QCOMPARE(summary[u"cards"_qs].toInt(), 1);
    QCOMPARE(summary[u"failed"_qs].toInt(), 0);

    // Undo speaks JSON too, even with nothing to take back.
    const Outcome undone = run({ u"undo"_qs, u"--json"_qs });
    // The run before was a preview and left nothing in the journal. Having nothing to take back is
    // a success, with a summary object as usual.
    QCOMPARE(undone.exitCode, 0);
    const QJsonObject nothing = QJsonDocument::fromJson(undone.out.toUtf8()).object();
    QCOMPARE(nothing[u"type"_qs].toString(), u"summary"_qs);
    QCOMPARE(nothing[u"planned"_qs].toInt(), 0);
}

// A misspelt token costs a warning, not the run: the exit code stays 0 and the braces go into the
// new name as they were typed.
void TestCli::aTokenThatIsNoneIsWarnedOf()
{
    touch(cardAnn);
    touch(u"IMG_0002.jpg"_qs);
    const Outcome outcome = run({ u"rename"_qs, u"--dry-run"_qs, u"--format"_qs, u"{qr} {file-nme}"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    // Compares standard error as a whole, so the warning has to appear once and nothing may stand
    // beside it.
    QCOMPARE(outcome.err,
        u"velmora-cli: warning: the format \u201C{qr} {file-nme}\u201D: {file-nme} is no token: a run writes it as "
        u"typed. Did you mean {file-name}?\n"_qs);
    QVERIFY(outcome.out.contains(u"shoot/Lee, _Ann_ 1.jpg {file-nme}.jpg\t"_qs));
}

// The second file makes the reader answer with a status instead of a text. The hint has to come on
// a plain run and stay away once the option is in use. Both runs exit with 1, since a photo is
// still held back.
void TestCli::maximizeAccuracyIsSuggested()
{
    touch(cardAnn);
    touch(u"status:2:too small 2.jpg"_qs);
    touch(u"IMG_0003.jpg"_qs);
    const Outcome outcome = run({ u"rename"_qs, u"--dry-run"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 1);
    // The count is 1 although IMG_0003 follows the unreadable photo: it covers the photos that
    // show a code, not those that wait behind them.
    QVERIFY2(outcome.err.contains(u"velmora-cli: 1 photo shows a QR code that could not be read; --maximize-accuracy "
                                  u"reads every photo at full size and may read it\n"_qs),
        qPrintable(outcome.err));
    // Read at full size already: nothing more to suggest.
    const Outcome full = run({ u"rename"_qs, u"--dry-run"_qs, u"--maximize-accuracy"_qs, u"shoot"_qs });
    QCOMPARE(full.exitCode, 1);
    QVERIFY2(!full.err.contains(u"--maximize-accuracy"_qs), qPrintable(full.err));
}

// The files of a shot share one new base name and keep their own extensions, here JPG, NEF and
// xmp. The text output gives each of them a line, and the summary still counts the card and the
// shot as 2.
void TestCli::aShotPrintsEveryFile()
{
    // RAW+JPEG with a sidecar: one record, a line for each file it moves.
    for (const QString& name : { cardAnn, u"IMG_0002.JPG"_qs, u"IMG_0002.NEF"_qs, u"IMG_0002.xmp"_qs })
        touch(name);
    const Outcome outcome
        = run({ u"rename"_qs, u"--dry-run"_qs, u"--format"_qs, u"{qr} {file-number}"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    // Fields are old path, new path, value and status, parted by tabs. The card's own file number
    // is 1, taken from the end of its name, so its new name is the value, a space and 1.jpg.
    QCOMPARE(outcome.lines(),
        (QStringList {
            u"shoot/text:Lee, \"Ann\" 1.jpg\tshoot/Lee, _Ann_ 1.jpg 1.jpg\tLee, \"Ann\" 1.jpg\twould be renamed"_qs,
            u"shoot/IMG_0002.JPG\tshoot/Lee, _Ann_ 1.jpg 0002.JPG\tLee, \"Ann\" 1.jpg\twould be renamed"_qs,
            u"shoot/IMG_0002.NEF\tshoot/Lee, _Ann_ 1.jpg 0002.NEF\tLee, \"Ann\" 1.jpg\twould be renamed"_qs,
            u"shoot/IMG_0002.xmp\tshoot/Lee, _Ann_ 1.jpg 0002.xmp\tLee, \"Ann\" 1.jpg\twould be renamed"_qs,
            u"Preview \u00B7 2 would be renamed \u00B7 0 unchanged \u00B7 1 card \u00B7 0 failed"_qs,
        }));
}

// A preview prints the names a real run would give and leaves the folder alone. The first photo
// comes before any card, so its new path and its value are both empty.
void TestCli::dryRunRenamesNothing()
{
    for (const QString& name : { u"IMG_0000.jpg"_qs, cardAnn, u"IMG_0002.jpg"_qs, u"IMG_0003.JPG"_qs })
        touch(name);
    // Taken from the disk and not from the list above, so the comparison at the end is like with
    // like, in the same order.
    const QStringList before = folderNames();
    const Outcome outcome
        = run({ u"rename"_qs, u"--dry-run"_qs, u"--format"_qs, u"{qr} {file-number}"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.lines(),
        (QStringList {
            u"shoot/IMG_0000.jpg\t\t\tunchanged"_qs,
            u"shoot/text:Lee, \"Ann\" 1.jpg\tshoot/Lee, _Ann_ 1.jpg 1.jpg\tLee, \"Ann\" 1.jpg\twould be renamed"_qs,
            u"shoot/IMG_0002.jpg\tshoot/Lee, _Ann_ 1.jpg 0002.jpg\tLee, \"Ann\" 1.jpg\twould be renamed"_qs,
            u"shoot/IMG_0003.JPG\tshoot/Lee, _Ann_ 1.jpg 0003.JPG\tLee, \"Ann\" 1.jpg\twould be renamed"_qs,
            u"Preview \u00B7 3 would be renamed \u00B7 1 unchanged \u00B7 1 card \u00B7 0 failed"_qs,
        }));
    QCOMPARE(folderNames(), before);
}

// No format is given and the store is empty, so the built-in format applies: the value, a space
// and the old name. The test then holds the printed lines against the disk, and the report against
// the lines.
void TestCli::realRunRenamesAndReports()
{
    // The last photo is named as a run before left it.
    for (const QString& name : { cardAnn, u"IMG_0002.jpg"_qs, u"IMG_0003.jpg"_qs, cardFormula, u"IMG_0005.jpg"_qs,
             u"=1+2 4.jpg IMG_0006.jpg"_qs })
        touch(name);
    const Outcome outcome = run({ u"rename"_qs, u"--report"_qs, u"report.csv"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    // A run without trouble is silent on standard error, so a script may take output there as a
    // sign that something needs attention.
    QCOMPARE(outcome.err, QString());

    // Every line says where its file is now: under the new path, or under
    // the old one when the new is empty (the last photo's name already holds
    // its value).
    QStringList names;
    // Gathered in the order of the lines, which is the order of the photos, so the one unchanged
    // photo has to be the last.
    QStringList statuses;
    for (const QString& line : outcome.lines()) {
        const QStringList fields = line.split(u'\t');
        // The summary holds no tabs and splits into a single field, so this passes over it and
        // keeps the file lines.
        if (fields.size() != 4) continue;
        statuses.append(fields[3]);
        const QString now = fields[1].isEmpty() ? fields[0] : fields[1];
        QVERIFY2(QFile::exists(_dir->filePath(now)), qPrintable(line));
        // With an empty new path the old one is where the file still is, so its absence is checked
        // just for files that moved.
        if (!fields[1].isEmpty()) QVERIFY(!QFile::exists(_dir->filePath(fields[0])));
        names.append(QFileInfo(now).fileName());
    }
    QCOMPARE(statuses,
        (QStringList { u"renamed"_qs, u"renamed"_qs, u"renamed"_qs, u"renamed"_qs, u"renamed"_qs, u"unchanged"_qs }));
    // Sorted to match the order of folderNames(). Equal lists mean that the printed names account
    // for the whole folder, with no file lost, doubled or overwritten.
    names.sort();
    QCOMPARE(folderNames(), names);
    QCOMPARE(outcome.lines().last(), u"5 renamed \u00B7 1 unchanged \u00B7 2 cards \u00B7 0 failed"_qs);

    QFile report(_dir->filePath(u"report.csv"_qs));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray bytes = report.readAll();
    // The report opens with the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding. It takes three bytes, so the parser is given the text from byte 3 on.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const CsvText::Parsed parsed = CsvText::parse(QString::fromUtf8(bytes.mid(3)));
    QVERIFY(parsed.ok());
    // One header and six photos. Photo n is therefore record n, which the indices 2 and 5 below
    // depend on.
    QCOMPARE(parsed.records.size(), 7);
    QCOMPARE(parsed.records[0],
        (QStringList { u"Old name"_qs, u"New name"_qs, u"QR value"_qs, u"Value from"_qs, u"Status"_qs, u"Reason"_qs,
            u"Folder"_qs }));
    // The report holds bare file names with the folder in a column of its own, unlike the printed
    // lines with their whole paths. The value keeps its quotes while the new name has underscores.
    QCOMPARE(parsed.records[2],
        (QStringList { u"IMG_0002.jpg"_qs, u"Lee, _Ann_ 1.jpg IMG_0002.jpg"_qs, u"Lee, \"Ann\" 1.jpg"_qs, cardAnn,
            u"renamed"_qs, QString(), u"shoot"_qs }));
    // A value a spreadsheet would compute is written as text.
    QCOMPARE(parsed.records[5].mid(2, 2), (QStringList { u"'=1+2 4.jpg"_qs, cardFormula }));
}

// One photo that cannot be read does not stop the run: the others are renamed and the exit code
// turns to 1.
void TestCli::aFailedFileExitsOne()
{
    for (const QString& name : { cardAnn, u"IMG_0002.jpg"_qs })
        touch(name);
    // Not valid UTF-8 as the stand-in reader answers it: the read fails.
    touch(u"invalid-utf8"_qs);
    // The bad file is named on its own beside the folder, because its name has no image extension.
    const Outcome outcome = run({ u"rename"_qs, u"shoot"_qs, u"shoot/invalid-utf8"_qs });
    QCOMPARE(outcome.exitCode, 1);
    // A failed file still gets its line, with new path and value left empty. The cause goes to
    // standard error, so the fields of the line stay the same in number.
    QVERIFY2(outcome.out.contains(u"shoot/invalid-utf8\t\t\tfailed\n"_qs), qPrintable(outcome.out));
    QVERIFY2(outcome.err.contains(u"velmora-cli: shoot/invalid-utf8: Could not be read: "_qs), qPrintable(outcome.err));
    QVERIFY(outcome.lines().last().endsWith(u"1 failed"_qs));
    // The files before it are renamed all the same.
    QVERIFY(QFile::exists(QDir(_shoot).filePath(u"Lee, _Ann_ 1.jpg IMG_0002.jpg"_qs)));
}

void TestCli::heldBackPhotosExitOne()
{
    // A card, a card too blurred to read and its photo, the next card, a
    // photo of two cards and the photo after it.
    const QString blurred = u"status:7:a light square around a dark patch 3.jpg"_qs;
    // The bar parts the two codes, and the rest of the file name belongs to the second, so the
    // message lists Cy and Di 7.jpg.
    const QString twoCards = u"codes:Cy|Di 7.jpg"_qs;
    for (const QString& name : { u"text:Ann 1.jpg"_qs, u"IMG_0002.jpg"_qs, blurred, u"IMG_0004.jpg"_qs,
             u"text:Bob 5.jpg"_qs, u"IMG_0006.jpg"_qs, twoCards, u"IMG_0008.jpg"_qs })
        touch(name);
    const Outcome outcome
        = run({ u"rename"_qs, u"--dry-run"_qs, u"--format"_qs, u"{qr} {file-number}"_qs, u"shoot"_qs });
    // A preview gives the same exit code as held back photos would give in a real run, so a script
    // can find out beforehand.
    QCOMPARE(outcome.exitCode, 1);
    const QStringList lines = outcome.lines();
    // Without the doubt IMG_0004 would carry Ann's value; its value field is empty to show that it
    // was given to nobody.
    QCOMPARE(lines.mid(2, 2),
        (QStringList { u"shoot/%1\t\t\tcard?"_qs.arg(blurred), u"shoot/IMG_0004.jpg\t\t\tafter card?"_qs }));
    // The stand-in reader answers with the rest of the card's name.
    QCOMPARE(lines.at(5), u"shoot/IMG_0006.jpg\tshoot/Bob 5.jpg 0006.jpg\tBob 5.jpg\twould be renamed"_qs);
    QCOMPARE(lines.mid(6, 2),
        (QStringList { u"shoot/%1\t\t\tcodes?"_qs.arg(twoCards), u"shoot/IMG_0008.jpg\t\t\tafter card?"_qs }));
    QVERIFY2(lines.last().contains(u"4 held back"_qs), qPrintable(lines.last()));
    // The photos held back name themselves on standard error; the photos
    // after them say so on their lines.
    QVERIFY2(outcome.err.contains(u"shoot/%1: Looks like a card, but its code could not be read\n"_qs.arg(blurred)),
        qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(u"shoot/%1: 2 codes: Cy, Di 7.jpg\n"_qs.arg(twoCards)), qPrintable(outcome.err));
    // The photo behind the blurred card is absent here, so each cause is reported once, however
    // many photos follow it.
    QVERIFY(!outcome.err.contains(u"IMG_0004"_qs));
}

// Lines are split at line breaks and fields at tabs, so such characters inside a field are written
// as a backslash and a letter, and a backslash is doubled. Without that a script would cut a name
// in two.
void TestCli::fieldsKeepToTheirLine()
{
    // A code may hold a tab, a name a backslash and a line break.
    touch(u"text:Table\t4 1.jpg"_qs);
    touch(u"IMG\\\n0002.jpg"_qs);
    const Outcome outcome = run({ u"rename"_qs, u"--dry-run"_qs, u"--format"_qs, u"{qr}"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    const QStringList lines = outcome.lines();
    // The same tab appears in two forms: escaped in the printed value, and as an underscore in the
    // new file name.
    QCOMPARE(lines.value(0), u"shoot/text:Table\\t4 1.jpg\tshoot/Table_4 1.jpg\tTable\\t4 1.jpg\twould be renamed"_qs);
    // With {qr} alone, the card and the photo would get the same name. The second one gets (2)
    // before its extension instead of replacing the first.
    QCOMPARE(
        lines.value(1), u"shoot/IMG\\\\\\n0002.jpg\tshoot/Table_4 1 (2).jpg\tTable\\t4 1.jpg\twould be renamed"_qs);
}

// A camera and a phone whose clock runs three minutes fast: by file number,
// or by the phone's own clock, the camera's last photo would carry Ann's card
// though it was taken after Ben's. The cards themselves are left alone.
void TestCli::shootOptions()
{
    // With 180 seconds taken off the phone's times, Ben's card moves from 10:05 to 10:02 and
    // PXL_0006 from 10:06 to 10:03. The order becomes Ann, IMG_0002, Ben, PXL_0006 and then
    // IMG_0003 at 10:04, which so falls to Ben.
    touch(u"text:Ann 1.jpg"_qs, Exif::jpegShot("EOS R6", "2026:12:16 10:00:00"));
    touch(u"IMG_0002.jpg"_qs, Exif::jpegShot("EOS R6", "2026:12:16 10:01:00"));
    touch(u"IMG_0003.jpg"_qs, Exif::jpegShot("EOS R6", "2026:12:16 10:04:00"));
    touch(u"text:Ben 5.jpg"_qs, Exif::jpegShot("Pixel 7", "2026:12:16 10:05:00"));
    touch(u"PXL_0006.jpg"_qs, Exif::jpegShot("Pixel 7", "2026:12:16 10:06:00"));
    const Outcome outcome
        = run({ u"rename"_qs, u"--dry-run"_qs, u"--format"_qs, u"{qr} {file-number}"_qs, u"--order"_qs, u"time"_qs,
            u"--camera-offset"_qs, u"Pixel 7=-180"_qs, u"--card-photos"_qs, u"leave"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    // A card left alone still shows its value but has no new path. It counts as unchanged and as a
    // card, so three renamed and two unchanged make up the five files.
    QCOMPARE(outcome.lines(),
        (QStringList {
            u"shoot/text:Ann 1.jpg\t\tAnn 1.jpg\tunchanged"_qs,
            u"shoot/IMG_0002.jpg\tshoot/Ann 1.jpg 0002.jpg\tAnn 1.jpg\twould be renamed"_qs,
            u"shoot/text:Ben 5.jpg\t\tBen 5.jpg\tunchanged"_qs,
            u"shoot/PXL_0006.jpg\tshoot/Ben 5.jpg 0006.jpg\tBen 5.jpg\twould be renamed"_qs,
            u"shoot/IMG_0003.jpg\tshoot/Ben 5.jpg 0003.jpg\tBen 5.jpg\twould be renamed"_qs,
            u"Preview \u00B7 3 would be renamed \u00B7 2 unchanged \u00B7 2 cards \u00B7 0 failed"_qs,
        }));
}

// Compares the cards with a list of names in both directions: entries without photos, and values
// that the list does not have. A mismatch is information and not a failure, so the exit code stays
// 0.
void TestCli::rosterCheck()
{
    for (const QString& name :
        { cardAnn, u"IMG_0002.jpg"_qs, u"text:Zed 3.jpg"_qs, u"IMG_0004.jpg"_qs, u"text:Cy 5.jpg"_qs })
        touch(name);
    QFile roster(_dir->filePath(u"pupils.csv"_qs));
    QVERIFY(roster.open(QIODevice::WriteOnly));
    // The roster has the name with spaces around it, and an entry no card read.
    roster.write(u"Seat,Name\n1,\"  Lee, \"\"Ann\"\" 1.jpg \"\n2,Ben\n3,Cy 5.jpg\n"_qs.toUtf8());
    roster.close();
    const Outcome outcome = run({ u"rename"_qs, u"--dry-run"_qs, u"--roster"_qs, u"pupils.csv"_qs,
        u"--roster-column"_qs, u"Name"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    const QStringList lines = outcome.lines();
    // The roster's findings come after the summary, so the summary is the sixth line from the end
    // here and not the last. Ben has neither card nor photo, Cy's card comes last with no photo
    // behind it, and Zed has a photo but is not listed.
    QCOMPARE(lines.mid(lines.size() - 6),
        (QStringList {
            u"Preview \u00B7 5 would be renamed \u00B7 0 unchanged \u00B7 3 cards \u00B7 1 of 3 on the roster have photos \u00B7 0 failed"_qs,
            u"Without photos (2)"_qs,
            u"  Ben: no photos"_qs,
            u"  Cy 5.jpg: a card, no photos"_qs,
            u"Not on the roster (1)"_qs,
            u"  Zed 3.jpg: 1 photo"_qs,
        }));
}

// Names and folders from the roster, keyed by the first part of the codes;
// the PSPA folder of that run from the journal, a portrait a pupil after the
// card; then undo brings every photo home, and the package keeps its own.
void TestCli::rosterNamesExportAndUndo()
{
    // The bar splits a code into parts. With the code part set to first, 10234|Anna 1.jpg is
    // looked up as 10234, which the ID column holds.
    const QStringList names { u"text:10234|Anna 1.jpg"_qs, u"IMG_0002.jpg"_qs, u"IMG_0003.jpg"_qs,
        u"text:10240|Ben 4.jpg"_qs, u"IMG_0005.jpg"_qs };
    // The content of each file is its first name, so the listings of treeOf() show which photo
    // ended up where.
    for (const QString& name : names)
        touch(name, name.toUtf8());
    const QStringList start = Fixture::treeOf(_shoot);
    QFile roster(_dir->filePath(u"pupils.csv"_qs));
    QVERIFY(roster.open(QIODevice::WriteOnly));
    // A byte order mark, semicolons and CRLF line ends, as spreadsheets often save them. The last
    // row has no ID and so cannot belong to a card.
    roster.write("\xEF\xBB\xBFID;First;Last;Class\r\n10234;Anna;Smith;5B\r\n10240;Ben;Cole;5C\r\n;No;Key;5C\r\n");
    roster.close();
    // Rename and export share these options on purpose of the lookup: both must find the same
    // pupil for the same code.
    const QStringList rosterOptions { u"--roster"_qs, u"pupils.csv"_qs, u"--roster-column"_qs, u"ID"_qs,
        u"--code-part"_qs, u"first"_qs };

    const Outcome renamed
        = run(QStringList { u"rename"_qs, u"--format"_qs, u"{roster:Class}/{roster:Last}_{roster:First}_{seq:3}"_qs }
            + rosterOptions + QStringList { u"shoot"_qs });
    QCOMPARE(renamed.exitCode, 0);
    // The header counts as row 1, so the row without an ID is row 4. It is left out with a notice,
    // and the exit code stays 0.
    QCOMPARE(renamed.err, u"velmora-cli: pupils.csv: 1 row left out: row 4 (no ID)\n"_qs);
    // The class becomes the folder. The number runs with three digits for each pupil, so Anna's
    // card and photos take 001 to 003 and Ben's begin again at 001.
    QCOMPARE(Fixture::treeOf(_shoot),
        (QStringList { u"5B/"_qs, u"5B/Smith_Anna_001.jpg="_qs + names[0], u"5B/Smith_Anna_002.jpg=IMG_0002.jpg"_qs,
            u"5B/Smith_Anna_003.jpg=IMG_0003.jpg"_qs, u"5C/"_qs, u"5C/Cole_Ben_001.jpg="_qs + names[3],
            u"5C/Cole_Ben_002.jpg=IMG_0005.jpg"_qs }));

    // No photo folder is passed: the export finds the photos of the last run through the journal.
    // The fields are accepted with or without their space and in small letters, as FirstName and
    // homeroom show.
    const Outcome exported = run(QStringList { u"export-pspa"_qs } + rosterOptions
        + QStringList { u"--map"_qs, u"Last=Last Name"_qs, u"--map"_qs, u"First=FirstName"_qs, u"--map"_qs,
            u"Class=homeroom"_qs, u"--volume"_qs, u"LINCOLN1"_qs, u"pspa"_qs });
    // The export reads the same roster again and gives the same notice about row 4.
    QCOMPARE(exported.err, renamed.err);
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.out, u"PSPA folder written: 2 portraits (2 linked): pspa\n"_qs);
    // The portrait is number 002 for each pupil, since 001 is the card. Every index line begins
    // with the volume, the folder and the file name, and the mapped columns follow in fixed places
    // with the unused ones left empty.
    QCOMPARE(Fixture::treeOf(_dir->filePath(u"pspa"_qs)),
        (QStringList { u"5B/"_qs, u"5B/Smith_Anna_002.jpg=IMG_0002.jpg"_qs, u"5C/"_qs,
            u"5C/Cole_Ben_002.jpg=IMG_0005.jpg"_qs,
            u"INDEX.TXT=LINCOLN1\t5B\tSmith_Anna_002.jpg\t\tSmith\tAnna\t5B\t\t\t\t\t\t\r\n"
            "LINCOLN1\t5C\tCole_Ben_002.jpg\t\tCole\tBen\t5C\t\t\t\t\t\t\r\n"_qs }));
    // The export is no run: undo still takes the rename back.
    const Outcome undone = run({ u"undo"_qs });
    QCOMPARE(undone.exitCode, 0);
    // The two folders are 5B and 5C, which the rename had made and which are empty once the photos
    // are home.
    QCOMPARE(undone.lines().last(), u"Renamed back 5 of 5, removed 2 folders the run made"_qs);
    QCOMPARE(Fixture::treeOf(_shoot), start);
    QVERIFY(Fixture::treeOf(_dir->filePath(u"pspa"_qs)).contains(u"5B/Smith_Anna_002.jpg=IMG_0002.jpg"_qs));

    // The same roster makes the cards: a card a key, its pupil's name printed.
    const Outcome cards = run({ u"cards"_qs, u"--column"_qs, u"ID"_qs, u"--text"_qs,
        u"{roster:First} {roster:Last} \u00B7 {roster:Class}"_qs, u"pupils.csv"_qs, u"cards.pdf"_qs });
    QCOMPARE(cards.exitCode, 0);
    // The row without an ID gives no card, so two are left. Neither paper nor cards a page was
    // given, which shows the defaults: A4 and 4.
    QCOMPARE(cards.out, u"2 cards on 1 page (A4, 4 a page): cards.pdf\n"_qs);
    QCOMPARE(cards.err, u"velmora-cli: pupils.csv: 1 row left out: row 4 (no ID)\n"_qs);

    // With nothing left to export, it says so; a folder not empty is refused first.
    const Outcome nothing = run(QStringList { u"export-pspa"_qs } + rosterOptions + QStringList { u"again"_qs });
    // The one run has been undone, so there is nothing to export. The call itself was sound, which
    // makes this 1 and not 2.
    QCOMPARE(nothing.exitCode, 1);
    QVERIFY2(nothing.err.contains(u"no run whose photos are still where it put them"_qs), qPrintable(nothing.err));
    const Outcome full = run(QStringList { u"export-pspa"_qs } + rosterOptions + QStringList { u"pspa"_qs });
    // There is still nothing to export here either; the full folder is reported because the target
    // is checked before the journal.
    QCOMPARE(full.exitCode, 2);
    QCOMPARE(full.err, u"velmora-cli: pspa: not empty; choose an empty folder or a new one\n"_qs);
}

void TestCli::storedFormatIsTheDefault()
{
    for (const QString& name : { cardAnn, u"IMG_0002.jpg"_qs })
        touch(name);
    // The window's store, as QSettings keeps it on Linux.
    QVERIFY(QDir().mkpath(_dir->filePath(u"config/Velmora"_qs)));
    QFile store(_dir->filePath(u"config/Velmora/Velmora.conf"_qs));
    QVERIFY(store.open(QIODevice::WriteOnly));
    // Written by hand rather than through the window, which pins the file's place, its section and
    // the name of its key.
    store.write("[General]\nformat={qr} Pupil {file-number}\n");
    // Closed before the program starts, so that the text has left the buffer and the child can
    // read it.
    store.close();
    const Outcome outcome = run({ u"rename"_qs, u"--dry-run"_qs, u"shoot"_qs });
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.out.contains(u"shoot/IMG_0002.jpg\tshoot/Lee, _Ann_ 1.jpg Pupil 0002.jpg\t"_qs),
        qPrintable(outcome.out));
}

// Sends Ctrl+C while the second of three photos is being read. The run has to keep the rename
// already done, leave the rest alone, say so, and write a journal that undo can use.
void TestCli::interruptLetsTheRunEnd()
{
    // The first card answers at once; the photo after it keeps its read
    // going long enough for Ctrl+C to come first.
    touch(cardAnn);
    touch(u"sleep:4000:Ben 2.jpg"_qs);
    touch(u"IMG_0003.jpg"_qs);
    QProcess* process = start({ u"rename"_qs, u"shoot"_qs });
    QVERIFY(process->waitForStarted());
    // Waits for the first line, so the signal comes after the first rename. The program therefore
    // has to pass each line on at once; held in a buffer until the end, it would arrive too late
    // for this test.
    QTRY_VERIFY_WITH_TIMEOUT(process->canReadLine(), 20000);
    const QString first = QString::fromUtf8(process->readLine());
    QVERIFY2(first.endsWith(u"\trenamed\n"_qs), qPrintable(first));
    ::kill(pid_t(process->processId()), SIGINT);
    QVERIFY(process->waitForFinished(30000));
    // The program catches the signal and ends by itself; killed by it, the process would count as
    // crashed. 130 is the shell's convention for such an end, 128 plus the signal's number 2.
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 130);
    const QStringList rest = QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The photo being read when the signal came counts as not handled, like the one after it, so
    // just 1 of the 3 is done.
    QCOMPARE(rest,
        (QStringList { u"shoot/sleep:4000:Ben 2.jpg\t\t\tnot handled"_qs, u"shoot/IMG_0003.jpg\t\t\tnot handled"_qs,
            u"Stopped at 1 of 3"_qs }));
    // One line: what the stop means for the renames done.
    QVERIFY(QString::fromUtf8(process->readAllStandardError())
                .contains(u"velmora-cli: stopping: the 1 rename done so far can be undone with velmora-cli undo\n"_qs));
    // The built-in format puts the value before the old name. The value's quotes are turned into
    // underscores, while those of the old name stay.
    QCOMPARE(folderNames(),
        (QStringList {
            u"IMG_0003.jpg"_qs, u"Lee, _Ann_ 1.jpg text:Lee, \"Ann\" 1.jpg"_qs, u"sleep:4000:Ben 2.jpg"_qs }));

    // The journal kept what the stopped run did: undo takes it back.
    const Outcome undone = run({ u"undo"_qs });
    QCOMPARE(undone.exitCode, 0);
    QCOMPARE(undone.lines().last(), u"Renamed back 1 of 1"_qs);
    QCOMPARE(folderNames(), (QStringList { u"IMG_0003.jpg"_qs, u"sleep:4000:Ben 2.jpg"_qs, cardAnn }));
}

// The full round trip: rename into folders, look at the disk and the journal, undo, and find the
// folder exactly as it was. A second undo must then find nothing.
void TestCli::undoTakesBackARealRun()
{
    // Each photo holds its own name, so the test sees which one went where;
    // the format sorts them into a folder per code.
    const QString cardBen = u"text:Ben \"B\" 3.jpg"_qs;
    const QStringList names { u"IMG_0000.jpg"_qs, cardAnn, u"IMG_0002.jpg"_qs, cardBen, u"IMG_0004.jpg"_qs };
    for (const QString& name : names)
        touch(name, name.toUtf8());
    const QStringList start = Fixture::treeOf(_shoot);
    const Outcome renamed = run({ u"rename"_qs, u"--format"_qs, u"{qr}/{file-number}"_qs, u"shoot"_qs });
    QCOMPARE(renamed.exitCode, 0);
    // Folders are listed with a slash at the end, files as path, equals sign and content. IMG_0000
    // has no card before it and stays at the top.
    QCOMPARE(Fixture::treeOf(_shoot),
        (QStringList { u"Ben _B_ 3.jpg/"_qs, u"Ben _B_ 3.jpg/0004.jpg=IMG_0004.jpg"_qs,
            u"Ben _B_ 3.jpg/3.jpg="_qs + cardBen, u"IMG_0000.jpg=IMG_0000.jpg"_qs, u"Lee, _Ann_ 1.jpg/"_qs,
            u"Lee, _Ann_ 1.jpg/0002.jpg=IMG_0002.jpg"_qs, u"Lee, _Ann_ 1.jpg/1.jpg="_qs + cardAnn }));
    // The first run in an empty journal gets the number 1, which is the kind of number undo --run
    // takes.
    QCOMPARE(RunHistory::ids(journal()), QStringList { u"1"_qs });

    const Outcome undone = run({ u"undo"_qs });
    QCOMPARE(undone.exitCode, 0);
    QCOMPARE(undone.err, QString());
    // The journal keeps paths in full, whatever folder the run came from.
    QCOMPARE(QString(undone.out).remove(_dir->path() + u'/').split(u'\n', Qt::SkipEmptyParts),
        (QStringList {
            u"shoot/Ben _B_ 3.jpg/0004.jpg\tshoot/IMG_0004.jpg\tBen \"B\" 3.jpg\trenamed back"_qs,
            u"shoot/Ben _B_ 3.jpg/3.jpg\tshoot/text:Ben \"B\" 3.jpg\tBen \"B\" 3.jpg\trenamed back"_qs,
            u"shoot/Lee, _Ann_ 1.jpg/0002.jpg\tshoot/IMG_0002.jpg\tLee, \"Ann\" 1.jpg\trenamed back"_qs,
            u"shoot/Lee, _Ann_ 1.jpg/1.jpg\tshoot/text:Lee, \"Ann\" 1.jpg\tLee, \"Ann\" 1.jpg\trenamed back"_qs,
            u"Renamed back 4 of 4, removed 2 folders the run made"_qs,
        }));
    // Compares names, contents and folders, so a folder left behind by the run would show as well.
    QCOMPARE(Fixture::treeOf(_shoot), start);
    // Kept among the runs, taken back.
    const QList<RunHistory::PastRun> runs = RunHistory::list(journal());
    QCOMPARE(runs.size(), 1);
    QVERIFY(runs.first().undone());

    // Nothing is left to take back.
    const Outcome again = run({ u"undo"_qs });
    // Nothing to take back is no error: exit code 0, nothing on standard output, and a remark on
    // standard error.
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, QString());
    QVERIFY2(again.err.contains(u"velmora-cli: undo: no run to take back"_qs), qPrintable(again.err));
    QCOMPARE(Fixture::treeOf(_shoot), start);
}

// Four ways in which a photo can differ from what the run left, and what undo does with each.
void TestCli::undoAfterTheRunChangedAPhoto_data()
{
    QTest::addColumn<QString>("change");
    // Whether a plain undo renames the photo back.
    QTest::addColumn<bool>("back");
    // Whether undo renames it back once --include-changed is given; it tells a rewritten photo
    // from a foreign file.
    QTest::addColumn<bool>("backWhenIncluded");
    QTest::newRow("edited in place") << u"edit"_qs << true << true;
    QTest::newRow("touched") << u"touch"_qs << true << true;
    QTest::newRow("written anew by a tool") << u"rewrite"_qs << false << true;
    QTest::newRow("replaced by another file") << u"replace"_qs << false << false;
}

// A photo edited since the run is the run's photo still: Undo renames it
// back. One written anew (beside, then renamed over it, as exiftool does)
// keeps its picture data but not its file: Undo leaves it unless told to
// include it. Another file in its place is never moved.
void TestCli::undoAfterTheRunChangedAPhoto()
{
    QFETCH(QString, change);
    QFETCH(bool, back);
    QFETCH(bool, backWhenIncluded);
    // Larger than the fingerprint, so that a tool writing its metadata at
    // the start leaves the end of the picture data as it was.
    const QByteArray picture = QByteArray(100 * 1024, 'p');
    touch(cardAnn, picture + "card");
    touch(u"IMG_0002.jpg"_qs, picture + "IMG_0002");
    QVERIFY(run({ u"rename"_qs, u"--format"_qs, u"{file-number} {qr}"_qs, u"shoot"_qs }).exitCode == 0);
    // From {file-number} {qr}: the digits 0002, then the value with its underscores. The card
    // becomes 1 and the value, and stays untouched in all four cases.
    const QString renamed = QDir(_shoot).filePath(u"0002 Lee, _Ann_ 1.jpg"_qs);
    QFile photo(renamed);
    if (change == u"edit") {
        // ReadWrite keeps the content, so the four letters overwrite the first four bytes and the
        // file keeps its size and its identity on disk.
        QVERIFY(photo.open(QIODevice::ReadWrite));
        photo.write("EXIF");
    } else if (change == u"touch") {
        QVERIFY(photo.open(QIODevice::ReadWrite));
        // Moves the time an hour ahead and leaves the bytes alone, so a changed date by itself
        // must not hold a photo back.
        QVERIFY(photo.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    } else {
        const QString beside = renamed + u".tmp"_qs;
        QFile written(beside);
        QVERIFY(written.open(QIODevice::WriteOnly));
        // The rewritten file has new bytes in front and the old picture data up to its end; the
        // other one has nothing in common with the photo.
        written.write(change == u"rewrite" ? "XMP " + picture + "IMG_0002" : "another picture");
        written.close();
        // The C function replaces an existing file in one step, while QFile::rename() refuses when
        // the name is taken. The path then leads to a different file.
        QVERIFY(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(renamed).constData()) == 0);
    }
    // Writes out what is still buffered before undo looks at the photo.
    photo.close();

    const Outcome undone = run({ u"undo"_qs });
    // A photo left behind gives exit code 1, although the card did go back.
    QCOMPARE(undone.exitCode, back ? 0 : 1);
    // A file in the photo's place is no photo of the run's to take back.
    const bool replaced = change == u"replace";
    // The card is renamed back in all four cases. A rewritten photo still counts as the run's and
    // makes it 1 of 2; a replaced one is not counted, which leaves 1 of 1.
    QCOMPARE(undone.lines().last(),
        back           ? u"Renamed back 2 of 2"_qs
            : replaced ? u"Renamed back 1 of 1"_qs
                       : u"Renamed back 1 of 2"_qs);
    const QStringList home { u"IMG_0002.jpg"_qs, cardAnn };
    if (back) {
        QCOMPARE(folderNames(), home);
        return;
    }
    QVERIFY2(undone.out.contains(u"\tleft alone\n"_qs), qPrintable(undone.out));
    // The two messages name different paths: a missing photo goes by its old name, since it could
    // not be found again, and a changed one by the name it has now.
    QVERIFY2(undone.err.contains(replaced ? u"shoot/IMG_0002.jpg: Not renamed back: moved or changed on disk"_qs
                                          : u"shoot/0002 Lee, _Ann_ 1.jpg: changed since the run, probably edited"_qs),
        qPrintable(undone.err));
    QCOMPARE(folderNames(), (QStringList { u"0002 Lee, _Ann_ 1.jpg"_qs, cardAnn }));

    // A second undo of the same run. The card is home already, so at most the one photo is left to
    // take back.
    const Outcome included = run({ u"undo"_qs, u"--include-changed"_qs });
    if (backWhenIncluded) {
        QCOMPARE(included.exitCode, 0);
        QCOMPARE(included.lines().last(), u"Renamed back 1 of 1"_qs);
        QCOMPARE(folderNames(), home);
    } else {
        QCOMPARE(included.exitCode, 0);
        // The foreign file gives nothing to include, so the run counts as finished with. That is
        // exit code 0, and the file keeps its place.
        QVERIFY2(included.err.contains(u"no run to take back"_qs), qPrintable(included.err));
        QCOMPARE(folderNames(), (QStringList { u"0002 Lee, _Ann_ 1.jpg"_qs, cardAnn }));
    }
}

// One journal for both: a run made in the window is taken back by the
// command line, which finds it where the window keeps it.
void TestCli::undoTakesBackTheWindowsRun()
{
    for (const QString& name : { u"IMG_0001.jpg"_qs, u"IMG_0002.jpg"_qs })
        touch(name, name.toUtf8());
    const QStringList start = Fixture::treeOf(_shoot);
    {
        // The inner block ends the window's state before the command line opens the journal. The
        // reader is declared first and so outlives the state, which was handed its function.
        FakeQrReader reader;
        // IMG_0002 has no answer and so shows no code; it follows IMG_0001 into the folder Ann.
        reader.answers = { { u"IMG_0001.jpg"_qs, u"Ann"_qs } };
        // The journal path given here is the one the child works out from its data folder, and
        // that is what lets undo find this run.
        MyHomePageState state(MyHomePageState::Services { nullptr, reader.function(), 1, nullptr, journal() });
        state.engine().replaceFiles(
            FolderReader::load({ FolderReader::Request::Kind::Directory, { _shoot } }, state.imageExtensions).files);
        state.formatController.setText(u"{qr}/{file-name}"_qs);
        state.trigger(Command::ToggleRunning);
        // The run goes on in the background, so the event loop has to turn until it has stopped
        // and nothing is pending; only then is the disk compared.
        QTRY_VERIFY(!state.running && !state.busy());
    }
    QCOMPARE(Fixture::treeOf(_shoot),
        (QStringList { u"Ann/"_qs, u"Ann/IMG_0001.jpg=IMG_0001.jpg"_qs, u"Ann/IMG_0002.jpg=IMG_0002.jpg"_qs }));

    const Outcome undone = run({ u"undo"_qs });
    QCOMPARE(undone.exitCode, 0);
    QCOMPARE(undone.lines().last(), u"Renamed back 2 of 2, removed 1 folder the run made"_qs);
    QCOMPARE(Fixture::treeOf(_shoot), start);
}

// Covers a sheet from a CSV column, a list that cannot be used, and a roster with a stray quote.
void TestCli::cardSheet()
{
    QFile list(_dir->filePath(u"pupils.csv"_qs));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Seat,Name\n1,Ann\n2,Zo\xC3\xAB\n3,Ben\n");
    list.close();
    const Outcome outcome = run({ u"cards"_qs, u"--per-page"_qs, u"2"_qs, u"--page"_qs, u"letter"_qs, u"--column"_qs,
        u"Name"_qs, u"pupils.csv"_qs, u"cards.pdf"_qs });
    QCOMPARE(outcome.exitCode, 0);
    // Three cards at two a page need a second page. The paper was given as letter in small letters
    // and is printed with its proper name.
    QCOMPARE(outcome.lines(), QStringList { u"3 cards on 2 pages (Letter, 2 a page): cards.pdf"_qs });
    QFile pdf(_dir->filePath(u"cards.pdf"_qs));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The opening bytes of the PDF format, so the file is more than an empty placeholder.
    QVERIFY(pdf.read(5) == "%PDF-");

    // A list the sheet cannot take: the error names it, and no PDF appears.
    // A list without the column is the usage error it is for rename's roster.
    const Outcome noColumn = run({ u"cards"_qs, u"pupils.csv"_qs, u"other.pdf"_qs });
    QCOMPARE(noColumn.exitCode, 2);
    QVERIFY2(noColumn.err.contains(u"pupils.csv: a CSV file needs a column (the columns are Seat, Name)"_qs),
        qPrintable(noColumn.err));
    QVERIFY(!QFile::exists(_dir->filePath(u"other.pdf"_qs)));

    // With --text the list is a roster, checked as the sheet reads it: a
    // quote that never closes costs no card.
    QFile heights(_dir->filePath(u"heights.csv"_qs));
    QVERIFY(heights.open(QIODevice::WriteOnly));
    // The quote sign after 5'11 stands inside a field that did not begin with one. It is taken as
    // plain text, so Ben's row is not swallowed and both cards are made.
    heights.write("ID,Name,Height\n1,Ann,5'11\"\n2,Ben,6'0\n");
    heights.close();
    const Outcome roster = run({ u"cards"_qs, u"--column"_qs, u"ID"_qs, u"--text"_qs, u"{roster:Name}"_qs,
        u"heights.csv"_qs, u"heights.pdf"_qs });
    QCOMPARE(roster.exitCode, 0);
    QCOMPARE(roster.lines(), QStringList { u"2 cards on 1 page (A4, 4 a page): heights.pdf"_qs });
}

// Rows state what lies at the target beforehand, the exit code, and the one line of error if there
// is one. Relative names resolve inside the temporary folder.
void TestCli::outputTargets_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("target");
    // What is at the target before, as Fixture::putAt takes it.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("exitCode");
    // The one line on standard error; empty when written.
    QTest::addColumn<QString>("error");
    const QString shoot = u"shoot"_qs;
    const QString report = u"report.csv"_qs;
    const QStringList rename { u"rename"_qs, u"--report"_qs, report, shoot };
    // Used where --force is allowed to help, over an old file, and where it must not, over a
    // folder.
    const QStringList renameForced { u"rename"_qs, u"--force"_qs, u"--report"_qs, report, shoot };
    const QString link = u"link; the tools never write through a link"_qs;
    const QString there = u"already there; --force replaces it"_qs;
    QTest::newRow("report: a link to a photo")
        << rename << report << u"link:shoot/IMG_0002.jpg"_qs << 2 << u"velmora-cli: report.csv: a "_qs + link;
    QTest::newRow("report: a link to nothing")
        << rename << report << u"link:gone.csv"_qs << 2 << u"velmora-cli: report.csv: a "_qs + link;
    // The CSV file is passed as a photo too, so it is among the loaded files and the report may
    // not take its name, although the ending is right.
    QTest::newRow("report: a loaded photo")
        << QStringList { u"rename"_qs, u"--report"_qs, u"shoot/notes.csv"_qs, shoot, u"shoot/notes.csv"_qs }
        << u"shoot/notes.csv"_qs << u"file:notes.csv"_qs << 2 << u"velmora-cli: shoot/notes.csv: a loaded photo"_qs;
    QTest::newRow("report: the roster") << QStringList { u"rename"_qs, u"--roster"_qs, u"pupils.csv"_qs,
        u"--roster-column"_qs, u"Name"_qs, u"--report"_qs, u"pupils.csv"_qs, shoot }
                                        << u"pupils.csv"_qs << u"file:Name\nAnn\n"_qs << 2
                                        << u"velmora-cli: pupils.csv: a list being read; choose another name"_qs;
    QTest::newRow("report: already there")
        << rename << report << u"file:old"_qs << 2 << u"velmora-cli: report.csv: "_qs + there;
    QTest::newRow("report: replaced with --force") << renameForced << report << u"file:old"_qs << 0 << QString();
    QTest::newRow("report: a folder") << renameForced << report << u"folder"_qs << 2
                                      << u"velmora-cli: report.csv: a folder"_qs;
    QTest::newRow("report: a new file") << rename << report << QString() << 0 << QString();

    const QString sheet = u"cards.pdf"_qs;
    const QStringList cards { u"cards"_qs, u"list.txt"_qs, sheet };
    const QStringList cardsForced { u"cards"_qs, u"--force"_qs, u"list.txt"_qs, sheet };
    QTest::newRow("cards: a link to a photo")
        << cards << sheet << u"link:shoot/IMG_0002.jpg"_qs << 2 << u"velmora-cli: cards.pdf: a "_qs + link;
    QTest::newRow("cards: a link to nothing")
        << cards << sheet << u"link:gone.pdf"_qs << 2 << u"velmora-cli: cards.pdf: a "_qs + link;
    // The list is called list.pdf so that it passes the check of the ending and meets the check
    // against files being read. --force does not lift that one.
    QTest::newRow("cards: the list itself")
        << QStringList { u"cards"_qs, u"--force"_qs, u"list.pdf"_qs, u"list.pdf"_qs } << u"list.pdf"_qs
        << u"file:Ann\n"_qs << 2 << u"velmora-cli: list.pdf: a list being read; choose another name"_qs;
    QTest::newRow("cards: already there")
        << cards << sheet << u"file:old"_qs << 2 << u"velmora-cli: cards.pdf: "_qs + there;
    QTest::newRow("cards: replaced with --force") << cardsForced << sheet << u"file:old"_qs << 0 << QString();
    QTest::newRow("cards: a folder") << cardsForced << sheet << u"folder"_qs << 2
                                     << u"velmora-cli: cards.pdf: a folder"_qs;
    QTest::newRow("cards: a new file") << cards << sheet << QString() << 0 << QString();
}

// Where the report or the sheet may go: never through a link, over a photo
// or over the list being read, and over a file already there only with
// --force. A refusal is said before any photo is read or renamed.
void TestCli::outputTargets()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(QString, before);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    touch(cardAnn, "card");
    touch(u"IMG_0002.jpg"_qs, "photo");
    QFile list(_dir->filePath(u"list.txt"_qs));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Ann\n");
    list.close();
    const QString path = _dir->filePath(target);
    // Comes after the photos are written, so that a link to one of them has something to lead to.
    QVERIFY(Fixture::putAt(path, before));
    // Taken after putAt(), since one row places its file inside the shoot folder.
    const QStringList shootBefore = Fixture::treeOf(_shoot);
    // Keeps the part after the first equals sign, the content without the name. The lists can be
    // compared in order because renaming leaves IMG_0002 ahead of the card: both new names begin
    // with the same value and end in the old name.
    QStringList contentsBefore;
    for (const QString& entry : shootBefore)
        contentsBefore.append(entry.section(u'=', 1));

    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, exitCode);
    QStringList contentsAfter;
    for (const QString& entry : Fixture::treeOf(_shoot))
        contentsAfter.append(entry.section(u'=', 1));
    // Whatever the outcome, every photo keeps its bytes.
    QCOMPARE(contentsAfter, contentsBefore);
    const QFileInfo written(path);
    if (!error.isEmpty()) {
        // The whole of standard error has to be this one line, so no second message may join it.
        QCOMPARE(outcome.err, error + u'\n');
        // Said before anything was read or renamed: no photo moved, no run kept.
        QCOMPARE(Fixture::treeOf(_shoot), shootBefore);
        QVERIFY(!QFile::exists(journal()));
        // What was there is as it was; a link leads where it led, to nothing made.
        if (before.startsWith(u"link:"_qs)) {
            QVERIFY(written.isSymLink());
            // Skips the five characters of link: and compares full paths, so a link that was
            // redirected would show.
            QCOMPARE(written.symLinkTarget(), QFileInfo(_dir->filePath(before.mid(5))).absoluteFilePath());
            QVERIFY(!QFile::exists(_dir->filePath(u"gone.csv"_qs)) && !QFile::exists(_dir->filePath(u"gone.pdf"_qs)));
        } else if (before.startsWith(u"file:"_qs)) {
            // The file: prefix is five characters long too; what follows it is the content
            // expected to be there still.
            QCOMPARE(Fixture::treeOf(_dir->path()).filter(target + u'=').value(0), target + u'=' + before.mid(5));
        } else {
            QVERIFY(written.isDir());
        }
        return;
    }
    QVERIFY2(!outcome.err.contains(u"velmora-cli:"_qs), qPrintable(outcome.err));
    // The target has to be a real file now, not a link to one elsewhere.
    QVERIFY(written.isFile() && !written.isSymLink());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Five bytes tell both kinds apart: the PDF signature, or the three bytes of the byte order
    // mark and the first two letters of the header Old name.
    QVERIFY(file.read(5) == (target.endsWith(u".pdf"_qs) ? QByteArray("%PDF-") : QByteArray("\xEF\xBB\xBFOl")));
    // Nothing but the file itself is left beside it.
    QStringList beside { u"list.txt"_qs, target };
    // Sorted because the folder is listed by name. The listing takes in hidden files and dangling
    // links, so a leftover temporary file would be found.
    beside.sort();
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), beside);
}

void TestCli::theReaderReadsTheCards()
{
    // Each card of a sheet, as the page shows at 150 dpi, is a photo; a grey
    // shot follows each.
    const QStringList entries { u"Zo\u00EB M\u00FCller"_qs, u"\u0395\u03BB\u03AD\u03BD\u03B7"_qs, u"Table 12"_qs };
    QString error;
    const CardSheet sheet = CardSheet::plan(entries, 8, Paper::A4, &error);
    QCOMPARE(error, QString());
    constexpr qreal dpi = 150;
    const QImage page = sheet.renderPage(0, dpi);
    const QList<QRectF> cards = CardLayout::cards(Paper::A4, 8);
    QImage shot(300, 200, QImage::Format_RGB32);
    shot.fill(Qt::gray);
    for (int i = 0; i < entries.size(); ++i) {
        // The layout measures in its own dots per inch while the page was drawn at 150, so each
        // card's rectangle is scaled before it is cut out.
        const qreal scale = dpi / CardLayout::dotsPerInch;
        // Rounds outwards to whole pixels, so no edge of the card is cut off.
        const QRect card = QRectF(cards[i].topLeft() * scale, cards[i].size() * scale).toAlignedRect();
        // Cards get the odd numbers 1, 3 and 5 and grey shots the even ones, padded to four
        // digits, so that each shot follows its card in the order of the files.
        QVERIFY(page.copy(card).save(
            QDir(_shoot).filePath(QStringLiteral("IMG_%1.png").arg(2 * i + 1, 4, 10, QLatin1Char('0')))));
        QVERIFY(shot.save(QDir(_shoot).filePath(QStringLiteral("IMG_%1.png").arg(2 * i + 2, 4, 10, QLatin1Char('0')))));
    }
    // Needs the program that decodes images: these file names say nothing about the codes, so the
    // reader that answers by name would be of no use.
    QProcess* process = start({ u"rename"_qs, u"--dry-run"_qs, u"shoot"_qs }, QStringLiteral(VELMORA_CLI_REAL_READER));
    QVERIFY(process->waitForFinished(120000));
    QCOMPARE(process->exitCode(), 0);
    QStringList values;
    for (const QString& line : QString::fromUtf8(process->readAllStandardOutput()).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        // Four fields mark a file line; the summary and the empty rest after the last line break
        // are passed over.
        if (fields.size() == 4) values.append(fields[2]);
    }
    // Each value appears twice, once for its card and once for the grey shot that takes it over.
    QCOMPARE(values, (QStringList { entries[0], entries[0], entries[1], entries[1], entries[2], entries[2] }));
}

void TestCli::todaysCameraFilesRenameAndComeBack()
{
    // Without the encoder the pictures cannot be made here, so the test is skipped and not failed.
    if (const std::string missing = CameraShoot::missingEncoder(); !missing.empty())
        QSKIP(qPrintable(u"libheif has no encoder: "_qs + QString::fromStdString(missing)));
    QVERIFY(CameraShoot::write(_shoot));
    const QStringList before = folderNames();

    QProcess* renaming = start(
        { u"rename"_qs, u"--format"_qs, u"{qr} {file-name}"_qs, u"shoot"_qs }, QStringLiteral(VELMORA_CLI_REAL_READER));
    QVERIFY(renaming->waitForFinished(120000));
    // Shows the program's own messages when the rename fails, since the exit code alone would not
    // tell why.
    QVERIFY2(renaming->exitCode() == 0, renaming->readAllStandardError().constData());
    QCOMPARE(folderNames(), CameraShoot::namesAfterARun());

    // Run by the other program than the one that renamed. Both are given the same data folder, so
    // the journal of the one serves the other.
    const Outcome undone = run({ u"undo"_qs });
    QCOMPARE(undone.exitCode, 0);
    QCOMPARE(folderNames(), before);
}

// Makes the main function that runs the slots in order. The moc file is included below it because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
