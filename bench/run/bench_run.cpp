// A rename run with the real QR reader over generated 24 MP JPEGs, one read
// at a time and with read-ahead, each beside the library alone reading the
// same photos (one thread, then one thread per core), so that what the run
// adds shows as a ratio; then read-ahead once more with the window refreshed
// and painted (off screen) after every photo, as the application runs. Every
// tenth photo shows a QR card, as when a card is photographed before the
// shots it labels. Then real runs over a copy of the folder, one to its end
// and three stopped at a quarter, half and three quarters: the photos
// renamed, the time from Stop until the window is idle again (the renames on
// their way are in), and whether Undo gave every name back.
//   bench_run [photos] [folder] [names-file]
// Without a folder the photos are generated into a temporary one; an existing
// folder holding IMG_*.JPG is used as it is. With a names file, the new names
// of the read-ahead run are written there, one a line, to compare builds.
#include "UiStallMeter.h"
#include "app/MyHomePage.h"
#include "concurrency/HeapTuning.h"

#include "files/FolderReader.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "qr_reader_ffi.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

static constexpr int width = 6000;
static constexpr int height = 4000;

// Smooth shading with grain, so the JPEG and the QR search have photo-like work.
static QImage photo(quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = seed;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28) - 8;
            const int r = qBound(0, 60 + x * 120 / width + grain, 255);
            const int g = qBound(0, 90 + y * 100 / height + grain, 255);
            const int b = qBound(0, 140 - (x + y) * 60 / (width + height) + grain, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

static void drawQrCard(QImage& image, const std::wstring& text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(0);
    const ZXing::BitMatrix matrix = writer.encode(text, 0, 0);
    const int module = 1200 / matrix.width();
    const int quiet = 4 * module;
    const QRect card(1800, 1200, matrix.width() * module + 2 * quiet, matrix.height() * module + 2 * quiet);
    QPainter painter(&image);
    painter.fillRect(card, Qt::white);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                painter.fillRect(
                    card.x() + quiet + x * module, card.y() + quiet + y * module, module, module, Qt::black);
        }
    }
}

static bool generate(const QString& dir, int photos)
{
    QElapsedTimer timer;
    timer.start();
    const QString plain = dir + u"/plain.tmp"_qs;
    const QString card = dir + u"/card.tmp"_qs;
    QImage image = photo(1);
    if (!image.save(plain, "JPEG", 90)) return false;
    drawQrCard(image, L"Box 17");
    if (!image.save(card, "JPEG", 90)) return false;
    for (int i = 1; i <= photos; ++i) {
        const QString name = dir + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::copy(i % 10 == 1 ? card : plain, name)) return false;
    }
    QFile::remove(plain);
    QFile::remove(card);
    std::printf("generated %d photos of %dx%d (%.1f MB each) in %.1f s\n", photos, width, height,
        double(QFileInfo(dir + u"/IMG_0001.JPG"_qs).size()) / 1e6, double(timer.elapsed()) / 1000);
    return true;
}

