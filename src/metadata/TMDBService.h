#pragma once

#include "metadata/TMDBTitle.h"
#include "model/MediaItem.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Title metadata from The Movie Database: one per process.
class TMDBService : public QObject
{
    Q_OBJECT
public:
    // The one service, created on first use; it lives until the application object goes.
    static TMDBService &shared();

    // Catalogue item identifier -> genre names of the title matched to it, in the service's
    // language. Read on the main thread.
    const QHash<QString, QStringList> &itemGenres() const { return m_itemGenres; }

    // A catalogue name without its tags and prefixes, and the year it carried.
    struct CleanTitle
    {
        QString title;
        std::optional<QString> year;
    };

    // Whether lookups can be made. Lookups answer nothing while it is false.
    bool hasKey() const { return m_hasKey; }
    // The title of a movie or series entry. Never fails: no title when none is found.
    QFuture<std::optional<TMDBTitle>> basic(const MediaItem &item);
    // The title already in memory; never asks the network.
    std::optional<TMDBTitle> cached(const MediaItem &item) const;
    static CleanTitle clean(const QString &title);

Q_SIGNALS:
    void itemGenresChanged();
    void hasKeyChanged();

private:
    explicit TMDBService(QObject *parent = nullptr);

    QHash<QString, QStringList> m_itemGenres;
    bool m_hasKey = false;
};
