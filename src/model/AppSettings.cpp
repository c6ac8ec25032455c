/*
 * Converts each settings enum to and from its stored text, and writes and reads the user's
 * settings as a JSON object. Each FromRaw lookup reuses the matching Raw writer over the list of
 * all cases, so reading accepts exactly the texts that writing produces. toJson writes every field
 * under its key, and fromJson reads each key on its own, falling back to the value of a
 * default-constructed AppSettings for anything missing or unreadable.
 */
#include "model/AppSettings.h"

#include "model/JsonFields.h"

using namespace Qt::StringLiterals;

namespace {

// Scans the cases in order and returns the first whose raw text equals raw exactly; an empty or
// unknown text gives nothing. A case left out of the list can be written but is never read back.
template <typename Enum> std::optional<Enum> fromRaw(const QString &raw, const QList<Enum> &cases, QString (*rawOf)(Enum))
{
    for (Enum value : cases) {
        if (raw == rawOf(value))
            return value;
    }
    return std::nullopt;
}

} // namespace

QString liveFormatRaw(LiveFormat format)
{
    // hls is stored as "m3u8", not "hls"; every case other than ts takes that branch.
    return format == LiveFormat::ts ? QStringLiteral("ts") : QStringLiteral("m3u8");
}

std::optional<LiveFormat> liveFormatFromRaw(const QString &raw)
{
    return fromRaw(raw, allLiveFormats(), &liveFormatRaw);
}

QList<LiveFormat> allLiveFormats()
{
    return { LiveFormat::hls, LiveFormat::ts };
}

QString videoEngineRaw(VideoEngine engine)
{
    switch (engine) {
    case VideoEngine::automatic:
        return QStringLiteral("auto");
    case VideoEngine::avkit:
        return QStringLiteral("avkit");
    case VideoEngine::vlc:
        return QStringLiteral("vlc");
    }
    // Reached only for a value outside the listed cases, which is then written as the automatic
    // engine's text.
    return QStringLiteral("auto");
}

std::optional<VideoEngine> videoEngineFromRaw(const QString &raw)
{
    return fromRaw(raw, allVideoEngines(), &videoEngineRaw);
}

QList<VideoEngine> allVideoEngines()
{
    return { VideoEngine::automatic, VideoEngine::avkit, VideoEngine::vlc };
}

QString appearanceModeRaw(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system:
        return QStringLiteral("system");
    case AppearanceMode::light:
        return QStringLiteral("light");
    case AppearanceMode::dark:
        return QStringLiteral("dark");
    }
    return QStringLiteral("system");
}

std::optional<AppearanceMode> appearanceModeFromRaw(const QString &raw)
{
    return fromRaw(raw, allAppearanceModes(), &appearanceModeRaw);
}

QList<AppearanceMode> allAppearanceModes()
{
    return { AppearanceMode::system, AppearanceMode::light, AppearanceMode::dark };
}

QString darkPaletteRaw(DarkPalette palette)
{
    return palette == DarkPalette::black ? QStringLiteral("black") : QStringLiteral("night");
}

std::optional<DarkPalette> darkPaletteFromRaw(const QString &raw)
{
    return fromRaw(raw, allDarkPalettes(), &darkPaletteRaw);
}

QList<DarkPalette> allDarkPalettes()
{
    return { DarkPalette::night, DarkPalette::black };
}

QString ratingScaleRaw(RatingScale scale)
{
    return scale == RatingScale::five ? QStringLiteral("five") : QStringLiteral("ten");
}

std::optional<RatingScale> ratingScaleFromRaw(const QString &raw)
{
    return fromRaw(raw, allRatingScales(), &ratingScaleRaw);
}

QList<RatingScale> allRatingScales()
{
    return { RatingScale::ten, RatingScale::five };
}

