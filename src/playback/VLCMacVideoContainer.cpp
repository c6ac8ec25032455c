/*
 * Computes where the surface's picture goes inside the container's bounds and applies it while
 * this container holds the surface. setBounds and addSurface lay out again at once; after a change
 * to fit or videoSize the caller must call recolocar().
 */
#include "playback/VLCMacVideoContainer.h"

#include "playback/VLCVideoSurface.h"

VLCMacVideoContainer::VLCMacVideoContainer(VLCVideoSurface *surface, QObject *parent)
    : QObject(parent)
    , m_surface(surface)
{
    addSurface();
}

void VLCMacVideoContainer::setBounds(const QSizeF &bounds)
{
    if (m_bounds == bounds)
        return;
    m_bounds = bounds;
    emit boundsChanged();
    recolocar();
}

void VLCMacVideoContainer::setView(QObject *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

void VLCMacVideoContainer::addSurface()
{
    m_surface->setHolder(this);
    recolocar();
}

QRectF VLCMacVideoContainer::marcoDeSuperficie() const
{
    return marcoDeSuperficie(m_bounds, videoSize, fit);
}

QRectF VLCMacVideoContainer::marcoDeSuperficie(const QSizeF &bounds, const QSizeF &videoSize, VideoFit fit)
{
    const double W = bounds.width();
    const double H = bounds.height();
    if (W <= 0 || H <= 0)
        return {};
    double width = W;
    double height = H;
    const double w = videoSize.width();
    const double h = videoSize.height();
    // Stretch, or a video size not yet known, fills the whole bounds.
    if (w > 0 && h > 0 && fit != VideoFit::stretch) {
        const double r = w / h;
        const double R = W / H;
        // Fit keeps the whole picture; fill covers the area and lets the container crop the rest.
        const bool matchHeight = fit == VideoFit::fit ? r <= R : r > R;
        if (matchHeight) {
            width = r * H;
            height = H;
        } else {
            width = W;
            height = W / r;
        }
    }
    return { (W - width) * 0.5, (H - height) * 0.5, width, height };
}

void VLCMacVideoContainer::recolocar()
{
    // While another holder has the surface, its frame is left alone.
    if (m_surface->holder() != this)
        return;
    const QRectF frame = marcoDeSuperficie();
    // An empty or unchanged frame is not set.
    if (frame.width() > 0 && frame.height() > 0 && frame != m_surface->frame())
        m_surface->setFrame(frame);
}
