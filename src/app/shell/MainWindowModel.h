#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppStore;

// What the main window shows and does, worked out from the store: the screen of the current
// section (or the detail screen), the sidebar and the progress line, the PIN prompt's texts and
// its answer, the menu's pickers, and the requests that the parental lock guards. QML binds to it.
class MainWindowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString screen READ screen NOTIFY routingChanged)
    Q_PROPERTY(QString openedTitle READ openedTitle NOTIFY routingChanged)
    Q_PROPERTY(int contentTopMargin READ contentTopMargin NOTIFY routingChanged)
    Q_PROPERTY(bool showsSidebar READ showsSidebar NOTIFY routingChanged)
    Q_PROPERTY(bool hasPlaylists READ hasPlaylists NOTIFY routingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString pinTitle READ pinTitle NOTIFY pinChanged)
    Q_PROPERTY(QString pinMessage READ pinMessage NOTIFY pinChanged)
    Q_PROPERTY(QVariantList layoutEntries READ layoutEntries NOTIFY menuChanged)
    Q_PROPERTY(QVariantList themeEntries READ themeEntries NOTIFY menuChanged)
    Q_PROPERTY(int darkPalette READ darkPalette NOTIFY darkPaletteChanged)

public:
    explicit MainWindowModel(QObject *parent = nullptr);
    // For tests: a model over a store of their own.
    explicit MainWindowModel(AppStore &store, QObject *parent = nullptr);

    // "detail", "home", "catalog", "downloads", "playlists" or "settings".
    QString screen() const;
    QString openedTitle() const;
    // 0 in home, where the screen starts right under the top bar; 14 elsewhere.
    int contentTopMargin() const;
    // The store lists categories for the section and neither theatre nor the expanded stage hides them.
    bool showsSidebar() const;
    bool hasPlaylists() const;
    bool busy() const;
    QString pinTitle() const;
    QString pinMessage() const;
    // [{ label, checked }] per layout (1, 2, 4 screens) and per appearance (system, light, dark).
    QVariantList layoutEntries() const;
    QVariantList themeEntries() const;
    int darkPalette() const;

    static QString layoutLabel(int screens);

    Q_INVOKABLE void chooseLayout(int index);
    Q_INVOKABLE void chooseTheme(int index);
    // Reloads the selected playlist whatever the age of its cache.
    Q_INVOKABLE void refreshSelected();
    Q_INVOKABLE void toggleTheater();
    Q_INVOKABLE void closeDetail();
    Q_INVOKABLE void cancelPIN();
    // Once the prompt has gone: takes the kept action, clears it, then runs it. Runs it only once.
    Q_INVOKABLE void runPendingPINAction();
    // "editor" (a new playlist) or "settings": granted at once, or after the PIN while the
    // system sections are locked. `granted` tells the window to open it.
    Q_INVOKABLE void ask(const QString &what);
    // Ctrl+W and F11 act on the window that has the focus, or on `fallback` when none has.
    Q_INVOKABLE void closeFocusedWindow(QObject *fallback);
    Q_INVOKABLE void toggleFullScreen(QObject *fallback);
    // Closing the main window ends the program, player windows included.
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void routingChanged();
    void busyChanged();
    void pinChanged();
    void menuChanged();
    void darkPaletteChanged();
    void granted(const QString &what);

private:
    void follow();

    QPointer<AppStore> m_store;
    int m_darkPalette = 0;
};
