/*
 * Drives the server-speed row with two asynchronous jobs: a lookup of the rate the stream needs
 * and a timed measurement run on request. Each job has its own QFutureWatcher, and each finished
 * handler ignores a watcher that has since been replaced. Setters emit changed. Once the QML
 * component is complete, a new address or a newly known duration starts the lookup. The display
 * getters derive the state, texts and verdict from the measured result, the looked-up rate and the
 * stage's own rate.
 */
#include "ServerSpeedRowModel.h"

#include "foundation/Localized.h"

namespace {

QString megabits(double value)
{
    // The localized format reaches asprintf as UTF-8 and always prints two decimals; for example,
    // 12.345 prints as 12.35.
    return QString::asprintf(L("%.2f Mb/s").toUtf8().constData(), value);
}

} // namespace

ServerSpeedRowModel::ServerSpeedRowModel(QObject *parent)
    : QObject(parent)
{
}

ServerSpeedRowModel::~ServerSpeedRowModel()
{
    // The watchers go first, so no answer reaches a row that is gone; a running measurement stops.
    stopMeasurement();
    // Destroying the lookup watcher here means its finished handler cannot run later.
    m_lookup.reset();
}

void ServerSpeedRowModel::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    // A new address invalidates the looked-up rate, the result and the failure, so the row returns
    // to idle.
    m_measuredRequired.reset();
    m_result.reset();
    m_failed = false;
    // stopMeasurement leaves m_measuring set, and its disconnected handler will never clear it, so
    // it is cleared here.
    if (m_measuring) {
        stopMeasurement();
        m_measuring = false;
    }
    Q_EMIT urlChanged();
    Q_EMIT changed();
    // While QML is still assigning properties, componentComplete makes the first lookup instead.
    if (m_complete)
        loadRequired();
}

void ServerSpeedRowModel::setUserAgent(const QString &userAgent)
{
    if (m_userAgent == userAgent)
        return;
    m_userAgent = userAgent;
    Q_EMIT changed();
}

void ServerSpeedRowModel::setRequiredMbps(double mbps)
{
    if (m_requiredMbps == mbps)
        return;
    m_requiredMbps = mbps;
    Q_EMIT changed();
}

void ServerSpeedRowModel::setDurationSeconds(double seconds)
{
    if (m_durationSeconds == seconds)
        return;
    m_durationSeconds = seconds;
    Q_EMIT changed();
    // A duration the stage learns later still lets the server be asked once.
    if (m_complete && !m_lookup)
        loadRequired();
}

void ServerSpeedRowModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

void ServerSpeedRowModel::componentComplete()
{
    m_complete = true;
    loadRequired();
}

void ServerSpeedRowModel::loadRequired()
{
    // Cancelling and dropping the old watcher keeps an earlier request's answer from overwriting a
    // newer one.
    if (m_lookup) {
        m_lookup->future().cancel();
        m_lookup.reset();
    }
    // No lookup runs for durations of 1 s or less, or NaN. None runs either once the server's rate
    // is known, or without a usable address.
    if (!(m_durationSeconds > 1) || m_measuredRequired || !m_url.isValid() || m_url.isEmpty())
        return;
    m_lookup = std::make_unique<QFutureWatcher<std::optional<double>>>();
    auto *watcher = m_lookup.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // A cancelled or empty future leaves the stage's own figure in use.
        if (m_lookup.get() != watcher || watcher->isCanceled() || watcher->future().resultCount() == 0)
            return;
        const std::optional<double> answer = watcher->result();
        // The answer may itself be empty, and requiredRate then falls back to requiredMbps.
        m_measuredRequired = answer;
        Q_EMIT changed();
    });
    watcher->setFuture(ServerSpeedTest::requiredMbps(m_url, m_userAgent, m_durationSeconds, m_options));
}

