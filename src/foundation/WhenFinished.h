#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPromise>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Continuing a future on an object's thread. QFuture::then(context, …) is not used for this: on
// Qt 6.4 it crashes when the context object is deleted before the future finishes. Here a
// QFutureWatcher that is the context's child does the waiting, so deleting the context deletes the
// watcher, and then nothing runs.

namespace WhenFinishedDetail {

// Calls `onFinished(future)` on the context's thread once the future has finished or been
// cancelled; never once the context is gone. May be called from any thread.
template <typename T, typename OnFinished> void watch(const QFuture<T> &future, QObject *context, OnFinished onFinished)
{
    Q_ASSERT(context);
    auto attach = [future, context, onFinished = std::move(onFinished)]() mutable {
        auto *watcher = new QFutureWatcher<T>(context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, onFinished = std::move(onFinished)]() mutable {
            const QFuture<T> finished = watcher->future();
            // Taken from the context first: a handler that deletes its context would otherwise
            // delete the watcher while it is still emitting.
            watcher->setParent(nullptr);
            watcher->deleteLater();
            onFinished(finished);
        });
        watcher->setFuture(future);
    };
    // A child can only be made on its parent's thread. A context deleted before this queued call
    // is delivered drops it unrun.
    if (QThread::currentThread() == context->thread())
        attach();
    else
        QMetaObject::invokeMethod(context, std::move(attach), Qt::QueuedConnection);
}

template <typename T, typename Function> struct Continuation
{
    using Result = std::invoke_result_t<Function &, T>;
};
template <typename Function> struct Continuation<void, Function>
{
    using Result = std::invoke_result_t<Function &>;
};

} // namespace WhenFinishedDetail

// Calls `handler` on the context's thread once `future` has finished; never once the context is
// gone. The handler takes one of:
// - the future itself (`const QFuture<T> &`), and is called whether it was cancelled or not;
// - the result (`T`), and is called only when there is one (not for a cancelled future);
// - nothing, for a QFuture<void>, and is called only when the future was not cancelled.
template <typename T, typename Handler> void whenFinished(const QFuture<T> &future, QObject *context, Handler &&handler)
{
    using Stored = std::decay_t<Handler>;
    if constexpr (std::is_invocable_v<Stored &, const QFuture<T> &>) {
        WhenFinishedDetail::watch(future, context, Stored(std::forward<Handler>(handler)));
    } else if constexpr (std::is_void_v<T>) {
        static_assert(std::is_invocable_v<Stored &>, "the handler takes the future or nothing");
        WhenFinishedDetail::watch(future, context, [handler = Stored(std::forward<Handler>(handler))](const QFuture<T> &done) mutable {
            if (!done.isCanceled())
                handler();
        });
    } else {
        static_assert(std::is_invocable_v<Stored &, T>, "the handler takes the future or its result");
        WhenFinishedDetail::watch(future, context, [handler = Stored(std::forward<Handler>(handler))](const QFuture<T> &done) mutable {
            if (!done.isCanceled() && done.resultCount() > 0)
                handler(done.result());
        });
    }
}

// QFuture::then(context, function) made safe: `function` runs with the result (nothing for a
// QFuture<void>) on the context's thread, and the returned future holds what it returns. The
// returned future ends cancelled when `future` is cancelled or when the context is deleted before
// `future` finished. An exception from `future` or from `function` passes on to it.
template <typename T, typename Function> auto thenWithin(const QFuture<T> &future, QObject *context, Function &&function)
{
    using Stored = std::decay_t<Function>;
    using Result = typename WhenFinishedDetail::Continuation<T, Stored>::Result;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> continued = promise->future();
    // The promise lives in the watcher's handler. Deleting the context deletes both, and a QPromise
    // destroyed unfinished ends cancelled.
    WhenFinishedDetail::watch(
        future, context, [promise, function = Stored(std::forward<Function>(function))](const QFuture<T> &done) mutable {
            try {
                if (done.isCanceled()) {
                    QFuture<T>(done).waitForFinished(); // throws what the future holds, if it holds an exception
                    promise->future().cancel();
                } else if constexpr (std::is_void_v<T>) {
                    if constexpr (std::is_void_v<Result>)
                        std::invoke(function);
                    else
                        promise->addResult(std::invoke(function));
                } else if (done.resultCount() == 0) {
                    promise->future().cancel(); // finished without a result: nothing to go on
                } else {
                    if constexpr (std::is_void_v<Result>)
                        std::invoke(function, done.result());
                    else
                        promise->addResult(std::invoke(function, done.result()));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
    return continued;
}
