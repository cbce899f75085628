/*
 * Tests card sheets from the plan to the finished PDF. Pages are rendered at readDpi, either by
 * CardSheet or by pdftoppm; onImage maps the layout's rectangles to pixels, and each card is cut
 * out and read back with readBack. Further tests cover font size and wrapping, entries too long to
 * print, output paths that the writer must refuse, characters without a glyph, and cards made from
 * a roster. The tests that write files each use a temporary folder of their own.
 */
#include "CardReadBack.h"

#include "cards/CardLayout.h"
#include "cards/CardSheet.h"
#include "cards/CardSheetWriter.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

// Qt Test keeps the values of a data row by their meta type, so Paper must be declared before
// addColumn<Paper> and QFETCH use it.
Q_DECLARE_METATYPE(Paper)

namespace {

// The painted pages and the pdftoppm pages share this resolution; onImage is right for both
// because of that.
constexpr qreal readDpi = 150;

// toAlignedRect rounds outwards: edges at 10.2 and 20.7 become 10 and 21, so a cut-out loses
// nothing of its card.
QRect onImage(const QRectF& dots)
{
    const qreal scale = readDpi / CardLayout::dotsPerInch;
    return QRectF(dots.topLeft() * scale, dots.size() * scale).toAlignedRect();
}

// Nine entries that strain different things: scripts beyond Latin, a long text, a long word
// without spaces, outer spaces that must survive, and texts that fit the alphanumeric and numeric
// modes of a QR code. textIsLargeAndWrapped takes the long text by its index 4, so add new entries
// at the end.
const QStringList mixedEntries {
    u"Ann Lee"_qs,
    u"Zo\u00EB M\u00FCller"_qs,
    u"\u5C71\u7530 \u82B1\u5B50"_qs,
    u"\u0395\u03BB\u03AD\u03BD\u03B7 \u03A0\u03B1\u03C0\u03AC"_qs,
    u"Class 4B \u00B7 Mornings \u00B7 Table 12 \u00B7 Zo\u00EB M\u00FCller-L\u00FCdenscheidt and her twin sister"_qs,
    u"Wolfeschlegelsteinhausenbergerdorff-Supercalifragilistic"_qs,
    u" spaces kept "_qs,
    u"TABLE 7"_qs,
    u"12345"_qs,
};

// Where a card may be dark: its code's modules, its text, and the cut marks
// that cross at its corners.
bool mayBeDark(const CardFace& face, const QRectF& card, QPoint pixel)
{
    // codeArea includes the quiet zone. Taking quietModules off each side leaves the modules, so a
    // dark pixel in the quiet zone counts as stray.
    const qreal quiet = CardLayout::quietModules * face.module();
    const QRectF modules = face.codeArea().adjusted(quiet, quiet, -quiet, -quiet);
    // The square of 3 mm is centred on a corner and so reaches 1.5 mm into the card each way.
    const QRectF corner(0, 0, CardLayout::mm(3), CardLayout::mm(3));
    for (const QRectF& area : { modules, face.textArea() }) {
        // One pixel more on each side allows for rounding and soft edges.
        if (onImage(area).adjusted(-1, -1, 1, 1).contains(pixel)) return true;
    }
    for (const QPointF& at : { card.topLeft(), card.topRight(), card.bottomLeft(), card.bottomRight() }) {
        const QRectF around = corner.translated(at - corner.center());
        if (onImage(around).contains(pixel)) return true;
    }
    return false;
}

} // namespace

// Card sheets: every code reads back to exactly its entry, on the image the
// layout paints and in the PDF as a viewer shows it; the text is large,
// wrapped and never cut off; codes keep their quiet zone and modules of 1 mm.
class TestCardSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs initTestCase once before the others, and calls a slot ending in _data to supply
    // the rows for the slot of the same name. They must stay private slots to be found.
    void initTestCase();
    void everyCodeReadsBack_data();
    void everyCodeReadsBack();
    void textIsLargeAndWrapped_data();
    void textIsLargeAndWrapped();
    void entriesThatDoNotFit_data();
    void entriesThatDoNotFit();
    void pdfReadsBack_data();
    void pdfReadsBack();
    void writerRefuses_data();
    void writerRefuses();
    void textNoFontCanShow();
    void rosterCardsHoldTheKey();
};

