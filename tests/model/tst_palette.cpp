/*
 * Tests Palette colours across light and dark appearance and the two dark palettes, and how
 * SystemColor picks the appearance. The application's choice wins over the system's, scoped
 * overrides nest on top, and the system appearance comes from a replaceable reader whose answer is
 * cached until forgotten. When no reader is set, the appearance is read from the desktop settings
 * portal over the session bus, which a fake portal stands in for. Before each test init sets no
 * system answer, no application choice and the night palette; cleanupTestCase restores the default
 * reader by passing an empty function.
 */
#include "model/AppSettings.h"
#include "model/Palette.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QTest>

using SystemColor::Appearance;

namespace {

// The well-known name and object path the fake portal registers under, so that SystemColor's
// default reader reaches it.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Answers like the desktop's settings portal.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant answer;
    // Each Read call adds "group/key", so a test can check that exactly one setting was asked for.
    QStringList asked;

public Q_SLOTS:
    // The slot name matches the portal method, and ExportAllSlots publishes it. The stored answer
    // is wrapped in one more variant, so rows whose answer is already a QDBusVariant arrive
    // wrapped twice.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        asked << group + QLatin1Char('/') + key;
        return QDBusVariant(answer);
    }
};

QColor rgb(int red, int green, int blue)
{
    return QColor(red, green, blue);
}

} // namespace

class PaletteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Until the store applies the settings, the dark palette is the settings' default.
        QCOMPARE(Palette::dark(), DarkPalette::night);
        // A newly built AppSettings has the same dark palette as Palette's starting value.
        QCOMPARE(AppSettings().darkPalette, DarkPalette::night);
    }

    void init()
    {
        // A reader that returns no answer stands for an unknown system appearance, which
        // unknownSystemAppearanceIsLight shows is treated as light.
        SystemColor::setSystemAppearanceReaderForTesting([] { return std::optional<Appearance>(); });
        SystemColor::setApplicationAppearance(std::nullopt);
        Palette::setDark(DarkPalette::night);
    }

    void cleanupTestCase() { SystemColor::setSystemAppearanceReaderForTesting({}); }

    void computedColoursFollowAppearanceAndDarkPalette_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<DarkPalette>("palette");
        QTest::addColumn<QColor>("card");
        QTest::addColumn<QColor>("backgroundTop");
        QTest::addColumn<QColor>("backgroundBottom");
        QTest::addColumn<QColor>("sidebar");
        QTest::addColumn<QColor>("stage");

        const QColor nightStage = rgb(8, 10, 18);
        const QColor black = rgb(0, 0, 0);
        // The dark palette changes only the dark-appearance colours, except the stage: light night
        // still has the night stage (8, 10, 18), and light black has black.
        QTest::newRow("dark night") << Appearance::dark << DarkPalette::night << rgb(23, 28, 44) << nightStage
                                    << nightStage << rgb(14, 18, 29) << nightStage;
        QTest::newRow("dark black") << Appearance::dark << DarkPalette::black << rgb(24, 24, 24) << black << black
                                    << rgb(11, 11, 11) << black;
        QTest::newRow("light night") << Appearance::light << DarkPalette::night << rgb(255, 255, 255)
                                     << rgb(236, 236, 236) << rgb(228, 228, 228) << rgb(228, 228, 228)
                                     << nightStage;
        QTest::newRow("light black") << Appearance::light << DarkPalette::black << rgb(255, 255, 255)
                                     << rgb(236, 236, 236) << rgb(228, 228, 228) << rgb(228, 228, 228) << black;
    }

    void computedColoursFollowAppearanceAndDarkPalette()
    {
        QFETCH(Appearance, appearance);
        QFETCH(DarkPalette, palette);
        SystemColor::setApplicationAppearance(appearance);
        Palette::setDark(palette);
        QTEST(Palette::card(), "card");
        QTEST(Palette::backgroundTop(), "backgroundTop");
        QTEST(Palette::backgroundBottom(), "backgroundBottom");
        QTEST(Palette::sidebar(), "sidebar");
        QTEST(Palette::stage(), "stage");
    }

    void storedColoursFollowOnlyTheAppearance_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("field");
        QTest::addColumn<QColor>("liveBadge");
        QTest::newRow("light") << Appearance::light << rgb(31, 99, 220) << QColor::fromRgbF(0, 0, 0, 0.1f)
                               << rgb(220, 220, 220) << rgb(255, 59, 48);
        QTest::newRow("dark") << Appearance::dark << rgb(47, 123, 255) << QColor::fromRgbF(1, 1, 1, 0.08f)
                              << QColor::fromRgbF(1, 1, 1, 0.09f) << rgb(255, 69, 58);
    }

    void storedColoursFollowOnlyTheAppearance()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QColor, accent);
        QFETCH(QColor, border);
        QFETCH(QColor, field);
        QFETCH(QColor, liveBadge);
        SystemColor::setApplicationAppearance(appearance);
        // Each colour is checked under both palettes to show that these colours ignore the
        // palette.
        for (const auto palette : {DarkPalette::night, DarkPalette::black}) {
            Palette::setDark(palette);
            QCOMPARE(Palette::accent(), accent);
            QCOMPARE(Palette::border().rgb(), border.rgb());
            // Alpha values such as 0.1 are compared within 0.002 rather than exactly.
            QVERIFY(qAbs(Palette::border().alphaF() - border.alphaF()) < 0.002);
            QCOMPARE(Palette::field().rgb(), field.rgb());
            QVERIFY(qAbs(Palette::field().alphaF() - field.alphaF()) < 0.002);
            QCOMPARE(Palette::liveBadge(), liveBadge);
            QCOMPARE(Palette::cyan(), rgb(111, 227, 255));
            QCOMPARE(Palette::cardHover().rgb(), accent.rgb());
            // The hover colour is the accent's RGB at about 0.15 alpha.
            QVERIFY(qAbs(Palette::cardHover().alphaF() - 0.15) < 0.002);
        }
    }

    void systemAppearanceIsUsedWhenTheApplicationChoosesNone()
    {
        // With no application choice, the system's dark decides, giving the dark night card (23,
        // 28, 44) from the table above.
        SystemColor::setSystemAppearanceReaderForTesting([] { return std::optional(Appearance::dark); });
        QCOMPARE(SystemColor::current(), Appearance::dark);
        QCOMPARE(Palette::card(), rgb(23, 28, 44));
        SystemColor::setApplicationAppearance(Appearance::light);
        QCOMPARE(SystemColor::current(), Appearance::light);
        SystemColor::setApplicationAppearance(std::nullopt);
        QCOMPARE(SystemColor::current(), Appearance::dark);
    }

    void unknownSystemAppearanceIsLight()
    {
        QCOMPARE(SystemColor::systemAppearance(), Appearance::light);
        QCOMPARE(SystemColor::current(), Appearance::light);
    }

    void systemAppearanceIsReadOnceUntilForgotten()
    {
        // The counter shows the caching: changing the answer has no effect and reads stays 1 until
        // forgetSystemAppearance makes the next current() call the reader again.
        int reads = 0;
        Appearance answer = Appearance::dark;
        SystemColor::setSystemAppearanceReaderForTesting([&] {
            ++reads;
            return std::optional(answer);
        });
        QCOMPARE(SystemColor::current(), Appearance::dark);
        answer = Appearance::light;
        QCOMPARE(SystemColor::current(), Appearance::dark);
        QCOMPARE(reads, 1);
        SystemColor::forgetSystemAppearance();
        QCOMPARE(SystemColor::current(), Appearance::light);
        QCOMPARE(reads, 2);
    }

    void scopedDarkOverridesTheLightApplication()
    {
        SystemColor::setApplicationAppearance(Appearance::light);
        Palette::setDark(DarkPalette::black);
        {
            // A scoped appearance applies while it is alive, an inner one overrides an outer one,
            // and leaving each scope restores the one before it; the application's own choice
            // stays light throughout.
            SystemColor::ScopedAppearance header(Appearance::dark);
            QCOMPARE(Palette::card(), rgb(24, 24, 24));
            QCOMPARE(Palette::accent(), rgb(47, 123, 255));
            {
                SystemColor::ScopedAppearance inner(Appearance::light);
                QCOMPARE(Palette::card(), rgb(255, 255, 255));
            }
            QCOMPARE(Palette::card(), rgb(24, 24, 24));
        }
        QCOMPARE(Palette::card(), rgb(255, 255, 255));
        QCOMPARE(SystemColor::applicationAppearance(), std::optional(Appearance::light));
    }

    void portalColourScheme_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<Appearance>("appearance");
        // A colour-scheme answer of 1 is expected as dark, 2 and 0 as light, an answer wrapped
        // only once still reads as dark, and a non-number answer falls back to light.
        const auto wrapped = [](uint scheme) { return QVariant::fromValue(QDBusVariant(scheme)); };
        QTest::newRow("prefer dark") << wrapped(1) << Appearance::dark;
        QTest::newRow("prefer light") << wrapped(2) << Appearance::light;
        QTest::newRow("no preference") << wrapped(0) << Appearance::light;
        QTest::newRow("dark, wrapped once") << QVariant(uint(1)) << Appearance::dark;
        QTest::newRow("not a number") << QVariant::fromValue(QDBusVariant(QStringLiteral("dark")))
                                      << Appearance::light;
    }

    void portalColourScheme()
    {
        QFETCH(QVariant, answer);
        QFETCH(Appearance, appearance);
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The test skips when there is no bus, or when the portal name is already taken, so it
        // never queries a real portal.
        if (!bus.isConnected())
            QSKIP("no session bus");
        FakePortal portal;
        portal.answer = answer;
        if (!bus.registerService(portalService))
            QSKIP("a settings portal already runs on this bus");
        bus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots);

        // With no reader set, systemAppearance queries the portal, and that reaches the fake one.
        SystemColor::setSystemAppearanceReaderForTesting({});
        const Appearance read = SystemColor::systemAppearance();

        // The object and service are unregistered before the checks, because a failing QCOMPARE
        // returns early and would otherwise leave them on the bus.
        bus.unregisterObject(portalPath);
        bus.unregisterService(portalService);
        QCOMPARE(portal.asked, QStringList{QStringLiteral("org.freedesktop.appearance/color-scheme")});
        QCOMPARE(read, appearance);
    }

    void missingPortalMeansLight()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            // Names that can be activated count too, since calling one would start a real portal.
            const QStringList present = bus.interface()->registeredServiceNames().value()
                                        + bus.interface()->activatableServiceNames().value();
            if (present.contains(portalService))
                QSKIP("a settings portal is available on this bus");
        }
        // With no portal and no reader set, the appearance falls back to light.
        SystemColor::setSystemAppearanceReaderForTesting({});
        QCOMPARE(SystemColor::systemAppearance(), Appearance::light);
    }
};

QTEST_GUILESS_MAIN(PaletteTest)
#include "tst_palette.moc"
