#pragma once

#include "metadata/TMDBTitle.h"
#include "model/MediaItem.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppStore;
class CastSectionModel;

// What the header of a title's overview shows: the backdrop or the soft poster behind it, the
// poster column, the title, tagline, facts line, score, genre chips, progress, trailer keys, plot
// and cast, merged from the catalogue entry and the title's TMDB record. The record comes first
// from the service's memory, then from a full lookup; a lookup for an item (or a key state) the
// header no longer shows writes nothing.
class TitleHeroModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A MediaItem.
    Q_PROPERTY(QVariant item READ itemValue WRITE setItemValue NOTIFY itemChanged)
    Q_PROPERTY(QString kicker READ kicker WRITE setKicker NOTIFY changed)
    Q_PROPERTY(QStringList extraMeta READ extraMeta WRITE setExtraMeta NOTIFY changed)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QString progressLabel READ progressLabel WRITE setProgressLabel NOTIFY changed)
    // The cast block the people of the TMDB record are handed to.
    Q_PROPERTY(CastSectionModel *castSection READ castSection WRITE setCastSection NOTIFY castSectionChanged)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)

    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString shownKicker READ shownKicker NOTIFY changed)
    Q_PROPERTY(QUrl pictureAddress READ pictureAddress NOTIFY changed)
    Q_PROPERTY(bool sharp READ sharp NOTIFY changed)
    Q_PROPERTY(bool showsPoster READ showsPoster NOTIFY changed)
    Q_PROPERTY(QUrl posterAddress READ posterAddress NOTIFY changed)
    Q_PROPERTY(QString posterSymbol READ posterSymbol NOTIFY changed)
    Q_PROPERTY(QString posterInitials READ posterInitials NOTIFY changed)
    Q_PROPERTY(int topMargin READ topMargin NOTIFY changed)
    Q_PROPERTY(QString tagline READ tagline NOTIFY changed)
    Q_PROPERTY(QString meta READ meta NOTIFY changed)
    Q_PROPERTY(bool showsScore READ showsScore NOTIFY changed)
    Q_PROPERTY(double score READ score NOTIFY changed)
    Q_PROPERTY(QString scoreSource READ scoreSource NOTIFY changed)
    // -1: no count.
    Q_PROPERTY(int votes READ votes NOTIFY changed)
    Q_PROPERTY(QString ratingScale READ ratingScale NOTIFY changed)
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(double progressFill READ progressFill NOTIFY changed)
    Q_PROPERTY(QStringList trailerKeys READ trailerKeys NOTIFY changed)
    Q_PROPERTY(QString plot READ plot NOTIFY changed)
    Q_PROPERTY(QString cast READ cast NOTIFY changed)
    Q_PROPERTY(QString direccion READ direccion NOTIFY changed)
    Q_PROPERTY(bool isSeries READ isSeries NOTIFY changed)

