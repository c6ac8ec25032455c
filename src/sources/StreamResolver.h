#pragma once

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Finds an on-demand file again when its server now offers it under another container
// extension ("mp4" listed, "mkv" served), with small ranged GETs, and remembers for the
// rest of the run which extension worked. The remembered addresses carry the panel's
// credentials: they stay in memory, and every address logged is redacted.
namespace StreamResolver {

// The extensions always tried, in this order.
const QStringList &candidates();

struct Outcome
{
    QUrl url; // the address to use: the one found, or the given one
    bool changed = false; // url carries another extension than the given address
    QStringList tried; // extensions requested, in order, without the dot
    std::optional<int> lastStatus; // the last HTTP status received
    std::optional<QString> note; // set when the server refused the account

    bool operator==(const Outcome &) const = default;
};

// What one ranged request revealed; the downloads engine logs it.
struct Peek
{
    std::optional<int> status;
    std::optional<QString> contentType;
    std::optional<qint64> totalLength;
    std::optional<QString> transportError;

    bool operator==(const Peek &) const = default;
};

// The one memory of the process, safe to use from any thread.
class Memory
{
public:
    // Key: the address without its extension, as absolute text (addressKey()).
    std::optional<QString> exactExtension(const QString &key) const;
    // Key: the address's folder, "|" and its extension in lower case (folderKey()).
    std::optional<QString> hintExtension(const QString &key) const;
    // Records a found extension under both keys.
    void remember(const QString &exactKey, const QString &hintKey, const QString &extension);

    // The addresses (addressKey()) whose extension search a player already ran. True when
    // the key was not there before, so the caller is the one to search.
    bool insertAttempted(const QString &key);
    bool wasAttempted(const QString &key) const;

    // Forgets every remembered extension and every attempted address.
    void clear();

private:
    mutable QMutex m_lock;
    QHash<QString, QString> m_exact;
    QHash<QString, QString> m_hint;
    QSet<QString> m_attempted;
};

Memory &memory();

// Tries the address under its own extension, the folder's last working one and the fixed
// candidates, one at a time, and remembers what works. Never fails; a file address and a
// remembered address come back as a finished future. Cancelling the future stops the
// search before its next request.
QFuture<Outcome> resolve(const QUrl &url, const QString &userAgent, double timeoutSeconds);

// The address under its remembered working extension; none when nothing is remembered or
// the remembered extension is the address's own. Callable from any thread.
std::optional<QUrl> knownGoodURL(const QUrl &url);

// The user's line for an outcome; empty when nothing was tried.
QString summary(const Outcome &outcome);

// One ranged request of the first 1,024 bytes, headers only. Never fails.
QFuture<Peek> peek(const QUrl &url, const QString &userAgent, double timeoutSeconds);

// The extension of the address's last path component as written; empty when it has none.
QString pathExtension(const QUrl &url);
// The address with its extension replaced by (or, without one, followed by) the given one.
QUrl withExtension(const QUrl &url, const QString &extension);
// The address without its extension, as absolute text: the key of the exact memory and of
// the attempted set.
QString addressKey(const QUrl &url);
// The address's folder (without the last path component, query or fragment), "|" and the
// given extension in lower case: the key of the folder hints.
QString folderKey(const QUrl &url, const QString &extension);

} // namespace StreamResolver
