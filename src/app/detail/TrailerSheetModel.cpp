/*
 * Holds the trailer sheet's state for QML: the raw and cleaned keys, the title, and a
 * TrailerPage::State folded from the page's messages. New keys recompute the cleaned list and
 * reset the state. A message from the page reaches receive through the TrailerEvents callback and
 * is reduced into a new state. The watch address is derived from the cleaned keys and the state's
 * current index. The channel object exists from construction; close drops it and open builds a
 * fresh one.
 */
#include "TrailerSheetModel.h"

#include "TrailerEvents.h"
#include "foundation/Platform.h"


TrailerSheetModel::TrailerSheetModel(QObject *parent)
    : QObject(parent)
{
    // The sheet starts open, so events() is never null before the first close.
    open();
}

TrailerSheetModel::~TrailerSheetModel()
{
    // m_events is a QPointer, so after close's deleteLater has run it reads null and this delete
    // does nothing.
    delete m_events;
}

void TrailerSheetModel::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void TrailerSheetModel::setKeys(const QStringList &keys)
{
    if (m_keys == keys)
        return;
    m_keys = keys;
    // The state goes back to its default with the keys, because the index it held referred to the
    // old list.
    m_clean = TrailerPage::cleanKeys(keys);
    Q_EMIT keysChanged();
    setState({});
}

void TrailerSheetModel::setLanguageRevision(int revision)
{
    if (m_languageRevision == revision)
        return;
    m_languageRevision = revision;
    // languageRevision shares titleChanged with header, so bumping it makes QML read the header
    // again.
    Q_EMIT titleChanged();
}

QString TrailerSheetModel::header() const
{
    return TrailerPage::header(m_title);
}

QUrl TrailerSheetModel::watchUrl() const
{
    // An absent address becomes an empty QUrl, which hasWatchUrl and openWatch both test for.
    return TrailerPage::watchAddress(m_clean, m_state.actual).value_or(QUrl());
}

QString TrailerSheetModel::html() const
{
    return TrailerPage::html(m_clean);
}

QObject *TrailerSheetModel::events() const
{
    return m_events.data();
}

void TrailerSheetModel::setState(TrailerPage::State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void TrailerSheetModel::receive(const QString &message)
{
    // The page's message is folded into the current state together with the count of cleaned keys.
    setState(TrailerPage::reduce(m_state, message, int(m_clean.size())));
}

void TrailerSheetModel::openWatch()
{
    const QUrl url = watchUrl();
    if (!url.isEmpty())
        Platform::openUrl(url);
}

bool TrailerSheetModel::openRequested(const QUrl &url)
{
    if (!TrailerPage::opensInBrowser(url))
        return false;
    return Platform::openUrl(url);
}

bool TrailerSheetModel::allowsNavigation(const QUrl &url, bool mainFrame) const
{
    return TrailerPage::allowsNavigation(url, mainFrame);
}

void TrailerSheetModel::open()
{
    delete m_events;
    // The callback forwards every page message to receive on this model.
    m_events = new TrailerEvents([this](const QString &message) { receive(message); });
    Q_EMIT eventsChanged();
    setState({});
}

void TrailerSheetModel::close()
{
    if (!m_events)
        return;
    // The object is deleted on a later event-loop pass, while the pointer is cleared now so
    // events() reads null at once.
    m_events->deleteLater();
    m_events.clear();
    Q_EMIT eventsChanged();
}
