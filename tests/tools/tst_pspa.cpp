#include "files/FileIdentity.h"
#include "rename/PlatformName.h"
#include "tools/PspaExport.h"
#include "tools/RosterTable.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file whose content is its own name.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QFileInfo(path).fileName().toUtf8()) > 0;
}

QString contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QString pupils = u"ID,First,Last,Class,Teacher\n"
                       "10234,Anna,Smith,5B,Ms Reed\n"
                       "10240,Ben,\"Cole\tJr\",5B,Ms Reed\n"
                       "10250,Zo\u00EB,M\u00FCller,5C,\"Mr\nBrown\"\n"
                       "10260,Cy,Diaz,5C,Mr Brown\n"_qs;

LoadedRoster roster()
{
    RosterChoice choice;
    choice.path = u"pupils.csv"_qs;
    choice.keyColumn = u"ID"_qs;
    return RosterFile::fromTable(RosterFile::parse(pupils, true), choice);
}

// A photo a real run renamed into folder/name below the shoot, there on disk.
UIFile renamed(const QTemporaryDir& shoot, const QString& from, const QString& to, const QString& qr, bool card)
{
    UIFile file(shoot.filePath(from));
    file.outcome.processed = true;
    file.outcome.qr = qr;
    file.outcome.codeFound = card;
    file.setNewPath(shoot.filePath(to));
    QDir().mkpath(QFileInfo(shoot.filePath(to)).absolutePath());
    touch(shoot.filePath(to));
    return file;
}

// The records of INDEX.TXT, each split at its tabs; the file must end every
// record with CRLF.
QList<QStringList> recordsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    QList<QStringList> records;
    if (!text.endsWith(u"\r\n"_qs)) return records;
    for (const QString& line : text.chopped(2).split(u"\r\n"_qs))
        records.append(line.split(u'\t'));
    return records;
}

// Every file below dir, relative to it.
QStringList filesBelow(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(dir).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

// The PSPA package as yearbook software reads it: INDEX.TXT's thirteen
// tab-separated fields a record, the file names it gives there exactly,
// one portrait a pupil, linked where the disk allows; written into a new
// or empty folder only, and wholly or not at all.
class TestPspa : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldsInTheirOrder();
    void packageReadsBack();
    void theUsersChoiceIsThePortrait();
    void copiesAcrossDisks();
    void refusesFoldersItWouldSpoil_data();
    void refusesFoldersItWouldSpoil();
    void failureLeavesNothing();
    void oneNameOnePortrait();

private:
    QList<UIFile> shoot(const QTemporaryDir& dir);
};

void TestPspa::fieldsInTheirOrder()
{
    QStringList names;
    for (const PspaIndex::Field field : PspaIndex::fields())
        names.append(PspaIndex::nameOf(field));
    QCOMPARE(names,
        (QStringList { u"Volume"_qs, u"Image Folder"_qs, u"Image File Name"_qs, u"Grade"_qs, u"Last Name"_qs,
            u"First Name"_qs, u"Homeroom"_qs, u"Period"_qs, u"Teacher Name"_qs, u"Track"_qs, u"Department"_qs,
            u"Title"_qs, u"Image Size"_qs }));
    for (const QString& name : { u"Last Name"_qs, u"LastName"_qs, u"last-name"_qs, u"LAST_NAME"_qs })
        QCOMPARE(PspaIndex::fieldNamed(name), std::optional(PspaIndex::Field::LastName));
    QVERIFY(!PspaIndex::fieldNamed(u"Surname"_qs));
    const PspaIndex::Mapping likely = PspaIndex::likelyMapping(roster().columns);
    QCOMPARE(likely.columns.value(PspaIndex::Field::LastName), u"Last"_qs);
    QCOMPARE(likely.columns.value(PspaIndex::Field::FirstName), u"First"_qs);
    QCOMPARE(likely.columns.value(PspaIndex::Field::Homeroom), u"Class"_qs);
    QCOMPARE(likely.columns.value(PspaIndex::Field::TeacherName), u"Teacher"_qs);
    QVERIFY(!likely.columns.contains(PspaIndex::Field::Grade));
}

// Anna's card and two photos, Ben's photo, Zoë's card and photo, Cy's card
// alone, and a stranger's photo.
QList<UIFile> TestPspa::shoot(const QTemporaryDir& dir)
{
    return { renamed(dir, u"IMG_1.jpg"_qs, u"5B/Smith_Anna_001.jpg"_qs, u"10234"_qs, true),
        renamed(dir, u"IMG_2.jpg"_qs, u"5B/Smith_Anna_002.jpg"_qs, u"10234"_qs, false),
        renamed(dir, u"IMG_3.jpg"_qs, u"5B/Smith_Anna_003.jpg"_qs, u"10234"_qs, false),
        renamed(dir, u"IMG_4.jpg"_qs, u"5B/Cole Jr_Ben_001.jpg"_qs, u"10240"_qs, false),
        renamed(dir, u"IMG_5.jpg"_qs, u"5C/M\u00FCller_Zo\u00EB_001.jpg"_qs, u"10250"_qs, true),
        renamed(dir, u"IMG_6.jpg"_qs, u"5C/M\u00FCller_Zo\u00EB_002.jpg"_qs, u"10250"_qs, false),
        renamed(dir, u"IMG_7.jpg"_qs, u"5C/Diaz_Cy_001.jpg"_qs, u"10260"_qs, true),
        renamed(dir, u"IMG_8.jpg"_qs, u"99999 IMG_8.jpg"_qs, u"99999"_qs, false) };
}

