#include "tools/CsvText.h"
#include "words/RenameReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

UIFile handled(const QString& name, const QString& qr, const QString& source)
{
    UIFile file(u"/shoot/"_qs + name);
    file.outcome.processed = true;
    file.outcome.qr = qr;
    file.outcome.source = source;
    return file;
}

} // namespace

// The rename report: one row a file as the window tells it, RFC 4180 quoting
// that reads back to the very values, no cell a spreadsheet would compute,
// and nothing written but the one file.
class TestRenameReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rows_data();
    void rows();
    void valuesReadBack_data();
    void valuesReadBack();
    void bytesAsWritten();
    void rosterFields();
    void writesOnlyTheReport();
    void refusals_data();
    void refusals();
};

void TestRenameReport::rows_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("row");

    QTest::newRow("renamed") << u"renamed"_qs
                             << QStringList { u"IMG_2.JPG"_qs, u"Ann IMG_2.JPG"_qs, u"Ann"_qs, u"IMG_1.JPG"_qs,
                                    u"renamed"_qs, QString(), u"/shoot"_qs };
    QTest::newRow("would be renamed") << u"dry"_qs
                                      << QStringList { u"IMG_2.JPG"_qs, u"Ann IMG_2.JPG"_qs, u"Ann"_qs, u"IMG_1.JPG"_qs,
                                             u"would be renamed"_qs, QString(), u"/shoot"_qs };
    QTest::newRow("unchanged") << u"unchanged"_qs
                               << QStringList { u"IMG_2.JPG"_qs, QString(), QString(), QString(), u"unchanged"_qs,
                                      u"Before the first code"_qs, u"/shoot"_qs };
    QTest::newRow("would fail") << u"failed"_qs
                                << QStringList { u"IMG_2.JPG"_qs, QString(), u"Ann"_qs, u"IMG_1.JPG"_qs, u"failed"_qs,
                                       u"Rename would fail: The file is in use."_qs, u"/shoot"_qs };
    QTest::newRow("not handled") << u"none"_qs
                                 << QStringList { u"IMG_2.JPG"_qs, QString(), QString(), QString(), u"not handled"_qs,
                                        QString(), u"/shoot"_qs };
}

void TestRenameReport::rows()
{
    QFETCH(QString, status);
    QFETCH(QStringList, row);
    UIFile file(u"/shoot/IMG_2.JPG"_qs);
    if (status == u"renamed" || status == u"dry") {
        file = handled(u"IMG_2.JPG"_qs, u"Ann"_qs, u"IMG_1.JPG"_qs);
        file.setNewPath(u"/shoot/Ann IMG_2.JPG"_qs);
        file.outcome.wasDryRun = status == u"dry";
    } else if (status == u"unchanged") {
        file = handled(u"IMG_2.JPG"_qs, {}, {});
        file.outcome.reason = { Reason::Kind::BeforeFirstCode, {} };
    } else if (status == u"failed") {
        file = handled(u"IMG_2.JPG"_qs, u"Ann"_qs, u"IMG_1.JPG"_qs);
        file.outcome.wasDryRun = true;
        file.outcome.reason = { Reason::Kind::RenameFailed, u"The file is in use."_qs };
    }
    QStringList expected = row;
    expected.last() = QDir::toNativeSeparators(expected.last());
    QCOMPARE(RenameReport::rowOf(file), expected);
}

void TestRenameReport::valuesReadBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cell");
    QTest::newRow("comma") << u"Lee, Ann"_qs << u"Lee, Ann"_qs;
    QTest::newRow("quotes") << u"\"Ann\" Lee"_qs << u"\"Ann\" Lee"_qs;
    QTest::newRow("line break") << u"Table 4\nMornings"_qs << u"Table 4\nMornings"_qs;
    QTest::newRow("CRLF") << u"Table 4\r\nMornings"_qs << u"Table 4\r\nMornings"_qs;
    QTest::newRow("all of them") << u"a,\"b\"\r\nc,"_qs << u"a,\"b\"\r\nc,"_qs;
    QTest::newRow("non-ASCII") << u"Zo\u00EB \u5C71\u7530"_qs << u"Zo\u00EB \u5C71\u7530"_qs;
    // Every kind of formula is in tst_csv; here one, through the whole report.
    QTest::newRow("formula") << u"=HYPERLINK(\"x\",\"y\")"_qs << u"'=HYPERLINK(\"x\",\"y\")"_qs;
}

void TestRenameReport::valuesReadBack()
{
    QFETCH(QString, value);
    QFETCH(QString, cell);
    UIFile file = handled(u"IMG_2.JPG"_qs, value, value);
    file.setNewPath(u"/shoot/"_qs + value + u" IMG_2.JPG"_qs);
    const QByteArray bytes = RenameReport::csvOf({ handled(u"IMG_1.JPG"_qs, {}, {}), file });
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const CsvText::Parsed parsed = CsvText::parse(QString::fromUtf8(bytes.mid(3)));
    QVERIFY(parsed.ok());
    QCOMPARE(parsed.records.size(), 3);
    QCOMPARE(parsed.records[0], RenameReport::header());
    QCOMPARE(parsed.records[2][2], cell);
    QCOMPARE(parsed.records[2][3], cell);
    // The new name starts with the value too, and is defused as a whole.
    QCOMPARE(parsed.records[2][1], CsvText::defused(value + u" IMG_2.JPG"_qs));
    QCOMPARE(parsed.records[2].size(), 7);
}

