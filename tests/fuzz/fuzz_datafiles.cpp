// The store's own files: "playlists.json", "settings.json", the history "recents.json" and the
// library's "favorites.json", "watched.json" (sets of keys) and "watch-later.json" (a list). The
// bytes are read as the store reads a data file; whatever decodes must be written back, read
// back to the same value, and written again to the same bytes.

#include "FuzzChecks.h"
#include "foundation/JSONStore.h"
#include "model/AppSettings.h"
#include "model/Playlist.h"
#include "model/RecentEntry.h"
#include "store/LibraryFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

using FuzzChecks::require;

// QUrl tells some texts of one address apart that it writes alike ("#a#b" and "#a%23b"); an entry
// is compared in the form its file holds.
QUrl asWritten(const QUrl &url)
{
    return QUrl(url.toString(QUrl::FullyEncoded));
}

QList<RecentEntry> asWritten(QList<RecentEntry> entries)
{
    for (RecentEntry &entry : entries) {
        entry.url = asWritten(entry.url);
        if (entry.logo)
            entry.logo = asWritten(*entry.logo);
    }
    return entries;
}

template <typename Value> Value asWritten(const Value &value)
{
    return value;
}

template <typename Value, typename Decode, typename Encode> void roundTrip(const QJsonValue &value, Decode &&decode, Encode &&encode)
{
    std::optional<Value> read = decode(value);
    if (!read)
        return;
    read = asWritten(*read);
    const QByteArray written = JSONStore::encode(encode(*read));
    const std::optional<QJsonValue> writtenJson = JSONStore::parse(written);
    require(writtenJson.has_value());
    const std::optional<Value> again = decode(*writtenJson);
    require(again.has_value() && *again == *read);
    require(JSONStore::encode(encode(*again)) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonValue> value = JSONStore::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!value)
        return 0;
    roundTrip<QList<Playlist>>(
        *value,
        [](const QJsonValue &json) { return Playlist::listFromJson(json); },
        &Playlist::listToJson);
    roundTrip<AppSettings>(*value, &AppSettings::fromJson, [](const AppSettings &settings) { return QJsonValue(settings.toJson()); });
    roundTrip<QList<RecentEntry>>(*value, &RecentEntry::listFromJson, &RecentEntry::listToJson);
    roundTrip<QSet<QString>>(*value, &LibraryFiles::keySetFromJson, &LibraryFiles::keySetToJson);
    roundTrip<QStringList>(*value, &LibraryFiles::keyListFromJson, &LibraryFiles::keyListToJson);

    // A playlist file read once more after writing never needs new identifiers.
    if (const auto playlists = Playlist::listFromJson(*value)) {
        bool idGenerated = true;
        const auto again = JSONStore::parse(JSONStore::encode(Playlist::listToJson(*playlists)));
        require(again && Playlist::listFromJson(*again, &idGenerated) && !idGenerated);
    }
    return 0;
}
