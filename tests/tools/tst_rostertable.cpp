/*
 * Checks how bytes on disk become a roster, how a scanned code is cut down to the key that finds
 * its row, and how the key column and the caption are guessed. The tests that read files write
 * each row's bytes to a temporary directory and go through RosterFile::load, so decoding and
 * splitting are covered together. Keys and guesses are computed in memory, without a file. Rows
 * share no state, so one can be added or dropped alone.
 */
#include "tools/RosterCards.h"
#include "tools/RosterTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The row the roster gives a code: its cells joined with "|"; "-" for none.
QString rowFor(const LoadedRoster& roster, const QString& code)
{
    // The pointer is null when no row has the code. A key without fields gives an empty string
    // instead, so "-" keeps the two apart: in the plain list "Table 4" gives "" and "Table 9"
    // gives "-".
    const QStringList* row = roster.fields->rowOf(code);
    return row ? row->join(u'|') : u"-"_qs;
}

} // namespace

// Rosters as schools keep them, read from real files: the delimiter, the
// byte order mark, quotes, keys left empty or given twice; codes keyed by a
// part of them; and the key column guessed from the codes read.
class TestRosterTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test takes a slot ending in _data as the table for the slot without that ending and runs
    // the latter once per row, so the two names must match.
    void readsRosterFiles_data();
    void readsRosterFiles();
    void refusesWhatIsNoRoster_data();
    void refusesWhatIsNoRoster();
    void keysOfStructuredCodes_data();
    void keysOfStructuredCodes();
    void guessesTheKey_data();
    void guessesTheKey();
    void guessesWhatCardsPrint_data();
    void guessesWhatCardsPrint();
};

