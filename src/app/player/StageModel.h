/*
 * Declares the QML element for one playback stage. The engine, config, request and navigation are
 * its inputs. From them, from the engine's controller and from the store it computes a long list
 * of read-only properties, almost all notified by changed. QML drives it through the invokable
 * actions, while C++ hosts may read the controller, overlay and flags directly. As a
 * QQmlParserStatus it waits for componentComplete before loading, and it owns both the controller
 * and the overlay state.
 */
#pragma once

#include "PlayerNavigation.h"
#include "StageConfig.h"
#include "StageRules.h"
#include "model/PlaybackNavigation.h"
#include "model/PlaybackRequest.h"
#include "model/StreamStats.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppStore;
class EngineController;
class StageOverlayState;

// One playback stage on either engine: it owns the engine's controller and the stage's auto-hide
// state, runs the start sequence and the reactions, and hands QML every value the composition
// shows. QML binds to it alone and never names an engine's controller.
class StageModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // "avkit" (the platform engine, GStreamer) or "vlc"; read once, when the stage is built.
    Q_PROPERTY(QString engine READ engineName WRITE setEngineName NOTIFY engineChanged)
    Q_PROPERTY(StageConfig config READ config WRITE setConfig NOTIFY changed)
    // A PlaybackRequest; a new address restarts the stage.
    Q_PROPERTY(QVariant request READ requestValue WRITE setRequestValue NOTIFY changed)
    // The episode navigation of the player screen; none: no previous or next.
    Q_PROPERTY(PlayerNavigation *navigation READ navigationObject WRITE setNavigationObject NOTIFY changed)

    Q_PROPERTY(QObject *controller READ controllerObject NOTIFY engineChanged)
    Q_PROPERTY(QObject *overlay READ overlayObject CONSTANT)
    Q_PROPERTY(bool isVLC READ isVLC NOTIFY engineChanged)
    // libVLC's picture: the surface and the container that lays it out.
    Q_PROPERTY(QObject *videoSurface READ videoSurface NOTIFY engineChanged)
    Q_PROPERTY(QObject *videoContainer READ videoContainer NOTIFY engineChanged)

    // The request.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString chromeTitle READ chromeTitle NOTIFY changed)
    Q_PROPERTY(QString chromeSubtitle READ chromeSubtitle NOTIFY changed)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(QUrl logo READ logo NOTIFY changed)
    Q_PROPERTY(QUrl url READ url NOTIFY changed)

    // The engine's published state.
    Q_PROPERTY(int state READ stateValue NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool playingState READ playingState NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY changed)
    Q_PROPERTY(double position READ position NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY changed)
    Q_PROPERTY(bool muted READ muted NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(StreamStats stats READ stats NOTIFY changed)
    // A PlaybackFailure, or undefined while the diagnosis runs.
    Q_PROPERTY(QVariant failure READ failureValue NOTIFY changed)
    Q_PROPERTY(bool audioOnly READ audioOnly NOTIFY changed)
    Q_PROPERTY(bool pipActive READ pipActive NOTIFY changed)

    // Derived values.
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY changed)
    Q_PROPERTY(bool showsCenterControls READ showsCenterControls NOTIFY changed)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY changed)
    Q_PROPERTY(bool showsRadio READ showsRadio NOTIFY changed)
    Q_PROPERTY(bool showsPlatformStrip READ showsPlatformStrip NOTIFY changed)
    Q_PROPERTY(bool showsTransportBar READ showsTransportBar NOTIFY changed)
    Q_PROPERTY(bool showsBufferingBadge READ showsBufferingBadge NOTIFY changed)
    Q_PROPERTY(double badgeBuffered READ badgeBuffered NOTIFY changed)
    Q_PROPERTY(bool badgeShowsBuffer READ badgeShowsBuffer NOTIFY changed)
    Q_PROPERTY(bool buildsNextPrompt READ buildsNextPrompt NOTIFY changed)
    Q_PROPERTY(bool showsNextPrompt READ showsNextPrompt NOTIFY changed)
    Q_PROPERTY(QString nextTitle READ nextPromptTitle NOTIFY changed)
    Q_PROPERTY(double promptSeconds READ promptSeconds NOTIFY changed)
    Q_PROPERTY(double lead READ lead NOTIFY changed)
    Q_PROPERTY(double overlayTopInset READ overlayTopInset NOTIFY changed)
    Q_PROPERTY(QVariantList nerdRows READ nerdRows NOTIFY changed)
    Q_PROPERTY(bool showsStatistics READ showsStatistics NOTIFY changed)
    Q_PROPERTY(bool showsSideInspector READ showsSideInspector NOTIFY changed)
    Q_PROPERTY(bool showsCompactInspector READ showsCompactInspector NOTIFY changed)
    Q_PROPERTY(QString engineLabel READ engineLabel NOTIFY engineChanged)
    Q_PROPERTY(QString userAgent READ userAgent NOTIFY changed)
    Q_PROPERTY(double requiredMbps READ requiredMbps NOTIFY changed)
    Q_PROPERTY(QString fit READ fit NOTIFY changed)
    Q_PROPERTY(bool hasSwitchFormat READ hasSwitchFormat NOTIFY changed)
    Q_PROPERTY(bool hasClose READ hasClose NOTIFY changed)

    // The chrome.
    Q_PROPERTY(bool showMeter READ showMeter NOTIFY changed)
    Q_PROPERTY(int quality READ quality NOTIFY changed)
    Q_PROPERTY(QString bitrateText READ bitrateText NOTIFY changed)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY changed)

    // The loading and failure overlays.
    Q_PROPERTY(QString loadingMessage READ loadingMessage NOTIFY changed)
    Q_PROPERTY(double loadingBuffered READ loadingBuffered NOTIFY changed)
    Q_PROPERTY(double loadingTarget READ loadingTarget NOTIFY changed)
    Q_PROPERTY(bool loadingShowsBuffer READ loadingShowsBuffer NOTIFY changed)
    Q_PROPERTY(int loadingPhase READ loadingPhase NOTIFY changed)
    Q_PROPERTY(QString loadingPhaseLabel READ loadingPhaseLabel NOTIFY changed)
    Q_PROPERTY(QString loadingBitrateText READ loadingBitrateText NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)

    // The transport bar.
    Q_PROPERTY(QVariant guia READ guia NOTIFY changed)
    Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    Q_PROPERTY(QString previousTitle READ previousTitle NOTIFY changed)
    Q_PROPERTY(QString nextBarTitle READ nextBarTitle NOTIFY changed)
    Q_PROPERTY(bool hasLiveWindow READ hasLiveWindow NOTIFY changed)
    Q_PROPERTY(double windowLower READ windowLower NOTIFY changed)
    Q_PROPERTY(double windowUpper READ windowUpper NOTIFY changed)
    Q_PROPERTY(bool atLiveEdge READ atLiveEdge NOTIFY changed)
    Q_PROPERTY(QVariantList variants READ variants NOTIFY changed)
    Q_PROPERTY(QString chosenVariantID READ chosenVariantID NOTIFY changed)
    Q_PROPERTY(double bufferedAhead READ bufferedAhead NOTIFY changed)
    Q_PROPERTY(bool knowsBuffer READ knowsBuffer NOTIFY changed)
    Q_PROPERTY(QVariantList audioTracks READ audioTracks NOTIFY changed)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracks NOTIFY changed)
    Q_PROPERTY(int currentAudio READ currentAudio NOTIFY changed)
    Q_PROPERTY(int currentSubtitle READ currentSubtitle NOTIFY changed)
    Q_PROPERTY(bool hasSubtitleLoader READ hasSubtitleLoader NOTIFY changed)
    Q_PROPERTY(bool hasPictureInPicture READ hasPictureInPicture NOTIFY changed)
    Q_PROPERTY(bool pictureInPictureActive READ pictureInPictureActive NOTIFY changed)

