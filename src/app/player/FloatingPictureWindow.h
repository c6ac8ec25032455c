#pragma once

#include "playback/PictureInPicture.h"

#include <QPointer>
#include <QQuickWindow>

#include <memory>

class VideoHost;

// Picture-in-picture on Linux: a frameless window that stays on top of the others and shows
// the same frames as the host it was made for, in the top-right corner of that host's screen.
// The user closes it with its own button; it reports its start and stop to the registry.
class FloatingPictureWindow final : public PictureInPicture::Controller
{
public:
    FloatingPictureWindow(PictureInPicture &registry, VideoHost *host);
    ~FloatingPictureWindow() override;

    QObject *host() const override;
    QObject *player() const override;
    bool isActive() const override { return m_active; }
    bool isPossible() const override;
    void start() override;
    void stop() override;

    QQuickWindow *window() const { return m_window; }

    // Windows are there: neither the offscreen nor the minimal platform.
    static bool isSupported();
    // Makes picture-in-picture available through the shared registry.
    static void install();

private:
    void closed();

    PictureInPicture &m_registry;
    QPointer<VideoHost> m_host;
    QPointer<QQuickWindow> m_window;
    bool m_active = false;
};
