// The memory one read takes at most, in each mode, on pictures just under the
// 120 megapixel cap whose files are small (decompression bombs), and on a
// JPEG beyond it. Each read runs
// in a process of its own (qr_read_once), whose peak resident size is the
// read's.
#include "ReadPipe.h"
#include "TestImages.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstring>

#if !defined(_WIN32)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace testimages;

namespace {
constexpr int kSide = 10950; // 119.9 megapixels
constexpr int kModule = 36; // about 5 px once the long side is 1500

// A white page with a card a third of the way in.
RowPainter pageWithCode(const std::vector<std::vector<bool>>& modules)
{
    return [&modules](int y, uint8_t* row) {
        std::memset(row, 255, kSide);
        const int top = kSide / 3, left = kSide / 3, size = int(modules.size());
        const int my = (y - top) / kModule;
        if (y < top || my >= size) return;
        for (int mx = 0; mx < size; ++mx)
            if (modules[size_t(my)][size_t(mx)]) std::memset(row + left + mx * kModule, 20, kModule);
    };
}

// Noise that repeats every 64 pixels: small as a file, and work for every
// pass of the search, none of which finds a code in it.
void texture(int y, uint8_t* row)
{
    for (int x = 0; x < kSide; ++x) {
        uint32_t v = uint32_t((x % 64) * 131 + (y % 64) * 977);
        v = (v ^ (v >> 7)) * 2654435761u;
        row[x] = uint8_t(v >> 24);
    }
}

struct Answer
{
    int status = -1;
    std::string text;
    double peakMb = 0;
};
} // namespace

class TestReadMemory : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

#if !defined(_WIN32)
    // One read by qr_read_once: its answer and its process's peak resident size.
    Answer readOnce(const QString& path, const char* limit)
    {
        const std::string program = (QCoreApplication::applicationDirPath() + u"/qr_read_once"_qs).toStdString();
        const std::string file = path.toStdString();
        std::array<char*, 4> arguments = { const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()),
            const_cast<char*>(limit), nullptr };
        int output[2];
        if (pipe(output) != 0) return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        const std::string printed = readToEnd(output[0]);
        close(output[0]);
        if (spawned != 0) return {};
        int status = 0;
        rusage usage {};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
        Answer answer;
        const size_t tab = printed.find('\t');
        answer.status = std::atoi(printed.substr(0, tab).c_str());
        answer.text = tab == std::string::npos ? std::string() : printed.substr(tab + 1, printed.find('\n') - tab - 1);
#if defined(__APPLE__)
        answer.peakMb = usage.ru_maxrss / (1024.0 * 1024.0); // bytes there
#else
        answer.peakMb = usage.ru_maxrss / 1024.0; // kilobytes
#endif
        return answer;
    }
#endif

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
    }

    void staysWithinBudget_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<QByteArray>("text"); // empty: no code
        QTest::addColumn<double>("budgetMb");
        static const std::vector<std::vector<bool>> modules = qrModules("BOMB 120 MP");
        const RowPainter page = pageWithCode(modules);
        const QString png = _dir.filePath(u"bomb.png"_qs), tiff = _dir.filePath(u"bomb.tif"_qs);
        const QString noise = _dir.filePath(u"texture.png"_qs);
        if (!writeGrayPng(png.toStdString(), kSide, kSide, page)
            || !writeGrayTiffOneStrip(tiff.toStdString(), kSide, kSide, page)
            || !writeGrayPng(noise.toStdString(), kSide, kSide, texture))
            qFatal("cannot write the bombs");
        // The budgets of one read: 64 MB in the default mode, 300 MB in
        // Maximize Accuracy.
        for (const auto& [name, path] : { std::pair { "png", png }, std::pair { "tiff in one strip", tiff } }) {
            QTest::addRow("%s, default mode", name) << path << QByteArray("1500") << QByteArray("BOMB 120 MP") << 64.0;
            QTest::addRow("%s, maximize accuracy", name)
                << path << QByteArray("0") << QByteArray("BOMB 120 MP") << 300.0;
        }
        QTest::newRow("texture, maximize accuracy") << noise << QByteArray("0") << QByteArray() << 300.0;
        // A card on a stitched frame or a high-resolution back: more pixels
        // than any decoder holding a whole picture takes, and read all the
        // same, at a scale that fits (the sensor noise makes the file a
        // photo's size, not a bomb's).
        const QString large = _dir.filePath(u"150mp.jpg"_qs);
        static const std::vector<std::vector<bool>> card = qrModules("CARD 150 MP");
        const bool written = writeGrayJpeg(large.toStdString(), 15000, 10000, 80, [&](int y, uint8_t* row) {
            uint32_t seed = uint32_t(y) * 2654435761u;
            for (int x = 0; x < 15000; ++x)
                row[x] = uint8_t(194 + int(((seed = seed * 1664525u + 1013904223u) >> 24) % 13));
            const int module = 40, size = int(card.size()), my = (y - 4000) / module;
            if (y < 4000 || my >= size) return;
            for (int mx = 0; mx < size; ++mx)
                if (card[size_t(my)][size_t(mx)]) std::memset(row + 6000 + mx * module, 20, module);
        });
        if (!written) qFatal("cannot write the 150 MP photo");
        QTest::newRow("150 MP jpeg, default mode") << large << QByteArray("1500") << QByteArray("CARD 150 MP") << 64.0;
        QTest::newRow("150 MP jpeg, maximize accuracy")
            << large << QByteArray("0") << QByteArray("CARD 150 MP") << 300.0;
    }

    void staysWithinBudget()
    {
#if defined(_WIN32)
        QSKIP("the peak of a child process is read with wait4");
#elif defined(VELMORA_SANITIZED)
        QSKIP("the sanitizers' own memory is part of every peak");
#else
        QFETCH(QString, path);
        QFETCH(QByteArray, limit);
        QFETCH(QByteArray, text);
        QFETCH(double, budgetMb);
        const Answer answer = readOnce(path, limit.constData());
        QCOMPARE(QByteArray::fromStdString(answer.text), text);
        QVERIFY2(answer.peakMb > 0 && answer.peakMb < budgetMb,
            qPrintable(u"peak %1 MB, budget %2 MB"_qs.arg(answer.peakMb).arg(budgetMb)));
#endif
    }
};

QTEST_GUILESS_MAIN(TestReadMemory)
#include "tst_read_memory.moc"
