#include "tools/CsvText.h"
#include "tools/EntryList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Comma-separated text both ways, and the lists cards and rosters are made from.
class TestCsv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldsReadBackAsWritten_data();
    void fieldsReadBackAsWritten();
    void quoting_data();
    void quoting();
    void defused_data();
    void defused();
    void parsing_data();
    void parsing();
    void textLists_data();
    void textLists();
    void csvLists_data();
    void csvLists();
    void listFiles_data();
    void listFiles();
    void listsOnlyFromFiles_data();
    void listsOnlyFromFiles();
    void likelyColumn_data();
    void likelyColumn();
};

void TestCsv::fieldsReadBackAsWritten_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::newRow("plain") << QStringList { u"IMG_0001.JPG"_qs, u"Smith Wedding"_qs };
    QTest::newRow("commas") << QStringList { u"a,b"_qs, u",,"_qs, u"x"_qs };
    QTest::newRow("quotes") << QStringList { u"say \"cheese\""_qs, u"\""_qs, u"\"\""_qs };
    QTest::newRow("line breaks") << QStringList { u"one\ntwo"_qs, u"three\r\nfour"_qs, u"\r"_qs };
    QTest::newRow("empty fields") << QStringList { QString(), QString(), u"z"_qs };
    QTest::newRow("non-ASCII") << QStringList { u"Zo\u00EB M\u00FCller"_qs, u"\u5C71\u7530, \u82B1\u5B50"_qs };
    QTest::newRow("all at once") << QStringList { u" ,\"\r\n\", "_qs, u"=1+2"_qs };
}

void TestCsv::fieldsReadBackAsWritten()
{
    QFETCH(QStringList, values);
    const QString text = CsvText::record(values) + CsvText::record(values);
    const CsvText::Parsed parsed = CsvText::parse(text);
    QVERIFY(parsed.ok());
    QCOMPARE(parsed.records, (QList<QStringList> { values, values }));
}

void TestCsv::quoting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << u"Table 4"_qs << u"Table 4"_qs;
    QTest::newRow("comma") << u"Smith, Ann"_qs << u"\"Smith, Ann\""_qs;
    QTest::newRow("quote") << u"6\" print"_qs << u"\"6\"\" print\""_qs;
    QTest::newRow("LF") << u"a\nb"_qs << u"\"a\nb\""_qs;
    QTest::newRow("CR") << u"a\rb"_qs << u"\"a\rb\""_qs;
    QTest::newRow("empty") << QString() << QString();
}

void TestCsv::quoting()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    QCOMPARE(CsvText::field(value), field);
}

void TestCsv::defused_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("=") << u"=HYPERLINK(\"x\")"_qs << u"'=HYPERLINK(\"x\")"_qs;
    QTest::newRow("+") << u"+49 30 1234"_qs << u"'+49 30 1234"_qs;
    QTest::newRow("-") << u"-2+3"_qs << u"'-2+3"_qs;
    QTest::newRow("@") << u"@SUM(A1)"_qs << u"'@SUM(A1)"_qs;
    QTest::newRow("tab") << u"\t=1"_qs << u"'\t=1"_qs;
    QTest::newRow("CR") << u"\r=1"_qs << u"'\r=1"_qs;
    QTest::newRow("inside is harmless") << u"Table =4"_qs << u"Table =4"_qs;
    QTest::newRow("plain") << u"IMG_0001.JPG"_qs << u"IMG_0001.JPG"_qs;
    QTest::newRow("empty") << QString() << QString();
}

void TestCsv::defused()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QCOMPARE(CsvText::defused(value), written);
}

void TestCsv::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<bool>("ok");
    QTest::newRow("LF ends records too") << u"a,b\nc,d\n"_qs
                                         << QList<QStringList> { { u"a"_qs, u"b"_qs }, { u"c"_qs, u"d"_qs } } << true;
    QTest::newRow("no final line end") << u"a,b\r\nc"_qs << QList<QStringList> { { u"a"_qs, u"b"_qs }, { u"c"_qs } }
                                       << true;
    QTest::newRow("empty line in between")
        << u"a\r\n\r\nb\r\n"_qs << QList<QStringList> { { u"a"_qs }, { QString() }, { u"b"_qs } } << true;
    QTest::newRow("trailing comma") << u"a,\r\n"_qs << QList<QStringList> { { u"a"_qs, QString() } } << true;
    QTest::newRow("quoted line break") << u"\"a\r\nb\",c"_qs << QList<QStringList> { { u"a\r\nb"_qs, u"c"_qs } }
                                       << true;
    QTest::newRow("quote left open") << u"a,\"b\r\n"_qs << QList<QStringList> {} << false;
    QTest::newRow("nothing") << QString() << QList<QStringList> {} << true;
}

void TestCsv::parsing()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, records);
    QFETCH(bool, ok);
    const CsvText::Parsed parsed = CsvText::parse(text);
    QCOMPARE(parsed.ok(), ok);
    QCOMPARE(parsed.records, records);
}

