/*
 * Turns numeric and textual four-character codec codes into readable names for display. fourCC
 * unpacks a 32-bit code into four characters, mapping bytes of 0x80 and above through
 * macRomanHigh, and trims padding. readable looks a text up in the shared table, first as given
 * and then lower-cased. readableVLC tries both character orders because libVLC packs them
 * reversed. Every path ends in a table name, the code itself upper-cased, or a localised unknown
 * label when nothing is left.
 */
#include "playback/CodecNames.h"

#include "foundation/Localized.h"

#include <QHash>

namespace {

// Built once, on the first call, and shared by readable and readableVLC; every key is lower case,
// which is why readable's second lookup lower-cases.
const QHash<QString, QString> &table()
{
    // Three-letter keys are codes whose fourth character is a space, as fourCC() trims them.
    static const QHash<QString, QString> names = {
        { QStringLiteral("avc1"), QStringLiteral("H.264 / AVC") },
        { QStringLiteral("avc3"), QStringLiteral("H.264 / AVC") },
        { QStringLiteral("h264"), QStringLiteral("H.264 / AVC") },
        { QStringLiteral("hvc1"), QStringLiteral("H.265 / HEVC") },
        { QStringLiteral("hev1"), QStringLiteral("H.265 / HEVC") },
        { QStringLiteral("h265"), QStringLiteral("H.265 / HEVC") },
        { QStringLiteral("dvh1"), QStringLiteral("HEVC Dolby Vision") },
        { QStringLiteral("vp09"), QStringLiteral("VP9") },
        { QStringLiteral("vp90"), QStringLiteral("VP9") },
        { QStringLiteral("vp08"), QStringLiteral("VP8") },
        { QStringLiteral("av01"), QStringLiteral("AV1") },
        { QStringLiteral("mp4v"), QStringLiteral("MPEG-4 Visual") },
        { QStringLiteral("mp2v"), QStringLiteral("MPEG-2 Video") },
        { QStringLiteral("mpg2"), QStringLiteral("MPEG-2 Video") },
        { QStringLiteral("alac"), QStringLiteral("ALAC") },
        { QStringLiteral("sowt"), QStringLiteral("PCM") },
        { QStringLiteral("flac"), QStringLiteral("FLAC") },
        { QStringLiteral("dtsc"), QStringLiteral("DTS") },
        { QStringLiteral("mpgv"), QStringLiteral("MPEG Video") },
        { QStringLiteral("jpeg"), QStringLiteral("Motion JPEG") },
        { QStringLiteral("mp4a"), QStringLiteral("AAC") },
        { QStringLiteral("aac"), QStringLiteral("AAC") },
        { QStringLiteral("paac"), QStringLiteral("AAC") },
        { QStringLiteral("mp4s"), QStringLiteral("AAC") },
        { QStringLiteral("ac-3"), QStringLiteral("Dolby Digital (AC-3)") },
        { QStringLiteral("a52"), QStringLiteral("Dolby Digital (AC-3)") },
        { QStringLiteral("ec-3"), QStringLiteral("Dolby Digital Plus (E-AC-3)") },
        { QStringLiteral("eac3"), QStringLiteral("Dolby Digital Plus (E-AC-3)") },
        { QStringLiteral(".mp3"), QStringLiteral("MP3") },
        { QStringLiteral("mp3"), QStringLiteral("MP3") },
        { QStringLiteral("mpga"), QStringLiteral("MP3") },
        { QStringLiteral("opus"), QStringLiteral("Opus") },
        { QStringLiteral("lpcm"), QStringLiteral("PCM") },
        { QStringLiteral("araw"), QStringLiteral("PCM") },
        { QStringLiteral("dts"), QStringLiteral("DTS") },
        { QStringLiteral("vorb"), QStringLiteral("Vorbis") },
    };
    return names;
}

// Mac OS Roman, bytes 0x80 to 0xFF; the lower half is ASCII.
constexpr char16_t macRomanHigh[128] = {
    0x00C4,
    0x00C5,
    0x00C7,
    0x00C9,
    0x00D1,
    0x00D6,
    0x00DC,
    0x00E1,
    0x00E0,
    0x00E2,
    0x00E4,
    0x00E3,
    0x00E5,
    0x00E7,
    0x00E9,
    0x00E8,
    0x00EA,
    0x00EB,
    0x00ED,
    0x00EC,
    0x00EE,
    0x00EF,
    0x00F1,
    0x00F3,
    0x00F2,
    0x00F4,
    0x00F6,
    0x00F5,
    0x00FA,
    0x00F9,
    0x00FB,
    0x00FC,
    0x2020,
    0x00B0,
    0x00A2,
    0x00A3,
    0x00A7,
    0x2022,
    0x00B6,
    0x00DF,
    0x00AE,
    0x00A9,
    0x2122,
    0x00B4,
    0x00A8,
    0x2260,
    0x00C6,
    0x00D8,
    0x221E,
    0x00B1,
    0x2264,
    0x2265,
    0x00A5,
    0x00B5,
    0x2202,
    0x2211,
    0x220F,
    0x03C0,
    0x222B,
    0x00AA,
    0x00BA,
    0x03A9,
    0x00E6,
    0x00F8,
    0x00BF,
    0x00A1,
    0x00AC,
    0x221A,
    0x0192,
    0x2248,
    0x2206,
    0x00AB,
    0x00BB,
    0x2026,
    0x00A0,
    0x00C0,
    0x00C3,
    0x00D5,
    0x0152,
    0x0153,
    0x2013,
    0x2014,
    0x201C,
    0x201D,
    0x2018,
    0x2019,
    0x00F7,
    0x25CA,
    0x00FF,
    0x0178,
    0x2044,
    0x20AC,
    0x2039,
    0x203A,
    0xFB01,
    0xFB02,
    0x2021,
    0x00B7,
    0x201A,
    0x201E,
    0x2030,
    0x00C2,
    0x00CA,
    0x00C1,
    0x00CB,
    0x00C8,
    0x00CD,
    0x00CE,
    0x00CF,
    0x00CC,
    0x00D3,
    0x00D4,
    0xF8FF,
    0x00D2,
    0x00DA,
    0x00DB,
    0x00D9,
    0x0131,
    0x02C6,
    0x02DC,
    0x00AF,
    0x02D8,
    0x02D9,
    0x02DA,
    0x00B8,
    0x02DD,
    0x02DB,
    0x02C7,
};

QString unknownName()
{
    return L("Desconocido");
}

} // namespace

