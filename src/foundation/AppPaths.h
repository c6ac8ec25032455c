#pragma once

#include <QString>

namespace AppPaths {

// The application's data folder (absolute path, no trailing slash), worked out once.
// NABRIO_DATA_DIR overrides the XDG data location. Created with mode 0700 when missing.
QString folder();

// Creates the folder with its parents, readable by its owner only. False when it cannot.
bool createPrivateFolder(const QString &path);

// A file or folder inside the data folder.
QString file(const QString &name);

} // namespace AppPaths
