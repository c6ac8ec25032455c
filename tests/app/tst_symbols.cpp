#include "app/Application.h"
#include "app/components/SymbolImageProvider.h"
#include "model/AppSection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

namespace {

// The expression bound after a colon: up to the end of the line or the first ',', ';' or '}'
// outside a string literal.
QString boundExpression(const QString &rest)
{
    // Holds the quote character of the string being read, and is null outside a string.
    QChar quote;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (!quote.isNull()) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('}') || c == QLatin1Char('\n')) {
            // For `playing ? "pause.fill" : "play.fill"; size: 14` this stops at the semicolon,
            // keeping both branches of the conditional.
            return rest.left(i);
        }
    }
    // No terminator was found, so the whole remaining text is the expression.
    return rest;
}

// The symbol names a QML text uses: the string literals bound to `name` inside SymbolIcon
// blocks, and those bound to any `symbol` property, when they read like a symbol name
// ("chevron.right"; a `symbol` holding a text glyph is not one).
QSet<QString> symbolLiterals(const QString &qml)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    // Lowercase letters and digits in dot-separated parts, such as "chevron.right" or "xmark".
    static const QRegularExpression symbolName(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)*$"));
    static const QRegularExpression symbolBinding(QStringLiteral("\\bsymbol\\s*:"));
    static const QRegularExpression nameBinding(QStringLiteral("\\bname\\s*:"));
    static const QRegularExpression iconBlock(QStringLiteral("\\bSymbolIcon\\s*\\{"));

    QSet<QString> names;
    // Reads only the expression bound after the colon, so the other keys of an object literal are
    // not collected: "playback" after `action:` is one example.
    auto collect = [&](const QString &text, qsizetype from) {
        auto literals = literal.globalMatch(boundExpression(text.mid(from)));
        while (literals.hasNext()) {
            const QString value = literals.next().captured(1);
            if (symbolName.match(value).hasMatch())
                names.insert(value);
        }
    };
    // A `symbol:` binding counts anywhere in the text, a property declaration included.
    auto symbols = symbolBinding.globalMatch(qml);
    while (symbols.hasNext())
        collect(qml, symbols.next().capturedEnd());
    // `name:` counts only inside SymbolIcon blocks. This keeps a State's name, such as "hidden",
    // out of the set even though it reads like a symbol name.
    auto blocks = iconBlock.globalMatch(qml);
    while (blocks.hasNext()) {
        const auto block = blocks.next();
        qsizetype end = block.capturedEnd();
        // Counts braces forward from just after the opening brace until the depth returns to zero,
        // so nested blocks stay inside the body.
        for (int depth = 1; end < qml.size() && depth > 0; ++end) {
            if (qml.at(end) == QLatin1Char('{'))
                ++depth;
            else if (qml.at(end) == QLatin1Char('}'))
                --depth;
        }
        const QString body = qml.mid(block.capturedEnd(), end - block.capturedEnd());
        auto bindings = nameBinding.globalMatch(body);
        while (bindings.hasNext())
            collect(body, bindings.next().capturedEnd());
    }
    return names;
}

// Shared by captureMessage and the tests that read it. Each test clears it before installing the
// handler.
QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The category is kept as a prefix so a test can check which logging category spoke, for
    // example "nabrio.app: ".
    capturedMessages.append(QLatin1String(context.category) + QLatin1String(": ") + message);
}

