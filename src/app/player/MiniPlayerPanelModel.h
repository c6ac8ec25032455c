#pragma once

#include "model/PlaybackRequest.h"
#include "playback/MiniPlayer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the mini player's controls show and do, over the engine they were built for.
class MiniPlayerPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the mini player")
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    // The skip buttons show: an on-demand title whose duration is known (more than 1 s).
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY changed)
    // Wayland places windows itself: a drag is handed to the compositor.
    Q_PROPERTY(bool systemMove READ systemMove CONSTANT)

public:
    explicit MiniPlayerPanelModel(MiniPlayerControls controls, bool systemMove = false, QObject *parent = nullptr);

    static bool puedeSaltar(const std::optional<PlaybackRequest> &request, double duration);

    bool isPlaying() const;
    bool canSkip() const;
    bool systemMove() const { return m_systemMove; }

    Q_INVOKABLE void close();
    Q_INVOKABLE void giveBack();
    Q_INVOKABLE void drag();
    Q_INVOKABLE void dragEnd();
    Q_INVOKABLE void skip(double seconds);
    Q_INVOKABLE void playPause();

Q_SIGNALS:
    void changed();

private:
    MiniPlayerControls m_controls;
    bool m_systemMove;
};
