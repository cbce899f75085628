#include "IconProbe.h"

#include "app/FileTableModel.h"
#include "app/UIColors.h"
#include "files/UIFile.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

// The table model over the loaded files: its cells for every kind of mark,
// and the signals by which a state update reaches the view cheaply.
class TestFileTableModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cells_data();
    void cells();
    void marksChangeDataButLoadingResets();
    void aRunsCopyOfTheListChangesNoMoreThanItsRows();
    void aStopWordsTheRowsItNeverCameTo();
    void passesTheModelTester();
    void cardsPreviewsAndSources();
    void aShotShowsItsPictures();
    void groupsAndTheRowInHand();
    void staysCheapOnLongLists();
};

namespace {

UIFile file(const QString& path, const QString& newPath = {}, bool processed = false, bool wasDryRun = false,
    const Reason& reason = {})
{
    UIFile record(path);
    record.setNewPath(newPath);
    record.outcome.processed = processed;
    record.outcome.wasDryRun = wasDryRun;
    record.outcome.reason = reason;
    return record;
}

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QVariant cell(const FileTableModel& model, int column, int role)
{
    return model.data(model.index(0, column), role);
}

} // namespace

Q_DECLARE_METATYPE(UIFile)

void TestFileTableModel::cells_data()
{
    QTest::addColumn<UIFile>("record");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<QRgb>("glyphColor");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QRgb>("newNameColor");
    QTest::addColumn<QString>("toolTip");
    // Drawn after the new name or "unchanged": the reason, or that no run has come to the file.
    QTest::addColumn<QString>("reason");

    const QString old = u"/photos/IMG_0001.JPG"_qs;
    const int check = int(Icons::Kind::CheckCircle);
    QTest::newRow("just loaded") << file(old) << check << UIColors::gray3 << u"IMG_0001.JPG"_qs << u"unchanged"_qs
                                 << UIColors::disabled << QString() << u"Not read yet"_qs;
    QTest::newRow("dry run gave a name") << file(old, u"/photos/A IMG_0001.JPG"_qs, true, true) << check
                                         << UIColors::gray3 << u"IMG_0001.JPG"_qs << u"A IMG_0001.JPG"_qs
                                         << UIColors::text << QString() << QString();
    QTest::newRow("dry run gave none") << file(old, {}, true, true) << check << UIColors::gray3 << u"IMG_0001.JPG"_qs
                                       << u"unchanged"_qs << UIColors::disabled << QString() << QString();
    QTest::newRow("renamed on disk") << file(old, u"/photos/A IMG_0001.JPG"_qs, true, false) << check
                                     << UIColors::green2 << u"IMG_0001.JPG"_qs << u"A IMG_0001.JPG"_qs << UIColors::text
                                     << QString() << QString();
    QTest::newRow("real run gave no name")
        << file(old, {}, true, false) << check << UIColors::green2 << u"IMG_0001.JPG"_qs << u"unchanged"_qs
        << UIColors::disabled << QString() << QString();
    QTest::newRow("rename failed") << file(
        old, {}, true, false, { Reason::Kind::RenameFailed, u"Permission denied"_qs })
                                   << int(Icons::Kind::ErrorCircle) << UIColors::text << u"IMG_0001.JPG"_qs
                                   << u"unchanged"_qs << UIColors::disabled << u"Rename failed: Permission denied"_qs
                                   << u"Rename failed: Permission denied"_qs;
    QTest::newRow("not renamed back") << file(old, u"/photos/A IMG_0001.JPG"_qs, true, false,
        { Reason::Kind::NotRenamedBack, u"Another file already has this name."_qs })
                                      << int(Icons::Kind::ErrorCircle) << UIColors::text << u"IMG_0001.JPG"_qs
                                      << u"A IMG_0001.JPG"_qs << UIColors::text
                                      << u"Not renamed back: Another file already has this name."_qs
                                      << u"Not renamed back: Another file already has this name."_qs;
    // A card the run could not read, a photo of two cards: held back, and
    // marked for a look; the photos they hold back are only left.
    QTest::newRow("looks like a card") << file(
        old, {}, false, true, { Reason::Kind::LooksLikeCard, u"a light square"_qs })
                                       << int(Icons::Kind::ErrorCircle) << UIColors::text << u"IMG_0001.JPG"_qs
                                       << u"unchanged"_qs << UIColors::disabled
                                       << u"Looks like a card, but its code could not be read"_qs
                                       << u"Looks like a card, but its code could not be read"_qs;
    QTest::newRow("two codes") << file(
        old, {}, false, true, { Reason::Kind::SeveralCodes, {}, { u"Anna"_qs, u"Ben"_qs } })
                               << int(Icons::Kind::ErrorCircle) << UIColors::text << u"IMG_0001.JPG"_qs
                               << u"unchanged"_qs << UIColors::disabled << u"2 codes: Anna, Ben"_qs
                               << u"2 codes: Anna, Ben"_qs;
    QTest::newRow("held back by a card")
        << file(old, {}, false, true, { Reason::Kind::AfterLooksLikeCard, u"IMG_0000.JPG"_qs }) << check
        << UIColors::gray3 << u"IMG_0001.JPG"_qs << u"unchanged"_qs << UIColors::disabled
        << u"Left unchanged after a card whose code could not be read: IMG_0000.JPG"_qs
        << u"Left unchanged after a card whose code could not be read: IMG_0000.JPG"_qs;
    QTest::newRow("left before the first code")
        << file(old, {}, true, false, { Reason::Kind::BeforeFirstCode, {} }) << check << UIColors::green2
        << u"IMG_0001.JPG"_qs << u"unchanged"_qs << UIColors::disabled << u"Before the first code"_qs
        << u"Before the first code"_qs;
}

