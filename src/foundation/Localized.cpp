/*
 * Chooses the language of each shown text. L first rewords the text for Linux, then returns that
 * Spanish as it is or its English from a table that merges the fixed and the added pairs. The
 * chosen language is a process-wide atomic that setCurrent changes. With the system setting, the
 * first of the system's interface languages decides, and tests can replace that list.
 */
#include "foundation/Localized.h"

#include "foundation/EnglishTable.h"
#include "foundation/LinuxWording.h"

#include <QLocale>
#include <QMutex>

#include <atomic>

namespace {
// Relaxed order is enough: this one value is read and written on its own, and no other data is
// published through it.
std::atomic<AppLanguage> currentLanguage{AppLanguage::system};

QMutex overrideMutex;
std::optional<QStringList> languagesOverride;
} // namespace

QString appLanguageRaw(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return QStringLiteral("system");
    case AppLanguage::spanish:
        return QStringLiteral("spanish");
    case AppLanguage::english:
        return QStringLiteral("english");
    }
    // Reached only for a value outside the enumerators; it falls back to the system setting's
    // name.
    return QStringLiteral("system");
}

// Comparison is case-sensitive: "Spanish" or " spanish" gives nothing.
std::optional<AppLanguage> appLanguageFromRaw(const QString &raw)
{
    if (raw == QLatin1String("system"))
        return AppLanguage::system;
    if (raw == QLatin1String("spanish"))
        return AppLanguage::spanish;
    if (raw == QLatin1String("english"))
        return AppLanguage::english;
    return std::nullopt;
}

namespace Localized {

AppLanguage current()
{
    return currentLanguage.load(std::memory_order_relaxed);
}

void setCurrent(AppLanguage language)
{
    currentLanguage.store(language, std::memory_order_relaxed);
}

const QHash<QString, QString> &english()
{
    // Function-local static: its construction is thread-safe and happens once.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> map;
        const auto &fixed = englishTextPairs();
        const auto &added = addedTextPairs();
        map.reserve(int(fixed.size() + added.size()));
        for (const auto &pair : fixed)
            map.insert(QString::fromUtf8(pair.spanish), QString::fromUtf8(pair.english));
        // Added pairs go in after the fixed ones, so an added pair with the same Spanish key
        // replaces the fixed English.
        for (const auto &pair : added)
            map.insert(QString::fromUtf8(pair.spanish), QString::fromUtf8(pair.english));
        return map;
    }();
    return table;
}

QStringList systemLanguages()
{
    {
        QMutexLocker lock(&overrideMutex);
        if (languagesOverride)
            return *languagesOverride;
    }
    return QLocale::system().uiLanguages();
}

void setSystemLanguagesForTesting(std::optional<QStringList> languages)
{
    QMutexLocker lock(&overrideMutex);
    languagesOverride = std::move(languages);
}

bool usesSpanish(AppLanguage language, const QStringList &systemLanguages)
{
    switch (language) {
    case AppLanguage::spanish:
        return true;
    case AppLanguage::english:
        return false;
    case AppLanguage::system:
        break;
    }
    // An empty list counts as Spanish. Only the first entry matters, compared without case:
    // "es-MX" or "ES" gives Spanish, while ["en-US", "es-ES"] gives English.
    const QString first = systemLanguages.isEmpty() ? QStringLiteral("es") : systemLanguages.first();
    return first.toLower().startsWith(QLatin1String("es"));
}

} // namespace Localized

QString L(const QString &text)
{
    const QString spanish = linuxWording(text);
    const AppLanguage language = Localized::current();
    if (language == AppLanguage::spanish)
        return spanish;
    if (language == AppLanguage::system && Localized::usesSpanish(language, Localized::systemLanguages()))
        return spanish;
    // The lookup key is the Linux-worded Spanish. A text missing from the table stays in Spanish
    // even when English is chosen.
    const auto &table = Localized::english();
    const auto found = table.constFind(spanish);
    return found == table.cend() ? spanish : found.value();
}

QString L(const char *text)
{
    return L(QString::fromUtf8(text));
}
