/*
 * Builds the stream inspector's section titles, rows and layout values from one StreamStats and a
 * few panel flags. Every setter goes through assign, which emits the single inputsChanged signal
 * only when the value differs. Every derived property is computed again on each read from the
 * stored fields, so one signal refreshes all of them. Texts pass through L when read, which is why
 * a new language revision alone triggers a refresh.
 */
#include "StreamInspectorModel.h"

#include "SignalMeterRules.h"
#include "foundation/Localized.h"

#include <QVariantMap>

#include <algorithm>

namespace {

// The value of any row whose measurement is absent.
const QString missing = QStringLiteral("—");
const QString orange = QStringLiteral("orange");

// The translated text becomes the asprintf format, so a translation has to keep the single numeric
// conversion that consumes value.
QString formatted(const char *format, double value)
{
    return QString::asprintf(L(format).toUtf8().constData(), value);
}

QVariantMap row(const char *label, const QString &value, const QString &tone = {})
{
    return {{QStringLiteral("label"), L(label)}, {QStringLiteral("value"), value}, {QStringLiteral("tone"), tone}};
}

QString sectionTitle(const char *title)
{
    // Upper-cased after translation, so the translation itself keeps its normal case.
    return L(title).toUpper();
}

} // namespace

template <typename T> void StreamInspectorModel::assign(T &field, const T &value)
{
    // Relies on T's equality: an equal StreamStats sample emits nothing.
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
}

void StreamInspectorModel::setStats(const StreamStats &stats) { assign(m_stats, stats); }
void StreamInspectorModel::setIsLive(bool isLive) { assign(m_isLive, isLive); }
void StreamInspectorModel::setEngineLabel(const QString &label) { assign(m_engineLabel, label); }
void StreamInspectorModel::setCompact(bool compact) { assign(m_compact, compact); }
void StreamInspectorModel::setTheater(bool theater) { assign(m_theater, theater); }
void StreamInspectorModel::setFullScreen(bool fullScreen) { assign(m_fullScreen, fullScreen); }
void StreamInspectorModel::setHasProbe(bool hasProbe) { assign(m_hasProbe, hasProbe); }
// No text reads the revision; storing it exists only to emit inputsChanged so that texts are
// translated again.
void StreamInspectorModel::setLanguageRevision(int revision) { assign(m_languageRevision, revision); }

int StreamInspectorModel::quality() const
{
    // The meter's functions take the raw integer of the quality value.
    return signalQualityRaw(m_stats.quality);
}

QString StreamInspectorModel::qualityTitle() const
{
    return SignalMeterRules::title(quality());
}

QString StreamInspectorModel::qualityTone() const
{
    return SignalMeterRules::tone(quality());
}

QString StreamInspectorModel::signalTitle() const { return sectionTitle("Señal"); }
QString StreamInspectorModel::videoTitle() const { return sectionTitle("Vídeo"); }
// Audio-only samples change the audio section's title.
QString StreamInspectorModel::audioTitle() const { return sectionTitle(m_stats.isAudioOnly ? "Audio (radio)" : "Audio"); }
QString StreamInspectorModel::connectionTitle() const { return sectionTitle("Conexión"); }

QVariantList StreamInspectorModel::signalRows() const
{
    const double rate = m_stats.playbackRate;
    QVariantList rows;
    rows << row("Motor", m_engineLabel);
    // The rate is capped at 100 %. For example, 0.85 gives "85 %" in orange, 1.2 gives "100 %",
    // and 0 or a negative rate reads as still measuring.
    rows << row("Fluidez", rate > 0 ? formatted("%.0f %%", std::min(rate, 1.0) * 100) : L("midiendo…"),
                rate > 0 && rate < 0.9 ? orange : QString());
    rows << row("Caudal real", m_stats.bitrateText());
    if (m_stats.indicatedBitrate > 0)
        rows << row("Caudal declarado", formatted("%.1f Mb/s", m_stats.indicatedBitrate / 1'000'000));
    rows << row("Búfer", m_stats.bufferText());
    // Any stall at all turns the row orange.
    rows << row("Cortes", QString::number(m_stats.stalls), m_stats.stalls > 0 ? orange : QString());
    return rows;
}

QVariantList StreamInspectorModel::videoRows() const
{
    QVariantList rows;
    rows << row("Códec", m_stats.videoCodec.value_or(missing));
    rows << row("Resolución", m_stats.resolutionText().value_or(missing));
    rows << row("Calidad", m_stats.qualityLabel().value_or(missing));
    rows << row("Cuadros/s", m_stats.frameRate > 0 ? formatted("%.0f", m_stats.frameRate) : missing);
    // Dropped frames turn orange only from 31 on.
    rows << row("Cuadros perdidos", QString::number(m_stats.droppedFrames), m_stats.droppedFrames >= 31 ? orange : QString());
    return rows;
}

QVariantList StreamInspectorModel::audioRows() const
{
    QVariantList rows;
    rows << row("Códec", m_stats.audioCodec.value_or(missing));
    // Zero or negative channel counts show the dash.
    rows << row("Canales", m_stats.audioChannels >= 1 ? QString::number(m_stats.audioChannels) : missing);
    // For example, 48000 gives "48.0 kHz".
    rows << row("Muestreo", m_stats.sampleRate > 0 ? formatted("%.1f kHz", m_stats.sampleRate / 1000) : missing);
    return rows;
}

QVariantList StreamInspectorModel::connectionRows() const
{
    QVariantList rows;
    rows << row("Servidor", m_stats.serverAddress.value_or(missing));
    // For example, 1.234 gives "1.23 s".
    rows << row("Arranque", m_stats.startupSeconds > 0 ? formatted("%.2f s", m_stats.startupSeconds) : missing);
    rows << row("Descarga", m_stats.transferredText());
    rows << row("Tipo", m_isLive ? L("En directo") : L("Bajo demanda"));
    return rows;
}
