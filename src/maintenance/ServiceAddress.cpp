/*
 * Resolves the service and download-page addresses from an environment variable or a build-time
 * value, and vets each one before handing it out.
 */
#include "maintenance/ServiceAddress.h"

#include <QHostAddress>

namespace {

std::optional<QUrl> configured(const char *variable, const char *built)
{
    QString text = qEnvironmentVariable(variable);
    if (!qEnvironmentVariableIsSet(variable))
        text = QString::fromUtf8(built);
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // In StrictMode malformed text gives an invalid URL, which isAllowed then refuses.
    const QUrl url(text, QUrl::StrictMode);
    if (!ServiceAddress::isAllowed(url))
        return std::nullopt;
    return url;
}

} // namespace

namespace ServiceAddress {

std::optional<QUrl> base()
{
    return configured("NABRIO_SERVICE_URL", NABRIO_SERVICE_URL);
}

std::optional<QUrl> downloadPage()
{
    return configured("NABRIO_DOWNLOAD_PAGE", NABRIO_DOWNLOAD_PAGE);
}

QUrl endpoint(const QUrl &base, const QString &component)
{
    QUrl url = base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + component);
    return url;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isAllowed(const QUrl &url)
{
    // An address carrying a user name or password is refused outright.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

} // namespace ServiceAddress
