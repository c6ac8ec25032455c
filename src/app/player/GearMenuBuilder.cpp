/*
 * Turns an Inputs snapshot into a tree of plain Entry values for the settings menu, and also gives
 * the gear's short badge; nothing here keeps state. build adds its submenus in a fixed order
 * (quality, audio, subtitles, fit), each only when there is something to show or choose. It then
 * adds a divider and two fixed actions. Choices are carried as action strings that the caller
 * parses.
 */
#include "GearMenuBuilder.h"

#include "foundation/Localized.h"

namespace GearMenuBuilder {

namespace {

// Put between a submenu's title and its current value, e.g. "Calidad · 720p".
const QString separator = QStringLiteral(" · ");

Entry divider()
{
    Entry entry;
    entry.divider = true;
    return entry;
}

Entry action(QString title, QString action, bool checked = false)
{
    Entry entry;
    entry.title = std::move(title);
    entry.action = std::move(action);
    entry.checked = checked;
    return entry;
}

Entry text(QString title)
{
    Entry entry;
    entry.title = std::move(title);
    // Disabled, so the entry reads as information and cannot be picked.
    entry.enabled = false;
    return entry;
}

std::optional<QString> chosenHeight(const Inputs &in)
{
    // Example: a chosen variant 1080 high gives "1080p"; a height of 0, or no chosen variant,
    // gives nothing, so callers fall back to the current quality.
    if (in.chosenVariant && in.chosenVariant->height > 0)
        return QString::number(in.chosenVariant->height) + QLatin1Char('p');
    return std::nullopt;
}

QList<Entry> qualityItems(const Inputs &in)
{
    QList<Entry> items;
    if (!in.variants.isEmpty()) {
        // The automatic entry carries an empty id after "variant:" and is checked only when no
        // variant is chosen.
        items.append(action(L("Automática"), QStringLiteral("variant:"), !in.chosenVariant));
        items.append(divider());
        for (const StreamVariant &variant : in.variants)
            items.append(action(variant.label(), QStringLiteral("variant:") + variant.id,
                in.chosenVariant && in.chosenVariant->id == variant.id));
        return items;
    }
    // Without variants the submenu holds only disabled text, so there is nothing to pick.
    items.append(text(in.currentQuality ? L("Calidad única:") + QLatin1Char(' ') + *in.currentQuality : L("Calidad única")));
    items.append(divider());
    items.append(text(L("Esta emisión trae una sola resolución, así que no hay otra que elegir.")));
    return items;
}

QList<Entry> trackItems(const QList<MediaTrack> &tracks, int current, const QString &prefix)
{
    QList<Entry> items;
    for (const MediaTrack &track : tracks)
        items.append(action(track.name, prefix + QString::number(track.id), track.id == current));
    return items;
}

Entry submenu(QString title, QString symbol, QList<Entry> entries)
{
    Entry entry;
    entry.title = std::move(title);
    entry.symbol = std::move(symbol);
    entry.entries = std::move(entries);
    return entry;
}

} // namespace

QString badge(const Inputs &in)
{
    if (const auto height = chosenHeight(in))
        return *height;
    return in.currentQuality.value_or(QString());
}

QList<Entry> build(const Inputs &in)
{
    QList<Entry> menu;
    // Shown when there are variants to pick or a known quality to report. The title names the
    // chosen height first, else the current quality.
    if (!in.variants.isEmpty() || in.currentQuality) {
        QString title = L("Calidad");
        if (const auto height = chosenHeight(in))
            title += separator + *height;
        else if (in.currentQuality)
            title += separator + *in.currentQuality;
        menu.append(submenu(title, QStringLiteral("slider.horizontal.3"), qualityItems(in)));
    }
    // A single audio track is no choice, so two or more are needed.
    if (in.tracks.audio.size() >= 2)
        menu.append(submenu(L("Audio"), QStringLiteral("waveform"), trackItems(in.tracks.audio, in.tracks.currentAudio, QStringLiteral("audio:"))));
    // The subtitle submenu appears when a file can be loaded, even with no tracks.
    if (in.hasSubtitleLoader || in.tracks.subtitles.size() >= 2) {
        QList<Entry> items = trackItems(in.tracks.subtitles, in.tracks.currentSubtitle, QStringLiteral("subtitle:"));
        if (in.hasSubtitleLoader) {
            // The divider only separates tracks from the load entry, so the menu never starts with
            // a divider.
            if (!items.isEmpty())
                items.append(divider());
            items.append(action(L("Cargar archivo de subtítulos…"), QStringLiteral("loadSubtitles")));
        }
        menu.append(submenu(L("Subtítulos"),
            in.tracks.currentSubtitle == -1 ? QStringLiteral("captions.bubble") : QStringLiteral("captions.bubble.fill"), items));
    }
    if (in.hasFitChoice) {
        QList<Entry> items;
        for (VideoFit fit : allVideoFits())
            items.append(action(videoFitLabel(fit), QStringLiteral("fit:") + videoFitRaw(fit), fit == in.fit));
        menu.append(submenu(videoFitMenuTitle(), QStringLiteral("aspectratio"), items));
    }
    // The divider and the two actions after it are always present.
    menu.append(divider());
    Entry inspector = action(in.showInspector ? L("Ocultar la salud de la señal") : L("Ver la salud de la señal"), QStringLiteral("inspector"));
    inspector.symbol = QStringLiteral("waveform.path.ecg");
    menu.append(inspector);
    Entry airPlay = action(L("AirPlay…"), QStringLiteral("airPlay"));
    airPlay.symbol = QStringLiteral("airplayvideo");
    menu.append(airPlay);
    return menu;
}

} // namespace GearMenuBuilder
