#pragma once

#include "sources/XtreamError.h"

#include <QFuture>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

// How a remote list is fetched. The defaults are the program's; tests shorten them.
struct PlaylistDownloadOptions
{
    // No byte for this long ends the download.
    std::chrono::milliseconds idleTimeout{90'000};
    // However slowly the bytes come, the whole list must arrive within this time.
    std::chrono::milliseconds totalTimeout{std::chrono::minutes(15)};
    // A larger answer is not a playlist the program can hold; the download stops there.
    qint64 maxBytes = 512LL * 1024 * 1024;
    // Called on the starting thread as bytes arrive; `total` is -1 when the server does not say.
    std::function<void(qint64 received, qint64 total)> progress;
    // Without one, a manager shared by the thread is used.
    QNetworkAccessManager *network = nullptr;
};

namespace PlaylistParser {

// One GET of a remote list (or a file address), bypassing every cache, with the given user agent
// and "Accept: */*". The text is the body read as UTF-8, or as ISO Latin-1 when it is not UTF-8,
// unchanged otherwise. Fails with XtreamError::http for a status outside 200-299, and with a
// TransportError in the program's words when the connection fails, stalls, runs out of time or
// the list passes the size limit. Cancelling the future aborts the transfer.
QFuture<XtreamResult<QString>> download(const QUrl &url, const QString &userAgent, PlaylistDownloadOptions options = {});

} // namespace PlaylistParser
