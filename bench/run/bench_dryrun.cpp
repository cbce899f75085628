// A dry run over a folder of N empty photos (default 10,000) with a stand-in
// reader that answers at once (a card every tenth photo), to show what the
// run itself costs the UI thread: the longest time the event loop stood
// still, and the whole run's time. Two formats: one whose names never
// collide, and "{qr}", where every photo of a card wants the same name.
//   bench_dryrun [photos]
#include "UiStallMeter.h"

#include "files/FolderReader.h"
#include "state/MyHomePageState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

static void dryRun(const QString& dir, const QString& format, int readAhead)
{
    MyHomePageState state(MyHomePageState::Services { nullptr,
        [](const QString& path, qint64) {
            return QtConcurrent::run(
                [path] { return ReadResult::answer(path.endsWith(u"0.JPG") ? u"Box 17"_qs : QString()); });
        },
        readAhead });
    state.engine().replaceFiles(
        FolderReader::load({ FolderReader::Request::Kind::Directory, { dir } }, state.imageExtensions).files);
    state.dryRun = true;
    state.formatController.setText(format);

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
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double longestStall = stall.stop();
    qsizetype named = 0;
    for (const UIFile& file : std::as_const(state.files))
        named += !file.newPath().isEmpty();
    std::printf("  %-18s %-14s %.2f s, longest UI stall %.1f ms (UI thread busy %.1f ms of it), %lld named\n",
        qPrintable(format), readAhead == 1 ? "one at a time" : "read-ahead", seconds, longestStall,
        stall.longestBusyMs(), qlonglong(named));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int photos = argc > 1 ? std::atoi(argv[1]) : 10'000;
    QTemporaryDir dir;
    for (int i = 1; i <= photos; ++i)
        QFile(dir.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')))).open(QIODevice::WriteOnly);

    std::printf("dry run over %d photos, %d cores\n", photos, QThread::idealThreadCount());
    for (const QString& format : { u"{qr} {file-name}"_qs, u"{qr}"_qs }) {
        for (int readAhead : { 1, 0 })
            dryRun(dir.path(), format, readAhead);
    }
    return 0;
}