void TestPspa::packageReadsBack()
{
    QTemporaryDir dir;
    const QList<UIFile> files = shoot(dir);
    const LoadedRoster pupilsRoster = roster();
    const PspaIndex::Plan plan = PspaIndex::plan(files, *pupilsRoster.fields, {});
    QVERIFY(plan.ok());
    QCOMPARE(plan.cardsOnly, QStringList { u"10260"_qs });

    QTemporaryDir outside;
    const QString out = outside.filePath(u"PSPA"_qs);
    PspaIndex::Mapping mapping = PspaIndex::likelyMapping(pupilsRoster.columns);
    mapping.columns.insert(PspaIndex::Field::Grade, u"Class"_qs);
    const PspaExport::Result result = PspaExport::write(plan, *pupilsRoster.fields, mapping, out);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.portraits, 3);
    // One disk: every portrait a second name of its photo.
    QCOMPARE(result.linked, 3);
    QCOMPARE(PspaExport::describe(result, out),
        u"PSPA folder written: 3 portraits (3 linked): "_qs + QDir::toNativeSeparators(out));

    QCOMPARE(filesBelow(out),
        (QStringList { u"5B/Cole Jr_Ben_001.jpg"_qs, u"5B/Smith_Anna_002.jpg"_qs, u"5C/M\u00FCller_Zo\u00EB_002.jpg"_qs,
            u"INDEX.TXT"_qs }));
    const QList<QStringList> records = recordsOf(QDir(out).filePath(u"INDEX.TXT"_qs));
    QCOMPARE(records,
        (QList<QStringList> {
            { u"VOL1"_qs, u"5B"_qs, u"Smith_Anna_002.jpg"_qs, u"5B"_qs, u"Smith"_qs, u"Anna"_qs, u"5B"_qs, QString(),
                u"Ms Reed"_qs, QString(), QString(), QString(), QString() },
            // A tab inside a cell would start another field: it is a space.
            { u"VOL1"_qs, u"5B"_qs, u"Cole Jr_Ben_001.jpg"_qs, u"5B"_qs, u"Cole Jr"_qs, u"Ben"_qs, u"5B"_qs, QString(),
                u"Ms Reed"_qs, QString(), QString(), QString(), QString() },
            { u"VOL1"_qs, u"5C"_qs, u"M\u00FCller_Zo\u00EB_002.jpg"_qs, u"5C"_qs, u"M\u00FCller"_qs, u"Zo\u00EB"_qs,
                u"5C"_qs, QString(), u"Mr Brown"_qs, QString(), QString(), QString(), QString() },
        }));
    // Each name in the index is a file in its folder, and that file is the photo.
    for (const QStringList& record : records) {
        const QString exported = QDir(out).filePath(record[1] + u'/' + record[2]);
        QVERIFY2(QFile::exists(exported), qPrintable(exported));
        QVERIFY(FileIdentity::of(exported).hasNumbersOf(FileIdentity::of(dir.filePath(record[1] + u'/' + record[2]))));
    }
    // The photos stay where the run put them.
    QCOMPARE(filesBelow(dir.path()).size(), 8);
}

void TestPspa::theUsersChoiceIsThePortrait()
{
    QTemporaryDir dir;
    const QList<UIFile> files = shoot(dir);
    const LoadedRoster pupilsRoster = roster();
    // Anna's third photo; a choice of a row that is not hers counts for nothing.
    const PspaIndex::Plan plan
        = PspaIndex::plan(files, *pupilsRoster.fields, { { u"10234"_qs, 2 }, { u"10240"_qs, 5 }, { u"10260"_qs, 6 } });
    QStringList names;
    for (const PspaIndex::Portrait& portrait : plan.portraits)
        names.append(portrait.fileName);
    QCOMPARE(names,
        (QStringList { u"Smith_Anna_003.jpg"_qs, u"Cole Jr_Ben_001.jpg"_qs, u"M\u00FCller_Zo\u00EB_002.jpg"_qs,
            u"Diaz_Cy_001.jpg"_qs }));
    QVERIFY(plan.cardsOnly.isEmpty());
}

