// Loads a folder of N entries (default 10,000) the way Open Folder does and
// prints how long it took and how long the UI thread was held. With a size
// for the photos (in MB), each photo gets that many bytes, and the bench
// prints what reading each photo's fingerprint (its last 64 KB) costs the
// load, from the system's cache and from the disk.
//   bench_load [entries] [repetitions] [MB a photo]
#include "FakeDialogs.h"
#include "UiStallMeter.h"

#include "files/FileIdentity.h"
#include "files/FolderReader.h"
#include "state/MyHomePageState.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

static double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

static void createFolder(const QString& dir, int entries, qint64 photoBytes)
{
    const QByteArray block(1024 * 1024, 'p');
    // Mostly camera names in upper case, some other files, a few folders.
    for (int i = 0; i < entries; ++i) {
        QString name;
        if (i % 20 == 0)
            name = QStringLiteral("notes_%1.txt").arg(i);
        else if (i % 20 == 1)
            name = QStringLiteral("_DSC%1.NEF").arg(i, 5, 10, QLatin1Char('0'));
        else if (i % 500 == 2)
            name = QStringLiteral("folder %1.jpg").arg(i);
        else
            name = QStringLiteral("IMG_%1.JPG").arg((i * 7919) % 100000, 5, 10, QLatin1Char('0'));
        if (name.startsWith(u"folder")) {
            QDir(dir).mkdir(name);
            continue;
        }
        QFile file(dir + u'/' + name);
        if (!file.open(QIODevice::WriteOnly)) continue;
        for (qint64 left = name.endsWith(u".txt") ? 0 : photoBytes; left > 0; left -= block.size())
            file.write(block.constData(), qMin<qint64>(left, block.size()));
        file.write(name.toUtf8());
    }
}

// Drops the folder's files from the system's cache, so that the next read
// of them comes from the disk, as a card's first load does.
static void evict(const QString& dir)
{
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        const int descriptor = ::open(QFile::encodeName(dir + u'/' + name).constData(), O_RDONLY);
        if (descriptor < 0) continue;
        ::fdatasync(descriptor);
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        ::close(descriptor);
    }
}

// Reads every record's fingerprint again, as loading does; the time it took.
static double fingerprintAll(const QList<UIFile>& files)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype read = 0;
    for (const UIFile& file : files)
        read += FileIdentity::fingerprintOf(file.path()).isEmpty() ? 0 : 1;
    const double ms = msSince(timer);
    if (read == 0 && !files.isEmpty()) std::printf("  no fingerprint could be read\n");
    return ms;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 10'000;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
    const qint64 photoBytes = argc > 3 ? qint64(std::atof(argv[3]) * 1024 * 1024) : 0;

    QTemporaryDir dir;
    createFolder(dir.path(), entries, photoBytes);
    const QStringList extensions = MyHomePageState().imageExtensions;

    std::printf("folder of %d entries, %d cores\n", entries, QThread::idealThreadCount());
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        FolderReader::Result listed = FolderReader::readDir(dir.path(), extensions);
        const double listing = msSince(timer);
        timer.restart();
        FolderReader::sortByFileNumber(listed.files);
        const double sorting = msSince(timer);
        std::printf("  worker side: list+filter+type+records %.1f ms, sort %.1f ms, %lld records\n", listing, sorting,
            qlonglong(listed.files.size()));
        if (photoBytes > 0) {
            const double cached = fingerprintAll(listed.files);
            evict(dir.path());
            const double fromDisk = fingerprintAll(listed.files);
            evict(dir.path());
            timer.restart();
            FolderReader::readDir(dir.path(), extensions);
            const double coldListing = msSince(timer);
            std::printf("    fingerprints of %lld photos of %.1f MB: %.1f ms from the cache, %.1f ms from the disk; "
                        "the whole listing from the disk %.1f ms\n",
                qlonglong(listed.files.size()), double(photoBytes) / (1024 * 1024), cached, fromDisk, coldListing);
        }
    }

    FakeDialogs dialogs;
    dialogs.directory = dir.path();
    MyHomePageState state(MyHomePageState::Services { &dialogs, {} });
    UiStallMeter stall;
    {
        // What the event loop shows with nothing to do, as a baseline.
        QEventLoop idle;
        QTimer::singleShot(300, &idle, &QEventLoop::quit);
        stall.start();
        idle.exec();
        std::printf("  idle event loop: longest stall %.2f ms over 300 ms\n", stall.stop());
    }
    for (int r = 0; r < repetitions; ++r) {
        // Open Folder opens over an empty list only, as the drop box offers it.
        state.setState([&] { state.engine().replaceFiles({}); });
        QEventLoop loop;
        QElapsedTimer timer;
        const auto connection = QObject::connect(&state, &MyHomePageState::changed, &loop, [&] { loop.quit(); });
        stall.start();
        timer.start();
        state.trigger(Command::OpenFolder);
        const double requestMs = msSince(timer);
        loop.exec();
        const double totalMs = msSince(timer);
        QObject::disconnect(connection);
        const double longestStall = stall.stop();
        // The update itself, timed alone: the new list replaces the old one
        // (whose records are freed) and the views are told.
        double updateMs = 0;
        {
            FolderReader::Result next
                = FolderReader::load({ FolderReader::Request::Kind::Directory, { dir.path() } }, extensions);
            timer.restart();
            state.setState([&] { state.engine().replaceFiles(std::move(next.files)); });
        }
        updateMs = msSince(timer);
        std::printf("  load %d: %lld files in %.1f ms; UI thread: request %.2f ms, longest stall %.2f ms, one "
                    "update %.2f ms\n",
            r + 1, qlonglong(state.files.size()), totalMs, requestMs, longestStall, updateMs);
    }
    return 0;
}
