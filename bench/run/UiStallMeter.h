#pragma once

#include <QElapsedTimer>
#include <QTimer>

// Measures the longest time the event loop of this thread went without
// turning: a zero timer fires on every pass, and the widest gap between two
// firings is the longest the window would have frozen.
class UiStallMeter
{
public:
    UiStallMeter()
    {
        QObject::connect(&_tick, &QTimer::timeout, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
    }
    void start()
    {
        _longest = 0;
        _clock.start();
        _last = 0;
        _tick.start(0);
    }
    // The longest stall so far, in milliseconds.
    double stop()
    {
        _tick.stop();
        return double(std::max(_longest, _clock.nsecsElapsed() - _last)) / 1e6;
    }

private:
    QTimer _tick;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _longest = 0;
};
