/*
 * Chooses the top bar's layout from measured widths. The tabs go compact only if the regular ones
 * do not fit beside the smallest search area. The widest area form that fits in what remains is
 * then used.
 */
#include "app/shell/TopBarLayout.h"

#include <initializer_list>

namespace TopBarLayout {

double areaWidth(SearchArea area, const Widths &widths)
{
    switch (area) {
    case SearchArea::clockAndField:
        // Outside a searchable section the field does not count, only the clock.
        return widths.searchable ? widths.clock + spacing + widths.field : widths.clock;
    case SearchArea::single:
        return widths.searchable ? widths.field : widths.clock;
    case SearchArea::minimal:
        return widths.searchable ? buttonWidth : 0;
    }
    return 0;
}

Choice choose(const Widths &widths)
{
    // Brand, tabs, gap, area and buttons: four spaces between five items.
    const double fixed = leadingPadding + trailingPadding + 4 * spacing + minimumGap + widths.brand + widths.trailing;
    const double forTabs = widths.bar - fixed - areaWidth(SearchArea::minimal, widths);
    Choice choice;
    choice.compactTabs = widths.regularTabs > forTabs;
    const double left = widths.bar - fixed - (choice.compactTabs ? widths.compactTabs : widths.regularTabs);
    // Example: bar 800, brand 100, trailing 150 give fixed 466; searchable, regular tabs 320
    // exceed 800−466−36=298, so compact 200 leaves 134; clock 60 with field 200 needs 282, the
    // field alone 200, so minimal wins.
    for (SearchArea area : { SearchArea::clockAndField, SearchArea::single }) {
        if (areaWidth(area, widths) <= left) {
            choice.area = area;
            return choice;
        }
    }
    choice.area = SearchArea::minimal;
    return choice;
}

} // namespace TopBarLayout
