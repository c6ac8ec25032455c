#pragma once

#include "metadata/EPGStore.h"
#include "model/MediaItem.h"

#include <QJsonObject>
#include <QPromise>
#include <QUuid>
#include <QVariant>

#include <memory>

// The programme guide for QML tests: a fake store with one panel playlist (selected unless the
// test selects a list playlist), answers the test gives, and a clock the test moves. Registered
// by the test runner as the singleton TestGuide.
class GuideTestHooks : public QObject
{
    Q_OBJECT
public:
    static inline const QUuid panelID = QUuid::fromString(QStringLiteral("{0e0e0e0e-1111-2222-3333-444444444444}"));
    static inline const QUuid listID = QUuid::fromString(QStringLiteral("{0f0f0f0f-1111-2222-3333-444444444444}"));

    explicit GuideTestHooks(QObject *parent = nullptr)
        : QObject(parent)
        , m_now(QDateTime(QDate::currentDate(), QTime(20, 30), Qt::LocalTime))
    {
        EPGStore &guide = EPGStore::shared();
        guide.stopClock();
        guide.setNow([this] { return m_now; });
        guide.tick();
        guide.setStore(this,
            EPGStore::Host {
                [this](const QUuid &, const QString &stream, int) {
                    auto promise = std::make_shared<QPromise<QList<EPGEntry>>>();
                    promise->start();
                    m_pending.insert(stream, promise);
                    return promise->future();
                },
                [](const QUuid &id) -> std::optional<PlaylistKind> {
                    if (id == panelID)
                        return PlaylistKind::xtream;
                    if (id == listID)
                        return PlaylistKind::remoteURL;
                    return std::nullopt;
                },
                [this]() -> std::optional<QUuid> { return m_listSelected ? listID : panelID; },
            });
    }

    // The guide key of a channel of the panel playlist.
    Q_INVOKABLE QVariant key(const QString &stream) const { return EPGStore::keyValue(EPGClave { panelID, stream }); }
    // A catalogue entry from its JSON form ("id", "streamID", "name", "kind", "logo", "groupTitle"…).
    Q_INVOKABLE QVariant item(const QVariantMap &fields) const
    {
        const std::optional<MediaItem> made = MediaItem::fromJson(QJsonObject::fromVariantMap(fields));
        return made ? QVariant::fromValue(*made) : QVariant();
    }
    Q_INVOKABLE void selectListPlaylist(bool list) { m_listSelected = list; }
    Q_INVOKABLE bool asked(const QString &stream) const { return m_pending.contains(stream); }
    Q_INVOKABLE bool queued(const QString &stream) const
    {
        return EPGStore::shared().cola().contains(EPGClave { panelID, stream });
    }
    // Answers a running request. Each programme: "id", "title", "details", and "from" and "to" in
    // minutes from the guide clock's time.
    Q_INVOKABLE bool answer(const QString &stream, const QVariantList &programmes)
    {
        auto promise = m_pending.take(stream);
        if (!promise)
            return false;
        QList<EPGEntry> entries;
        for (const QVariant &value : programmes) {
            const QVariantMap map = value.toMap();
            entries.append(EPGEntry { map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("title")).toString(),
                map.value(QStringLiteral("details")).toString(), m_now.addSecs(map.value(QStringLiteral("from")).toInt() * 60),
                m_now.addSecs(map.value(QStringLiteral("to")).toInt() * 60) });
        }
        promise->addResult(entries);
        promise->finish();
        return true;
    }
    Q_INVOKABLE void advance(int seconds)
    {
        m_now = m_now.addSecs(seconds);
        EPGStore::shared().tick();
    }

private:
    QDateTime m_now;
    bool m_listSelected = false;
    QHash<QString, std::shared_ptr<QPromise<QList<EPGEntry>>>> m_pending;
};
