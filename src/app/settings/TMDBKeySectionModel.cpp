/*
 * Backs the TMDB key section. save() passes the typed key to the service's setKey, and the
 * asynchronous outcome comes back through whenFinished to clear the field and set the outcome
 * line. The outcome is kept as its Spanish source text and localised on each read, so a new
 * languageRevision from QML only has to re-emit outcomeChanged. busy blocks a second save while
 * one runs, and connectedChanged follows both the service's key state and busy.
 */
#include "TMDBKeySectionModel.h"

#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "foundation/WhenFinished.h"
#include "metadata/TMDBService.h"

namespace {

// Null means the shared service; only setServiceForTesting sets it.
TMDBService *testService = nullptr;

} // namespace

void TMDBKeySectionModel::setServiceForTesting(TMDBService *service)
{
    testService = service;
}

TMDBKeySectionModel::TMDBKeySectionModel(QObject *parent)
    : QObject(parent)
{
    // The connection goes to the service chosen now; a test service set afterwards is read by
    // connected() but its hasKeyChanged is not followed.
    connect(&service(), &TMDBService::hasKeyChanged, this, &TMDBKeySectionModel::connectedChanged);
}

TMDBService &TMDBKeySectionModel::service() const
{
    return testService ? *testService : TMDBService::shared();
}

void TMDBKeySectionModel::setKeyText(const QString &text)
{
    if (m_keyText == text)
        return;
    m_keyText = text;
    Q_EMIT keyTextChanged();
}

bool TMDBKeySectionModel::connected() const
{
    return service().hasKey();
}

void TMDBKeySectionModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
    // canRemove notifies through connectedChanged and depends on busy, so both signals fire.
    Q_EMIT connectedChanged();
}

QString TMDBKeySectionModel::outcome() const
{
    return m_outcome.isEmpty() ? QString() : L(m_outcome);
}

void TMDBKeySectionModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT outcomeChanged();
}

void TMDBKeySectionModel::setOutcome(const QString &shown, bool success)
{
    // The service words its outcome in the language in force; the table gives its Spanish text back.
    QString outcome = shown;
    const QHash<QString, QString> &english = Localized::english();
    // Looks for a Spanish key whose English text is the shown message and which L renders as that
    // same text, which is the case when English is in force; otherwise the message is kept as
    // given. An empty message skips the search.
    for (auto it = english.cbegin(); it != english.cend() && !shown.isEmpty(); ++it) {
        if (it.value() == shown && L(it.key()) == shown) {
            outcome = it.key();
            break;
        }
    }
    if (m_outcome == outcome && m_success == success)
        return;
    m_outcome = outcome;
    m_success = success;
    Q_EMIT outcomeChanged();
}

void TMDBKeySectionModel::save()
{
    if (m_busy)
        return;
    setBusy(true);
    // The previous outcome is cleared so no stale line shows while the request runs.
    setOutcome({}, false);
    whenFinished(service().setKey(m_keyText), this, [this](const QFuture<TMDBService::KeyOutcome> &done) {
        setBusy(false);
        // busy is cleared first, even when the future was cancelled or gave no result; in those
        // cases nothing else changes.
        if (done.isCanceled() || done.resultCount() == 0)
            return;
        const TMDBService::KeyOutcome outcome = done.result();
        if (outcome.saved)
            setKeyText({});
        setOutcome(outcome.message, outcome.saved);
    });
}

void TMDBKeySectionModel::remove()
{
    // Does not check busy; the field and the outcome line are cleared at once.
    service().removeKey();
    setKeyText({});
    setOutcome({}, false);
}

void TMDBKeySectionModel::openKeyPage()
{
    Platform::openUrl(QUrl(QLatin1String(keyPage)));
}
