// The PSPA export of N portraits (default 2,000 of 1 MB each), as Export
// PSPA… writes them, against cp of the same files: on one disk, where the
// portraits are hard links (cp -al), and across disks, the photos in memory
// (/dev/shm) and the package on the disk, where they are copies (cp -r).
// Each copy is timed to its last write, then to the end of a sync.
//   bench_pspa [portraits] [megabytes] [memory-folder]
#include "tools/PspaExport.h"
#include "tools/RosterTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

// Builds a synthetic shoot, one photo file per pupil plus a matching roster, then times two ways
// of packaging it. Each comparison runs the export first and cp second on the same source files,
// with a sync between them so that neither pays for the other's pending writes. The file list and
// roster feed the export, while cp needs only the class folders. Failures are printed and the run
// goes on, so figures that follow such a message don't count.
static double secondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Blocks without a time limit; a program that cannot start, crashes or exits with a non-zero code
// gives false.
static bool runs(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

struct Shoot
{
    QList<UIFile> files;
    LoadedRoster roster;
    // The class folders the run made, which cp copies.
    QStringList folders;
};

// n pupils in classes of 25, each with one photo a run renamed into its
// class's folder.
static Shoot makeShoot(const QString& dir, int n, qint64 bytes)
{
    Shoot shoot;
    QString csv = QStringLiteral("ID,First,Last,Class\n");
    const QByteArray content(bytes, 'x');
    for (int i = 0; i < n; ++i) {
        const QString id = QString::number(100000 + i);
        // Pupil 0 is in 1A, pupil 25 in 2A, pupil 299 in 12A and pupil 300 in 1B: the number moves
        // on every 25 pupils, the letter every 300.
        const QString group = QStringLiteral("%1%2").arg(1 + i / 25 % 12).arg(QChar(u'A' + i / 300));
        csv += QStringLiteral("%1,First%2,Last%2,%3\n").arg(id).arg(i).arg(group);
        const QString name = QStringLiteral("%1/Last%2_First%2_001.jpg").arg(group).arg(i);
        QDir(dir).mkpath(group);
        if (!shoot.folders.contains(group)) shoot.folders.append(group);
        QFile photo(QDir(dir).filePath(name));
        if (!photo.open(QIODevice::WriteOnly) || photo.write(content) != bytes)
            std::printf("cannot write %s\n", qPrintable(name));
        // Only the renamed photo exists on disk; the IMG path is just the name it had before.
        UIFile file(QDir(dir).filePath(QStringLiteral("IMG_%1.jpg").arg(i)));
        file.outcome.processed = true;
        // The code equals the pupil's ID cell, the key column chosen below, which ties the photo
        // to its roster row.
        file.outcome.qr = id;
        file.setNewPath(QDir(dir).filePath(name));
        shoot.files.append(file);
    }
    RosterChoice choice;
    choice.path = QStringLiteral("pupils.csv");
    choice.keyColumn = QStringLiteral("ID");
    // The table is parsed from memory, so pupils.csv is a name only and is never written.
    shoot.roster = RosterFile::fromTable(RosterFile::parse(csv, true), choice);
    return shoot;
}

// Both figures count from the same start, so synced includes written: 0.2 and 1.0 mean that the
// sync took 0.8 s.
struct Timing
{
    double written = 0;
    double synced = 0;
};

static Timing timeExport(const Shoot& shoot, const QString& out, PspaExport::Result& result)
{
    QElapsedTimer timer;
    timer.start();
    // Planning and the column mapping count towards the export's time, not just the writing.
    const PspaIndex::Plan plan = PspaIndex::plan(shoot.files, *shoot.roster.fields, {});
    result = PspaExport::write(plan, *shoot.roster.fields, PspaIndex::likelyMapping(shoot.roster.columns), out);
    Timing timing { secondsSince(timer), 0 };
    runs(QStringLiteral("sync"), {});
    timing.synced = secondsSince(timer);
    return timing;
}

static Timing timeCp(const QString& shootDir, const Shoot& shoot, const QString& out, bool links)
{
    // Made before the clock starts; cp needs an existing folder to put several sources into.
    QDir().mkpath(out);
    QStringList arguments { links ? QStringLiteral("-al") : QStringLiteral("-r") };
    for (const QString& folder : shoot.folders)
        arguments.append(QDir(shootDir).filePath(folder));
    arguments.append(out);
    QElapsedTimer timer;
    timer.start();
    if (!runs(QStringLiteral("cp"), arguments)) std::printf("cp failed\n");
    Timing timing { secondsSince(timer), 0 };
    runs(QStringLiteral("sync"), {});
    timing.synced = secondsSince(timer);
    return timing;
}

static void compare(const char* title, const Shoot& shoot, const QString& shootDir, const QString& outParent,
    bool links, double megabytes)
{
    // Flushes the newly written portraits, which would otherwise be charged to the export's sync.
    runs(QStringLiteral("sync"), {});
    PspaExport::Result result;
    const Timing ours = timeExport(shoot, QDir(outParent).filePath(QStringLiteral("pspa")), result);
    if (!result.ok()) std::printf("export failed: %s\n", qPrintable(result.error));
    const Timing cp = timeCp(shootDir, shoot, QDir(outParent).filePath(QStringLiteral("cp")), links);
    std::printf("%s: %lld linked, %lld copied\n", title, qlonglong(result.linked), qlonglong(result.copied));
    // The rate divides the portraits' full size by the synced time, even where links mean that no
    // photo data is rewritten.
    std::printf(
        "  export  %7.3f s written, %7.3f s synced (%6.0f MB/s)\n", ours.written, ours.synced, megabytes / ours.synced);
    std::printf("  cp %-4s %7.3f s written, %7.3f s synced (%6.0f MB/s)\n", links ? "-al" : "-r", cp.written, cp.synced,
        megabytes / cp.synced);
    QDir(QDir(outParent).filePath(QStringLiteral("pspa"))).removeRecursively();
    QDir(QDir(outParent).filePath(QStringLiteral("cp"))).removeRecursively();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    const double megabytes = argc > 2 ? std::atof(argv[2]) : 1.0;
    const QString memory = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("/dev/shm");
    const qint64 bytes = qint64(megabytes * 1024 * 1024);
    // Sizes are given in units of 1024 * 1024 bytes but totalled in millions: 2000 portraits of
    // 1.0 make 2097 MB.
    const double total = double(n) * double(bytes) / 1e6;
    std::printf("%d portraits of %.1f MB (%.0f MB)\n", n, megabytes, total);

    {
        // Source and output share one temporary folder because hard links cannot cross file
        // systems. The block's end deletes it before the next shoot is built.
        QTemporaryDir onDisk;
        const Shoot shoot = makeShoot(onDisk.filePath(QStringLiteral("shoot")), n, bytes);
        compare("one disk", shoot, onDisk.filePath(QStringLiteral("shoot")), onDisk.path(), true, total);
    }
    {
        QTemporaryDir inMemory(QDir(memory).filePath(QStringLiteral("bench-pspa-XXXXXX")));
        // Created under the system's temporary folder, so that setting decides which disk is
        // measured.
        QTemporaryDir onDisk;
        const Shoot shoot = makeShoot(inMemory.path(), n, bytes);
        compare("memory to disk", shoot, inMemory.path(), onDisk.path(), false, total);
    }
    return 0;
}
