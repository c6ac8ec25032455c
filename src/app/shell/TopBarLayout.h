#pragma once

// How the top bar shares its width: the tab row takes what it needs first (regular when it fits,
// else compact), then the clock-and-search area shows the first of its three forms that fits in
// what is left.
namespace TopBarLayout {

inline constexpr double leadingPadding = 96;
inline constexpr double trailingPadding = 24;
inline constexpr double spacing = 22;
inline constexpr double minimumGap = 8;
inline constexpr double buttonWidth = 36;

// The clock and search area's forms, widest first.
enum class SearchArea {
    clockAndField, // the clock, and in a searchable section the field beside it
    single, // the field alone in a searchable section, else the clock alone
    minimal, // the search button in a searchable section, else nothing
};

struct Widths
{
    double bar = 0;
    double brand = 0;
    double regularTabs = 0;
    double compactTabs = 0;
    double clock = 0;
    double field = 0;
    double trailing = 0;
    bool searchable = false;
};

struct Choice
{
    bool compactTabs = false;
    SearchArea area = SearchArea::minimal;

    bool operator==(const Choice &) const = default;
};

// The width one form of the area takes.
double areaWidth(SearchArea area, const Widths &widths);
Choice choose(const Widths &widths);

} // namespace TopBarLayout