void TestCsv::textLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("LF") << u"Ann\nBen\n"_qs << QStringList { u"Ann"_qs, u"Ben"_qs };
    QTest::newRow("CRLF") << u"Ann\r\nBen\r\n"_qs << QStringList { u"Ann"_qs, u"Ben"_qs };
    QTest::newRow("CR") << u"Ann\rBen"_qs << QStringList { u"Ann"_qs, u"Ben"_qs };
    QTest::newRow("blank lines are none") << u"\n  \nAnn\n\t\n\nBen"_qs << QStringList { u"Ann"_qs, u"Ben"_qs };
    QTest::newRow("taken exactly") << u" Ann Lee ,x\n\"Ben\""_qs << QStringList { u" Ann Lee ,x"_qs, u"\"Ben\""_qs };
    QTest::newRow("repeats kept") << u"Ann\nAnn"_qs << QStringList { u"Ann"_qs, u"Ann"_qs };
}

void TestCsv::textLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QCOMPARE(EntryList::fromText(text), entries);
}

void TestCsv::csvLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("error");
    const QString pupils
        = u"Class,Name,Seat\r\n4B,\"Lee, Ann\",1\r\n4B,,2\r\n4C,Ben\r\n4C,\"Zo\u00EB\nM\u00FCller\",3\r\n"_qs;
    QTest::newRow("by header") << pupils << u"Name"_qs
                               << QStringList { u"Lee, Ann"_qs, u"Ben"_qs, u"Zo\u00EB\nM\u00FCller"_qs } << QString();
    QTest::newRow("header trimmed") << u" Name ,x\nAnn,1\n"_qs << u"Name"_qs << QStringList { u"Ann"_qs } << QString();
    QTest::newRow("short row has no cell")
        << pupils << u"Seat"_qs << QStringList { u"1"_qs, u"2"_qs, u"3"_qs } << QString();
    QTest::newRow("no such column") << pupils << u"Pupil"_qs << QStringList {}
                                    << u"no column \u201CPupil\u201D (the columns are Class, Name, Seat)"_qs;
    QTest::newRow("quote left open") << u"Name\n\"Ann\n"_qs << u"Name"_qs << QStringList {}
                                     << u"not comma-separated values: a quoted field is never closed"_qs;
}

void TestCsv::csvLists()
{
    QFETCH(QString, text);
    QFETCH(QString, column);
    QFETCH(QStringList, entries);
    QFETCH(QString, error);
    const EntryList::Result result = EntryList::fromCsv(text, column);
    QCOMPARE(result.entries, entries);
    QCOMPARE(result.error, error);
}

void TestCsv::listFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("error");
    QTest::newRow("UTF-8 with a byte order mark")
        << u"list.txt"_qs << QByteArray("\xEF\xBB\xBFZo\xC3\xAB\nBen\n") << QString()
        << QStringList { u"Zo\u00EB"_qs, u"Ben"_qs } << QString();
    QTest::newRow("CSV by column") << u"list.csv"_qs << QByteArray("Name\nAnn\n") << u"Name"_qs
                                   << QStringList { u"Ann"_qs } << QString();
    QTest::newRow("CSV needs a column") << u"list.CSV"_qs << QByteArray("Name,Class\nAnn,4\n") << QString()
                                        << QStringList {}
                                        << u"a CSV file needs a column (the columns are Name, Class)"_qs;
    QTest::newRow("not UTF-8") << u"list.txt"_qs << QByteArray("M\xFCller\n") << QString() << QStringList {}
                               << u"not UTF-8 text"_qs;
    QTest::newRow("no entries") << u"list.txt"_qs << QByteArray("\n \n") << QString() << QStringList {}
                                << u"no entries"_qs;
    QTest::newRow("missing") << QString() << QByteArray() << QString() << QStringList {}
                             << u"No such file or directory"_qs;
}

void TestCsv::listFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, column);
    QFETCH(QStringList, entries);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(name.isEmpty() ? u"gone.txt"_qs : name);
    if (!name.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const EntryList::Result result = EntryList::read(path, column);
    QCOMPARE(result.entries, entries);
    // Every error names the file first.
    QCOMPARE(result.error, error.isEmpty() ? QString() : path + u": "_qs + error);
}

void TestCsv::listsOnlyFromFiles_data()
{
    QTest::addColumn<QString>("path");
    // A device never ends, a pipe may wait for ever: neither is read.
#ifdef Q_OS_UNIX
    QTest::newRow("a device") << u"/dev/zero"_qs;
#endif
    QTest::newRow("a folder") << QDir::tempPath();
}

void TestCsv::listsOnlyFromFiles()
{
    QFETCH(QString, path);
    const EntryList::Result result = EntryList::read(path);
    QCOMPARE(result.entries, QStringList());
    QCOMPARE(result.error, QDir::toNativeSeparators(path) + u": not a regular file"_qs);
}

void TestCsv::likelyColumn_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("index");
    QTest::newRow("a name column") << QStringList { u"Seat"_qs, u"Pupil name"_qs, u"Name"_qs } << 1;
    QTest::newRow("any case") << QStringList { u"Class"_qs, u"NAME"_qs } << 1;
    QTest::newRow("none named") << QStringList { u"Class"_qs, u"Pupil"_qs } << 0;
    QTest::newRow("no columns") << QStringList {} << -1;
}

void TestCsv::likelyColumn()
{
    QFETCH(QStringList, columns);
    QFETCH(int, index);
    QCOMPARE(EntryList::likelyColumn(columns), index);
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
