#pragma once

#include <QJsonValue>
#include <QList>

#include <optional>

// How many players the multi-view stage shows; the raw value is the number of slots.
enum class MultiViewLayout { one = 1, two = 2, four = 4 };

int multiViewLayoutRaw(MultiViewLayout layout);
// Nothing for an integer other than 1, 2 or 4.
std::optional<MultiViewLayout> multiViewLayoutFromRaw(int raw);
QList<MultiViewLayout> allMultiViewLayouts();

// Stored as the integer.
QJsonValue toJson(MultiViewLayout layout);
std::optional<MultiViewLayout> multiViewLayoutFromJson(const QJsonValue &value);
