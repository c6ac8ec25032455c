/*
 * Converts decoded GStreamer samples into QVideoFrames and reads display sizes from caps. sinkCaps
 * limits the appsink to four raw formats, and pixelFormat maps each of them to one Qt pixel
 * format, so toVideoFrame can copy planes without converting them. toVideoFrame maps the sample's
 * buffer for reading and a new QVideoFrame for writing, copies each plane row by row, unmaps both,
 * and then sets the buffer's timestamps in microseconds. displaySize applies the pixel aspect
 * ratio to the width only.
 */
#include "playback/GstVideoFrames.h"

#include <gst/video/video.h>

#include <QVideoFrameFormat>

#include <cstring>

namespace GstVideoFrames {

GstCaps *sinkCaps()
{
    // This list must stay in step with pixelFormat below: a format listed here but not mapped
    // there makes toVideoFrame return an invalid frame.
    return gst_caps_from_string("video/x-raw, format=(string){ I420, NV12, BGRA, BGRx }");
}

namespace {

// Any format other than the four that sinkCaps accepts yields Format_Invalid, which toVideoFrame
// treats as a failure.
QVideoFrameFormat::PixelFormat pixelFormat(GstVideoFormat format)
{
    switch (format) {
    case GST_VIDEO_FORMAT_I420: return QVideoFrameFormat::Format_YUV420P;
    case GST_VIDEO_FORMAT_NV12: return QVideoFrameFormat::Format_NV12;
    case GST_VIDEO_FORMAT_BGRA: return QVideoFrameFormat::Format_BGRA8888;
    case GST_VIDEO_FORMAT_BGRx: return QVideoFrameFormat::Format_BGRX8888;
    default: return QVideoFrameFormat::Format_Invalid;
    }
}

// Only the matrix and the range are carried over. A matrix or range that has no case here keeps
// the format's default.
void describeColour(const GstVideoInfo &info, QVideoFrameFormat &format)
{
    switch (info.colorimetry.matrix) {
    case GST_VIDEO_COLOR_MATRIX_BT601: format.setColorSpace(QVideoFrameFormat::ColorSpace_BT601); break;
    case GST_VIDEO_COLOR_MATRIX_BT709: format.setColorSpace(QVideoFrameFormat::ColorSpace_BT709); break;
    case GST_VIDEO_COLOR_MATRIX_BT2020: format.setColorSpace(QVideoFrameFormat::ColorSpace_BT2020); break;
    default: break;
    }
    switch (info.colorimetry.range) {
    case GST_VIDEO_COLOR_RANGE_0_255: format.setColorRange(QVideoFrameFormat::ColorRange_Full); break;
    case GST_VIDEO_COLOR_RANGE_16_235: format.setColorRange(QVideoFrameFormat::ColorRange_Video); break;
    default: break;
    }
}

} // namespace

QVideoFrame toVideoFrame(GstSample *sample)
{
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstCaps *caps = gst_sample_get_caps(sample);
    if (!buffer || !caps)
        return {};
    // Width, height, pixel format and colorimetry all come from the caps, not from the buffer.
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, caps))
        return {};
    const QVideoFrameFormat::PixelFormat pixels = pixelFormat(GST_VIDEO_INFO_FORMAT(&info));
    if (pixels == QVideoFrameFormat::Format_Invalid)
        return {};

    // Once this succeeds, the source mapping must be released on every path; the failure branch
    // below unmaps it before returning.
    GstVideoFrame source;
    if (!gst_video_frame_map(&source, &info, buffer, GST_MAP_READ))
        return {};

    QVideoFrameFormat format(QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info)), pixels);
    describeColour(info, format);
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly)) {
        gst_video_frame_unmap(&source);
        return {};
    }
    // Row by row: GStreamer and Qt pad their lines differently.
    const int planes = std::min<int>(frame.planeCount(), GST_VIDEO_FRAME_N_PLANES(&source));
    for (int plane = 0; plane < planes; ++plane) {
        const auto *from = static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&source, plane));
        const int fromStride = GST_VIDEO_FRAME_PLANE_STRIDE(&source, plane);
        uchar *to = frame.bits(plane);
        const int toStride = frame.bytesPerLine(plane);
        if (!from || !to || toStride <= 0)
            continue;
        // Rows are capped by what the Qt plane can hold. For example, a 1080-row plane copied into
        // a plane of 1920 bytes per line and 1920*1080 mapped bytes gives 1080 rows.
        const int rows = std::min(GST_VIDEO_FRAME_COMP_HEIGHT(&source, plane), frame.mappedBytes(plane) / toStride);
        // Copying only the shorter stride per row keeps each copy from reading past a source row
        // or writing past a destination row.
        const int rowBytes = std::min(fromStride, toStride);
        for (int row = 0; row < rows; ++row)
            std::memcpy(to + qsizetype(row) * toStride, from + qsizetype(row) * fromStride, size_t(rowBytes));
    }
    frame.unmap();
    gst_video_frame_unmap(&source);

    // Nanoseconds become microseconds. A PTS of 40,000,000 ns gives a start of 40,000, and a 40 ms
    // duration sets the end to 80,000. Without a valid PTS the frame has no times; without a
    // duration only the start is set.
    if (GST_BUFFER_PTS_IS_VALID(buffer)) {
        const qint64 start = qint64(GST_BUFFER_PTS(buffer) / GST_USECOND);
        frame.setStartTime(start);
        if (GST_BUFFER_DURATION_IS_VALID(buffer))
            frame.setEndTime(start + qint64(GST_BUFFER_DURATION(buffer) / GST_USECOND));
    }
    return frame;
}

QSize displaySize(GstCaps *caps)
{
    GstVideoInfo info;
    if (!caps || !gst_video_info_from_caps(&info, caps))
        return {};
    int width = GST_VIDEO_INFO_WIDTH(&info);
    const int height = GST_VIDEO_INFO_HEIGHT(&info);
    // Square pixels, or a ratio with a zero term, leave the width as stored. For example, 720x576
    // with a 16:15 ratio becomes 768x576. The 64-bit multiply keeps width times numerator from
    // overflowing int, and the height never changes.
    if (GST_VIDEO_INFO_PAR_N(&info) > 0 && GST_VIDEO_INFO_PAR_D(&info) > 0 && GST_VIDEO_INFO_PAR_N(&info) != GST_VIDEO_INFO_PAR_D(&info))
        width = int(qint64(width) * GST_VIDEO_INFO_PAR_N(&info) / GST_VIDEO_INFO_PAR_D(&info));
    return QSize(width, height);
}

} // namespace GstVideoFrames
