#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One episode as the panel delivers it.
struct Episode
{
    // "ep-" + the panel's episode identifier.
    QString id;
    // Builds the episode's stream address and its item identifier "episode-" + episodeID.
    QString episodeID;
    QString title;
    qint64 seasonNumber = 0;
    qint64 episodeNumber = 0;
    QString containerExtension;
    std::optional<QString> plot;
    std::optional<double> durationSeconds;
    std::optional<QUrl> still;

    bool operator==(const Episode &) const = default;

    QJsonObject toJson() const;
    static std::optional<Episode> fromJson(const QJsonValue &value);
};

size_t qHash(const Episode &episode, size_t seed = 0);

struct Season
{
    // "s-" + the season number.
    QString id;
    qint64 number = 0;
    QString name;
    // In the order the panel delivered them.
    QList<Episode> episodes;

    bool operator==(const Season &) const = default;

    QJsonObject toJson() const;
    static std::optional<Season> fromJson(const QJsonValue &value);
};

size_t qHash(const Season &season, size_t seed = 0);