QJsonObject AppSettings::toJson() const
{
    return QJsonObject { { "liveFormat"_L1, liveFormatRaw(liveFormat) },
        { "vodBufferSeconds"_L1, JsonFields::numberValue(vodBufferSeconds) },
        { "nextEpisodeLeadSeconds"_L1, JsonFields::numberValue(nextEpisodeLeadSeconds) }, { "language"_L1, appLanguageRaw(language) },
        { "parental"_L1, parental.toJson() }, { "userAgent"_L1, userAgent }, { "autoplay"_L1, autoplay }, { "showPosters"_L1, showPosters },
        { "showChannelNumbers"_L1, showChannelNumbers }, { "cacheMinutes"_L1, cacheMinutes },
        { "appearance"_L1, appearanceModeRaw(appearance) }, { "showSignalMeter"_L1, showSignalMeter },
        { "openInspectorOnPlay"_L1, openInspectorOnPlay }, { "allowInsecureFallback"_L1, allowInsecureFallback },
        { "videoEngine"_L1, videoEngineRaw(videoEngine) }, { "darkPalette"_L1, darkPaletteRaw(darkPalette) },
        { "ratingScale"_L1, ratingScaleRaw(ratingScale) } };
}

std::optional<AppSettings> AppSettings::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto flag = [&object](QLatin1String key) { return JsonFields::flag(object.value(key)); };
    const auto number = [&object](QLatin1String key) { return JsonFields::number(object.value(key)); };
    // A missing or non-text value becomes an empty string, which no raw lookup matches, so those
    // keys land on their defaults.
    const auto text = [&object](QLatin1String key) { return JsonFields::text(object.value(key)).value_or(QString()); };

    // Defaults come from a fresh AppSettings, so changing a member initializer in the header
    // changes both the value of a new file and the fallback here.
    const AppSettings defaults;
    AppSettings settings;
    settings.liveFormat = liveFormatFromRaw(text("liveFormat"_L1)).value_or(defaults.liveFormat);
    // Numbers are taken as read, with no range check; a stored negative buffer passes through
    // unchanged.
    settings.vodBufferSeconds = number("vodBufferSeconds"_L1).value_or(defaults.vodBufferSeconds);
    settings.nextEpisodeLeadSeconds = number("nextEpisodeLeadSeconds"_L1).value_or(defaults.nextEpisodeLeadSeconds);
    settings.language = appLanguageFromRaw(text("language"_L1)).value_or(defaults.language);
    settings.parental = ParentalSettings::fromJson(object.value("parental"_L1)).value_or(defaults.parental);
    // Read without the text lambda, so a missing or unreadable userAgent keeps the default agent
    // instead of becoming empty.
    settings.userAgent = JsonFields::text(object.value("userAgent"_L1)).value_or(defaults.userAgent);
    // The current key wins. Only when autoplay is missing or not a flag is the older
    // autoplayOnSelect consulted, and after that the default.
    settings.autoplay = flag("autoplay"_L1).value_or(flag("autoplayOnSelect"_L1).value_or(defaults.autoplay));
    settings.showPosters = flag("showPosters"_L1).value_or(defaults.showPosters);
    settings.showChannelNumbers = flag("showChannelNumbers"_L1).value_or(defaults.showChannelNumbers);
    // Read through whole rather than number, so the value lands in the qint64 field. The minimum
    // of 5 is not applied here.
    settings.cacheMinutes = JsonFields::whole(object.value("cacheMinutes"_L1)).value_or(defaults.cacheMinutes);
    settings.appearance = appearanceModeFromRaw(text("appearance"_L1)).value_or(defaults.appearance);
    settings.showSignalMeter = flag("showSignalMeter"_L1).value_or(defaults.showSignalMeter);
    settings.openInspectorOnPlay = flag("openInspectorOnPlay"_L1).value_or(defaults.openInspectorOnPlay);
    settings.allowInsecureFallback = flag("allowInsecureFallback"_L1).value_or(defaults.allowInsecureFallback);
    settings.videoEngine = videoEngineFromRaw(text("videoEngine"_L1)).value_or(defaults.videoEngine);
    settings.darkPalette = darkPaletteFromRaw(text("darkPalette"_L1)).value_or(defaults.darkPalette);
    settings.ratingScale = ratingScaleFromRaw(text("ratingScale"_L1)).value_or(defaults.ratingScale);
    return settings;
}
