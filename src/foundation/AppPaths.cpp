/*
 * Works out the data folder once, from an environment variable or else the XDG data location,
 * falling back to ~/.local/share. The folder is created readable by its owner only.
 */
#include "foundation/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace AppPaths {

bool createPrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    // The folder holds the user's library: keep it private.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString folder()
{
    // The path is computed on the first call; later environment changes are ignored.
    static const QString path = [] {
        QString base = qEnvironmentVariable("NABRIO_DATA_DIR");
        if (base.isEmpty()) {
            QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            if (data.isEmpty())
                data = QDir::homePath() + QStringLiteral("/.local/share");
            base = data + QStringLiteral("/NabrioIPTVPlayer");
        }
        const QString clean = QDir::cleanPath(base);
        // Only a missing folder is created, so an existing folder keeps its permissions.
        if (!QFileInfo::exists(clean))
            createPrivateFolder(clean); // a failure shows later, when files cannot be written
        return clean;
    }();
    return path;
}

QString file(const QString &name)
{
    return folder() + QLatin1Char('/') + name;
}

} // namespace AppPaths
