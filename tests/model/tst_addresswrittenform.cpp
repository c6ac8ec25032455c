/*
 * Cross-checks AddressText::isWrittenForm, which works on bytes, against the UTF-16 path of
 * readQuickly followed by a byte comparison. Each case list runs forward, reversed and forward
 * again, so every text is judged after different predecessors. Prefixes, ports, escapes, case,
 * hosts and non-ASCII bytes are covered, along with a seeded run of 20000 mixed texts and a run on
 * a second thread after the main thread has met the same server. Any text judged kept is also
 * confirmed to come back unchanged from QUrl in both parsing modes.
 */
#include "model/AddressText.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>

// Whether an address's text can be kept as it stands is answered from the servers already met and a
// scan of the rest; the answers must be those the UTF-16 reader gives for the same characters.
class AddressWrittenFormTest : public QObject
{
    Q_OBJECT

    // What the UTF-16 reader says: the text kept as it stands. Bytes beyond ASCII are never kept.
    static bool keptByTheUtf16Reader(const QByteArray &text)
    {
        // Non-ASCII bytes are refused up front: fromLatin1 would read each byte as a separate
        // character rather than as UTF-8, so the UTF-16 reader would be judging different
        // characters.
        if (std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x80; }))
            return false;
        const std::optional<AddressText> quick = AddressText::readQuickly(QString::fromLatin1(text));
        // A text counts as kept only if the quick reader accepts it and its encoded bytes equal
        // the input, so nothing may be rewritten.
        return quick && quick->encoded() == text;
    }

    static void compareInOrder(const QList<QByteArray> &texts)
    {
        for (const QByteArray &text : texts) {
            const bool kept = AddressText::isWrittenForm(text);
            // The failing text is percent-encoded in the message so that NUL and control bytes
            // stay visible in the log.
            if (kept != keptByTheUtf16Reader(text))
                QFAIL(("different answer for \"" + text.toPercentEncoding() + "\"").constData());
            if (kept) {
                // This ties a kept answer directly to Qt: both tolerant and strict QUrl must write
                // the bytes back unchanged.
                QCOMPARE(QUrl(QString::fromLatin1(text)).toEncoded(), text);
                QCOMPARE(QUrl(QString::fromLatin1(text), QUrl::StrictMode).toEncoded(), text);
            }
        }
    }