public:
    // Builds the platform controller straight away, since m_engine still holds its default here; a
    // later engine name rebuilds it.
    explicit StageModel(QObject *parent = nullptr);
    ~StageModel() override;

    // Nothing is prepared before QML assigns properties; the work waits for componentComplete.
    void classBegin() override { }
    void componentComplete() override;

    StageEngine engine() const { return m_engine; }
    // The platform engine reports itself as "avkit", which setEngineName maps back to it like any
    // name other than "vlc".
    QString engineName() const { return m_engine == StageEngine::vlc ? QStringLiteral("vlc") : QStringLiteral("avkit"); }
    void setEngineName(const QString &name);
    bool isVLC() const { return m_engine == StageEngine::vlc; }

    const StageConfig &config() const { return m_config; }
    void setConfig(const StageConfig &config);
    const PlaybackRequest &request() const { return m_request; }
    void setRequest(const PlaybackRequest &request);
    QVariant requestValue() const { return QVariant::fromValue(m_request); }
    void setRequestValue(const QVariant &value);
    // Holds actions, so it is set from C++ only.
    void setNavigation(const PlaybackNavigation &navigation);
    // Follows the object: every change of it reaches the stage.
    PlayerNavigation *navigationObject() const { return m_navigationObject; }
    void setNavigationObject(PlayerNavigation *navigation);

    // Never null after construction, but replaced when the engine changes, so callers must not
    // keep the pointer.
    EngineController *controller() const { return m_controller.get(); }
    QObject *controllerObject() const;
    StageOverlayState *overlay() const { return m_overlay.get(); }
    QObject *overlayObject() const;
    QObject *videoSurface() const;
    QObject *videoContainer() const;

    QString title() const { return m_request.title; }
    // The episode name when the request has one, otherwise the title.
    QString chromeTitle() const { return m_request.episodeName.value_or(m_request.title); }
    QString chromeSubtitle() const { return m_request.shownSubtitle().value_or(QString()); }
    bool isLive() const { return m_request.isLive; }
    // An empty URL when the request has no logo.
    QUrl logo() const { return m_request.logo.value_or(QUrl()); }
    QUrl url() const { return m_request.url; }

    int stateValue() const;
    bool loading() const;
    bool failed() const;
    bool playingState() const;
    bool isPlaying() const;
    bool isBuffering() const;
    double position() const;
    double duration() const;
    double volume() const;
    bool muted() const;
    QString notice() const;
    StreamStats stats() const;
    QVariant failureValue() const;
    // Read from the stream stats at each call, as are the quality, bitrate and buffer values.
    bool audioOnly() const { return stats().isAudioOnly; }
    bool pipActive() const;

    bool controlsShown() const;
    bool showsCenterControls() const;
    bool canSkip() const;
    bool showsRadio() const;
    bool showsPlatformStrip() const;
    bool showsTransportBar() const;
    bool showsBufferingBadge() const;
    double badgeBuffered() const;
    bool badgeShowsBuffer() const;
    std::optional<double> secondsLeft() const;
    bool buildsNextPrompt() const;
    bool showsNextPrompt() const;
    QString nextPromptTitle() const;
    double promptSeconds() const;
    double lead() const;
    double overlayTopInset() const;
    QVariantList nerdRows() const;
    bool showsStatistics() const;
    bool showsSideInspector() const;
    bool showsCompactInspector() const;
    QString engineLabel() const;
    QString userAgent() const;
    double requiredMbps() const;
    QString fit() const;

    bool showMeter() const;
    int quality() const;
    QString bitrateText() const;
    QString qualityLabel() const;

    QString loadingMessage() const;
    double loadingBuffered() const;
    double loadingTarget() const;
    bool loadingShowsBuffer() const;
    int loadingPhase() const;
    QString loadingPhaseLabel() const;
    QString loadingBitrateText() const;
    QString waitingText() const;

    QVariant guia() const;
    // These read the navigation copy; the titles are empty when it gives none.
    bool canPrevious() const { return m_navigation.canPrevious; }
    bool canNext() const { return m_navigation.canNext; }
    QString previousTitle() const { return m_navigation.previousTitle.value_or(QString()); }
    QString nextBarTitle() const { return m_navigation.nextTitle.value_or(QString()); }
    bool hasLiveWindow() const;
    double windowLower() const;
    double windowUpper() const;
    bool atLiveEdge() const;
    QVariantList variants() const;
    QString chosenVariantID() const;
    // The raw buffered seconds, unlike badgeBuffered, which is zero on libVLC.
    double bufferedAhead() const { return stats().bufferedSeconds; }
    bool knowsBuffer() const;
    QVariantList audioTracks() const;
    QVariantList subtitleTracks() const;
    int currentAudio() const;
    int currentSubtitle() const;
    bool hasSubtitleLoader() const;
    bool hasPictureInPicture() const;
    bool pictureInPictureActive() const;

    // The file chooser's filters for a subtitle file.
    static QStringList subtitleFileFilters();

    // Lifecycle: configures the controller from the settings and loads the request; leave() stops it.
    Q_INVOKABLE void start();
    Q_INVOKABLE void leave();

    // Actions of the composition.
    Q_INVOKABLE void togglePlayback();
    // The picture's clicks: a single click acts once a double click is ruled out.
    Q_INVOKABLE void pictureClicked();
    // Stops the pending single click first, so a double click never also toggles playback.
    Q_INVOKABLE void pictureDoubleClicked();
    // Public but not invokable: clickPicture is the single-click timer's target, and
    // doubleClickPicture toggles full screen.
    void clickPicture();
    void doubleClickPicture();
    Q_INVOKABLE void centerPlayPause();
    Q_INVOKABLE void centerSkip(double seconds);
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void skip(double seconds);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void changeVolume(double value);
    Q_INVOKABLE void goLive();
    Q_INVOKABLE void reload();
    // reload does the same as retry; both refresh the user agent before retrying.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void selectVariant(const QString &id);
    Q_INVOKABLE void selectAudio(int id);
    Q_INVOKABLE void selectSubtitle(int id);
    Q_INVOKABLE void loadSubtitleFile();
    Q_INVOKABLE void togglePictureInPicture();
    Q_INVOKABLE void selectFit(const QString &fit);
    Q_INVOKABLE void interacting(bool active);
    Q_INVOKABLE void previous();
    // next and previous call the navigation callbacks when set and do nothing otherwise.
    Q_INVOKABLE void next();
    Q_INVOKABLE void playNextNow();
    Q_INVOKABLE void cancelNext();
    Q_INVOKABLE void closeStatistics();
    Q_INVOKABLE void pointerAt(const QPointF &point);
    Q_INVOKABLE void pointerLeft();
    Q_INVOKABLE void activate();
    Q_INVOKABLE void closeStage();
    Q_INVOKABLE void switchFormat();
    // True only when the config holds a callable, the same test callAction uses before calling.
    bool hasSwitchFormat() const { return m_config.onSwitchFormat.isCallable(); }
    bool hasClose() const { return m_config.onClose.isCallable(); }

    // Read-only views of the flags for C++ hosts.
    bool nextCancelled() const { return m_nextCancelled; }
    bool isStarted() const { return m_started; }

