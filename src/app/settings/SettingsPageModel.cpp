/*
 * Implements the settings page as a thin view on the store's settings. Each getter reads one field
 * through current(), which falls back to default settings when the store is gone. Each setter
 * edits a copy through write() and hands the whole copy back. Pickers map a position to an enum
 * case through ordered case lists and ignore positions outside them, sliders snap to steps inside
 * fixed ranges, and the cache stepper clamps both before and after stepping. Settings and language
 * changes are re-emitted as changed, so every property re-reads.
 */
#include "SettingsPageModel.h"

#include "app/Application.h"
#include "foundation/AppPaths.h"
#include "foundation/AppVersion.h"
#include "foundation/HintTexts.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "maintenance/ServiceAddress.h"
#include "model/AppSettings.h"
#include "store/AppStore.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Gives the value's position in its ordered case list, or -1 if the value is not in it, which a
// picker then shows with no entry chosen.
template<typename Enum> int indexOf(const QList<Enum> &cases, Enum value)
{
    return int(cases.indexOf(value));
}

// The inverse of indexOf. It returns nullopt for a position outside the list, so setters ignore -1
// or out-of-range indices instead of writing a wrong case.
template<typename Enum> std::optional<Enum> caseAt(const QList<Enum> &cases, int index)
{
    if (index < 0 || index >= cases.size())
        return std::nullopt;
    return cases.at(index);
}

QList<AppLanguage> allLanguages()
{
    // The order must match languageTitles: position 0 is Automático, 1 is Español, 2 is English.
    return { AppLanguage::system, AppLanguage::spanish, AppLanguage::english };
}

} // namespace

SettingsPageModel::SettingsPageModel(QObject *parent)
    : SettingsPageModel(&NabrioApp::store(), parent)
{
}

SettingsPageModel::SettingsPageModel(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // A null store is accepted; the model then never signals and reads only defaults.
    if (m_store) {
        connect(m_store, &AppStore::settingsChanged, this, &SettingsPageModel::changed);
        connect(m_store, &AppStore::languageRevisionChanged, this, &SettingsPageModel::changed);
    }
}

// Does nothing without a store. The edit sees a full copy, so the fields it does not touch are
// written back unchanged.
template<typename Edit> void SettingsPageModel::write(Edit edit)
{
    if (!m_store)
        return;
    AppSettings settings = m_store->settings();
    edit(settings);
    m_store->setSettings(settings);
}

static const AppSettings &current(const QPointer<AppStore> &store)
{
    // A function-local static built once, so the returned reference stays valid after the call
    // when there is no store.
    static const AppSettings defaults;
    return store ? store->settings() : defaults;
}

// --- Reproducción ------------------------------------------------------------------------------------

bool SettingsPageModel::autoplay() const
{
    return current(m_store).autoplay;
}

void SettingsPageModel::setAutoplay(bool on)
{
    write([on](AppSettings &s) { s.autoplay = on; });
}

QStringList SettingsPageModel::liveFormatTitles() const
{
    return { L("HLS (.m3u8)"), L("MPEG-TS (.ts)") };
}

int SettingsPageModel::liveFormatIndex() const
{
    return indexOf(allLiveFormats(), current(m_store).liveFormat);
}

void SettingsPageModel::setLiveFormatIndex(int index)
{
    // An index outside the case list yields nullopt and writes nothing.
    if (const auto format = caseAt(allLiveFormats(), index))
        write([format](AppSettings &s) { s.liveFormat = *format; });
}

QString SettingsPageModel::liveFormatDetail() const
{
    return current(m_store).liveFormat == LiveFormat::hls ? L("Recomendado. Es el formato nativo de macOS.")
                                                          : L("Úsalo si tu proveedor no entrega HLS.");
}

QString SettingsPageModel::secondsLabel(double seconds)
{
    // The value is truncated, not rounded: 12.9 gives "12 s" and -0.5 gives "0 s". The range check
    // keeps the int cast defined for huge or infinite values.
    const double whole = std::trunc(seconds);
    if (!std::isfinite(whole) || whole > double(std::numeric_limits<int>::max()) || whole < double(std::numeric_limits<int>::min()))
        return QStringLiteral("0 s");
    return QString::number(int(whole)) + QStringLiteral(" s");
}

