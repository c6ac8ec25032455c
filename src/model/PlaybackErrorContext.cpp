#include "model/PlaybackErrorContext.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// The URL loading system's secure-connection and certificate failures, and its code for a
// resource that cannot be loaded from the network.
constexpr std::array<int, 8> tlsCodes = {-1200, -1201, -1202, -1203, -1204, -1205, -1206, -2000};

bool isTLSCode(const std::optional<int> &code)
{
    return code && std::find(tlsCodes.begin(), tlsCodes.end(), *code) != tlsCodes.end();
}

} // namespace

bool PlaybackErrorContext::isTLSProblem() const
{
    if (isTLSCode(errorCode) || isTLSCode(logStatusCode))
        return true;
    const QString text = (errorDescription.value_or(QString()) + QLatin1Char(' ') + logComment.value_or(QString()))
                             .toLower();
    static const QStringList words = {QStringLiteral("tls"), QStringLiteral("ssl"), QStringLiteral("certificate"),
                                      QStringLiteral("secure connection")};
    return std::any_of(words.begin(), words.end(), [&text](const QString &word) { return text.contains(word); });
}