void TestFileTableModel::cells()
{
    QFETCH(UIFile, record);
    QFETCH(int, glyph);
    QFETCH(QRgb, glyphColor);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QRgb, newNameColor);
    QFETCH(QString, toolTip);
    QFETCH(QString, reason);

    const QList<UIFile> files { record };
    FileTableModel model(files);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);

    QVERIFY(isIcon(cell(model, FileTableModel::CheckColumn, Qt::DecorationRole), Icons::Kind(glyph), glyphColor));
    QVERIFY(!cell(model, FileTableModel::CheckColumn, Qt::DisplayRole).isValid());
    QCOMPARE(cell(model, FileTableModel::CheckColumn, Qt::ToolTipRole).toString(), toolTip);

    QCOMPARE(cell(model, FileTableModel::OldNameColumn, Qt::DisplayRole).toString(), oldName);
    QCOMPARE(cell(model, FileTableModel::OldNameColumn, Qt::ForegroundRole).value<QColor>().rgba(), UIColors::text);
    QCOMPARE(cell(model, FileTableModel::NewNameColumn, Qt::DisplayRole).toString(), newName);
    QCOMPARE(cell(model, FileTableModel::NewNameColumn, Qt::ForegroundRole).value<QColor>().rgba(), newNameColor);

    QCOMPARE(cell(model, FileTableModel::NewNameColumn, FileTableModel::ReasonRole).toString(), reason);
    // Picked as a whole row to look at, never edited.
    QCOMPARE(model.flags(model.index(0, 1)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void TestFileTableModel::marksChangeDataButLoadingResets()
{
    QList<UIFile> files { file(u"/p/a1.jpg"_qs), file(u"/p/a2.jpg"_qs) };
    FileTableModel model(files);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // A run marks a record in place.
    files[1].outcome.processed = true;
    files[1].setNewPath(u"/p/X a2.jpg"_qs);
    model.changeRows({ 1 });
    model.refresh();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(model.data(model.index(1, 2)).toString(), u"X a2.jpg"_qs);

    // A load of another list of the same length is a new list.
    files = { file(u"/q/b1.jpg"_qs), file(u"/q/b2.jpg"_qs) };
    model.resetList();
    model.refresh();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.data(model.index(0, 1)).toString(), u"b1.jpg"_qs);

    files.clear();
    model.resetList();
    model.refresh();
    QCOMPARE(reset.size(), 2);
    QCOMPARE(model.rowCount(), 0);

    // Nothing to announce for an empty list that stays empty.
    model.refresh();
    QCOMPARE(changed.size(), 1);
}

void TestFileTableModel::aStopWordsTheRowsItNeverCameTo()
{
    QList<UIFile> files { file(u"/p/a1.jpg"_qs, u"/p/X a1.jpg"_qs, true), file(u"/p/a2.jpg"_qs),
        file(u"/p/a3.jpg"_qs, {}, false, false, { Reason::Kind::AfterUnreadable, u"a0.jpg"_qs }) };
    RunFacts run;
    run.phase = RunFacts::Phase::Running;
    FileTableModel model(files, run);
    const auto reason = [&](int row) { return model.data(model.index(row, 2), FileTableModel::ReasonRole).toString(); };
    QCOMPARE(reason(0), QString());
    QCOMPARE(reason(1), u"Not read yet"_qs);
    QCOMPARE(model.data(model.index(1, 1), Qt::ToolTipRole).toString(), u"a2.jpg\nNot read yet"_qs);

    // The Stop reaches every row at the next update; a row with a reason keeps it.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    run.phase = RunFacts::Phase::Stopped;
    model.refresh();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first()[0].toModelIndex().row(), 0);
    QCOMPARE(changed.first()[1].toModelIndex().row(), 2);
    QCOMPARE(reason(1), u"Not handled: the run was stopped"_qs);
    QCOMPARE(reason(2), u"Left unchanged after an unreadable file: a0.jpg"_qs);
    QCOMPARE(model.data(model.index(1, 2)).toString(), u"unchanged"_qs);
    model.refresh();
    QCOMPARE(changed.size(), 1);
}

