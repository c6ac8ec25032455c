/*
 * Checks the English table, which is keyed by the Spanish text, and the Linux wording adaptations.
 * Each pair from both lists becomes a data row. Every row must be well formed: non-blank, with the
 * same printf conversions, the same edge blanks, and no Mac-only names. Every row must also
 * resolve through L() in both languages. Hand-picked rows pin exact translations, and near misses
 * prove that lookup is exact. The adaptation tests require linuxWording to map each Mac phrasing
 * to one distinct table key, before translation, in both languages.
 */
#include "foundation/EnglishTable.h"
#include "foundation/HintTexts.h"
#include "foundation/LinuxWording.h"
#include "foundation/Localized.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The table entries are UTF-8 char pointers, so accents, arrows and ellipses must be decoded as
// UTF-8 to compare correctly.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// printf-style conversions ("%d", "%.1f", "%@"); "%%" counts too, so a literal percent sign must be kept.
QStringList placeholders(const QString &format)
{
    // Flags, width and precision are all optional, so "%d", "%5d" and "%.1f" each count as exactly
    // one conversion.
    static const QRegularExpression conversion(QStringLiteral(R"(%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|L|z|j|t|q)?[diouxXeEfFgGaAcspn@%])"));
    QStringList found;
    for (auto it = conversion.globalMatch(format); it.hasNext();)
        found << it.next().captured();
    return found;
}

QString leadingBlanks(const QString &s)
{
    qsizetype n = 0;
    while (n < s.size() && s.at(n).isSpace())
        ++n;
    return s.left(n);
}

QString trailingBlanks(const QString &s)
{
    qsizetype n = 0;
    // The loop counts from the last character back, and the bound stops it at the start when the
    // whole string is blank.
    while (n < s.size() && s.at(s.size() - 1 - n).isSpace())
        ++n;
    return s.right(n);
}

// Names that are false on Linux: Apple systems, devices, frameworks, the Command and Control key symbols.
const QRegularExpression &macOnlyWording()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(\bmacOS\b|\biOS\b|\biPad\b|\biPhone\b|\bMac\b|Finder|Llavero|Keychain|Touch ID|Face ID|Info\.plist|NSAppTransportSecurity|)"
        R"(NSAllowsArbitraryLoads|AVFoundation|AVKit|Centro de control|Control Cent(?:er|re)|Xcode|⌘|⌃)"));
    return pattern;
}

// This is the shared data function for both per-entry tests. Each row is named by its list, its
// index and its Spanish text, so a failing row can be found in its source list.
void addEveryEntry()
{
    QTest::addColumn<QString>("spanish");
    QTest::addColumn<QString>("english");
    const auto add = [](const char *list, const std::vector<TextPair> &pairs) {
        int index = 0;
        for (const auto &pair : pairs)
            QTest::addRow("%s %d: %s", list, index++, pair.spanish) << text(pair.spanish) << text(pair.english);
    };
    add("table", englishTextPairs());
    add("added", addedTextPairs());
}

} // namespace

class EnglishTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        Localized::setCurrent(AppLanguage::system);
        Localized::setSystemLanguagesForTesting(std::nullopt);
    }

    // The count is pinned, so adding or removing an entry in englishTextPairs must update this
    // number.
    void tableHoldsEveryListedTextAndTheHintTexts() { QCOMPARE(englishTextPairs().size(), size_t(809)); }

    void keysAreUniqueAcrossBothLists()
    {
        QSet<QString> seen;
        for (const auto *list : { &englishTextPairs(), &addedTextPairs() }) {
            for (const auto &pair : *list) {
                const QString key = text(pair.spanish);
                QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("duplicate key: \"%1\"").arg(key)));
                seen.insert(key);
            }
        }
        // The lookup map must hold exactly one entry per distinct key from both lists, with
        // nothing dropped and nothing extra.
        QCOMPARE(Localized::english().size(), seen.size());
    }

    void entryIsWellFormed_data() { addEveryEntry(); }
    void entryIsWellFormed()
    {
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        QVERIFY(!spanish.trimmed().isEmpty());
        QVERIFY(!english.trimmed().isEmpty());
        // The conversions are compared as ordered lists. asprintf fills arguments by position, so
        // the English must keep the same conversions in the same order.
        QCOMPARE(placeholders(english), placeholders(spanish));
        // Edge blanks matter because fragments are joined with other text, as with "Agregar una
        // lista " becoming "Add a playlist ".
        QCOMPARE(leadingBlanks(english), leadingBlanks(spanish));
        QCOMPARE(trailingBlanks(english), trailingBlanks(spanish));
        QVERIFY2(!macOnlyWording().match(spanish).hasMatch(), qPrintable(spanish));
        QVERIFY2(!macOnlyWording().match(english).hasMatch(), qPrintable(english));
    }

    void everyKeyShowsItsEnglishValue_data() { addEveryEntry(); }
    void everyKeyShowsItsEnglishValue()
    {
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        Localized::setCurrent(AppLanguage::english);
        // In English the key maps to its value, while in Spanish L() returns the key itself.
        QCOMPARE(L(spanish), english);
        Localized::setCurrent(AppLanguage::spanish);
        QCOMPARE(L(spanish), spanish);
    }

    void exactPairs_data()
    {
        QTest::addColumn<QString>("spanish");
        QTest::addColumn<QString>("english");
        // Each row is named after its Spanish key.
        const auto row = [](const char *spanish, const char *english) { QTest::newRow(spanish) << text(spanish) << text(english); };
        row("Ajustes", "Settings");
        row("Ver más tarde", "Watchlist");
        row("Todo", "All");
        row("Todas", "All");
        row("Actualizar el catálogo", "Refresh the catalog");
        row("Refrescar el catálogo", "Refresh the catalog");
        row("Error", "Error");
        row("User-Agent", "User-Agent");
        row("quedan %d h %d min", "%d h %d min left");
        row("búfer %.1f s", "buffer %.1f s");
        // The forms with and without a trailing blank are separate keys, and each keeps its own
        // blank.
        row("Agregar una lista ", "Add a playlist ");
        row("Agregar una lista", "Add a playlist");
        row("Episodio siguiente ", "Next episode ");
        row("más. Escribe más letras para afinar la búsqueda.", "more. Type more letters to narrow the search.");
        row("categoría(s) vetada(s) a mano.", "category(ies) blocked by hand.");
        row("Nabrio IPTV Player — informe de error", "Nabrio IPTV Player — error report");
        row("2. Respuesta HTTP", "2. HTTP response");
        row("Actualizando", "Refreshing");
        row("Actualizando…", "Refreshing…");
        row("Ve a Sistema → Mis listas y agrega una lista M3U, JSON, Enigma2 o tus credenciales Xtream Codes.",
            "Go to System → My playlists and add an M3U, JSON or Enigma2 playlist or your Xtream Codes credentials.");
        row("«Automático» sigue el ajuste del sistema.", "“Automatic” follows the system setting.");
        row("TMDB no acepta esa clave. Revisa que la copiaste entera.", "TMDB doesn't accept that key. Check that you copied all of it.");
        row("A continuación:", "Up next:");
        row("Modo teatro (Ctrl+Shift+T)", "Theater mode (Ctrl+Shift+T)");
        row("Pantalla completa (F11)", "Full screen (F11)");
        row("Solo GStreamer (nativo)", "GStreamer only (native)");
        row("GStreamer no decodifica este vídeo; cambiando al motor VLC…",
            "GStreamer can't decode this video; switching to the VLC engine…");
        row("Abrir en el gestor de archivos", "Open in the file manager");
        // The HintTexts constants are looked up like any literal key.
        row(HintTexts::tmdbKeyHint, "Get a free key at themoviedb.org, under Settings → API in your account.");
        row(HintTexts::vlcStepReopen, "Close Nabrio and open it again: it will use the VLC engine for these files with nothing else to do.");
    }

    void exactPairs()
    {
        QFETCH(QString, spanish);
        QFETCH(QString, english);
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(L(spanish), english);
    }

    void nearMissesStayInSpanish_data()
    {
        QTest::addColumn<QString>("text");
        // Lookup does no trimming, case folding or accent stripping. It also does not turn "..."
        // into "…". Text that is not a key, such as a category name, comes back unchanged.
        QTest::newRow("trailing blank added") << QStringLiteral("Ajustes ");
        QTest::newRow("blank added to a fragment") << QStringLiteral("Sin resultados para ");
        QTest::newRow("three full stops for the ellipsis") << QStringLiteral("Actualizando...");
        QTest::newRow("three full stops in a longer key") << QStringLiteral("Cargando la guía...");
        QTest::newRow("lower case") << QStringLiteral("todo");
        QTest::newRow("no accent") << QStringLiteral("Catalogo");
        QTest::newRow("category name") << QStringLiteral("Deportes HD");
    }

    void nearMissesStayInSpanish()
    {
        QFETCH(QString, text);
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(L(text), text);
    }

    void formatKeysFillWithTheSameArguments()
    {
        Localized::setCurrent(AppLanguage::english);
        // The translated format goes back through asprintf as UTF-8, with the same arguments in
        // the same order.
        QCOMPARE(QString::asprintf(L("quedan %d h %d min").toUtf8().constData(), 2, 5), QStringLiteral("2 h 5 min left"));
        QCOMPARE(QString::asprintf(L("búfer %.1f s").toUtf8().constData(), 3.5), QStringLiteral("buffer 3.5 s"));
        Localized::setCurrent(AppLanguage::spanish);
        // The Spanish wording puts "quedan" first, yet it takes the same two arguments in the same
        // order.
        QCOMPARE(QString::asprintf(L("quedan %d h %d min").toUtf8().constData(), 2, 5), QStringLiteral("quedan 2 h 5 min"));
    }

    void adaptations_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("adapted");
        // There is one row per adaptation, named by its Mac phrasing.
        for (const auto &adaptation : linuxTextAdaptations())
            QTest::newRow(adaptation.original) << text(adaptation.original) << text(adaptation.adapted);
    }

    // Code written with the Mac wording still shows the Linux one, in both languages.
    void adaptations()
    {
        QFETCH(QString, original);
        QFETCH(QString, adapted);
        const auto &table = Localized::english();
        // The Mac phrasing must not itself be a key, so only its adapted form can carry the
        // translation.
        QVERIFY(original != adapted);
        QVERIFY2(!table.contains(original), qPrintable(original));
        QVERIFY2(table.contains(adapted), qPrintable(adapted));
        QVERIFY(!macOnlyWording().match(adapted).hasMatch());
        QCOMPARE(linuxWording(original), adapted);
        // Applying linuxWording to text that is already adapted must leave it as it is.
        QCOMPARE(linuxWording(adapted), adapted);
        Localized::setCurrent(AppLanguage::spanish);
        // In Spanish, L() must return the adapted Spanish text, so the adaptation is applied
        // before the lookup.
        QCOMPARE(L(original), adapted);
        Localized::setCurrent(AppLanguage::english);
        // In English, the Mac phrasing must give the translation of its adapted form.
        QCOMPARE(L(original), table.value(adapted));
    }

    void adaptationsAreOneToOne()
    {
        QSet<QString> originals;
        QSet<QString> adapted;
        for (const auto &adaptation : linuxTextAdaptations()) {
            originals.insert(text(adaptation.original));
            adapted.insert(text(adaptation.adapted));
        }
        // Set sizes equal to the list size mean that no original and no adapted text appears
        // twice.
        QCOMPARE(originals.size(), qsizetype(linuxTextAdaptations().size()));
        QCOMPARE(adapted.size(), qsizetype(linuxTextAdaptations().size()));
        // No adapted text may also be an original, so an adapted text is never rewritten again.
        QVERIFY(!originals.intersects(adapted));
    }

    void textsWithoutAdaptationAreUntouched()
    {
        QCOMPARE(linuxWording(QStringLiteral("Ajustes")), QStringLiteral("Ajustes"));
        QCOMPARE(linuxWording(QStringLiteral("Deportes HD")), QStringLiteral("Deportes HD"));
        // A null QString passes through as null.
        QCOMPARE(linuxWording(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(EnglishTableTest)
#include "tst_englishtable.moc"
