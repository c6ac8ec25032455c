/*
 * Implements the stage that sits between QML and a playback engine. The constructor builds an
 * engine controller and folds store, overlay and picture-in-picture signals into the single
 * changed notifier. The request and config setters, together with componentComplete, decide when
 * start runs. start copies the current settings into the controller and loads the request, and
 * leave stops it. Nearly every getter reads the controller, the store or the request at each call
 * and combines them through StageRules and stageTraits. Actions go to the controller, the store,
 * the overlay state or the JavaScript callbacks held in the config.
 */
#include "StageModel.h"

#include "RadioStageRules.h"
#include "StageOverlayState.h"
#include "TransportBarModel.h"
#include "app/Application.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"
#include "metadata/EPGStore.h"
#include "model/SubtitleFile.h"
#include "model/VideoFit.h"
#include "playback/PictureInPicture.h"
#include "playback/PlayerController.h"
#include "playback/VLCController.h"
#include "playback/VLCMacVideoContainer.h"
#include "playback/VLCVideoSurface.h"
#include "store/AppStore.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QStyleHints>

namespace {

// Turns each track into a map with id and name keys, keeping the engine's order, so QML can list
// them; an empty track list gives an empty list.
QVariantList trackList(const QList<MediaTrack> &tracks)
{
    QVariantList list;
    for (const MediaTrack &track : tracks)
        list << QVariantMap { { QStringLiteral("id"), track.id }, { QStringLiteral("name"), track.name } };
    return list;
}

} // namespace

StageModel::StageModel(QObject *parent)
    : QObject(parent)
    , m_overlay(std::make_unique<StageOverlayState>())
{
    // Built first because every getter dereferences m_controller without checking, so one must
    // exist from construction on; makeController also wires its signals.
    makeController();
    AppStore &s = store();
    // Each of these store signals can alter some derived property, and nearly every property
    // notifies through changed, so forwarding the signal is enough to refresh the bindings.
    for (auto signal : { &AppStore::chromeVisibleChanged, &AppStore::layoutChanged, &AppStore::theaterChanged,
                         &AppStore::isFullScreenChanged, &AppStore::nerdStatsChanged, &AppStore::showInspectorChanged,
                         &AppStore::settingsChanged })
        connect(&s, signal, this, &StageModel::changed);
    // The fit also has to be pushed into the libVLC container, which does not read the store;
    // applyFitToEngine does nothing on the platform engine or before start.
    connect(&s, &AppStore::videoFitChanged, this, [this] {
        applyFitToEngine();
        Q_EMIT changed();
    });
    // Auto-hide changes drive controlsShown, and the shared picture-in-picture's active player
    // drives pictureInPictureActive, so both refresh the bindings.
    connect(m_overlay.get(), &StageOverlayState::awakeChanged, this, &StageModel::changed);
    connect(&PictureInPicture::shared(), &PictureInPicture::activePlayerChanged, this, &StageModel::changed);
    // Single shot, so one pending click fires clickPicture at most once; pictureDoubleClicked
    // stops it before it fires.
    m_singleClick.setSingleShot(true);
    connect(&m_singleClick, &QTimer::timeout, this, &StageModel::clickPicture);
}

StageModel::~StageModel()
{
    // Leaving still reports the last progress to the store; the view is going and hears nothing.
    blockSignals(true);
    leave();
}

AppStore &StageModel::store() const
{
    return NabrioApp::store();
}

// Stops the old controller before the unique_ptr replaces it, which destroys it and drops every
// connection made in wire. The new controller is chosen from m_engine and wired, but nothing is
// loaded; setEngineName calls start again when the stage was already running.
void StageModel::makeController()
{
    if (m_controller)
        m_controller->stop();
    if (m_engine == StageEngine::vlc)
        m_controller = std::make_unique<VLCController>();
    else
        m_controller = std::make_unique<PlayerController>();
    wire();
}

