#pragma once

#include <QList>
#include <QString>

#include <optional>

// A five-step grade of the connection, ordered by its raw value.
enum class SignalQuality { unknown = 0, poor = 1, fair = 2, good = 3, excellent = 4 };

int signalQualityRaw(SignalQuality quality);
// Nothing for an integer outside 0-4.
std::optional<SignalQuality> signalQualityFromRaw(int raw);
QList<SignalQuality> allSignalQualities();
QString signalQualityTitle(SignalQuality quality);
