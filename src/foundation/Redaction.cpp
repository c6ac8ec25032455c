#include "foundation/Redaction.h"

#include <QReadWriteLock>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QReadWriteLock secretsLock;
QSet<QString> secrets;

const QRegularExpression &userInfoPattern()
{
    // scheme://user[:pass]@host
    static const QRegularExpression pattern(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^/\s@?#]+@)"));
    return pattern;
}

const QRegularExpression &queryPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(([?&;](?:[A-Za-z0-9_\-]*(?:user(?:name)?|pass(?:word|wd)?|pwd|token|key|auth)[A-Za-z0-9_\-]*)=)([^&#\s]*))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &pathPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((/(?:live|movie|series|timeshift)/)([^/?#\s]+)/([^/?#\s]+)(?=/))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

namespace Redaction {

void registerSecret(const QString &secret)
{
    if (secret.size() < 2)
        return;
    QWriteLocker lock(&secretsLock);
    secrets.insert(secret);
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
    if (encoded != secret)
        secrets.insert(encoded);
}

void clearSecretsForTesting()
{
    QWriteLocker lock(&secretsLock);
    secrets.clear();
}

QString redact(const QString &text)
{
    QString result = text;
    const QString masked = QString::fromLatin1(mask);

    {
        QReadLocker lock(&secretsLock);
        // Longest first, so a secret that contains another is masked whole.
        QStringList ordered(secrets.cbegin(), secrets.cend());
        std::sort(ordered.begin(), ordered.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &secret : ordered)
            result.replace(secret, masked);
    }

    result.replace(userInfoPattern(), QStringLiteral("\\1") + masked + QLatin1Char('@'));
    result.replace(queryPattern(), QStringLiteral("\\1") + masked);
    result.replace(pathPattern(), QStringLiteral("\\1") + masked + QLatin1Char('/') + masked);
    return result;
}

QString redact(const QUrl &url)
{
    return redact(url.toString(QUrl::FullyEncoded));
}

} // namespace Redaction
