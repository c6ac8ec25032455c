// Every answer reader of the panel client on the same body: a panel can send any answer to any
// request, so each reader meets every shape. Besides not crashing, a reader must give the same
// records when it reads the same body twice, hand its list to `expect` before the first record,
// and keep what its records promise: trimmed names, valid artwork addresses, valid dates.

#include "FuzzChecks.h"
#include "sources/XtreamResponses.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>

#include <functional>
#include <optional>

namespace {

using FuzzChecks::require;

// A missing name gets the kind's fallback; a name that is sent comes trimmed.
void checkName(const QString &name)
{
    require(name == name.trimmed());
}

void checkAddress(const std::optional<AddressText> &address)
{
    if (address)
        require(!address->encodedView().isEmpty() && address->url().isValid());
}

// Seconds sent as numbers give instants after 1970; a guide time written as text can be any valid one.
void checkInstant(const std::optional<QDateTime> &instant, bool fromSeconds)
{
    if (instant)
        require(instant->isValid() && (!fromSeconds || instant->toMSecsSinceEpoch() > 0));
}

bool isJson(const QByteArray &body)
{
    QJsonParseError error {};
    QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError;
}

// Reads a list answer the way the client does, checking the order of `expect` and `visit`.
template <typename Record>
std::optional<QList<Record>> readList(
    const QByteArray &body, bool (*reader)(QByteArray, const std::function<void(Record &&)> &, const std::function<void(qsizetype)> &))
{
    QList<Record> records;
    std::optional<qsizetype> expected;
    const bool read = reader(
        body, [&](Record &&record) {
            require(expected.has_value());
            records.append(std::move(record));
        },
        [&](qsizetype count) {
            require(!expected && count >= 0);
            expected = count;
        });
    if (!read)
        return std::nullopt;
    require(expected.has_value());
    // The count is exact for a body that is JSON; a broken body that still reads (its parts that
    // are skipped are not checked) may be counted otherwise, which only costs a reservation.
    if (isJson(body))
        require(*expected == records.size());
    // Without `expect` the same records come.
    QList<Record> again;
    require(reader(body, [&](Record &&record) { again.append(std::move(record)); }, {}));
    require(again == records);
    return records;
}

template <typename Record> std::optional<Record> readTwice(const QByteArray &body, std::optional<Record> (*reader)(QByteArray))
{
    std::optional<Record> first = reader(body);
    require(reader(body) == first);
    return first;
}

void checkCategories(const QByteArray &body)
{
    if (const auto categories = readList<RawCategory>(body, XtreamResponses::readCategories)) {
        for (const RawCategory &category : *categories)
            checkName(category.name);
    }
}

void checkLive(const QByteArray &body)
{
    if (const auto streams = readList<RawLiveStream>(body, XtreamResponses::readLiveStreams)) {
        for (const RawLiveStream &stream : *streams) {
            checkName(stream.name);
            checkAddress(stream.icon);
        }
    }
}

void checkMovies(const QByteArray &body)
{
    if (const auto streams = readList<RawVODStream>(body, XtreamResponses::readVODStreams)) {
        for (const RawVODStream &stream : *streams) {
            checkName(stream.name);
            checkAddress(stream.icon);
        }
    }
}

void checkSeries(const QByteArray &body)
{
    if (const auto series = readList<RawSeries>(body, XtreamResponses::readSeries)) {
        for (const RawSeries &entry : *series) {
            checkName(entry.name);
            checkAddress(entry.cover);
            checkAddress(entry.backdrop);
        }
    }
}

void checkAccount(const QByteArray &body)
{
    const auto answer = readTwice<RawAuthResponse>(body, XtreamResponses::readAuthResponse);
    if (answer && answer->userInfo)
        checkInstant(answer->userInfo->expDate, true);
}

void checkSeriesInfo(const QByteArray &body)
{
    const auto answer = readTwice<RawSeriesInfoResponse>(body, XtreamResponses::readSeriesInfo);
    if (!answer)
        return;
    for (const QList<RawEpisode> &episodes : answer->episodes) {
        for (const RawEpisode &episode : episodes) {
            require(episode.title == episode.title.trimmed());
            checkAddress(episode.still);
        }
    }
    // A season without a name is named after its number.
    for (const QString &name : answer->seasonNames)
        require(!name.isEmpty() && name == name.trimmed());
    if (answer->info) {
        checkAddress(answer->info->cover);
        checkAddress(answer->info->backdrop);
    }
}

void checkMovieInfo(const QByteArray &body)
{
    const auto answer = readTwice<RawVODInfoResponse>(body, XtreamResponses::readVODInfo);
    if (answer && answer->info) {
        checkAddress(answer->info->cover);
        checkAddress(answer->info->backdrop);
    }
}

void checkGuide(const QByteArray &body)
{
    // Entries without an identifier get a new one on every reading, so the two readings are
    // compared without them.
    const auto withoutIDs = [](std::optional<RawEPGResponse> answer) {
        if (answer) {
            for (RawEPGEntry &entry : answer->listings)
                entry.id.clear();
        }
        return answer;
    };
    const auto answer = XtreamResponses::readEPG(body);
    require(withoutIDs(XtreamResponses::readEPG(body)) == withoutIDs(answer));
    if (!answer)
        return;
    for (const RawEPGEntry &entry : answer->listings) {
        checkInstant(entry.start, false);
        checkInstant(entry.end, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    checkAccount(body);
    checkCategories(body);
    checkLive(body);
    checkMovies(body);
    checkSeries(body);
    checkSeriesInfo(body);
    checkMovieInfo(body);
    checkGuide(body);
    return 0;
}