void StageModel::wire()
{
    // Every listed engine signal only refreshes bindings. isPlaying, ended and progress get their
    // own handlers because they drive the overlay, the next episode and the store. The casts below
    // add signals that belong to one controller class only.
    EngineController *c = m_controller.get();
    for (auto signal : { &EngineController::stateChanged, &EngineController::positionChanged, &EngineController::durationChanged,
                         &EngineController::isBufferingChanged, &EngineController::volumeChanged, &EngineController::mutedChanged,
                         &EngineController::tracksChanged, &EngineController::statsChanged, &EngineController::failureChanged,
                         &EngineController::noticeChanged })
        connect(c, signal, this, &StageModel::changed);
    connect(c, &EngineController::isPlayingChanged, this, &StageModel::handleIsPlaying);
    connect(c, &EngineController::ended, this, &StageModel::handleEnded);
    // The progress report carries its own request, so the position is recorded for that request
    // even if m_request has moved on.
    connect(c, &EngineController::progressed, this, [this](const PlaybackRequest &request, double position, double duration) {
        store().recordProgress(request, position, duration);
    });
    if (auto *player = qobject_cast<PlayerController *>(c)) {
        connect(player, &PlayerController::needsOtherEngine, this, &StageModel::needsOtherEngine);
        connect(player, &PlayerController::variantsChanged, this, &StageModel::changed);
        connect(player, &PlayerController::chosenVariantChanged, this, &StageModel::changed);
        connect(player, &PlayerController::seekableChanged, this, &StageModel::changed);
    }
    if (auto *vlc = qobject_cast<VLCController *>(c)) {
        // The load phase feeds loadingPhase and its label, so its changes must refresh the loading
        // overlay.
        connect(vlc, &VLCController::loadPhaseChanged, this, &StageModel::changed);
        connect(vlc, &VLCController::pipActiveChanged, this, &StageModel::changed);
        connect(vlc, &VLCController::pipAvailableChanged, this, &StageModel::changed);
        connect(vlc, &VLCController::canSeekChanged, this, &StageModel::changed);
        // salidaDeVideo supplies the output line of nerdRows, which would otherwise not refresh
        // when it changes.
        connect(vlc->videoView(), &VLCVideoSurface::salidaDeVideoChanged, this, &StageModel::changed);
    }
}

void StageModel::componentComplete()
{
    // QML assigns properties before completion, and setRequest does not start while m_complete is
    // false. A request bound in QML therefore starts here, and only here: the request is set first
    // with no start, then componentComplete starts it once.
    m_complete = true;
    if (!m_request.url.isEmpty())
        start();
}

void StageModel::setEngineName(const QString &name)
{
    // Any name other than "vlc", including "avkit" or an unknown string, selects the platform
    // engine.
    const StageEngine engine = name == QLatin1String("vlc") ? StageEngine::vlc : StageEngine::platform;
    // The same engine returns early so the controller is not rebuilt. A different one replaces the
    // controller and, if the stage had started, loads the same request on it right away.
    if (engine == m_engine)
        return;
    m_engine = engine;
    makeController();
    Q_EMIT engineChanged();
    Q_EMIT changed();
    if (m_started)
        start();
}

void StageModel::setConfig(const StageConfig &config)
{
    // Only the mute flag is pushed into the controller, and only once started, since start applies
    // it anyway. Every other config field is read by the getters when QML asks, so emitting
    // changed covers them.
    const bool mutedChanged = config.isMuted != m_config.isMuted;
    m_config = config;
    if (mutedChanged && m_started)
        applyMute();
    Q_EMIT changed();
}

void StageModel::setRequest(const PlaybackRequest &request)
{
    // A restart happens only when the URL differs; the same address with a new title or logo just
    // refreshes the bindings.
    const bool newAddress = request.url != m_request.url;
    m_request = request;
    if (newAddress) {
        // A new address clears the cancel so the next-episode prompt can show for it. Before
        // componentComplete, or with an empty URL, nothing starts.
        m_nextCancelled = false;
        if (m_complete && !m_request.url.isEmpty())
            start();
    }
    Q_EMIT changed();
}

void StageModel::setRequestValue(const QVariant &value)
{
    // A value that does not convert to PlaybackRequest is ignored, and the current request stays.
    if (value.canConvert<PlaybackRequest>())
        setRequest(value.value<PlaybackRequest>());
}

void StageModel::setNavigation(const PlaybackNavigation &navigation)
{
    m_navigation = navigation;
    Q_EMIT changed();
}