public:
    static constexpr int maximumGenres = 5;
    static constexpr double progressBarWidth = 240;

    // Everything the header derives from the entry and the TMDB record.
    struct Facts
    {
        std::optional<QUrl> backdrop;
        // What the backdrop layer draws: `backdrop`, else the logo (soft); none for neither.
        std::optional<QUrl> pictureAddress;
        bool sharp = false;
        bool showsPoster = false;
        int topMargin = 96;
        std::optional<QString> plot;
        QStringList genres;
        std::optional<QString> direccion;
        std::optional<QString> meta;
        std::optional<double> score;
        std::optional<QString> scoreSource;
        std::optional<qint64> votes;
        QStringList trailerKeys;
        std::optional<QString> tagline;
        bool showsProgress = false;
        double progressFill = 0;
    };
    static Facts facts(const MediaItem &item, const std::optional<TMDBTitle> &info, const QStringList &extraMeta, double progress);
    // The genre text cut at ",", "/", "|" and ";", trimmed, parts of two characters or more.
    static QStringList genreParts(const std::optional<QString> &genre);
    // The year part of the facts line.
    static std::optional<QString> yearPart(const std::optional<QString> &year, const std::optional<TMDBTitle> &info);
    // The symbol a poster shows without a picture.
    static QString kindSymbol(MediaKind kind);

    // Where the metadata comes from; by default the shared TMDB service.
    struct Lookup
    {
        std::function<bool()> hasKey;
        std::function<std::optional<TMDBTitle>(const MediaItem &)> cached;
        std::function<QFuture<std::optional<TMDBTitle>>(const MediaItem &)> full;
    };
    // Headers made from QML take this lookup instead of the service (tests).
    static void setLookupForTesting(std::optional<Lookup> lookup);

    explicit TitleHeroModel(QObject *parent = nullptr);
    TitleHeroModel(Lookup lookup, AppStore *store, QObject *parent = nullptr);

    std::optional<MediaItem> item() const { return m_item; }
    void setItem(const std::optional<MediaItem> &item);
    QVariant itemValue() const;
    void setItemValue(const QVariant &value);
    QString kicker() const { return m_kicker; }
    void setKicker(const QString &kicker);
    QStringList extraMeta() const { return m_extraMeta; }
    void setExtraMeta(const QStringList &extraMeta);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    QString progressLabel() const { return m_progressLabel; }
    void setProgressLabel(const QString &label);
    CastSectionModel *castSection() const { return m_castSection; }
    void setCastSection(CastSectionModel *section);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);
    std::optional<TMDBTitle> info() const { return m_info; }
    Facts currentFacts() const;

    QString name() const;
    QString shownKicker() const { return m_kicker.toUpper(); }
    QUrl pictureAddress() const { return currentFacts().pictureAddress.value_or(QUrl()); }
    bool sharp() const { return currentFacts().sharp; }
    bool showsPoster() const { return currentFacts().showsPoster; }
    QUrl posterAddress() const;
    QString posterSymbol() const;
    QString posterInitials() const;
    int topMargin() const { return currentFacts().topMargin; }
    QString tagline() const { return currentFacts().tagline.value_or(QString()); }
    QString meta() const { return currentFacts().meta.value_or(QString()); }
    bool showsScore() const { return currentFacts().score.has_value(); }
    double score() const { return currentFacts().score.value_or(0); }
    QString scoreSource() const { return currentFacts().scoreSource.value_or(QString()); }
    int votes() const;
    QString ratingScale() const;
    QStringList genres() const { return currentFacts().genres.mid(0, maximumGenres); }
    bool showsProgress() const { return currentFacts().showsProgress; }
    double progressFill() const { return currentFacts().progressFill; }
    QStringList trailerKeys() const { return currentFacts().trailerKeys; }
    QString plot() const { return currentFacts().plot.value_or(QString()); }
    QString cast() const;
    QString direccion() const { return currentFacts().direccion.value_or(QString()); }
    bool isSeries() const;

    // The tooltip of a genre chip.
    Q_INVOKABLE QString genreToolTip(const QString &genre) const;
    // A genre chip: the page closes and the movie (or series) catalogue shows that genre.
    Q_INVOKABLE void browseGenre(const QString &genre);

    // Starts the metadata task again when the item or the key's presence changed.
    void restartIfIdentityChanged();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void itemChanged();
    void castSectionChanged();
    void changed();

private:
    struct Identity
    {
        QString itemID;
        bool hasKey = false;
        bool operator==(const Identity &) const = default;
    };
    void load();
    void setInfo(const std::optional<TMDBTitle> &info);
    void handPeople();

    Lookup m_lookup;
    QPointer<AppStore> m_store;
    std::optional<MediaItem> m_item;
    QString m_kicker;
    QStringList m_extraMeta;
    double m_progress = 0;
    QString m_progressLabel;
    QPointer<CastSectionModel> m_castSection;
    int m_languageRevision = 0;
    std::optional<TMDBTitle> m_info;
    bool m_complete = true;
    std::optional<Identity> m_identity;
    quint64 m_generation = 0;
};
