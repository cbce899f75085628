#include "FakeDialogs.h"
#include "FakeQrReader.h"
#include "HeifFiles.h"
#include "TestImages.h"

#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/EmbeddedJpeg.h"
#include "app/FileTable.h"
#include "app/FileTableModel.h"
#include "app/FilesArea.h"
#include "app/FlatButton.h"
#include "app/FormatBar.h"
#include "app/FormatHintBar.h"
#include "app/MyHomePage.h"
#include "app/NameElision.h"
#include "app/PhotoCanvas.h"
#include "app/PhotoDecoder.h"
#include "app/PhotoViewer.h"
#include "app/TopBar.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

QByteArray jpegOf(const QSize& size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// A camera RAW file as far as the viewer cares: a header, a small thumbnail,
// sensor data that holds stray JPEG markers, then the large preview.
QByteArray rawFileWith(const QByteArray& thumbnail, const QByteArray& preview)
{
    QByteArray sensor(20000, '\x11');
    sensor.replace(500, 3, QByteArray("\xFF\xD8\xFF", 3)); // a start with no whole JPEG behind it
    return QByteArray("II*\0", 4) + QByteArray(100, '\0') + thumbnail + sensor + preview + QByteArray(64, '\0');
}

} // namespace

// The window as a user looks through a run: the keys, the summary's link to
// the failures, the table following the run, the viewer, and a first window
// that fits its screen.
class TestLooking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void shortcuts_data();
    void shortcuts();
    void failuresLinkSelectsTheNextFailedRow();
    void tableFollowsTheRunUntilScrolledAway();
    void viewerOpensMovesAndCloses();
    void viewerShowsARawFilesPreview();
    void viewerShowsTodaysCameraFiles_data();
    void viewerShowsTodaysCameraFiles();
    void embeddedJpegIsTheLargestWholeOne();
    void formatHintFollowsTheFormat();
    void dividerDrags();
    void firstWindowFitsItsScreen_data();
    void firstWindowFitsItsScreen();
    void topBarButtonsNeverClip_data();
    void topBarButtonsNeverClip();
    void namesKeepTheirExtension_data();
    void namesKeepTheirExtension();
    void summaryStaysOnOneLine();

private:
    MyHomePageState& state() { return _page->state(); }
    FileTable* table() const { return _page->filesArea()->fileTable(); }
    // Loads the test folder with these files, made empty where not there yet.
    bool loadFolder(const QStringList& names);
    bool runToTheEnd();

    std::unique_ptr<QTemporaryDir> _dir;
    FakeDialogs _dialogs;
    FakeQrReader _reader;
    // Where the run journal goes, so that no test reopens another's run.
    std::unique_ptr<QTemporaryDir> _appData;
    std::unique_ptr<MyHomePage> _page;
};

void TestLooking::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestLooking::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    _dialogs = {};
    _reader = {};
    _appData = std::make_unique<QTemporaryDir>();
    _page = std::make_unique<MyHomePage>(MyHomePageState::Services {
        &_dialogs, _reader.function(), 1, nullptr, _appData->filePath(u"last-run.jsonl"_qs) });
    _page->show();
    QVERIFY(QTest::qWaitForWindowExposed(_page.get()));
}

void TestLooking::cleanup()
{
    if (_page) QTRY_VERIFY(state().engine().renamesSettled());
    _page.reset();
    _dir.reset();
    _appData.reset();
}

bool TestLooking::loadFolder(const QStringList& names)
{
    for (const QString& name : names) {
        QFile file(_dir->filePath(name));
        if (!file.exists() && !file.open(QIODevice::WriteOnly)) return false;
    }
    _dialogs.directory = _dir->path();
    state().trigger(Command::OpenFolder);
    return QTest::qWaitFor([&] { return state().files.size() == names.size(); });
}

bool TestLooking::runToTheEnd()
{
    state().trigger(Command::ToggleRunning);
    return QTest::qWaitFor([&] { return !state().running && state().engine().renamesSettled(); });
}