void StageModel::setNavigationObject(PlayerNavigation *navigation)
{
    if (navigation == m_navigationObject)
        return;
    // Only this model's connections to the old object are cut, so other listeners keep theirs.
    if (m_navigationObject)
        disconnect(m_navigationObject, nullptr, this, nullptr);
    m_navigationObject = navigation;
    // A null object clears the navigation, which removes previous and next.
    if (!navigation) {
        setNavigation({});
        return;
    }
    // Each change of the object copies its value into m_navigation.
    connect(navigation, &PlayerNavigation::changed, this, [this] {
        if (m_navigationObject)
            setNavigation(m_navigationObject->value());
    });
    // On destruction the copied navigation and its callbacks are dropped, so next and previous
    // stop calling into a gone object; the QPointer clears itself.
    connect(navigation, &QObject::destroyed, this, [this] { setNavigation({}); });
    // Copies the current value at once rather than waiting for the object's first change.
    setNavigation(navigation->value());
}

QObject *StageModel::controllerObject() const
{
    return m_controller.get();
}

QObject *StageModel::overlayObject() const
{
    return m_overlay.get();
}

QObject *StageModel::videoSurface() const
{
    auto *vlc = qobject_cast<VLCController *>(m_controller.get());
    // Null on the platform engine, so QML must check before using the libVLC surface;
    // videoContainer follows the same rule.
    return vlc ? vlc->videoView() : nullptr;
}

QObject *StageModel::videoContainer() const
{
    auto *vlc = qobject_cast<VLCController *>(m_controller.get());
    return vlc ? vlc->videoContainer() : nullptr;
}

// ---- lifecycle

void StageModel::start()
{
    // Nothing to load without an address.
    if (m_request.url.isEmpty())
        return;
    // The settings are copied into the controller at each start, so a settings change reaches the
    // engine at the next start. The user agent is also refreshed at retry.
    const AppSettings &settings = store().settings();
    EngineController &c = *m_controller;
    c.userAgent = settings.userAgent;
    c.vodBufferSeconds = settings.vodBufferSeconds;
    c.currentLiveFormat = settings.liveFormat;
    // allowInsecureFallback exists only on the platform controller.
    if (auto *player = qobject_cast<PlayerController *>(&c))
        player->allowInsecureFallback = settings.allowInsecureFallback;
    // Whether playback begins at once is decided by StageRules::autoplay from the engine, compact
    // mode and the autoplay setting.
    c.load(m_request, StageRules::autoplay(m_engine, m_config.compact, settings.autoplay));
    applyMute();
    // m_started must be true before applyFitToEngine runs, because that method returns early for a
    // stage that has not started.
    m_started = true;
    applyFitToEngine();
    Q_EMIT changed();
}

void StageModel::leave()
{
    // Stops only a started controller and clears the flag, so a second leave, for example from the
    // destructor after QML already left, does nothing more.
    if (m_controller && m_started)
        m_controller->stop();
    m_started = false;
}

void StageModel::applyMute()
{
    // The volume is applied right after the mute flag, the same pair toggleMute uses.
    m_controller->setMuted(m_config.isMuted);
    m_controller->applyVolume();
}

void StageModel::applyFitToEngine()
{
    // The platform stage's picture takes the fit from the store in QML.
    auto *vlc = qobject_cast<VLCController *>(m_controller.get());
    if (!vlc || !m_started)
        return;
    VLCMacVideoContainer *container = vlc->videoContainer();
    // Skips the relayout when the container already has the store's fit, so repeated store signals
    // cost nothing.
    if (container->fit == store().videoFit())
        return;
    container->fit = store().videoFit();
    container->recolocar();
}

void StageModel::handleEnded()
{
    // Every end marks the item finished. Moving on also needs autoplay, a next item, no cancel by
    // the user and a callback. After cancelNext, for example, the item is still marked finished
    // but the stage stays on it.
    store().markFinished(m_request);
    if (m_navigation.autoPlayNext && m_navigation.canNext && !m_nextCancelled && m_navigation.onNext)
        m_navigation.onNext();
}

