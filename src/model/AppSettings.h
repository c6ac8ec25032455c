#pragma once

#include "foundation/Localized.h"
#include "model/ParentalSettings.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The raw text is also the extension of a panel's live stream address.
enum class LiveFormat { hls, ts };
QString liveFormatRaw(LiveFormat format);
std::optional<LiveFormat> liveFormatFromRaw(const QString &raw);
QList<LiveFormat> allLiveFormats();

// `automatic` is the case whose raw text is "auto". "avkit" names the platform player (GStreamer here),
// a stored value kept for the file format.
enum class VideoEngine { automatic, avkit, vlc };
QString videoEngineRaw(VideoEngine engine);
std::optional<VideoEngine> videoEngineFromRaw(const QString &raw);
QList<VideoEngine> allVideoEngines();

enum class AppearanceMode { system, light, dark };
QString appearanceModeRaw(AppearanceMode mode);
std::optional<AppearanceMode> appearanceModeFromRaw(const QString &raw);
QList<AppearanceMode> allAppearanceModes();

enum class DarkPalette { night, black };
QString darkPaletteRaw(DarkPalette palette);
std::optional<DarkPalette> darkPaletteFromRaw(const QString &raw);
QList<DarkPalette> allDarkPalettes();

enum class RatingScale { ten, five };
QString ratingScaleRaw(RatingScale scale);
std::optional<RatingScale> ratingScaleFromRaw(const QString &raw);
QList<RatingScale> allRatingScales();

// The user's settings ("settings.json"). Values are kept as read; each user applies its own limits.
struct AppSettings
{
    static inline const QString defaultUserAgent = QStringLiteral("VLC/3.0.20 LibVLC/3.0.20");

    LiveFormat liveFormat = LiveFormat::hls;
    double vodBufferSeconds = 30;
    double nextEpisodeLeadSeconds = 60;
    AppLanguage language = AppLanguage::system;
    ParentalSettings parental;
    QString userAgent = defaultUserAgent;
    bool autoplay = true;
    bool showPosters = true;
    bool showChannelNumbers = false;
    // The store never uses less than 5.
    qint64 cacheMinutes = 180;
    AppearanceMode appearance = AppearanceMode::system;
    bool showSignalMeter = true;
    bool openInspectorOnPlay = false;
    // Off by default: retrying a refused secure stream over plain http would resend the panel
    // credentials in its address unencrypted. A stored true is respected.
    bool allowInsecureFallback = false;
    VideoEngine videoEngine = VideoEngine::automatic;
    DarkPalette darkPalette = DarkPalette::night;
    RatingScale ratingScale = RatingScale::ten;

    bool operator==(const AppSettings &) const = default;

    // All seventeen keys; the older "autoplayOnSelect" is never written.
    QJsonObject toJson() const;
    // Tolerant: a missing or unreadable key gives its default. Nothing only when the value is not an object.
    static std::optional<AppSettings> fromJson(const QJsonValue &value);
};