void TestRenameReport::bytesAsWritten()
{
    UIFile file = handled(u"IMG_2.JPG"_qs, u"Lee, \"Ann\"\nB"_qs, u"IMG_1.JPG"_qs);
    file.setNewPath(u"/shoot/Lee, _Ann_ B IMG_2.JPG"_qs);
    const QByteArray expected = "\xEF\xBB\xBF"
                                "Old name,New name,QR value,Value from,Status,Reason,Folder\r\n"
                                "IMG_2.JPG,\"Lee, _Ann_ B IMG_2.JPG\",\"Lee, \"\"Ann\"\"\nB\",IMG_1.JPG,renamed,,"
        + QDir::toNativeSeparators(u"/shoot"_qs).toUtf8() + "\r\n";
    QCOMPARE(RenameReport::csvOf({ file }), expected);
}

// With a roster, each row carries its value's roster row: the cells as the
// roster writes them, defused like every cell, empty for a value without one.
void TestRenameReport::rosterFields()
{
    const RosterFields roster({ u"ID"_qs, u"Last"_qs, u"Class"_qs },
        { { u"10234"_qs, { u"10234"_qs, u"Smith, \"Jr\""_qs, u"5/B"_qs } },
            { u"10240"_qs, { u"10240"_qs, u"=Cole"_qs, u"5B"_qs } } },
        { CodeKeyRule::Part::FirstPart, {} });
    UIFile anna = handled(u"IMG_2.JPG"_qs, u"10234|Anna"_qs, u"IMG_1.JPG"_qs);
    anna.setNewPath(u"/shoot/5_B/Smith, _Jr__001.JPG"_qs);
    const QList<UIFile> files { handled(u"IMG_1.JPG"_qs, {}, {}), anna,
        handled(u"IMG_3.JPG"_qs, u"10240"_qs, u"IMG_3.JPG"_qs),
        handled(u"IMG_4.JPG"_qs, u"99999"_qs, u"IMG_4.JPG"_qs) };
    const CsvText::Parsed parsed = CsvText::parse(QString::fromUtf8(RenameReport::csvOf(files, &roster).mid(3)));
    QVERIFY(parsed.ok());
    QCOMPARE(parsed.records[0], RenameReport::header() + roster.columns());
    QList<QStringList> fields;
    for (const QStringList& record : parsed.records.mid(1))
        fields.append(record.mid(RenameReport::header().size()));
    QCOMPARE(fields,
        (QList<QStringList> { { QString(), QString(), QString() }, { u"10234"_qs, u"Smith, \"Jr\""_qs, u"5/B"_qs },
            { u"10240"_qs, u"'=Cole"_qs, u"5B"_qs }, { QString(), QString(), QString() } }));
    // Without a roster, the report as it always was.
    QCOMPARE(RenameReport::csvOf(files, nullptr), RenameReport::csvOf(files));
    QCOMPARE(CsvText::parse(QString::fromUtf8(RenameReport::csvOf(files).mid(3))).records[0].size(), 7);
}

void TestRenameReport::writesOnlyTheReport()
{
    QTemporaryDir dir;
    QFile photo(dir.filePath(u"IMG_1.JPG"_qs));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.write("photo");
    photo.close();
    const QString path = dir.filePath(u"report.csv"_qs);
    QCOMPARE(RenameReport::write({ path }, { handled(u"IMG_1.JPG"_qs, u"Ann"_qs, u"IMG_1.JPG"_qs) }), QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList { u"IMG_1.JPG"_qs, u"report.csv"_qs }));
    QFile report(path);
    QVERIFY(report.open(QIODevice::ReadOnly));
    QCOMPARE(report.readAll(), RenameReport::csvOf({ handled(u"IMG_1.JPG"_qs, u"Ann"_qs, u"IMG_1.JPG"_qs) }));
}

void TestRenameReport::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    QTest::newRow("a photo's name") << u"IMG_1.JPG"_qs << u"not a .csv file; choose a name that ends in .csv"_qs;
    QTest::newRow("no folder there") << u"gone/report.csv"_qs << QString();
}

void TestRenameReport::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QFile photo(dir.filePath(u"IMG_1.JPG"_qs));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.write("photo");
    photo.close();
    const QString path = dir.filePath(name);
    const QString error = RenameReport::write({ path }, { handled(u"IMG_1.JPG"_qs, u"Ann"_qs, u"IMG_1.JPG"_qs) });
    QVERIFY2(error.startsWith(QDir::toNativeSeparators(path) + u": "_qs), qPrintable(error));
    if (!why.isEmpty()) QVERIFY(error.endsWith(why));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { u"IMG_1.JPG"_qs });
    QVERIFY(photo.open(QIODevice::ReadOnly));
    QCOMPARE(photo.readAll(), QByteArray("photo"));
}

QTEST_GUILESS_MAIN(TestRenameReport)
#include "tst_renamereport.moc"
