/*
 * Maps each sidebar section and group to its stored identifier, Spanish title, icon name and group
 * through two constant tables indexed by the enum value. Lookups by case index straight into a
 * table, while lookups by raw text scan it in order, so both rely on each table listing its cases
 * in declaration order.
 */
#include "model/AppSection.h"

#include "foundation/Localized.h"

#include <array>

namespace {

struct SectionFacts {
    AppSection section;
    const char *raw;
    const char *title;
    const char *symbol;
    SectionGroup group;
};

// One row per AppSection in the enum's declaration order. The count of 13 must match the number of
// cases, and a new case needs its row at the matching position, or factsOf returns another
// section's facts.
constexpr std::array<SectionFacts, 13> sectionFacts = {{
    {AppSection::home, "home", "Inicio", "house.fill", SectionGroup::home},
    {AppSection::live, "live", "TV en vivo", "play.tv.fill", SectionGroup::browse},
    {AppSection::movies, "movies", "Películas", "film.fill", SectionGroup::browse},
    {AppSection::series, "series", "Series", "rectangle.stack.fill", SectionGroup::browse},
    {AppSection::radio, "radio", "Radio", "dot.radiowaves.left.and.right", SectionGroup::browse},
    {AppSection::favorites, "favorites", "Favoritos", "heart.fill", SectionGroup::library},
    {AppSection::watchLater, "watchLater", "Ver más tarde", "bookmark.fill", SectionGroup::library},
    {AppSection::recents, "recents", "Continuar viendo", "clock.arrow.circlepath", SectionGroup::library},
    {AppSection::seenSeries, "seenSeries", "Series vistas", "checkmark.rectangle.stack.fill", SectionGroup::library},
    {AppSection::seenMovies, "seenMovies", "Películas vistas", "checkmark.circle.fill", SectionGroup::library},
    {AppSection::downloads, "downloads", "Descargas", "arrow.down.circle.fill", SectionGroup::library},
    {AppSection::playlists, "playlists", "Mis listas", "list.bullet.rectangle", SectionGroup::system},
    {AppSection::settings, "settings", "Ajustes", "gearshape.fill", SectionGroup::system},
}};

const SectionFacts &factsOf(AppSection section)
{
    // The table is in declaration order, so the case is its own index.
    return sectionFacts[std::size_t(section)];
}

struct GroupFacts {
    SectionGroup group;
    const char *raw;
};

// Indexed by SectionGroup the same way, so the rows must stay in the order home, browse, library,
// system.
constexpr std::array<GroupFacts, 4> groupFacts = {{
    {SectionGroup::home, "INICIO"},
    {SectionGroup::browse, "EXPLORAR"},
    {SectionGroup::library, "BIBLIOTECA"},
    {SectionGroup::system, "SISTEMA"},
}};

} // namespace

QString sectionGroupRaw(SectionGroup group)
{
    return QString::fromUtf8(groupFacts[std::size_t(group)].raw);
}

std::optional<SectionGroup> sectionGroupFromRaw(const QString &raw)
{
    for (const auto &facts : groupFacts) {
        // Exact, case-sensitive match: "INICIO" gives home, but "inicio" or "Inicio" gives
        // nothing.
        if (raw == QLatin1String(facts.raw))
            return facts.group;
    }
    return std::nullopt;
}

QList<SectionGroup> allSectionGroups()
{
    QList<SectionGroup> groups;
    for (const auto &facts : groupFacts)
        groups.append(facts.group);
    return groups;
}

QString sectionGroupHeading(SectionGroup group)
{
    // The raw Spanish heading is the text handed to L, so the stored value and the shown heading
    // start from the same words.
    return L(groupFacts[std::size_t(group)].raw);
}

QString appSectionRaw(AppSection section)
{
    return QString::fromUtf8(factsOf(section).raw);
}

std::optional<AppSection> appSectionFromRaw(const QString &raw)
{
    for (const auto &facts : sectionFacts) {
        if (raw == QLatin1String(facts.raw))
            return facts.section;
    }
    return std::nullopt;
}

QList<AppSection> allAppSections()
{
    QList<AppSection> sections;
    for (const auto &facts : sectionFacts)
        sections.append(facts.section);
    return sections;
}

QString appSectionTitle(AppSection section)
{
    // The Spanish title goes through L, while the raw identifier from appSectionRaw stays
    // untranslated.
    return L(factsOf(section).title);
}

QString appSectionSymbol(AppSection section)
{
    return QString::fromUtf8(factsOf(section).symbol);
}

SectionGroup appSectionGroup(AppSection section)
{
    return factsOf(section).group;
}

// Filters the table in order: library gives favorites, watchLater, recents, seenSeries, seenMovies
// and downloads.
QList<AppSection> sectionsIn(SectionGroup group)
{
    QList<AppSection> sections;
    for (const auto &facts : sectionFacts) {
        if (facts.group == group)
            sections.append(facts.section);
    }
    return sections;
}
