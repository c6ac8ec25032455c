/*
 * Exposes the store's multi-view state to QML as read-only properties that all notify through one
 * `changed` signal, plus actions that write back into the store. wire() forwards the relevant
 * store signals to `changed`, so QML re-reads every property whenever any of them moves. The
 * toolbar height that QML reports is the one value kept here rather than in the store. It feeds
 * gridTop, gridHeight and stageHeight.
 */
#include "MultiViewModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "model/MultiViewLayout.h"
#include "store/AppStore.h"

#include <algorithm>

// Delegates to the store-taking constructor with the application's store, so both constructors end
// up running wire().
MultiViewModel::MultiViewModel(QObject *parent)
    : MultiViewModel(NabrioApp::store(), parent)
{
}

MultiViewModel::MultiViewModel(AppStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // Every property notifies only through `changed`, so without this wiring QML bindings would
    // never re-evaluate.
    wire();
}

void MultiViewModel::wire()
{
    // Each listed store signal forwards to the single `changed` signal; languageRevisionChanged is
    // among them so the L-looked-up texts are re-read after a language switch.
    for (auto signal : { &AppStore::slotsChanged, &AppStore::layoutChanged, &AppStore::activeSlotChanged, &AppStore::stageExpandedChanged,
             &AppStore::theaterChanged, &AppStore::isFullScreenChanged, &AppStore::showInspectorChanged, &AppStore::languageRevisionChanged })
        connect(&m_store, signal, this, &MultiViewModel::changed);
}

int MultiViewModel::layout() const
{
    // QML gets the raw int that other getters compare against: maxGridHeight tests for 4 and
    // showsSoundLabel tests for 1.
    return multiViewLayoutRaw(m_store.layout());
}

QStringList MultiViewModel::slotIds() const
{
    // One entry per store slot, with an empty string for an empty slot, so a list index always
    // matches a slot index.
    QStringList ids;
    for (const auto &slot : m_store.playerSlots())
        ids.append(slot ? slot->id() : QString());
    return ids;
}

int MultiViewModel::activeSlot() const
{
    return m_store.activeSlot();
}

QVariant MultiViewModel::requestAt(int index) const
{
    const auto &filled = m_store.playerSlots();
    // A negative, out-of-range or empty slot yields an invalid QVariant (undefined in QML);
    // hasActiveRequest and the active texts rely on that.
    if (index < 0 || index >= filled.size() || !filled.at(index))
        return {};
    return QVariant::fromValue(*filled.at(index));
}

bool MultiViewModel::hasActiveRequest() const
{
    // False when the active slot is empty, even though activeSlot itself is in range.
    return requestAt(activeSlot()).isValid();
}

QString MultiViewModel::activeTitle() const
{
    const QVariant request = requestAt(activeSlot());
    return request.isValid() ? request.value<PlaybackRequest>().title : QString();
}

QString MultiViewModel::activeSubtitle() const
{
    const QVariant request = requestAt(activeSlot());
    // A missing subtitle becomes an empty string, which showsSubtitle treats as nothing to show.
    return request.isValid() ? request.value<PlaybackRequest>().subtitle.value_or(QString()) : QString();
}

bool MultiViewModel::isMuted(int index) const
{
    return m_store.isMuted(index);
}

QString MultiViewModel::soundLabel() const
{
    // Slots are shown counting from 1: active slot 0 reads as screen 1.
    return L("Audio: pantalla") + QLatin1Char(' ') + QString::number(activeSlot() + 1);
}

QString MultiViewModel::screensLabel() const
{
    return L("Pantallas");
}

double MultiViewModel::maxGridHeight() const
{
    // The expanded stage returns 0, meaning no limit; otherwise the four-screen layout allows 440
    // and every other layout 330.
    if (m_store.stageExpanded())
        return 0;
    return layout() == 4 ? 440 : 330;
}

double MultiViewModel::gridHeight(double available) const
{
    // Room never goes below 0. Example: available 500, fixed toolbar of 36 gives gridTop 46 and
    // room 454, so layout 4 returns min(454, 440) = 440, while the expanded stage returns the full
    // 454.
    const double room = std::max(0.0, available - gridTop());
    const double limit = maxGridHeight();
    return limit > 0 ? std::min(room, limit) : room;
}

bool MultiViewModel::floatsToolbar() const
{
    // A floating toolbar makes gridTop 0, so the grid starts at the stage's top edge.
    return m_store.theater() || m_store.isFullScreen();
}

QString MultiViewModel::inspectorHelp() const
{
    return m_store.showInspector() ? L("Ocultar la salud de la señal") : L("Ver la salud de la señal");
}

bool MultiViewModel::inspectorOn() const
{
    return m_store.showInspector();
}

QString MultiViewModel::expandSymbol() const
{
    return m_store.stageExpanded() ? QStringLiteral("rectangle.arrowtriangle.2.inward") : QStringLiteral("rectangle.arrowtriangle.2.outward");
}

QString MultiViewModel::expandHelp() const
{
    return m_store.stageExpanded() ? L("Volver a mostrar la lista") : L("Agrandar el vídeo");
}

QString MultiViewModel::theaterHelp() const
{
    return m_store.theater() ? L("Salir del modo teatro") : L("Modo teatro (Ctrl+Shift+T)");
}

QString MultiViewModel::fullScreenHelp() const
{
    return L("Pantalla completa (F11)");
}

QString MultiViewModel::closeAllHelp() const
{
    return L("Cerrar todas las pantallas");
}

QString MultiViewModel::layoutHelp(int count) const
{
    // Only a count of exactly 1 takes the singular word.
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? L("pantalla") : L("pantallas"));
}

void MultiViewModel::chooseLayout(int count)
{
    // Counts that map to no layout are ignored and leave the store untouched.
    if (const auto layout = multiViewLayoutFromRaw(count))
        m_store.setLayout(*layout);
}

void MultiViewModel::activate(int index)
{
    m_store.setActiveSlot(index);
}

void MultiViewModel::closeSlot(int index)
{
    m_store.closeSlot(index);
}

void MultiViewModel::closeAll()
{
    m_store.closeAllSlots();
    // Closing every slot also leaves the expanded stage, so the list is shown again.
    m_store.setStageExpanded(false);
}

void MultiViewModel::toggleInspector()
{
    m_store.setShowInspector(!m_store.showInspector());
}

void MultiViewModel::toggleExpanded()
{
    m_store.setStageExpanded(!m_store.stageExpanded());
}

void MultiViewModel::toggleTheater()
{
    m_store.toggleTheater();
}

void MultiViewModel::reportBarHeight(double height)
{
    // Non-positive sizes are dropped, and so are repeats of the current height, so repeated
    // measurements emit nothing.
    if (height <= 0 || height == m_barHeight)
        return;
    m_barHeight = height;
    Q_EMIT changed();
}

QString MultiViewModel::emptyTitle(int index) const
{
    // Counts from 1, so index 0 reads "Pantalla 1".
    return L("Pantalla") + QLatin1Char(' ') + QString::number(index + 1);
}

QString MultiViewModel::emptyHint(bool isActive) const
{
    return isActive ? L("Elige un canal abajo") : L("Haz clic para activarla");
}

QString MultiViewModel::emptyHelp(int index) const
{
    // Built on emptyTitle, so both share the same numbering.
    return emptyTitle(index) + QStringLiteral(": ") + L("elige un canal para llenarla");
}