void TestFileTableModel::aRunsCopyOfTheListChangesNoMoreThanItsRows()
{
    // A run walks a copy of the list, so the first record it marks moves the
    // list to new storage: still the same list, and no reset.
    QList<UIFile> files { file(u"/p/a1.jpg"_qs), file(u"/p/a2.jpg"_qs), file(u"/p/a3.jpg"_qs) };
    FileTableModel model(files);
    const QList<UIFile> runsCopy = files;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    files[1].outcome.processed = true;
    files[1].setNewPath(u"/p/X a2.jpg"_qs);
    QVERIFY(files.constData() != runsCopy.constData());
    model.changeRows({ 1 });
    model.refresh();
    QCOMPARE(reset.size(), 0);
    QCOMPARE(changed.size(), 1);
    const QList<QVariant> span = changed.first();
    QCOMPARE(span[0].toModelIndex().row(), 1);
    QCOMPARE(span[1].toModelIndex().row(), 1);
    QCOMPARE(model.data(model.index(1, 2)).toString(), u"X a2.jpg"_qs);
}

void TestFileTableModel::passesTheModelTester()
{
    QList<UIFile> files;
    FileTableModel model(files);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    files = { file(u"/p/1.jpg"_qs), file(u"/p/2.jpg"_qs), file(u"/p/3.jpg"_qs) };
    model.resetList();
    model.refresh();
    files[0].outcome.processed = true;
    files[0].outcome.reason = { Reason::Kind::RenameFailed, u"No space left on device"_qs };
    model.changeRows({ 0 });
    model.refresh(0);
    model.refresh();
    files.removeLast();
    model.resetList();
    files.clear();
    model.refresh();
    QCOMPARE(model.rowCount(), 0);
}

void TestFileTableModel::cardsPreviewsAndSources()
{
    QList<UIFile> files { file(u"/p/IMG_1.JPG"_qs, u"/p/Smith IMG_1.JPG"_qs, true, true),
        file(u"/p/IMG_2.JPG"_qs, u"/p/Smith IMG_2.JPG"_qs, true, false) };
    files[0].outcome.codeFound = true;
    files[0].outcome.qr = files[1].outcome.qr = u"Smith"_qs;
    files[0].outcome.source = files[1].outcome.source = u"IMG_1.JPG"_qs;
    FileTableModel model(files);
    const auto at = [&](int row, int column, int role) { return model.data(model.index(row, column), role); };

    // The card shows the glyph beside its name; the photo it labels does not.
    QVERIFY(isIcon(at(0, FileTableModel::OldNameColumn, Qt::DecorationRole), Icons::Kind::QrCode, UIColors::text));
    QVERIFY(!at(1, FileTableModel::OldNameColumn, Qt::DecorationRole).isValid());
    // A dry run's name is set in italics, a real one upright.
    QVERIFY(at(0, FileTableModel::NewNameColumn, Qt::FontRole).value<QFont>().italic());
    QVERIFY(!at(1, FileTableModel::NewNameColumn, Qt::FontRole).value<QFont>().italic());
    // The tooltip has the names in full and where the value came from.
    const QString tip = at(1, FileTableModel::NewNameColumn, Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(u"IMG_2.JPG"_qs), qPrintable(tip));
    QVERIFY2(tip.contains(u"Renamed to: Smith IMG_2.JPG"_qs), qPrintable(tip));
    QVERIFY2(tip.contains(u"Named after the code in IMG_1.JPG"_qs), qPrintable(tip));
    QVERIFY2(at(0, FileTableModel::OldNameColumn, Qt::ToolTipRole).toString().contains(u"Would become"_qs),
        qPrintable(at(0, FileTableModel::OldNameColumn, Qt::ToolTipRole).toString()));
}

