#pragma once

#include "StageConfig.h"
#include "model/AppSettings.h"
#include "model/PlaybackRequest.h"
#include "playback/PlaybackEngineKind.h"

#include <QJSValue>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The engine choice of one player host (the player screen or one multi-view slot), made before
// any stage exists: the host's stage loader only becomes active once `chosen` is true, so no
// stream is loaded twice. The choice runs when the host comes on screen, when the request's
// address changes (not on the first value) and, when `followsSetting`, when the engine setting
// changes. A hand-over from the platform engine moves to libVLC until the choice runs again.
// On this computer libVLC may be unable to start: whatever would need it shows the installation
// panel ("needsVLC") and every other address plays on the platform engine.
class PlayerHostModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant request READ requestValue WRITE setRequestValue NOTIFY requestChanged)
    Q_PROPERTY(bool followsSetting READ followsSetting WRITE setFollowsSetting NOTIFY followsSettingChanged)
    // "avkit", "vlc" or "needsVLC"; meaningful once `chosen`.
    Q_PROPERTY(QString engine READ engineName NOTIFY engineChanged)
    Q_PROPERTY(bool chosen READ chosen NOTIFY engineChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title NOTIFY requestChanged)
    // How many times the rule ran: tells a test when the choice happened.
    Q_PROPERTY(int choices READ choices NOTIFY engineChanged)

public:
    explicit PlayerHostModel(QObject *parent = nullptr);

    QVariant requestValue() const { return QVariant::fromValue(m_request); }
    void setRequestValue(const QVariant &value);
    void setRequest(const PlaybackRequest &request);
    const PlaybackRequest &request() const { return m_request; }
    bool followsSetting() const { return m_followsSetting; }
    void setFollowsSetting(bool follows);

    PlaybackEngineKind engine() const { return m_engine; }
    QString engineName() const;
    bool chosen() const { return m_chosen; }
    int choices() const { return m_choices; }
    QUrl url() const { return m_request.url; }
    QString title() const { return m_request.title; }

    // The host came on screen.
    Q_INVOKABLE void appear();
    // The platform engine cannot play the stream: libVLC takes it over.
    Q_INVOKABLE void handOver();

    // What the player screen hands its stage: a full stage with its own header, action and buttons.
    Q_INVOKABLE static StageConfig screenConfig(bool showsHeader, const QJSValue &onSwitchFormat, bool stageButtons);
    // What a multi-view slot hands its stage: compact, with a header, no stage buttons.
    Q_INVOKABLE static StageConfig slotConfig(bool isActive, bool isMuted, const QJSValue &onActivate, const QJSValue &onClose,
        const QJSValue &onSwitchFormat);

    // Whether libVLC can start on this computer; tests replace it. None restores the real check.
    static void setLibVLCCheck(std::function<bool()> check);
    static bool libVLCStarts();

Q_SIGNALS:
    void requestChanged();
    void followsSettingChanged();
    void engineChanged();

private:
    void choose();
    void settingsChanged();
    void setEngine(PlaybackEngineKind engine);

    PlaybackRequest m_request;
    bool m_hasRequest = false;
    bool m_followsSetting = false;
    bool m_appeared = false;
    bool m_chosen = false;
    int m_choices = 0;
    PlaybackEngineKind m_engine = PlaybackEngineKind::avkit;
    VideoEngine m_lastSetting = VideoEngine::automatic;
};
