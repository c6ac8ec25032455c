/*
 * Checks PlaylistCardsModel, the list model behind the playlist cards. Its static helpers turn a
 * playlist's kind, address, file, creation date and detected format into symbol, caption, detail,
 * added text and badge. Its rows follow an AppStore: each row test builds a fresh store of
 * numbered playlists over manual timers through makeStore, changes store state through
 * AppStoreTestAccess after the model exists, and reads the roles back, so the model must reflect
 * the current state. Spanish is the default language, so the expected texts are Spanish unless a
 * test switches it.
 */
#include "ShellFixture.h"
#include "TestEnvironment.h"

#include "app/playlists/PlaylistCardsModel.h"
#include "foundation/Localized.h"
#include "model/XtreamAccountInfo.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ShellFixture;

// Registering PlaylistKind lets it serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(PlaylistKind)

namespace {

// Starts from the shared panel playlist and overrides only the kind; each row sets the address and
// file fields itself.
Playlist playlistOf(PlaylistKind kind)
{
    Playlist playlist = StoreTest::panelPlaylist(QStringLiteral("Mi lista"));
    playlist.kind = kind;
    return playlist;
}

// The model is a single-column list, so index(row) is enough to reach a card's role.
QVariant role(const PlaylistCardsModel &model, int row, PlaylistCardsModel::Role which)
{
    return model.data(model.index(row), which);
}

} // namespace

class PlaylistCardsModelTest : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;
    // Replaced on each store() call. Each test calls store() once, and the store it returns is a
    // local destroyed at the end of that test, before the next call replaces these timers.
    std::unique_ptr<ManualTimers> m_timers;

    // A store over `count` stored playlists, the first one selected.
    std::unique_ptr<AppStore> store(int count, QList<Playlist> *made)
    {
        m_timers = std::make_unique<ManualTimers>();
        // The catalogue stays not loaded. made receives the created playlists in order, so made[i]
        // is row i, and the rename test expects the first one to be called "Lista 1".
        return makeStore(*m_timers, { Catalogue::notLoaded, count }, made);
    }

