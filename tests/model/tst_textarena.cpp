// Texts kept side by side in shared blocks read exactly as the same texts made on their own, live on
// after the arena that made them, and change without touching their neighbours.

#include "model/AddressText.h"
#include "model/TextArena.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

std::string_view viewOf(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// The block a text's characters stand in.
const void *blockOf(const QString &text)
{
    QString copy = text;
    return copy.data_ptr().d_ptr();
}

// How many texts hold the block a text stands in, once the arena that filled it is gone.
int holdersOf(const QString &text)
{
    QString copy = text;
    return copy.data_ptr().d_ptr()->ref_.loadRelaxed() - 1;
}

// The same for bytes.
int holdersOf(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    return copy.data_ptr().d_ptr()->ref_.loadRelaxed() - 1;
}

} // namespace

class TextArenaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsUtf8AsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ascii") << QByteArray("Canal 24 HD");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("accented") << QByteArray("Acci\xc3\xb3n y m\xc3\xa1s");
        QTest::newRow("outside the basic plane") << QByteArray("Cine \xf0\x9f\x8e\xac");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfNoticias");
        QTest::newRow("invalid byte") << QByteArray("Deportes \xff 1");
        QTest::newRow("cut sequence") << QByteArray("Se\xc3");
        QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80z");
        QTest::newRow("zero byte inside") << QByteArray("a\0b", 3);
        QTest::newRow("noncharacter") << QByteArray("a\xef\xbf\xbez");
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xafz");
        QTest::newRow("overlong three bytes") << QByteArray("a\xe0\x80\xafz");
        QTest::newRow("beyond the last plane") << QByteArray("a\xf4\x90\x80\x80z");
        QTest::newRow("last plane's end") << QByteArray("a\xf4\x8f\xbf\xbfz");
        QTest::newRow("continuation alone") << QByteArray("a\x80z");
        QTest::newRow("longest packed") << QByteArray(512, 'x');
        QTest::newRow("too long to pack") << QByteArray(513, 'y');
    }

    void readsUtf8AsQtDoes()
    {
        QFETCH(QByteArray, utf8);
        TextArena arena;
        const QString before = arena.utf8("before");
        const QString text = arena.utf8(viewOf(utf8));
        const QString after = arena.utf8("after");
        const QString alone = QString::fromUtf8(utf8.constData(), utf8.size());
        QCOMPARE(text, alone);
        QCOMPARE(text.isNull(), alone.isNull());
        QCOMPARE(text.utf16()[text.size()], u'\0');
        QCOMPARE(before, QStringLiteral("before"));
        QCOMPARE(after, QStringLiteral("after"));
        QCOMPARE(after.utf16()[after.size()], u'\0');

        // Kept as UTF-8, it reads back as the same text.
        const PackedText packed = arena.packedUtf8(viewOf(utf8));
        QCOMPARE(packed.toString(), alone);
        QVERIFY(packed == alone);
        QCOMPARE(packed, PackedText(alone));
        QCOMPARE(qHash(packed, 3), qHash(PackedText(alone), 3));
    }

    void packsShortTextsIntoOneBlock()
    {
        TextArena arena;
        const QString first = arena.utf8("live-1");
        const QString second = arena.utf8("live-2");
        const QByteArray address = arena.bytes("http://example.com/1.ts");
        QCOMPARE(blockOf(first), blockOf(second));
        QCOMPARE(second.constData(), first.constData() + first.size() + 1);
        QCOMPARE(address.constData()[address.size()], '\0');
        QVERIFY(blockOf(arena.utf8(std::string(600, 'n'))) != blockOf(first));
    }

    void keepsBytesAndJoinedTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("address") << QByteArray("http://example.com:8080/live/user/pass/12.ts");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("too long to pack") << QByteArray(700, 'p');
    }

    void keepsBytesAndJoinedTexts()
    {
        QFETCH(QByteArray, bytes);
        TextArena arena;
        const QByteArray kept = arena.bytes(bytes);
        QCOMPARE(kept, bytes);
        QCOMPARE(kept.constData()[kept.size()], '\0');
        QCOMPARE(arena.packed(bytes), bytes);
        const QString text = QString::fromLatin1(bytes);
        const QString joined = arena.joined(QLatin1StringView("movie-"), text);
        QCOMPARE(joined, QStringLiteral("movie-") + text);
        QCOMPARE(joined.utf16()[joined.size()], u'\0');
        QCOMPARE(arena.packed(text), text);
        QCOMPARE(arena.packed(QString()).isNull(), true);
        const QString ascii = arena.ascii(viewOf(bytes));
        QCOMPARE(ascii, text);
        QCOMPARE(ascii.utf16()[ascii.size()], u'\0');
    }

    void blockIsHeldByExactlyTheTextsInIt()
    {
        auto arena = std::make_unique<TextArena>();
        std::vector<QString> texts;
        // Enough texts to fill a few blocks, so that blocks are given up while others are filled.
        for (int i = 0; i < 3000; ++i)
            texts.push_back(arena->utf8(std::string("canal ") + std::to_string(i) + " espa\xc3\xb1" "a"));
        QVERIFY(blockOf(texts.front()) != blockOf(texts.back()));
        QCOMPARE(texts[1234], QStringLiteral(u"canal 1234 españa"));
        arena.reset();

        const void *const first = blockOf(texts.front());
        const auto inFirst = std::count_if(texts.begin(), texts.end(), [first](const QString &text) { return blockOf(text) == first; });
        QCOMPARE(holdersOf(texts.front()), int(inFirst));
        texts.erase(texts.begin() + 1, texts.begin() + inFirst);
        QCOMPARE(holdersOf(texts.front()), 1);
        const void *const last = blockOf(texts.back());
        const auto inLast = std::count_if(texts.begin(), texts.end(), [last](const QString &text) { return blockOf(text) == last; });
        QCOMPARE(holdersOf(texts.back()), int(inLast));
    }

    // An identifier and its number share their characters and each hold the block, down to one-character
    // identifiers that fill blocks with twice as many texts as usual.
    void identifierTailsShareAndHoldTheirBlock_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("kind word") << u"movie-"_s;
        QTest::newRow("number alone") << QString();
        QTest::newRow("too long to pack") << QString(600, u'x');
    }
    void identifierTailsShareAndHoldTheirBlock()
    {
        QFETCH(QString, prefix);
        auto arena = std::make_unique<TextArena>();
        std::vector<std::pair<QString, QString>> ids;
        for (int i = 0; i < 9000; ++i) {
            const std::string number = std::to_string(i % 10);
            ids.push_back(arena->asciiWithTail(prefix.toStdString() + number, qsizetype(number.size())));
        }
        arena.reset();

        QCOMPARE(ids[1234].first, prefix + u"4"_s);
        QCOMPARE(ids[1234].second, u"4"_s);
        QCOMPARE(ids[1234].second.utf16()[1], u'\0');
        const QString &first = ids.front().first;
        const auto inFirst = std::count_if(ids.begin(), ids.end(), [&first](const auto &id) { return blockOf(id.first) == blockOf(first); });
        QCOMPARE(blockOf(ids.front().second), blockOf(first));
        QCOMPARE(holdersOf(first), prefix.size() > 512 ? 2 : int(2 * inFirst));
        ids.clear();
    }

    // Packed texts and addresses take their references to a block as the other texts do.
    void packedTextsHoldTheirBlockExactly()
    {
        auto arena = std::make_unique<TextArena>();
        const QByteArray neighbour = arena->bytes("http://a/1");
        std::vector<PackedText> packed;
        packed.push_back(arena->packedUtf8("nombre"));
        packed.push_back(arena->packedUtf8(std::string_view("con\0cero", 8)));
        packed.push_back(arena->packedUtf8(""));
        packed.push_back(arena->packedValidUtf8("espa\xc3\xb1" "a"));
        AddressText address(arena->writtenBytes(10, [](char *out) { std::memcpy(out, "http://a/2", 10); }));
        arena.reset();

        QCOMPARE(packed[0].toString(), QStringLiteral("nombre"));
        QCOMPARE(packed[1].toString(), QString::fromUtf8("con\0cero", 8));
        QVERIFY(!packed[2].isNull() && packed[2].isEmpty());
        QCOMPARE(packed[3].toString(), QStringLiteral(u"españa"));
        QCOMPARE(address.encoded(), QByteArray("http://a/2"));
        // Held by the neighbour, two names and the address: the text that holds a zero is kept in a block of its
        // own, and the empty text in none.
        QCOMPARE(holdersOf(neighbour), 4);
        packed.clear();
        address = AddressText();
        QCOMPARE(holdersOf(neighbour), 1);
    }

    void textsOutliveTheArenaAndChangeAlone()
    {
        auto arena = std::make_unique<TextArena>();
        QString first = arena->utf8("primero");
        QString second = arena->utf8("segundo");
        QString third = arena->utf8("tercero");
        QByteArray address = arena->bytes("http://a/1");
        const QByteArray neighbour = arena->bytes("http://a/2");

        // Changed while the arena still shares the block: the change copies.
        first.append(QStringLiteral(" y algo"));
        QCOMPARE(second, QStringLiteral("segundo"));
        arena.reset();

        // The block stays while texts point into it; changes still leave the neighbours as they are.
        second.append(QStringLiteral(" con una cola larga que no cabe"));
        third.prepend(QStringLiteral("el "));
        address.append("/más");
        QCOMPARE(first, QStringLiteral("primero y algo"));
        QCOMPARE(second, QStringLiteral("segundo con una cola larga que no cabe"));
        QCOMPARE(third, QStringLiteral("el tercero"));
        QCOMPARE(neighbour, QByteArray("http://a/2"));
        QCOMPARE(address, QByteArray("http://a/1/más"));

        // The last text standing in its block may change in place.
        QString last = third;
        third = QString();
        last.resize(2);
        last.append(u'!');
        QCOMPARE(last, QStringLiteral("el!"));
        QCOMPARE(last.utf16()[last.size()], u'\0');
    }
};

QTEST_APPLESS_MAIN(TextArenaTest)
#include "tst_textarena.moc"