Q_SIGNALS:
    // Emitted only by setEngineName, after the new controller is in place, so controller, isVLC
    // and the video objects rebind to it.
    void engineChanged();
    // The notifier of almost every property: store, engine, overlay, config, request and
    // navigation changes all end here.
    void changed();
    // The platform engine cannot play the stream: the host shows the libVLC stage instead.
    void needsOtherEngine();

private:
    // makeController only builds and wires the controller; start must follow for playback to
    // resume.
    void makeController();
    void wire();
    void handleEnded();
    void handleIsPlaying();
    void applyMute();
    void applyFitToEngine();
    void wakeControls();
    // The application's store, fetched at each call rather than kept.
    AppStore &store() const;
    void callAction(QJSValue action);

    // The platform engine until QML sets engine to "vlc".
    StageEngine m_engine = StageEngine::platform;
    // Holds the compact and active flags, the mute flag and the JavaScript callbacks.
    StageConfig m_config;
    // Its URL alone decides whether setRequest restarts the stage.
    PlaybackRequest m_request;
    // A copy, including the next and previous callbacks that handleEnded, next, previous and
    // playNextNow call.
    PlaybackNavigation m_navigation;
    // Cleared automatically when the navigation object is destroyed.
    QPointer<PlayerNavigation> m_navigationObject;
    // Owned here, and destroyed and rebuilt by makeController.
    std::unique_ptr<EngineController> m_controller;
    // Created once in the constructor and never replaced, which lets overlay be a CONSTANT
    // property.
    std::unique_ptr<StageOverlayState> m_overlay;
    // Set by componentComplete; until then, a new request does not start.
    bool m_complete = false;
    // True between start and leave. It gates applyMute in setConfig, applyFitToEngine and the
    // restart in setEngineName.
    bool m_started = false;
    // Set by cancelNext and cleared only by a new address.
    bool m_nextCancelled = false;
    // The last playing value given to the overlay, so that only transitions reach it.
    bool m_lastIsPlaying = false;
    // Delays the single-click action by the double-click interval.
    QTimer m_singleClick;
};
