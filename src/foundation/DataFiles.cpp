/*
 * Adds the data folder's rules on top of JSONStore's atomic writes and JSON parsing: owner-only
 * permissions, removal of temporary files left by interrupted writes, and renaming of unusable
 * files aside. readJson tells a missing file apart from one that is there but unusable. The read
 * template in the header turns the unusable case, or a failed decode, into a call to moveAside, so
 * the bad file is kept under a new name and is not overwritten.
 */
#include "foundation/DataFiles.h"

#include "foundation/AppPaths.h"
#include "foundation/JSONStore.h"
#include "foundation/Logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace {

// Mode 0600, set on each file once it has been written.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

namespace DataFiles {

bool securePrivateFolder()
{
    return AppPaths::createPrivateFolder(AppPaths::folder());
}

QStringList removeInterruptedWrites(const QString &folder)
{
    // The glob below also lets through dots, dashes and other characters in the last six places.
    // This pattern keeps only letters and digits, and it needs a non-empty name before ".json".
    // For example "a.json.x1Y2z3" is removed, while "a.json.x1-2z3" is listed by the glob and
    // kept.
    static const QRegularExpression leftover(QStringLiteral("^.+\\.json\\.[A-Za-z0-9]{6}$"));
    QDir dir(folder);
    QStringList removed;
    // Symbolic links are left alone even when their names match.
    for (const QString &name : dir.entryList({ QStringLiteral("*.json.??????") }, QDir::Files | QDir::NoSymLinks)) {
        if (!leftover.match(name).hasMatch())
            continue;
        if (dir.remove(name))
            removed.append(name);
        else
            qCWarning(lcStore) << "could not remove the leftover of an interrupted write:" << name;
    }
    if (!removed.isEmpty())
        qCInfo(lcStore) << "removed" << removed.size() << "leftovers of interrupted writes:" << removed;
    return removed;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    if (!JSONStore::writeBytes(path, bytes))
        return false;
    // The folder is private already; the file is too, so that a copy of it keeps its privacy.
    QFile::setPermissions(path, ownerOnly);
    return true;
}

bool write(const QString &path, const QJsonValue &value)
{
    return writeBytes(path, JSONStore::encode(value));
}

std::optional<QString> moveAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".bad-") + stamp;
    // Two files moved aside within the same second share a stamp. The second one becomes
    // "<stamp>-2", the next "<stamp>-3", and so on.
    for (int counter = 2; QFileInfo::exists(target); ++counter)
        target = path + QStringLiteral(".bad-") + stamp + QLatin1Char('-') + QString::number(counter);
    if (!QFile::rename(path, target)) {
        qCWarning(lcStore) << "could not move the unreadable file aside:" << QFileInfo(path).fileName();
        return std::nullopt;
    }
    qCWarning(lcStore) << "moved the unreadable file" << QFileInfo(path).fileName() << "aside as" << QFileInfo(target).fileName();
    return target;
}

ReadOutcome readJson(const QString &path, QJsonValue *value)
{
    QFile file(path);
    // Checked before opening, so that an absent file is told apart from one that exists but cannot
    // be opened.
    if (!file.exists())
        return ReadOutcome::missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadOutcome::unusable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadOutcome::unusable;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return ReadOutcome::unusable;
    // *value is assigned only on this path; on every other outcome it keeps what the caller passed
    // in.
    if (document.isArray())
        *value = document.array();
    else if (document.isObject())
        *value = document.object();
    else
        return ReadOutcome::unusable;
    return ReadOutcome::read;
}

} // namespace DataFiles