// QFontInfo tells the family really found, where QFont would repeat the one asked for. If this
// fails, Qt Test runs none of the other tests.
void TestCardSheet::initTestCase()
{
    // The fonts the sheet's text falls back on must be there, or a missing
    // glyph would pass unnoticed as a box.
    QVERIFY(QFontInfo(QFont(u"DejaVu Sans"_qs)).family().contains(u"DejaVu"_qs));
}

void TestCardSheet::everyCodeReadsBack_data()
{
    QTest::addColumn<int>("perPage");
    QTest::addColumn<Paper>("paper");
    for (const Paper paper : { Paper::A4, Paper::Letter }) {
        // The sizes come from CardSheetOptions, so a size added there is tested on both papers
        // without a change here.
        for (const int perPage : CardSheetOptions::perPageChoices) {
            const QString name = QStringLiteral("%1 a page, %2").arg(perPage).arg(CardSheetOptions::paperName(paper));
            QTest::newRow(qPrintable(name)) << perPage << paper;
        }
    }
}

void TestCardSheet::everyCodeReadsBack()
{
    QFETCH(int, perPage);
    QFETCH(Paper, paper);
    QString error;
    const CardSheet sheet = CardSheet::plan(mixedEntries, perPage, paper, &error);
    QCOMPARE(error, QString());
    QCOMPARE(qsizetype(sheet.faces().size()), mixedEntries.size());
    // Adding perPage - 1 rounds the division up: nine entries at 4 a page give (9 + 3) / 4 = 3
    // pages.
    QCOMPARE(sheet.pages(), int((mixedEntries.size() + perPage - 1) / perPage));

    const QList<QRectF> cards = CardLayout::cards(paper, perPage);
    for (int page = 0; page < sheet.pages(); ++page) {
        const QImage image = sheet.renderPage(page, readDpi);
        // The second condition ends the last page early: at 4 a page, page 2 holds just slot 0
        // with entry 8.
        for (int slot = 0; slot < perPage && page * perPage + slot < mixedEntries.size(); ++slot) {
            const int index = page * perPage + slot;
            const CardFace& face = sheet.faces()[size_t(index)];
            const QString entry = mixedEntries[index];
            // The tolerance of 1e-6 here and below absorbs floating-point error, so a module of
            // exactly the smallest size passes.
            QVERIFY2(face.module() >= CardLayout::smallestModule - 1e-6, qPrintable(entry));
            const QRectF content = CardLayout::contentOf(cards[slot]);
            // Within a thousandth of a dot, which is rounding.
            const QRectF room = content.adjusted(-1e-3, -1e-3, 1e-3, 1e-3);
            QVERIFY2(room.contains(face.codeArea()) && room.contains(face.textArea()), qPrintable(entry));
            // The text has to start at or below the bottom of the code area, or it would run into
            // the quiet zone.
            QVERIFY2(face.textArea().top() >= face.codeArea().bottom() - 1e-6, qPrintable(entry));
            QVERIFY2(face.widestLine() <= face.textArea().width() + 1e-6, qPrintable(entry));

            // The reader gets one card at a time; on the whole page it might find a neighbour's
            // code.
            const QImage card = image.copy(onImage(cards[slot]));
            const ReadBack read = readBack(card);
            QVERIFY2(read.found, qPrintable(entry));
            QCOMPARE(read.text, entry);
            // Level L, the weakest of the four error correction levels, is not accepted.
            QVERIFY2(read.level == u"M"_qs || read.level == u"Q"_qs || read.level == u"H"_qs, qPrintable(read.level));

            // Nothing is dark outside the modules, the text and the corner
            // marks: the quiet zone is white and no text runs off its area.
            qsizetype stray = 0;
            // Rounding outwards can push a card at the page's edge past the image, where pixel()
            // would be out of range.
            const QRect cardPixels = onImage(cards[slot]).intersected(image.rect());
            // QRect::bottom() is the last row inside, so two rows are left out at the top and two
            // at the bottom, and likewise two columns on each side. Rounding at the card's border
            // then makes no stray pixels.
            for (int y = cardPixels.top() + 2; y < cardPixels.bottom() - 1; ++y) {
                for (int x = cardPixels.left() + 2; x < cardPixels.right() - 1; ++x) {
                    if (qGray(image.pixel(x, y)) < 128 && !mayBeDark(face, cards[slot], { x, y })) ++stray;
                }
            }
            QVERIFY2(stray == 0, qPrintable(QStringLiteral("%1 stray dark pixels on %2").arg(stray).arg(entry)));
        }
        // One line under the cards says how to photograph them, clear of
        // every card and cut mark, and whole.
        const QRectF hint = CardLayout::hintArea(paper, perPage);
        QVERIFY(QRectF(QPointF(), CardLayout::pageSize(paper)).contains(hint));
        for (const QRectF& card : cards)
            QVERIFY(!card.intersects(hint));
        // A straight mark spans a rectangle without width or height, which QRectF::intersects
        // reports as touching nothing. normalized puts its corners in order, and the dot added on
        // each side gives it an area to test.
        for (const QLineF& mark : CardLayout::cutMarks(paper, perPage))
            QVERIFY(!hint.intersects(QRectF(mark.p1(), mark.p2()).normalized().adjusted(-1, -1, 1, 1)));
        const QFont font = CardSheet::hintFont(hint);
        // The font is measured with the very text of the hint, so a longer hint that no longer
        // fits fails here.
        QVERIFY(QFontMetricsF(font).horizontalAdvance(CardSheet::shootingHint()) <= hint.width());
        QVERIFY(QFontMetricsF(font).height() <= hint.height());
        const QImage line = image.copy(onImage(hint));
        // One byte below 128 in the strip's pixels is enough to show that the hint was painted and
        // not just given room.
        QVERIFY(std::any_of(line.bits(), line.bits() + line.sizeInBytes(), [](uchar v) { return v < 128; }));
    }
}

