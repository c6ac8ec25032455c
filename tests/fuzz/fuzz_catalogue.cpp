// The catalogue cache file: whatever bytes are read, a catalogue that is read back must write
// the bytes the JSON store writes for it, read back to the same catalogue, and write the same
// bytes again; and any JSON reads as the reader of the JSON tree reads it.

#include "FuzzChecks.h"
#include "foundation/JSONStore.h"
#include "model/PlaylistContent.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzChecks::require;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<PlaylistContent> read = PlaylistContent::fromJsonBytes(bytes);
    // The direct reader follows the rules of the reader of the JSON tree. Both read the tree as Qt
    // writes it out again: a key given twice is not read alike by the two parsers, and Qt's own
    // tree finds no key that began with a byte-order mark, though it writes that key without it.
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QByteArray compact = document.toJson(QJsonDocument::Compact);
        require(PlaylistContent::fromJson(QJsonDocument::fromJson(compact).object()) == PlaylistContent::fromJsonBytes(compact));
    }
    if (!read)
        return 0;
    const QByteArray written = read->toJsonBytes();
    require(written == JSONStore::encode(read->toJson()));
    const std::optional<PlaylistContent> again = PlaylistContent::fromJsonBytes(written);
    require(again.has_value() && *again == *read);
    require(again->toJsonBytes() == written);
    return 0;
}
