#pragma once

#include <QString>
#include <QUrl>

// Every address or text that may hold a stream or panel address passes through here
// before it reaches a log line, a report or the clipboard.
namespace Redaction {

inline constexpr const char *mask = "***";

// Masks URL user info, credential-like query values, the two path segments after
// /live/, /movie/, /series/ and /timeshift/, and every registered secret.
QString redact(const QString &text);
QString redact(const QUrl &url);

// Registers a secret (a panel user name or password) to be masked wherever it appears.
// Empty and one-character values are ignored: masking them would destroy the text.
void registerSecret(const QString &secret);
void clearSecretsForTesting();

} // namespace Redaction