void TestCardSheet::textIsLargeAndWrapped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("perPage");
    // Qt Test compares the type of each value with its column, so these sizes need the decimal
    // point; a plain 18 would be an int and stop the test.
    QTest::addColumn<qreal>("smallestFontPt");
    QTest::addColumn<int>("fewestLines");
    QTest::newRow("a name, 8 a page") << u"Ann Lee"_qs << 8 << 18.0 << 1;
    QTest::newRow("a name, 1 a page") << u"Ann Lee"_qs << 1 << 48.0 << 1;
    QTest::newRow("a long text wraps") << mixedEntries[4] << 8 << 10.0 << 2;
    QTest::newRow("one long word wraps anywhere")
        << u"Wolfeschlegelsteinhausenbergerdorffvoralternwarengewissenhaft"_qs << 4 << 10.0 << 2;
    // The line count is a lower limit: the break asks for two lines, and further wrapping would
    // pass too.
    QTest::newRow("a line break in a cell breaks the line") << u"Zo\u00EB\nM\u00FCller"_qs << 8 << 18.0 << 2;
}

void TestCardSheet::textIsLargeAndWrapped()
{
    QFETCH(QString, text);
    QFETCH(int, perPage);
    QFETCH(qreal, smallestFontPt);
    QFETCH(int, fewestLines);
    QString error;
    const CardSheet sheet = CardSheet::plan({ text }, perPage, Paper::A4, &error);
    QCOMPARE(error, QString());
    const CardFace& face = sheet.faces().front();
    // pt turns points into the layout's dots, and one dot of slack allows for rounding. The
    // message divides by pt(1) to show the size in points again.
    QVERIFY2(face.fontPixelSize() >= CardLayout::pt(smallestFontPt) - 1,
        qPrintable(QString::number(face.fontPixelSize() / CardLayout::pt(1))));
    QVERIFY(face.lineCount() >= fewestLines);
    QVERIFY(face.widestLine() <= face.textArea().width() + 1e-6);
    // The code must hold the text unwrapped: lines broken for print may not show up in it, while a
    // line break in the entry itself must.
    QCOMPARE(readBack(sheet.renderPage(0, readDpi)).text, text);
}

