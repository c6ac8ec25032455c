#pragma once

#include "metadata/TMDBRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The cast block of a title: the chips (TMDB people first, else the names of the playlist's cast
// text), the director line, the heading and the sizes of the normal and compact layouts.
class CastSectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The playlist's free-text cast list.
    Q_PROPERTY(QString cast READ cast WRITE setCast NOTIFY changed)
    Q_PROPERTY(QString director READ director WRITE setDirector NOTIFY changed)
    Q_PROPERTY(bool isSeries READ isSeries WRITE setIsSeries NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    // TMDB people as maps with "id", "name", "character" and "photo" (also settable from C++).
    Q_PROPERTY(QVariantList people READ peopleValue WRITE setPeopleValue NOTIFY changed)
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY changed)

    // One map per chip: "entryId", "name", "character" (empty: none), "photo" (an address or empty),
    // "toolTip".
    Q_PROPERTY(QVariantList entries READ entryValues NOTIFY changed)
    Q_PROPERTY(bool fromPeople READ fromPeople NOTIFY changed)
    // "Creada por …" / "Dirección: …"; empty: none.
    Q_PROPERTY(QString direccion READ direccion NOTIFY changed)
    // False when there is nothing to show at all.
    Q_PROPERTY(bool shows READ shows NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    Q_PROPERTY(bool showsCharacters READ showsCharacters NOTIFY changed)
    Q_PROPERTY(int avatarSize READ avatarSize NOTIFY changed)
    Q_PROPERTY(int textWidth READ textWidth NOTIFY changed)
    Q_PROPERTY(int nameSize READ nameSize NOTIFY changed)
    Q_PROPERTY(bool nameBold READ fromPeople NOTIFY changed)
    Q_PROPERTY(double headingSize READ headingSize NOTIFY changed)
    Q_PROPERTY(double direccionSize READ direccionSize NOTIFY changed)
    Q_PROPERTY(int columnSpacing READ columnSpacing NOTIFY changed)
    Q_PROPERTY(int chipSpacing READ chipSpacing NOTIFY changed)
public:
    static constexpr int maximumPeople = 15;

    struct Entry
    {
        QString id;
        QString name;
        std::optional<QString> character;
        std::optional<QUrl> photo;
        bool operator==(const Entry &) const = default;
    };

    explicit CastSectionModel(QObject *parent = nullptr);

    QString cast() const { return m_cast; }
    void setCast(const QString &cast);
    QString director() const { return m_director; }
    void setDirector(const QString &director);
    bool isSeries() const { return m_isSeries; }
    void setIsSeries(bool isSeries);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    QList<TMDBPerson> people() const { return m_people; }
    void setPeople(const QList<TMDBPerson> &people);
    QVariantList peopleValue() const;
    void setPeopleValue(const QVariantList &people);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);

    QList<Entry> entries() const;
    QVariantList entryValues() const;
    bool fromPeople() const { return !m_people.isEmpty(); }
    QString direccion() const;
    bool shows() const;
    QString heading() const;
    QString accessibleLabel() const;
    bool showsCharacters() const { return !m_compact; }
    int avatarSize() const;
    int textWidth() const;
    int nameSize() const { return m_compact ? 10 : 12; }
    double headingSize() const { return m_compact ? 9.5 : 11; }
    double direccionSize() const { return m_compact ? 10.5 : 12; }
    int columnSpacing() const { return m_compact ? 8 : 12; }
    int chipSpacing() const { return m_compact ? 10 : 16; }

    // The chip's tooltip: the name, and " — " with the role when there is one.
    static QString toolTip(const Entry &entry);

Q_SIGNALS:
    void changed();

private:
    QString m_cast;
    QString m_director;
    bool m_isSeries = false;
    bool m_compact = false;
    QList<TMDBPerson> m_people;
    int m_languageRevision = 0;
};