private Q_SLOTS:
    // The keychain and Spanish are reset around every test, because cardsFollowTheStore switches
    // to English.
    void init()
    {
        Keychain::setBackend(std::make_shared<MemoryKeychain>());
        Localized::setCurrent(AppLanguage::spanish);
    }
    void cleanup()
    {
        Localized::setCurrent(AppLanguage::spanish);
        Keychain::setBackend(nullptr);
    }

    // A panel's detail is its server address as is. A list address with the user name and password
    // in its query must hide both while keeping the scheme, host and path. A local file shows its
    // file name, and with no name it shows the localized "Archivo local". noFile is a null string
    // for the text columns a row does not use.
    void captionSymbolAndDetailPerKind_data()
    {
        QTest::addColumn<PlaylistKind>("kind");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("source");
        QTest::addColumn<std::optional<QString>>("file");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("detail");
        const QString noFile;
        QTest::newRow("panel") << PlaylistKind::xtream << "http://panel.example:8080" << noFile << std::optional<QString>()
                               << "key.horizontal.fill" << "XTREAM CODES" << "http://panel.example:8080";
        QTest::newRow("list address, secrets hidden")
            << PlaylistKind::remoteURL << noFile << "http://tv.example/get.php?username=ana&password=s3cr3t&type=m3u"
            << std::optional<QString>() << "link" << "URL DE LISTA" << "REDACTED";
        QTest::newRow("local file") << PlaylistKind::localFile << noFile << noFile << std::optional<QString>("ABC.m3u")
                                    << "doc.text.fill" << "ARCHIVO LOCAL" << "ABC.m3u";
        QTest::newRow("local file without a name") << PlaylistKind::localFile << noFile << noFile
                                                   << std::optional<QString>() << "doc.text.fill" << "ARCHIVO LOCAL"
                                                   << "Archivo local";
    }
    void captionSymbolAndDetailPerKind()
    {
        QFETCH(PlaylistKind, kind);
        QFETCH(QString, server);
        QFETCH(QString, source);
        QFETCH(std::optional<QString>, file);
        QFETCH(QString, symbol);
        QFETCH(QString, caption);
        QFETCH(QString, detail);
        Playlist playlist = playlistOf(kind);
        playlist.serverURL = server;
        playlist.sourceURLString = source;
        playlist.localFileName = file;
        QCOMPARE(PlaylistCardsModel::kindSymbol(kind), symbol);
        QCOMPARE(PlaylistCardsModel::kindCaption(kind), caption);
        const QString shown = PlaylistCardsModel::detail(playlist);
        // "REDACTED" is a marker in the table, not an expected text. The exact hidden form is not
        // fixed, so only the absence of both credentials and the kept address prefix are checked.
        if (detail == QLatin1String("REDACTED")) {
            QVERIFY2(!shown.contains(QLatin1String("s3cr3t")), qPrintable(shown));
            QVERIFY2(!shown.contains(QLatin1String("ana")), qPrintable(shown));
            QVERIFY(shown.startsWith(QLatin1String("http://tv.example/get.php")));
        } else {
            QCOMPARE(shown, detail);
        }
    }

    // The date follows the language passed in: 5 March 2025 reads "Agregada 5 mar 2025" in Spanish
    // and "Added Mar 5, 2025" in English.
    void addedDateFollowsTheLanguage_data()
    {
        QTest::addColumn<bool>("spanish");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spanish") << true << "Agregada 5 mar 2025";
        QTest::newRow("english") << false << "Added Mar 5, 2025";
    }
    void addedDateFollowsTheLanguage()
    {
        QFETCH(bool, spanish);
        QFETCH(QString, expected);
        Localized::setCurrent(spanish ? AppLanguage::spanish : AppLanguage::english);
        const QDateTime created(QDate(2025, 3, 5), QTime(12, 0));
        QCOMPARE(PlaylistCardsModel::addedText(created, spanish), expected);
    }

    // Both "none detected" and automatic give an empty badge; only a concretely detected format is
    // named.
    void badgeNamesTheDetectedFormat_data()
    {
        QTest::addColumn<std::optional<PlaylistFormat>>("format");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none detected") << std::optional<PlaylistFormat>() << QString();
        QTest::newRow("automatic") << std::optional(PlaylistFormat::automatic) << QString();
        QTest::newRow("m3u") << std::optional(PlaylistFormat::m3u) << "M3U";
        QTest::newRow("json") << std::optional(PlaylistFormat::json) << "JSON";
        QTest::newRow("enigma2") << std::optional(PlaylistFormat::enigma2) << "Enigma2";
    }
    void badgeNamesTheDetectedFormat()
    {
        QFETCH(std::optional<PlaylistFormat>, format);
        QFETCH(QString, badge);
        QCOMPARE(PlaylistCardsModel::badge(format), badge);
    }

    // Three playlists with the first selected, so only row 0 is active. QAbstractItemModelTester
    // checks the model's consistency through every change below.
    void cardsFollowTheStore()
    {
        QList<Playlist> made;
        auto s = store(3, &made);
        PlaylistCardsModel model(*s);
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(role(model, 0, PlaylistCardsModel::ActiveRole).toBool(), true);
        QCOMPARE(role(model, 1, PlaylistCardsModel::ActiveRole).toBool(), false);

        // The format, warnings and account info are changed in the store after the model was
        // built; the role reads below must see the new values.
        AppStoreTestAccess::setDetectedFormat(*s, made[1].id, PlaylistFormat::json);
        AppStoreTestAccess::setParseWarnings(*s, made[1].id,
            { QStringLiteral("Primera <b>advertencia</b> larga"), QStringLiteral("Segunda"), QStringLiteral("Tercera") });
        XtreamAccountInfo info;
        info.status = QStringLiteral("Active");
        info.activeConnections = 1;
        info.maxConnections = 2;
        AppStoreTestAccess::setAccountInfo(*s, made[0].id, info);
        QCOMPARE(role(model, 1, PlaylistCardsModel::BadgeRole).toString(), QStringLiteral("JSON"));
        QCOMPARE(role(model, 0, PlaylistCardsModel::BadgeRole).toString(), QString());
        // The first warning comes back verbatim, markup included. A playlist without warnings
        // gives an empty string.
        QCOMPARE(role(model, 1, PlaylistCardsModel::WarningRole).toString(), QStringLiteral("Primera <b>advertencia</b> larga"));
        QCOMPARE(role(model, 0, PlaylistCardsModel::WarningRole).toString(), QString());
        // Only the playlist that was given account info reports an account. Its connections read
        // "1/2 conexiones", taken from the active and maximum counts.
        QVERIFY(role(model, 0, PlaylistCardsModel::HasAccountRole).toBool());
        QVERIFY(!role(model, 1, PlaylistCardsModel::HasAccountRole).toBool());
        QCOMPARE(role(model, 0, PlaylistCardsModel::AccountConnectionsRole).toString(), QStringLiteral("1/2 conexiones"));
        QCOMPARE(role(model, 0, PlaylistCardsModel::AccountStatusRole).toString(), QStringLiteral("Active"));
        // The expiry text is "Vence: " followed by the info's own expiresText, here for info that
        // has no expiry date set.
        QCOMPARE(role(model, 0, PlaylistCardsModel::AccountExpiresRole).toString(), QStringLiteral("Vence: ") + info.expiresText());

        // "…" only on the card whose playlist loads, and only while it loads.
        AppStoreTestAccess::setLoading(*s, made[2].id, true);
        QCOMPARE(role(model, 2, PlaylistCardsModel::RefreshTitleRole).toString(), QStringLiteral("\u2026"));
        QVERIFY(role(model, 2, PlaylistCardsModel::LoadingRole).toBool());
        QCOMPARE(role(model, 1, PlaylistCardsModel::RefreshTitleRole).toString(), QStringLiteral("Actualizar"));
        QVERIFY(!role(model, 1, PlaylistCardsModel::LoadingRole).toBool());
        // Once loading ends, the title goes back to "Actualizar".
        AppStoreTestAccess::setLoading(*s, made[2].id, false);
        QCOMPARE(role(model, 2, PlaylistCardsModel::RefreshTitleRole).toString(), QStringLiteral("Actualizar"));

        // Switching the language changes the refresh title without any store change, so the text
        // is built at read time.
        Localized::setCurrent(AppLanguage::english);
        QCOMPARE(role(model, 2, PlaylistCardsModel::RefreshTitleRole).toString(), QStringLiteral("Refresh"));
    }

    // Names are trimmed, including newlines and tabs. A blank or empty name is ignored, so the
    // first playlist keeps "Lista 1".
    void renameTrimsAndIgnoresBlankNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("new name") << "  Deportes \n" << "Deportes";
        QTest::newRow("blank") << " \n\t " << "Lista 1";
        QTest::newRow("empty") << "" << "Lista 1";
    }
    void renameTrimsAndIgnoresBlankNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QList<Playlist> made;
        auto s = store(1, &made);
        PlaylistCardsModel model(*s);
        model.rename(made[0].idText(), typed);
        QCOMPARE(s->playlists().constFirst().name, stored);
        // Both the store record and the model's name role must show the result.
        QCOMPARE(role(model, 0, PlaylistCardsModel::NameRole).toString(), stored);
    }

    // The section starts on playlists, so the move to home is observable. Using a card selects its
    // playlist and shows home, each signal firing exactly once, and the active flag moves from row
    // 0 to row 1.
    void useSelectsAndShowsHomeOnce()
    {
        QList<Playlist> made;
        auto s = store(2, &made);
        s->setSection(AppSection::playlists);
        PlaylistCardsModel model(*s);
        QSignalSpy selected(s.get(), &AppStore::selectedPlaylistIDChanged);
        QSignalSpy section(s.get(), &AppStore::sectionUpdated);
        model.use(made[1].idText());
        QCOMPARE(s->selectedPlaylistID(), std::optional(made[1].id));
        QCOMPARE(s->section(), AppSection::home);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(section.count(), 1);
        QVERIFY(role(model, 1, PlaylistCardsModel::ActiveRole).toBool());
        QVERIFY(!role(model, 0, PlaylistCardsModel::ActiveRole).toBool());
    }

    // Removing the middle playlist fires one rowsRemoved. The rows after it shift up, so row 1
    // becomes the third playlist.
    void removingOnePlaylistRemovesItsRow()
    {
        QList<Playlist> made;
        auto s = store(3, &made);
        PlaylistCardsModel model(*s);
        QAbstractItemModelTester tester(&model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.remove(made[1].idText());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(role(model, 1, PlaylistCardsModel::IdRole).toString(), made[2].idText());
    }
};

// QTEST_MAIN creates the application and runs each private slot in order.
QTEST_MAIN(PlaylistCardsModelTest)
#include "tst_playlistcardsmodel.moc"
