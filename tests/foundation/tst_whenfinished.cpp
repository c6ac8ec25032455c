#include "foundation/WhenFinished.h"

#include <QPointer>
#include <QPromise>
#include <QTest>
#include <QThread>

#include <memory>
#include <stdexcept>

namespace {

enum class Ending {
    finishedBeforeWaiting,
    finishedWhileWaiting,
    cancelled,
    contextDeletedFirst,
    contextDeletedBeforeDelivery,
};

// What each kind of handler saw.
struct Seen
{
    int futureHandlerCalls = 0;
    bool futureWasCancelled = false;
    int valueHandlerCalls = 0;
    int value = 0;
};

// Lets the queued deliveries (and deferred deletions) happen.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace

Q_DECLARE_METATYPE(Ending)

class WhenFinishedTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void continuesOnlyWhileTheContextLives_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("handlersRun");
        QTest::addColumn<bool>("valueHandlerRuns");

        QTest::newRow("finished before waiting") << Ending::finishedBeforeWaiting << true << true;
        QTest::newRow("finished while waiting") << Ending::finishedWhileWaiting << true << true;
        QTest::newRow("cancelled") << Ending::cancelled << true << false;
        QTest::newRow("context deleted first") << Ending::contextDeletedFirst << false << false;
        QTest::newRow("context deleted before delivery") << Ending::contextDeletedBeforeDelivery << false << false;
    }

    void continuesOnlyWhileTheContextLives()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, handlersRun);
        QFETCH(bool, valueHandlerRuns);

        auto context = std::make_unique<QObject>();
        QPromise<int> promise;
        promise.start();
        const auto end = [&promise](bool cancel) {
            if (cancel)
                promise.future().cancel();
            else
                promise.addResult(21);
            promise.finish();
        };
        if (ending == Ending::finishedBeforeWaiting)
            end(false);

        // Shared, so that a handler that wrongly runs after the test has moved on still writes to
        // something that exists.
        auto seen = std::make_shared<Seen>();
        whenFinished(promise.future(), context.get(), [seen](const QFuture<int> &future) {
            ++seen->futureHandlerCalls;
            seen->futureWasCancelled = future.isCanceled();
        });
        whenFinished(promise.future(), context.get(), [seen](int value) {
            ++seen->valueHandlerCalls;
            seen->value = value;
        });
        const QFuture<int> doubled = thenWithin(promise.future(), context.get(), [](int value) { return value * 2; });

        switch (ending) {
        case Ending::finishedBeforeWaiting:
            break;
        case Ending::finishedWhileWaiting:
            settle();
            end(false);
            break;
        case Ending::cancelled:
            end(true);
            break;
        case Ending::contextDeletedFirst:
            context.reset();
            end(false);
            break;
        case Ending::contextDeletedBeforeDelivery:
            end(false);
            context.reset();
            break;
        }
        settle();

        QCOMPARE(seen->futureHandlerCalls, handlersRun ? 1 : 0);
        QCOMPARE(seen->futureWasCancelled, ending == Ending::cancelled);
        QCOMPARE(seen->valueHandlerCalls, valueHandlerRuns ? 1 : 0);
        QCOMPARE(seen->value, valueHandlerRuns ? 21 : 0);
        QVERIFY(doubled.isFinished());
        QCOMPARE(doubled.isCanceled(), !valueHandlerRuns);
        if (valueHandlerRuns)
            QCOMPARE(doubled.result(), 42);
    }

    void voidFuturesRunTheHandlerWithNothingUnlessCancelled_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("finished") << false;
        QTest::newRow("cancelled") << true;
    }

    void voidFuturesRunTheHandlerWithNothingUnlessCancelled()
    {
        QFETCH(bool, cancel);
        QObject context;
        QPromise<void> promise;
        promise.start();
        int calls = 0;
        whenFinished(promise.future(), &context, [&calls] { ++calls; });
        const QFuture<QString> said = thenWithin(promise.future(), &context, [] { return QStringLiteral("listo"); });
        if (cancel)
            promise.future().cancel();
        promise.finish();

        QTRY_VERIFY(said.isFinished());
        settle();
        QCOMPARE(calls, cancel ? 0 : 1);
        QCOMPARE(said.isCanceled(), cancel);
        if (!cancel)
            QCOMPARE(said.result(), QStringLiteral("listo"));
    }

    void runsOnTheContextsThreadWhenAskedFromAnother()
    {
        QObject context;
        QThread *handlerThread = nullptr;
        QFuture<int> continued;
        QThread *asking = QThread::create([&] {
            QPromise<int> promise;
            promise.start();
            promise.addResult(5);
            promise.finish();
            whenFinished(promise.future(), &context, [&handlerThread](int) { handlerThread = QThread::currentThread(); });
            continued = thenWithin(promise.future(), &context, [](int value) { return value + 1; });
        });
        asking->start();
        QVERIFY(asking->wait(5000));
        delete asking;

        QTRY_VERIFY(handlerThread != nullptr);
        QCOMPARE(handlerThread, QThread::currentThread());
        QTRY_VERIFY(continued.isFinished());
        QCOMPARE(continued.result(), 6);
    }

    void contextDeletedBeforeAnotherThreadsRequestArrives()
    {
        auto *context = new QObject;
        auto ran = std::make_shared<bool>(false);
        QPromise<int> promise;
        promise.start();
        QFuture<int> continued;
        QThread *asking = QThread::create([&] {
            whenFinished(promise.future(), context, [ran](int) { *ran = true; });
            continued = thenWithin(promise.future(), context, [ran](int value) {
                *ran = true;
                return value;
            });
        });
        asking->start();
        QVERIFY(asking->wait(5000));
        delete asking;
        // The requests are still queued for the context's thread.
        delete context;
        promise.addResult(1);
        promise.finish();
        settle();

        QVERIFY(!*ran);
        QVERIFY(continued.isFinished());
        QVERIFY(continued.isCanceled());
    }

    void aHandlerMayDeleteItsContext()
    {
        QPointer<QObject> context = new QObject;
        QPromise<int> promise;
        promise.start();
        bool ran = false;
        whenFinished(promise.future(), context.data(), [&ran, context](int) {
            ran = true;
            delete context.data();
        });
        promise.addResult(3);
        promise.finish();

        QTRY_VERIFY(ran);
        settle();
        QVERIFY(context.isNull());
    }

    void exceptionsPassOnToTheContinuedFuture()
    {
        QObject context;
        QPromise<int> failing;
        failing.start();
        failing.setException(std::make_exception_ptr(std::runtime_error("source")));
        failing.finish();
        const QFuture<int> fromSource = thenWithin(failing.future(), &context, [](int value) { return value; });

        const QFuture<int> fromFunction
            = thenWithin(QtFuture::makeReadyFuture(1), &context, [](int) -> int { throw std::runtime_error("function"); });

        QTRY_VERIFY(fromSource.isFinished() && fromFunction.isFinished());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fromSource.result());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fromFunction.result());
    }
};

QTEST_GUILESS_MAIN(WhenFinishedTest)
#include "tst_whenfinished.moc"
