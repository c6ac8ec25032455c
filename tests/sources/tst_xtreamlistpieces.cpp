// Long list answers are parsed a piece at a time: whatever the size of the pieces, a list reads into the same
// records, in the same order, with the same count announced first, and fails where the whole answer fails.

#include "sources/XtreamResponses.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Outcome of one list read: whether the reader accepted the body, the count handed to the count
// callback (left at -1 if it never came), and the records in visit order. The defaulted ==
// compares all three, so two reads match only when they agree on each.
template <typename Record> struct ListRead
{
    bool ok = false;
    qsizetype expected = -1;
    QList<Record> records;

    bool operator==(const ListRead &) const = default;
};

// Sets the parser's piece size before reading. The setting is global, so every later read uses it
// until it is changed again. The first lambda appends each record as it is handed over, and the
// second keeps the announced count.
ListRead<RawVODStream> readMovies(const QByteArray &body, qsizetype piece)
{
    XtreamResponses::setListPieceSize(piece);
    ListRead<RawVODStream> read;
    read.ok = XtreamResponses::readVODStreams(
        body, [&](RawVODStream &&movie) { read.records.append(std::move(movie)); }, [&](qsizetype count) { read.expected = count; });
    if (!read.ok)
        read.records.clear(); // what was visited before a failure is dropped
    return read;
}

// Same steps as readMovies for any reader shaped as (body, record sink, count sink), so live
// streams, series and categories share one path. Record must be the type the reader hands to its
// sink.
template <typename Record, typename Read> ListRead<Record> readWith(const QByteArray &body, qsizetype piece, Read &&reader)
{
    XtreamResponses::setListPieceSize(piece);
    ListRead<Record> read;
    read.ok = reader(
        body, [&](Record &&record) { read.records.append(std::move(record)); }, [&](qsizetype count) { read.expected = count; });
    if (!read.ok)
        read.records.clear();
    return read;
}

// 2^40 bytes is more than any body here, so the whole answer arrives as one piece and serves as
// the reference read.
constexpr qsizetype wholeAnswer = qsizetype(1) << 40;
// Sizes start at one byte, so piece boundaries fall inside keys, escapes and multibyte characters
// as well as between records.
constexpr qsizetype pieceSizes[] = { 1, 5, 40, 333 };

// Builds one movie whose fields vary with i, so pieces cut through different shapes. Odd i send
// stream_id as text and even i as a number. Multiples of 7 get an icon with a space. Category is i
// % 3 and rating is i % 10 followed by .5. For i = 3 this gives stream_id "1003" quoted, category
// "0", extension mkv and rating "3.5". `extra` is pasted just before the closing brace.
QByteArray movie(int i, const QByteArray &extra = {})
{
    return "{\"num\":" + QByteArray::number(i) + ",\"name\":\"Pel\xc3\xad" "cula " + QByteArray::number(i)
        + "\",\"stream_id\":" + (i % 2 ? "\"" + QByteArray::number(1000 + i) + "\"" : QByteArray::number(1000 + i))
        + ",\"stream_icon\":\"http://img.example/" + QByteArray::number(i) + (i % 7 ? ".jpg\"" : " big.jpg\"")
        + ",\"category_id\":\"" + QByteArray::number(i % 3) + "\",\"container_extension\":\"" + (i % 2 ? "mkv" : "mp4")
        + "\",\"rating\":\"" + QByteArray::number(i % 10) + ".5\"" + extra + "}";
}

// Joins `count` movies into one list, with `separator` between them and extra(i), when given,
// added to movie i.
QByteArray movies(int count, const std::function<QByteArray(int)> &extra = {}, const QByteArray &separator = ",")
{
    QByteArray body = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            body += separator;
        body += movie(i, extra ? extra(i) : QByteArray());
    }
    return body + "]";
}

} // namespace

class XtreamListPiecesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Puts back a piece size of 2^20 bytes after every test function, since the size is global and
    // would otherwise carry into the next test.
    void cleanup() { XtreamResponses::setListPieceSize(qsizetype(1) << 20); }

    // Each row pairs a body with whether a one-piece read accepts it. Readable rows hold at least
    // 20 records. The other rows break the list in the middle, at its end or after it, so small
    // pieces meet the fault only after several records were visited.
    void piecesReadAsTheWholeAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("readable");
        QTest::newRow("plain records") << movies(40) << true;
        QTest::newRow("blanks between records") << movies(40, {}, " ,\n  ") << true;
        QTest::newRow("byte order mark and blanks") << "\xEF\xBB\xBF \n" + movies(30) + "\r\n" << true;
        QTest::newRow("texts that look like a record's end")
            << movies(40, [](int i) { return QByteArray(i % 2 ? ",\"plot\":\"a},{b\"" : ",\"plot\":\"x\\\"}, {\\\"y\""); }) << true;
        QTest::newRow("nested records inside records")
            << movies(40, [](int) { return QByteArray(",\"info\":{\"cast\":[{\"a\":1},{\"b\":[{},{}]}]},\"tags\":[{}, {}]"); })
            << true;
        QTest::newRow("escaped shared texts")
            << movies(40, [](int i) { return i % 2 ? QByteArray(",\"genre\":\"Dra\\u006da\"") : QByteArray(",\"genre\":\"Acci\\u00f3n\""); })
            << true;
        QTest::newRow("texts shared across pieces") << movies(60, [](int i) { return ",\"year\":\"" + QByteArray::number(2000 + i % 4) + "\""; })
                                                    << true;
        // Two empty objects ahead of 20 movies make 22 records, and the list still counts as
        // readable.
        QTest::newRow("empty records") << "[{},{}," + movies(20).mid(1) << true;
        QTest::newRow("badly encoded name") << movies(30, [](int i) { return i == 17 ? QByteArray(",\"plot\":\"a\xff\xfe z\"") : QByteArray(); })
                                            << true;
        // A bare 7 ahead of record 20 puts an element that is not an object into the list.
        QTest::newRow("record that is not an object") << movies(30).replace("{\"num\":20,", "7,{\"num\":20,") << false;
        QTest::newRow("text after the list") << movies(30) + " x" << false;
        QTest::newRow("second list after the list") << movies(30) + movies(2) << false;
        // Closes the list after an empty object ahead of record 15, so the rest of the body trails
        // a finished list.
        QTest::newRow("list closed early") << movies(30).replace("{\"num\":15,", "{}],{\"num\":15,") << false;
        QTest::newRow("unclosed list") << movies(30).chopped(1) << false;
        // Dropping the last 40 bytes ends the body inside the final record.
        QTest::newRow("cut inside a record") << movies(30).chopped(40) << false;
        // Removes the closing quote of record 12's name, so that text runs on into the following
        // fields.
        QTest::newRow("unclosed text") << movies(30).replace("\"Pel\xc3\xad" "cula 12\"", "\"Pel\xc3\xad" "cula 12") << false;
        QTest::newRow("not a list") << QByteArray("{\"a\":" + movies(30) + "}") << false;
    }

    // The one-piece read is the reference, and every piece size must agree with it on success,
    // count and records. Requiring 20 records keeps the readable rows long enough that pieces of
    // 1, 5 and 40 bytes split many records.
    void piecesReadAsTheWholeAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, readable);
        const ListRead<RawVODStream> whole = readMovies(body, wholeAnswer);
        QCOMPARE(whole.ok, readable);
        if (readable)
            QVERIFY(whole.records.size() >= 20);
        for (const qsizetype piece : pieceSizes) {
            const ListRead<RawVODStream> pieces = readMovies(body, piece);
            QCOMPARE(pieces.ok, whole.ok);
            if (readable) // a list that fails may have announced a different count: its records are dropped anyway
                QCOMPARE(pieces.expected, whole.expected);
            QCOMPARE(pieces.records.size(), whole.records.size());
            // Compares one record at a time so that a failure names the index and the piece size.
            for (qsizetype i = 0; i < whole.records.size(); ++i) {
                if (!(pieces.records.at(i) == whole.records.at(i)))
                    QFAIL(qPrintable(QStringLiteral("record %1 differs with pieces of %2 bytes").arg(i).arg(piece)));
            }
        }
    }

    // With 16-byte pieces most records span several pieces. Genres alternate between an escaped
    // spelling of Drama and the plain texts G0 to G4, so every escaped value must survive the next
    // piece reusing the buffer.
    void sharedTextsKeepTheirValueFromPieceToPiece()
    {
        // Escaped texts are unescaped into the parser's buffer, which the next piece reuses.
        const QByteArray body
            = movies(50, [](int i) { return i % 2 ? QByteArray(",\"genre\":\"Dra\\u006da\"") : ",\"genre\":\"G" + QByteArray::number(i % 5) + "\""; });
        const ListRead<RawVODStream> read = readMovies(body, 16);
        QVERIFY(read.ok);
        QCOMPARE(read.records.size(), 50);
        for (qsizetype i = 0; i < read.records.size(); ++i)
            QCOMPARE(read.records.at(i).genre, i % 2 ? QStringLiteral("Drama") : QStringLiteral("G%1").arg(i % 5));
        // Within a piece, texts read in place are shared among the records.
        const ListRead<RawVODStream> whole = readMovies(body, wholeAnswer);
        QVERIFY(whole == read);
        // Records 2 and 44 both have category 2 (i % 3), and records 4 and 44 both carry genre G4
        // (44 % 5 = 4). Equal data pointers show that, within one piece, equal texts share their
        // characters.
        QCOMPARE(whole.records.at(2).categoryID->constData(), whole.records.at(44).categoryID->constData());
        QCOMPARE(whole.records.at(4).genre->constData(), whole.records.at(44).genre->constData());
    }

    void sharedTextsAreOneTextFromFirstPieceToLast()
    {
        // The repeated texts of a long answer take one block each, whether a record lies in the first piece or
        // the last, and whether the panel wrote them with escapes.
        const QByteArray body
            = movies(50, [](int i) { return i % 2 ? QByteArray(",\"genre\":\"Dra\\u006da\"") : QByteArray(",\"genre\":\"Acci\u00f3n\""); });
        const ListRead<RawVODStream> read = readMovies(body, 16);
        QVERIFY(read.ok);
        QVERIFY(read == readMovies(body, wholeAnswer));
        // Records 0 and 48 share category 0, 1 and 49 share mkv, 1 and 47 the escaped genre, and 0
        // and 46 the plain one. Equal pointers here show that sharing reaches across all the
        // 16-byte pieces, not only within one.
        QCOMPARE(read.records.at(0).categoryID->constData(), read.records.at(48).categoryID->constData());
        QCOMPARE(read.records.at(1).containerExtension->constData(), read.records.at(49).containerExtension->constData());
        QCOMPARE(read.records.at(1).genre, QStringLiteral("Drama"));
        QCOMPARE(read.records.at(1).genre->constData(), read.records.at(47).genre->constData());
        QCOMPARE(read.records.at(0).genre->constData(), read.records.at(46).genre->constData());
    }

    // Builds 40-entry live, series and category lists and checks every piece size against the
    // one-piece read for each reader. Live ids are numbers, series ids are texts and series
    // backdrops are arrays.
    void otherListsReadAsTheWholeAnswer()
    {
        QByteArray live = "[";
        QByteArray series = "[";
        for (int i = 0; i < 40; ++i) {
            const QByteArray n = QByteArray::number(i);
            live += QByteArray(i ? "," : "") + "{\"stream_id\":" + n + ",\"name\":\"C " + n + "\",\"category_id\":\"" + QByteArray::number(i % 4)
                + "\",\"epg_channel_id\":\"c" + n + ".es\",\"num\":" + n + "}";
            series += QByteArray(i ? "," : "") + "{\"series_id\":\"" + n + "\",\"name\":\"S " + n + "\",\"backdrop_path\":[\"http://b.example/" + n
                + ".jpg\"],\"genre\":\"Drama\",\"year\":\"2020\",\"cover\":\"http://c.example/" + n + ".jpg\"}";
        }
        live += "]";
        series += "]";
        const auto readLive = [](const QByteArray &body, qsizetype piece) {
            return readWith<RawLiveStream>(body, piece, XtreamResponses::readLiveStreams);
        };
        const auto readSeries = [](const QByteArray &body, qsizetype piece) {
            return readWith<RawSeries>(body, piece, XtreamResponses::readSeries);
        };
        const auto readCategories = [](const QByteArray &body, qsizetype piece) {
            return readWith<RawCategory>(body, piece, XtreamResponses::readCategories);
        };
        QByteArray categories = "[";
        for (int i = 0; i < 40; ++i)
            categories += QByteArray(i ? "," : "") + "{\"category_id\":\"" + QByteArray::number(i) + "\",\"category_name\":\"K\"}";
        categories += "]";
        for (const qsizetype piece : pieceSizes) {
            QVERIFY(readLive(live, piece) == readLive(live, wholeAnswer));
            QVERIFY(readSeries(series, piece) == readSeries(series, wholeAnswer));
            QVERIFY(readCategories(categories, piece) == readCategories(categories, wholeAnswer));
        }
        // The equalities above would also hold if both reads failed. This line confirms that a
        // 3-byte read really yields all 40 series.
        QCOMPARE(readSeries(series, 3).records.size(), 40);
    }

    // Adds one row for each matching answer file in every folder of the corpus directory, named
    // folder/file.
    void panelAnswersReadAsWhole_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(NABRIO_CORPUS_DIR "/xtream"));
        for (const QString &folder : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString &name : QDir(corpus.filePath(folder)).entryList({ QStringLiteral("get_*_streams.json"), QStringLiteral("get_series.json") }))
                QTest::newRow(qPrintable(folder + "/" + name)) << corpus.filePath(folder + "/" + name);
        }
    }

    // Live and movie files use their own readers, and any other matched file is read as a series
    // list.
    void panelAnswersReadAsWhole()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray body = file.readAll();
        for (const qsizetype piece : pieceSizes) {
            if (path.endsWith(QLatin1String("get_live_streams.json"))) {
                QVERIFY(readWith<RawLiveStream>(body, piece, XtreamResponses::readLiveStreams)
                    == readWith<RawLiveStream>(body, wholeAnswer, XtreamResponses::readLiveStreams));
            } else if (path.endsWith(QLatin1String("get_vod_streams.json"))) {
                QVERIFY(readMovies(body, piece) == readMovies(body, wholeAnswer));
            } else {
                QVERIFY(readWith<RawSeries>(body, piece, XtreamResponses::readSeries)
                    == readWith<RawSeries>(body, wholeAnswer, XtreamResponses::readSeries));
            }
        }
    }
};

QTEST_GUILESS_MAIN(XtreamListPiecesTest)
#include "tst_xtreamlistpieces.moc"
