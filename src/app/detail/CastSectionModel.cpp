/*
 * Builds a title's cast section from either metadata people or a free-text cast list, plus an
 * optional director line. Each setter stores a changed value and emits one `changed` signal.
 * Derived properties rebuild the entries on each read, and people, capped at maximumPeople, win
 * over the parsed text. Changing the language revision only emits `changed`, so bound texts are
 * read anew.
 */
#include "CastSectionModel.h"

#include "foundation/Localized.h"
#include "metadata/CastParser.h"

#include <QVariantMap>

CastSectionModel::CastSectionModel(QObject *parent)
    : QObject(parent)
{
}

void CastSectionModel::setCast(const QString &cast)
{
    if (m_cast == cast)
        return;
    m_cast = cast;
    // Cast, director, series flag and compact all share this one notification.
    Q_EMIT changed();
}

void CastSectionModel::setDirector(const QString &director)
{
    if (m_director == director)
        return;
    m_director = director;
    Q_EMIT changed();
}

void CastSectionModel::setIsSeries(bool isSeries)
{
    if (m_isSeries == isSeries)
        return;
    m_isSeries = isSeries;
    Q_EMIT changed();
}

void CastSectionModel::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    Q_EMIT changed();
}

void CastSectionModel::setPeople(const QList<TMDBPerson> &people)
{
    // Comparing whole lists means that setting equal people from QML emits nothing.
    if (m_people == people)
        return;
    m_people = people;
    Q_EMIT changed();
}

QVariantList CastSectionModel::peopleValue() const
{
    QVariantList list;
    for (const TMDBPerson &person : m_people) {
        list.append(QVariantMap { { QStringLiteral("id"), person.id }, { QStringLiteral("name"), person.name },
            { QStringLiteral("character"), person.character.value_or(QString()) },
            { QStringLiteral("photo"), person.photo ? person.photo->toString() : QString() } });
    }
    return list;
}

void CastSectionModel::setPeopleValue(const QVariantList &values)
{
    QList<TMDBPerson> people;
    for (const QVariant &value : values) {
        const QVariantMap map = value.toMap();
        TMDBPerson person;
        // Missing or non-numeric ids become 0. Empty character or photo strings stay unset,
        // matching the empty strings `peopleValue` writes for them.
        person.id = map.value(QStringLiteral("id")).toLongLong();
        person.name = map.value(QStringLiteral("name")).toString();
        const QString character = map.value(QStringLiteral("character")).toString();
        if (!character.isEmpty())
            person.character = character;
        const QUrl photo(map.value(QStringLiteral("photo")).toString());
        if (!photo.isEmpty())
            person.photo = photo;
        people.append(person);
    }
    setPeople(people);
}

void CastSectionModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

QList<CastSectionModel::Entry> CastSectionModel::entries() const
{
    QList<Entry> list;
    if (!m_people.isEmpty()) {
        for (const TMDBPerson &person : m_people.mid(0, maximumPeople))
            list.append(Entry { QStringLiteral("p") + QString::number(person.id), person.name, person.character, person.photo });
        return list;
    }
    // An empty cast string is passed on as no text.
    const std::optional<QString> text = m_cast.isEmpty() ? std::nullopt : std::optional(m_cast);
    for (const QString &name : CastParser::names(text))
        list.append(Entry { name, name, std::nullopt, std::nullopt });
    return list;
}

QString CastSectionModel::toolTip(const Entry &entry)
{
    // With a character this reads "Name — Character"; otherwise it is just the name.
    return entry.character ? entry.name + QStringLiteral(" \u2014 ") + *entry.character : entry.name;
}

QVariantList CastSectionModel::entryValues() const
{
    QVariantList list;
    for (const Entry &entry : entries()) {
        list.append(QVariantMap { { QStringLiteral("entryId"), entry.id }, { QStringLiteral("name"), entry.name },
            { QStringLiteral("character"), entry.character.value_or(QString()) },
            { QStringLiteral("photo"), entry.photo ? entry.photo->toString() : QString() }, { QStringLiteral("toolTip"), toolTip(entry) } });
    }
    return list;
}

QString CastSectionModel::direccion() const
{
    const QString trimmed = m_director.trimmed();
    if (trimmed.isEmpty())
        return {};
    // A blank director gives an empty line; series use the creator wording.
    return (m_isSeries ? L("Creada por") : L("Dirección:")) + u' ' + trimmed;
}

bool CastSectionModel::shows() const
{
    // The section shows when there is any entry or a director line.
    return !entries().isEmpty() || !direccion().isEmpty();
}

QString CastSectionModel::heading() const
{
    return L("Reparto").toUpper();
}

QString CastSectionModel::accessibleLabel() const
{
    QStringList names;
    // Built from `entries`, so the label lists the same capped people or parsed names that are
    // shown.
    for (const Entry &entry : entries())
        names.append(entry.name);
    return L("Reparto") + QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

int CastSectionModel::avatarSize() const
{
    // Compact wins; otherwise `fromPeople` picks the larger size, 72 rather than 54.
    return m_compact ? 42 : fromPeople() ? 72 : 54;
}

int CastSectionModel::textWidth() const
{
    return m_compact ? 62 : fromPeople() ? 92 : 76;
}
