#pragma once

#include "model/VideoFit.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class VLCVideoSurface;

// The area that holds a surface and sizes it for the fit in force and the video's size. The view that shows
// it sets its size as `bounds`; the surface's frame is where the picture goes, cropped to the bounds.
class VLCMacVideoContainer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QSizeF bounds READ bounds WRITE setBounds NOTIFY boundsChanged)
    // The item that shows the container; the mini player maps the picture to the screen through it.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
public:
    // Holds the surface at once, in an area of 640x360.
    explicit VLCMacVideoContainer(VLCVideoSurface *surface, QObject *parent = nullptr);

    VLCVideoSurface *surface() const { return m_surface; }

    // Callers change fit and video size and then call recolocar() when a value changed.
    VideoFit fit = VideoFit::fit;
    QSizeF videoSize; // the video size last reported; zero or negative parts mean unknown

    QSizeF bounds() const { return m_bounds; }
    void setBounds(const QSizeF &bounds);
    QObject *view() const { return m_view; }
    void setView(QObject *view);

    // Takes the surface (back) and lays it out.
    void addSurface();

    QRectF marcoDeSuperficie() const;
    static QRectF marcoDeSuperficie(const QSizeF &bounds, const QSizeF &videoSize, VideoFit fit);

    // Lays the surface out again, only while it sits in this container.
    void recolocar();

Q_SIGNALS:
    void boundsChanged();
    void viewChanged();

private:
    VLCVideoSurface *m_surface;
    QSizeF m_bounds { 640, 360 };
    QPointer<QObject> m_view;
};