void TestLooking::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << u"files dialog"_qs;
    QTest::newRow("Ctrl+Shift+O") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O) << u"folder dialog"_qs;
    QTest::newRow("Ctrl+Enter") << QKeySequence(Qt::CTRL | Qt::Key_Return) << u"run"_qs;
    QTest::newRow("Ctrl+Enter on the keypad") << QKeySequence(Qt::CTRL | Qt::Key_Enter) << u"run"_qs;
    QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z) << u"undo"_qs;
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W) << u"close"_qs;
}

void TestLooking::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);
    QVERIFY(loadFolder({ u"IMG_1.JPG"_qs, u"IMG_2.JPG"_qs }));
    _reader.answers = { { u"IMG_1.JPG"_qs, u"A"_qs } };
    state().dryRun = true;
    if (effect == u"undo") QVERIFY(runToTheEnd());
    const int dialogsBefore = _dialogs.opened;
    // The keys reach the window wherever the focus is, the list included.
    table()->setFocus();
    QTest::keySequence(_page.get(), keys);

    if (effect.endsWith(u"dialog")) {
        // With files loaded, as with the drop box hidden, nothing opens: a
        // list with renames to take back is never replaced by a stray key.
        QCOMPARE(_dialogs.opened, dialogsBefore);
        state().trigger(Command::CloseFiles);
        QTRY_VERIFY(state().files.isEmpty());
        QTest::keySequence(_page.get(), keys);
        QCOMPARE(_dialogs.opened, dialogsBefore + 1);
        return;
    }
    if (effect == u"run") QTRY_COMPARE(state().lastRun.phase, RunFacts::Phase::Completed);
    if (effect == u"undo") QTRY_VERIFY(!state().canUndo());
    if (effect == u"close") QTRY_VERIFY(state().files.isEmpty());

    // During a run they follow the same rules as the buttons: only Stop counts.
    if (effect == u"run" || effect == u"close") return;
    _reader.manual = true;
    state().trigger(Command::ToggleRunning);
    QTest::keySequence(_page.get(), keys);
    QVERIFY(state().running);
    QTest::keyClick(_page.get(), Qt::Key_Escape);
    QVERIFY(!state().running);
    QCOMPARE(state().summary().plainText().contains(u"Stopped at"), true);
    for (qsizetype i : _reader.pending())
        _reader.answer(i);
}

void TestLooking::failuresLinkSelectsTheNextFailedRow()
{
    QStringList names;
    for (int i = 1; i <= 60; ++i)
        names.append(QStringLiteral("IMG_%1.JPG").arg(i, 2, 10, QLatin1Char('0')));
    QVERIFY(loadFolder(names));
    _reader.answers = { { u"IMG_01.JPG"_qs, u"A"_qs } };
    _reader.unreadable = { { u"IMG_30.JPG"_qs, u"Permission denied"_qs }, { u"IMG_55.JPG"_qs, u"Bad data"_qs } };
    QVERIFY(runToTheEnd());

    QLabel* summary = _page->bottomBar()->summaryLabel();
    QVERIFY2(summary->text().contains(u"<a href=\"failed\""_qs), qPrintable(summary->text()));
    // The carry stops at each unreadable card: the photos after it wait for the next code.
    QCOMPARE(state().summary().plainText(), u"29 renamed · 29 unchanged · 1 card · 2 failed"_qs);
    table()->scrollToTop();
    Q_EMIT summary->linkActivated(u"failed"_qs);
    QCOMPARE(state().currentRow, 29);
    QCOMPARE(table()->currentIndex().row(), 29);
    QVERIFY(table()->isRowVisible(29));
    Q_EMIT summary->linkActivated(u"failed"_qs);
    QCOMPARE(state().currentRow, 54);
    QVERIFY(table()->isRowVisible(54));
    Q_EMIT summary->linkActivated(u"failed"_qs);
    QCOMPARE(state().currentRow, 29);
}

