/*
 * Checks, as tables of rows, how the new name of a photo is built from a format, a value, roster
 * fields and a copy number, without touching the disk. QrText trims and cleans a raw answer;
 * NewName then fills the tokens of the format, adds the photo's extension and shortens the value
 * where the name would grow too long. FormatTokens reads a format without filling it, and
 * NewPathRule holds the steps for copy numbers, length limits and names that Windows reserves.
 * Values are cleaned before they are filled in, so a slash typed in the format makes a folder
 * while one in a value becomes an underscore.
 */
#include "files/UIFile.h"
#include "rename/FormatTokens.h"
#include "rename/NewPathRule.h"
#include "rename/QrText.h"

#include <QDir>
#include <QTest>

// name in folder, as the application holds paths on this system: loading
// gives them with the native separator. A separator inside name stays.
static QString at(const QString& folder, const QString& name)
{
    // Only the folder and the slash after it are converted. An empty name gives the folder with
    // its closing separator, "/photos/", whose 8 characters are what mid(8) skips further down.
    return QDir::toNativeSeparators(folder + u'/') + name;
}

class TestNewPathRule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void appliesTheRule_data();
    void appliesTheRule();
    void fillsRosterFieldsAndCounters_data();
    void fillsRosterFieldsAndCounters();
    void findsTokens_data();
    void findsTokens();
    void trimsAnswers_data();
    void trimsAnswers();
    void cleansQrText_data();
    void cleansQrText();
    void cleanedValueStaysInItsFolder_data();
    void cleanedValueStaysInItsFolder();
    void keepsNamesWithinLimits_data();
    void keepsNamesWithinLimits();
    void shortensTheValueButNeverDropsIt_data();
    void shortensTheValueButNeverDropsIt();
    void numbersCopies_data();
    void numbersCopies();
    void avoidsWindowsReservedNames_data();
    void avoidsWindowsReservedNames();
};

