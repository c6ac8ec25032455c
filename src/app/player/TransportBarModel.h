#pragma once

#include "GearMenuBuilder.h"
#include "TransportBarRules.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QWindow;

// The transport bar's decisions: which elements show, with their symbols, help texts and keys; the
// timeline's form, clocks and delay label; the settings menu's entries and badge. The stage sets the
// plain values; the bar binds to the results and sends clicks and keys back through activate(),
// which announces the stage's action as a signal.
class TransportBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // What the stage hands in.
    Q_PROPERTY(bool isLive MEMBER m_isLive NOTIFY inputsChanged)
    Q_PROPERTY(bool hasGuide MEMBER m_hasGuide NOTIFY inputsChanged)
    Q_PROPERTY(bool isPlaying MEMBER m_isPlaying NOTIFY inputsChanged)
    Q_PROPERTY(double position MEMBER m_position NOTIFY inputsChanged)
    Q_PROPERTY(double duration MEMBER m_duration NOTIFY inputsChanged)
    Q_PROPERTY(double volume MEMBER m_volume NOTIFY inputsChanged)
    Q_PROPERTY(bool muted MEMBER m_muted NOTIFY inputsChanged)
    Q_PROPERTY(bool canPrevious MEMBER m_canPrevious NOTIFY inputsChanged)
    Q_PROPERTY(bool canNext MEMBER m_canNext NOTIFY inputsChanged)
    // Empty: the default help text.
    Q_PROPERTY(QString previousTitle MEMBER m_previousTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString nextTitle MEMBER m_nextTitle NOTIFY inputsChanged)
    Q_PROPERTY(bool hasLiveWindow MEMBER m_hasLiveWindow NOTIFY inputsChanged)
    Q_PROPERTY(double windowLower MEMBER m_windowLower NOTIFY inputsChanged)
    Q_PROPERTY(double windowUpper MEMBER m_windowUpper NOTIFY inputsChanged)
    Q_PROPERTY(bool atLiveEdge MEMBER m_atLiveEdge NOTIFY inputsChanged)
    Q_PROPERTY(bool compact MEMBER m_compact NOTIFY inputsChanged)
    Q_PROPERTY(bool stageButtons MEMBER m_stageButtons NOTIFY inputsChanged)
    Q_PROPERTY(bool hasReload MEMBER m_hasReload NOTIFY inputsChanged)
    Q_PROPERTY(bool hasPictureInPicture MEMBER m_hasPictureInPicture NOTIFY inputsChanged)
    Q_PROPERTY(bool pictureInPictureActive MEMBER m_pictureInPictureActive NOTIFY inputsChanged)
    Q_PROPERTY(double bufferedAhead MEMBER m_bufferedAhead NOTIFY inputsChanged)
    Q_PROPERTY(bool knowsBuffer MEMBER m_knowsBuffer NOTIFY inputsChanged)
    // Each entry: id, height, width, peakBitRate.
    Q_PROPERTY(QVariantList variants MEMBER m_variants NOTIFY inputsChanged)
    // Empty: automatic.
    Q_PROPERTY(QString chosenVariantID MEMBER m_chosenVariantID NOTIFY inputsChanged)
    // Empty: not known.
    Q_PROPERTY(QString currentQuality MEMBER m_currentQuality NOTIFY inputsChanged)
    // Each entry: id, name.
    Q_PROPERTY(QVariantList audioTracks MEMBER m_audioTracks NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList subtitleTracks MEMBER m_subtitleTracks NOTIFY inputsChanged)
    Q_PROPERTY(int currentAudio MEMBER m_currentAudio NOTIFY inputsChanged)
    Q_PROPERTY(int currentSubtitle MEMBER m_currentSubtitle NOTIFY inputsChanged)
    Q_PROPERTY(bool hasSubtitleLoader MEMBER m_hasSubtitleLoader NOTIFY inputsChanged)
    Q_PROPERTY(bool hasFitChoice MEMBER m_hasFitChoice NOTIFY inputsChanged)
    // "fit", "fill" or "stretch".
    Q_PROPERTY(QString fit MEMBER m_fit NOTIFY inputsChanged)
    // From the store.
    Q_PROPERTY(bool theater MEMBER m_theater NOTIFY inputsChanged)
    Q_PROPERTY(bool fullScreen MEMBER m_fullScreen NOTIFY inputsChanged)
    Q_PROPERTY(bool showInspector MEMBER m_showInspector NOTIFY inputsChanged)
    Q_PROPERTY(int languageRevision MEMBER m_languageRevision NOTIFY inputsChanged)
    // Milliseconds between the menu's "AirPlay…" and the AirPlay request, so that the menu has closed.
    Q_PROPERTY(int airPlayDelay READ airPlayDelay WRITE setAirPlayDelay NOTIFY inputsChanged)

    // The bar's own state: a scrub under way and the time under the pointer.
    Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY inputsChanged)
    Q_PROPERTY(double scrubValue READ scrubValue NOTIFY inputsChanged)

    // What the bar shows.
    Q_PROPERTY(QStringList kinds READ kinds NOTIFY inputsChanged)
    // Kind -> { symbol, help, size, key } for each shown element.
    Q_PROPERTY(QVariant element READ elementValue NOTIFY inputsChanged)
    // The keys that act now: "space", "left", "right", "ctrlLeft", "ctrlRight", "m".
    Q_PROPERTY(QStringList keys READ keys NOTIFY inputsChanged)
    // The same keys, each mapped to true.
    Q_PROPERTY(QVariant keyMap READ keyMapValue NOTIFY inputsChanged)
    // "onDemand", "liveWindow" or "liveNoWindow".
    Q_PROPERTY(QString timeline READ timelineName NOTIFY inputsChanged)
    Q_PROPERTY(double scrubLower READ scrubLower NOTIFY inputsChanged)
    Q_PROPERTY(double scrubUpper READ scrubUpper NOTIFY inputsChanged)
    Q_PROPERTY(QString positionClock READ positionClock NOTIFY inputsChanged)
    Q_PROPERTY(QString durationClock READ durationClock NOTIFY inputsChanged)
    Q_PROPERTY(QString delayText READ delayText NOTIFY inputsChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY inputsChanged)
    Q_PROPERTY(QString livePillHelp READ livePillHelp NOTIFY inputsChanged)
    // Each entry: title, symbol, action, checked, enabled, divider, entries.
    Q_PROPERTY(QVariantList gearEntries READ gearEntries NOTIFY inputsChanged)
    Q_PROPERTY(QString gearBadge READ gearBadge NOTIFY inputsChanged)

