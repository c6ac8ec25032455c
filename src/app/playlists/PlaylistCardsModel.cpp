/*
 * Exposes the store's playlists as a list model of cards, one row per playlist id. Only the
 * ordered ids are held; each role is computed in data() from the store on request. Store changes
 * that leave the id list alone just re-announce every row through refreshAll. A change of the list
 * goes through reload, which emits a single-row removal, a single appended row or a full reset.
 * The invokable actions parse card ids back into QUuids and call the store.
 */
#include "PlaylistCardsModel.h"

#include "app/Application.h"
#include "foundation/Localized.h"
#include "foundation/Redaction.h"
#include "model/AppSection.h"
#include "model/XtreamAccountInfo.h"
#include "sources/PlaylistParser.h"
#include "store/AppStore.h"

#include <QLocale>

// Delegates to the store-taking constructor with the application's shared store.
PlaylistCardsModel::PlaylistCardsModel(QObject *parent)
    : PlaylistCardsModel(NabrioApp::store(), parent)
{
}

PlaylistCardsModel::PlaylistCardsModel(AppStore &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(&store)
{
    // The ids are taken before connecting, so the first reload has a list to compare with.
    for (const Playlist &playlist : store.playlists())
        m_ids.append(playlist.id);
    follow();
}

void PlaylistCardsModel::follow()
{
    AppStore *store = m_store;
    connect(store, &AppStore::playlistsChanged, this, &PlaylistCardsModel::reload);
    // These signals change what data returns but not which rows exist, so they only refresh.
    for (auto signal : { &AppStore::selectedPlaylistIDChanged, &AppStore::loadingPlaylistIDsChanged,
             &AppStore::parseWarningsChanged, &AppStore::accountInfoChanged, &AppStore::detectedFormatsChanged,
             &AppStore::languageRevisionChanged })
        connect(store, signal, this, &PlaylistCardsModel::refreshAll);
}

void PlaylistCardsModel::reload()
{
    QList<QUuid> ids;
    for (const Playlist &playlist : m_store->playlists())
        ids.append(playlist.id);
    // Same ids in the same order: only contents changed, so rows are kept.
    if (ids == m_ids) {
        refreshAll();
        return;
    }
    // A removal or an addition of one playlist keeps the other cards (and their typed names).
    if (ids.size() == m_ids.size() - 1) {
        // Tries dropping each old row in turn. For example, old [a, b, c] and new [a, c] match at
        // row 1, so only row 1 is removed.
        for (qsizetype row = 0; row < m_ids.size(); ++row) {
            QList<QUuid> without = m_ids;
            without.removeAt(row);
            if (without == ids) {
                beginRemoveRows({}, int(row), int(row));
                // m_ids changes between the begin and end calls, as the model protocol requires.
                m_ids = ids;
                endRemoveRows();
                Q_EMIT countChanged();
                // The remaining rows may show changed data as well, so they are refreshed.
                refreshAll();
                return;
            }
        }
    }
    // Only an id appended at the end counts as an insert. For example, [a, b] to [a, b, c] inserts
    // row 2, while [a, b] to [c, a, b] falls through to a reset, as do reorders and multiple
    // changes.
    if (ids.size() == m_ids.size() + 1 && ids.mid(0, m_ids.size()) == m_ids) {
        beginInsertRows({}, int(m_ids.size()), int(m_ids.size()));
        m_ids = ids;
        endInsertRows();
        Q_EMIT countChanged();
        refreshAll();
        return;
    }
    // A reset makes views re-read every row, so no refreshAll follows.
    beginResetModel();
    m_ids = ids;
    endResetModel();
    Q_EMIT countChanged();
}

void PlaylistCardsModel::refreshAll()
{
    // With no rows, index(-1) would be invalid, so nothing is emitted.
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_ids.size()) - 1));
}

int PlaylistCardsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_ids.size());
}

QHash<int, QByteArray> PlaylistCardsModel::roleNames() const
{
    return {
        { IdRole, "playlistID" },
        { NameRole, "name" },
        { SymbolRole, "kindSymbol" },
        { CaptionRole, "caption" },
        { DetailRole, "detail" },
        { AddedRole, "added" },
        { BadgeRole, "badge" },
        { ActiveRole, "active" },
        { LoadingRole, "loading" },
        { RefreshTitleRole, "refreshTitle" },
        { WarningRole, "warning" },
        { HasAccountRole, "hasAccount" },
        { AccountStatusRole, "accountStatus" },
        { AccountExpiresRole, "accountExpires" },
        { AccountConnectionsRole, "accountConnections" },
    };
}

