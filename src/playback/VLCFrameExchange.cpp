/*
 * Carries pictures from libVLC's memory video output to the main thread. libVLC calls format to
 * choose the size and make the buffer, lock to get the buffer to draw into, and display when a
 * picture is done. display copies that picture into a QVideoFrame and queues deliver on the
 * application object, which hands it to the receiver only when its generation is the accepted one.
 * m_mutex guards the buffer, size and waiting frame shared by both threads, and at most one
 * delivery is queued at a time.
 */
#include "playback/VLCFrameExchange.h"

#include "playback/VLCVideoSurface.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>
#include <QVideoFrameFormat>

#include <cstring>

namespace {

int alignedTo(int value, int alignment)
{
    // Rounds up to a multiple of `alignment`: alignedTo(1282, 32) gives 1312.
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace

unsigned VLCFrameExchange::format(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches, unsigned *lines)
{
    auto *self = static_cast<VLCFrameExchange *>(*opaque);
    std::function<QSize()> hint;
    {
        QMutexLocker locker(&self->m_mutex);
        hint = self->m_sizeHint;
    }
    QSize size { int(*width), int(*height) };
    // A positive declared size replaces libVLC's padded one.
    if (hint) {
        const QSize declared = hint();
        if (declared.width() > 0 && declared.height() > 0)
            size = declared;
    }
    // Returning 0 refuses the format when no usable size is known.
    if (size.width() <= 0 || size.height() <= 0)
        return 0;

    std::memcpy(chroma, "RV32", 4);
    *width = unsigned(size.width());
    *height = unsigned(size.height());
    // Four bytes a pixel, each row padded to 32 bytes and the row count to 16: 640x360 gives a
    // pitch of 2560 and 368 lines.
    const int pitch = alignedTo(size.width() * 4, 32);
    const int rows = alignedTo(size.height(), 16);
    pitches[0] = unsigned(pitch);
    lines[0] = unsigned(rows);

    // Called again for each decoder libVLC tries (hardware first), so the buffer is made anew each time.
    QMutexLocker locker(&self->m_mutex);
    self->m_buffer.assign(std::size_t(pitch) * std::size_t(rows) + 32, 0);
    self->m_size = size;
    self->m_pitch = pitch;
    self->m_hasFormat = true;
    return 1;
}

void VLCFrameExchange::cleanup(void *) { }

void *VLCFrameExchange::lock(void *opaque, void **planes)
{
    auto *self = static_cast<VLCFrameExchange *>(opaque);
    QMutexLocker locker(&self->m_mutex);
    planes[0] = self->m_buffer.data();
    // No picture handle is returned; display reads the single buffer.
    return nullptr;
}

void VLCFrameExchange::display(void *opaque, void *)
{
    auto *self = static_cast<VLCFrameExchange *>(opaque);
    QSize size;
    int pitch = 0;
    {
        QMutexLocker locker(&self->m_mutex);
        size = self->m_size;
        pitch = self->m_pitch;
    }
    // Nothing is shown before a format was set.
    if (size.isEmpty())
        return;

    // The copy is made here, on libVLC's thread, so the main thread only swaps a finished frame in.
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRX8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return;
    {
        QMutexLocker locker(&self->m_mutex);
        // The format changed while the frame was being mapped, so this picture no longer matches
        // the buffer and is dropped.
        if (self->m_size != size) {
            frame.unmap();
            return;
        }
        const int rowBytes = size.width() * 4;
        uchar *target = frame.bits(0);
        const int targetPitch = frame.bytesPerLine(0);
        const uchar *source = self->m_buffer.data();
        // Copied row by row because the buffer's padded pitch and the frame's bytesPerLine may
        // differ.
        for (int row = 0; row < size.height(); ++row)
            std::memcpy(target + row * targetPitch, source + row * pitch, std::size_t(rowBytes));
    }
    frame.unmap();
    ++self->m_displayed;

    bool post = false;
    {
        QMutexLocker locker(&self->m_mutex);
        self->m_latest = frame;
        // Tagged with the generation in force when drawn, so deliver can drop pictures of an older
        // load.
        self->m_latestGeneration = self->m_drawingGeneration.load();
        post = !self->m_deliveryPending;
        self->m_deliveryPending = true;
    }
    if (!post)
        return;
    // Only the newest picture matters: while a delivery is pending, later pictures replace the waiting one.
    std::weak_ptr<VLCFrameExchange> weak = self->weak_from_this();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak] {
            // The weak pointer lets a queued delivery do nothing when the exchange is already
            // gone.
            if (const auto strong = weak.lock())
                strong->deliver();
        },
        Qt::QueuedConnection);
}

void VLCFrameExchange::setSizeHint(std::function<QSize()> hint)
{
    QMutexLocker locker(&m_mutex);
    m_sizeHint = std::move(hint);
}

void VLCFrameExchange::setDrawingGeneration(quint64 generation)
{
    m_drawingGeneration = generation;
}

void VLCFrameExchange::setReceiver(VLCVideoSurface *surface)
{
    m_receiver = surface;
}

void VLCFrameExchange::acceptGeneration(quint64 generation)
{
    m_acceptedGeneration = generation;
}

void VLCFrameExchange::deliver()
{
    QVideoFrame frame;
    quint64 generation = 0;
    {
        QMutexLocker locker(&m_mutex);
        // Taking the frame and clearing the pending flag together lets the next display queue a
        // new delivery.
        frame = std::exchange(m_latest, QVideoFrame());
        generation = m_latestGeneration;
        m_deliveryPending = false;
    }
    if (frame.isValid() && generation == m_acceptedGeneration && m_receiver)
        m_receiver->present(frame);
}