void TestCardSheet::entriesThatDoNotFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<QString>("error");
    // The entry is named by its number and its first 39 characters.
    QTest::newRow("too long for a small card") << QString(400, u'x') << 8
                                               << u"entry 2 \u201C"_qs + QString(39, u'x')
            + u"\u2026\u201D is too long to print on a card of this size; choose fewer cards a page"_qs;
    // A QR code holds at most 2953 bytes, and a small y takes one byte, so 3000 of them fit in no
    // code even with one card a page.
    QTest::newRow("too long for any QR code") << QString(
        3000, u'y') << 1 << u"entry 2 \u201C"_qs + QString(39, u'y') + u"\u2026\u201D is too long for a QR code"_qs;
}

void TestCardSheet::entriesThatDoNotFit()
{
    QFETCH(QString, text);
    QFETCH(int, perPage);
    QFETCH(QString, error);
    QString why;
    // The long entry stands between two good ones, which is why both errors say "entry 2". One bad
    // entry refuses the whole plan: no faces are made for Ann and Ben either.
    const CardSheet sheet = CardSheet::plan({ u"Ann"_qs, text, u"Ben"_qs }, perPage, Paper::A4, &why);
    QCOMPARE(why, error);
    QVERIFY(sheet.faces().empty());
}

void TestCardSheet::pdfReadsBack_data()
{
    QTest::addColumn<int>("perPage");
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<bool>("onWorker");
    QTest::newRow("8 a page, A4") << 8 << Paper::A4 << false;
    QTest::newRow("2 a page, Letter") << 2 << Paper::Letter << false;
    // As the window writes it: off the UI thread.
    QTest::newRow("4 a page, A4, on a worker") << 4 << Paper::A4 << true;
}

void TestCardSheet::pdfReadsBack()
{
    QFETCH(int, perPage);
    QFETCH(Paper, paper);
    QFETCH(bool, onWorker);
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_qs);
    // Without the tool the test is skipped, not failed, so a machine lacking it still gets a
    // passing run.
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils, installed by scripts/deps.sh --test) is not there");

    QTemporaryDir dir;
    // The list as a CSV file, its entries in the second column.
    QFile list(dir.filePath(u"pupils.csv"_qs));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Seat,Name\r\n");
    for (qsizetype i = 0; i < mixedEntries.size(); ++i) {
        QString cell = mixedEntries[i];
        // Quotes inside a quoted CSV cell are doubled. The quotes around the cell let an entry
        // hold commas or outer spaces.
        cell.replace(u'"', u"\"\""_qs);
        // The seat number is filled in first, so a percent sign in the entry cannot be mistaken
        // for a place.
        list.write(QStringLiteral("%1,\"%2\"\r\n").arg(i + 1).arg(cell).toUtf8());
    }
    // Closing flushes the list to disk before the writer opens it by name.
    list.close();

    const QString pdf = dir.filePath(u"cards.pdf"_qs);
    const CardSheetRequest request { { list.fileName(), u"Name"_qs }, perPage, paper, pdf };
    // The lambda holds its own copy of request, and result() blocks until the worker is done. The
    // main thread runs no event loop meanwhile, so the writer has to manage without one.
    const CardSheetResult result = onWorker
        ? QtConcurrent::run([request] { return CardSheetWriter::write(request); }).result()
        : CardSheetWriter::write(request);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.cards, int(mixedEntries.size()));
    QCOMPARE(result.pages, int((mixedEntries.size() + perPage - 1) / perPage));

    QProcess render;
    // pdftoppm writes one image a page, named after the prefix "page" with a number added. The -r
    // option sets the resolution that onImage counts on.
    render.start(pdftoppm, { u"-r"_qs, QString::number(readDpi), u"-png"_qs, pdf, dir.filePath(u"page"_qs) });
    // Two minutes are allowed; false also comes back when the program could not be started, so the
    // exit code is looked at just after a finished run.
    QVERIFY(render.waitForFinished(120000));
    QCOMPARE(render.exitCode(), 0);
    // Sorting by name gives page order here, since nine entries at 2 a page or more make at most
    // five pages and the numbers have one digit.
    const QStringList pages = QDir(dir.path()).entryList({ u"page-*.png"_qs }, QDir::Files, QDir::Name);
    QCOMPARE(pages.size(), result.pages);

    const QList<QRectF> cards = CardLayout::cards(paper, perPage);
    for (int page = 0; page < pages.size(); ++page) {
        const QImage image(dir.filePath(pages[page]));
        QVERIFY(!image.isNull());
        for (int slot = 0; slot < perPage && page * perPage + slot < mixedEntries.size(); ++slot) {
            const QString entry = mixedEntries[page * perPage + slot];
            // No separate test for a found code is needed: without one the text is empty, and no
            // entry is.
            QCOMPARE(readBack(image.copy(onImage(cards[slot]))).text, entry);
        }
    }
}

