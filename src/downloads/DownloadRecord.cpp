/*
 * Names and serialises one download record. The state enum goes to and from its stored text, and
 * the episode fields make the labels and the grouping key. toJson writes a record as a JSON object
 * and fromJson reads one back strictly. fromJson takes a record only when every field parses and
 * both file names pass isBareName, so a stored name can never point outside the downloads folder.
 */
#include "downloads/DownloadRecord.h"

#include "model/JsonFields.h"
#include "model/LibraryKey.h"

#include <QDir>
#include <QJsonArray>

using namespace Qt::StringLiterals;
using namespace JsonFields;

// Gives the stored text of a state; downloadStateFromRaw reads it back, so changing a spelling
// here breaks loading of records already saved.
QString downloadStateRaw(DownloadRecord::State state)
{
    switch (state) {
    case DownloadRecord::State::queued:
        return u"queued"_s;
    case DownloadRecord::State::preparing:
        return u"preparing"_s;
    case DownloadRecord::State::downloading:
        return u"downloading"_s;
    case DownloadRecord::State::paused:
        return u"paused"_s;
    case DownloadRecord::State::done:
        return u"done"_s;
    case DownloadRecord::State::failed:
        return u"failed"_s;
    }
    // Reached only by a value outside the enum, which gets the empty text and so never reads back
    // as a state.
    return {};
}

// Tries every state in turn against its text, so the match is exact and case-sensitive; "Done" or
// an unknown word gives nullopt.
std::optional<DownloadRecord::State> downloadStateFromRaw(const QString &raw)
{
    for (auto state : { DownloadRecord::State::queued, DownloadRecord::State::preparing, DownloadRecord::State::downloading,
             DownloadRecord::State::paused, DownloadRecord::State::done, DownloadRecord::State::failed }) {
        if (downloadStateRaw(state) == raw)
            return state;
    }
    return std::nullopt;
}

namespace DownloadFileNames {

bool isBareName(const QString &name)
{
    // Any text with "..", even "a..b", is refused here, before the path test below.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))
        || name.contains(".."_L1))
        return false;
    // The same test the file system would make: the cleaned name joined to a folder stays inside it.
    const QString cleaned = QDir::cleanPath(u"/folder/"_s + name);
    // "/folder/" is 8 characters, so a name that cleans away to nothing fails: "." gives
    // "/folder", which fails startsWith, and only a name that leaves at least one character after
    // the folder passes.
    return cleaned.startsWith(u"/folder/"_s) && cleaned.size() > 8;
}

} // namespace DownloadFileNames

QString DownloadRecord::shortTitle() const
{
    // A season or episode number of 0 still counts, since only presence is tested: season 1 and
    // episode 2 give "T1 · E2".
    if (seasonNumber && episodeNumber)
        return u"T"_s + QString::number(*seasonNumber) + u" · E"_s + QString::number(*episodeNumber);
    return title;
}

QString DownloadRecord::episodeLabel() const
{
    // The test is on seasonNumber, not episodeNumber, so with a season, a name and no episode
    // number the result is the title, " · " and the name.
    if (seasonNumber && episodeName)
        return shortTitle() + u" · "_s + *episodeName;
    return shortTitle();
}

QString DownloadRecord::displayName() const
{
    // For example series "Show", season 1 and episode 2 give "Show · T1 · E2"; without a series
    // name the title is used, whatever the numbers.
    if (seriesName)
        return *seriesName + u" · "_s + shortTitle();
    return title;
}

QString DownloadRecord::groupKey() const
{
    // Every episode of one series in one playlist shares this key; a record with no series item ID
    // is a group on its own.
    if (seriesItemID)
        return LibraryKey::make(playlistID, *seriesItemID);
    return id;
}

