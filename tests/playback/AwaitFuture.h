#pragma once

#include <QFuture>
#include <QTest>

// Keeps the event loop (and so the local test server) running until the future is done.
template <typename T> bool awaitFuture(const QFuture<T> &future, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&future] { return future.isFinished(); }, timeoutMs);
}
