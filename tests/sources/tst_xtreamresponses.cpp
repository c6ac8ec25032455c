/*
 * Checks how XtreamResponses turns loosely typed panel JSON into records: numbers sent as text,
 * flags in several spellings, addresses, names with defaults, escapes, guide times and nested
 * series answers. Helpers wrap the fields of one object in a one-element list or a user_info
 * object, then return what the reader produced, or nothing when the reader reports failure. Most
 * tests are data driven: a _data slot lists the rows, and the matching slot fetches each row and
 * compares one field. Default names depend on the current language, which initTestCase sets to
 * Spanish.
 */
#include "foundation/Localized.h"
#include "sources/XtreamResponses.h"

#include <QTest>
#include <QUuid>

namespace {

// One live stream read from `fields`, the inside of a JSON object.
std::optional<RawLiveStream> liveStream(const QByteArray &fields)
{
    std::optional<RawLiveStream> read;
    // The sink replaces `read` on each call, so with one object it ends holding that object. A
    // failed read returns nothing even if the sink already ran.
    const bool ok = XtreamResponses::readLiveStreams("[{" + fields + "}]", [&](RawLiveStream &&stream) { read = std::move(stream); });
    return ok ? read : std::nullopt;
}

// Same shape as liveStream, for one movie object; seriesEntry below does the same for series.
std::optional<RawVODStream> vodStream(const QByteArray &fields)
{
    std::optional<RawVODStream> read;
    const bool ok = XtreamResponses::readVODStreams("[{" + fields + "}]", [&](RawVODStream &&stream) { read = std::move(stream); });
    return ok ? read : std::nullopt;
}

std::optional<RawSeries> seriesEntry(const QByteArray &fields)
{
    std::optional<RawSeries> read;
    const bool ok = XtreamResponses::readSeries("[{" + fields + "}]", [&](RawSeries &&entry) { read = std::move(entry); });
    return ok ? read : std::nullopt;
}

// Wraps the fields in the user_info of an auth answer. qFatal ends the whole test run when the
// answer or its user info is missing, so only bodies that read may be passed here.
RawUserInfo userInfo(const QByteArray &fields)
{
    const auto answer = XtreamResponses::readAuthResponse("{\"user_info\":{" + fields + "}}");
    if (!answer || !answer->userInfo)
        qFatal("user_info not read");
    return *answer->userInfo;
}

// Returns an empty list on failure, so callers cannot tell a failed read from an empty list.
QList<RawCategory> categories(const QByteArray &body)
{
    QList<RawCategory> read;
    if (!XtreamResponses::readCategories(body, [&](RawCategory &&category) { read.append(std::move(category)); }))
        return {};
    return read;
}

// Builds a UTC date-time, the zone in which guide texts are expected to be read.
QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

} // namespace

class XtreamResponsesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Spanish is the language the default-name expectations below are written in.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    // Texts and numbers both give a whole number. Fractions drop toward zero, so -3.9 gives -3,
    // and exponents and a plus sign are accepted. Blanks, trailing letters, empty text,
    // non-numbers and values outside the signed 64-bit range give nothing.
    void readsWholeNumbersLoosely_data()
    {
        QTest::addColumn<QByteArray>("num");
        QTest::addColumn<std::optional<qint64>>("expected");
        const std::optional<qint64> none;
        QTest::newRow("text") << QByteArray("\"12\"") << std::optional<qint64>(12);
        QTest::newRow("number") << QByteArray("12") << std::optional<qint64>(12);
        QTest::newRow("fraction") << QByteArray("12.9") << std::optional<qint64>(12);
        QTest::newRow("fraction as text") << QByteArray("\"12.9\"") << std::optional<qint64>(12);
        QTest::newRow("negative fraction") << QByteArray("-3.9") << std::optional<qint64>(-3);
        QTest::newRow("whole as text with fraction") << QByteArray("\"12.0\"") << std::optional<qint64>(12);
        QTest::newRow("exponent as text") << QByteArray("\"1e3\"") << std::optional<qint64>(1000);
        QTest::newRow("plus sign") << QByteArray("\"+7\"") << std::optional<qint64>(7);
        QTest::newRow("beyond 32 bits") << QByteArray("\"5000000000\"") << std::optional<qint64>(5000000000LL);
        QTest::newRow("letters") << QByteArray("\"abc\"") << none;
        QTest::newRow("digits then letters") << QByteArray("\"12abc\"") << none;
        QTest::newRow("leading blank") << QByteArray("\" 12\"") << none;
        QTest::newRow("empty text") << QByteArray("\"\"") << none;
        QTest::newRow("boolean") << QByteArray("true") << none;
        QTest::newRow("array") << QByteArray("[1]") << none;
        QTest::newRow("object") << QByteArray("{\"a\":1}") << none;
        QTest::newRow("null") << QByteArray("null") << none;
        QTest::newRow("too large") << QByteArray("1e30") << none;
        QTest::newRow("too large as text") << QByteArray("\"1e30\"") << none;
        QTest::newRow("not a number") << QByteArray("\"nan\"") << none;
        QTest::newRow("infinity") << QByteArray("\"inf\"") << none;
        QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616") << none;
    }

    // For a row with no value, the stream must still read, with only its number left empty.
    void readsWholeNumbersLoosely()
    {
        QFETCH(QByteArray, num);
        QFETCH(std::optional<qint64>, expected);
        const auto stream = liveStream("\"stream_id\":1,\"num\":" + num);
        QVERIFY(stream);
        QCOMPARE(stream->number, expected);
    }

    // Identifiers become text. A whole number drops its .0, so 123.0 gives 123, while 1.5 stays
    // 1.5, and booleans give 1 and 0. Texts keep their blanks. A double cannot hold
    // 9007199254740993 exactly, and the 24-digit row keeps every digit, so the digits are taken as
    // sent. Missing, null and array values give a null QString.
    void readsIdentifiersAsText_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number") << QByteArray("\"stream_id\":123") << QStringLiteral("123");
        QTest::newRow("whole number with fraction") << QByteArray("\"stream_id\":123.0") << QStringLiteral("123");
        QTest::newRow("fraction") << QByteArray("\"stream_id\":1.5") << QStringLiteral("1.5");
        QTest::newRow("true") << QByteArray("\"stream_id\":true") << QStringLiteral("1");
        QTest::newRow("false") << QByteArray("\"stream_id\":false") << QStringLiteral("0");
        QTest::newRow("text kept as sent") << QByteArray("\"stream_id\":\" 77 \"") << QStringLiteral(" 77 ");
        QTest::newRow("negative") << QByteArray("\"stream_id\":-5") << QStringLiteral("-5");
        QTest::newRow("beyond 32 bits") << QByteArray("\"stream_id\":9007199254740993") << QStringLiteral("9007199254740993");
        QTest::newRow("beyond 64 bits keeps every digit")
            << QByteArray("\"stream_id\":123456789012345678901234") << QStringLiteral("123456789012345678901234");
        QTest::newRow("missing") << QByteArray("\"name\":\"x\"") << QString();
        QTest::newRow("null") << QByteArray("\"stream_id\":null") << QString();
        QTest::newRow("array") << QByteArray("\"stream_id\":[1]") << QString();
    }

    // The missing, null and array rows must still read a stream; only its id stays empty.
    void readsIdentifiersAsText()
    {
        QFETCH(QByteArray, fields);
        QFETCH(QString, expected);
        const auto stream = liveStream(fields);
        QVERIFY(stream);
        QCOMPARE(stream->streamID, expected);
    }

    // Flags accept true, 1 as a number or as text, and true, yes or si in any case, including the
    // accented rows. Anything else is false, including text with a leading blank, a fraction or a
    // missing key.
    void readsFlagsLoosely_data()
    {
        QTest::addColumn<QByteArray>("auth");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("\"auth\":true") << true;
        QTest::newRow("one") << QByteArray("\"auth\":1") << true;
        QTest::newRow("text one") << QByteArray("\"auth\":\"1\"") << true;
        QTest::newRow("TRUE") << QByteArray("\"auth\":\"TRUE\"") << true;
        QTest::newRow("Yes") << QByteArray("\"auth\":\"Yes\"") << true;
        QTest::newRow("si") << QByteArray("\"auth\":\"si\"") << true;
        QTest::newRow("Sí") << QByteArray("\"auth\":\"S\xc3\xad\"") << true;
        QTest::newRow("SÍ") << QByteArray("\"auth\":\"S\xc3\x8d\"") << true;
        QTest::newRow("no") << QByteArray("\"auth\":\"no\"") << false;
        QTest::newRow("zero") << QByteArray("\"auth\":0") << false;
        QTest::newRow("empty text") << QByteArray("\"auth\":\"\"") << false;
        QTest::newRow("text with blanks") << QByteArray("\"auth\":\" 1\"") << false;
        QTest::newRow("fraction") << QByteArray("\"auth\":0.5") << false;
        QTest::newRow("missing") << QByteArray("\"status\":\"Active\"") << false;
    }

    void readsFlagsLoosely()
    {
        QFETCH(QByteArray, auth);
        QFETCH(bool, expected);
        QCOMPARE(userInfo(auth).auth, expected);
    }

    // Expiry is seconds since the epoch, sent as a number or as text. Null, zero, negative values,
    // unreadable text and values too large for a date give no expiry.
    void readsAccountExpiry_data()
    {
        QTest::addColumn<QByteArray>("expDate");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        const std::optional<QDateTime> when = QDateTime::fromSecsSinceEpoch(1782972755, Qt::UTC);
        const std::optional<QDateTime> none;
        QTest::newRow("number") << QByteArray("1782972755") << when;
        QTest::newRow("text") << QByteArray("\"1782972755\"") << when;
        QTest::newRow("null") << QByteArray("null") << none;
        QTest::newRow("zero") << QByteArray("0") << none;
        QTest::newRow("zero as text") << QByteArray("\"0\"") << none;
        QTest::newRow("empty text") << QByteArray("\"\"") << none;
        QTest::newRow("negative") << QByteArray("-5") << none;
        QTest::newRow("unreadable") << QByteArray("\"never\"") << none;
        QTest::newRow("beyond any date") << QByteArray("1e300") << none;
    }

    void readsAccountExpiry()
    {
        QFETCH(QByteArray, expDate);
        QFETCH(std::optional<QDateTime>, expected);
        QCOMPARE(userInfo("\"exp_date\":" + expDate).expDate, expected);
    }

    // active_cons sent as text gives 3, a missing maximum gives 0 rather than nothing, is_trial
    // "1" counts as true, and a missing status stays empty.
    void readsAccountCountersAndFormats()
    {
        const RawUserInfo info = userInfo("\"active_cons\":\"3\",\"is_trial\":\"1\",\"allowed_output_formats\":[\"m3u8\",\"ts\"]");
        QCOMPARE(info.activeConnections, 3);
        QCOMPARE(info.maxConnections, 0);
        QVERIFY(info.isTrial);
        QCOMPARE(info.allowedFormats, QStringList({ "m3u8", "ts" }));
        QVERIFY(!info.status);

        // One element that is not text empties the whole format list, and a single text in place
        // of a list also gives no formats.
        QCOMPARE(userInfo("\"allowed_output_formats\":[\"ts\",1]").allowedFormats, QStringList());
        QCOMPARE(userInfo("\"allowed_output_formats\":\"ts\"").allowedFormats, QStringList());
    }

    // A user_info that is an array, null or missing leaves the answer readable but without user
    // info. A top level that is not an object, or not JSON at all, fails the answer.
    void userInfoThatIsNotAnObjectIsAbsent()
    {
        for (const QByteArray body : { QByteArray("{\"user_info\":[]}"), QByteArray("{\"user_info\":null}"), QByteArray("{}") }) {
            const auto answer = XtreamResponses::readAuthResponse(body);
            QVERIFY2(answer, body.constData());
            QVERIFY2(!answer->userInfo, body.constData());
        }
        QVERIFY(!XtreamResponses::readAuthResponse("[]"));
        QVERIFY(!XtreamResponses::readAuthResponse("<html>Error</html>"));
    }

    // Addresses are trimmed, including an escaped newline, and inner spaces and bars are
    // percent-encoded. A text without a scheme is kept as a relative address. Empty, blank, null
    // and array values give none.
    void readsAddresses_data()
    {
        QTest::addColumn<QByteArray>("icon");
        QTest::addColumn<std::optional<QUrl>>("expected");
        const std::optional<QUrl> none;
        QTest::newRow("plain") << QByteArray("\"http://x.example/a.png\"") << std::optional<QUrl>(QUrl("http://x.example/a.png"));
        QTest::newRow("inner space and blanks around")
            << QByteArray("\"  http://x.example/a b.png \\n\"") << std::optional<QUrl>(QUrl("http://x.example/a%20b.png"));
        QTest::newRow("no scheme") << QByteArray("\"logos/a.png\"") << std::optional<QUrl>(QUrl("logos/a.png"));
        QTest::newRow("bar encoded") << QByteArray("\"http://x.example/a|b.png\"")
                                     << std::optional<QUrl>(QUrl("http://x.example/a%7Cb.png"));
        QTest::newRow("empty") << QByteArray("\"\"") << none;
        QTest::newRow("blank") << QByteArray("\"   \"") << none;
        QTest::newRow("null") << QByteArray("null") << none;
        QTest::newRow("array") << QByteArray("[\"http://x.example/a.png\"]") << none;
    }

    void readsAddresses()
    {
        QFETCH(QByteArray, icon);
        QFETCH(std::optional<QUrl>, expected);
        const auto stream = liveStream("\"stream_id\":1,\"stream_icon\":" + icon);
        QVERIFY(stream);
        QCOMPARE(urlOf(stream->icon), expected);
    }

    // backdrop_path takes the first element that, once trimmed, is an http or https address,
    // skipping empty texts and other schemes. A single text counts only with one of those schemes.
    // One element that is not text gives none, even with a web address after it.
    void readsFirstWebAddress_data()
    {
        QTest::addColumn<QByteArray>("backdrop");
        QTest::addColumn<std::optional<QUrl>>("expected");
        const std::optional<QUrl> none;
        QTest::newRow("second of an array") << QByteArray("[\"\", \" http://x.example/b.jpg \"]")
                                            << std::optional<QUrl>(QUrl("http://x.example/b.jpg"));
        QTest::newRow("skips other schemes") << QByteArray("[\"ftp://x.example/a.jpg\", \"https://x.example/c.jpg\"]")
                                             << std::optional<QUrl>(QUrl("https://x.example/c.jpg"));
        QTest::newRow("single text") << QByteArray("\"https://x.example/d.jpg\"") << std::optional<QUrl>(QUrl("https://x.example/d.jpg"));
        QTest::newRow("single text of another scheme") << QByteArray("\"ftp://x.example/a.jpg\"") << none;
        QTest::newRow("single text without scheme") << QByteArray("\"x.example/a.jpg\"") << none;
        QTest::newRow("empty array") << QByteArray("[]") << none;
        QTest::newRow("array with a number") << QByteArray("[1, \"http://x.example/a.jpg\"]") << none;
        QTest::newRow("null") << QByteArray("null") << none;
    }

    void readsFirstWebAddress()
    {
        QFETCH(QByteArray, backdrop);
        QFETCH(std::optional<QUrl>, expected);
        const auto entry = seriesEntry("\"series_id\":1,\"backdrop_path\":" + backdrop);
        QVERIFY(entry);
        QCOMPARE(urlOf(entry->backdrop), expected);
    }

    // Missing, null or non-text names fall back to a Spanish default that differs for each kind of
    // record. Present names are trimmed of escaped newlines and tabs too. A numeric category id 7
    // is read as the text 7.
    void appliesNameDefaultsAndTrims()
    {
        QCOMPARE(liveStream("\"stream_id\":1")->name, QStringLiteral("Canal"));
        QCOMPARE(liveStream("\"stream_id\":1,\"name\":\" \\n BBC One \\t\"")->name, QStringLiteral("BBC One"));
        QCOMPARE(vodStream("\"stream_id\":1,\"name\":null")->name, QStringLiteral("Película"));
        QCOMPARE(seriesEntry("\"series_id\":1,\"name\":[]")->name, QStringLiteral("Serie"));

        const QList<RawCategory> read = categories("[{\"category_id\":7},{\"category_id\":\"8\",\"category_name\":\"  News \\n\"}]");
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0), (RawCategory { "7", "Sin nombre" }));
        QCOMPARE(read.at(1), (RawCategory { "8", "News" }));
    }

    // Names are trimmed as QString::trimmed trims them, whatever blanks, marks or broken bytes they hold.
    void trimsNamesAsTextDoes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("ascii blanks") << QByteArray("   Canal 1 HD  ");
        QTest::newRow("no-break and ideographic spaces") << QByteArray("\xC2\xA0Canal\xE3\x80\x80");
        QTest::newRow("em space inside and after") << QByteArray("La\xE2\x80\x83" "1\xE2\x80\x83");
        QTest::newRow("mark after a blank") << QByteArray(" \xEF\xBB\xBFCanal");
        QTest::newRow("leading mark") << QByteArray("\xEF\xBB\xBF Canal ");
        QTest::newRow("blanks only") << QByteArray(" \xC2\xA0 ");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("broken byte at the end") << QByteArray(" Espa\xF1");
        QTest::newRow("astral") << QByteArray("\xF0\x9F\x8E\xAC Cine ");
    }

    // The expected value comes from QString::trimmed itself, so the readers must agree with it on
    // every row, including rows whose first character is not a blank. Each row is checked on all
    // three record kinds.
    void trimsNamesAsTextDoes()
    {
        QFETCH(QByteArray, name);
        const QString expected = QString::fromUtf8(name).trimmed();
        const QByteArray quoted = "\"name\":\"" + name + "\"";
        QCOMPARE(liveStream("\"stream_id\":1," + quoted)->name.toString(), expected);
        QCOMPARE(vodStream("\"stream_id\":1," + quoted)->name.toString(), expected);
        QCOMPARE(seriesEntry("\"series_id\":1," + quoted)->name.toString(), expected);
    }

    // The default name is fixed when the category is read, so it stays English after the language
    // returns to Spanish. Restoring Spanish before QCOMPARE keeps it in place for later tests,
    // because a failed compare leaves the slot at once.
    void defaultNamesFollowTheLanguage()
    {
        Localized::setCurrent(AppLanguage::english);
        const QString english = L("Sin nombre");
        const QList<RawCategory> read = categories("[{\"category_id\":7}]");
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(read.value(0).name, english);
    }

    // year wins over releaseDate. Without a year, or with a null one, releaseDate is taken whole,
    // so a full date can end up as the year.
    void prefersYearOverReleaseDate()
    {
        QCOMPARE(vodStream("\"stream_id\":1,\"releaseDate\":\"2001-06-02\",\"year\":2001")->year, QStringLiteral("2001"));
        QCOMPARE(vodStream("\"stream_id\":1,\"releaseDate\":\"2001-06-02\"")->year, QStringLiteral("2001-06-02"));
        QCOMPARE(vodStream("\"stream_id\":1,\"year\":null,\"releaseDate\":\"2001\"")->year, QStringLiteral("2001"));
    }

    void readsEscapedTextsAndKeys()
    {
        const auto stream = liveStream("\"stream_id\":1,\"na\\u006de\":\"Tom \\\"Jr\\\" \\u00c9\\\\ \\ud83c\\udfac\","
                                       "\"stream_icon\":\"http:\\/\\/x.example\\/a.png\"");
        QVERIFY(stream);
        QCOMPARE(stream->name, QStringLiteral("Tom \"Jr\" É\\ 🎬"));
        QCOMPARE(urlOf(stream->icon), std::optional<QUrl>(QUrl("http://x.example/a.png")));
    }

    void aLaterDuplicateKeyWins()
    {
        QCOMPARE(liveStream("\"stream_id\":1,\"name\":\"First\",\"name\":\"Second\"")->name, QStringLiteral("Second"));
    }

    // Comparing against a default RawVODStream with only the expected fields set checks that
    // nothing else was filled. Text numbers convert, a numeric category becomes text, an empty
    // plot stays an empty text rather than absent, and the unknown nested object is skipped.
    void readsMovieFieldsLoosely()
    {
        const auto movie = vodStream("\"num\":\"4\",\"name\":\"Matrix\",\"stream_id\":\"456\",\"stream_icon\":\"http://x.example/m.jpg\","
                                     "\"rating\":\"8.7\",\"added\":\"1609459200\",\"category_id\":10,\"container_extension\":\"mkv\","
                                     "\"plot\":\"\",\"genre\":\"Action\",\"unknown\":{\"deep\":[1,2,{\"x\":null}]}");
        QVERIFY(movie);
        RawVODStream expected;
        expected.streamID = "456";
        expected.name = "Matrix";
        expected.icon = AddressText::of(QUrl("http://x.example/m.jpg"));
        expected.categoryID = "10";
        expected.containerExtension = "mkv";
        expected.number = 4;
        expected.rating = 8.7;
        expected.plot = QString("");
        expected.genre = "Action";
        expected.added = 1609459200.0;
        QCOMPARE(*movie, expected);
    }

    // The sink runs as records are read. The first list hands over stream 1 before failing on the
    // text element, so visited ends at 1. An object in place of a list and an empty list visit
    // nothing, and only the empty list succeeds.
    void oneElementThatIsNotAnObjectFailsTheList()
    {
        int visited = 0;
        QVERIFY(!XtreamResponses::readLiveStreams("[{\"stream_id\":1},\"oops\",{\"stream_id\":2}]", [&](RawLiveStream &&) { ++visited; }));
        QVERIFY(!XtreamResponses::readLiveStreams("{\"stream_id\":1}", [&](RawLiveStream &&) { ++visited; }));
        QVERIFY(XtreamResponses::readLiveStreams("[]", [&](RawLiveStream &&) { ++visited; }));
        QCOMPARE(visited, 1);
    }

    // Every row must fail: text that is not JSON, an empty body, a body cut off mid-value,
    // trailing text after the list, or two values.
    void rejectsBodiesThatAreNotJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("html page") << QByteArray("<html><body>Error 500</body></html>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << QByteArray("[{\"stream_id\":1},{\"stream_id\":");
        QTest::newRow("trailing garbage") << QByteArray("[{\"stream_id\":1}] <br>");
        QTest::newRow("two values") << QByteArray("[] []");
    }

    void rejectsBodiesThatAreNotJson()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!XtreamResponses::readLiveStreams(body, [](RawLiveStream &&) {}));
    }

    // A bad byte inside a name becomes U+FFFD, and the list and its other records still read.
    void badlyEncodedTextDoesNotCostTheList()
    {
        QList<RawLiveStream> read;
        const QByteArray body = "[{\"stream_id\":1,\"name\":\"Canal Espa\xf1"
                                "a\"},{\"stream_id\":2,\"name\":\"Otro\"}]";
        QVERIFY(XtreamResponses::readLiveStreams(body, [&](RawLiveStream &&stream) { read.append(std::move(stream)); }));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).name, QStringLiteral("Canal Espa\uFFFDa"));
        QCOMPARE(read.at(1).name, QStringLiteral("Otro"));
    }

    // Panels written in PHP sometimes put a UTF-8 byte order mark before their answer.
    void readsAnswersThatBeginWithAByteOrderMark()
    {
        // A full three-byte mark is skipped before both a list and an auth answer.
        QCOMPARE(categories("\xEF\xBB\xBF[{\"category_id\":\"1\",\"category_name\":\"A\"}]").size(), 1);
        const auto answer = XtreamResponses::readAuthResponse("\xEF\xBB\xBF{\"user_info\":{\"auth\":1,\"status\":\"Active\"}}");
        QVERIFY(answer && answer->userInfo);
        QCOMPARE(answer->userInfo->status, std::optional<QString>(QStringLiteral("Active")));
        // Only the first two bytes of the mark: the answer is rejected rather than read.
        QVERIFY(!XtreamResponses::readAuthResponse("\xEF\xBB{\"user_info\":{}}"));
    }

    // Blanks and CRLF before and after the list are skipped.
    void toleratesBlanksAroundTheAnswer() { QCOMPARE(categories(" \n [{\"category_id\":\"1\",\"category_name\":\"A\"}] \r\n").size(), 1); }

    // Episodes come either as an object keyed by season text or as a list of lists, and both forms
    // must give the same map with keys 1 and 2. An episode_num sent as the text "2" reads as 2.
    void readsEpisodesKeyedBySeasonOrAsArrays()
    {
        const QByteArray episodes1 = "[{\"id\":\"11\",\"episode_num\":1},{\"id\":\"12\",\"episode_num\":\"2\"}]";
        const QByteArray episodes2 = "[{\"id\":\"21\",\"episode_num\":1,\"season\":2}]";
        const auto keyed = XtreamResponses::readSeriesInfo("{\"episodes\":{\"1\":" + episodes1 + ",\"2\":" + episodes2 + "}}");
        const auto listed = XtreamResponses::readSeriesInfo("{\"episodes\":[" + episodes1 + "," + episodes2 + "]}");
        QVERIFY(keyed);
        QVERIFY(listed);
        QCOMPARE(keyed->episodes.keys(), QStringList({ "1", "2" }));
        QCOMPARE(keyed->episodes.value("1").size(), 2);
        QCOMPARE(keyed->episodes.value("1").at(1).episodeNumber, 2);
        QCOMPARE(keyed->episodes, listed->episodes);
    }

    // One element that is not an object, in any season, empties all episodes, while info and
    // seasons are still read. Null, text, lists of non-objects and an empty list all give no
    // episodes, and info sent as a list gives no info.
    void unreadableEpisodesGiveNoEpisodesButKeepTheRest()
    {
        const auto empty = XtreamResponses::readSeriesInfo("{\"episodes\":{}}");
        QVERIFY(empty);
        QVERIFY(empty->episodes.isEmpty());

        const auto spoiled
            = XtreamResponses::readSeriesInfo("{\"episodes\":{\"1\":[{\"id\":\"1\"}],\"2\":[\"not an episode\"]},\"info\":{\"plot\":\"P\"},"
                                              "\"seasons\":[{\"season_number\":1,\"name\":\"Uno\"}]}");
        QVERIFY(spoiled);
        QVERIFY(spoiled->episodes.isEmpty());
        QVERIFY(spoiled->info);
        QCOMPARE(spoiled->info->plot, QStringLiteral("P"));
        QCOMPARE(spoiled->seasonNames.value(1), QStringLiteral("Uno"));

        for (const QByteArray shape : { QByteArray("null"), QByteArray("\"none\""), QByteArray("[[1]]"), QByteArray("[]") }) {
            const auto read = XtreamResponses::readSeriesInfo("{\"episodes\":" + shape + ",\"info\":[]}");
            QVERIFY2(read, shape.constData());
            QVERIFY2(read->episodes.isEmpty(), shape.constData());
            QVERIFY2(!read->info, shape.constData());
        }
    }

    // Season names map season number to name. A blank name gets the default, Temporada plus the
    // number. An entry without season_number is dropped, a number sent as text counts, and for a
    // repeated number the later entry wins.
    void readsSeasonNames()
    {
        const auto read = XtreamResponses::readSeriesInfo(
            "{\"seasons\":[{\"season_number\":2,\"name\":\"  \"},{\"name\":\"Sin número\"},{\"season_number\":\"3\"},"
            "{\"season_number\":4,\"name\":\" Cuarta \"},{\"season_number\":4,\"name\":\"Otra cuarta\"}]}");
        QVERIFY(read);
        const QMap<qint64, QString> expected { { 2, "Temporada 2" }, { 3, "Temporada 3" }, { 4, "Otra cuarta" } };
        QCOMPARE(read->seasonNames, expected);
    }

    // Episode ids become text, titles are trimmed, a season sent as text is read as a number, and
    // a missing extension defaults to mp4. Still, duration and plot come from the nested info
    // object, which gives nothing when missing or when it is a list. A missing episode_num gives
    // 0, and a missing title gives an empty text.
    void readsEpisodeFields()
    {
        const auto read = XtreamResponses::readSeriesInfo(
            "{\"episodes\":{\"1\":[{\"id\":5,\"title\":\"  Pilot \",\"episode_num\":\"1\",\"season\":\"1\"},"
            "{\"id\":6,\"episode_num\":2,\"info\":{\"cover_big\":\"http://x.example/s.jpg\",\"duration_secs\":\"649\",\"plot\":\"P\"},"
            "\"container_extension\":\"mkv\"},"
            "{\"id\":7,\"info\":[]}]}}");
        QVERIFY(read);
        const QList<RawEpisode> episodes = read->episodes.value("1");
        QCOMPARE(episodes.size(), 3);
        QCOMPARE(episodes.at(0).id, QStringLiteral("5"));
        QCOMPARE(episodes.at(0).title, QStringLiteral("Pilot"));
        QCOMPARE(episodes.at(0).season, std::optional<qint64>(1));
        QCOMPARE(episodes.at(0).containerExtension, QStringLiteral("mp4"));
        QVERIFY(!episodes.at(0).plot);
        QVERIFY(!episodes.at(0).durationSeconds);
        QVERIFY(!episodes.at(0).still);
        QCOMPARE(urlOf(episodes.at(1).still), std::optional<QUrl>(QUrl("http://x.example/s.jpg")));
        QCOMPARE(episodes.at(1).durationSeconds, std::optional<double>(649));
        QCOMPARE(episodes.at(1).plot, std::optional<QString>("P"));
        QCOMPARE(episodes.at(1).containerExtension, QStringLiteral("mkv"));
        QCOMPARE(episodes.at(2).episodeNumber, 0);
        QCOMPARE(episodes.at(2).title, QString());
    }

    // A nonzero start_timestamp, as a number or as text, is used over the start text, while zero
    // falls back to the text. The text is read in UTC and only in the year-month-day
    // hour:minute:second form. Other forms, ISO with a T, and impossible dates give no start.
    void readsGuideTimes_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<std::optional<QDateTime>>("start");
        const std::optional<QDateTime> none;
        QTest::newRow("timestamp") << QByteArray("\"start_timestamp\":1735020000,\"start\":\"1999-01-01 00:00:00\"")
                                   << std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(1735020000, Qt::UTC));
        QTest::newRow("timestamp as text") << QByteArray("\"start_timestamp\":\"1735020000\"")
                                           << std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(1735020000, Qt::UTC));
        QTest::newRow("zero timestamp falls back to text")
            << QByteArray("\"start_timestamp\":0,\"start\":\"2022-08-15 07:00:00\"") << std::optional<QDateTime>(utc(2022, 8, 15, 7, 0));
        QTest::newRow("zero text timestamp falls back to text") << QByteArray("\"start_timestamp\":\"0\",\"start\":\"2022-08-15 07:00:00\"")
                                                                << std::optional<QDateTime>(utc(2022, 8, 15, 7, 0));
        QTest::newRow("text read in UTC") << QByteArray("\"start\":\"2024-03-31 02:30:00\"")
                                          << std::optional<QDateTime>(utc(2024, 3, 31, 2, 30));
        QTest::newRow("other form") << QByteArray("\"start\":\"15/08/2022 07:00\"") << none;
        QTest::newRow("ISO form") << QByteArray("\"start\":\"2022-08-15T07:00:00\"") << none;
        QTest::newRow("impossible date") << QByteArray("\"start\":\"2022-02-30 07:00:00\"") << none;
        QTest::newRow("missing") << QByteArray("\"title\":\"x\"") << none;
    }

    void readsGuideTimes()
    {
        QFETCH(QByteArray, fields);
        QFETCH(std::optional<QDateTime>, start);
        const auto read = XtreamResponses::readEPG("{\"epg_listings\":[{" + fields + "}]}");
        QVERIFY(read);
        QCOMPARE(read->listings.size(), 1);
        QCOMPARE(read->listings.at(0).start, start);
    }

    // Entries without an id each get a fresh UUID, distinct between the two entries here. A
    // numeric id becomes text, and missing title and details become empty texts.
    void guideEntryWithoutIdGetsAFreshOne()
    {
        const auto read = XtreamResponses::readEPG("{\"epg_listings\":[{\"title\":\"A\"},{\"title\":\"B\"},{\"id\":9}]}");
        QVERIFY(read);
        QCOMPARE(read->listings.size(), 3);
        QVERIFY(!QUuid::fromString(read->listings.at(0).id).isNull());
        QVERIFY(read->listings.at(0).id != read->listings.at(1).id);
        QCOMPARE(read->listings.at(2).id, QStringLiteral("9"));
        QCOMPARE(read->listings.at(2).title, QString());
        QCOMPARE(read->listings.at(2).details, QString());
    }

    // An epg_listings that is an object, null, or a list holding an element that is not an object
    // gives an empty guide, while the answer itself still reads.
    void guideListThatIsNotAListIsEmpty()
    {
        for (const QByteArray listings : { QByteArray("{}"), QByteArray("null"), QByteArray("[{\"id\":1},2]") }) {
            const auto read = XtreamResponses::readEPG("{\"epg_listings\":" + listings + "}");
            QVERIFY2(read, listings.constData());
            QVERIFY2(read->listings.isEmpty(), listings.constData());
        }
    }

    // cover_big gives the cover, description the plot, and a numeric releasedate the year as text.
    // A zero duration is kept as 0, unlike a zero expiry. An empty backdrop list and movie_data
    // sent as a list give nothing.
    void readsMovieInfo()
    {
        const auto read = XtreamResponses::readVODInfo(
            "{\"info\":{\"cover_big\":\"http://x.example/big.jpg\",\"description\":\"D\",\"releasedate\":2019,"
            "\"backdrop_path\":[],\"rating\":\"7.9\",\"duration_secs\":0},\"movie_data\":[]}");
        QVERIFY(read);
        QVERIFY(read->info);
        QVERIFY(!read->movieData);
        QCOMPARE(urlOf(read->info->cover), std::optional<QUrl>(QUrl("http://x.example/big.jpg")));
        QCOMPARE(read->info->plot, std::optional<QString>("D"));
        QCOMPARE(read->info->year, std::optional<QString>("2019"));
        QCOMPARE(read->info->rating, std::optional<double>(7.9));
        QCOMPARE(read->info->durationSeconds, std::optional<double>(0));
        QVERIFY(!read->info->backdrop);
        QVERIFY(!read->info->name);
    }
};

QTEST_GUILESS_MAIN(XtreamResponsesTest)
#include "tst_xtreamresponses.moc"