void TestNewPathRule::appliesTheRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("qr");
    QTest::addColumn<QString>("newPath");

    const QString photo = at(u"/photos"_qs, u"IMG_0042.JPG"_qs);
    const QString box = u"Box 17"_qs;
    QTest::newRow("qr and file name") << photo << u"{qr} {file-name}"_qs << box
                                      << at(u"/photos"_qs, u"Box 17 IMG_0042.JPG"_qs);
    QTest::newRow("qr and file number") << photo << u"{qr}-{file-number}"_qs << box
                                        << at(u"/photos"_qs, u"Box 17-0042.JPG"_qs);
    // The extension is compared without regard to case, so ".jpg" counts as the photo's ".JPG" and
    // is kept as typed.
    QTest::newRow("extension already there, other case")
        << photo << u"{qr}.jpg"_qs << box << at(u"/photos"_qs, u"Box 17.jpg"_qs);
    QTest::newRow("qr twice") << photo << u"{qr} {qr}"_qs << box << at(u"/photos"_qs, u"Box 17 Box 17.JPG"_qs);
    QTest::newRow("number first") << photo << u"{file-number} {qr}"_qs << box
                                  << at(u"/photos"_qs, u"0042 Box 17.JPG"_qs);
    QTest::newRow("no extension") << at(u"/photos"_qs, u"scan"_qs) << u"{qr} {file-name}"_qs << box
                                  << at(u"/photos"_qs, u"Box 17 scan"_qs);
    // A dot at the very start of a file's name does not begin an extension, so nothing is added at
    // the end.
    QTest::newRow("hidden file has no extension")
        << at(u"/photos"_qs, u".hidden"_qs) << u"{qr} {file-name}"_qs << box << at(u"/photos"_qs, u"Box 17 .hidden"_qs);
    QTest::newRow("other extension gets the file's")
        << photo << u"{qr}.png"_qs << box << at(u"/photos"_qs, u"Box 17.png.JPG"_qs);
    QTest::newRow("no digits, empty number")
        << at(u"/p"_qs, u"scan.jpg"_qs) << u"{qr}-{file-number}"_qs << box << at(u"/p"_qs, u"Box 17-.jpg"_qs);
    QTest::newRow("upper-case token is text") << photo << u"{QR}"_qs << box << at(u"/photos"_qs, u"{QR}.JPG"_qs);
    // Nothing but ".JPG" would be left, a hidden file without a name, so an underscore goes in
    // front.
    QTest::newRow("empty format keeps the extension visible")
        << photo << QString() << box << at(u"/photos"_qs, u"_.JPG"_qs);
    QTest::newRow("leading dot of the format") << photo << u".{qr}"_qs << box << at(u"/photos"_qs, u"_Box 17.JPG"_qs);
    QTest::newRow("leading space of the format") << photo << u" {qr}"_qs << box << at(u"/photos"_qs, u"_Box 17.JPG"_qs);
    // The first character is judged once the tokens are filled: ".hidden Box 17" loses its dot,
    // while ".hidden" at the end of a name, as above, keeps it.
    QTest::newRow("leading dot of a hidden file's name")
        << at(u"/photos"_qs, u".hidden"_qs) << u"{file-name} {qr}"_qs << box << at(u"/photos"_qs, u"_hidden Box 17"_qs);
    // {qr} is filled first, so the other tokens inside the value are filled by the steps that
    // follow. A {qr} inside the value comes too late and stays as text.
    QTest::newRow("value expands later formatters") << photo << u"{qr}"_qs << u"{file-name}+{file-number}+{qr}"_qs
                                                    << at(u"/photos"_qs, u"IMG_0042+0042+{qr}.JPG"_qs);
    // {file-number} is filled after {file-name}. The number of this file is 7, so
    // "a{file-number}7" becomes "a77".
    QTest::newRow("file name expands file number") << at(u"/p"_qs, u"a{file-number}7.jpg"_qs) << u"{qr} {file-name}"_qs
                                                   << box << at(u"/p"_qs, u"Box 17 a77.jpg"_qs);
    QTest::newRow("format is kept as typed")
        << photo << u"sorted/{qr}"_qs << box << at(u"/photos"_qs, u"sorted/Box 17.JPG"_qs);
}

void TestNewPathRule::appliesTheRule()
{
    QFETCH(QString, path);
    QFETCH(QString, format);
    QFETCH(QString, qr);
    QFETCH(QString, newPath);

    const UIFile file(path);
    QCOMPARE(NewName(format, qr, file).path(), newPath);
}

// Fields as the run hands them over: each cleaned as a QR value is.
static QHash<QString, QString> fieldsOf(const QStringList& pairs)
{
    // Steps through column and cell in pairs; a last column without a cell is left out. Only the
    // cell is cleaned, the column name stays as it is.
    QHash<QString, QString> fields;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        fields.insert(pairs[i], QrText::cleaned(pairs[i + 1]));
    return fields;
}

