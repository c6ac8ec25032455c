#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppStore;

// The multi-view stage's rules over the store's slots: each slot's identity (a new identity
// builds a new player, the same one keeps it), the layout, the active request's texts, the sound
// label, the grid's height limit, the toolbar buttons' help texts and actions.
class MultiViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int layout READ layout NOTIFY changed)
    // Identities of the four slots: the request's library key, "|" and its address; empty when empty.
    Q_PROPERTY(QStringList slotIds READ slotIds NOTIFY changed)
    Q_PROPERTY(int activeSlot READ activeSlot NOTIFY changed)
    Q_PROPERTY(bool hasActiveRequest READ hasActiveRequest NOTIFY changed)
    Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY changed)
    Q_PROPERTY(QString activeSubtitle READ activeSubtitle NOTIFY changed)
    Q_PROPERTY(bool showsSubtitle READ showsSubtitle NOTIFY changed)
    Q_PROPERTY(bool showsSoundLabel READ showsSoundLabel NOTIFY changed)
    Q_PROPERTY(QString soundLabel READ soundLabel NOTIFY changed)
    Q_PROPERTY(QString screensLabel READ screensLabel NOTIFY changed)
    // The grid's height limit; 0 means none (the expanded stage).
    Q_PROPERTY(double maxGridHeight READ maxGridHeight NOTIFY changed)
    Q_PROPERTY(bool floatsToolbar READ floatsToolbar NOTIFY changed)
    Q_PROPERTY(double barHeight READ barHeight NOTIFY changed)
    // Where the grid starts: below the toolbar, or at the top under a floating toolbar.
    Q_PROPERTY(double gridTop READ gridTop NOTIFY changed)
    Q_PROPERTY(QString inspectorHelp READ inspectorHelp NOTIFY changed)
    Q_PROPERTY(QString expandSymbol READ expandSymbol NOTIFY changed)
    Q_PROPERTY(QString expandHelp READ expandHelp NOTIFY changed)
    Q_PROPERTY(QString theaterHelp READ theaterHelp NOTIFY changed)
    Q_PROPERTY(QString fullScreenHelp READ fullScreenHelp NOTIFY changed)
    Q_PROPERTY(QString closeAllHelp READ closeAllHelp NOTIFY changed)
    Q_PROPERTY(bool inspectorOn READ inspectorOn NOTIFY changed)

public:
    explicit MultiViewModel(QObject *parent = nullptr);
    explicit MultiViewModel(AppStore &store, QObject *parent = nullptr);

    int layout() const;
    QStringList slotIds() const;
    int activeSlot() const;
    bool hasActiveRequest() const;
    QString activeTitle() const;
    QString activeSubtitle() const;
    bool showsSubtitle() const { return !activeSubtitle().isEmpty(); }
    bool showsSoundLabel() const { return layout() != 1; }
    QString soundLabel() const;
    QString screensLabel() const;
    double maxGridHeight() const;
    bool floatsToolbar() const;
    double barHeight() const { return m_barHeight; }
    double gridTop() const { return floatsToolbar() ? 0 : m_barHeight + 10; }
    // The grid's height in a stage `available` high, within the limit.
    Q_INVOKABLE double gridHeight(double available) const;
    // The whole stage's height for the room the catalogue offers.
    Q_INVOKABLE double stageHeight(double available) const { return gridTop() + gridHeight(available); }
    QString inspectorHelp() const;
    QString expandSymbol() const;
    QString expandHelp() const;
    QString theaterHelp() const;
    QString fullScreenHelp() const;
    QString closeAllHelp() const;
    bool inspectorOn() const;

    // The request in slot `index`, or undefined.
    Q_INVOKABLE QVariant requestAt(int index) const;
    Q_INVOKABLE bool isMuted(int index) const;
    Q_INVOKABLE QString layoutHelp(int count) const;
    Q_INVOKABLE void chooseLayout(int count);
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void closeSlot(int index);
    Q_INVOKABLE void closeAll();
    Q_INVOKABLE void toggleInspector();
    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void toggleTheater();
    // The toolbar's measured height; 0 or less is ignored.
    Q_INVOKABLE void reportBarHeight(double height);
    // The empty slot's texts.
    Q_INVOKABLE QString emptyTitle(int index) const;
    Q_INVOKABLE QString emptyHint(bool isActive) const;
    Q_INVOKABLE QString emptyHelp(int index) const;

Q_SIGNALS:
    void changed();

private:
    void wire();

    AppStore &m_store;
    double m_barHeight = 36;
};
