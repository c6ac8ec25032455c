#pragma once

#include <QStringList>

namespace SubtitleFile {

// The subtitle files that can be loaded from disk, in the file chooser's order.
const QStringList &extensions();

} // namespace SubtitleFile