void TestNewPathRule::fillsRosterFieldsAndCounters_data()
{
    QTest::addColumn<QString>("format");
    // Column, then its cell.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("copy");
    QTest::addColumn<QString>("nameInFolder");

    const QStringList anna { u"First"_qs, u"Anna"_qs, u"Last"_qs, u"Smith"_qs, u"Class"_qs, u"5B"_qs };
    QTest::newRow("fields and a counter")
        << u"{roster:Last}_{roster:First}_{seq:3}"_qs << anna << 1 << u"Smith_Anna_001.JPG"_qs;
    QTest::newRow("the counter numbers the copies")
        << u"{roster:Last}_{roster:First}_{seq:3}"_qs << anna << 12 << u"Smith_Anna_012.JPG"_qs;
    // The width is a minimum: {seq:3} pads copy 12 to 012, while {seq:2} leaves copy 100 its three
    // digits.
    QTest::newRow("past its width") << u"{roster:Last}_{seq:2}"_qs << anna << 100 << u"Smith_100.JPG"_qs;
    QTest::newRow("no width") << u"{roster:Last} {seq}"_qs << anna << 7 << u"Smith 7.JPG"_qs;
    QTest::newRow("a folder per class") << u"{roster:Class}/{roster:Last}_{roster:First}_{seq:3}"_qs << anna << 2
                                        << u"5B/Smith_Anna_002.JPG"_qs;
    // A counter already keeps copies apart. Without one, the second copy needs " (2)" before its
    // extension, or it would get the first one's name.
    QTest::newRow("without a counter, copies get their number")
        << u"{roster:Last} {roster:First}"_qs << anna << 2 << u"Smith Anna (2).JPG"_qs;
    QTest::newRow("with the value and the file's number")
        << u"{roster:Class}/{roster:Last} {roster:First} {file-number}"_qs << anna << 1 << u"5B/Smith Anna 0042.JPG"_qs;
    QTest::newRow("a slash in a field stays in its name")
        << u"{roster:Class}/{roster:Last}"_qs << QStringList { u"Class"_qs, u"5/6"_qs, u"Last"_qs, u"A/B"_qs } << 1
        << u"5_6/A_B.JPG"_qs;
    // Cleaning turns ".." into "_" and each slash of "/etc/x" into "_", so the only separator left
    // is the one typed in the format.
    QTest::newRow("a field that steps out stays inside")
        << u"{roster:Class}/{roster:Last}"_qs << QStringList { u"Class"_qs, u".."_qs, u"Last"_qs, u"/etc/x"_qs } << 1
        << u"_/_etc_x.JPG"_qs;
    QTest::newRow("non-ASCII fields") << u"{roster:Last}_{roster:First}"_qs
                                      << QStringList { u"Last"_qs, u"Müller-山田"_qs, u"First"_qs, u"Zoë"_qs } << 1
                                      << u"Müller-山田_Zoë.JPG"_qs;
    QTest::newRow("a column name with spaces")
        << u"{roster:Home Room}"_qs << QStringList { u"Home Room"_qs, u"201"_qs } << 1 << u"201.JPG"_qs;
    // A field goes in once and is not looked at again, unlike {qr} above. The {seq} it brings
    // along is plain text and no counter, so copy 3 still gets its " (3)".
    QTest::newRow("a field holding a token is not filled again")
        << u"{roster:Last}"_qs << QStringList { u"Last"_qs, u"{file-name}{seq}"_qs } << 3
        << u"{file-name}{seq} (3).JPG"_qs;
    // An empty column, a width of 0, x or 10 and a capital R each make the token plain text, which
    // stays in the name as typed.
    QTest::newRow("not a token: no column, bad widths") << u"{roster:}{seq:0}{seq:x}{seq:10}{Roster:Last}"_qs << anna
                                                        << 1 << u"{roster:}{seq:0}{seq:x}{seq:10}{Roster:Last}.JPG"_qs;
}

void TestNewPathRule::fillsRosterFieldsAndCounters()
{
    QFETCH(QString, format);
    QFETCH(QStringList, fields);
    QFETCH(int, copy);
    QFETCH(QString, nameInFolder);
    const UIFile file(at(u"/photos"_qs, u"IMG_0042.JPG"_qs));
    const NewName name(format, u"10234"_qs, file, fieldsOf(fields));
    // Turned back to slashes, so that the rows with a folder hold on every system.
    QCOMPARE(QDir::fromNativeSeparators(name.nameInFolder(copy)), nameInFolder);
}