void TestLooking::tableFollowsTheRunUntilScrolledAway()
{
    QStringList names;
    for (int i = 1; i <= 80; ++i)
        names.append(QStringLiteral("IMG_%1.JPG").arg(i, 2, 10, QLatin1Char('0')));
    QVERIFY(loadFolder(names));
    _reader.manual = true;
    state().trigger(Command::ToggleRunning);
    const auto answerUpTo = [&](qsizetype row) {
        while (state().rowInHand >= 0 && state().rowInHand < row) {
            if (!QTest::qWaitFor([&] { return !_reader.pending().isEmpty(); })) return false;
            _reader.answer(_reader.pending().first());
            const qsizetype before = state().rowInHand;
            if (!QTest::qWaitFor([&] { return state().rowInHand != before; })) return false;
        }
        return true;
    };
    QVERIFY(answerUpTo(50));
    QCOMPARE(state().rowInHand, 50);
    QVERIFY(table()->isRowVisible(50));
    QVERIFY(table()->fileModel()->data(table()->fileModel()->index(50, 0), FileTableModel::InHandRole).toBool());

    // The user scrolls back to the top: the table stays there.
    table()->verticalScrollBar()->setValue(0);
    QVERIFY(!state().followRun);
    QVERIFY(answerUpTo(55));
    QCOMPARE(table()->verticalScrollBar()->value(), 0);
    QVERIFY(!table()->isRowVisible(55));

    // Scrolled to the row in hand again, the table follows once more.
    table()->scrollTo(table()->fileModel()->index(55, 1));
    QVERIFY(state().followRun);
    QVERIFY(answerUpTo(70));
    QVERIFY(table()->isRowVisible(70));

    state().trigger(Command::ToggleRunning);
    for (qsizetype i : _reader.pending())
        _reader.answer(i);
}

void TestLooking::viewerOpensMovesAndCloses()
{
    // Before loading: a photo changed on disk after it was loaded is not renamed.
    QVERIFY(QImage(QSize(1200, 800), QImage::Format_RGB32).save(_dir->filePath(u"IMG_1.JPG"_qs), "JPEG"));
    QVERIFY(QImage(QSize(600, 900), QImage::Format_RGB32).save(_dir->filePath(u"IMG_2.JPG"_qs), "JPEG"));
    QVERIFY(loadFolder({ u"IMG_1.JPG"_qs, u"IMG_2.JPG"_qs, u"IMG_3.JPG"_qs }));
    _reader.answers = { { u"IMG_1.JPG"_qs, u"Smith"_qs } };
    QVERIFY(runToTheEnd());
    PhotoViewer* viewer = _page->filesArea()->photoViewer();

    // A double-click on a row opens its photo, fitted into the area.
    const QRect row = table()->visualRect(table()->fileModel()->index(0, 1));
    // As a double-click arrives: a click, then a second press that is the double-click.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_COMPARE(_page->filesArea()->currentWidget(), viewer);
    QCOMPARE(viewer->titleLabel()->text(), u"Smith IMG_1.JPG"_qs);
    QCOMPARE(viewer->valueLabel()->text(), u"QR code: \u201CSmith\u201D"_qs);
    QCOMPARE(viewer->shownPath(), _dir->filePath(u"Smith IMG_1.JPG"_qs));
    QTRY_VERIFY(!viewer->canvas()->image().isNull());
    const QSize area = viewer->canvas()->size() * viewer->devicePixelRatioF();
    QVERIFY(viewer->canvas()->image().width() <= qMax(area.width(), 1200));
    // Its shape kept, to the pixel the fitting rounds.
    const QSize shown = viewer->canvas()->image().size();
    QVERIFY2(qAbs(shown.width() - shown.height() * 1.5) <= 1,
        qPrintable(u"%1x%2"_qs.arg(shown.width()).arg(shown.height())));

    // The arrows move through the list, stopping at its ends.
    QTest::keyClick(viewer, Qt::Key_Right);
    QCOMPARE(state().currentRow, 1);
    QCOMPARE(viewer->titleLabel()->text(), u"Smith IMG_2.JPG"_qs);
    QTRY_VERIFY(
        !viewer->canvas()->image().isNull() && viewer->canvas()->image().height() > viewer->canvas()->image().width());
    QTest::keyClick(viewer, Qt::Key_Down);
    QTest::keyClick(viewer, Qt::Key_Down);
    QCOMPARE(state().currentRow, 2);
    // An empty file has nothing to show, and says so.
    QTRY_COMPARE(viewer->canvas()->message(), u"No preview for this file"_qs);
    QTest::keyClick(viewer, Qt::Key_Left);
    QCOMPARE(state().currentRow, 1);

    // Esc closes it; the table is back on the row last looked at, with the keys.
    QTest::keyClick(viewer, Qt::Key_Escape);
    QTRY_COMPARE(_page->filesArea()->currentWidget(), table());
    QCOMPARE(table()->currentIndex().row(), 1);
    QVERIFY(table()->hasFocus());
    // Space opens it again from the keyboard.
    QTest::keyClick(table(), Qt::Key_Down);
    QCOMPARE(state().currentRow, 2);
    QTest::keyClick(table(), Qt::Key_Space);
    QVERIFY(state().viewing);
    QCOMPARE(viewer->titleLabel()->text(), u"Smith IMG_3.JPG"_qs);
}

