#pragma once

#include "metadata/EPGStore.h"
#include "model/MediaItem.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Everything a catalogue card shows of its entry: the artwork inputs, the badges, the
// favourite heart, the programme on air with its progress, and the caption's second line.
// The card tells it when it appears and disappears, so that its channel's guide is asked for
// only while it is on screen.
class MediaCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The row's entry, from MediaListModel.itemAt(); undefined for none.
    Q_PROPERTY(QVariant item READ itemValue WRITE setItemValue NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // Movies and series: tall tile with a poster. Channels and stations: short tile with a logo.
    Q_PROPERTY(bool tall READ tall NOTIFY changed)
    Q_PROPERTY(bool liveStream READ liveStream NOTIFY changed)
    Q_PROPERTY(QUrl logo READ logo NOTIFY changed)
    Q_PROPERTY(QString fallbackSymbol READ fallbackSymbol NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    // The entry itself for movies and series, whose poster is tried; undefined otherwise.
    Q_PROPERTY(QVariant posterFallback READ posterFallback NOTIFY changed)
    Q_PROPERTY(QString qualityTag READ qualityTag NOTIFY changed)
    Q_PROPERTY(QString year READ year NOTIFY changed)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed)
    Q_PROPERTY(QString favoriteToolTip READ favoriteToolTip NOTIFY changed)
    Q_PROPERTY(bool onAir READ onAir NOTIFY changed)
    Q_PROPERTY(QString onAirToolTip READ onAirToolTip NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // The caption's second line: the programme on air, else the group title (the genre when
    // there is no group title); empty hides it.
    Q_PROPERTY(QString secondLine READ secondLine NOTIFY changed)
public:
    explicit MediaCardModel(QObject *parent = nullptr);
    ~MediaCardModel() override;

    // One or two capitals from the first two parts of two characters or more.
    static QString initialsOf(const QString &name);

    std::optional<MediaItem> item() const { return m_item; }
    void setItem(const std::optional<MediaItem> &item);
    QVariant itemValue() const;
    void setItemValue(const QVariant &value);

    QString name() const;
    bool tall() const;
    bool liveStream() const;
    QUrl logo() const;
    QString fallbackSymbol() const;
    QString initials() const;
    QVariant posterFallback() const;
    QString qualityTag() const;
    QString year() const;
    bool favorite() const;
    QString favoriteToolTip() const;
    bool onAir() const;
    QString onAirToolTip() const;
    double progress() const;
    QString secondLine() const;

    // The card came on screen / left it (also when a grid pools or reuses it).
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void toggleFavorite();

    // The guide the card reads; the shared one by default.
    void setGuide(EPGStore *guide);
    // The key the card has asked for while on screen; none when it asked for nothing.
    std::optional<EPGClave> requestedKey() const { return m_requested; }

Q_SIGNALS:
    void changed();

private:
    std::optional<EPGEntry> programme() const;
    EPGStore &guide() const { return *m_guide; }

    std::optional<MediaItem> m_item;
    EPGStore *m_guide = nullptr;
    QMetaObject::Connection m_guideConnection;
    bool m_onScreen = false;
    std::optional<EPGClave> m_requested;
};
