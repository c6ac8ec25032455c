#pragma once

#include <QList>
#include <QString>

#include <optional>

// The sidebar groups of the main window.
enum class SectionGroup { home, browse, library, system };

// Where the user is in the main window.
enum class AppSection {
    home,
    live,
    movies,
    series,
    radio,
    favorites,
    watchLater,
    recents,
    seenSeries,
    seenMovies,
    downloads,
    playlists,
    settings,
};

// The raw value is the Spanish heading: "INICIO", "EXPLORAR", "BIBLIOTECA", "SISTEMA".
QString sectionGroupRaw(SectionGroup group);
std::optional<SectionGroup> sectionGroupFromRaw(const QString &raw);
QList<SectionGroup> allSectionGroups();
// The heading of the group in the sidebar, in the language in force.
QString sectionGroupHeading(SectionGroup group);

// The raw value is also the section's identifier.
QString appSectionRaw(AppSection section);
std::optional<AppSection> appSectionFromRaw(const QString &raw);
QList<AppSection> allAppSections();
QString appSectionTitle(AppSection section);
// The name of the section's icon.
QString appSectionSymbol(AppSection section);
SectionGroup appSectionGroup(AppSection section);
// The sections of a group, in declaration order.
QList<AppSection> sectionsIn(SectionGroup group);
