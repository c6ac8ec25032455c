#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One programme of a channel's short guide.
struct EPGEntry
{
    QString id;
    QString title;
    // May be empty.
    QString details;
    QDateTime start;
    QDateTime end;

    bool operator==(const EPGEntry &) const = default;

    QJsonObject toJson() const;
    static std::optional<EPGEntry> fromJson(const QJsonValue &value);
};

size_t qHash(const EPGEntry &entry, size_t seed = 0);
