// The table of the keyboard shortcuts sheet: its groups, its rows and the Linux key caps.
#include "shell/ShortcutSheetTable.h"
#include "shell/ShortcutTable.h"

#include "foundation/Localized.h"

#include <QSignalSpy>
#include <QTest>

using Keys = QStringList;

// Tests ShortcutTable and the ShortcutSheetTable built on it. Tests that set a language rely on
// cleanup to put the system choice back before the next test runs.
class ShortcutTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this after every test function and after every data row, so a language chosen by
    // one test never carries into the next.
    void cleanup() { Localized::setCurrent(AppLanguage::system); }

    void listsTheGroupsInOrder()
    {
        Localized::setCurrent(AppLanguage::spanish);
        // The groups are read after the language is set: titles and descriptions come out in the
        // current language at the time of the call.
        const QList<ShortcutGroup> groups = ShortcutTable::groups();
        QStringList titles;
        QList<int> sizes;
        for (const ShortcutGroup &group : groups) {
            titles << group.title;
            sizes << int(group.rows.size());
        }
        QCOMPARE(titles, (QStringList { "General", "Reproducción", "Series", "Pantalla" }));
        // These are the row counts per group: 6 general, 4 playback, 2 series, 4 screen. The row
        // tests below address rows by index, so a new row shifts their positions.
        QCOMPARE(sizes, (QList<int> { 6, 4, 2, 4 }));
        // heading() gives the title upper-cased with its accent kept, so "Reproducción" becomes
        // "REPRODUCCIÓN".
        QCOMPARE(ShortcutTable::heading(groups.at(1)), QStringLiteral("REPRODUCCIÓN"));
    }

    // Each row names one shortcut of the Spanish table by group and row index. It gives the key
    // caps and the description expected there.
    void rowsNameTheLinuxKeys_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("detail");
        QTest::newRow("new playlist") << 0 << 0 << Keys { "Ctrl", "N" } << QStringLiteral("Agregar una lista");
        QTest::newRow("settings") << 0 << 3 << Keys { "Ctrl", "," } << QStringLiteral("Abrir los ajustes");
        QTest::newRow("quit") << 0 << 5 << Keys { "Ctrl", "Q" } << QStringLiteral("Salir de la app");
        // The space key is localized like a text: "Espacio" here, and "Space" in the English test
        // below.
        QTest::newRow("pause") << 1 << 0 << Keys { "Espacio" } << QStringLiteral("Pausa o reanudar");
        QTest::newRow("forward") << 1 << 2 << Keys { "→" } << QStringLiteral("Avanzar 10 segundos, o ir al directo");
        QTest::newRow("previous episode") << 2 << 0 << Keys { "Ctrl", "←" } << QStringLiteral("Episodio anterior");
        // Shift appears as the ⇧ symbol ahead of Ctrl, while Ctrl stays spelled out.
        QTest::newRow("theatre") << 3 << 0 << Keys { "⇧", "Ctrl", "T" } << QStringLiteral("Modo teatro");
        QTest::newRow("full screen") << 3 << 1 << Keys { "F11" } << QStringLiteral("Pantalla completa");
        QTest::newRow("close what plays") << 3 << 2 << Keys { "⇧", "Ctrl", "W" } << QStringLiteral("Cerrar lo que estoy viendo");
        QTest::newRow("back") << 3 << 3 << Keys { "Esc" } << QStringLiteral("Volver al catálogo");
    }
    void rowsNameTheLinuxKeys()
    {
        QFETCH(int, group);
        QFETCH(int, row);
        QFETCH(QStringList, keys);
        QFETCH(QString, detail);
        Localized::setCurrent(AppLanguage::spanish);
        const ShortcutRow shortcut = ShortcutTable::groups().at(group).rows.at(row);
        QCOMPARE(shortcut.keys, keys);
        QCOMPARE(shortcut.detail, detail);
    }

    // This runs in whatever language cleanup left. It checks every row of every group for the ⌘
    // and ⌃ symbols, and a failure is reported with the row's description.
    void noMacKeyIsShown()
    {
        for (const ShortcutGroup &group : ShortcutTable::groups()) {
            for (const ShortcutRow &row : group.rows) {
                QVERIFY2(!row.keys.contains(QStringLiteral("⌘")) && !row.keys.contains(QStringLiteral("⌃")), qPrintable(row.detail));
            }
        }
    }

    // English changes titles, descriptions and the name of the space key. Letter and modifier caps
    // stay as they are in Spanish.
    void englishTranslatesTextsAndTheSpaceKeyOnly()
    {
        Localized::setCurrent(AppLanguage::english);
        const QList<ShortcutGroup> groups = ShortcutTable::groups();
        QCOMPARE(groups.at(1).title, QStringLiteral("Playback"));
        QCOMPARE(ShortcutTable::heading(groups.at(3)), QStringLiteral("SCREEN"));
        QCOMPARE(groups.at(1).rows.at(0).keys, Keys { "Space" });
        QCOMPARE(groups.at(1).rows.at(0).detail, QStringLiteral("Pause or resume"));
        // The fourth playback row is the plain M key, the same in both languages.
        QCOMPARE(groups.at(1).rows.at(3).keys, Keys { "M" });
        QCOMPARE(groups.at(0).rows.at(0).keys, (Keys { "Ctrl", "N" }));
    }

    // ShortcutSheetTable gives each group as a QVariantMap with "heading" and "rows". Each row is
    // a map with "keys" and "detail".
    void sheetTableGivesHeadingsAndRowsAndRebuildsOnReload()
    {
        Localized::setCurrent(AppLanguage::spanish);
        ShortcutSheetTable table;
        QCOMPARE(table.groups().size(), 4);
        const QVariantMap screen = table.groups().at(3).toMap();
        QCOMPARE(screen.value("heading").toString(), QStringLiteral("PANTALLA"));
        const QVariantList rows = screen.value("rows").toList();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1).toMap().value("keys").toStringList(), Keys { "F11" });
        QCOMPARE(rows.at(1).toMap().value("detail").toString(), QStringLiteral("Pantalla completa"));

        // The spy is attached before the language change, so only signals from that point on are
        // counted.
        QSignalSpy changed(&table, &ShortcutSheetTable::groupsChanged);
        Localized::setCurrent(AppLanguage::english);
        // Changing the language alone does not rebuild the table: the Spanish heading stays until
        // reload() is called.
        QCOMPARE(table.groups().at(3).toMap().value("heading").toString(), QStringLiteral("PANTALLA"));
        table.reload();
        // One reload emits exactly one groupsChanged.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(table.groups().at(3).toMap().value("heading").toString(), QStringLiteral("SCREEN"));
    }
};

// Uses a GUI-less main: the tables need no window.
QTEST_GUILESS_MAIN(ShortcutTableTest)
#include "tst_shortcuttable.moc"
