/*
 * Checks AddressText against QUrl, which serves as the reference throughout. For each accepted
 * text, read, readUtf8 and of must all give exactly the bytes QUrl writes in FullyEncoded form.
 * readQuickly must accept only the rows marked for it, and then agree with a strict-mode QUrl.
 * isWrittenForm must hold only when the text already is that written form. Texts QUrl rejects must
 * give nullopt from every reader, and scheme, equality and hashing are checked against QUrl and
 * the encoded text.
 */
#include "model/AddressText.h"

#include <QTest>

using namespace Qt::StringLiterals;

class AddressTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows marked false must be left by readQuickly to the full parse, because QUrl writes them
    // differently from how they arrive, for instance by re-encoding a space or decoding %7E and
    // %41.
    void readsAsQtWritesWhatItReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keptWithoutParsing");
        QTest::newRow("plain") << u"http://img.example.com/logos/1.png"_s << true;
        QTest::newRow("port, query and fragment") << u"https://cdn.example.com:8443/hls/index.m3u8?token=a%2Fb&x=1#t=3"_s << true;
        QTest::newRow("sub-delimiters and empty query") << u"http://h.example/a;b=c/(d)!$'*+,@:e?"_s << true;
        QTest::newRow("IPv4 host") << u"http://192.168.1.20:8080/live/1.ts"_s << true;
        // readQuickly keeps this row although QUrl writes the ñ as percent-encoded UTF-8, so
        // written differs from text and isWrittenForm must answer false here.
        QTest::newRow("accented letters encoded") << u"http://proveedor.example.com:8080/live/usuario/contraseña/1.ts"_s << true;
        QTest::newRow("symbol in the fragment") << u"http://h.example/a#★"_s << true;
        QTest::newRow("encoded multi-byte character") << u"http://h.example/%C3%A9?q=%E2%98%85"_s << true;
        QTest::newRow("encoded reserved character") << u"http://h.example/a%2Fb%3F%23"_s << true;
        QTest::newRow("inner space") << u"http://img.example/logo 1.png"_s << false;
        QTest::newRow("upper-case scheme and host") << u"HTTP://Img.Example.COM/A.png"_s << false;
        QTest::newRow("encoded unreserved letter") << u"http://h.example/%7Euser/%41"_s << false;
        QTest::newRow("lower-case escape") << u"http://h.example/a%2fb"_s << false;
        QTest::newRow("short IPv4 form") << u"http://127.1/x"_s << false;
        QTest::newRow("octal IPv4 form") << u"http://010.0.0.1/x"_s << false;
        QTest::newRow("port with a leading zero") << u"http://h.example:080/x"_s << false;
        QTest::newRow("user and password") << u"http://u:p@h.example/x"_s << false;
        QTest::newRow("international host") << u"http://bücher.example/x"_s << false;
        QTest::newRow("ACE host") << u"http://xn--bcher-kva.example/x"_s << false;
        QTest::newRow("IPv6 host") << u"http://[::1]:80/x"_s << false;
        QTest::newRow("underscore in host") << u"http://a_b.example/x"_s << false;
        QTest::newRow("trailing dot") << u"http://h.example./x"_s << false;
        QTest::newRow("non-character") << u"http://h.example/a\uFFFE"_s << false;
        QTest::newRow("no authority") << u"mailto:ana@example.com"_s << false;
        QTest::newRow("relative") << u"logos/a.png"_s << false;
        QTest::newRow("bar") << u"http://x.example/a|b.png"_s << false;
    }

    void readsAsQtWritesWhatItReads()
    {
        QFETCH(QString, text);
        QFETCH(bool, keptWithoutParsing);
        // The expected bytes come from a tolerant-mode QUrl, and every reader below must match
        // them exactly.
        const QString written = QUrl(text).toString(QUrl::FullyEncoded);
        const std::optional<AddressText> read = AddressText::read(text);
        QVERIFY(read);
        QCOMPARE(read->text(), written);
        QCOMPARE(read->url().toString(QUrl::FullyEncoded), written);
        // The UTF-8 and UTF-16 entry points must give the same result for the same characters.
        QCOMPARE(AddressText::readUtf8(text.toUtf8()), read);
        QCOMPARE(AddressText::of(QUrl(text)), *read);

        const std::optional<AddressText> quick = AddressText::readQuickly(text);
        QCOMPARE(quick.has_value(), keptWithoutParsing);
        if (quick) {
            QCOMPARE(quick->text(), written);
            // A quick acceptance must also survive strict parsing and produce the same bytes, so
            // strict QUrl is compared as well as tolerant.
            QCOMPARE(QUrl(text, QUrl::StrictMode).toString(QUrl::FullyEncoded), written);
            QCOMPARE(quick->url(), QUrl(text, QUrl::StrictMode));
        }
        // This is true only when the text is quickly readable and already equal to its written
        // form: the plain row passes, the accented row does not.
        QCOMPARE(AddressText::isWrittenForm(text.toUtf8()), keptWithoutParsing && written == text);
    }

    void textsQtReadsAsNoAddressAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("strict");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("port out of range") << u"http://h.example:65536/x"_s << false;
        // Marked strict because this check hands StrictMode to QUrl; readQuickly takes no mode and
        // must refuse this text too.
        QTest::newRow("broken escape, strictly") << u"http://h.example/a%zz"_s << true;
        QTest::newRow("space in host") << u"http://h example/x"_s << false;
    }

    void textsQtReadsAsNoAddressAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, strict);
        const QUrl::ParsingMode mode = strict ? QUrl::StrictMode : QUrl::TolerantMode;
        // The empty row passes here without asking QUrl, so for it only AddressText's own refusal
        // is tested.
        QVERIFY(text.isEmpty() || !QUrl(text, mode).isValid());
        QCOMPARE(AddressText::read(text, mode), std::nullopt);
        QCOMPARE(AddressText::readQuickly(text), std::nullopt);
        QCOMPARE(AddressText::readUtf8(text.toUtf8(), mode), std::nullopt);
    }

    void invalidAddressGivesAnEmptyText()
    {
        // of() still returns a value for an address QUrl calls invalid, and for a default QUrl; in
        // both cases the encoded text is empty.
        QVERIFY(AddressText::of(QUrl(u"http://h.example:65536/"_s)).encodedView().isEmpty());
        QVERIFY(AddressText::of(QUrl()).encodedView().isEmpty());
    }

    // Some rows have their first colon after a slash or question mark, or start with //, and QUrl
    // gives them an empty scheme, so scheme() must not just take the text before the first colon.
    void schemeIsTheOneQtReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("web") << u"https://h.example/a:b"_s;
        QTest::newRow("upper case") << u"RTMP://H.example/app"_s;
        QTest::newRow("with signs") << u"a+b-c.d://h/x"_s;
        QTest::newRow("relative with a colon later") << u"a/b:c"_s;
        QTest::newRow("network path") << u"//h.example:80/x"_s;
        QTest::newRow("query with a colon") << u"?a:b"_s;
        QTest::newRow("no authority") << u"mailto:ana@example.com"_s;
    }

    void schemeIsTheOneQtReads()
    {
        QFETCH(QString, text);
        const QUrl url(text);
        QVERIFY(url.isValid());
        QCOMPARE(QString(AddressText::of(url).scheme()), url.scheme());
    }

    void equalAndHashedByText()
    {
        const AddressText a = *AddressText::read(u"http://h.example/a b"_s);
        const AddressText b = AddressText::of(QUrl(u"http://h.example/a%20b"_s));
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == *AddressText::read(u"http://h.example/a"_s)));
    }
};

QTEST_GUILESS_MAIN(AddressTextTest)
#include "tst_addresstext.moc"