void StageModel::handleIsPlaying()
{
    const bool playing = m_controller->isPlaying();
    // The overlay hears only real transitions, so a repeated signal with the same value does not
    // reach playingChanged. m_lastIsPlaying starts false, so the first true always does.
    if (playing != m_lastIsPlaying) {
        m_lastIsPlaying = playing;
        m_overlay->playingChanged(playing);
    }
    Q_EMIT changed();
}

// ---- the engine's published state

int StageModel::stateValue() const
{
    // The engine's state enum as an int for QML; loading, failed and playingState compare the same
    // state.
    return int(m_controller->state());
}

bool StageModel::loading() const
{
    return m_controller->state() == EngineController::State::loading;
}

bool StageModel::failed() const
{
    return m_controller->state() == EngineController::State::failed;
}

bool StageModel::playingState() const
{
    return m_controller->state() == EngineController::State::playing;
}

bool StageModel::isPlaying() const { return m_controller->isPlaying(); }
bool StageModel::isBuffering() const { return m_controller->isBuffering(); }
double StageModel::position() const { return m_controller->position(); }
double StageModel::duration() const { return m_controller->duration(); }
double StageModel::volume() const { return m_controller->volume(); }
bool StageModel::muted() const { return m_controller->muted(); }
// An empty string when the engine has no notice.
QString StageModel::notice() const { return m_controller->notice().value_or(QString()); }
StreamStats StageModel::stats() const { return m_controller->stats(); }

QVariant StageModel::failureValue() const
{
    const auto &failure = m_controller->failure();
    // An invalid QVariant when there is no failure, which QML sees as undefined.
    return failure ? QVariant::fromValue(*failure) : QVariant();
}

bool StageModel::pipActive() const
{
    auto *vlc = qobject_cast<VLCController *>(m_controller.get());
    // False whenever the controller is not the libVLC one; the platform engine's
    // picture-in-picture goes through PictureInPicture instead.
    return vlc && vlc->pipActive();
}

// ---- derived values

bool StageModel::controlsShown() const
{
    return StageRules::controlsShown(m_config.compact, store().layout(), store().chromeVisible(), m_overlay->awake(),
                                     playingState(), isPlaying());
}

bool StageModel::showsCenterControls() const
{
    return StageRules::showsCenterControls(playingState(), audioOnly(), m_config.compact, store().layout(), pipActive());
}

bool StageModel::canSkip() const
{
    // Needs a known duration above one second, so a live request, or a stream still reporting
    // zero, offers no skip buttons.
    return !m_request.isLive && duration() > 1;
}

bool StageModel::showsRadio() const
{
    return audioOnly() && playingState();
}

bool StageModel::showsPlatformStrip() const
{
    // The platform strip also needs the engine's trait and a full-size stage.
    return showsRadio() && stageTraits(m_engine).keepsPlatformStrip && !m_config.compact;
}

bool StageModel::showsTransportBar() const
{
    // A full stage always shows the bar; a compact one shows it only while active.
    return !m_config.compact || m_config.isActive;
}

bool StageModel::showsBufferingBadge() const
{
    return isBuffering() && playingState();
}

double StageModel::badgeBuffered() const
{
    // libVLC gets zero here and false from badgeShowsBuffer, so its badge shows no buffer.
    return m_engine == StageEngine::vlc ? 0 : stats().bufferedSeconds;
}

bool StageModel::badgeShowsBuffer() const
{
    return m_engine == StageEngine::vlc ? false : !stats().bufferUnknown;
}

std::optional<double> StageModel::secondsLeft() const
{
    return StageRules::secondsLeft(m_request.isLive, duration(), position());
}

bool StageModel::buildsNextPrompt() const
{
    // Decides whether the prompt is built at all; showsNextPrompt adds the timing and the cancel
    // flag.
    return m_navigation.canNext && !m_config.compact && !m_request.isLive;
}

bool StageModel::showsNextPrompt() const
{
    return StageRules::showsNextPrompt(m_navigation.canNext, m_nextCancelled, m_config.compact, playingState(), isPlaying(),
                                       secondsLeft(), lead());
}

QString StageModel::nextPromptTitle() const
{
    // Falls back to a localized generic title when the navigation gives no plain title.
    return m_navigation.nextPlainTitle.value_or(L("Episodio siguiente"));
}

double StageModel::promptSeconds() const
{
    // Without a known remaining time, the prompt shows the lead itself: a lead of 10 gives 10.
    return secondsLeft().value_or(lead());
}

