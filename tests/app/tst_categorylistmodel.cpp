/*
 * Tests the category sidebar model over a fresh store in the live section. The model lists an
 * "all" row first and then the section's categories. It narrows them by the store's category
 * filter without resetting, and keeps the selection in the store. Before each test, init() builds
 * a new store, model and QAbstractItemModelTester, and cleanup() tears them down in the reverse
 * order. The helpers read roles from the visible rows only.
 */
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/shell/CategoryListModel.h"
#include "foundation/Localized.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;

class CategoryListModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<CategoryListModel> m_model;
    // Checks every change the model makes and fails the running test on any inconsistency.
    // cleanup() resets it first, so it never inspects a model that is being destroyed.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // Reads TitleRole for each visible row, so categories that are filtered out are absent.
    QStringList titles() const
    {
        QStringList shown;
        for (int row = 0; row < m_model->rowCount(); ++row)
            shown.append(m_model->index(row).data(CategoryListModel::TitleRole).toString());
        return shown;
    }
    QString countText(int row) const { return m_model->index(row).data(CategoryListModel::CountTextRole).toString(); }
    bool selected(int row) const { return m_model->index(row).data(CategoryListModel::SelectedRole).toBool(); }
    // Linear search by category id over the visible rows; returns -1 when the id is filtered out
    // or unknown.
    int rowOf(const QString &id) const
    {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->categoryID(row) == id)
                return row;
        }
        return -1;
    }

private Q_SLOTS:
    // The store is switched to live before the model is built, so the model's first contents are
    // the live categories.
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
        m_timers = std::make_unique<ManualTimers>();
        m_store = makeStore(*m_timers, {});
        m_store->setSection(AppSection::live);
        m_model = std::make_unique<CategoryListModel>(m_store.get());
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        m_tester.reset();
        m_model.reset();
        m_store.reset();
        Keychain::setBackend(nullptr);
    }

    // Only the "all" row has a symbol. total counts the section's categories without the "all" row
    // (4 in live, 2 in movies), and titles keep their case and markup as given.
    void listsAllFirstThenTheSectionsCategories()
    {
        QCOMPARE(titles(), (QStringList { "Todo", "ACCIÓN", "Noticias", "Deportes <b>en vivo</b>", "Música" }));
        QCOMPARE(m_model->index(0).data(CategoryListModel::SymbolRole).toString(), QStringLiteral("square.grid.2x2"));
        QVERIFY(m_model->index(1).data(CategoryListModel::SymbolRole).toString().isEmpty());
        QCOMPARE(m_model->total(), 4);
        QVERIFY(selected(0));
        QVERIFY(!m_model->showsNoMatch());
        m_store->setSection(AppSection::movies);
        QCOMPARE(titles(), (QStringList { "Todo", "Acción", "Comedia" }));
        QCOMPARE(m_model->total(), 2);
    }

    void zeroCountsShowNoNumber()
    {
        QCOMPARE(countText(0), QStringLiteral("3"));
        QCOMPARE(countText(rowOf("l1")), QStringLiteral("2"));
        QCOMPARE(countText(rowOf("l2")), QStringLiteral("1"));
        QCOMPARE(countText(rowOf("l3")), QString());
        QCOMPARE(m_model->index(rowOf("l3")).data(CategoryListModel::CountRole).toLongLong(), 0);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("noMatch");
        const QStringList all { "Todo", "ACCIÓN", "Noticias", "Deportes <b>en vivo</b>", "Música" };
        QTest::newRow("empty") << QString() << all << false;
        QTest::newRow("blanks") << QStringLiteral("  \t\n") << all << false;
        QTest::newRow("no accents, lower case") << QStringLiteral("accion") << QStringList { "Todo", "ACCIÓN" } << false;
        QTest::newRow("trimmed") << QStringLiteral("  MUSICA ") << QStringList { "Todo", "Música" } << false;
        QTest::newRow("markup is text") << QStringLiteral("<b>") << QStringList { "Todo", "Deportes <b>en vivo</b>" } << false;
        QTest::newRow("no match") << QStringLiteral("zzz") << QStringList { "Todo" } << true;
    }
    // total stays 4 whatever the filter. Clearing the filter restores all five rows.
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QFETCH(bool, noMatch);
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        m_store->setCategoryFilter(filter);
        QCOMPARE(titles(), expected);
        QCOMPARE(m_model->showsNoMatch(), noMatch);
        QCOMPARE(m_model->total(), 4);
        // A keystroke moves rows in and out; it never starts the list again.
        QCOMPARE(reset.count(), 0);
        m_store->setCategoryFilter(QString());
        QCOMPARE(titles().size(), 5);
        QVERIFY(!m_model->showsNoMatch());
    }

    // The counts are per contiguous range. "n" drops Música (one removal), and "not" drops ACCIÓN
    // and Deportes, which are not adjacent (two removals). Clearing inserts ACCIÓN before Noticias
    // and Deportes with Música after it, which is two insertions.
    void typingNarrowsAndWidensRowByRow()
    {
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        m_store->setCategoryFilter(QStringLiteral("n"));
        QCOMPARE(titles(), (QStringList { "Todo", "ACCIÓN", "Noticias", "Deportes <b>en vivo</b>" }));
        m_store->setCategoryFilter(QStringLiteral("not"));
        QCOMPARE(titles(), (QStringList { "Todo", "Noticias" }));
        m_store->setCategoryFilter(QString());
        QCOMPARE(titles(), (QStringList { "Todo", "ACCIÓN", "Noticias", "Deportes <b>en vivo</b>", "Música" }));
        QCOMPARE(removed.count(), 3);
        QCOMPARE(inserted.count(), 2);
    }

    void filteredOutSelectionStaysSelected()
    {
        m_model->choose(rowOf("l2"));
        QCOMPARE(m_store->selectedCategoryID(), QStringLiteral("l2"));
        m_store->setCategoryFilter(QStringLiteral("accion"));
        QCOMPARE(m_store->selectedCategoryID(), QStringLiteral("l2"));
        for (int row = 0; row < m_model->rowCount(); ++row)
            QVERIFY(!selected(row));
        m_store->setCategoryFilter(QString());
        QVERIFY(selected(rowOf("l2")));
        QVERIFY(!selected(0));
    }

    // Choosing a new row recomputes the visible items once and emits one dataChanged. Choosing the
    // same row again does neither, and row 0 selects allCategoriesID.
    void choosingTheSelectedRowRecomputesNothing()
    {
        QSignalSpy recomputed(m_store.get(), &AppStore::visibleRecomputed);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        m_model->choose(rowOf("l1"));
        QCOMPARE(recomputed.count(), 1);
        QCOMPARE(changed.count(), 1);
        m_model->choose(rowOf("l1"));
        QCOMPARE(recomputed.count(), 1);
        QCOMPARE(changed.count(), 1);
        m_model->choose(0);
        QCOMPARE(m_store->selectedCategoryID(), PlaylistContent::allCategoriesID);
        QCOMPARE(recomputed.count(), 2);
    }

    // The title of the "all" row follows the language in the settings and changes each time
    // setSettings is called.
    void allRowFollowsTheLanguage()
    {
        AppSettings settings = m_store->settings();
        settings.language = AppLanguage::english;
        m_store->setSettings(settings);
        QCOMPARE(titles().constFirst(), QStringLiteral("All"));
        settings.language = AppLanguage::spanish;
        m_store->setSettings(settings);
        QCOMPARE(titles().constFirst(), QStringLiteral("Todo"));
    }
};

QTEST_MAIN(CategoryListModelTest)
#include "tst_categorylistmodel.moc"
