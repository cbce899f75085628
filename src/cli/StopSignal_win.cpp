#include "StopSignal.h"

#include <QMetaObject>
#include <QPointer>

#include <windows.h>

namespace {

QPointer<StopSignal> current;

BOOL WINAPI onConsoleControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    // Posting an event is safe from any thread; the handler's own thread
    // touches nothing else.
    if (StopSignal* signal = current.data())
        QMetaObject::invokeMethod(signal, &StopSignal::stopRequested, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

void StopSignal::install()
{
    current = this;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void StopSignal::uninstall()
{
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    current = nullptr;
}
