/*
 * Builds the track menu and the player's stream selections from the player's list of streams.
 * Streams are filtered by kind, and a menu position is an index within that kind's list, the same
 * index selectAudio and selectSubtitle take. A track is named by its title, else its language,
 * else a numbered fallback. selectionWith assembles the whole list of stream ids handed to the
 * player, because one selection covers every kind at once.
 */
#include "playback/PlayerTracks.h"

#include "foundation/Localized.h"

#include <QHash>
#include <QLocale>

namespace PlayerTracks {

namespace {

// Qt names a language only in English or in itself with a country ("American English"), so
// the common ones have their name here, in the interface language through L.
QString languageName(QLocale::Language language)
{
    // A language without an entry falls back to Qt's own name for it.
    static const QHash<QLocale::Language, const char *> names = {
        {QLocale::Spanish, "Español"},   {QLocale::English, "Inglés"},     {QLocale::French, "Francés"},
        {QLocale::German, "Alemán"},     {QLocale::Italian, "Italiano"},   {QLocale::Portuguese, "Portugués"},
        {QLocale::Catalan, "Catalán"},   {QLocale::Arabic, "Árabe"},       {QLocale::Russian, "Ruso"},
        {QLocale::Chinese, "Chino"},     {QLocale::Japanese, "Japonés"},   {QLocale::Korean, "Coreano"},
        {QLocale::Turkish, "Turco"},     {QLocale::Dutch, "Neerlandés"},   {QLocale::Polish, "Polaco"},
        {QLocale::Greek, "Griego"},      {QLocale::Romanian, "Rumano"},    {QLocale::Swedish, "Sueco"},
        {QLocale::Ukrainian, "Ucraniano"},
    };
    // value() gives nullptr for a language missing from the table.
    if (const char *name = names.value(language))
        return L(name);
    return QLocale::languageToString(language);
}

} // namespace

QList<PlayerStream> ofKind(const QList<PlayerStream> &streams, PlayerStream::Kind kind)
{
    QList<PlayerStream> result;
    for (const PlayerStream &stream : streams) {
        if (stream.kind == kind)
            result.append(stream);
    }
    return result;
}

QString displayName(const PlayerStream &stream, int position)
{
    // A title made only of spaces counts as none.
    if (!stream.title.trimmed().isEmpty())
        return stream.title.trimmed();
    if (!stream.languageCode.isEmpty()) {
        const QLocale::Language language = QLocale::codeToLanguage(stream.languageCode);
        // AnyLanguage and C are what an unrecognised code yields.
        if (language != QLocale::AnyLanguage && language != QLocale::C)
            return languageName(language);
    }
    // Positions count from 0, so the third track is numbered 3.
    return L("Pista") + QLatin1Char(' ') + QString::number(position + 1);
}

namespace {

QList<MediaTrack> entries(const QList<PlayerStream> &streams)
{
    QList<MediaTrack> tracks;
    for (qsizetype i = 0; i < streams.size(); ++i)
        tracks.append({int(i), displayName(streams.at(i), int(i))});
    return tracks;
}

int selectedPosition(const QList<PlayerStream> &streams, const QStringList &selectedIds)
{
    for (qsizetype i = 0; i < streams.size(); ++i) {
        // The first selected stream of the kind wins; -1 means none of them is selected.
        if (selectedIds.contains(streams.at(i).id))
            return int(i);
    }
    return -1;
}

} // namespace

TrackMenu menu(const QList<PlayerStream> &streams, const QStringList &selectedIds, bool subtitlesShown)
{
    const QList<PlayerStream> audio = ofKind(streams, PlayerStream::Kind::audio);
    const QList<PlayerStream> text = ofKind(streams, PlayerStream::Kind::text);
    TrackMenu result;
    result.audio = entries(audio);
    result.subtitles = TrackMenu::subtitleEntries(entries(text));
    result.currentAudio = selectedPosition(audio, selectedIds);
    // Hidden subtitles show as -1 even when a text stream is selected, the same as choosing -1.
    result.currentSubtitle = subtitlesShown ? selectedPosition(text, selectedIds) : -1;
    return result;
}

QStringList selectionWith(const QList<PlayerStream> &streams, const QStringList &selectedIds, PlayerStream::Kind kind,
                          const std::optional<QString> &id)
{
    QStringList selection;
    bool hasVideo = false;
    bool hasAudio = false;
    for (const PlayerStream &stream : streams) {
        // Selections of the other kinds are kept as they are.
        if (stream.kind == kind || !selectedIds.contains(stream.id))
            continue;
        selection.append(stream.id);
        hasVideo |= stream.kind == PlayerStream::Kind::video;
        hasAudio |= stream.kind == PlayerStream::Kind::audio;
    }
    // Before the engine has reported its own choice, keep the picture and the sound it would
    // pick by default: leaving a kind out of the list switches it off.
    for (const PlayerStream &stream : streams) {
        if (stream.kind == kind)
            continue;
        // Example: streams v1, a1, a2 and t1 with nothing selected, kind text and id t1 give [v1,
        // a1, t1]; a2 is left out because one audio stream is already kept.
        if (stream.kind == PlayerStream::Kind::video && !hasVideo && selectedIds.isEmpty()) {
            selection.append(stream.id);
            hasVideo = true;
        } else if (stream.kind == PlayerStream::Kind::audio && !hasAudio && selectedIds.isEmpty()) {
            selection.append(stream.id);
            hasAudio = true;
        }
    }
    // Without an id the kind is left out of the selection entirely.
    if (id)
        selection.append(*id);
    return selection;
}

} // namespace PlayerTracks