void TestNewPathRule::findsTokens_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("namesByValue");
    QTest::addColumn<QStringList>("rosterColumns");
    QTest::addColumn<QString>("typed");

    QTest::newRow("the value") << u"{qr} {file-name}"_qs << true << QStringList {} << u" "_qs;
    // What remains without the tokens is the slash and two underscores. The columns come in the
    // order of the format.
    QTest::newRow("roster fields name by the value too")
        << u"{roster:Class}/{roster:Last}_{roster:First}_{seq:3}"_qs << true
        << QStringList { u"Class"_qs, u"Last"_qs, u"First"_qs } << u"/__"_qs;
    QTest::newRow("a column once, however often it stands")
        << u"{roster:Last}-{roster: Last }"_qs << true << QStringList { u"Last"_qs } << u"-"_qs;
    QTest::newRow("a counter alone names nothing") << u"{file-name}_{seq}"_qs << false << QStringList {} << u"_"_qs;
    // The token ends at the first closing brace, so the column is "{qr" and the second brace is
    // left over as typed text.
    QTest::newRow("a token inside another's argument is the argument's")
        << u"{roster:{qr}}"_qs << true << QStringList { u"{qr"_qs } << u"}"_qs;
    QTest::newRow("case counts") << u"{QR} {Roster:Last} {SEQ}"_qs << false << QStringList {}
                                 << u"{QR} {Roster:Last} {SEQ}"_qs;
}

void TestNewPathRule::findsTokens()
{
    QFETCH(QString, format);
    QFETCH(bool, namesByValue);
    QFETCH(QStringList, rosterColumns);
    QFETCH(QString, typed);
    QCOMPARE(FormatTokens::namesByValue(format), namesByValue);
    QCOMPARE(FormatTokens::argumentsOf(format, FormatTokens::rosterField()), rosterColumns);
    QCOMPARE(FormatTokens::withoutTokens(format), typed);
}

void TestNewPathRule::trimsAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("value");

    QTest::newRow("spaces and line break") << u"  Box 17\r\n"_qs << u"Box 17"_qs;
    QTest::newRow("inner space kept") << u"\tA  B\t"_qs << u"A  B"_qs;
    QTest::newRow("no-break and ideographic spaces") << u"\u00A0\u3000X\u2029\u0085"_qs << u"X"_qs;
    QTest::newRow("byte order mark") << u"\uFEFFX\uFEFF"_qs << u"X"_qs;
    // Trimming leaves this character alone; cleaning is what turns it into an underscore, as the
    // table below shows.
    QTest::newRow("zero width space is no white space") << u"\u200BX"_qs << u"\u200BX"_qs;
    QTest::newRow("only white space") << u" \n\u2003 "_qs << QString();
}

void TestNewPathRule::trimsAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QString, value);
    QCOMPARE(QrText::trimmed(answer), value);
}

void TestNewPathRule::cleansQrText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cleaned");

    QTest::newRow("plain") << u"Box 17"_qs << u"Box 17"_qs;
    // The first dot changes because it leads, the second is an inner dot and stays, and the slash
    // becomes an underscore.
    QTest::newRow("parent folder") << u"../x"_qs << u"_._x"_qs;
    QTest::newRow("backslash") << u"a\\b"_qs << u"a_b"_qs;
    QTest::newRow("drive colon") << u"C:x"_qs << u"C_x"_qs;
    QTest::newRow("forbidden on Windows") << u"a*b?c\"d<e>f|g"_qs << u"a_b_c_d_e_f_g"_qs;
    QTest::newRow("control characters") << u"a\u0001b\u001Fc\u007Fd\u0085e\u0000f"_qs << u"a_b_c_d_e_f"_qs;
    QTest::newRow("inner line break") << u"a\nb"_qs << u"a_b"_qs;
    QTest::newRow("bidi overrides") << u"a\u202Ab\u202Ec\u2066d\u2069e"_qs << u"a_b_c_d_e"_qs;
    QTest::newRow("dot") << u"."_qs << u"_"_qs;
    // The value as a whole becomes one underscore; changing just the first dot, as in the next two
    // rows, would give "_.".
    QTest::newRow("dot dot") << u".."_qs << u"_"_qs;
    QTest::newRow("leading dot") << u".hidden"_qs << u"_hidden"_qs;
    QTest::newRow("three dots: the first changes") << u"..."_qs << u"_.."_qs;
    // The last dot stays at this step; avoidWindowsReservedNames() is what replaces a dot at the
    // end of a name.
    QTest::newRow("inner dots stay") << u"a.b..c."_qs << u"a.b..c."_qs;
    QTest::newRow("letters of other scripts stay") << u"Größe 東京 \U0001F600"_qs << u"Größe 東京 \U0001F600"_qs;
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_qs << u"a_b_c"_qs;
    QTest::newRow("zero width space, first and inside") << u"\u200Ba\u200Bb"_qs << u"_a_b"_qs;
    QTest::newRow("soft hyphen, byte order mark, word joiner") << u"a\u00ADb\uFEFFc\u2060d"_qs << u"a_b_c_d"_qs;
    // In these rows a joiner (U+200D) stays only between the parts of an emoji. Between letters,
    // before a combining mark or at the end it becomes an underscore.
    QTest::newRow("joiner between letters") << u"a\u200Db"_qs << u"a_b"_qs;
    QTest::newRow("joiner before a combining mark") << u"a\u200D\u0301"_qs << u"a_\u0301"_qs;
    QTest::newRow("joiner at the end") << u"\U0001F468\u200D"_qs << u"\U0001F468_"_qs;
    QTest::newRow("joiners inside an emoji stay")
        << u"\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F\u200D\U0001F525"_qs
        << u"\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F\u200D\U0001F525"_qs;
    // This character takes two UTF-16 units, yet it gives one underscore: the text is judged by
    // whole characters.
    QTest::newRow("format character outside the basic plane") << u"a\U000E0041b"_qs << u"a_b"_qs;
}

