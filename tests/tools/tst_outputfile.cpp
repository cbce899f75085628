#include "TargetFixture.h"

#include "files/ImageFormats.h"
#include "tools/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder with a photo, a list and what the test puts at the target.
struct OutputFixture
{
    OutputFixture()
    {
        write(u"IMG_0001.jpg"_qs, "photo");
        write(u"list.txt"_qs, "Ann\n");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    bool write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QByteArray bytesOf(const QString& name) const
    {
        // A pipe would wait for a writer.
        if (QFileInfo info(path(name)); info.exists() && !info.isFile()) return "(no file)";
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    QStringList names() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

} // namespace

// Where the tools write their files, and how: never through a link, over a
// photo, over the list being read or over a file nobody agreed to replace;
// whole or not at all, with nothing left beside.
class TestOutputFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void targets_data();
    void targets();
    void everyImageNameIsRefused();
    void aLinkPutThereWhileWritingIsMet();
    void aFailedWriteLeavesWhatWasThere();
};

void TestOutputFile::targets_data()
{
    QTest::addColumn<QString>("target");
    // What is at the target before, as Fixture::putAt takes it.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<bool>("replace");
    // Why it was refused, after the target's path; empty when written.
    QTest::addColumn<QString>("why");
    const QString report = u"report.csv"_qs;
    const QStringList photo { u"IMG_0001.jpg"_qs };
    const QStringList list { u"list.txt"_qs };
    QTest::newRow("a loaded photo") << u"notes.csv"_qs << u"file:notes"_qs << QStringList { u"notes.csv"_qs } << list
                                    << true << u"a loaded photo"_qs;
    QTest::newRow("a loaded photo spelt another way")
        << u"notes.csv"_qs << u"file:notes"_qs << QStringList { u"./sub/../notes.csv"_qs } << list << true
        << u"a loaded photo"_qs;
    QTest::newRow("the list") << u"list.csv"_qs << u"file:Name\nAnn\n"_qs << photo << QStringList { u"list.csv"_qs }
                              << true << u"a list being read; choose another name"_qs;
    QTest::newRow("a folder") << report << u"folder"_qs << photo << list << true << u"a folder"_qs;
    QTest::newRow("a file already there")
        << report << u"file:old"_qs << photo << list << false << u"already there; --force replaces it"_qs;
    QTest::newRow("a file the user let replace") << report << u"file:old"_qs << photo << list << true << QString();
    QTest::newRow("a new file") << report << QString() << photo << list << false << QString();
    // Said before the work, not once the photos are renamed.
    QTest::newRow("in a folder that is not there")
        << u"gone/report.csv"_qs << QString() << photo << list << true << u"its folder is not there"_qs;
    QTest::newRow("not of its kind") << u"report.txt"_qs << QString() << photo << list << true
                                     << u"not a .csv file; choose a name that ends in .csv"_qs;
    // Links, second names and pipes as POSIX systems make them (Windows's
    // links want rights a test does not have; its shortcuts end in .lnk).
#ifdef Q_OS_UNIX
    const QString link = u"a link; the tools never write through a link"_qs;
    QTest::newRow("a link to a photo") << report << u"link:IMG_0001.jpg"_qs << photo << list << true << link;
    QTest::newRow("a link to nothing") << report << u"link:gone.csv"_qs << photo << list << true << link;
    QTest::newRow("a link to a folder") << report << u"link:."_qs << photo << list << true << link;
    QTest::newRow("a second name of a loaded photo")
        << u"notes.csv"_qs << u"hardlink:IMG_0001.jpg"_qs << photo << list << true << u"a loaded photo"_qs;
    QTest::newRow("the list a link leads to")
        << u"list.csv"_qs << u"file:Name\nAnn\n"_qs << photo << QStringList { u"link:list.csv"_qs } << true
        << u"a list being read; choose another name"_qs;
    QTest::newRow("a pipe") << report << u"pipe"_qs << photo << list << true << u"not a regular file"_qs;
#endif
}

void TestOutputFile::targets()
{
    QFETCH(QString, target);
    QFETCH(QString, before);
    QFETCH(QStringList, photos);
    QFETCH(QStringList, lists);
    QFETCH(bool, replace);
    QFETCH(QString, why);
    OutputFixture f;
    const QString path = f.path(target);
    QVERIFY(Fixture::putAt(path, before));
    // A list named through a link: the file it leads to is the list.
    for (QString& list : lists) {
        if (list.startsWith(u"link:"_qs)) {
            QVERIFY(QFile::link(list.mid(5), f.path(u"list link.csv"_qs)));
            list = u"list link.csv"_qs;
        }
    }
    const auto inDir = [&](const QStringList& names) {
        QStringList paths;
        for (const QString& name : names)
            paths.append(f.path(name));
        return paths;
    };
    const QStringList namesBefore = f.names();
    const QByteArray targetBefore = f.bytesOf(target);

    const QString error = OutputFile::write(
        { path, u"csv"_qs, inDir(lists), inDir(photos), replace }, QByteArray("Old name,New name\r\n"));
    QCOMPARE(f.bytesOf(u"IMG_0001.jpg"_qs), QByteArray("photo"));
    QCOMPARE(f.bytesOf(u"list.txt"_qs), QByteArray("Ann\n"));
    // Nothing else is left in the folder: no temporary file, no file a link led to.
    QStringList namesAfter = namesBefore;
    if (why.isEmpty() && !namesAfter.contains(target)) {
        namesAfter.append(target);
        namesAfter.sort();
    }
    QCOMPARE(f.names(), namesAfter);
    if (!why.isEmpty()) {
        QCOMPARE(error, QDir::toNativeSeparators(path) + u": "_qs + why);
        QCOMPARE(f.bytesOf(target), targetBefore);
        if (before.startsWith(u"link:"_qs))
            QCOMPARE(QFileInfo(path).symLinkTarget(), QDir::cleanPath(f.path(before.mid(5))));
        return;
    }
    QCOMPARE(error, QString());
    QCOMPARE(f.bytesOf(target), QByteArray("Old name,New name\r\n"));
}

// A report or a sheet is never named as a photo, whatever image format.
void TestOutputFile::everyImageNameIsRefused()
{
    OutputFixture f;
    for (const QString& extension : ImageFormats::extensions()) {
        for (const QString& kind : { u"csv"_qs, u"pdf"_qs }) {
            const QString path = f.path(u"IMG_0001."_qs + extension.toUpper());
            QVERIFY(f.write(u"IMG_0001."_qs + extension.toUpper(), "photo"));
            const QString error = OutputFile::write({ path, kind, {}, {}, true }, QByteArray("text"));
            QVERIFY2(!error.isEmpty(), qPrintable(path));
            QCOMPARE(f.bytesOf(u"IMG_0001."_qs + extension.toUpper()), QByteArray("photo"));
        }
    }
}

// A link that another program puts at the target while the file is written
// is met before the file takes the name: the file it leads to stays as it
// was, and so does the link.
void TestOutputFile::aLinkPutThereWhileWritingIsMet()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows's links want rights a test does not have");
#endif
    OutputFixture f;
    const QString path = f.path(u"report.csv"_qs);
    const QString error = OutputFile::write({ path, u"csv"_qs, {}, {}, true }, [&](QIODevice& device) {
        device.write("Old name\r\n");
        return QFile::link(u"IMG_0001.jpg"_qs, path) ? QString() : u"no link made"_qs;
    });
    QCOMPARE(error, QDir::toNativeSeparators(path) + u": a link; the tools never write through a link"_qs);
    QCOMPARE(f.bytesOf(u"IMG_0001.jpg"_qs), QByteArray("photo"));
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(f.names(), (QStringList { u"IMG_0001.jpg"_qs, u"list.txt"_qs, u"report.csv"_qs }));
}

// Until the new file is whole, the one already there is as it was; a write
// that fails leaves it so, and leaves nothing beside it.
void TestOutputFile::aFailedWriteLeavesWhatWasThere()
{
    OutputFixture f;
    QVERIFY(f.write(u"report.csv"_qs, "old"));
    const QString path = f.path(u"report.csv"_qs);
    const QString error = OutputFile::write({ path, u"csv"_qs, {}, {}, true }, [&](QIODevice& device) {
        device.write("new");
        return f.bytesOf(u"report.csv"_qs) == "old" ? u"the page could not be painted"_qs : u"overwritten"_qs;
    });
    QCOMPARE(error, QDir::toNativeSeparators(path) + u": the page could not be painted"_qs);
    QCOMPARE(f.bytesOf(u"report.csv"_qs), QByteArray("old"));
    QCOMPARE(f.names(), (QStringList { u"IMG_0001.jpg"_qs, u"list.txt"_qs, u"report.csv"_qs }));
}

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