namespace CodecNames {

QString fourCC(std::uint32_t code)
{
    QString text;
    // Shifts of 24, 16, 8 and 0 take the bytes most significant first: 0x61766331 gives "avc1".
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<unsigned char>((code >> shift) & 0xFF);
        // Each byte becomes exactly one character, so the text has four characters before
        // trimming.
        text.append(byte < 0x80 ? QChar(byte) : QChar(macRomanHigh[byte - 0x80]));
    }
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only leading and trailing spaces and NULs go; inner ones stay. 0x61616320 gives "aac " and
    // then "aac", and a code made only of padding gives an empty text.
    auto isPadding = [](QChar c) { return c == QLatin1Char(' ') || c == QChar(0); };
    while (begin < end && isPadding(text.at(begin)))
        ++begin;
    while (end > begin && isPadding(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString readable(const QString &code)
{
    const QString trimmed = code.trimmed();
    const auto &names = table();
    // An exact match comes first; the lower-cased retry lets "HVC1" find "hvc1" and give "H.265 /
    // HEVC".
    if (const auto found = names.constFind(trimmed); found != names.cend())
        return found.value();
    if (const auto found = names.constFind(trimmed.toLower()); found != names.cend())
        return found.value();
    // Unknown codes come back upper-cased, "xyz1" as "XYZ1"; only an empty or all-whitespace text
    // gets the unknown label.
    return trimmed.isEmpty() ? unknownName() : trimmed.toUpper();
}

QString readableVLC(std::uint32_t code)
{
    const QString forward = fourCC(code);
    QString reversed = forward;
    // The reversal runs after fourCC has trimmed, so padding in the most significant byte is
    // already gone: 0x20636161 gives " caa", trimmed "caa", reversed "aac".
    std::reverse(reversed.begin(), reversed.end());
    const auto &names = table();
    // Candidates are tried in this order, so a code that is a key in both orders is named by its
    // forward form; readable then finds the same key again.
    for (const QString &candidate : { forward, forward.toLower(), reversed, reversed.toLower() }) {
        if (names.contains(candidate))
            return readable(candidate);
    }
    // Nothing matched: the reversed characters are shown upper-cased, which puts libVLC's
    // characters in reading order.
    return readable(reversed);
}

} // namespace CodecNames
