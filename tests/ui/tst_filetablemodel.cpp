#include "IconProbe.h"

#include "app/FileTableModel.h"
#include "app/UIColors.h"
#include "files/UIFile.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The table model over the loaded files: its cells for every kind of mark,
// and the signals by which a state update reaches the view cheaply.
class TestFileTableModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cells_data();
    void cells();
    void marksChangeDataButLoadingResets();
    void passesTheModelTester();
    void staysCheapOnLongLists();
};

namespace {

UIFile file(const QString& path, const QString& newPath = {}, bool processed = false, bool wasDryRun = false,
    const QString& error = {})
{
    UIFile record(path);
    record.setNewPath(newPath);
    record.processed = processed;
    record.wasDryRun = wasDryRun;
    record.error = error;
    return record;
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

    const QString old = u"/photos/IMG_0001.JPG"_qs;
    const int check = int(Icons::Kind::CheckCircle);
    QTest::newRow("just loaded") << file(old) << check << UIColors::gray3 << u"IMG_0001.JPG"_qs << u"unchanged"_qs
                                 << UIColors::disabled << QString();
    QTest::newRow("dry run gave a name") << file(old, u"/photos/A IMG_0001.JPG"_qs, true, true) << check
                                         << UIColors::gray3 << u"IMG_0001.JPG"_qs << u"A IMG_0001.JPG"_qs
                                         << UIColors::text << QString();
    QTest::newRow("dry run gave none") << file(old, {}, true, true) << check << UIColors::gray3 << u"IMG_0001.JPG"_qs
                                       << u"unchanged"_qs << UIColors::disabled << QString();
    QTest::newRow("renamed on disk") << file(old, u"/photos/A IMG_0001.JPG"_qs, true, false) << check
                                     << UIColors::green2 << u"IMG_0001.JPG"_qs << u"A IMG_0001.JPG"_qs << UIColors::text
                                     << QString();
    QTest::newRow("real run gave no name") << file(old, {}, true, false) << check << UIColors::green2
                                           << u"IMG_0001.JPG"_qs << u"unchanged"_qs << UIColors::disabled << QString();
    QTest::newRow("rename failed") << file(old, u"/photos/A IMG_0001.JPG"_qs, true, false, u"Permission denied"_qs)
                                   << int(Icons::Kind::ErrorCircle) << UIColors::text << u"IMG_0001.JPG"_qs
                                   << u"A IMG_0001.JPG"_qs << UIColors::text << u"Permission denied"_qs;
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

    // Shown, never selected or edited.
    QCOMPARE(model.flags(model.index(0, 1)), Qt::ItemIsEnabled);
}

void TestFileTableModel::marksChangeDataButLoadingResets()
{
    QList<UIFile> files { file(u"/p/a1.jpg"_qs), file(u"/p/a2.jpg"_qs) };
    FileTableModel model(files);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // A run marks a record in place.
    files[1].processed = true;
    files[1].setNewPath(u"/p/X a2.jpg"_qs);
    model.refresh();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(model.data(model.index(1, 2)).toString(), u"X a2.jpg"_qs);

    // A load of another list of the same length is a new list.
    files = { file(u"/q/b1.jpg"_qs), file(u"/q/b2.jpg"_qs) };
    model.refresh();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.data(model.index(0, 1)).toString(), u"b1.jpg"_qs);

    files.clear();
    model.refresh();
    QCOMPARE(reset.size(), 2);
    QCOMPARE(model.rowCount(), 0);

    // Nothing to announce for an empty list that stays empty.
    model.refresh();
    QCOMPARE(changed.size(), 1);
}

void TestFileTableModel::passesTheModelTester()
{
    QList<UIFile> files;
    FileTableModel model(files);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    files = { file(u"/p/1.jpg"_qs), file(u"/p/2.jpg"_qs), file(u"/p/3.jpg"_qs) };
    model.refresh();
    files[0].processed = true;
    files[0].error = u"No space left on device"_qs;
    model.refresh();
    files.removeLast();
    model.refresh();
    files.clear();
    model.refresh();
    QCOMPARE(model.rowCount(), 0);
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
    files[99999].processed = true;
    model.refresh();
    QCOMPARE(reset.size(), 0);
    QVERIFY(isIcon(model.data(model.index(99999, 0), Qt::DecorationRole), Icons::Kind::CheckCircle, UIColors::green2));
}

QTEST_MAIN(TestFileTableModel)
#include "tst_filetablemodel.moc"
