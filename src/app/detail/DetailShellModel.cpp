/*
 * Derives the state of the frame around an opened title from the store on each read, and keeps
 * nothing of its own but the measured bar height. The constructor forwards the store's change
 * signals to `changed`, so every property reads the store again when QML re-evaluates it;
 * properties that depend on the bar height also follow `barHeightChanged`. The actions (back,
 * favourite, side panel, downloads) write to the store, and its signals then bring the properties
 * up to date. With no store, every reader falls back to a neutral value and every action does
 * nothing.
 */
#include "DetailShellModel.h"

#include "MovieDetailModel.h"
#include "app/Application.h"
#include "foundation/Localized.h"
#include "store/AppStore.h"

// A pure decision. With no overview to return to, or with the overview already showing, the page
// closes; otherwise the player is left, after leaving theatre mode first when it is on. Example:
// hasOverview true, overview false and theater true give leaveTheaterAndPlayer.
DetailShellModel::BackStep DetailShellModel::backStep(bool hasOverview, bool overview, bool theater)
{
    if (!hasOverview || overview)
        return BackStep::close;
    return theater ? BackStep::leaveTheaterAndPlayer : BackStep::leavePlayer;
}

QString DetailShellModel::sidePanelToolTip(bool movie, bool shown)
{
    if (movie)
        return shown ? L("Ocultar la ficha") : L("Mostrar la ficha");
    return shown ? L("Ocultar los episodios") : L("Mostrar los episodios");
}

// The parameterless constructor, the one QML uses, binds to the application-wide store; the other
// constructor takes any store.
DetailShellModel::DetailShellModel(QObject *parent)
    : DetailShellModel(&NabrioApp::store(), parent)
{ }

DetailShellModel::DetailShellModel(AppStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    if (!store)
        return;
    // Each of these store signals can alter some property read from the store, so all of them
    // re-announce every property through the single `changed` signal.
    for (auto signal : { &AppStore::openedItemChanged, &AppStore::detailOverviewChanged, &AppStore::theaterChanged,
             &AppStore::isFullScreenChanged, &AppStore::chromeVisibleChanged, &AppStore::showSidePanelChanged,
             &AppStore::favoritesChanged, &AppStore::languageRevisionChanged }) {
        connect(store, signal, this, &DetailShellModel::changed);
    }
    // topPadding depends on these three flags as well as on the bar height, and its NOTIFY signal
    // is barHeightChanged, so these flags must raise that signal too.
    for (auto signal : { &AppStore::detailOverviewChanged, &AppStore::theaterChanged, &AppStore::isFullScreenChanged })
        connect(store, signal, this, &DetailShellModel::barHeightChanged);
}

QString DetailShellModel::itemID() const
{
    return hasItem() ? m_store->openedItem()->id : QString();
}

QString DetailShellModel::name() const
{
    return hasItem() ? m_store->openedItem()->name.toString() : QString();
}

bool DetailShellModel::hasItem() const
{
    return m_store && m_store->openedItem().has_value();
}

bool DetailShellModel::pageIsMovie() const
{
    return hasItem() && m_store->openedItem()->kind == MediaKind::movie;
}

bool DetailShellModel::overview() const
{
    return m_store && m_store->detailOverview();
}

double DetailShellModel::topPadding() const
{
    // The page sits below the bar only under the ordinary top bar; in theatre mode, full screen or
    // the overview it starts at the very top.
    if (!m_store || m_store->theater() || m_store->isFullScreen() || m_store->detailOverview())
        return 0;
    return m_barHeight;
}

bool DetailShellModel::barShown() const
{
    // With no store the bar counts as shown, so barOffset stays at 0.
    return !m_store || m_store->chromeVisible();
}

int DetailShellModel::topBarHeight() const
{
    return m_store && m_store->theater() ? 40 : 56;
}

int DetailShellModel::topBarLeading() const
{
    return m_store && m_store->theater() ? 14 : 96;
}

int DetailShellModel::topBarTrailing() const
{
    return m_store && m_store->theater() ? 14 : 24;
}

QString DetailShellModel::backToolTip() const
{
    // This flag has no change signal of its own, so the tooltip is only current after `refresh` or
    // another store signal.
    return m_store && m_store->detailHasOverview() ? L("Volver a la ficha (Esc)") : L("Volver al catálogo (Esc)");
}

QString DetailShellModel::overviewBackToolTip() const
{
    return L("Volver al catálogo (Esc)");
}

bool DetailShellModel::favorite() const
{
    return hasItem() && m_store->isFavorite(*m_store->openedItem());
}

QString DetailShellModel::favoriteSymbol() const
{
    return favorite() ? QStringLiteral("heart.fill") : QStringLiteral("heart");
}

QString DetailShellModel::favoriteToolTip() const
{
    return favorite() ? L("Quitar de favoritos") : L("Añadir a favoritos");
}

QColor DetailShellModel::favoriteTint() const
{
    return favorite() ? MovieDetailModel::pink() : QColor(Qt::white);
}

bool DetailShellModel::sidePanelShown() const
{
    return m_store && m_store->showSidePanel();
}

QString DetailShellModel::sidePanelToolTip() const
{
    return sidePanelToolTip(pageIsMovie(), sidePanelShown());
}

void DetailShellModel::reportBarHeight(double height)
{
    // Heights of zero or less, and repeats of the current height, are dropped, so an unchanged
    // measurement does not re-notify topPadding.
    if (height <= 0 || height == m_barHeight)
        return;
    m_barHeight = height;
    Q_EMIT barHeightChanged();
}

void DetailShellModel::back()
{
    if (!m_store)
        return;
    switch (backStep(m_store->detailHasOverview(), m_store->detailOverview(), m_store->theater())) {
    case BackStep::close:
        m_store->closeDetail();
        return;
    case BackStep::leaveTheaterAndPlayer:
        // Theatre mode is switched off here, and then the case falls through to do what
        // leavePlayer does.
        m_store->toggleTheater();
        [[fallthrough]];
    case BackStep::leavePlayer:
        // Leaving the player is signalled by raising a counter in the store, so each back press is
        // a distinct change even when the previous one was the same. The movie page listens for
        // this token and stops playing.
        m_store->setDetailBackToken(m_store->detailBackToken() + 1);
        return;
    }
}

void DetailShellModel::toggleFavorite()
{
    if (hasItem())
        m_store->toggleFavorite(*m_store->openedItem());
}

void DetailShellModel::toggleSidePanel()
{
    if (m_store)
        m_store->setShowSidePanel(!m_store->showSidePanel());
}

void DetailShellModel::goToDownloads()
{
    if (m_store)
        m_store->setSection(AppSection::downloads);
}

void DetailShellModel::refresh()
{
    // Serves state that the store changes without any signal.
    Q_EMIT changed();
}
