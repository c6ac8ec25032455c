#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// The facts gathered about a playback error, from the error itself and from the player's error log.
struct PlaybackErrorContext {
    std::optional<QString> errorDescription;
    std::optional<QString> errorDomain;
    std::optional<int> errorCode;
    std::optional<QString> underlying;     // the underlying error's description
    std::optional<int> logStatusCode;      // status code of the last error-log event
    std::optional<QString> logComment;     // that event's comment
    std::optional<QString> logDomain;      // that event's domain

    bool operator==(const PlaybackErrorContext &) const = default;

    // A secure-connection or certificate failure, which a retry over http may get around.
    bool isTLSProblem() const;
};

Q_DECLARE_METATYPE(PlaybackErrorContext)