void TestPspa::copiesAcrossDisks()
{
    // A folder in memory is another disk than the temporary folder's.
    if (!QFileInfo(u"/dev/shm"_qs).isDir()) QSKIP("no /dev/shm");
    QTemporaryDir dir(u"/dev/shm/velmora-pspa-XXXXXX"_qs);
    QVERIFY(dir.isValid());
    const QList<UIFile> files = shoot(dir);
    QTemporaryDir outside;
    if (FileIdentity::of(outside.path()).device == FileIdentity::of(dir.path()).device) QSKIP("one disk");
    const LoadedRoster pupilsRoster = roster();
    const QString out = outside.filePath(u"PSPA"_qs);
    const PspaExport::Result result = PspaExport::write(
        PspaIndex::plan(files, *pupilsRoster.fields, {}), *pupilsRoster.fields, PspaIndex::Mapping(), out);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.copied, 3);
    QCOMPARE(result.linked, 0);
    QCOMPARE(contentOf(QDir(out).filePath(u"5B/Smith_Anna_002.jpg"_qs)), u"Smith_Anna_002.jpg"_qs);
}

void TestPspa::refusesFoldersItWouldSpoil_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder with something in it")
        << u"folder:INDEX.TXT"_qs << u"not empty; choose an empty folder or a new one"_qs;
    QTest::newRow("a folder with a hidden file")
        << u"folder:.DS_Store"_qs << u"not empty; choose an empty folder or a new one"_qs;
    QTest::newRow("a file") << u"file"_qs << u"not a folder"_qs;
#ifdef Q_OS_UNIX
    QTest::newRow("a link to an empty folder") << u"link"_qs << u"a link; choose a folder"_qs;
#endif
    QTest::newRow("an empty folder") << u"folder:"_qs << QString();
}

void TestPspa::refusesFoldersItWouldSpoil()
{
    QFETCH(QString, before);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QList<UIFile> files = shoot(dir);
    QTemporaryDir outside;
    const QString out = outside.filePath(u"PSPA"_qs);
    if (before.startsWith(u"folder:"_qs)) {
        QVERIFY(QDir().mkdir(out));
        if (before.size() > 7) QVERIFY(touch(QDir(out).filePath(before.mid(7))));
    } else if (before == u"file") {
        QVERIFY(touch(out));
    } else {
        QVERIFY(QDir().mkdir(outside.filePath(u"empty"_qs)));
        QVERIFY(QFile::link(outside.filePath(u"empty"_qs), out));
    }
    const QStringList was = filesBelow(outside.path());
    const LoadedRoster pupilsRoster = roster();
    const PspaExport::Result result = PspaExport::write(
        PspaIndex::plan(files, *pupilsRoster.fields, {}), *pupilsRoster.fields, PspaIndex::Mapping(), out);
    QCOMPARE(result.error, why.isEmpty() ? QString() : QDir::toNativeSeparators(out) + u": "_qs + why);
    if (!why.isEmpty()) QCOMPARE(filesBelow(outside.path()), was);
}

// A photo gone between the run and the export: nothing of the package stays.
void TestPspa::failureLeavesNothing()
{
    QTemporaryDir dir;
    const QList<UIFile> files = shoot(dir);
    QVERIFY(QFile::remove(dir.filePath(u"5C/M\u00FCller_Zo\u00EB_002.jpg"_qs)));
    QTemporaryDir outside;
    const QString out = outside.filePath(u"PSPA"_qs);
    const LoadedRoster pupilsRoster = roster();
    const PspaExport::Result result = PspaExport::write(
        PspaIndex::plan(files, *pupilsRoster.fields, {}), *pupilsRoster.fields, PspaIndex::Mapping(), out);
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(u"could not copy"_qs), qPrintable(result.error));
    QVERIFY(!QFileInfo::exists(out));
    // An empty folder the user chose stays, empty.
    QVERIFY(QDir().mkdir(out));
    QVERIFY(!PspaExport::write(
        PspaIndex::plan(files, *pupilsRoster.fields, {}), *pupilsRoster.fields, PspaIndex::Mapping(), out)
                 .ok());
    QVERIFY(QFileInfo(out).isDir());
    QVERIFY(QDir(out).isEmpty());
}

// Two pupils whose portraits would share a name in one folder (photos of
// two shoot folders, say) make no package: one would hide the other.
void TestPspa::oneNameOnePortrait()
{
    QTemporaryDir dir;
    const QList<UIFile> files { renamed(dir, u"a/IMG_1.jpg"_qs, u"a/5B/portrait.jpg"_qs, u"10234"_qs, false),
        renamed(dir, u"b/IMG_1.jpg"_qs, u"b/5B/Portrait.jpg"_qs, u"10240"_qs, false) };
    const PspaIndex::Plan plan = PspaIndex::plan(files, *roster().fields, {});
    if (PlatformName::sameNameKey(u"a"_qs) == PlatformName::sameNameKey(u"A"_qs))
        QCOMPARE(plan.error, u"two portraits would be 5B/Portrait.jpg (10234 and 10240)"_qs);
    else
        QVERIFY(plan.ok());
    const QList<UIFile> same { files[0], renamed(dir, u"b/IMG_2.jpg"_qs, u"b/5B/portrait.jpg"_qs, u"10240"_qs, false) };
    QCOMPARE(PspaIndex::plan(same, *roster().fields, {}).error,
        u"two portraits would be 5B/portrait.jpg (10234 and 10240)"_qs);
}

QTEST_GUILESS_MAIN(TestPspa)
#include "tst_pspa.moc"