void TestNewPathRule::cleansQrText()
{
    QFETCH(QString, value);
    QFETCH(QString, cleaned);
    QCOMPARE(QrText::cleaned(value), cleaned);
}

void TestNewPathRule::cleanedValueStaysInItsFolder_data()
{
    QTest::addColumn<QString>("qr");
    QTest::newRow("parent") << u"../../etc/x"_qs;
    QTest::newRow("absolute") << u"/tmp/x"_qs;
    QTest::newRow("backslash") << u"..\\..\\x"_qs;
    QTest::newRow("dot dot alone") << u".."_qs;
}

void TestNewPathRule::cleanedValueStaysInItsFolder()
{
    QFETCH(QString, qr);
    const UIFile file(at(u"/photos"_qs, u"IMG_1.jpg"_qs));
    for (const QString& format : { u"{qr}"_qs, u"{qr} {file-name}"_qs }) {
        // The value is cleaned first, as it has to be before it reaches NewName: "../../etc/x"
        // becomes "_._.._etc_x", one plain name.
        const QString path = NewName(format, QrText::cleaned(qr), file).path();
        QVERIFY2(path.startsWith(at(u"/photos"_qs, QString())), qPrintable(path));
        const QString name = path.mid(8);
        QVERIFY2(!name.contains(u'/') && !name.contains(u'\\'), qPrintable(path));
        // Two dots followed by an underscore are an ordinary name and do not lead to the parent
        // folder.
        QVERIFY2(!name.startsWith(u".."_qs) || name.startsWith(u".._"_qs), qPrintable(path));
    }
}

void TestNewPathRule::keepsNamesWithinLimits_data()
{
    QTest::addColumn<QString>("qr");
    QTest::addColumn<int>("copy");

    // " IMG_0042.JPG" takes 13 of 255 bytes, which leaves 242 for the value: 242 of the letter x
    // or 121 of the two-byte ß. Copy 3 makes the tail 17 bytes, which leaves 238 and so 79
    // three-byte letters, 237 bytes.
    QTest::newRow("300 letters") << QString(300, u'x') << 1;
    QTest::newRow("300 letters, copy 12") << QString(300, u'x') << 12;
    QTest::newRow("two-byte letters") << QString(300, u'ß') << 1;
    QTest::newRow("three-byte letters, copy 3") << QString(300, u'東') << 3;
    QString emoji;
    for (int i = 0; i < 150; ++i)
        emoji += u"\U0001F600"_qs;
    QTest::newRow("surrogate pairs") << emoji << 1;
    QString combining;
    // Each round adds two UTF-16 units and three bytes, a letter and its accent, which count as
    // one character and must not be parted.
    for (int i = 0; i < 150; ++i)
        combining += u"e\u0301"_qs;
    QTest::newRow("combining marks") << combining << 2;
}

