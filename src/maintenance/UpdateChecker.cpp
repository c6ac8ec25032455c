/*
 * Asks the service's "v1/version" endpoint whether a newer build exists and keeps the resulting
 * notice. preguntar sends the request; when the reply finishes, it passes status and body to the
 * static decide, together with the installed build and the build last put off (read from the
 * settings). decide returns the outcome and may fill a notice, which setAviso stores before
 * emitting avisoChanged. descargar, posponer and cerrar then act on the stored notice, and none of
 * them ever clears a mandatory one.
 */
#include "maintenance/UpdateChecker.h"

#include "foundation/AppVersion.h"
#include "foundation/Logging.h"
#include "foundation/Platform.h"
#include "maintenance/ServiceAddress.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// Transfer timeout: the reply is aborted once no data has moved for 15 s.
constexpr int requestTimeoutMs = 15000;
// Holds the build number last put off; posponer writes it and pospuesta reads it.
constexpr auto postponedSetting = "nabrio.actualizacion.pospuesta"_L1;

// Accepts only JSON numbers without a fraction: 42.0 gives 42, while 42.5, a value beyond qint64
// and the string "42" all give nothing, because toInteger then returns 0 and the comparison fails.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    const qint64 whole = value.toInteger();
    if (double(whole) != number)
        return std::nullopt;
    return whole;
}

// The feed's address is used only on the service's own host or the download page's, over https.
bool isTrustedAddress(const QUrl &url, const QUrl &service, const QUrl &page)
{
    // Rejects an address that is not https, has no host, or carries user info.
    if (!url.isValid() || url.scheme() != "https"_L1 || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host().toLower();
    // Hosts are compared case-insensitively, and the page's host counts only when the page URL is
    // valid.
    return host == service.host().toLower() || (page.isValid() && host == page.host().toLower());
}

} // namespace

UpdateChecker &UpdateChecker::shared()
{
    // Created on the first call; it is moved to the application's thread and parented to the
    // application so it is deleted with it. Without an application object it has no parent.
    static UpdateChecker *const instance = [] {
        auto *checker = new UpdateChecker(Options { ServiceAddress::base(), ServiceAddress::downloadPage(), AppVersion::build() });
        if (QCoreApplication *application = QCoreApplication::instance()) {
            checker->moveToThread(application->thread());
            checker->setParent(application);
        }
        return checker;
    }();
    return *instance;
}

