#pragma once

#include "playback/ProbeResult.h"

#include <QByteArray>
#include <QFuture>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// Asks a stream's server directly what is going on, after the stream failed to play: one GET
// of the first 2,048 bytes with the player's user agent, on a network manager of its own
// without cache or cookies. The answer's body is never read for a success, and at most 1,200
// bytes of it for an error, so probing a live stream does not download it.
namespace StreamProbe {

struct Timeouts
{
    std::chrono::milliseconds request { 12000 }; // without any news from the server
    std::chrono::milliseconds resource { 15000 }; // for the whole probe
};

// Runs the probe on the calling thread's event loop. The future always gets a result:
// every failure is expressed in it. Cancelling the future ends the probe without one.
QFuture<ProbeResult> run(const QUrl &url, const QString &userAgent, const Timeouts &timeouts = {});

// The URL loading code that the diagnosis keys on for a network failure:
//   time-out -1001, host not found -1003, connection refused -1004, connection closed -1005,
//   too many redirects -1007, no network -1009, TLS handshake failed -1200,
//   cancelled -999, anything else -1. (-1022, traffic refused for not being encrypted,
//   does not exist on this platform.)
int transportCode(QNetworkReply::NetworkError error);

// The standard reason text of an HTTP status ("Not Found"); empty for an unknown status.
QString statusText(int statusCode);

// The error body as text: tags and "&nbsp;" become spaces, white space is collapsed; at most
// 220 characters; nothing when that leaves no text.
std::optional<QString> cleanBody(const QByteArray &data);

} // namespace StreamProbe
