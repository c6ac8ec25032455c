/*
 * Wraps a PlaylistCardsModel for QML: it exposes the cards as a constant object and their row
 * count, and passes the rename, use, refresh and remove verbs straight through to it. The cards
 * are a member, so they live exactly as long as the manager and the cards pointer never changes.
 */
#pragma once

#include "PlaylistCardsModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppStore;

// The playlist manager's view model: hands its cards to QML and takes the cards' verbs by
// playlist identifier.
class PlaylistManagerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *cards READ cards CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit PlaylistManagerModel(QObject *parent = nullptr);
    explicit PlaylistManagerModel(AppStore &store, QObject *parent = nullptr);

    QObject *cards() { return &m_cards; }
    int count() const { return m_cards.count(); }

    Q_INVOKABLE void rename(const QString &id, const QString &name) { m_cards.rename(id, name); }
    Q_INVOKABLE void use(const QString &id) { m_cards.use(id); }
    Q_INVOKABLE void refresh(const QString &id) { m_cards.refresh(id); }
    Q_INVOKABLE void remove(const QString &id) { m_cards.remove(id); }

Q_SIGNALS:
    void countChanged();

private:
    PlaylistCardsModel m_cards;
};