double StageModel::lead() const
{
    return StageRules::lead(store().settings().nextEpisodeLeadSeconds);
}

double StageModel::overlayTopInset() const
{
    return StageRules::overlayTopInset(m_config.showsHeader, store().theater(), store().isFullScreen());
}

QVariantList StageModel::nerdRows() const
{
    // The variant label comes only from the platform controller and the output only from libVLC;
    // the other one stays an empty string.
    QString variant;
    if (auto *player = qobject_cast<PlayerController *>(m_controller.get()))
        variant = player->variantLabel();
    QString output;
    if (auto *vlc = qobject_cast<VLCController *>(m_controller.get()))
        output = vlc->videoView()->salidaDeVideo();
    return RadioStageRules::rows(StageRules::nerdLines(m_engine, stats(), m_request.isLive, position(), variant, output));
}

bool StageModel::showsStatistics() const
{
    return store().nerdStats();
}

bool StageModel::showsSideInspector() const
{
    // The side inspector belongs to the full stage; the compact inspector belongs only to an
    // active compact stage.
    return store().showInspector() && !m_config.compact;
}

bool StageModel::showsCompactInspector() const
{
    return m_config.compact && store().showInspector() && m_config.isActive;
}

QString StageModel::engineLabel() const
{
    return stageTraits(m_engine).engineLabel;
}

QString StageModel::userAgent() const
{
    return store().settings().userAgent;
}

double StageModel::requiredMbps() const
{
    return stats().indicatedBitrate / 1'000'000;
}

QString StageModel::fit() const
{
    return videoFitRaw(store().videoFit());
}

bool StageModel::showMeter() const
{
    return store().settings().showSignalMeter;
}

int StageModel::quality() const
{
    return signalQualityRaw(stats().quality);
}

QString StageModel::bitrateText() const
{
    return stats().bitrateText();
}

QString StageModel::qualityLabel() const
{
    const StreamStats s = stats();
    // Audio-only streams show no quality label, even when the stats have one.
    return s.isAudioOnly ? QString() : s.qualityLabel().value_or(QString());
}

// ---- overlays

QString StageModel::loadingMessage() const
{
    return L(stageTraits(m_engine).loadingMessage);
}

double StageModel::loadingBuffered() const
{
    // Zero when the engine's trait hides the buffer in the loading overlay.
    return stageTraits(m_engine).loadingShowsBuffer ? stats().bufferedSeconds : 0;
}

double StageModel::loadingTarget() const
{
    return StageRules::loadingTarget(m_request.isLive);
}

bool StageModel::loadingShowsBuffer() const
{
    // Without a measure the platform engine shows no buffer either.
    return stageTraits(m_engine).loadingShowsBuffer && !stats().bufferUnknown;
}

int StageModel::loadingPhase() const
{
    auto *vlc = qobject_cast<VLCController *>(m_controller.get());
    // -1 on the platform engine. loadingPhaseLabel maps that, like any phase beyond 2, to an empty
    // label.
    return vlc ? int(vlc->loadPhase()) : -1;
}

QString StageModel::loadingPhaseLabel() const
{
    switch (loadingPhase()) {
    case 0:
        return L("conectando con el servidor…");
    case 1:
        return L("recibiendo datos…");
    case 2:
        return L("preparando el vídeo…");
    default:
        return QString();
    }
}

QString StageModel::loadingBitrateText() const
{
    if (!stageTraits(m_engine).loadingShowsBuffer)
        return QString();
    const StreamStats s = stats();
    // The rate is shown only once data has been observed, so the overlay never shows a zero rate.
    return s.observedBitrate > 0 ? s.bitrateText() : QString();
}

QString StageModel::waitingText() const
{
    // The engine's notice replaces the generic text only when the engine's trait allows it and a
    // notice is present.
    if (stageTraits(m_engine).showsNoticeWhileDiagnosing && m_controller->notice())
        return *m_controller->notice();
    return L("Analizando el error…");
}

// ---- transport bar

QVariant StageModel::guia() const
{
    // Undefined in QML when EPGStore finds no clave for the request.
    const auto clave = EPGStore::shared().clave(m_request);
    return clave ? QVariant::fromValue(*clave) : QVariant();
}