// In the expected errors, {list} and {out} stand for full paths that are known once the temporary
// folder exists. An empty error leaves the wording open and checks just the path it starts with.
void TestCardSheet::writerRefuses_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("outName");
    QTest::addColumn<QString>("error");
    // The photo named as output exists, so this row also fixes an order: the extension is
    // complained of before the file already being there.
    QTest::newRow("not a .pdf") << u"list.txt"_qs << QString() << u"IMG_0001.JPG"_qs
                                << u"{out}: not a .pdf file; choose a name that ends in .pdf"_qs;
    QTest::newRow("list missing") << u"gone.txt"_qs << QString() << u"cards.pdf"_qs
                                  << u"{list}: No such file or directory"_qs;
    QTest::newRow("no such column") << u"list.csv"_qs << u"Pupil"_qs << u"cards.pdf"_qs
                                    << u"{list}: no column \u201CPupil\u201D (the columns are Name)"_qs;
    // The folder "gone" is not created, so the PDF has nowhere to go.
    QTest::newRow("folder not there") << u"list.txt"_qs << QString() << u"gone/cards.pdf"_qs << QString();
    // The output exists here as well, but being the list that is read must be the reason given.
    QTest::newRow("its own list") << u"list.pdf"_qs << QString() << u"list.pdf"_qs
                                  << u"{out}: a list being read; choose another name"_qs;
    QTest::newRow("a link to a photo") << u"list.txt"_qs << QString() << u"link.pdf"_qs
                                       << u"{out}: a link; the tools never write through a link"_qs;
    // This file is written by the test but is not the list being read, so what stops the writer is
    // that it exists.
    QTest::newRow("a file already there")
        << u"list.txt"_qs << QString() << u"list.csv.pdf"_qs << u"{out}: already there; --force replaces it"_qs;
}

void TestCardSheet::writerRefuses()
{
    QFETCH(QString, listName);
    QFETCH(QString, column);
    QFETCH(QString, outName);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // All four lists get the same bytes, which serve both as plain lines and as a CSV file with
    // the one column Name. Each file closes at the end of its turn in the loop, which flushes it.
    const QStringList lists { u"list.txt"_qs, u"list.csv"_qs, u"list.pdf"_qs, u"list.csv.pdf"_qs };
    for (const QString& name : lists) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Name\nAnn\n");
    }
    QFile photo(dir.filePath(u"IMG_0001.JPG"_qs));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.write("photo");
    photo.close();
    // The target is given without a folder, so the link resolves to the photo beside it.
    QVERIFY(QFile::link(u"IMG_0001.JPG"_qs, dir.filePath(u"link.pdf"_qs)));

    const QString listPath = dir.filePath(listName);
    const QString outPath = dir.filePath(outName);
    const CardSheetResult result = CardSheetWriter::write({ { listPath, column }, 4, Paper::A4, outPath });
    QVERIFY(!result.ok());
    // replace changes the string it is called on, so it works on a copy of the fetched error.
    if (!error.isEmpty())
        QCOMPARE(result.error, QString(error).replace(u"{list}"_qs, listPath).replace(u"{out}"_qs, outPath));
    // Whatever the wording, a refusal begins with the path it is about, either the list or the
    // output.
    QVERIFY2(result.error.startsWith(listPath) || result.error.startsWith(outPath), qPrintable(result.error));
    // Nothing written, and the photo and the lists as they were.
    QVERIFY(!QFile::exists(dir.filePath(u"cards.pdf"_qs)));
    // The photo is the target of link.pdf, so writing through the link would show up here as
    // changed bytes.
    QVERIFY(photo.open(QIODevice::ReadOnly));
    QCOMPARE(photo.readAll(), QByteArray("photo"));
    // Two of these lists are also used as output names, so the loop shows that a refused write
    // leaves an existing file untouched.
    for (const QString& name : lists) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Name\nAnn\n"));
    }
}