void TestRosterTable::readsRosterFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QStringList>("columns");
    // The keys in file order, without the empty and the repeated ones.
    QTest::addColumn<QStringList>("entries");
    // Code, then the row it finds ("-" for none).
    QTest::addColumn<QStringList>("lookups");
    // What a load that succeeded still has to tell; empty when there is nothing to say.
    QTest::addColumn<QString>("notice");

    // Shared by the first three rows: comma, semicolon and tab must all give the same four
    // columns.
    const QStringList header { u"ID"_qs, u"First"_qs, u"Last"_qs, u"Class"_qs };
    QTest::newRow("comma") << u"pupils.csv"_qs << QByteArray("ID,First,Last,Class\r\n10234,Anna,Smith,5B\r\n")
                           << u"ID"_qs << header << QStringList { u"10234"_qs }
                           << QStringList { u"10234"_qs, u"10234|Anna|Smith|5B"_qs } << QString();
    // The comma in "Smith, Jr" stays in its cell: a reader that split at both signs would find
    // five cells under four headers.
    QTest::newRow("semicolon, as spreadsheets write it in much of Europe")
        << u"pupils.csv"_qs << QByteArray("ID;First;Last;Class\n10234;Anna;Smith, Jr;5B\n") << u"ID"_qs << header
        << QStringList { u"10234"_qs } << QStringList { u"10234"_qs, u"10234|Anna|Smith, Jr|5B"_qs } << QString();
    QTest::newRow("tab") << u"pupils.tsv"_qs << QByteArray("ID\tFirst\tLast\tClass\n10234\tAnna\tSmith\t5B\n")
                         << u"ID"_qs << header << QStringList { u"10234"_qs }
                         << QStringList { u"10234"_qs, u"10234|Anna|Smith|5B"_qs } << QString();
    QTest::newRow("tab in a text file") << u"INDEX.TXT"_qs << QByteArray("ID\tFirst\n7\tBen\n") << u"ID"_qs
                                        << QStringList { u"ID"_qs, u"First"_qs } << QStringList { u"7"_qs }
                                        << QStringList { u"7"_qs, u"7|Ben"_qs } << QString();
    // With the mark left in, the first column would not be called "ID" and the key column would
    // not be found. A hex escape takes in every hex digit after it, so "\xBF" may be followed by
    // "I" but not directly by a letter from A to F.
    QTest::newRow("byte order mark") << u"pupils.csv"_qs << QByteArray("\xEF\xBB\xBFID,First\n1,Zo\xC3\xAB\n")
                                     << u"ID"_qs << QStringList { u"ID"_qs, u"First"_qs } << QStringList { u"1"_qs }
                                     << QStringList { u"1"_qs, u"1|Zo\u00EB"_qs } << QString();
    // A doubled quote stands for one, and the line break stays inside its cell. The comma that
    // ends Ben's line makes an empty third cell, hence "2|Ben|".
    QTest::newRow("quoted cells with the delimiter, quotes and line breaks")
        << u"pupils.csv"_qs << QByteArray("ID,Name,Note\n1,\"Smith, Anna\",\"says \"\"hi\"\"\nand bye\"\n2,Ben,\n")
        << u"ID"_qs << QStringList { u"ID"_qs, u"Name"_qs, u"Note"_qs } << QStringList { u"1"_qs, u"2"_qs }
        << QStringList { u"1"_qs, u"1|Smith, Anna|says \"hi\"\nand bye"_qs, u"2"_qs, u"2|Ben|"_qs } << QString();
    // Rows count from 1 with the header as row 1, so ",Nobody" is row 3. White space alone is an
    // empty key, and the first of two equal keys wins. The last line has nothing in any cell and
    // is not counted: 3 rows are left out, not 4.
    QTest::newRow("keys left empty and given twice, named by their row")
        << u"pupils.csv"_qs << QByteArray("ID,First\n1,Ann\n,Nobody\n  ,Blank\n1,Again\n2,Ben\n,,\n") << u"ID"_qs
        << QStringList { u"ID"_qs, u"First"_qs } << QStringList { u"1"_qs, u"2"_qs }
        << QStringList { u"1"_qs, u"1|Ann"_qs, u"2"_qs, u"2|Ben"_qs }
        << u"3 rows left out: row 3 (no ID), row 4 (no ID), row 5 (1 again)"_qs;
    // The file spells the letter as u and a combining mark, the lookup as one character, and they
    // still match. The entry is trimmed but keeps the file's spelling, while the row keeps its
    // spaces too.
    QTest::newRow("keys match whatever their white space and Unicode form")
        << u"pupils.csv"_qs << QByteArray("Name,Class\n  Mu\xCC\x88ller \n") << u"Name"_qs
        << QStringList { u"Name"_qs, u"Class"_qs } << QStringList { u"Mu\u0308ller"_qs }
        << QStringList { u"M\u00FCller"_qs, u"  Mu\u0308ller |"_qs } << QString();
    // The header sets the width: a record of two cells is filled up to three, one of five is cut
    // to three, and neither gets a notice.
    QTest::newRow("short and long records")
        << u"pupils.csv"_qs << QByteArray("ID,First,Last\n1,Ann\n2,Ben,Cole,x,y\n") << u"ID"_qs
        << QStringList { u"ID"_qs, u"First"_qs, u"Last"_qs } << QStringList { u"1"_qs, u"2"_qs }
        << QStringList { u"1"_qs, u"1|Ann|"_qs, u"2"_qs, u"2|Ben|Cole"_qs } << QString();
    // The first record after the header is row 2. It keeps its key and its cell, with the quote as
    // plain text.
    QTest::newRow("a quote that never closes costs its row, not the file")
        << u"pupils.csv"_qs << QByteArray("ID,Height\n1,5'11\"\n2,6'0\n3,5'2\n") << u"ID"_qs
        << QStringList { u"ID"_qs, u"Height"_qs } << QStringList { u"1"_qs, u"2"_qs, u"3"_qs }
        << QStringList { u"2"_qs, u"2|6'0"_qs, u"1"_qs, u"1|5'11\""_qs }
        << u"a quote in row 2 never closes, so the quotes from there on are read as text"_qs;
    // The made-up name counts columns from 1, so the second one is "Column 2".
    QTest::newRow("a header cell left empty")
        << u"pupils.csv"_qs << QByteArray("ID,,Class\n1,x,5B\n") << u"ID"_qs
        << QStringList { u"ID"_qs, u"Column 2"_qs, u"Class"_qs } << QStringList { u"1"_qs }
        << QStringList { u"1"_qs, u"1|x|5B"_qs } << QString();
    // Without a header the first line is already a key. The blank line is no entry but still
    // counts, which puts the second "Table 4" in row 4.
    QTest::newRow("a plain list: one key a line, no fields")
        << u"pupils.txt"_qs << QByteArray("Smith Wedding\r\n\r\nTable 4\nTable 4\n") << QString() << QStringList {}
        << QStringList { u"Smith Wedding"_qs, u"Table 4"_qs }
        << QStringList { u"Table 4"_qs, QString(), u"Table 9"_qs, u"-"_qs }
        << u"1 row left out: row 4 (Table 4 again)"_qs;
}

