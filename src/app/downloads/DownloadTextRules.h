#pragma once

#include <QString>
#include <QtGlobal>

struct DownloadRecord;

// The small texts every download view shares.
namespace DownloadTextRules {

// The fraction as a whole percentage, halves away from zero: 0.123 gives "12 %".
QString percent(double fraction);
// Download sizes: MB and GB.
QString sizeText(qint64 bytes);
// Transfer speeds: KB, MB and GB and "/s"; the speed is cut to whole bytes first.
QString speedText(double bytesPerSecond);
// The series name and the short title of an episode, else the title.
QString displayName(const DownloadRecord &record);
// received / total within 0…1; 0 while the total is unknown.
double fraction(const DownloadRecord &record);

} // namespace DownloadTextRules