bool StageModel::hasLiveWindow() const
{
    return m_controller->liveWindow().has_value();
}

double StageModel::windowLower() const
{
    const auto window = m_controller->liveWindow();
    // Zero without a live window; hasLiveWindow tells QML whether the bounds mean anything.
    return window ? window->first : 0;
}

double StageModel::windowUpper() const
{
    const auto window = m_controller->liveWindow();
    return window ? window->second : 0;
}

bool StageModel::atLiveEdge() const
{
    return m_controller->atLiveEdge();
}

QVariantList StageModel::variants() const
{
    QVariantList list;
    auto *player = qobject_cast<PlayerController *>(m_controller.get());
    // Empty on libVLC or when the engine's traits offer no variants. Each entry is a map of id,
    // height, width and peakBitRate.
    if (!player || !stageTraits(m_engine).offersVariants)
        return list;
    for (const StreamVariant &v : player->variants())
        list << QVariantMap { { QStringLiteral("id"), v.id }, { QStringLiteral("height"), v.height },
                              { QStringLiteral("width"), v.width }, { QStringLiteral("peakBitRate"), v.peakBitRate } };
    return list;
}

QString StageModel::chosenVariantID() const
{
    auto *player = qobject_cast<PlayerController *>(m_controller.get());
    // An empty string when nothing is chosen, which is the same value selectVariant takes to clear
    // the choice.
    return player && player->chosenVariant() ? player->chosenVariant()->id : QString();
}

bool StageModel::knowsBuffer() const
{
    return StageRules::knowsBuffer(m_engine, stats());
}

QVariantList StageModel::audioTracks() const
{
    return trackList(m_controller->tracks().audio);
}

QVariantList StageModel::subtitleTracks() const
{
    return trackList(m_controller->tracks().subtitles);
}

int StageModel::currentAudio() const
{
    return m_controller->tracks().currentAudio;
}

int StageModel::currentSubtitle() const
{
    return m_controller->tracks().currentSubtitle;
}

bool StageModel::hasSubtitleLoader() const
{
    return stageTraits(m_engine).offersSubtitleFile;
}

bool StageModel::hasPictureInPicture() const
{
    // The libVLC stage's mini player comes with its own button later; until then it offers none.
    return stageTraits(m_engine).offersPlatformPictureInPicture && PictureInPicture::shared().isSupported() && !audioOnly();
}

bool StageModel::pictureInPictureActive() const
{
    // On the platform engine, picture-in-picture counts only when the shared PictureInPicture
    // shows this controller's player, so another stage's window does not mark this one. libVLC
    // reports its own state.
    if (auto *player = qobject_cast<PlayerController *>(m_controller.get()))
        return PictureInPicture::shared().activePlayer() && PictureInPicture::shared().activePlayer() == player->player();
    return pipActive();
}

QStringList StageModel::subtitleFileFilters()
{
    // All patterns go into one filter string: extensions srt and vtt would give "*.srt *.vtt
    // *.txt".
    QStringList patterns;
    for (const QString &extension : SubtitleFile::extensions())
        patterns << QStringLiteral("*.") + extension;
    patterns << QStringLiteral("*.txt");
    return { patterns.join(QLatin1Char(' ')) };
}

// ---- actions

void StageModel::togglePlayback()
{
    m_controller->togglePlayback();
}

void StageModel::wakeControls()
{
    m_overlay->clicked();
}

