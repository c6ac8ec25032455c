#include "model/PackedText.h"

#include <cstring>

namespace {

// Never a byte of UTF-8: the text that follows is its UTF-16 units.
constexpr char unitsMark = char(0xFF);

bool holdsLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

PackedText::PackedText(const QString &text)
{
    if (text.isNull())
        return;
    // UTF-8 that QString::fromUtf8 would read otherwise (it drops a leading byte-order mark) is not kept.
    if (!holdsLoneSurrogate(text) && !text.startsWith(QChar::ByteOrderMark)) {
        QByteArray utf8 = text.toUtf8();
        // The conversion leaves room for three bytes a character; the text keeps only what it takes.
        if (utf8.capacity() > utf8.size())
            utf8 = QByteArray(utf8.constData(), utf8.size());
        m_bytes = PackedBytes(std::move(utf8));
        return;
    }
    QByteArray units(1 + text.size() * qsizetype(sizeof(char16_t)), Qt::Uninitialized);
    units[0] = unitsMark;
    std::memcpy(units.data() + 1, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    m_bytes = PackedBytes(std::move(units));
}

bool PackedText::readsAsItStands(QByteArrayView utf8) noexcept
{
    const auto *u = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *const end = u + utf8.size();
    if (utf8.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
        return false;
    const auto continues = [](uchar c) { return (c & 0xC0) == 0x80; };
    while (u < end) {
        // Eight ASCII bytes at a time: guide keys are ASCII nearly always.
        while (end - u >= 8) {
            quint64 eight;
            std::memcpy(&eight, u, sizeof eight);
            if (eight & 0x8080808080808080ULL)
                break;
            u += 8;
        }
        if (u == end)
            break;
        const uchar c = *u;
        if (c < 0x80) {
            ++u;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (end - u < 2 || !continues(u[1]))
                return false;
            u += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (end - u < 3 || !continues(u[1]) || !continues(u[2]))
                return false;
            const unsigned unit = (unsigned(c & 0x0F) << 12) | (unsigned(u[1] & 0x3F) << 6) | (u[2] & 0x3F);
            // Overlong forms and surrogates are not text.
            if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))
                return false;
            u += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (end - u < 4 || !continues(u[1]) || !continues(u[2]) || !continues(u[3]))
                return false;
            const unsigned point
                = (unsigned(c & 0x07) << 18) | (unsigned(u[1] & 0x3F) << 12) | (unsigned(u[2] & 0x3F) << 6) | (u[3] & 0x3F);
            if (point < 0x10000 || point > 0x10FFFF)
                return false;
            u += 4;
        } else {
            return false;
        }
    }
    return true;
}

PackedText PackedText::fromValidUtf8(QByteArray utf8)
{
    Q_ASSERT(readsAsItStands(utf8));
    PackedText text;
    text.m_bytes = PackedBytes(std::move(utf8));
    return text;
}

QString PackedText::toString() const
{
    const QByteArrayView bytes = m_bytes.view();
    if (bytes.isNull())
        return QString();
    if (!bytes.isEmpty() && bytes.front() == unitsMark) {
        const qsizetype size = (bytes.size() - 1) / qsizetype(sizeof(char16_t));
        QString text(size, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.data() + 1, size_t(size) * sizeof(char16_t));
        return text;
    }
    return bytes.isEmpty() ? QString(QLatin1StringView("")) : QString::fromUtf8(bytes);
}

bool operator==(const PackedText &a, const QString &b)
{
    return a.toString() == b;
}
