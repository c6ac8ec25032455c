#pragma once

#include "metadata/TMDBTitle.h"
#include "model/MediaItem.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class ImageLoader;

// What a RemoteImage shows and how it gets it: the picture at the address from the image
// loader's caches; when the address gives nothing, the metadata poster of a movie or series;
// else the fallback text or symbol. Every load has a generation: a load that was superseded
// (another address, another title, the poster lookup switched on or off) writes nothing.
class RemoteImageController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // A catalogue entry (from a card's helper) whose poster is tried; undefined for none.
    Q_PROPERTY(QVariant posterFallback READ posterFallbackValue WRITE setPosterFallbackValue NOTIFY posterFallbackChanged)
    Q_PROPERTY(QString fallbackText READ fallbackText WRITE setFallbackText NOTIFY fallbackTextChanged)
    Q_PROPERTY(Mode mode READ mode NOTIFY shownChanged)
    // The image source of the picture shown; empty when none.
    Q_PROPERTY(QUrl source READ source NOTIFY shownChanged)
    // The address of the picture shown (the given one or the poster's); empty when none.
    Q_PROPERTY(QUrl shownAddress READ shownAddress NOTIFY shownChanged)
public:
    enum class Mode { Picture, Spinner, FallbackText, FallbackSymbol };
    Q_ENUM(Mode)

    // How a movie's or series' poster is found: whether lookups can be made, and the lookup.
    struct PosterLookup
    {
        std::function<bool()> hasKey;
        std::function<QFuture<std::optional<TMDBTitle>>(const MediaItem &)> basic;
    };
    // Tests replace the loader and the lookup; by default the shared ones.
    static void setLoaderForTesting(ImageLoader *loader);
    static void setPosterLookupForTesting(std::optional<PosterLookup> lookup);
    // The picture of an address from the loader's memory; null when it is not there.
    static QImage pictureInMemory(const QUrl &address);

    explicit RemoteImageController(QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    std::optional<MediaItem> posterFallback() const { return m_poster; }
    void setPosterFallback(const std::optional<MediaItem> &item);
    QVariant posterFallbackValue() const;
    void setPosterFallbackValue(const QVariant &value);
    QString fallbackText() const { return m_fallbackText; }
    void setFallbackText(const QString &text);

    Mode mode() const;
    QUrl source() const;
    // The address of the picture shown (the given one or the poster's); empty when none.
    QUrl shownAddress() const { return m_shown; }
    bool finished() const { return m_finished; }

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void urlChanged();
    void posterFallbackChanged();
    void fallbackTextChanged();
    void shownChanged();

private:
    struct TaskKey
    {
        QUrl url;
        std::optional<QString> fallbackID;
        bool tmdb = false;
        bool operator==(const TaskKey &) const = default;
    };

    TaskKey taskKey() const;
    void restartIfKeyChanged();
    void load();
    void tryPoster(quint64 generation);
    void show(const QUrl &address, bool finished);

    QUrl m_url;
    std::optional<MediaItem> m_poster;
    QString m_fallbackText;
    QUrl m_shown;
    bool m_finished = false;
    bool m_complete = false;
    std::optional<TaskKey> m_lastKey;
    quint64 m_generation = 0;
};
