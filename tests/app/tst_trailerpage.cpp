// The trailer player's rules: the cleaned keys, the page, the messages, the addresses and the texts.
#include "EditorTestSupport.h"

#include "detail/TrailerEvents.h"
#include "detail/TrailerPage.h"
#include "detail/TrailerSheetModel.h"
#include "foundation/Localized.h"
#include "foundation/Platform.h"

#include <QMetaMethod>
#include <QTest>

using TrailerPage::State;

Q_DECLARE_METATYPE(TrailerPage::State)

class TrailerPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function: texts() switches the language to English and
    // sheetFollowsThePage() installs a scripted platform, so both are put back here before the
    // next test starts.
    void cleanup()
    {
        Localized::setCurrent(AppLanguage::spanish);
        Platform::setServices(nullptr);
    }

    // Each row gives raw keys, the cleaned list expected from them and the script literal expected
    // for that cleaned list.
    void cleanKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("clean");
        QTest::addColumn<QString>("literal");

        QTest::newRow("plain keys") << QStringList { "abc-1_Z", "Q9" } << QStringList { "abc-1_Z", "Q9" } << "[\"abc-1_Z\",\"Q9\"]";
        // Only ASCII letters, digits, '-' and '_' survive. For example, "a\"b);alert(1)//" keeps
        // a, b, a, l, e, r, t and 1 in order, which gives "abalert1", and "c d&e=f" gives "cdef".
        QTest::newRow("other characters dropped") << QStringList { "a\"b);alert(1)//", "c d&e=f" } << QStringList { "abalert1", "cdef" }
                                                  << "[\"abalert1\",\"cdef\"]";
        // A key that loses every character is dropped from the list rather than kept as an empty
        // string, so two keys go in and one comes out.
        QTest::newRow("a key of nothing usable is left out") << QStringList { "\"<>/", "ok" } << QStringList { "ok" } << "[\"ok\"]";
        // Accented letters are outside the ASCII key set, so "ñá" cleans to nothing and is
        // removed, which leaves an empty list and the literal "[]".
        QTest::newRow("non-ASCII letters are not key characters") << QStringList { "ñá" } << QStringList {} << "[]";
        QTest::newRow("no keys") << QStringList {} << QStringList {} << "[]";
    }
    // keyList is fed the expected cleaned list, not the raw keys, so each row checks the two steps
    // separately. The literal has double-quoted items separated by a comma with no spaces.
    void cleanKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, clean);
        QFETCH(QString, literal);
        QCOMPARE(TrailerPage::cleanKeys(keys), clean);
        QCOMPARE(TrailerPage::keyList(clean), literal);
    }

    void pageText()
    {
        // Resets the addresses so this test sees the default origin even if an earlier test
        // changed it.
        TrailerPage::resetAddresses();
        const QString html = TrailerPage::html({ QStringLiteral("k1"), QStringLiteral("k2") });
        QVERIFY(html.startsWith(QLatin1String("<!DOCTYPE html>")));
        QVERIFY(html.contains(QLatin1String("var claves = [\"k1\",\"k2\"];")));
        // By default both the origin and the widget referrer passed to the player are the page's
        // own origin.
        QVERIFY(html.contains(QLatin1String("origin: \"https://nabrioiptvplayer.invalid\", widget_referrer: \"https://nabrioiptvplayer.invalid\"")));
        QVERIFY(html.contains(QLatin1String("s.src = \"https://www.youtube.com/iframe_api\";")));
        QVERIFY(html.contains(QLatin1String("content=\"width=device-width,initial-scale=1\"")));
        QVERIFY(html.contains(QLatin1String("content=\"strict-origin-when-cross-origin\"")));
        // These two messages are the ones reduce() treats as blocking, so the page must be able to
        // send both.
        QVERIFY(html.contains(QLatin1String("avisar(\"error:none\")")));
        QVERIFY(html.contains(QLatin1String("avisar(\"error:net\")")));
        // The channel's client is part of the page, so it runs in the main frame only.
        QVERIFY(html.contains(QLatin1String("QWebChannel = function")));
        QVERIFY(!TrailerPage::channelScript().isEmpty());
        // The base URL is the origin with a trailing slash; navigation() accepts that exact
        // address in the main frame.
        QCOMPARE(TrailerPage::baseUrl(), QUrl(QStringLiteral("https://nabrioiptvplayer.invalid/")));

        // Test addresses are quoted safely into the script.
        TrailerPage::setAddressesForTesting(QStringLiteral("http://127.0.0.1:9"), QUrl(QStringLiteral("http://127.0.0.1:9/iframe_api?a=\"</script>")));
        // An empty key list still yields a page, and its key literal is then "[]".
        const QString local = TrailerPage::html({});
        QVERIFY(local.contains(QLatin1String("origin: \"http://127.0.0.1:9\"")));
        // The quote followed by a closing script tag must not appear as written, which shows the
        // test address is escaped before it is placed inside the script.
        QVERIFY(!local.contains(QLatin1String("\"</script>")));
        QCOMPARE(TrailerPage::baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/")));
        // Restores the defaults so later tests do not pick up the local test origin.
        TrailerPage::resetAddresses();
    }

    void reduce_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("keyCount");
        QTest::addColumn<int>("actual");
        QTest::addColumn<bool>("bloqueado");

        // "ready" changes nothing, and each skip moves the index on by one, from 0 to 1 to 2. No
        // error arrives, so the sheet is not blocked.
        QTest::newRow("two refusals of three keys") << QStringList { "ready", "skip:150", "skip:101" } << 3 << 2 << false;
        // Two skips reach index 2, the last of three keys. Then "error:150" sets bloqueado while
        // the index stays at 2.
        QTest::newRow("then the last one is refused") << QStringList { "skip:150", "skip:150", "error:150" } << 3 << 2 << true;
        // With two keys the index stops at keyCount − 1 = 1, however many skips follow.
        QTest::newRow("more skips than keys stay on the last") << QStringList { "skip:1", "skip:1", "skip:1", "skip:1" } << 2 << 1 << false;
        QTest::newRow("skip without keys") << QStringList { "skip:2" } << 0 << 0 << false;
        // After an error the sheet stays blocked: "ready" does not clear it. "skip:5" still moves
        // the index from 0 to 1.
        QTest::newRow("an error stays") << QStringList { "error:net", "ready", "skip:5" } << 3 << 1 << true;
        QTest::newRow("no usable key") << QStringList { "error:none" } << 0 << 0 << true;
        // Matching is exact and case-sensitive. A skip needs digits after the colon, an error
        // needs a code such as digits, "net" or "none", and any extra space or newline makes a
        // message invalid, so all of these leave the state at its default.
        QTest::newRow("junk is ignored") << QStringList { "skipper", "skip:", "skip:abc", "errorx", "error:", "error:nonsense", "Ready",
                                                      "skip:1 ", " error:net", "skip:150\n", "" }
                                         << 3 << 0 << false;
    }
    // Folds the messages into one State, starting from a default-built State. The junk row shows
    // that the default is index 0 and not blocked.
    void reduce()
    {
        QFETCH(QStringList, messages);
        QFETCH(int, keyCount);
        QFETCH(int, actual);
        QFETCH(bool, bloqueado);
        State state;
        for (const QString &message : messages)
            state = TrailerPage::reduce(state, message, keyCount);
        QCOMPARE(state.actual, actual);
        QCOMPARE(state.bloqueado, bloqueado);
    }

    // The address is the watch page with the key as the v parameter, and "b-2" passes through
    // unchanged. An index outside the list, a negative index or an empty list gives an empty
    // result.
    void watchAddress()
    {
        const QStringList keys { QStringLiteral("a1"), QStringLiteral("b-2") };
        QCOMPARE(*TrailerPage::watchAddress(keys, 0), QUrl(QStringLiteral("https://www.youtube.com/watch?v=a1")));
        QCOMPARE(*TrailerPage::watchAddress(keys, 1), QUrl(QStringLiteral("https://www.youtube.com/watch?v=b-2")));
        QVERIFY(!TrailerPage::watchAddress(keys, 2));
        QVERIFY(!TrailerPage::watchAddress(keys, -1));
        QVERIFY(!TrailerPage::watchAddress({}, 0));
    }

    void browserAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("watch page") << QUrl("https://www.youtube.com/watch?v=abc") << true;
        QTest::newRow("short address") << QUrl("https://youtu.be/abc") << true;
        QTest::newRow("plain http") << QUrl("http://www.youtube.com/watch?v=abc") << false;
        QTest::newRow("another site") << QUrl("https://example.com/") << false;
        QTest::newRow("look-alike host") << QUrl("https://youtube.com.example.com/") << false;
        QTest::newRow("credentials") << QUrl("https://me@www.youtube.com/") << false;
        QTest::newRow("script") << QUrl("javascript:alert(1)") << false;
    }
    void browserAddresses()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, opens);
        QCOMPARE(TrailerPage::opensInBrowser(url), opens);
    }

    // In the main frame only the exact base URL, a data: page and about:blank are allowed, and
    // even another path on the same origin is refused. A sub-frame may load the embedded player
    // from another host.
    void navigation_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the page itself") << QUrl("https://nabrioiptvplayer.invalid/") << true << true;
        QTest::newRow("the page as data") << QUrl("data:text/html;charset=UTF-8,") << true << true;
        QTest::newRow("the empty page") << QUrl("about:blank") << true << true;
        QTest::newRow("away in the main frame") << QUrl("https://www.youtube.com/watch?v=a") << true << false;
        QTest::newRow("another path of the origin") << QUrl("https://nabrioiptvplayer.invalid/other") << true << false;
        QTest::newRow("the player's frame") << QUrl("https://www.youtube.com/embed/a") << false << true;
    }
    void navigation()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, mainFrame);
        QFETCH(bool, allowed);
        // Resets the addresses so the base URL compared here is the default origin.
        TrailerPage::resetAddresses();
        QCOMPARE(TrailerPage::allowsNavigation(url, mainFrame), allowed);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("accessible");
        QTest::addColumn<QString>("header");
        // The title is placed into all three texts, with " · " as the separator in the accessible
        // name and the header.
        QTest::newRow("Spanish") << "spanish" << "Ver el tráiler de Dune" << "Ver tráiler · Dune" << "Tráiler · Dune";
        QTest::newRow("English") << "english" << "Watch the trailer for Dune" << "Watch trailer · Dune" << "Trailer · Dune";
    }
    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QString, toolTip);
        QFETCH(QString, accessible);
        QFETCH(QString, header);
        // appLanguageFromRaw returns an optional that is dereferenced here, so each row's language
        // must be a name it accepts.
        Localized::setCurrent(*appLanguageFromRaw(language));
        const QString dune = QStringLiteral("Dune");
        QCOMPARE(TrailerPage::buttonToolTip(dune), toolTip);
        QCOMPARE(TrailerPage::buttonAccessibleName(dune), accessible);
        QCOMPARE(TrailerPage::header(dune), header);
    }

    void sheetFollowsThePage()
    {
        // The scripted platform records every URL it is asked to open in its opened list, which
        // the checks below read.
        auto platform = std::make_shared<ScriptedPlatform>();
        Platform::setServices(platform);
        TrailerSheetModel sheet;
        sheet.setTitle(QStringLiteral("Dune"));
        // The dropped middle key does not shift the index: the page and the sheet share one list.
        sheet.setKeys({ QStringLiteral("x1"), QStringLiteral("<>"), QStringLiteral("x2"), QStringLiteral("ok3") });
        QCOMPARE(sheet.cleanKeys(), (QStringList { "x1", "x2", "ok3" }));
        QVERIFY(sheet.html().contains(QLatin1String("[\"x1\",\"x2\",\"ok3\"]")));

        // events() returns a plain QObject, and the cast lets the test push messages as the page
        // would.
        auto *events = qobject_cast<TrailerEvents *>(sheet.events());
        QVERIFY(events);
        events->avisar(QStringLiteral("skip:150"));
        events->avisar(QStringLiteral("skip:150"));
        // Two skips give index 2, which in the cleaned list is "ok3". In the raw list, index 2
        // would have been "x2".
        QCOMPARE(sheet.actual(), 2);
        QCOMPARE(sheet.watchUrl(), QUrl(QStringLiteral("https://www.youtube.com/watch?v=ok3")));
        sheet.openWatch();
        // openWatch() hands the current watch URL to the platform, so exactly one URL has been
        // opened.
        QCOMPARE(platform->opened, (QList<QUrl> { QUrl(QStringLiteral("https://www.youtube.com/watch?v=ok3")) }));
        // An error keeps the current index but marks the sheet as blocked.
        events->avisar(QStringLiteral("error:150"));
        QVERIFY(sheet.bloqueado());

        // Only YouTube over https reaches the browser.
        QVERIFY(!sheet.openRequested(QUrl(QStringLiteral("https://example.com/"))));
        QVERIFY(sheet.openRequested(QUrl(QStringLiteral("https://www.youtube.com/watch?v=zz"))));
        // The refused request opened nothing, so the two URLs are the one from openWatch and the
        // accepted watch link.
        QCOMPARE(platform->opened.size(), 2);

        // Closing drops the channel object; showing again starts over.
        QPointer<QObject> old = sheet.events();
        sheet.close();
        QCOMPARE(sheet.events(), nullptr);
        // The old object's deletion may be left to the event loop, so the check waits until the
        // QPointer becomes null.
        QTRY_VERIFY(old.isNull());
        sheet.open();
        QVERIFY(sheet.events());
        // Opening again starts a new events object with a fresh state: index 0 and not blocked.
        QCOMPARE(sheet.actual(), 0);
        QVERIFY(!sheet.bloqueado());
    }

    void noKeysNoWatchAddress()
    {
        TrailerSheetModel sheet;
        // "!!" cleans to nothing, so there is no key to build a watch address from.
        sheet.setKeys({ QStringLiteral("!!") });
        QVERIFY(!sheet.hasWatchUrl());
        // receive() feeds a message straight into the sheet's state without a channel object. The
        // sheet becomes blocked, and there is still no address.
        sheet.receive(QStringLiteral("error:none"));
        QVERIFY(sheet.bloqueado());
        QVERIFY(!sheet.hasWatchUrl());
    }

    // Loops from methodOffset so that only methods declared by TrailerEvents itself are listed,
    // not those inherited from QObject. Equal property count and offset means it declares no
    // properties of its own.
    void channelObjectOffersOnlyAvisar()
    {
        TrailerEvents events({});
        const QMetaObject *meta = events.metaObject();
        QStringList own;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            own.append(QString::fromLatin1(meta->method(i).methodSignature()));
        QCOMPARE(own, QStringList { QStringLiteral("avisar(QString)") });
        QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    }
};

// Expands to a main() that runs every private slot above as a test, calling cleanup() after each
// one.
QTEST_MAIN(TrailerPageTest)
#include "tst_trailerpage.moc"