// The library alone: read_qr_ffi over every photo from `threads` threads,
// each taking the next photo as it is free.
static double libraryOnly(const QStringList& paths, int threads)
{
    std::atomic<qsizetype> next { 0 };
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> readers;
    for (int t = 0; t < threads; ++t) {
        readers.emplace_back([&] {
            for (qsizetype i = next++; i < paths.size(); i = next++)
                read_qr_ffi(paths[i].toUtf8().constData(), "1500");
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    return double(timer.nsecsElapsed()) / 1e9;
}

struct Figures
{
    double seconds = 0;
    double longestStallMs = 0;
    double longestBusyMs = 0;
    double uiBusyMs = 0;
    QStringList newNames;
};

// The run of a state on its own, or of the window's state, which refreshes
// and paints the window after every photo as the application does.
static Figures runOnce(const QString& dir, int readAhead, bool withWindow = false)
{
    const MyHomePageState::Services services { nullptr, {}, readAhead };
    std::optional<MyHomePageState> alone;
    std::optional<MyHomePage> page;
    if (withWindow) {
        page.emplace(services);
        page->show();
        while (!page->windowHandle() || !page->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } else {
        alone.emplace(services);
    }
    MyHomePageState& state = withWindow ? page->state() : *alone;
    if (!state.qrReader.isLoaded()) {
        std::printf("%s\n", qPrintable(state.qrReader.loadError()));
        std::exit(1);
    }
    state.engine().replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { dir } }, state.imageExtensions).files);
    // A dry run: the same reads and names, and the folder stays as it is for the next mode.
    state.dryRun = true;

    QEventLoop loop;
    QObject::connect(&state, &MyHomePageState::changed, &loop, [&] {
        if (!state.running) loop.quit();
    });
    UiStallMeter stall;
    QElapsedTimer timer;
    stall.start();
    timer.start();
    state.trigger(Command::ToggleRunning);
    loop.exec();
    Figures figures { double(timer.nsecsElapsed()) / 1e9, stall.stop(), stall.longestBusyMs(), stall.busyMs(), {} };
    for (const UIFile& file : std::as_const(state.files))
        figures.newNames.append(QFileInfo(file.newPath()).fileName());
    return figures;
}

struct Side
{
    double library = 0;
    Figures app;
};

// The library, the run twice, the library again: a machine that grows busier
// or quieter over the four passes weighs on both figures alike. Each figure
// is the mean of its two passes; a stall, the longest of both.
static Side sideBySide(const QString& dir, const QStringList& paths, int threads, int readAhead)
{
    const double libraryFirst = libraryOnly(paths, threads);
    Figures app = runOnce(dir, readAhead);
    const Figures again = runOnce(dir, readAhead);
    const double librarySecond = libraryOnly(paths, threads);
    app.seconds = (app.seconds + again.seconds) / 2;
    app.longestStallMs = std::max(app.longestStallMs, again.longestStallMs);
    app.longestBusyMs = std::max(app.longestBusyMs, again.longestBusyMs);
    app.uiBusyMs = (app.uiBusyMs + again.uiBusyMs) / 2;
    if (again.newNames != app.newNames) app.newNames.clear();
    return { (libraryFirst + librarySecond) / 2, app };
}

static void printApp(const char* label, const Figures& app, double library, double perPhoto)
{
    std::printf("  %-23s %.1f s (%.1f ms per photo, %.3fx the library); UI thread: longest stall %.1f ms, longest "
                "busy %.1f ms, %.2f ms CPU per photo\n",
        label, app.seconds, app.seconds * perPhoto, app.seconds / library, app.longestStallMs, app.longestBusyMs,
        app.uiBusyMs * perPhoto / 1000);
}

struct StopFigures
{
    double stopToIdleMs = 0;
    qsizetype renamedAtStop = 0;
    qsizetype renamedAtIdle = 0;
    bool renamesOnTheirWay = false;
    bool undoExact = false;
};

static QStringList renamedIn(const MyHomePageState& state)
{
    QStringList renamed;
    for (const UIFile& file : state.files) {
        if (!file.newPath().isEmpty()) renamed.append(file.newPath());
    }
    return renamed;
}

// A second name for the photo where the disk allows it, else a copy.
static void linkOrCopy(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return;
#endif
    QFile::copy(from, to);
}

// Name and size of every file in dir.
static QMap<QString, qint64> filesIn(const QString& dir)
{
    QMap<QString, qint64> files;
    for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files))
        files.insert(file.fileName(), file.size());
    return files;
}