void StageModel::pictureClicked()
{
    // Starts, or restarts, the single-shot timer with the system double-click interval. A second
    // click within it reaches pictureDoubleClicked, which stops the timer so the single-click
    // action never runs.
    m_singleClick.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void StageModel::pictureDoubleClicked()
{
    m_singleClick.stop();
    doubleClickPicture();
}

void StageModel::clickPicture()
{
    // The config's onActivate runs before the toggle; an unset callback is skipped by callAction.
    activate();
    togglePlayback();
    wakeControls();
}

void StageModel::doubleClickPicture()
{
    TransportBarModel::toggleFullScreen();
}

void StageModel::centerPlayPause()
{
    togglePlayback();
    wakeControls();
}

void StageModel::centerSkip(double seconds)
{
    // A relative seek with no clamping here: at position 120 with -10, the controller is asked for
    // 110.
    m_controller->seek(m_controller->position() + seconds);
    wakeControls();
}

void StageModel::seekTo(double seconds)
{
    m_controller->seek(seconds);
}

void StageModel::skip(double seconds)
{
    m_controller->seek(m_controller->position() + seconds);
}

void StageModel::toggleMute()
{
    // Flips the controller's own flag, not m_config.isMuted, so the next start reapplies the
    // config's mute.
    m_controller->setMuted(!m_controller->muted());
    m_controller->applyVolume();
}

void StageModel::changeVolume(double value)
{
    m_controller->setVolume(value);
}

void StageModel::goLive()
{
    m_controller->goLive();
}

void StageModel::reload()
{
    retry();
}

void StageModel::retry()
{
    // The user agent as the settings say when pressed.
    m_controller->userAgent = store().settings().userAgent;
    m_controller->retry();
}

void StageModel::selectVariant(const QString &id)
{
    auto *player = qobject_cast<PlayerController *>(m_controller.get());
    // Variants exist only on the platform controller. An empty id clears the choice, and an id not
    // among the variants is ignored.
    if (!player)
        return;
    if (id.isEmpty()) {
        player->selectVariant(std::nullopt);
        return;
    }
    for (const StreamVariant &v : player->variants()) {
        if (v.id == id) {
            player->selectVariant(v);
            return;
        }
    }
}

void StageModel::selectAudio(int id)
{
    m_controller->selectAudio(id);
}

void StageModel::selectSubtitle(int id)
{
    m_controller->selectSubtitle(id);
}

void StageModel::loadSubtitleFile()
{
    auto *vlc = qobject_cast<VLCController *>(m_controller.get());
    // The file chooser opens only on libVLC; a cancelled chooser or an empty path adds nothing.
    if (!vlc)
        return;
    const std::optional<QString> path = Platform::chooseFile(L("Elige el archivo de subtítulos"), subtitleFileFilters());
    if (!path || path->isEmpty())
        return;
    vlc->addSubtitleFile(QUrl::fromLocalFile(*path));
}

void StageModel::togglePictureInPicture()
{
    // Only the platform controller hands its player to the shared PictureInPicture, and only when
    // hasPictureInPicture allows it.
    if (auto *player = qobject_cast<PlayerController *>(m_controller.get()); player && hasPictureInPicture())
        PictureInPicture::shared().toggle(player->player());
}

void StageModel::selectFit(const QString &fit)
{
    // The fit goes through the store, whose videoFitChanged then reaches applyFitToEngine through
    // the constructor's connection.
    store().setVideoFitName(fit);
}

void StageModel::interacting(bool active)
{
    m_overlay->interacting(active);
}

void StageModel::previous()
{
    if (m_navigation.onPrevious)
        m_navigation.onPrevious();
}

void StageModel::next()
{
    if (m_navigation.onNext)
        m_navigation.onNext();
}

void StageModel::playNextNow()
{
    // Unlike next, this marks the item finished first, even though playback has not ended.
    store().markFinished(m_request);
    if (m_navigation.onNext)
        m_navigation.onNext();
}

void StageModel::cancelNext()
{
    // Stays set until setRequest gets a new address; it blocks both the prompt and the automatic
    // move in handleEnded.
    m_nextCancelled = true;
    Q_EMIT changed();
}

void StageModel::closeStatistics()
{
    // The flag lives in the store, so showsStatistics turns false through the store's
    // nerdStatsChanged.
    store().setNerdStats(false);
}

void StageModel::pointerAt(const QPointF &point)
{
    m_overlay->pointerAt(point);
}

void StageModel::pointerLeft()
{
    m_overlay->pointerLeft();
}

void StageModel::callAction(QJSValue action)
{
    // An unset or non-function action is ignored; hasClose and hasSwitchFormat use the same
    // isCallable test.
    if (action.isCallable())
        action.call();
}

void StageModel::activate()
{
    callAction(m_config.onActivate);
}

void StageModel::closeStage()
{
    callAction(m_config.onClose);
}

void StageModel::switchFormat()
{
    callAction(m_config.onSwitchFormat);
}
