#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <time.h>

// Measures the longest time the event loop of this thread went without
// turning: a zero timer fires on every pass, and the widest gap between two
// firings is the longest the window would have frozen. On a busy machine that
// gap also holds the time the thread waited for a core, so the meter also
// keeps the largest CPU time the thread itself spent between two passes: the
// work that froze the window, whoever else ran.
class UiStallMeter
{
public:
    UiStallMeter()
    {
        QObject::connect(&_tick, &QTimer::timeout, [this] {
            const qint64 now = _clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            _longest = std::max(_longest, now - _last);
            _longestBusy = std::max(_longestBusy, cpu - _lastCpu);
            _last = now;
            _lastCpu = cpu;
        });
    }
    void start()
    {
        _longest = 0;
        _longestBusy = 0;
        _clock.start();
        _last = 0;
        _lastCpu = threadCpuNs();
        _tick.start(0);
    }
    // The longest stall so far, in milliseconds.
    double stop()
    {
        _tick.stop();
        _longestBusy = std::max(_longestBusy, threadCpuNs() - _lastCpu);
        return double(std::max(_longest, _clock.nsecsElapsed() - _last)) / 1e6;
    }
    // The most CPU time the thread spent between two passes, in milliseconds.
    double longestBusyMs() const { return double(_longestBusy) / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    QTimer _tick;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _lastCpu = 0;
    qint64 _longest = 0;
    qint64 _longestBusy = 0;
};
