#pragma once

#include <QFuture>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <stop_token>

// How fast a stream's server must deliver a file to play it in real time, and how fast it
// actually delivers. Each call uses a network manager of its own without cache or cookies.
namespace ServerSpeedTest {

struct Result
{
    double megabitsPerSecond = 0; // bytes × 8 / 1,000,000 / seconds
    qint64 bytes = 0; // received during the measurement
    double seconds = 0; // from just before the request to the end, at least 0.001

    bool operator==(const Result &) const = default;
};

struct Options
{
    // Monotonic seconds; the measurement reads it once at the start, at every 65,536th byte
    // and at the end. Empty: the steady clock.
    std::function<double()> clock;
};

// The average rate in Mb/s that the whole file needs over `seconds`, from its size as the
// headers of a one-byte ranged GET declare it; nothing for `seconds` of 1 or less (without
// any request), on failure, for an answer that is not a success, or when no size is declared.
QFuture<std::optional<double>> requiredMbps(const QUrl &url, const QString &userAgent, double seconds, const Options &options = {});

// Downloads the stream for about `duration` seconds and measures the throughput. Reading stops
// at the first multiple of 65,536 bytes once the time is up or `stop` was requested, and then
// gives the result; cancelling the future ends it without one. Nothing when no byte arrived, or
// when the transfer broke before 65,536 bytes.
QFuture<std::optional<Result>> run(
    const QUrl &url, const QString &userAgent, double duration, std::stop_token stop = {}, const Options &options = {});

} // namespace ServerSpeedTest