void TestNewPathRule::keepsNamesWithinLimits()
{
    QFETCH(QString, qr);
    QFETCH(int, copy);

    const UIFile file(at(u"/photos"_qs, u"IMG_0042.JPG"_qs));
    const QString path = NewName(u"{qr} {file-name}"_qs, qr, file).path(copy);
    QVERIFY(path.startsWith(at(u"/photos"_qs, QString())));
    const QString name = path.mid(8);
    // Both counts have to hold, since some file systems limit a name in UTF-16 units and others in
    // bytes.
    QVERIFY2(name.size() <= 255, qPrintable(QString::number(name.size())));
    QVERIFY2(name.toUtf8().size() <= 255, qPrintable(QString::number(name.toUtf8().size())));
    const QString tail = copy > 1 ? QStringLiteral(" IMG_0042 (%1).JPG").arg(copy) : u" IMG_0042.JPG"_qs;
    QVERIFY2(name.endsWith(tail), qPrintable(name));
    // Shortened at a character boundary: a prefix of whole characters.
    const QString kept = name.left(name.size() - tail.size());
    QVERIFY(qr.startsWith(kept));
    QVERIFY(!kept.isEmpty());
    // A high surrogate at the end would be half a character; in the same way, the next check finds
    // an "e" cut off from its accent.
    QVERIFY(!kept.back().isHighSurrogate());
    if (qr.contains(u'\u0301')) QVERIFY(kept.endsWith(u'\u0301'));
    // As long as the limits allow: one more character would not fit.
    QVERIFY(!NewPathRule::fitsFileSystem(name + qr.mid(kept.size(), 2)));
}

// The value a name keeps when the file's own name leaves room for little of
// it (format "{qr} {file-name}", stem of stemLength letters, ".jpg").
void TestNewPathRule::shortensTheValueButNeverDropsIt_data()
{
    // The space, the stem and ".jpg" leave 250 minus stemLength bytes for the value: 10 for a stem
    // of 240, 14 for 236, 1 for 249.
    QTest::addColumn<int>("stemLength");
    QTest::addColumn<QString>("qr");
    QTest::addColumn<QString>("kept");

    QString combining;
    for (int i = 0; i < 150; ++i)
        combining += u"e\u0301"_qs;
    QTest::newRow("combining marks: three whole characters in ten bytes")
        << 240 << combining << u"e\u0301e\u0301e\u0301"_qs;
    QTest::newRow("room for one character") << 249 << u"abc"_qs << u"a"_qs;
    const QString family = u"\U0001F468\u200D\U0001F469"_qs; // 11 bytes, one character
    QTest::newRow("room for one family of two") << 236 << family + family << family;
    // Ten bytes would hold the first person and the joiner, but the family of 11 bytes is one
    // character, so nothing of it is kept.
    QTest::newRow("a family is never split") << 240 << family + family << QString();
    QTest::newRow("no room even for the first character") << 249 << u"東京"_qs << QString();
    // The stem and ".jpg" fill the 255 bytes by themselves, so not even the space would fit.
    QTest::newRow("no room at all") << 251 << u"a"_qs << QString();
}

void TestNewPathRule::shortensTheValueButNeverDropsIt()
{
    QFETCH(int, stemLength);
    QFETCH(QString, qr);
    QFETCH(QString, kept);
    const QString stem = QString(stemLength, u'n');
    const UIFile file(at(u"/p"_qs, QString()) + stem + u".jpg"_qs);
    const QString path = NewName(u"{qr} {file-name}"_qs, qr, file).path();
    // An empty "kept" means that there is no new path at all: path() comes back empty rather than
    // giving a name without its value.
    QCOMPARE(path, kept.isEmpty() ? QString() : at(u"/p"_qs, QString()) + kept + u' ' + stem + u".jpg"_qs);
}