// A non-finite value falls to the minimum. With minimum 5, maximum 120 and step 5, the value 13 is
// offset 8, 8 / 5 = 1.6 rounds to 2, giving 15; 200 clamps to 120 first. The outer bound keeps a
// rounded value inside the maximum when the range is not a multiple of the step.
double SettingsPageModel::snapped(double value, double minimum, double maximum, double step)
{
    if (!std::isfinite(value))
        return minimum;
    const double clamped = qBound(minimum, value, maximum);
    return qBound(minimum, minimum + std::round((clamped - minimum) / step) * step, maximum);
}

double SettingsPageModel::vodBufferSeconds() const
{
    return current(m_store).vodBufferSeconds;
}

void SettingsPageModel::setVodBufferSeconds(double seconds)
{
    // Values written here are multiples of 5 from 5 to 120.
    const double value = snapped(seconds, bufferMinimum, bufferMaximum, sliderStep);
    write([value](AppSettings &s) { s.vodBufferSeconds = value; });
}

QString SettingsPageModel::vodBufferLabel() const
{
    return secondsLabel(vodBufferSeconds());
}

double SettingsPageModel::nextEpisodeLeadSeconds() const
{
    return current(m_store).nextEpisodeLeadSeconds;
}

void SettingsPageModel::setNextEpisodeLeadSeconds(double seconds)
{
    // The same snapping over 5 to 180: 178 is offset 173, 173 / 5 = 34.6 rounds to 35, giving 180.
    const double value = snapped(seconds, leadMinimum, leadMaximum, sliderStep);
    write([value](AppSettings &s) { s.nextEpisodeLeadSeconds = value; });
}

QString SettingsPageModel::nextEpisodeLeadLabel() const
{
    return secondsLabel(nextEpisodeLeadSeconds());
}

QStringList SettingsPageModel::videoEngineTitles() const
{
    return { L("Automático"), L("Solo AVKit (nativo)"), L("Siempre VLC") };
}

int SettingsPageModel::videoEngineIndex() const
{
    return indexOf(allVideoEngines(), current(m_store).videoEngine);
}

void SettingsPageModel::setVideoEngineIndex(int index)
{
    if (const auto engine = caseAt(allVideoEngines(), index))
        write([engine](AppSettings &s) { s.videoEngine = *engine; });
}

QString SettingsPageModel::videoEngineDetail(int engineIndex)
{
    QString first;
    // An index outside the case list falls back to the automatic text, and every variant ends with
    // the shared VLC sentence.
    switch (caseAt(allVideoEngines(), engineIndex).value_or(VideoEngine::automatic)) {
    case VideoEngine::automatic:
        first = L("Usa AVKit y cambia a VLC cuando el formato no sea compatible. Recomendado.");
        break;
    case VideoEngine::avkit:
        first = L("Más ligero y con imagen sobre imagen, pero no abre MKV, AVI ni MPEG-TS directo.");
        break;
    case VideoEngine::vlc:
        first = L("Abre casi cualquier formato. Consume algo más de CPU.");
        break;
    }
    return first + L(HintTexts::vlcInstalledSentence);
}

QString SettingsPageModel::videoEngineDetail() const
{
    return videoEngineDetail(videoEngineIndex());
}

bool SettingsPageModel::allowInsecureFallback() const
{
    return current(m_store).allowInsecureFallback;
}

void SettingsPageModel::setAllowInsecureFallback(bool on)
{
    write([on](AppSettings &s) { s.allowInsecureFallback = on; });
}

QString SettingsPageModel::userAgent() const
{
    return current(m_store).userAgent;
}

void SettingsPageModel::setUserAgent(const QString &agent)
{
    // The agent text is stored exactly as given.
    write([agent](AppSettings &s) { s.userAgent = agent; });
}

// --- Apariencia --------------------------------------------------------------------------------------

QStringList SettingsPageModel::appearanceTitles() const
{
    return { L("Automático"), L("Claro"), L("Oscuro") };
}

int SettingsPageModel::appearanceIndex() const
{
    return indexOf(allAppearanceModes(), current(m_store).appearance);
}

void SettingsPageModel::setAppearanceIndex(int index)
{
    if (const auto mode = caseAt(allAppearanceModes(), index))
        write([mode](AppSettings &s) { s.appearance = *mode; });
}

