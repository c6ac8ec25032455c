#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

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

Q_SIGNALS:
    void itemGenresChanged();

private:
    explicit TMDBService(QObject *parent = nullptr);

    QHash<QString, QStringList> m_itemGenres;
};