// True as soon as any pixel has a nonzero alpha. An image that stayed fully transparent returns
// false.
bool hasVisiblePixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class SymbolsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NabrioApp::prepareProcess();
        QCoreApplication::setApplicationName(QStringLiteral("NabrioIPTVPlayerTest"));
    }

    void literalsAreFoundInQml()
    {
        // Each line exercises one rule: the State name, a conditional inside SymbolIcon, a
        // multi-line block, a symbol property, glyph escapes with a trailing key, and a Text whose
        // string merely contains "name:".
        const QString qml = QStringLiteral(
            "Item {\n"
            "    states: State { name: \"hidden\" }\n"
            "    SymbolIcon { name: playing ? \"pause.fill\" : \"play.fill\"; size: 14 }\n"
            "    SymbolIcon {\n"
            "        anchors.centerIn: parent\n"
            "        name: \"xmark\"\n"
            "    }\n"
            "    property string symbol: \"gearshape.fill\"\n"
            "    property var entries: [{ symbol: on ? \"\\u275A\" : \"\\u25B6\", action: \"playback\" }]\n"
            "    Text { text: \"name: not.a.symbol\" }\n"
            "}\n");
        const QSet<QString> expected {QStringLiteral("pause.fill"), QStringLiteral("play.fill"),
            QStringLiteral("xmark"), QStringLiteral("gearshape.fill")};
        QCOMPARE(symbolLiterals(qml), expected);
    }

    void everyUsedSymbolHasAnSvg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("usedBy");
        QMap<QString, QString> used;
        // The screens and the components' own tests (galleries draw what screens will draw).
        const QString sourceFolder = QStringLiteral(NABRIO_SOURCE_DIR);
        int qmlFiles = 0;
        for (const QString &folder : {QStringLiteral("/src/app"), QStringLiteral("/tests/app/qml")}) {
            QDirIterator files(sourceFolder + folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                ++qmlFiles;
                // QMap::insert overwrites an existing entry, so a name used by several files is
                // reported against the last one scanned.
                for (const QString &name : symbolLiterals(QString::fromUtf8(file.readAll())))
                    used.insert(name, QDir(sourceFolder).relativeFilePath(path));
            }
        }
        // Guards against a wrong source folder. An empty scan would otherwise pass with only the
        // fixed names.
        QVERIFY(qmlFiles > 0);
        // Each section's symbol is checked too, with "section" and the section's raw name as its
        // user.
        for (const AppSection section : allAppSections())
            used.insert(appSectionSymbol(section), QStringLiteral("section ") + appSectionRaw(section));
        // Names the interface relies on whether or not a screen uses them yet.
        for (const char *name : {"plus", "command", "xmark", "minus", "play.fill", "pause.fill", "magnifyingglass",
                 "chevron.down", "chevron.right", "chevron.left", "arrow.clockwise", "keyboard", "info.circle",
                 "exclamationmark.triangle.fill", "trash", "pencil", "square.and.arrow.down", "star.fill",
                 "lock.fill", "checkmark"})
            used.insert(QString::fromLatin1(name), used.value(QString::fromLatin1(name), QStringLiteral("interface")));
        // One data row per distinct name, tagged by that name.
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
    }

    void everyUsedSymbolHasAnSvg()
    {
        QFETCH(QString, name);
        QFETCH(QString, usedBy);
        // The failure message names the resource path the provider looked for, the symbol, and who
        // uses it.
        QVERIFY2(SymbolImageProvider::exists(name),
            qPrintable(QStringLiteral("no %1 for \"%2\" (used by %3)").arg(SymbolImageProvider::resourcePath(name), name, usedBy)));
    }

    void everySvgDraws_data()
    {
        QTest::addColumn<QString>("name");
        const QDir folder(QStringLiteral(":/Nabrio/symbols"));
        // Lists the SVGs compiled into the resources, so files on disk that are not in the
        // resources are not tested.
        const QStringList svgs = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
        QVERIFY(!svgs.isEmpty());
        for (const QString &file : svgs)
            QTest::newRow(qPrintable(file)) << file.chopped(4);
    }

    void everySvgDraws()
    {
        QFETCH(QString, name);
        capturedMessages.clear();
        const auto previous = qInstallMessageHandler(captureMessage);
        const QImage image = SymbolImageProvider::render(name, Qt::black, QSize(24, 24));
        qInstallMessageHandler(previous);
        QCOMPARE(image.size(), QSize(24, 24));
        QVERIFY(hasVisiblePixel(image));
        QVERIFY2(capturedMessages.isEmpty(), qPrintable(capturedMessages.join(QLatin1Char('\n'))));
    }

    void aKnownSymbolIsDrawnInTheColour()
    {
        SymbolImageProvider provider;
        QSize size;
        // As an Image asks for it: the colour percent-encoded, the size times the pixel ratio.
        const QImage image = provider.requestImage(QStringLiteral("plus?color=%23ff0000"), &size, QSize(28, 28));
        QCOMPARE(size, QSize(28, 28));
        QCOMPARE(image.size(), QSize(28, 28));
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Transparent pixels are skipped. Antialiased edge pixels must still be pure red,
                // with only their alpha lowered.
                if (pixel.alpha() == 0)
                    continue;
                QCOMPARE(pixel.toRgb().red(), 255);
                QCOMPARE(pixel.green(), 0);
                QCOMPARE(pixel.blue(), 0);
                if (pixel.alpha() == 255)
                    ++opaque;
            }
        }
        // More than 20 fully opaque pixels shows the shape itself was filled, not only its edges.
        QVERIFY(opaque > 20);
        // A transparent colour keeps its alpha; a size of one side makes a square.
        const QImage faint = provider.requestImage(QStringLiteral("plus?color=%2380ffffff"), &size, QSize(20, 0));
        QCOMPARE(size, QSize(20, 20));
        QCOMPARE(faint.pixelColor(10, 10).alpha(), 0x80);
    }

    void anUnknownSymbolDrawsNothingAndIsLoggedOnce()
    {
        SymbolImageProvider provider;
        capturedMessages.clear();
        const auto previous = qInstallMessageHandler(captureMessage);
        QSize size;
        // The same unknown name is requested twice, with different colours and sizes. Each image
        // still gets its requested size but stays empty, and only the first request logs.
        const QImage first = provider.requestImage(QStringLiteral("no.such.symbol?color=%23ffffff"), &size, QSize(16, 16));
        const QImage second = provider.requestImage(QStringLiteral("no.such.symbol?color=%23000000"), &size, QSize(32, 32));
        qInstallMessageHandler(previous);
        QCOMPARE(first.size(), QSize(16, 16));
        QCOMPARE(second.size(), QSize(32, 32));
        QVERIFY(!hasVisiblePixel(first));
        QVERIFY(!hasVisiblePixel(second));
        QCOMPARE(capturedMessages.size(), 1);
        QVERIFY(capturedMessages.constFirst().startsWith(QLatin1String("nabrio.app: ")));
        QVERIFY(capturedMessages.constFirst().contains(QLatin1String("no.such.symbol")));
    }

    void namesCannotReachOtherResources()
    {
        // An empty name, a path leading up out of the folder, and a path that returns to a real
        // name are all rejected.
        QVERIFY(!SymbolImageProvider::exists(QString()));
        QVERIFY(!SymbolImageProvider::exists(QStringLiteral("../shell/Main.qml")));
        QVERIFY(!SymbolImageProvider::exists(QStringLiteral("plus/../plus")));
    }

    void symbolIconLoadsThroughTheProvider_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visible");
        QTest::newRow("known") << QStringLiteral("heart.fill") << true;
        QTest::newRow("unknown") << QStringLiteral("not.drawn.anywhere") << false;
    }

    void symbolIconLoadsThroughTheProvider()
    {
        QFETCH(QString, name);
        QFETCH(bool, visible);
        QQmlEngine engine;
        NabrioApp::prepareEngine(engine);
        QQmlComponent component(&engine);
        // The colour given in QML appears percent-encoded in the image source, as %2300ff00.
        component.setData(QStringLiteral("import Nabrio\nSymbolIcon { name: \"%1\"; color: \"#00ff00\"; size: 14 }").arg(name).toUtf8(), QUrl());
        capturedMessages.clear();
        const auto previous = qInstallMessageHandler(captureMessage);
        std::unique_ptr<QObject> icon(component.create());
        QVERIFY2(icon, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(icon.get());
        QCOMPARE(item->implicitWidth(), 14.0);
        QCOMPARE(item->implicitHeight(), 14.0);
        QQuickItem *image = item->childItems().value(0);
        QVERIFY(image);
        // QTRY polls while the event loop runs, waiting until the image reaches Ready.
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        qInstallMessageHandler(previous);
        // The icon's size of 14 becomes the image's source size, so the provider draws at exactly
        // that size.
        QCOMPARE(image->property("sourceSize").toSize(), QSize(14, 14));
        QCOMPARE(image->property("source").toUrl().toString(QUrl::FullyEncoded),
            QStringLiteral("image://symbol/%1?color=%2300ff00").arg(name));
        // Only the provider speaks about a missing symbol; the image itself does not fail.
        QCOMPARE(capturedMessages.size(), visible ? 0 : 1);
    }

    void theWindowIconIsTheLogo()
    {
        // The logo file must exist, and after configureApplication the window icon must be
        // non-null and draw at 32×32.
        QVERIFY(QFile::exists(SymbolImageProvider::logoPath()));
        NabrioApp::configureApplication();
        const QIcon icon = QGuiApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(hasVisiblePixel(icon.pixmap(32, 32).toImage()));
    }
};

QTEST_MAIN(SymbolsTest)
#include "tst_symbols.moc"
