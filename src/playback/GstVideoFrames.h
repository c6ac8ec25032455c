#pragma once

#include <gst/gst.h>

#include <QSize>
#include <QVideoFrame>

// Turns the decoded pictures an appsink hands out into frames a QVideoSink can show.
namespace GstVideoFrames {

// The caps the appsink asks for: formats a QVideoFrame takes without conversion on our side.
// I420 is the decoders' own output, so it usually costs no conversion at all.
GstCaps *sinkCaps();

// One copy of the picture (the public Qt 6.4 API has no zero-copy path). An invalid frame
// when the sample has no buffer, caps Qt cannot represent, or cannot be mapped.
QVideoFrame toVideoFrame(GstSample *sample);

// The picture size as it is meant to be shown: width corrected by the pixel aspect ratio.
QSize displaySize(GstCaps *caps);

} // namespace GstVideoFrames