QJsonObject DownloadRecord::toJson() const
{
    QJsonObject object;
    object.insert("id"_L1, id);
    object.insert("playlistID"_L1, identifierValue(playlistID));
    object.insert("itemID"_L1, itemID);
    object.insert("kind"_L1, mediaKindRaw(kind));
    object.insert("title"_L1, title);
    putText(object, "subtitle"_L1, subtitle);
    putText(object, "seriesItemID"_L1, seriesItemID);
    putText(object, "seriesName"_L1, seriesName);
    putWhole(object, "seasonNumber"_L1, seasonNumber);
    putWhole(object, "episodeNumber"_L1, episodeNumber);
    object.insert("remoteURL"_L1, addressValue(remoteURL));
    object.insert("fileName"_L1, fileName);
    putAddress(object, "logo"_L1, logo);
    putText(object, "posterFile"_L1, posterFile);
    putText(object, "episodeName"_L1, episodeName);
    putNumber(object, "durationSeconds"_L1, durationSeconds);
    // Byte counts go into JSON as doubles, which hold whole numbers exactly only up to 2^53.
    object.insert("totalBytes"_L1, double(totalBytes));
    object.insert("receivedBytes"_L1, double(receivedBytes));
    object.insert("state"_L1, downloadStateRaw(state));
    putText(object, "errorText"_L1, errorText);
    object.insert("addedAt"_L1, instantValue(addedAt));
    putInstant(object, "finishedAt"_L1, finishedAt);
    object.insert("smart"_L1, smart);
    object.insert("pendingDeletion"_L1, pendingDeletion);
    // The transfer data is written as Base64 text and left out when absent; readBlob decodes it
    // back.
    if (resumeData)
        object.insert("resumeData"_L1, QString::fromLatin1(resumeData->toBase64()));
    putWhole(object, "retryCount"_L1, retryCount);
    putText(object, "errorTitle"_L1, errorTitle);
    // Each log line becomes an object with "date" and "text", in list order, which readLog
    // expects.
    if (log) {
        QJsonArray lines;
        for (const DownloadLogEntry &entry : *log)
            lines.append(QJsonObject { { "date"_L1, instantValue(entry.date) }, { "text"_L1, entry.text } });
        object.insert("log"_L1, lines);
    }
    return object;
}

namespace {

std::optional<QList<DownloadLogEntry>> readLog(const QJsonValue &value, bool *ok)
{
    // Absent or null means no log and leaves ok untouched; only a value of the wrong kind clears
    // it.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray()) {
        *ok = false;
        return std::nullopt;
    }
    QList<DownloadLogEntry> entries;
    for (const QJsonValue &line : value.toArray()) {
        StrictObject fields(line);
        DownloadLogEntry entry { fields.instant("date"_L1), fields.text("text"_L1) };
        // One bad line rejects the whole log rather than keeping the lines that parsed.
        if (!fields.ok()) {
            *ok = false;
            return std::nullopt;
        }
        entries.append(entry);
    }
    return entries;
}

std::optional<QByteArray> readBlob(const QJsonValue &value, bool *ok)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        *ok = false;
        return std::nullopt;
    }
    // Decoding aborts on any character outside Base64, so damaged data fails the record instead of
    // giving wrong bytes.
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        *ok = false;
        return std::nullopt;
    }
    return decoded.decoded;
}

} // namespace

std::optional<DownloadRecord> DownloadRecord::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    StrictObject fields(value);
    DownloadRecord record;
    record.id = fields.text("id"_L1);
    record.playlistID = fields.identifier("playlistID"_L1);
    record.itemID = fields.text("itemID"_L1);
    record.kind = fields.enumeration<MediaKind>("kind"_L1, &mediaKindFromRaw);
    record.title = fields.text("title"_L1);
    record.subtitle = fields.optionalText("subtitle"_L1);
    record.seriesItemID = fields.optionalText("seriesItemID"_L1);
    record.seriesName = fields.optionalText("seriesName"_L1);
    record.seasonNumber = fields.optionalWhole("seasonNumber"_L1);
    record.episodeNumber = fields.optionalWhole("episodeNumber"_L1);
    record.remoteURL = fields.address("remoteURL"_L1);
    record.fileName = fields.text("fileName"_L1);
    record.logo = fields.optionalAddress("logo"_L1);
    record.posterFile = fields.optionalText("posterFile"_L1);
    record.episodeName = fields.optionalText("episodeName"_L1);
    record.durationSeconds = fields.optionalNumber("durationSeconds"_L1);
    record.totalBytes = fields.whole("totalBytes"_L1);
    record.receivedBytes = fields.whole("receivedBytes"_L1);
    record.state = fields.enumeration<State>("state"_L1, &downloadStateFromRaw);
    record.errorText = fields.optionalText("errorText"_L1);
    record.addedAt = fields.instant("addedAt"_L1);
    record.finishedAt = fields.optionalInstant("finishedAt"_L1);
    record.smart = fields.flag("smart"_L1);
    record.pendingDeletion = fields.flag("pendingDeletion"_L1);
    record.retryCount = fields.optionalWhole("retryCount"_L1);
    record.errorTitle = fields.optionalText("errorTitle"_L1);
    // ok is only ever cleared after this point, so a failure in the plain fields still rejects the
    // record even if both helpers below succeed.
    bool ok = fields.ok();
    const QJsonObject object = value.toObject();
    record.resumeData = readBlob(object.value("resumeData"_L1), &ok);
    record.log = readLog(object.value("log"_L1), &ok);
    if (!ok)
        return std::nullopt;
    // The poster name is checked only when present; a missing poster is allowed but an unsafe one
    // rejects the whole record.
    if (!DownloadFileNames::isBareName(record.fileName) || (record.posterFile && !DownloadFileNames::isBareName(*record.posterFile)))
        return std::nullopt;
    return record;
}