void TestLooking::viewerShowsARawFilesPreview()
{
    const QByteArray preview = jpegOf(QSize(640, 480), Qt::red);
    QFile raw(_dir->filePath(u"_DSC0001.NEF"_qs));
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(rawFileWith(jpegOf(QSize(160, 120), Qt::blue), preview));
    raw.close();
    QCOMPARE(PhotoDecoder::decoderFor(raw.fileName()), ImageFormats::ViewerDecoder::EmbeddedJpeg);
    QCOMPARE(PhotoDecoder::decoderFor(u"/p/IMG_1.jpeg"_qs), ImageFormats::ViewerDecoder::QtImage);

    const QImage shown = PhotoDecoder::decodeLater(raw.fileName(), QSize(320, 320)).result();
    QCOMPARE(shown.size(), QSize(320, 240));
    QCOMPARE(QColor(shown.pixel(160, 120)).red() > 200, true);
}

void TestLooking::viewerShowsTodaysCameraFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("decoder");
    QTest::newRow("HEIC from a phone") << u"IMG_0001.HEIC"_qs << int(ImageFormats::ViewerDecoder::Heif);
    QTest::newRow("HIF from a camera") << u"DSC00001.HIF"_qs << int(ImageFormats::ViewerDecoder::Heif);
    QTest::newRow("AVIF") << u"IMG_0002.avif"_qs << int(ImageFormats::ViewerDecoder::Heif);
    QTest::newRow("DNG") << u"L1000001.DNG"_qs << int(ImageFormats::ViewerDecoder::EmbeddedJpeg);
    QTest::newRow("TIF from a scanner") << u"scan_0001.tif"_qs << int(ImageFormats::ViewerDecoder::QtImage);
}

void TestLooking::viewerShowsTodaysCameraFiles()
{
    QFETCH(QString, name);
    QFETCH(int, decoder);
    QCOMPARE(int(PhotoDecoder::decoderFor(_dir->filePath(name))), decoder);

    // A red picture, 640 by 480, in the file's own format.
    testimages::RgbImage red { 640, 480, {} };
    for (int i = 0; i < red.width * red.height; ++i)
        red.rgb.insert(red.rgb.end(), { 230, 20, 20 });
    const QString extension = name.section(u'.', -1).toLower();
    testimages::Bytes bytes;
    if (extension == u"dng") {
        bytes = testimages::toDng(red, testimages::resized(red, 320, 240));
    } else if (extension == u"tif") {
        bytes = testimages::toTiff(red);
    } else {
        const testimages::HeifCodec codec
            = extension == u"avif" ? testimages::HeifCodec::Av1 : testimages::HeifCodec::Hevc;
        if (const std::string missing = testimages::heifEncoderMissing(codec); !missing.empty())
            QSKIP(qPrintable(u"libheif has no encoder: "_qs + QString::fromStdString(missing)));
        bytes = testimages::toHeif(red, { codec });
    }
    QVERIFY(!bytes.empty());
    QVERIFY(testimages::writeFile(QFile::encodeName(_dir->filePath(name)).toStdString(), bytes));

    const QImage shown = PhotoDecoder::decodeLater(_dir->filePath(name), QSize(320, 320)).result();
    QCOMPARE(shown.size(), QSize(320, 240));
    const QColor middle = shown.pixelColor(160, 120);
    QVERIFY2(middle.red() > 180 && middle.green() < 80, qPrintable(middle.name()));
}

