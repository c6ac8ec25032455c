#pragma once

#include <QString>

#include <optional>

// "mm:ss" below an hour, "h:mm:ss" from an hour on; "--:--" for negative or non-finite values.
QString asClock(double seconds);

// Standard Base64 that tolerates missing padding and surrounding blanks; nothing unless the bytes are UTF-8.
std::optional<QString> base64Decoded(const QString &text);
