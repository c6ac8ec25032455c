/*
 * Holds the failure and the view's switches. Each setter emits the single changed signal only when
 * its value differs, so every bound property is re-read at once. languageRevision is only stored
 * and compared here; bumping it makes QML re-read the translated texts.
 */
#include "FailureViewModel.h"

#include "foundation/Localized.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

void FailureViewModel::setFailure(const PlaybackFailure &failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    Q_EMIT changed();
}

void FailureViewModel::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    Q_EMIT changed();
}

void FailureViewModel::setHasSwitchAction(bool has)
{
    if (m_hasSwitchAction == has)
        return;
    m_hasSwitchAction = has;
    Q_EMIT changed();
}

void FailureViewModel::setShowTechnical(bool show)
{
    if (m_showTechnical == show)
        return;
    m_showTechnical = show;
    Q_EMIT changed();
}

void FailureViewModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    Q_EMIT changed();
}

QString FailureViewModel::detailsButtonText() const
{
    // The button's text flips with the state it toggles.
    return m_showTechnical ? L("Ocultar detalles") : L("Detalles técnicos");
}

QVariantList FailureViewModel::technicalRows() const
{
    QVariantList rows;
    // Each technical line becomes a map of its display key and its raw value, in the failure's
    // order.
    for (const TechnicalLine &line : m_failure.technicalLines())
        rows << QVariantMap{{QStringLiteral("key"), displayKey(line.key)}, {QStringLiteral("value"), line.value}};
    return rows;
}

QString FailureViewModel::displayKey(const QString &key)
{
    // Only the first ". " counts: "2. a. b" shows as "a. b".
    const qsizetype at = key.indexOf(QLatin1String(". "));
    return at < 0 ? key : key.mid(at + 2);
}

QString FailureViewModel::report(const PlaybackFailure &failure)
{
    // The empty string gives the blank line between the summary and the technical lines once
    // everything is joined.
    QStringList lines{L("Nabrio IPTV Player — informe de error"), failure.headline, failure.summary, QString()};
    for (const TechnicalLine &line : failure.technicalLines())
        lines << displayKey(line.key) + QStringLiteral(": ") + line.value;
    return lines.join(QLatin1Char('\n'));
}

void FailureViewModel::copyReport() const
{
    // Built from the current failure at the time of the call; the clipboard's previous text is
    // lost.
    QGuiApplication::clipboard()->setText(report(m_failure));
}
