// Which call to action the empty-state message shows.
#include "components/EmptyState.h"

#include <QTest>

class EmptyStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows cover the four combinations of a set or null title with the action flag, and only the
    // row that has both expects the button.
    void buttonNeedsBothTitleAndAction_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hasAction");
        QTest::addColumn<bool>("shows");
        QTest::newRow("title without action") << QStringLiteral("Agregar lista") << false << false;
        QTest::newRow("action without title") << QString() << true << false;
        QTest::newRow("both") << QStringLiteral("Agregar lista") << true << true;
        QTest::newRow("neither") << QString() << false << false;
    }
    void buttonNeedsBothTitleAndAction()
    {
        QFETCH(QString, title);
        QFETCH(bool, hasAction);
        QFETCH(bool, shows);
        // showsButton is called as a static function, so the rule is checked without building the
        // component.
        QCOMPARE(EmptyState::showsButton(title, hasAction), shows);
    }
};

QTEST_GUILESS_MAIN(EmptyStateTest)
#include "tst_emptystate.moc"