void TestRosterTable::readsRosterFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, keyColumn);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, lookups);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    // Opened without the Text flag, so that "\n" and "\r\n" reach the disk as the row gives them
    // on every platform.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closing flushes the buffer; load opens the file by name and must find all of it.
    file.close();

    const RosterFile::Result read = RosterFile::load({ file.fileName(), keyColumn, {} });
    // A failed check returns from the test here, so the roster below is used only after a load
    // that succeeded.
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.roster->columns, columns);
    QCOMPARE(read.roster->entries, entries);
    QCOMPARE(read.roster->notice, notice);
    // The list holds pairs: four strings give i = 0 and i = 2.
    for (qsizetype i = 0; i + 1 < lookups.size(); i += 2)
        QCOMPARE(rowFor(*read.roster, lookups[i]), lookups[i + 1]);
}

void TestRosterTable::refusesWhatIsNoRoster_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("keyColumn");
    // Without the path before it, which is known only once the temporary directory exists.
    QTest::addColumn<QString>("error");

    QTest::newRow("no such column") << u"p.csv"_qs << QByteArray("ID,First\n1,Ann\n") << u"Pupil"_qs
                                    << u"no column \u201CPupil\u201D (the columns are ID, First)"_qs;
    // An empty key column is right for the plain list above, but an error for text with columns.
    QTest::newRow("no key column chosen") << u"p.csv"_qs << QByteArray("ID,First\n1,Ann\n") << QString()
                                          << u"a table needs its key column (the columns are ID, First)"_qs;
    // In UTF-8 the byte EB opens a sequence of three, and a line break cannot continue it.
    QTest::newRow("not UTF-8") << u"p.csv"_qs << QByteArray("ID,First\n1,Zo\xEB\n") << u"ID"_qs << u"not UTF-8 text"_qs;
    QTest::newRow("a header and nothing else")
        << u"p.csv"_qs << QByteArray("ID,First\n") << u"ID"_qs << u"no entries"_qs;
    // Rows left out for their keys do not count as entries, so this ends like a header alone.
    QTest::newRow("every key empty") << u"p.csv"_qs << QByteArray("ID,First\n,Ann\n") << u"ID"_qs << u"no entries"_qs;
}

void TestRosterTable::refusesWhatIsNoRoster()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, keyColumn);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const RosterFile::Result read = RosterFile::load({ file.fileName(), keyColumn, {} });
    QVERIFY(!read.ok());
    QCOMPARE(read.error, file.fileName() + u": "_qs + error);
}

void TestRosterTable::keysOfStructuredCodes_data()
{
    QTest::addColumn<QString>("code");
    // Held as an int, which QTest can carry without registering the enum; the test casts it back.
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("key");

    using Part = CodeKeyRule::Part;
    QTest::newRow("whole") << u" 10234|Anna Smith "_qs << int(Part::Whole) << QString() << u"10234|Anna Smith"_qs;
    // Cut at the first bar, then trimmed, so the space before the bar is not part of the key.
    QTest::newRow("first part") << u"10234 | Anna Smith|5B"_qs << int(Part::FirstPart) << QString() << u"10234"_qs;
    QTest::newRow("first part of a code without one")
        << u"10234"_qs << int(Part::FirstPart) << QString() << u"10234"_qs;
    // An empty first part gives no key; "Anna" does not step in for it.
    QTest::newRow("empty first part") << u"|Anna"_qs << int(Part::FirstPart) << QString() << QString();
    QTest::newRow("a link's parameter") << u"https://school.example/p?id=10234&t=x"_qs << int(Part::QueryParameter)
                                        << u"id"_qs << u"10234"_qs;
    QTest::newRow("the parameter in another case")
        << u"https://school.example/p?ID=10234"_qs << int(Part::QueryParameter) << u"id"_qs << u"10234"_qs;
    QTest::newRow("an encoded parameter")
        << u"https://s.example/?name=Zo%C3%AB%20M"_qs << int(Part::QueryParameter) << u"name"_qs << u"Zo\u00EB M"_qs;
    // Parameter names are compared whole: "pid=10234" contains "id=10234" but is no match.
    QTest::newRow("a link without the parameter")
        << u"https://school.example/p?pid=10234"_qs << int(Part::QueryParameter) << u"id"_qs << QString();
    // Only a link can lack the parameter. A code that is no link falls back to its whole text.
    QTest::newRow("a plain code is its own key") << u"10234"_qs << int(Part::QueryParameter) << u"id"_qs << u"10234"_qs;
}

