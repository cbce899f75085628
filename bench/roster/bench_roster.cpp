// A school's roster of N pupils (default 20,000) as a CSV file, loaded the
// way Roster… loads it: the time of the read, the parse and the key index,
// the memory it takes, and the time to find a row by a photo's code.
//   bench_roster [rows] [repetitions]
#include "tools/RosterTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

static long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// ID;First;Last;Class;Teacher;Email;Note, with quoted cells, commas and
// line breaks in some, names in several scripts.
static QByteArray rosterText(int rows)
{
    static const char* firsts[] = { "Anna", "Ben", "Zo\xC3\xAB", "Mateo", "Aiko", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
        "Fatima", "Li", "Sofia", "Noah" };
    static const char* lasts[] = { "Smith", "M\xC3\xBCller",
        "Garc\xC3\xAD"
        "a",
        "\xE5\xB1\xB1\xE7\x94\xB0", "O'Brien", "Nguyen", "Kowalski", "Diaz", "Cole", "Andersson" };
    QByteArray text = "ID;First;Last;Class;Teacher;Email;Note\r\n";
    text.reserve(rows * 90);
    for (int i = 0; i < rows; ++i) {
        const QByteArray first = firsts[i % 10];
        const QByteArray last = lasts[(i / 10) % 10];
        text += QByteArray::number(100000 + i) + ';' + first + ';' + last + ';' + QByteArray::number(1 + i % 12)
            + char('A' + (i / 12) % 4) + ';' + "Mr " + lasts[(i / 7) % 10] + ';' + first.toLower() + '.'
            + QByteArray::number(i) + "@school.example;";
        if (i % 50 == 0) text += "\"allergy: nuts; \"\"see office\"\"\nphoto after lunch\"";
        text += "\r\n";
    }
    return text;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20'000;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pupils.csv"));
    QFile file(path);
    const QByteArray bytes = rosterText(rows);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 1;
    file.close();
    std::printf("roster of %d rows, %.1f MB\n", rows, double(bytes.size()) / 1e6);

    RosterChoice choice;
    choice.path = path;
    choice.keyColumn = QStringLiteral("ID");
    std::fflush(stdout);
    // Memory in a process of its own, so that nothing earlier counts.
    const pid_t child = fork();
    if (child == 0) {
        const long before = peakKiB();
        const size_t heapBefore = mallinfo2().uordblks;
        const RosterFile::Result read = RosterFile::load(choice);
        const size_t heapKept = mallinfo2().uordblks - heapBefore;
        std::printf("memory: peak +%.1f MB while loading, %.1f MB kept by the loaded roster\n",
            double(peakKiB() - before) / 1024.0, double(heapKept) / 1e6);
        // Finding a photo's row: what the run does once a value.
        QElapsedTimer timer;
        timer.start();
        qsizetype found = 0;
        for (int i = 0; i < rows; ++i)
            found += read.roster->fields->rowOf(QString::number(100000 + (i * 7919) % rows)) != nullptr;
        std::printf("lookups: %lld of %d found, %.2f us each\n", qlonglong(found), rows, msSince(timer) * 1e3 / rows);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);

    QList<double> times;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        const RosterFile::Result read = RosterFile::load(choice);
        times.append(msSince(timer));
        if (!read.ok() || read.roster->entries.size() != rows) {
            std::printf("load failed: %s\n", qPrintable(read.error));
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("load (read, parse, index): median %.1f ms, best %.1f ms of %d\n", times[times.size() / 2],
        times.first(), repetitions);

    return 0;
}