void ServerSpeedRowModel::measure()
{
    // A second press while measuring is ignored, so only one measurement runs at a time.
    if (m_measuring)
        return;
    m_measuring = true;
    m_failed = false;
    m_result.reset();
    Q_EMIT changed();

    // A fresh stop_source is needed for each run, because a std::stop_source stays stopped once a
    // stop is requested.
    m_stop = std::stop_source();
    m_measurement = std::make_unique<QFutureWatcher<std::optional<ServerSpeedTest::Result>>>();
    auto *watcher = m_measurement.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        if (m_measurement.get() != watcher)
            return;
        const std::optional<ServerSpeedTest::Result> answer
            = watcher->isCanceled() || watcher->future().resultCount() == 0 ? std::nullopt : watcher->result();
        m_measuring = false;
        if (answer)
            m_result = answer;
        else
            m_failed = true;
        Q_EMIT changed();
    });
    watcher->setFuture(ServerSpeedTest::run(m_url, m_userAgent, m_measureSeconds, m_stop.get_token(), m_options));
}

void ServerSpeedRowModel::stopMeasurement()
{
    if (!m_measurement)
        return;
    // The stop request lets the running test end early. Disconnecting before the reset keeps a
    // late finished signal from touching this row.
    m_stop.request_stop();
    m_measurement->disconnect(this);
    m_measurement.reset();
}

QString ServerSpeedRowModel::state() const
{
    // The checks run in order, so a running measurement outranks an older result or failure.
    if (m_measuring)
        return QStringLiteral("measuring");
    if (m_result)
        return QStringLiteral("measured");
    if (m_failed)
        return QStringLiteral("noAnswer");
    return QStringLiteral("idle");
}

QString ServerSpeedRowModel::buttonText() const
{
    // The progress label reads the same in every language.
    return m_measuring ? QStringLiteral("Midiendo…") : L("Medir el servidor");
}

QString ServerSpeedRowModel::noAnswerText() const
{
    return L("El servidor no respondió a la prueba.");
}

QString ServerSpeedRowModel::pauseHint() const
{
    return L("Pausa el vídeo antes de medir: si no, la prueba y la reproducción se reparten la línea.");
}

std::optional<double> ServerSpeedRowModel::requiredRate() const
{
    // A looked-up rate of 0 or less is ignored; for example, 0 with requiredMbps 4.5 yields 4.5.
    if (m_measuredRequired && *m_measuredRequired > 0)
        return m_measuredRequired;
    if (m_requiredMbps > 0)
        return m_requiredMbps;
    return std::nullopt;
}

bool ServerSpeedRowModel::showsRequiredRow() const
{
    // The row is shown only when a rate is known and no result or measurement is present.
    return requiredRate().has_value() && !m_result && !m_measuring;
}

QString ServerSpeedRowModel::requiredText() const
{
    const std::optional<double> required = requiredRate();
    return required ? megabits(*required) : QStringLiteral("—");
}

QString ServerSpeedRowModel::speedText() const
{
    return m_result ? megabits(m_result->megabitsPerSecond) : QString();
}

std::optional<ServerSpeedRowModel::Verdict> ServerSpeedRowModel::verdict() const
{
    if (!m_result)
        return std::nullopt;
    return verdictFor(m_result->megabitsPerSecond, requiredRate());
}

ServerSpeedRowModel::Verdict ServerSpeedRowModel::verdictFor(double measuredMbps, std::optional<double> required)
{
    // The negated comparison also treats a NaN rate as unknown.
    if (!required || !(*required > 0))
        return {L("No se pudo saber cuánto pide este vídeo: el servidor no declara su tamaño."), QStringLiteral("secondary")};
    // For example, 9 Mb/s measured against 6 required gives 1.5, which is green. 5.5 against 5
    // gives 1.1, which is orange. Anything lower is red.
    const double ratio = measuredMbps / *required;
    if (ratio >= 1.5)
        return {L("El servidor va sobrado: los tirones no vienen de él."), QStringLiteral("green")};
    if (ratio >= 1.1)
        return {L("Justo por encima de lo necesario. Sube la precarga en Ajustes."), QStringLiteral("orange")};
    return {L("El servidor entrega menos de lo que pide el vídeo. Ningún búfer arregla esto."), QStringLiteral("red")};
}
