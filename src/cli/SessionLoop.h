#pragma once

#include "ExitCode.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

// Starts a command's session from the event loop, so that a session that
// ends at once still quits it, and runs the loop until the session says it
// is finished; returns its exit code.
template <typename Session> int runUntilFinished(Session& session)
{
    int exitCode = ExitCode::ok;
    QObject::connect(&session, &Session::finished, QCoreApplication::instance(), [&exitCode](int code) {
        exitCode = code;
        QCoreApplication::exit(code);
    });
    QMetaObject::invokeMethod(&session, &Session::start, Qt::QueuedConnection);
    QCoreApplication::exec();
    return exitCode;
}