UpdateChecker::UpdateChecker(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_network(new QNetworkAccessManager(this))
{
    // Redirects are followed only within the same scheme, host and port.
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

qint64 UpdateChecker::buildNumber(const QString &text)
{
    // Only digits with an optional sign get past this gate: "+7" gives 7, while "12a" and "" give
    // 0. A digit string too long for qint64 makes ok false, so it also gives 0.
    static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
    if (!whole.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? number : 0;
}

qint64 UpdateChecker::pospuesta()
{
    // Gives 0 when nothing was put off.
    return QSettings().value(postponedSetting, 0).toLongLong();
}

// Prefers the download page, then the service address, then an empty URL.
QUrl UpdateChecker::fallbackPage() const
{
    if (m_options.downloadPage)
        return *m_options.downloadPage;
    return m_options.service.value_or(QUrl());
}

UpdateChecker::Resultado UpdateChecker::decide(int status, const QByteArray &body, qint64 installed, bool aMano,
                                               qint64 postponed, const QUrl &service, const QUrl &fallbackPage,
                                               std::optional<Aviso> *aviso)
{
    // Any status outside 200–299 fails before the body is looked at.
    if (status < 200 || status > 299)
        return Resultado::fallo;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Resultado::fallo;
    const QJsonObject reply = document.object();
    const QJsonValue versionValue = reply.value(u"version"_s);
    const std::optional<qint64> build = wholeNumber(reply.value(u"build"_s));
    if (!versionValue.isString() || !build)
        return Resultado::fallo;
    // "minimo" is optional: when it is missing or null there is no minimum, but any other
    // non-whole value fails the whole answer.
    std::optional<qint64> minimo;
    const QJsonValue minimoValue = reply.value(u"minimo"_s);
    if (!minimoValue.isUndefined() && !minimoValue.isNull()) {
        minimo = wholeNumber(minimoValue);
        if (!minimo)
            return Resultado::fallo;
    }
    // The same rule applies to "url": missing or null means no address, and a non-string value
    // fails the answer.
    std::optional<QString> url;
    const QJsonValue urlValue = reply.value(u"url"_s);
    if (!urlValue.isUndefined() && !urlValue.isNull()) {
        if (!urlValue.isString())
            return Resultado::fallo;
        url = urlValue.toString();
    }

    // The version is cut to 40 characters. With installed 100, a feed build of 100 gives alDia and
    // 101 goes on; an empty version also counts as up to date.
    const QString version = versionValue.toString().left(versionLength);
    if (*build <= installed || version.isEmpty())
        return Resultado::alDia;
    // A missing minimum counts as 0. With installed 100, a minimo of 105 makes the notice
    // mandatory.
    const bool obligatorio = installed < minimo.value_or(0);
    // An automatic check of the build that was put off reports nueva without filling a notice.
    // With postponed 101 and feed build 101 nothing is shown, but a later build 102 shows again.
    if (!obligatorio && !aMano && postponed == *build)
        return Resultado::nueva;

    // The feed's address is used only if, once trimmed, it parses strictly and passes
    // isTrustedAddress; otherwise the fallback page is used.
    QUrl address = fallbackPage;
    if (url) {
        const QUrl given(url->trimmed(), QUrl::StrictMode);
        if (isTrustedAddress(given, service, fallbackPage))
            address = given;
    }
    if (aviso)
        *aviso = Aviso { version, *build, obligatorio, address };
    return Resultado::nueva;
}

void UpdateChecker::preguntar(bool aMano, std::function<void(Resultado)> done)
{
    // Wraps done so that callers may pass an empty function.
    const auto finish = [done](Resultado outcome) {
        if (done)
            done(outcome);
    };
    // Without a service the outcome arrives at once, before preguntar returns.
    if (!m_options.service) {
        finish(Resultado::fallo);
        return;
    }
    QNetworkRequest request(ServiceAddress::endpoint(*m_options.service, u"v1/version"_s));
    request.setTransferTimeout(requestTimeoutMs);
    // Bypasses any cache, so every check reaches the service.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, aMano, finish] {
        // Deferred deletion keeps the reply readable until this handler returns.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No HTTP status means no response arrived at all. An HTTP error status still goes to
        // decide, which turns it into fallo.
        if (!status.isValid()) {
            qCInfo(lcMaintenance) << "update check: no answer from the service:" << reply->error();
            finish(Resultado::fallo);
            return;
        }
        std::optional<Aviso> aviso;
        // The postponed build is read when the answer arrives, so a posponer made while the
        // request was pending already applies.
        const Resultado outcome = decide(status.toInt(), reply->readAll(), buildNumber(m_options.installedBuild), aMano,
                                         pospuesta(), *m_options.service, fallbackPage(), &aviso);
        // Only a new notice replaces the stored one; up-to-date, silent and failed outcomes leave
        // the current notice as it is.
        if (aviso)
            setAviso(aviso);
        finish(outcome);
    });
}

// The signal fires even when the value did not change.
void UpdateChecker::setAviso(std::optional<Aviso> aviso)
{
    m_aviso = std::move(aviso);
    Q_EMIT avisoChanged();
}

void UpdateChecker::descargar()
{
    if (!m_aviso)
        return;
    Platform::openUrl(m_aviso->url);
    if (!m_aviso->obligatorio)
        setAviso(std::nullopt);
}

// Mandatory notices cannot be put off. The stored build silences only automatic checks (see
// decide); a manual check shows it again.
void UpdateChecker::posponer()
{
    if (!m_aviso || m_aviso->obligatorio)
        return;
    QSettings().setValue(postponedSetting, m_aviso->build);
    setAviso(std::nullopt);
}

// Nothing is written to the settings, so the same build is offered at the next check.
void UpdateChecker::cerrar()
{
    if (m_aviso && !m_aviso->obligatorio)
        setAviso(std::nullopt);
}