// A real run over a copy of the folder (hard links: a rename in the copy
// leaves the folder's names alone), Stop pressed once percent of the photos
// are handled, as a press arrives: from the event loop, between two updates;
// with no percent, the run goes to its end.
static StopFigures stopAt(const QString& dir, std::optional<qint64> percent)
{
    QTemporaryDir copy(dir + u"/../stop-XXXXXX"_qs);
    for (const QString& name : QDir(dir).entryList({ u"IMG_*.JPG"_qs }))
        linkOrCopy(dir + u'/' + name, copy.filePath(name));
    const QMap<QString, qint64> before = filesIn(copy.path());

    MyHomePageState state(MyHomePageState::Services { nullptr, {}, 0 });
    state.engine().replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { copy.path() } }, state.imageExtensions).files);
    StopFigures figures;
    QElapsedTimer sinceStop;
    QEventLoop loop;
    bool stopAsked = false;
    QObject::connect(&state, &MyHomePageState::changed, &loop, [&] {
        if (percent && state.running && state.progress >= *percent && !stopAsked) {
            stopAsked = true;
            QTimer::singleShot(0, &loop, [&] {
                figures.renamedAtStop = renamedIn(state).size();
                figures.renamesOnTheirWay = !state.engine().renamesSettled();
                sinceStop.start();
                state.trigger(Command::ToggleRunning);
            });
        }
        if ((sinceStop.isValid() || !percent) && !state.busy()) {
            if (sinceStop.isValid()) figures.stopToIdleMs = double(sinceStop.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    state.trigger(Command::ToggleRunning);
    loop.exec();
    figures.renamedAtIdle = renamedIn(state).size();

    QObject::disconnect(&state, nullptr, &loop, nullptr);
    QObject::connect(&state, &MyHomePageState::changed, &loop, [&] {
        if (!state.busy()) loop.quit();
    });
    state.trigger(Command::Undo);
    if (state.busy()) loop.exec();
    figures.undoExact = filesIn(copy.path()) == before;
    return figures;
}

int main(int argc, char** argv)
{
    // As the application does: the library-only loop and the run share the heap.
    keepReadBuffersInHeap();
    // The window's row paints off screen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int photos = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir temporary;
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    if (QDir(dir).entryList({ u"IMG_*.JPG"_qs }).isEmpty() && !generate(dir, photos)) {
        std::printf("could not write the photos\n");
        return 1;
    }

    QStringList paths;
    for (const QString& name : QDir(dir).entryList({ u"IMG_*.JPG"_qs }, QDir::Files, QDir::Name))
        paths.append(QDir(dir).filePath(name));
    const int cores = QThread::idealThreadCount();
    const double perPhoto = 1000.0 / double(paths.size());
    std::printf("rename run (dry run) over %lld photos, %d cores\n", qlonglong(paths.size()), cores);

    const Side one = sideBySide(dir, paths, 1, 1);
    std::printf("  %-23s %.1f s (%.1f ms per photo)\n", "library, one thread:", one.library, one.library * perPhoto);
    printApp("app, one at a time:", one.app, one.library, perPhoto);
    const Side all = sideBySide(dir, paths, cores, 0);
    const double libraryAll = all.library;
    const QByteArray allThreads = QStringLiteral("library, %1 threads:").arg(cores).toLatin1();
    std::printf("  %-23s %.1f s (%.1f ms per photo)\n", allThreads.constData(), libraryAll, libraryAll * perPhoto);
    const Figures& ahead = all.app;
    printApp("app, read-ahead:", ahead, libraryAll, perPhoto);
    const Figures window = runOnce(dir, 0, true);
    printApp("app window, read-ahead:", window, libraryAll, perPhoto);
    if (argc > 3) {
        QFile names(QString::fromLocal8Bit(argv[3]));
        if (names.open(QIODevice::WriteOnly)) names.write(ahead.newNames.join(u'\n').toUtf8());
    }
    std::printf("  speed-up %.2fx; same names: %s; named files: %lld\n", one.app.seconds / ahead.seconds,
        one.app.newNames == ahead.newNames && ahead.newNames == window.newNames ? "yes" : "NO",
        qlonglong(one.app.newNames.size() - one.app.newNames.count(QString())));

    std::printf("real runs on a copy of the folder:\n");
    const StopFigures whole = stopAt(dir, std::nullopt);
    std::printf("  to the end: %lld of %lld photos renamed; Undo exact: %s\n", qlonglong(whole.renamedAtIdle),
        qlonglong(paths.size()), whole.undoExact ? "yes" : "NO");
    for (qint64 percent : { 25, 50, 75 }) {
        const StopFigures stop = stopAt(dir, percent);
        std::printf("  Stop at %lld%%: idle %.3f ms after Stop; renames on their way at Stop: %s; %lld photos renamed "
                    "at Stop, %lld once idle; Undo exact: %s\n",
            percent, stop.stopToIdleMs, stop.renamesOnTheirWay ? "yes" : "no", qlonglong(stop.renamedAtStop),
            qlonglong(stop.renamedAtIdle), stop.undoExact ? "yes" : "NO");
    }
    return 0;
}
