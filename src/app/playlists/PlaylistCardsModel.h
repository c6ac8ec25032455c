#pragma once

#include "model/Playlist.h"

#include <QAbstractListModel>
#include <QDate>
#include <QPointer>

#include <optional>

class AppStore;
struct XtreamAccountInfo;

// The playlist manager's cards: one row per stored playlist, in the store's order, with the
// texts the card shows (kind, detail, date, format badge, first warning, account row) and its
// state (active, loading). Follows the store's playlists, selection, loading set, warnings,
// accounts, detected formats and language.
class PlaylistCardsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        SymbolRole,
        CaptionRole,
        DetailRole,
        AddedRole,
        BadgeRole,
        ActiveRole,
        LoadingRole,
        RefreshTitleRole,
        WarningRole,
        HasAccountRole,
        AccountStatusRole,
        AccountExpiresRole,
        AccountConnectionsRole,
    };

    explicit PlaylistCardsModel(QObject *parent = nullptr);
    explicit PlaylistCardsModel(AppStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

    static QString kindSymbol(PlaylistKind kind);
    static QString kindCaption(PlaylistKind kind);
    // The panel's address, the list's address with its secrets hidden, or the file's name.
    static QString detail(const Playlist &playlist);
    // "Agregada 5 mar 2025" in Spanish, "Added Mar 5, 2025" otherwise.
    static QString addedText(const QDateTime &createdAt, bool spanish);
    // Empty for a format to be detected (no badge).
    static QString badge(std::optional<PlaylistFormat> format);
    static QString connections(const XtreamAccountInfo &info);

    // The card's verbs, by playlist identifier.
    Q_INVOKABLE void rename(const QString &id, const QString &name);
    // Selects the playlist (even when already selected) and shows home.
    Q_INVOKABLE void use(const QString &id);
    Q_INVOKABLE void refresh(const QString &id);
    Q_INVOKABLE void remove(const QString &id);

Q_SIGNALS:
    void countChanged();

private:
    void follow();
    void reload();
    void refreshAll();

    QPointer<AppStore> m_store;
    QList<QUuid> m_ids;
};