void TestRosterTable::keysOfStructuredCodes()
{
    QFETCH(QString, code);
    QFETCH(int, part);
    QFETCH(QString, parameter);
    QFETCH(QString, key);
    CodeKeyRule rule;
    rule.part = CodeKeyRule::Part(part);
    rule.parameter = parameter;
    QCOMPARE(CodeKey::of(code, rule), key);
}

void TestRosterTable::guessesTheKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    // Counted from 0, so 1 is "Pupil ID" in the table below.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("parameter");

    using Part = CodeKeyRule::Part;
    const QString pupils = u"First,Pupil ID,Class\nAnna,10234,5B\nBen,10240,5B\n"_qs;
    QTest::newRow("by the codes read") << pupils << QStringList { u"10240"_qs, u"10234"_qs } << 1 << int(Part::Whole)
                                       << QString();
    QTest::newRow("by their first part") << pupils << QStringList { u"10234|Anna"_qs } << 1 << int(Part::FirstPart)
                                         << QString();
    // Both parameters hold a value from the table, but "5B" stands in both pupils' rows while
    // "10234" belongs to Anna alone, so "sid" is expected.
    QTest::newRow("by a link's parameter") << pupils << QStringList { u"https://s.example/c?sid=10234&pid=5B"_qs } << 1
                                           << int(Part::QueryParameter) << u"sid"_qs;
    // The codes outweigh the headers: "Ben" leads to column 0 although "Pupil ID" is there.
    QTest::newRow("a name on a card") << pupils << QStringList { u"Ben"_qs } << 0 << int(Part::Whole) << QString();
    QTest::newRow("no codes: a column named as an identifier")
        << pupils << QStringList {} << 1 << int(Part::Whole) << QString();
    QTest::newRow("no codes, no identifier: the first")
        << u"First,Class\nAnna,5B\n"_qs << QStringList {} << 0 << int(Part::Whole) << QString();
}

void TestRosterTable::guessesTheKey()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    QFETCH(int, column);
    QFETCH(int, part);
    QFETCH(QString, parameter);
    const RosterFile::Guess guess = RosterFile::likelyKey(RosterFile::parse(text, true), codes);
    QCOMPARE(guess.column, column);
    QCOMPARE(int(guess.rule.part), part);
    QCOMPARE(guess.rule.parameter, parameter);
}

void TestRosterTable::guessesWhatCardsPrint_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    // The no-break space ties the dot to the class, so a line can break before the dot but not
    // after it. The key column stays out of the caption.
    QTest::newRow("first, last, class") << QStringList { u"ID"_qs, u"First name"_qs, u"Last name"_qs,
        u"Class"_qs } << u"ID"_qs << u"{roster:First name} {roster:Last name} \u00B7\u00A0{roster:Class}"_qs;
    QTest::newRow("a name and a form") << QStringList { u"Pupil ID"_qs, u"Name"_qs, u"Form"_qs } << u"Pupil ID"_qs
                                       << u"{roster:Name} \u00B7\u00A0{roster:Form}"_qs;
    QTest::newRow("German headers") << QStringList { u"Nr"_qs, u"Vorname"_qs, u"Nachname"_qs, u"Klasse"_qs } << u"Nr"_qs
                                    << u"{roster:Vorname} {roster:Nachname} \u00B7\u00A0{roster:Klasse}"_qs;
    // With the name taken as the key, a seat alone makes no caption.
    QTest::newRow("the key is never printed twice")
        << QStringList { u"Name"_qs, u"Seat"_qs } << u"Name"_qs << QString();
}

void TestRosterTable::guessesWhatCardsPrint()
{
    QFETCH(QStringList, columns);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QCOMPARE(RosterCards::likelyCaption(columns, key), caption);
}

// Nothing here draws, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestRosterTable)
#include "tst_rostertable.moc"
