#include "foundation/TextFunctions.h"

#include <QByteArray>
#include <QStringDecoder>

#include <cmath>

QString asClock(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("--:--");
    const auto s = static_cast<long long>(seconds);
    if (s < 3600)
        return QString::asprintf("%02lld:%02lld", (s % 3600) / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
}

std::optional<QString> base64Decoded(const QString &text)
{
    QByteArray data = text.trimmed().toLatin1();
    while (data.size() % 4 != 0)
        data.append('=');
    // Characters outside the alphabet are skipped, as lenient decoders do.
    QByteArray clean;
    clean.reserve(data.size());
    for (char c : data) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=')
            clean.append(c);
    }
    while (clean.size() % 4 != 0)
        clean.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(clean, QByteArray::Base64Encoding);
    if (!decoded)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString result = decoder.decode(*decoded);
    if (decoder.hasError())
        return std::nullopt;
    return result;
}
