/*
 * Places a title's backdrop. `place` derives the height, upward offset, blur and opacity from the
 * area and the sharp flag. The derived properties call it on each read, so the setters only store
 * a changed value and emit `changed`.
 */
#include "HeroBackdropGeometry.h"

#include <algorithm>

HeroBackdropGeometry::Placement HeroBackdropGeometry::place(double width, double height, bool sharp)
{
    const double ratio = sharp ? 0.5625 : 1.5;
    const double shift = sharp ? 0.3 : 0.2;
    Placement placement;
    // Sharp in a 1600 × 800 area: height is max(800, 1600 × 0.5625 = 900) = 900, and y is -0.3 ×
    // (900 - 800) = -30.
    placement.height = std::max(height, width * ratio);
    placement.y = -shift * (placement.height - height);
    placement.blur = sharp ? 0 : 10;
    placement.opacity = sharp ? 1 : 0.75;
    return placement;
}

void HeroBackdropGeometry::setAreaWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    Q_EMIT changed();
}

void HeroBackdropGeometry::setAreaHeight(double height)
{
    if (m_height == height)
        return;
    m_height = height;
    Q_EMIT changed();
}

void HeroBackdropGeometry::setSharp(bool sharp)
{
    if (m_sharp == sharp)
        return;
    m_sharp = sharp;
    Q_EMIT changed();
}

void HeroBackdropGeometry::setAddress(const QUrl &address)
{
    if (m_address == address)
        return;
    m_address = address;
    Q_EMIT changed();
}