void TestLooking::embeddedJpegIsTheLargestWholeOne()
{
    const QByteArray thumbnail = jpegOf(QSize(160, 120), Qt::blue);
    const QByteArray preview = jpegOf(QSize(640, 480), Qt::red);
    QCOMPARE(EmbeddedJpeg::largestIn(rawFileWith(thumbnail, preview)), preview);
    QCOMPARE(EmbeddedJpeg::largestIn(rawFileWith(preview, thumbnail)), preview);
    // A preview cut short is no picture; the thumbnail is what there is.
    QCOMPARE(EmbeddedJpeg::largestIn(rawFileWith(thumbnail, preview.left(preview.size() / 2))), thumbnail);
    QCOMPARE(EmbeddedJpeg::largestIn(QByteArray(4096, '\xFF')), QByteArray());
}

void TestLooking::formatHintFollowsTheFormat()
{
    // Under the format field: the warning while there is one, the example
    // while the format names a file.
    FormatHintBar* hint = _page->formatHintBar();
    QCOMPARE(hint->y(), _page->formatBar()->geometry().bottom() + 1);
    QVERIFY(hint->hintLabel()->isHidden());
    QVERIFY(!hint->exampleLabel()->isHidden());
    state().formatController.setText(u"{file-name} copy"_qs);
    QVERIFY(!hint->hintLabel()->isHidden());
    QVERIFY(hint->exampleLabel()->isHidden());
    QVERIFY(hint->hintLabel()->text().contains(u"{qr}"_qs));
    state().formatController.setText(u"{qr} {file-name}"_qs);
    QVERIFY(hint->hintLabel()->isHidden());
    QVERIFY(!hint->exampleLabel()->isHidden());
}

void TestLooking::dividerDrags()
{
    QVERIFY(loadFolder({ u"IMG_1.JPG"_qs }));
    QWidget* rows = table()->viewport();
    const int divider = table()->dividerX();
    const int y = table()->visualRect(table()->fileModel()->index(0, 1)).center().y();
    QTest::mousePress(rows, Qt::LeftButton, {}, QPoint(divider, y));
    QTest::mouseMove(rows, QPoint(divider + 100, y));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, QPoint(divider + 100, y));
    QVERIFY(qAbs(table()->dividerX() - (divider + 100)) <= 1);
    QVERIFY(table()->columnWidth(1) > table()->columnWidth(2));
    // The split holds as the window changes width.
    const qreal split = table()->nameSplit();
    _page->resize(_page->width() - 80, _page->height());
    QTRY_VERIFY(qAbs(table()->columnWidth(1) - qRound((rows->width() - FileTable::checkColumnWidth) * split)) <= 1);
}

void TestLooking::firstWindowFitsItsScreen_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("size");
    // Two thirds of the screen, up to 1600x1000.
    QTest::newRow("1920x1080") << QSize(1920, 1040) << QSize(1280, 693);
    QTest::newRow("4K") << QSize(3840, 2100) << MyHomePage::largestFirstSize;
    // 1400x1000 pixels at a scale of 2.
    QTest::newRow("scale 2 on 1400x1000") << QSize(700, 460) << QSize(630, 414);
    QTest::newRow("small") << QSize(600, 400) << QSize(540, 360);
}

void TestLooking::firstWindowFitsItsScreen()
{
    QFETCH(QSize, available);
    QFETCH(QSize, size);
    _page->fitTo(available);
    QCOMPARE(_page->size(), size);
    QVERIFY(_page->minimumWidth() <= size.width() && _page->minimumHeight() <= size.height());
    // The Run button is on screen.
    QTRY_VERIFY(_page->bottomBar()->geometry().bottom() < _page->height());
    QVERIFY(_page->bottomBar()->runButton()->isVisible());
}

void TestLooking::topBarButtonsNeverClip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("words");
    QTest::newRow("roomy") << 1280 << true;
    QTest::newRow("the least width") << MyHomePage::preferredMinimumSize.width() << false;
    QTest::newRow("narrower yet") << 420 << false;
}

