/*
 * Picks the fill opacity from the button kind and the hover state.
 */
#include "HeroButtonStyle.h"

double HeroButtonStyle::fillOpacity(bool prominent, bool hovered)
{
    if (prominent)
        return hovered ? 0.88 : 1.0;
    return hovered ? 0.26 : 0.18;
}
