#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// The canonical text of an identifier: upper-case hexadecimal in groups of 8-4-4-4-12 with hyphens.
// It names catalogue caches and keychain items and begins every library key.
QString uuidText(const QUuid &id);

// Reads the 8-4-4-4-12 form in either case (no braces); nothing for any other text.
std::optional<QUuid> uuidFromText(const QString &text);
