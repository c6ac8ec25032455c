#include "model/PackedText.h"

#include "model/Utf8Bytes.h"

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
    return !utf8.startsWith("\xEF\xBB\xBF") && Utf8Bytes::isValid(utf8);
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
