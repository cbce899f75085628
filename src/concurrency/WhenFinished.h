#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <utility>

// Calls handler(future) on context's thread once future has finished, always
// from the event loop: unlike QFuture::then, never at once inside the caller
// when the work happened to finish first. Dropped if context goes first.
template <typename T, typename Handler> void whenFinished(const QFuture<T>& future, QObject* context, Handler&& handler)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, context, [watcher, handler = std::forward<Handler>(handler)]() mutable {
            watcher->deleteLater();
            handler(watcher->future());
        });
    watcher->setFuture(future);
}