private Q_SLOTS:
    void answersAsTheUtf16Reader_data()
    {
        QTest::addColumn<QList<QByteArray>>("texts");
        QTest::newRow("server whose text begins another's")
            << QList<QByteArray> { "http://a.example/x", "http://a.example.org/x", "http://a.exampl/x", "http://a.example:80/x",
                   "http://a.example8/x", "http://a.example", "http://a.example_/x", "http://a.example.", "http://a.example/" };
        // These follow "h.example:8080" with a leading-zero port, an out-of-range port, an empty
        // port, a trailing letter, a second port and port 0.
        QTest::newRow("ports") << QList<QByteArray> { "http://h.example:8080/live/1.ts", "http://h.example:80/x", "http://h.example:080/x",
            "http://h.example:65536/x", "http://h.example:65535", "http://h.example:/x", "http://h.example:8080X/x",
            "http://h.example:8080:80/x", "http://h.example:8080/live/2.ts", "http://h.example:0/x" };
        QTest::newRow("question marks and hashes")
            << QList<QByteArray> { "http://h.example?x", "http://h.example#f", "http://h.example/a?b?c#d?e", "http://h.example/a#b#c",
                   "http://h.example#", "http://h.example?", "http://h.example/?#?", "http://h.example##" };
        QTest::newRow("percent signs") << QList<QByteArray> { "http://h.example/%2F", "http://h.example/%2f", "http://h.example/%41",
            "http://h.example/%", "http://h.example/%2", "http://h.example/%ZZ", "http://h.example/%C3%A9?q=%E2%98%85#%23",
            "http://h.example/a%", "http://h.example/%7E", "http://h.example/%7F", "http://h.example/%20%25" };
        // Every row here contains a byte of 0x80 or above except the first, so only that first row
        // can be kept.
        QTest::newRow("beyond ASCII") << QList<QByteArray> { "http://h.example/a",
            "http://h.example/contrase\xC3\xB1"
            "a",
            "http://b\xC3\xBC"
            "cher.example/x",
            "http://h.example/\xE2\x98\x85", "http://h.example\xC3\xB1/x", "http://h.example#\xC3\xB1", "http\xC3\xB1://h.example/x",
            "http://h.example/0123456789abcdef\xC3\xB1" };
        QTest::newRow("upper case") << QList<QByteArray> { "http://h.example/x", "HTTP://h.example/x", "http://H.example/x",
            "Http://h.example/x", "http://h.example/X", "http://h.Example/x", "HTTP://H.EXAMPLE" };
        QTest::newRow("IPv4 and IPv6 hosts") << QList<QByteArray> { "http://192.168.1.20:8080/x", "http://192.168.1.256/x",
            "http://127.1/x", "http://1.2.3.4.5/x", "http://[::1]:80/x", "http://[::1]/x", "http://[::1]", "http://192.168.1.20:8080/y",
            "http://01.2.3.4/x", "http://1.2.3.4a/x", "http://1a.2.3.4/x" };
        QTest::newRow("user information") << QList<QByteArray> { "http://h.example/x", "http://u:p@h.example/x", "http://u@h.example/x",
            "http://@h.example/x", "http://h.example@u/x", "http://h.example/@x" };
        // The NUL row is built with an explicit length of 20 so the NUL and the b after it stay
        // part of the text.
        QTest::newRow("no address") << QList<QByteArray> { "", "http:", "http:/", "http://", "http:///x", "mailto:a@b.example",
            "relative/x", "//h.example/x", "1http://h.example/x", "a+b-c.d://h.example/x", "http://h.example/a b", "http://h.example/a|b",
            QByteArray("http://h.example/a\0b", 20), "http://h.example/a\tb", "http://-h.example/x", "http://h-.example/x",
            "http://h..example/x", "http://xn--bcher-kva.example/x", "http://ab--c.example/x" };
        // The host is 60 + 1 + 60 + 8 = 129 characters long, and the same server then appears with
        // another path, a suffix on the host and a space.
        const QByteArray longHost = QByteArray(60, 'a') + '.' + QByteArray(60, 'b') + ".example";
        QTest::newRow("server longer than those remembered") << QList<QByteArray> { "http://" + longHost + "/x",
            "http://" + longHost + "/y", "http://" + longHost + "X/y", "http://" + longHost + "/y z" };
        QList<QByteArray> manyServers;
        for (int round = 0; round < 3; ++round) {
            for (int server = 0; server < 7; ++server) {
                const QByteArray origin = "http://s" + QByteArray::number(server) + ".example:8" + QByteArray::number(server);
                manyServers << origin + "/live/" + QByteArray::number(round) + ".ts" << origin + "0/x" << origin + "/a b";
            }
        }
        QTest::newRow("more servers than those remembered") << manyServers;
    }

    void answersAsTheUtf16Reader()
    {
        QFETCH(QList<QByteArray>, texts);
        compareInOrder(texts);
        QList<QByteArray> reversed = texts;
        std::reverse(reversed.begin(), reversed.end());
        compareInOrder(reversed);
        compareInOrder(texts);
    }

    void answersAsTheUtf16ReaderOnGeneratedTexts()
    {
        // Servers that begin one another, then runs of characters Qt keeps, rewrites or escapes.
        const QList<QByteArray> servers { "http://h.example", "http://h.example.org", "http://h.example:8080", "https://h.example:80",
            "http://10.0.0.1:81", "http://H.example", "http://u@h.example", "rtmp://h.example" };
        const QList<QByteArray> pieces { "/", "a", "Z", "9", "-", ".", "_", "~", "!", "$", "&", "'", "(", ")", "*", "+", ",", ";", "=", ":",
            "@", "?", "#", "%", "%2F", "%2f", "%41", "%C3", " ", "|", "\"", "\xC3\xB1", "[", "]", "\\", "^", "`", "{", "}", "<", ">",
            "\x7F", "\x01", "live/user/pass/12345.ts" };
        // The fixed seed makes the 20000 texts the same on every run; each one is a server
        // followed by 0 to 11 pieces.
        QRandomGenerator random(45);
        QList<QByteArray> texts;
        for (int i = 0; i < 20000; ++i) {
            QByteArray text = servers.at(random.bounded(servers.size()));
            const int count = random.bounded(12);
            for (int k = 0; k < count; ++k)
                text += pieces.at(random.bounded(pieces.size()));
            texts << text;
        }
        compareInOrder(texts);
    }

    void eachThreadRemembersItsOwnServers()
    {
        // The main thread meets h.example first, so the worker is then asked about texts on that
        // same server. The worker's answers are gathered in same and checked only after wait
        // returns.
        compareInOrder({ "http://h.example/x", "http://h.example:80/x" });
        bool same = true;
        QThread *thread = QThread::create([&same] {
            const QList<QByteArray> texts { "http://h.example/a b", "http://h.example/x", "http://h.example.org/x", "HTTP://h.example/x" };
            for (const QByteArray &text : texts)
                same = same && AddressText::isWrittenForm(text) == keptByTheUtf16Reader(text);
        });
        thread->start();
        QVERIFY(thread->wait(20000));
        delete thread;
        QVERIFY(same);
    }
};

QTEST_GUILESS_MAIN(AddressWrittenFormTest)
#include "tst_addresswrittenform.moc"