public:
    explicit TransportBarModel(QObject *parent = nullptr);

    TransportBarRules::Inputs inputs() const;
    GearMenuBuilder::Inputs gearInputs() const;
    QList<GearMenuBuilder::Entry> gearMenu() const { return GearMenuBuilder::build(gearInputs()); }

    // Convenience for C++ stages and tests: the shared types in, the view's forms out.
    void setVariants(const QList<StreamVariant> &variants, const std::optional<StreamVariant> &chosen);
    void setTracks(const TrackMenu &tracks);

    int airPlayDelay() const { return m_airPlayTimer.interval(); }
    void setAirPlayDelay(int milliseconds);

    bool scrubbing() const { return m_scrubbing; }
    double scrubValue() const { return m_scrubValue; }
    QStringList kinds() const;
    QVariantMap elementMap() const;
    QStringList keys() const;
    QVariantMap keyMap() const;
    QVariant keyMapValue() const { return keyMap(); }
    QVariant elementValue() const { return elementMap(); }
    QString timelineName() const;
    double scrubLower() const { return TransportBarRules::scrubRange(inputs()).first; }
    double scrubUpper() const { return TransportBarRules::scrubRange(inputs()).second; }
    QString positionClock() const;
    QString durationClock() const;
    QString delayText() const;
    double sliderValue() const { return TransportBarRules::sliderValue(inputs()); }
    QString livePillHelp() const;
    QVariantList gearEntries() const;
    QString gearBadge() const { return GearMenuBuilder::badge(gearInputs()); }

    // A click on a shown element: announces its action. Elements that are not shown do nothing.
    Q_INVOKABLE void activate(const QString &kind);
    // A key: acts through the element it is bound to; false when that element is not shown.
    Q_INVOKABLE bool activateKey(const QString &key);
    // A chosen entry of the settings menu, by its action.
    Q_INVOKABLE void activateGear(const QString &action);
    // The scrub bar's drag began (true) or ended (false).
    Q_INVOKABLE void setScrubbing(bool scrubbing);
    // The time under the pointer during a drag.
    Q_INVOKABLE void preview(double time);
    // Whether keys typed now belong to a text field.
    Q_INVOKABLE static bool isTextEntry(QObject *item);
    // Full screen on or off for the focused window, else the main window; nothing without either.
    Q_INVOKABLE static void toggleFullScreen();
    static QWindow *fullScreenTarget();

Q_SIGNALS:
    void inputsChanged();
    void playPauseRequested();
    void skipRequested(double seconds);
    void goLiveRequested();
    void previousRequested();
    void nextRequested();
    void muteToggleRequested();
    void guideToggleRequested();
    void reloadRequested();
    void airPlayRequested();
    void pictureInPictureRequested();
    void theaterToggleRequested();
    void fullScreenToggleRequested();
    void interacting(bool active);
    // Empty id: automatic.
    void variantChosen(const QString &id);
    void audioChosen(int id);
    void subtitleChosen(int id);
    void subtitleFileRequested();
    void fitChosen(const QString &fit);
    void inspectorToggleRequested();
    // The menu's AirPlay entry, airPlayDelay after it was chosen.
    void airPlayMenuRequested();

private:
    bool m_isLive = false;
    bool m_hasGuide = false;
    bool m_isPlaying = false;
    double m_position = 0;
    double m_duration = 0;
    double m_volume = 1;
    bool m_muted = false;
    bool m_canPrevious = false;
    bool m_canNext = false;
    QString m_previousTitle;
    QString m_nextTitle;
    bool m_hasLiveWindow = false;
    double m_windowLower = 0;
    double m_windowUpper = 0;
    bool m_atLiveEdge = false;
    bool m_compact = false;
    bool m_stageButtons = false;
    bool m_hasReload = false;
    bool m_hasPictureInPicture = false;
    bool m_pictureInPictureActive = false;
    double m_bufferedAhead = 0;
    bool m_knowsBuffer = false;
    QVariantList m_variants;
    QString m_chosenVariantID;
    QString m_currentQuality;
    QVariantList m_audioTracks;
    QVariantList m_subtitleTracks;
    int m_currentAudio = -1;
    int m_currentSubtitle = -1;
    bool m_hasSubtitleLoader = false;
    bool m_hasFitChoice = false;
    QString m_fit = QStringLiteral("fit");
    bool m_theater = false;
    bool m_fullScreen = false;
    bool m_showInspector = false;
    int m_languageRevision = 0;
    bool m_scrubbing = false;
    double m_scrubValue = 0;
    QTimer m_airPlayTimer;
};
