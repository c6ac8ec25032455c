#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What a stream's server answered to one small ranged GET (StreamProbe).
struct ProbeResult
{
    std::optional<int> statusCode;
    std::optional<QString> statusText; // the standard reason text for statusCode, not the server's own
    std::optional<QString> contentType;
    std::optional<QString> server;
    std::optional<QUrl> finalURL; // after redirects
    std::optional<QString> bodySnippet; // error answers only: the cleaned start of the body
    std::optional<QString> transportError; // the request, or the reading of the error body, failed
    std::optional<int> transportCode; // that failure as a URL loading code (StreamProbe::transportCode)
    double elapsed = 0; // seconds until the headers arrived, or until the failure
    bool emptyBody = false; // a success answer that declared no byte at all (Content-Length 0)

    bool operator==(const ProbeResult &) const = default;
};