QVariant PlaylistCardsModel::data(const QModelIndex &index, int role) const
{
    // IndexIsValid rejects invalid indexes and rows outside rowCount.
    if (!m_store || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QUuid id = m_ids.at(index.row());
    const std::optional<Playlist> found = m_store->playlist(id);
    // An id no longer in the store, before reload catches up, yields an empty value for every
    // role.
    if (!found)
        return {};
    const Playlist &playlist = *found;
    const bool loading = m_store->loadingPlaylistIDs().contains(id);
    // The account is looked up once and shared by the four account roles.
    const auto account = m_store->accountInfo().constFind(id);
    const bool hasAccount = account != m_store->accountInfo().cend();
    switch (role) {
    case IdRole:
        return playlist.idText();
    case NameRole:
        return playlist.name;
    case SymbolRole:
        return kindSymbol(playlist.kind);
    case CaptionRole:
        return kindCaption(playlist.kind);
    case DetailRole:
        return detail(playlist);
    case AddedRole:
        // The date's language is decided on each call, so a languageRevision refresh reformats it.
        return addedText(playlist.createdAt, Localized::usesSpanish(Localized::current(), Localized::systemLanguages()));
    case BadgeRole: {
        const auto format = m_store->detectedFormats().constFind(id);
        // A missing entry becomes nullopt, which badge turns into an empty text.
        return badge(format == m_store->detectedFormats().cend() ? std::nullopt : std::optional(*format));
    }
    case ActiveRole:
        return m_store->selectedPlaylistID() == id;
    case LoadingRole:
        return loading;
    case RefreshTitleRole:
        return loading ? QStringLiteral("\u2026") : L("Actualizar");
    case WarningRole: {
        const QStringList warnings = m_store->parseWarnings().value(id);
        // Only the first warning is shown; none gives an empty text.
        return warnings.isEmpty() ? QString() : warnings.constFirst();
    }
    case HasAccountRole:
        return hasAccount;
    case AccountStatusRole:
        return hasAccount ? account->status : QString();
    case AccountExpiresRole:
        return hasAccount ? QStringLiteral("Vence: ") + account->expiresText() : QString();
    case AccountConnectionsRole:
        return hasAccount ? connections(*account) : QString();
    default:
        return {};
    }
}

QString PlaylistCardsModel::kindSymbol(PlaylistKind kind)
{
    switch (kind) {
    case PlaylistKind::xtream:
        return QStringLiteral("key.horizontal.fill");
    case PlaylistKind::remoteURL:
        return QStringLiteral("link");
    case PlaylistKind::localFile:
        break;
    }
    // localFile, and any value outside the enum, get the document symbol.
    return QStringLiteral("doc.text.fill");
}

QString PlaylistCardsModel::kindCaption(PlaylistKind kind)
{
    switch (kind) {
    case PlaylistKind::xtream:
        return L("XTREAM CODES");
    case PlaylistKind::remoteURL:
        return L("URL DE LISTA");
    case PlaylistKind::localFile:
        break;
    }
    return L("ARCHIVO LOCAL");
}

QString PlaylistCardsModel::detail(const Playlist &playlist)
{
    switch (playlist.kind) {
    case PlaylistKind::xtream:
        return playlist.serverURL;
    case PlaylistKind::remoteURL:
        // A list address often carries the account in its query; the card never shows it.
        return Redaction::redact(playlist.sourceURLString);
    case PlaylistKind::localFile:
        break;
    }
    // A local file without a recorded name shows the localized "Archivo local".
    return playlist.localFileName.value_or(L("Archivo local"));
}

QString PlaylistCardsModel::addedText(const QDateTime &createdAt, bool spanish)
{
    // Converted to local time first, so the shown day is the user's calendar day rather than the
    // UTC one.
    const QDate date = createdAt.toLocalTime().date();
    // Fixed locales are used instead of the system one: Spanish "d MMM yyyy", otherwise US "MMM d,
    // yyyy".
    const QString formatted = spanish ? QLocale(QStringLiteral("es")).toString(date, QStringLiteral("d MMM yyyy"))
                                      : QLocale(QStringLiteral("en_US")).toString(date, QStringLiteral("MMM d, yyyy"));
    return L("Agregada") + QLatin1Char(' ') + formatted;
}

QString PlaylistCardsModel::badge(std::optional<PlaylistFormat> format)
{
    // No badge unless a specific format was detected; automatic counts as none.
    if (!format || *format == PlaylistFormat::automatic)
        return {};
    return PlaylistParser::formatName(*format);
}

QString PlaylistCardsModel::connections(const XtreamAccountInfo &info)
{
    // For example, 1 active of 3 allowed gives "1/3 conexiones".
    return QStringLiteral("%1/%2 conexiones").arg(info.activeConnections).arg(info.maxConnections);
}

void PlaylistCardsModel::rename(const QString &id, const QString &name)
{
    // Malformed id text parses to a null QUuid, which is passed to the store as is.
    if (m_store)
        m_store->rename(QUuid::fromString(id), name);
}

void PlaylistCardsModel::use(const QString &id)
{
    if (!m_store)
        return;
    // Selects the playlist and then switches to the home section.
    m_store->setSelectedPlaylistID(QUuid::fromString(id));
    m_store->setSection(AppSection::home);
}

void PlaylistCardsModel::refresh(const QString &id)
{
    if (m_store)
        (void)m_store->refresh(QUuid::fromString(id), true);
}

void PlaylistCardsModel::remove(const QString &id)
{
    if (m_store)
        m_store->removePlaylist(QUuid::fromString(id));
}
