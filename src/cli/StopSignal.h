#pragma once

#include <QObject>

// Ctrl+C as a Qt signal. The platform's handler only wakes the event loop
// (a byte down a pipe on POSIX; a queued call on Windows, whose handler runs
// on a thread of its own); stopRequested is emitted from the event loop,
// where stopping a run is safe.
class StopSignal : public QObject
{
    Q_OBJECT
public:
    explicit StopSignal(QObject* parent = nullptr);
    ~StopSignal() override;

Q_SIGNALS:
    void stopRequested();

private:
    void install();
    void uninstall();
};
