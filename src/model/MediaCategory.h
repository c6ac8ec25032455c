#pragma once

#include "model/MediaKind.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

struct MediaCategory
{
    QString id;
    QString name;
    MediaKind kind = MediaKind::live;

    bool operator==(const MediaCategory &) const = default;

    QJsonObject toJson() const;
    // Nothing when a key is missing, null or of the wrong kind, or the kind word is not a raw text.
    static std::optional<MediaCategory> fromJson(const QJsonValue &value);
};

size_t qHash(const MediaCategory &category, size_t seed = 0);
