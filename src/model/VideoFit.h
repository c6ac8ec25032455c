#pragma once

#include <QList>
#include <QString>

#include <optional>

// How the picture fills a player surface.
enum class VideoFit {
    fit,     // whole picture with its aspect ratio; bars where the shapes differ
    fill,    // aspect ratio kept, surface filled, overflow cropped
    stretch, // surface filled, aspect ratio ignored
};

QString videoFitRaw(VideoFit fit);
// Exact comparison, letter case included.
std::optional<VideoFit> videoFitFromRaw(const QString &raw);
QList<VideoFit> allVideoFits();
// The entry of the picture menu.
QString videoFitLabel(VideoFit fit);
// The heading of the picture menu.
QString videoFitMenuTitle();
