/*
 * Converts the multi-view layout between its enum, its slot count and the JSON number that stores
 * it.
 */
#include "model/MultiViewLayout.h"

#include <cmath>

int multiViewLayoutRaw(MultiViewLayout layout)
{
    return int(layout);
}

std::optional<MultiViewLayout> multiViewLayoutFromRaw(int raw)
{
    switch (raw) {
    case 1:
        return MultiViewLayout::one;
    case 2:
        return MultiViewLayout::two;
    case 4:
        return MultiViewLayout::four;
    default:
        return std::nullopt;
    }
}

QList<MultiViewLayout> allMultiViewLayouts()
{
    return {MultiViewLayout::one, MultiViewLayout::two, MultiViewLayout::four};
}

QJsonValue toJson(MultiViewLayout layout)
{
    return multiViewLayoutRaw(layout);
}

std::optional<MultiViewLayout> multiViewLayoutFromJson(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // A fraction such as 2.5 is no slot count.
    if (number != std::trunc(number) || number < 0 || number > 8)
        return std::nullopt;
    // The bounds keep int() in range. A whole number other than 1, 2 or 4, such as 3, still gives
    // nothing here, while 4.0 gives four.
    return multiViewLayoutFromRaw(int(number));
}