void TestCardSheet::textNoFontCanShow()
{
    // U+0378 is no character at all, so no font has a glyph for it.
    QTemporaryDir dir;
    QFile list(dir.filePath(u"list.txt"_qs));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // The odd character is put in the second line, so the warning has to name entry 2 and not its
    // neighbours.
    list.write(u"Ann\nBen \u0378\nCy\n"_qs.toUtf8());
    list.close();
    const QString pdf = dir.filePath(u"cards.pdf"_qs);
    // A missing glyph gives a warning and not an error: the PDF is still written, as the code does
    // not depend on fonts.
    const CardSheetResult result = CardSheetWriter::write({ { list.fileName(), {} }, 4, Paper::A4, pdf });
    QCOMPARE(result.error, QString());
    QCOMPARE(result.warning,
        list.fileName()
            + u": no installed font has every character of entry 2; the text on its card shows a box for each, and "
              u"the code is right"_qs);
    QVERIFY(QFile::exists(pdf));
}

// Cards from the roster: each code holds the row's key, each card prints the
// columns the text names; a row without them prints its key.
void TestCardSheet::rosterCardsHoldTheKey()
{
    QTemporaryDir dir;
    QFile roster(dir.filePath(u"pupils.csv"_qs));
    QVERIFY(roster.open(QIODevice::WriteOnly));
    roster.write("ID;First;Last;Class\n10234;Anna;Smith;5B\n10240;Zo\xC3\xAB;M\xC3\xBCller;5C\n;No;Key;5C\n10250;;;\n");
    roster.close();
    CardSheetRequest request;
    request.list = { roster.fileName(), u"ID"_qs };
    request.caption = u"{roster:First} {roster:Last} \u00B7 {roster:Class}"_qs;
    QList<CardText> cards;
    // cardsOf fills cards and returns the error, which is empty on success.
    QCOMPARE(CardSheetWriter::cardsOf(request, cards), QString());
    const QStringList captions { u"Anna Smith \u00B7 5B"_qs, u"Zo\u00EB M\u00FCller \u00B7 5C"_qs, u"10250"_qs };
    QCOMPARE(cards.size(), captions.size());

    QString error;
    const CardSheet sheet = CardSheet::plan(cards, 4, Paper::A4, &error);
    QCOMPARE(error, QString());
    const QImage page = sheet.renderPage(0, readDpi);
    const QList<QRectF> slots = CardLayout::cards(Paper::A4, 4);
    // Three keys fit on one page of four, so rendering page 0 is enough and the last slot stays
    // unused.
    const QStringList keys { u"10234"_qs, u"10240"_qs, u"10250"_qs };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const ReadBack read = readBack(page.copy(onImage(slots[i])));
        QVERIFY(read.found);
        // The code as read, the printed text and the planned code text are compared one by one, so
        // swapping key and caption would fail.
        QCOMPARE(read.text, keys[i]);
        QCOMPARE(sheet.faces()[size_t(i)].text(), captions[i]);
        QCOMPARE(sheet.faces()[size_t(i)].codeText(), keys[i]);
    }
}

QTEST_MAIN(TestCardSheet)
#include "tst_cardsheet.moc"
