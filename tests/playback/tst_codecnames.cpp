/*
 * Tests the codec-name helpers. fourCC turns a 32-bit code into text, reading the most significant
 * byte first and dropping NUL and space padding. readable turns a code string into a display name:
 * it trims blanks, accepts a leading dot as in .mp3, retries a capitalised code in lower case, and
 * upper-cases codes without a name. Empty input gets the localised fallback. readableVLC handles
 * libVLC's codes, whose bytes come in the opposite order. The suite runs in Spanish, so the
 * fallback reads "Desconocido".
 */
#include "playback/CodecNames.h"

#include "foundation/Localized.h"

#include <QTest>

namespace {

constexpr std::uint32_t code(char a, char b, char c, char d)
{
    // Puts the first character in the top byte, so code('a','v','c','1') is 0x61766331 and reads
    // "avc1" when decoded high byte first. Each char is cast to uint8_t first, so bytes above 0x7F
    // are not sign-extended into the upper bits.
    return std::uint32_t(std::uint8_t(a)) << 24 | std::uint32_t(std::uint8_t(b)) << 16 | std::uint32_t(std::uint8_t(c)) << 8
        | std::uint32_t(std::uint8_t(d));
}

} // namespace

class CodecNamesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once for the whole suite in initTestCase and never reset, since every expectation here
    // uses the same language.
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void fourCCReadsMostSignificantByteFirstAndTrims_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("avc1") << quint32(code('a', 'v', 'c', '1')) << QStringLiteral("avc1");
        // Padding is dropped on either side: a trailing space and two leading NULs vanish. An
        // all-zero value gives an empty string, not four NUL characters.
        QTest::newRow("trailing space") << quint32(code('a', '5', '2', ' ')) << QStringLiteral("a52");
        QTest::newRow("leading NULs") << quint32(code('\0', '\0', 'm', 'p')) << QStringLiteral("mp");
        QTest::newRow("zero") << quint32(0) << QString();
        QTest::newRow("Mac OS Roman") << quint32(code('\x8e', 't', 'e', ' ')) << QStringLiteral("éte");
    }

    void fourCCReadsMostSignificantByteFirstAndTrims()
    {
        QFETCH(quint32, value);
        QFETCH(QString, expected);
        QCOMPARE(CodecNames::fourCC(value), expected);
    }

    void readableNamesKnownCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("avc1") << QStringLiteral("avc1") << QStringLiteral("H.264 / AVC");
        // "AVC1" has no direct match and only resolves after the lower-case retry.
        QTest::newRow("capitals retry lower-cased") << QStringLiteral("AVC1") << QStringLiteral("H.264 / AVC");
        QTest::newRow("hvc1") << QStringLiteral("hvc1") << QStringLiteral("H.265 / HEVC");
        QTest::newRow("blanks trimmed") << QStringLiteral(" mp4a\n") << QStringLiteral("AAC");
        QTest::newRow("dot mp3") << QStringLiteral(".mp3") << QStringLiteral("MP3");
        QTest::newRow("unknown upper-cased") << QStringLiteral("xvid") << QStringLiteral("XVID");
        // Blank and null input both give the localised fallback, never an empty name.
        QTest::newRow("only spaces") << QStringLiteral("    ") << QStringLiteral("Desconocido");
        QTest::newRow("empty") << QString() << QStringLiteral("Desconocido");
    }

    void readableNamesKnownCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(CodecNames::readable(code), expected);
    }

    void readableOfTrimmedFourCCFindsThreeLetterKeys()
    {
        // Links the two helpers: the padded code shrinks to three letters, and readable must still
        // find its three-letter key.
        const QString a52 = CodecNames::fourCC(code('a', '5', '2', ' '));
        QCOMPARE(a52, QStringLiteral("a52"));
        QCOMPARE(CodecNames::readable(a52), QStringLiteral("Dolby Digital (AC-3)"));
    }

    void readableVLCReversesLibVLCByteOrder_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("expected");
        // libVLC keeps 'h','2','6','4' least significant byte first, so most significant first it reads "462h".
        QTest::newRow("h264") << quint32(code('4', '6', '2', 'h')) << QStringLiteral("H.264 / AVC");
        // 'm','p','4','a' stored low byte first reads "a4pm" high byte first; only after the
        // reversal does it become mp4a and map to AAC.
        QTest::newRow("mp4a") << quint32(code('a', '4', 'p', 'm')) << QStringLiteral("AAC");
        QTest::newRow("a52 with its space") << quint32(code(' ', '2', '5', 'a')) << QStringLiteral("Dolby Digital (AC-3)");
        // This value already reads "opus" in high-byte-first order and must still resolve, so the
        // lookup does not rely only on the reversed text.
        QTest::newRow("already in reading order") << quint32(code('o', 'p', 'u', 's')) << QStringLiteral("Opus");
        // Reversing "divx" gives "xvid", which has no name and comes back upper-cased.
        QTest::newRow("unknown reversed and upper-cased") << quint32(code('d', 'i', 'v', 'x')) << QStringLiteral("XVID");
        // All four bytes are NUL, so nothing is left after trimming and the fallback is shown.
        QTest::newRow("all NUL") << quint32(0) << QStringLiteral("Desconocido");
    }

    void readableVLCReversesLibVLCByteOrder()
    {
        QFETCH(quint32, value);
        QFETCH(QString, expected);
        QCOMPARE(CodecNames::readableVLC(value), expected);
    }
};

QTEST_GUILESS_MAIN(CodecNamesTest)
#include "tst_codecnames.moc"