void TestLooking::topBarButtonsNeverClip()
{
    QFETCH(int, width);
    QFETCH(bool, words);
    _page->setMinimumSize(0, 0);
    _page->resize(width, 600);
    TopBar* bar = _page->topBar();
    QTRY_COMPARE(bar->width(), width);
    QStringList inMenu;
    for (BarButton* button : bar->buttons()) {
        QCOMPARE(button->isCompact(), !words);
        if (!button->isVisible()) {
            inMenu.append(button->action()->text());
            continue;
        }
        // Whole: as wide as it asks, inside the bar.
        QCOMPARE(button->width(), button->sizeHint().width());
        QVERIFY2(button->geometry().right() < bar->width(), qPrintable(button->action()->text()));
        // A glyph alone says the rest in its tooltip.
        if (!words) QVERIFY(button->toolTip().startsWith(button->action()->text() + u':'));
    }
    // What has no room is one press away.
    QCOMPARE(bar->moreButton()->isVisible(), !inMenu.isEmpty());
    if (!inMenu.isEmpty()) {
        QVERIFY(bar->moreButton()->geometry().right() < bar->width());
        bar->moreButton()->click();
        QMenu* menu = bar->findChild<QMenu*>();
        QVERIFY(menu);
        QStringList offered;
        for (const QAction* action : menu->actions())
            offered.append(action->text());
        QCOMPARE(offered, inMenu);
        menu->close();
    }
    QCOMPARE(words, inMenu.isEmpty() && !bar->buttons().first()->isCompact());
}

void TestLooking::namesKeepTheirExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a photo") << u"Priya Nathaniel-Okafor IMG_0041.JPG"_qs << u".JPG"_qs;
    QTest::newRow("a shot of two pictures") << u"Priya Nathaniel-Okafor IMG_0041.JPG + CR3"_qs << u".JPG + CR3"_qs;
    QTest::newRow("in a folder the format made") << u"Priya Nathaniel-Okafor/IMG_0041.NEF"_qs << u".NEF"_qs;
    QTest::newRow("no extension") << u"Priya Nathaniel-Okafor scan"_qs << QString();
}

void TestLooking::namesKeepTheirExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QCOMPARE(NameElision::keptEnd(name), kept);
    const QFontMetrics metrics(_page->font());
    const int width = metrics.horizontalAdvance(name) / 2;
    const QString shown = NameElision::elided(metrics, name, width);
    QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
    // Cut at the end of the name, before its extension, never in the middle.
    QVERIFY2(shown.startsWith(name.left(4)) && shown.endsWith(kept.isEmpty() ? u"\u2026"_qs : u"\u2026"_qs + kept),
        qPrintable(shown));
    QCOMPARE(NameElision::elided(metrics, name, metrics.horizontalAdvance(name)), name);
}

void TestLooking::summaryStaysOnOneLine()
{
    QStringList names;
    for (int i = 1; i <= 6; ++i)
        names.append(QStringLiteral("IMG_%1.JPG").arg(i));
    QVERIFY(loadFolder(names));
    _reader.answers = { { u"IMG_1.JPG"_qs, u"A"_qs } };
    _reader.unreadable = { { u"IMG_4.JPG"_qs, u"Bad data"_qs } };
    QVERIFY(runToTheEnd());
    _page->setMinimumSize(0, 0);
    _page->resize(MyHomePage::preferredMinimumSize.width() - 100, 500);
    SummaryLabel* summary = _page->bottomBar()->summaryLabel();
    QTRY_VERIFY(summary->width() < summary->fontMetrics().horizontalAdvance(state().summary().plainText()));
    // One line, the failures link whole at its end; the whole line in the tooltip.
    QVERIFY(!summary->wordWrap());
    QTextDocument shown;
    shown.setHtml(summary->text());
    QVERIFY(summary->fontMetrics().horizontalAdvance(shown.toPlainText()) <= summary->contentsRect().width());
    QVERIFY2(summary->text().endsWith(u">1 failed</a>"_qs), qPrintable(summary->text()));
    QVERIFY2(summary->text().contains(u"\u2026"_qs), qPrintable(summary->text()));
    QCOMPARE(summary->toolTip(), state().summary().parts.join(u'\n'));
    QCOMPARE(summary->focusPolicy(), Qt::StrongFocus);
}

QTEST_MAIN(TestLooking)
#include "tst_looking.moc"
