#pragma once

#include "home/HomeFeature.h"

#include <QJsonObject>
#include <QObject>
#include <QVariant>

// Home banners for QML tests, made from the JSON forms of their records. Registered by the test
// runner as the singleton TestHome.
class HomeTestHooks : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A feature presenting and opening the item of `fields` ("id", "streamID", "name", "kind"…),
    // resumed at `position` of `duration` seconds when a duration is given.
    Q_INVOKABLE QVariant feature(const QVariantMap &fields, const QString &kicker, double position = 0, double duration = 0) const
    {
        const std::optional<MediaItem> item = MediaItem::fromJson(QJsonObject::fromVariantMap(fields));
        if (!item)
            return {};
        HomeFeature made { *item, *item, std::nullopt, kicker };
        if (duration > 0) {
            RecentEntry entry;
            entry.itemID = item->id;
            entry.title = item->name;
            entry.kind = item->kind;
            entry.position = position;
            entry.duration = duration;
            made.entrada = entry;
        }
        return made.toVariant();
    }
    // `count` movie banners, "movie-1" to "movie-<count>", named "Película 1"….
    Q_INVOKABLE QVariantList slides(int count) const
    {
        QVariantList made;
        for (int i = 1; i <= count; ++i) {
            made.append(feature({ { QStringLiteral("id"), QStringLiteral("movie-%1").arg(i) },
                                    { QStringLiteral("streamID"), QString::number(i) },
                                    { QStringLiteral("name"), QStringLiteral("Película %1").arg(i) },
                                    { QStringLiteral("kind"), QStringLiteral("movie") } },
                QStringLiteral("Estreno")));
        }
        return made;
    }
};
