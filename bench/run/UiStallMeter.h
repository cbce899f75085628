#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <time.h>

// Measures the longest time the event loop of this thread went without
// turning: a timer asks for a pass every few milliseconds, and the widest gap
// between two firings is the longest the window would have frozen, to within
// that interval. (A zero timer would see every pass, but it keeps the thread
// spinning, and a spinning thread takes a core from the reads being timed.)
// On a busy machine that gap also holds the time the thread waited for a
// core, so the meter also keeps the largest CPU time the thread itself spent
// between two passes: the work that froze the window, whoever else ran.
class UiStallMeter
{
public:
    UiStallMeter()
    {
        _tick.setTimerType(Qt::PreciseTimer);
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
        _startCpu = _lastCpu;
        _tick.start(kIntervalMs);
    }
    // The longest stall so far, in milliseconds.
    double stop()
    {
        _tick.stop();
        _stopCpu = threadCpuNs();
        _longestBusy = std::max(_longestBusy, _stopCpu - _lastCpu);
        return double(std::max(_longest, _clock.nsecsElapsed() - _last)) / 1e6;
    }
    // The most CPU time the thread spent between two passes, in milliseconds.
    double longestBusyMs() const { return double(_longestBusy) / 1e6; }
    // The CPU time the thread spent from start to stop, in milliseconds.
    double busyMs() const { return double(_stopCpu - _startCpu) / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    static constexpr int kIntervalMs = 5;

    QTimer _tick;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _lastCpu = 0;
    qint64 _startCpu = 0;
    qint64 _stopCpu = 0;
    qint64 _longest = 0;
    qint64 _longestBusy = 0;
};
