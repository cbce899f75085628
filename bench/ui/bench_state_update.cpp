// Times the state updates of a run with many files loaded: the refresh of
// every section and of the table model, and the same followed by a paint of
// the window. Prints figures only.
//   QT_QPA_PLATFORM=offscreen build/bench/ui/bench_state_update [files] [updates]
#include "app/MyHomePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Figures
{
    double medianUs;
    double meanUs;
    double maxUs;
};

Figures measure(int count, const std::function<void(int)>& step)
{
    std::vector<double> times;
    times.reserve(count);
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        timer.start();
        step(i);
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    return { times[times.size() / 2], sum / times.size(), times.back() };
}

void print(QTextStream& out, const char* what, const Figures& figures)
{
    out << QString::asprintf("%-44s median %8.1f us   mean %8.1f us   max %8.1f us\n", what, figures.medianUs,
        figures.meanUs, figures.maxUs);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int fileCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int updates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;
    QTextStream out(stdout);

    MyHomePage page;
    page.show();
    // A benchmark may spin the loop: paints only count on an exposed window.
    while (!page.windowHandle() || !page.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    MyHomePageState& state = page.state();

    QList<UIFile> files;
    files.reserve(fileCount);
    for (int i = 0; i < fileCount; ++i)
        files.append(UIFile(QStringLiteral("/photos/shoot/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0'))));

    out << fileCount << " files loaded, " << updates << " updates each\n";
    print(out, "load (a new list: model reset)", measure(20, [&](int) {
        QList<UIFile> copy = files;
        copy.detach();
        state.engine().replaceFiles(std::move(copy));
    }));

    // What a run does after each file: its report marks one record and
    // moves the progress, in one state update.
    const auto markFile = [&](int i) {
        HandledFile handled;
        handled.record = { state.engine().listNumber(), i % fileCount };
        handled.outcome.processed = true;
        handled.outcome.newPath = QStringLiteral("/photos/shoot/Smith Wedding IMG_%1.JPG").arg(i);
        handled.done = i % fileCount + 1;
        handled.count = fileCount;
        state.engine().applyReport(handled);
    };
    state.setState([&] { state.running = true; });
    print(out, "state update during a run", measure(updates, markFile));
    print(out, "state update during a run + window paint", measure(updates, [&](int i) {
        markFile(i);
        page.repaint();
    }));
    state.setState([&] { state.running = false; });

    // The slowest test of a refresh: Undo's availability when no file is
    // handled walks the whole list.
    // Every record as the run above left it, but none handled.
    QList<UIFile> unhandled = state.files;
    for (UIFile& file : unhandled)
        file.outcome.processed = false;
    state.engine().replaceFiles(std::move(unhandled));
    print(out, "state update, nothing handled (Undo test)",
        measure(updates, [&](int) { state.setState([&] { state.dragging = false; }); }));
    out.flush();
    return 0;
}
