#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <utility>

// Work handed to the thread pool runs at one of two priorities: what the user is waiting for
// (reading and assembling a catalogue, folding names for search) before what nobody waits for
// (writing a catalogue cache).
namespace TaskPriority {
inline constexpr int userInitiated = 1;
inline constexpr int background = -1;
} // namespace TaskPriority

// Calls `handler` with the finished (or cancelled) future on the context object's thread. Nothing
// is called once the context is gone.
template <typename T, typename Handler> void whenFinished(const QFuture<T> &future, QObject *context, Handler &&handler)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, handler = std::forward<Handler>(handler)]() mutable {
        watcher->deleteLater();
        handler(watcher->future());
    });
    watcher->setFuture(future);
}
