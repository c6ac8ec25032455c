#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// What a panel reports about an account. Held in memory only.
struct XtreamAccountInfo
{
    // As the panel sends it.
    QString status;
    // Absent: no expiry.
    std::optional<QDateTime> expiresAt;
    bool isTrial = false;
    qint64 activeConnections = 0;
    qint64 maxConnections = 0;
    QStringList allowedFormats;

    bool operator==(const XtreamAccountInfo &) const = default;

    // "5 de marzo de 2026" in Spanish whatever the language setting, in the system's time zone;
    // "Sin vencimiento" (localised) without expiry.
    QString expiresText() const;

    QJsonObject toJson() const;
    static std::optional<XtreamAccountInfo> fromJson(const QJsonValue &value);
};

size_t qHash(const XtreamAccountInfo &info, size_t seed = 0);