QStringList SettingsPageModel::darkPaletteTitles() const
{
    return { L("Noche"), L("Negro") };
}

int SettingsPageModel::darkPaletteIndex() const
{
    return indexOf(allDarkPalettes(), current(m_store).darkPalette);
}

void SettingsPageModel::setDarkPaletteIndex(int index)
{
    if (const auto palette = caseAt(allDarkPalettes(), index))
        write([palette](AppSettings &s) { s.darkPalette = *palette; });
}

QStringList SettingsPageModel::ratingScaleTitles() const
{
    return { L("Sobre 10"), L("5 estrellas") };
}

int SettingsPageModel::ratingScaleIndex() const
{
    return indexOf(allRatingScales(), current(m_store).ratingScale);
}

void SettingsPageModel::setRatingScaleIndex(int index)
{
    if (const auto scale = caseAt(allRatingScales(), index))
        write([scale](AppSettings &s) { s.ratingScale = *scale; });
}

QStringList SettingsPageModel::languageTitles() const
{
    // Each language's own name reads the same in either language.
    return { L("Automático"), QStringLiteral("Español"), QStringLiteral("English") };
}

int SettingsPageModel::languageIndex() const
{
    return indexOf(allLanguages(), current(m_store).language);
}

void SettingsPageModel::setLanguageIndex(int index)
{
    if (const auto language = caseAt(allLanguages(), index))
        write([language](AppSettings &s) { s.language = *language; });
}

QString SettingsPageModel::languageDetail() const
{
    // The switch names all three languages; the empty return after it only runs for a value
    // outside them.
    switch (current(m_store).language) {
    case AppLanguage::system:
        return L("Sigue el idioma del sistema.");
    case AppLanguage::spanish:
        return L("Toda la app en español.");
    case AppLanguage::english:
        return L("Toda la app en inglés.");
    }
    return {};
}

bool SettingsPageModel::showSignalMeter() const
{
    return current(m_store).showSignalMeter;
}

void SettingsPageModel::setShowSignalMeter(bool on)
{
    write([on](AppSettings &s) { s.showSignalMeter = on; });
}

// --- Datos -------------------------------------------------------------------------------------------

int SettingsPageModel::cacheMinutes() const
{
    // The stored count is clamped to int's range before the cast, so a larger value does not wrap.
    // The label below prints it unclamped.
    return int(std::clamp<qint64>(current(m_store).cacheMinutes, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString SettingsPageModel::cacheMinutesLabel() const
{
    return QString::number(current(m_store).cacheMinutes) + QStringLiteral(" min");
}

void SettingsPageModel::stepCacheMinutes(int direction)
{
    if (direction == 0)
        return;
    // The current value is clamped into range first, so an out-of-range stored value steps from
    // the nearest bound. Any positive direction is one step up and any negative one a step down.
    // For example, 1430 up gives 1445, which clamps to 1440, and 2000 down becomes 1440 - 15 =
    // 1425.
    const qint64 now = std::clamp<qint64>(current(m_store).cacheMinutes, cacheMinutesMinimum, cacheMinutesMaximum);
    const qint64 next = std::clamp<qint64>(now + (direction > 0 ? cacheMinutesStep : -cacheMinutesStep), cacheMinutesMinimum, cacheMinutesMaximum);
    write([next](AppSettings &s) { s.cacheMinutes = next; });
}

void SettingsPageModel::clearRecents()
{
    // Does nothing without a store.
    if (m_store)
        m_store->clearRecents();
}

void SettingsPageModel::openDataFolder()
{
    // Opens the data folder as a local file URL through the platform layer; this needs no store.
    Platform::openUrl(QUrl::fromLocalFile(AppPaths::folder()));
}

// --- Acerca de ---------------------------------------------------------------------------------------

QString SettingsPageModel::versionDetail(const QString &number, const QString &build)
{
    // For example, number X and build Y give "X (compilación Y)", with the word localized.
    return number + QStringLiteral(" (") + L("compilación") + QLatin1Char(' ') + build + QLatin1Char(')');
}

QString SettingsPageModel::versionDetail() const
{
    return versionDetail(AppVersion::number(), AppVersion::build());
}

bool SettingsPageModel::offersUpdateCheck() const
{
    // True only when a service base address exists. The property is declared CONSTANT, so QML
    // reads it once.
    return ServiceAddress::base().has_value();
}
