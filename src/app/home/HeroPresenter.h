#pragma once

#include "HomeFeature.h"
#include "metadata/TMDBTitle.h"

#include <QFuture>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What a home banner shows of its featured title: the backdrop and whether it is sharp, the
// plot, the season and episode, the primary button's text, the facts line, the progress row and
// the tooltips, from the feature and the title's metadata. The metadata comes first from the
// service's memory, then from a lookup; a lookup for a title the banner no longer shows writes
// nothing.
class HeroPresenter : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A HomeFeature; undefined for none.
    Q_PROPERTY(QVariant destacado READ destacadoValue WRITE setDestacadoValue NOTIFY destacadoChanged)
    // Whether the banner has an information action: its secondary button and its click.
    Q_PROPERTY(bool hasInfo READ hasInfo WRITE setHasInfo NOTIFY hasInfoChanged)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString kicker READ kicker NOTIFY changed)
    // The picture behind the banner: the backdrop, else the logo drawn soft; empty for none.
    Q_PROPERTY(QUrl backdropAddress READ backdropAddress NOTIFY changed)
    Q_PROPERTY(bool sharp READ sharp NOTIFY changed)
    Q_PROPERTY(QString plot READ plot NOTIFY changed)
    Q_PROPERTY(QString meta READ meta NOTIFY changed)
    Q_PROPERTY(QString textoBoton READ textoBoton NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(double progressBarWidth READ barWidth CONSTANT)
    // Width of the progress fill, of a 220-point bar.
    Q_PROPERTY(double progressFill READ progressFill NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString playToolTip READ playToolTip NOTIFY changed)
    Q_PROPERTY(QString infoToolTip READ infoToolTip NOTIFY changed)
    // A click on the banner runs the information action (else the play action).
    Q_PROPERTY(bool bannerOpensInfo READ hasInfo NOTIFY hasInfoChanged)

public:
    static constexpr double progressBarWidth = 220;

    // Everything the banner shows, from the feature and the metadata known so far.
    struct Facts
    {
        std::optional<QUrl> backdrop;
        // The address drawn behind the banner: `backdrop`, else the logo; none for neither.
        std::optional<QUrl> pictureAddress;
        bool sharp = false;
        std::optional<QString> plot;
        std::optional<QString> episodio;
        QString textoBoton;
        std::optional<QString> meta;
        bool showsProgress = false;
        double progressFill = 0;
        QString progressText;
        QString playToolTip;
        QString infoToolTip;
    };
    static Facts facts(const HomeFeature &feature, const std::optional<TMDBTitle> &info);

    // Where the metadata comes from; by default the shared TMDB service.
    struct Lookup
    {
        std::function<bool()> hasKey;
        std::function<std::optional<TMDBTitle>(const MediaItem &)> cached;
        std::function<QFuture<std::optional<TMDBTitle>>(const MediaItem &)> basic;
    };
    // Banners made from QML take this lookup instead of the service (tests).
    static void setLookupForTesting(std::optional<Lookup> lookup);

    explicit HeroPresenter(QObject *parent = nullptr);
    HeroPresenter(Lookup lookup, QObject *parent = nullptr);

    std::optional<HomeFeature> destacado() const { return m_destacado; }
    void setDestacado(const std::optional<HomeFeature> &feature);
    QVariant destacadoValue() const;
    void setDestacadoValue(const QVariant &value);
    bool hasInfo() const { return m_hasInfo; }
    void setHasInfo(bool hasInfo);
    std::optional<TMDBTitle> info() const { return m_info; }
    Facts currentFacts() const;

    static double barWidth() { return progressBarWidth; }
    QString name() const;
    QString kicker() const;
    QUrl backdropAddress() const;
    bool sharp() const;
    QString plot() const;
    QString meta() const;
    QString textoBoton() const;
    bool showsProgress() const;
    double progressFill() const;
    QString progressText() const;
    QString playToolTip() const;
    QString infoToolTip() const;

    // Starts the metadata task again when the title or the key's presence changed.
    void restartIfIdentityChanged();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void destacadoChanged();
    void hasInfoChanged();
    void changed();

private:
    struct Identity
    {
        QString fichaID;
        bool hasKey = false;
        bool operator==(const Identity &) const = default;
    };
    void load();
    void setInfo(const std::optional<TMDBTitle> &info);

    Lookup m_lookup;
    std::optional<HomeFeature> m_destacado;
    std::optional<TMDBTitle> m_info;
    bool m_hasInfo = false;
    bool m_complete = true;
    std::optional<Identity> m_identity;
    quint64 m_generation = 0;
};
