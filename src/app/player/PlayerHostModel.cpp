/*
 * Decides which playback engine a player host uses and publishes the choice to QML. Request
 * changes and engine-setting changes lead into choose(), but only after appear() has run.
 * handOver() bypasses the rule through setEngine. Whether libVLC can start comes from a
 * process-wide check that tests can replace; otherwise VLCBiblioteca is asked.
 */
#include "PlayerHostModel.h"

#include "app/Application.h"
#include "playback/EngineChooser.h"
#include "playback/VLCBiblioteca.h"
#include "store/AppStore.h"

namespace {

std::function<bool()> &libVLCCheck()
{
    // A function-local static: one check shared by every host, empty until setLibVLCCheck installs
    // one, and empty again when an empty function is passed.
    static std::function<bool()> check;
    return check;
}

} // namespace

PlayerHostModel::PlayerHostModel(QObject *parent)
    : QObject(parent)
{
    AppStore &store = NabrioApp::store();
    // The setting at construction is remembered so that settingsChanged reacts only when the
    // engine setting itself differs, not on any other settings edit.
    m_lastSetting = store.settings().videoEngine;
    connect(&store, &AppStore::settingsChanged, this, &PlayerHostModel::settingsChanged);
}

void PlayerHostModel::setLibVLCCheck(std::function<bool()> check)
{
    libVLCCheck() = std::move(check);
}

bool PlayerHostModel::libVLCStarts()
{
    // An installed check takes precedence over the real library lookup.
    if (libVLCCheck())
        return libVLCCheck()();
    return VLCBiblioteca::compartida() != nullptr;
}

void PlayerHostModel::setRequestValue(const QVariant &value)
{
    if (value.canConvert<PlaybackRequest>())
        setRequest(value.value<PlaybackRequest>());
}

void PlayerHostModel::setRequest(const PlaybackRequest &request)
{
    // The first request never counts as an address change because m_hasRequest is still false;
    // before the host appears, no choice runs, and appear() later chooses with the latest request.
    const bool addressChanged = m_hasRequest && request.url != m_request.url;
    m_request = request;
    m_hasRequest = true;
    Q_EMIT requestChanged();
    if (addressChanged && m_appeared)
        choose();
}

void PlayerHostModel::setFollowsSetting(bool follows)
{
    if (follows == m_followsSetting)
        return;
    m_followsSetting = follows;
    Q_EMIT followsSettingChanged();
}

QString PlayerHostModel::engineName() const
{
    switch (m_engine) {
    case PlaybackEngineKind::avkit:
        return QStringLiteral("avkit");
    case PlaybackEngineKind::vlc:
        return QStringLiteral("vlc");
    case PlaybackEngineKind::needsVLC:
        return QStringLiteral("needsVLC");
    }
    // Reached only for a value outside the three named kinds.
    return QStringLiteral("avkit");
}

void PlayerHostModel::appear()
{
    // Only the first call chooses; later calls keep the current engine.
    if (m_appeared)
        return;
    m_appeared = true;
    choose();
}

void PlayerHostModel::handOver()
{
    // Ignored before appearing, so a hand-over cannot mark the host chosen ahead of the first
    // choice.
    if (!m_appeared)
        return;
    // With libVLC unavailable, the hand-over shows the installation panel instead.
    setEngine(libVLCStarts() ? PlaybackEngineKind::vlc : PlaybackEngineKind::needsVLC);
}

void PlayerHostModel::choose()
{
    // Counted and signalled on every run, even when the result equals the current engine.
    ++m_choices;
    const PlaybackEngineKind rule = EngineChooser::engineFor(NabrioApp::store().settings().videoEngine, m_request.url);
    PlaybackEngineKind engine = rule;
    // Example: the rule asks for vlc but libVLC cannot start; a URL whose extension is in the
    // unsupported list gets needsVLC, and any other URL falls back to avkit.
    if (rule != PlaybackEngineKind::avkit && !libVLCStarts()) {
        // libVLC cannot honour "Siempre VLC" here: only the addresses the platform engine cannot
        // open need the installation panel.
        const bool onlyVLC = EngineChooser::unsupportedByAVKit().contains(EngineChooser::pathExtension(m_request.url));
        engine = onlyVLC ? PlaybackEngineKind::needsVLC : PlaybackEngineKind::avkit;
    }
    m_chosen = true;
    m_engine = engine;
    Q_EMIT engineChanged();
}

void PlayerHostModel::settingsChanged()
{
    const VideoEngine setting = NabrioApp::store().settings().videoEngine;
    // The new value is recorded even when this host does not follow the setting, so a later
    // comparison starts from it.
    if (setting == m_lastSetting)
        return;
    m_lastSetting = setting;
    if (m_followsSetting && m_appeared)
        choose();
}

void PlayerHostModel::setEngine(PlaybackEngineKind engine)
{
    // Unlike choose(), this emits only when the engine actually changes or no choice has been made
    // yet.
    if (engine == m_engine && m_chosen)
        return;
    m_chosen = true;
    m_engine = engine;
    Q_EMIT engineChanged();
}

StageConfig PlayerHostModel::screenConfig(bool showsHeader, const QJSValue &onSwitchFormat, bool stageButtons)
{
    StageConfig config;
    config.showsHeader = showsHeader;
    config.compact = false;
    config.isActive = true;
    config.isMuted = false;
    // Non-callable values become null, so the stage can test for a missing action with a null
    // check.
    config.onSwitchFormat = onSwitchFormat.isCallable() ? onSwitchFormat : QJSValue(QJSValue::NullValue);
    config.stageButtons = stageButtons;
    return config;
}

StageConfig PlayerHostModel::slotConfig(bool isActive, bool isMuted, const QJSValue &onActivate, const QJSValue &onClose,
    const QJSValue &onSwitchFormat)
{
    // The same normalisation is applied to each of the slot's three actions.
    const auto action = [](const QJSValue &value) { return value.isCallable() ? value : QJSValue(QJSValue::NullValue); };
    StageConfig config;
    config.showsHeader = true;
    config.compact = true;
    config.isActive = isActive;
    config.isMuted = isMuted;
    config.onActivate = action(onActivate);
    config.onClose = action(onClose);
    config.onSwitchFormat = action(onSwitchFormat);
    config.stageButtons = false;
    return config;
}
