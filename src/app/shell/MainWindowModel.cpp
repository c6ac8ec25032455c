/*
 * Exposes the store's navigation state to the main window as properties, relaying groups of store
 * signals as a few coarse notify signals, and forwards the window's commands back to the store.
 * follow() wires everything once at construction, including the Notifications hub's menu and
 * window events. Requests for the editor or settings pass through ask(), which either grants at
 * once or files a PIN request whose success unlocks parental control before granting. The dark
 * palette is cached so that darkPaletteChanged fires only when its value really differs.
 */
#include "MainWindowModel.h"

#include "app/Application.h"
#include "app/shell/Navigation.h"
#include "foundation/Localized.h"
#include "foundation/Notifications.h"
#include "model/AppSection.h"
#include "model/MultiViewLayout.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

MainWindowModel::MainWindowModel(QObject *parent)
    : MainWindowModel(NabrioApp::store(), parent)
{
}

MainWindowModel::MainWindowModel(AppStore &store, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_darkPalette(static_cast<int>(store.settings().darkPalette))
{
    follow();
}

void MainWindowModel::follow()
{
    AppStore *store = m_store;
    for (auto signal : { &AppStore::sectionUpdated, &AppStore::openedItemChanged, &AppStore::theaterChanged,
             &AppStore::stageExpandedChanged, &AppStore::contentChanged, &AppStore::selectedPlaylistIDChanged,
             &AppStore::playlistsChanged })
        connect(store, signal, this, &MainWindowModel::routingChanged);
    connect(store, &AppStore::isPreparingChanged, this, &MainWindowModel::busyChanged);
    connect(store, &AppStore::loadingPlaylistIDsChanged, this, &MainWindowModel::busyChanged);
    // busy also depends on which playlist is selected, so a new selection re-notifies it.
    connect(store, &AppStore::selectedPlaylistIDChanged, this, &MainWindowModel::busyChanged);
    connect(store, &AppStore::pinRequestChanged, this, &MainWindowModel::pinChanged);
    connect(store, &AppStore::layoutChanged, this, &MainWindowModel::menuChanged);
    // Menu labels and PIN texts go through L, so a new language re-notifies both.
    connect(store, &AppStore::languageRevisionChanged, this, [this] {
        Q_EMIT menuChanged();
        Q_EMIT pinChanged();
    });
    // Any settings change may move the theme check, so the menu is always re-notified; the palette
    // only when it differs.
    connect(store, &AppStore::settingsChanged, this, [this] {
        Q_EMIT menuChanged();
        const int palette = static_cast<int>(m_store->settings().darkPalette);
        if (palette != m_darkPalette) {
            m_darkPalette = palette;
            Q_EMIT darkPaletteChanged();
        }
    });

    Notifications &hub = Notifications::instance();
    // A new playlist asked from the hub passes the same lock check as one asked by the window.
    connect(&hub, &Notifications::addPlaylistRequested, this, [this] { ask(QStringLiteral("editor")); });
    connect(&hub, &Notifications::refreshRequested, this, &MainWindowModel::refreshSelected);
    connect(&hub, &Notifications::showDownloadsRequested, this, [this] {
        if (!m_store)
            return;
        // screen() prefers an opened item over the section, so the detail closes first for
        // "downloads" to show.
        m_store->closeDetail();
        m_store->setSection(AppSection::downloads);
    });
    connect(&hub, &Notifications::windowEnteredFullScreen, this, [this] {
        // The guards keep the store in step with the window without repeated sets. Entering full
        // screen notes mouse activity, and leaving it reveals the chrome.
        if (m_store && !m_store->isFullScreen()) {
            m_store->setIsFullScreen(true);
            m_store->noteMouseActivity();
        }
    });
    connect(&hub, &Notifications::windowExitedFullScreen, this, [this] {
        if (m_store && m_store->isFullScreen()) {
            m_store->setIsFullScreen(false);
            m_store->revealChrome();
        }
    });
}

QString MainWindowModel::screen() const
{
    if (!m_store)
        return QStringLiteral("home");
    // An opened item wins over any section.
    if (m_store->openedItem())
        return QStringLiteral("detail");
    switch (m_store->section()) {
    case AppSection::home:
        return QStringLiteral("home");
    case AppSection::downloads:
        return QStringLiteral("downloads");
    case AppSection::playlists:
        return QStringLiteral("playlists");
    case AppSection::settings:
        return QStringLiteral("settings");
    // Every section not named above shows the catalogue screen.
    default:
        return QStringLiteral("catalog");
    }
}

QString MainWindowModel::openedTitle() const
{
    return m_store && m_store->openedItem() ? m_store->openedItem()->name.toString() : QString();
}

int MainWindowModel::contentTopMargin() const
{
    return m_store && m_store->section() == AppSection::home ? 0 : 14;
}

bool MainWindowModel::showsSidebar() const
{
    return m_store && m_store->showsCategorySidebar() && !m_store->theater() && !m_store->stageExpanded();
}

bool MainWindowModel::hasPlaylists() const
{
    return m_store && !m_store->playlists().isEmpty();
}

bool MainWindowModel::busy() const
{
    return m_store && m_store->isBusy();
}

QString MainWindowModel::pinTitle() const
{
    return m_store && m_store->pinRequest() ? m_store->pinRequest()->title : QString();
}

QString MainWindowModel::pinMessage() const
{
    return m_store && m_store->pinRequest() ? m_store->pinRequest()->message : QString();
}

QString MainWindowModel::layoutLabel(int screens)
{
    // Example: 1 gives "1 pantalla" and 4 gives "4 pantallas", with the word localised by L.
    return QStringLiteral("%1 %2").arg(screens).arg(L(screens == 1 ? "pantalla" : "pantallas"));
}

QVariantList MainWindowModel::layoutEntries() const
{
    QVariantList entries;
    for (const MultiViewLayout layout : allMultiViewLayouts()) {
        entries.append(QVariantMap { { QStringLiteral("label"), layoutLabel(multiViewLayoutRaw(layout)) },
            { QStringLiteral("checked"), m_store && m_store->layout() == layout } });
    }
    return entries;
}

QVariantList MainWindowModel::themeEntries() const
{
    // labels[i] is paired with modes[i], so allAppearanceModes() is taken to list system, light
    // and dark in that order, three at most.
    static const char *const labels[] = { "Automático", "Claro", "Oscuro" };
    QVariantList entries;
    const QList<AppearanceMode> modes = allAppearanceModes();
    for (qsizetype i = 0; i < modes.size(); ++i) {
        entries.append(QVariantMap { { QStringLiteral("label"), L(labels[i]) },
            { QStringLiteral("checked"), m_store && m_store->settings().appearance == modes[i] } });
    }
    return entries;
}

int MainWindowModel::darkPalette() const
{
    return m_darkPalette;
}

void MainWindowModel::chooseLayout(int index)
{
    const QList<MultiViewLayout> layouts = allMultiViewLayouts();
    // Indexes outside the layout list are ignored.
    if (m_store && index >= 0 && index < layouts.size())
        m_store->setLayout(layouts[index]);
}

void MainWindowModel::chooseTheme(int index)
{
    const QList<AppearanceMode> modes = allAppearanceModes();
    if (!m_store || index < 0 || index >= modes.size())
        return;
    // Only appearance changes; the rest of the settings are written back as they were.
    AppSettings settings = m_store->settings();
    settings.appearance = modes[index];
    m_store->setSettings(settings);
}

void MainWindowModel::refreshSelected()
{
    if (m_store)
        m_store->refreshSelected(true);
}

void MainWindowModel::toggleTheater()
{
    if (m_store)
        m_store->toggleTheater();
}

void MainWindowModel::closeDetail()
{
    if (m_store)
        m_store->closeDetail();
}

void MainWindowModel::cancelPIN()
{
    if (m_store)
        m_store->setPinRequest(std::nullopt);
}

void MainWindowModel::runPendingPINAction()
{
    if (!m_store)
        return;
    // The action is copied and cleared before it runs, so it runs only once even if it re-enters
    // or keeps a new action.
    const std::function<void()> action = m_store->pendingPINAction();
    m_store->setPendingPINAction({});
    if (action)
        action();
}

void MainWindowModel::ask(const QString &what)
{
    if (!m_store)
        return;
    // While the system sections are not locked, the request is granted at once with no prompt.
    if (!Navigation::systemLocked(*m_store)) {
        Q_EMIT granted(what);
        return;
    }
    AppStore::PINRequest request;
    request.title = L("Sistema está protegido");
    request.message = L("Teclea el PIN para abrir tus listas y los ajustes.");
    // The QPointer drops the answer if the model is gone before the PIN is entered. Unlocking and
    // recomputing the visible content happen before granted, so the opened window sees the
    // unlocked state.
    request.onSuccess = [target = QPointer<MainWindowModel>(this), what] {
        if (!target || !target->m_store)
            return;
        target->m_store->setParentalUnlocked(true);
        target->m_store->recomputeVisible();
        Q_EMIT target->granted(what);
    };
    m_store->setPinRequest(request);
}

namespace {

QWindow *focusedOr(QObject *fallback)
{
    // The focused window wins; a fallback that is not a QWindow yields null, and the caller then
    // does nothing.
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    return qobject_cast<QWindow *>(fallback);
}

} // namespace

void MainWindowModel::closeFocusedWindow(QObject *fallback)
{
    if (QWindow *window = focusedOr(fallback))
        window->close();
}

void MainWindowModel::toggleFullScreen(QObject *fallback)
{
    QWindow *window = focusedOr(fallback);
    if (!window)
        return;
    // Leaves full screen when in it, and enters it from any other visibility.
    if (window->visibility() == QWindow::FullScreen)
        window->showNormal();
    else
        window->showFullScreen();
}

void MainWindowModel::quit()
{
    // Ends the event loop for the whole program, not only this window.
    QCoreApplication::quit();
}
