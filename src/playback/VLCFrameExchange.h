#pragma once

#include <QMutex>
#include <QSize>
#include <QVideoFrame>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class VLCVideoSurface;

// The memory video output of one libVLC player: libVLC draws each picture as "RV32" (B,G,R,X bytes) into a
// buffer of ours, and the newest picture is handed to the main thread as a QVideoFrame. It is shared by the
// surface and the player, so it outlives a stop that is still running on the player's worker.
class VLCFrameExchange : public std::enable_shared_from_this<VLCFrameExchange>
{
public:
    // libVLC's callbacks; `opaque` is the exchange.
    static unsigned format(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches, unsigned *lines);
    static void cleanup(void *opaque);
    static void *lock(void *opaque, void **planes);
    static void display(void *opaque, void *picture);

    // The picture size the media declares, asked when libVLC sets the format (any thread). libVLC offers the
    // decoder's padded buffer (640x386 for 640x360) and scales the picture into whatever size is returned.
    void setSizeHint(std::function<QSize()> hint);
    // Pictures are tagged with the load they belong to; the main thread drops those of an older load.
    void setDrawingGeneration(quint64 generation);

    // Main thread.
    void setReceiver(VLCVideoSurface *surface);
    void acceptGeneration(quint64 generation);
    bool hasFormat() const { return m_hasFormat.load(); }
    quint64 displayedFrames() const { return m_displayed.load(); }

private:
    void deliver();

    QMutex m_mutex;
    std::function<QSize()> m_sizeHint;
    std::vector<uchar> m_buffer;
    QSize m_size;
    int m_pitch = 0;
    QVideoFrame m_latest;
    quint64 m_latestGeneration = 0;
    bool m_deliveryPending = false;

    std::atomic<quint64> m_drawingGeneration { 0 };
    std::atomic<bool> m_hasFormat { false };
    std::atomic<quint64> m_displayed { 0 };

    VLCVideoSurface *m_receiver = nullptr; // main thread only
    quint64 m_acceptedGeneration = 0; // main thread only
};