void TestFileTableModel::aShotShowsItsPictures()
{
    UIFile shot = file(u"/p/IMG_0001.JPG"_qs, u"/p/Anna IMG_0001.JPG"_qs, true, true);
    shot.companions = { { u"/p/IMG_0001.CR3"_qs, u".CR3"_qs, Companion::Kind::Picture, {} },
        { u"/p/IMG_0001.xmp"_qs, u".xmp"_qs, Companion::Kind::Sidecar, {} } };
    const QList<UIFile> files { shot };
    FileTableModel model(files);
    // One row, with the shot's other picture; the sidecar in the tooltip.
    QCOMPARE(model.data(model.index(0, FileTableModel::OldNameColumn)).toString(), u"IMG_0001.JPG + CR3"_qs);
    QCOMPARE(model.data(model.index(0, FileTableModel::NewNameColumn)).toString(), u"Anna IMG_0001.JPG + CR3"_qs);
    const QString tip = model.data(model.index(0, FileTableModel::NewNameColumn), Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(u"With IMG_0001.xmp"_qs), qPrintable(tip));
}

void TestFileTableModel::groupsAndTheRowInHand()
{
    QList<UIFile> files;
    for (const QString& value : { u"A"_qs, u"A"_qs, u"B"_qs, u"B"_qs, u"C"_qs, QString() }) {
        files.append(file(u"/p/IMG_%1.JPG"_qs.arg(files.size()), {}, !value.isEmpty()));
        files.last().outcome.qr = value;
    }
    FileTableModel model(files);
    model.refresh(5);
    QList<QVariant> bands;
    for (int row = 0; row < 6; ++row)
        bands.append(model.data(model.index(row, 1), Qt::BackgroundRole));
    // The groups lie on gray1 and gray4 by turns; the row in hand stands out in gray3.
    const QVariant even = UIColors::color(UIColors::gray1);
    const QVariant odd = UIColors::color(UIColors::gray4);
    QCOMPARE(bands, (QList<QVariant> { even, even, odd, odd, even, UIColors::color(UIColors::gray3) }));
    // Bands that tell apart at a glance: a contrast of at least 1.3 to 1.
    QVERIFY2(contrast(even.value<QColor>(), odd.value<QColor>()) >= 1.3,
        qPrintable(QString::number(contrast(even.value<QColor>(), odd.value<QColor>()))));
    QVERIFY(model.data(model.index(5, 0), FileTableModel::InHandRole).toBool());
    QVERIFY(!model.data(model.index(4, 0), FileTableModel::InHandRole).toBool());
}

void TestFileTableModel::staysCheapOnLongLists()
{
    // A marked record among many is announced as a change of data; the view
    // then asks only for what it shows.
    QList<UIFile> files;
    for (int i = 0; i < 100000; ++i)
        files.append(UIFile(QStringLiteral("/p/IMG_%1.JPG").arg(i)));
    FileTableModel model(files);
    QCOMPARE(model.rowCount(), 100000);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    files[99999].outcome.processed = true;
    model.changeRows({ 99999 });
    model.refresh();
    QCOMPARE(reset.size(), 0);
    QVERIFY(isIcon(model.data(model.index(99999, 0), Qt::DecorationRole), Icons::Kind::CheckCircle, UIColors::green2));
}

QTEST_MAIN(TestFileTableModel)
#include "tst_filetablemodel.moc"
