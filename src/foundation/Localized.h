#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The interface language chosen in the settings.
enum class AppLanguage { system, spanish, english };

QString appLanguageRaw(AppLanguage language);
std::optional<AppLanguage> appLanguageFromRaw(const QString &raw);

namespace Localized {

// The language in force. Safe to read and write from any thread.
AppLanguage current();
void setCurrent(AppLanguage language);

// Spanish text -> English text, built once on first use.
const QHash<QString, QString> &english();

// The system's preferred languages, first one first. Tests may replace them.
QStringList systemLanguages();
void setSystemLanguagesForTesting(std::optional<QStringList> languages);

// True when texts stay in Spanish for this language and this list of system languages.
bool usesSpanish(AppLanguage language, const QStringList &systemLanguages);

} // namespace Localized

// The text in the language in force; a text missing from the table stays in Spanish.
QString L(const QString &text);
QString L(const char *text);