void TestNewPathRule::numbersCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("copy");
    QTest::addColumn<QString>("numbered");

    QTest::newRow("first copy is the name") << u"Box 17.JPG"_qs << u".JPG"_qs << 1 << u"Box 17.JPG"_qs;
    QTest::newRow("before the extension") << u"Box 17.JPG"_qs << u".JPG"_qs << 2 << u"Box 17 (2).JPG"_qs;
    QTest::newRow("extension in another case") << u"Box 17.jpg"_qs << u".JPG"_qs << 2 << u"Box 17 (2).jpg"_qs;
    QTest::newRow("no extension") << u"Box 17"_qs << QString() << 3 << u"Box 17 (3)"_qs;
    // The extension is handed in and not read from the name, so ".5 scan" is not taken for one and
    // the number goes to the end.
    QTest::newRow("a dot in the value of a file without extension")
        << u"Box 1.5 scan"_qs << QString() << 2 << u"Box 1.5 scan (2)"_qs;
    QTest::newRow("the file's extension only") << u"a.tar.gz"_qs << u".gz"_qs << 10 << u"a.tar (10).gz"_qs;
    QTest::newRow("a name that is its extension") << u"_.jpg"_qs << u".jpg"_qs << 2 << u"_ (2).jpg"_qs;
    QTest::newRow("last component only") << u"sub.d/Box"_qs << QString() << 2 << u"sub.d/Box (2)"_qs;
}

void TestNewPathRule::numbersCopies()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(int, copy);
    QFETCH(QString, numbered);
    // The copy number comes before the extension here, the other way round than in the table's
    // columns.
    QCOMPARE(NewPathRule::withCopyNumber(name, copy, extension), numbered);
}

void TestNewPathRule::avoidsWindowsReservedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");

    QTest::newRow("ordinary") << u"Box 17.JPG"_qs << u"Box 17.JPG"_qs;
    QTest::newRow("device") << u"CON"_qs << u"CON_"_qs;
    QTest::newRow("device with extension") << u"nul.jpg"_qs << u"nul_.jpg"_qs;
    // Windows looks at the part before the first dot, whatever follows it, so the underscore goes
    // there and not before the last extension.
    QTest::newRow("device with two extensions") << u"Aux.tar.gz"_qs << u"Aux_.tar.gz"_qs;
    QTest::newRow("numbered port") << u"com1.JPG"_qs << u"com1_.JPG"_qs;
    QTest::newRow("superscript port") << u"COM\u00B9.JPG"_qs << u"COM\u00B9_.JPG"_qs;
    QTest::newRow("superscript printer port") << u"lpt\u00B3"_qs << u"lpt\u00B3_"_qs;
    QTest::newRow("device before spaces") << u"COM\u00B2 .jpg"_qs << u"COM\u00B2 _.jpg"_qs;
    QTest::newRow("port zero is fine") << u"COM0.JPG"_qs << u"COM0.JPG"_qs;
    // Only the superscripts one, two and three stand for port numbers; this one is a superscript
    // four.
    QTest::newRow("other superscripts are fine") << u"COM\u2074.JPG"_qs << u"COM\u2074.JPG"_qs;
    QTest::newRow("longer name is fine") << u"CONSOLE.JPG"_qs << u"CONSOLE.JPG"_qs;
    // Windows drops a dot or space at the end of a name, so it is replaced here and not just
    // followed by an underscore.
    QTest::newRow("trailing dot") << u"Box."_qs << u"Box_"_qs;
    QTest::newRow("trailing space") << u"Box "_qs << u"Box_"_qs;
}

void TestNewPathRule::avoidsWindowsReservedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(NewPathRule::avoidWindowsReservedNames(name), safe);
}

QTEST_GUILESS_MAIN(TestNewPathRule)
#include "tst_newpathrule.moc"
