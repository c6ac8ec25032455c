#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppStore;

// The frame around an opened title's page: which page it hosts, which bar lies over it (the
// overview bar or the top bar), the page's top padding below a measured top bar, the bar's
// sizes in theatre mode, its sliding away with the player chrome, the back action (leave the
// player for the overview, else close the page), and the favourite, side-panel and downloads
// buttons. The page tells the store whether it has and shows an overview; the shell reads it.
class DetailShellModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString itemID READ itemID NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY changed)
    Q_PROPERTY(bool pageIsMovie READ pageIsMovie NOTIFY changed)
    Q_PROPERTY(bool overview READ overview NOTIFY changed)
    Q_PROPERTY(double barHeight READ barHeight NOTIFY barHeightChanged)
    Q_PROPERTY(double topPadding READ topPadding NOTIFY barHeightChanged)
    Q_PROPERTY(bool blackBackground READ blackBackground NOTIFY changed)
    Q_PROPERTY(bool barShown READ barShown NOTIFY changed)
    Q_PROPERTY(double barOffset READ barOffset NOTIFY changed)
    Q_PROPERTY(int topBarHeight READ topBarHeight NOTIFY changed)
    Q_PROPERTY(int topBarLeading READ topBarLeading NOTIFY changed)
    Q_PROPERTY(int topBarTrailing READ topBarTrailing NOTIFY changed)
    Q_PROPERTY(QString backToolTip READ backToolTip NOTIFY changed)
    Q_PROPERTY(QString overviewBackToolTip READ overviewBackToolTip NOTIFY changed)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed)
    Q_PROPERTY(QString favoriteSymbol READ favoriteSymbol NOTIFY changed)
    Q_PROPERTY(QString favoriteToolTip READ favoriteToolTip NOTIFY changed)
    Q_PROPERTY(QColor favoriteTint READ favoriteTint NOTIFY changed)
    Q_PROPERTY(bool sidePanelShown READ sidePanelShown NOTIFY changed)
    Q_PROPERTY(QString sidePanelToolTip READ sidePanelToolTip NOTIFY changed)

public:
    static constexpr double defaultBarHeight = 74;
    static constexpr double hiddenBarOffset = -70;

    enum class BackStep { close, leavePlayer, leaveTheaterAndPlayer };
    static BackStep backStep(bool hasOverview, bool overview, bool theater);
    static QString sidePanelToolTip(bool movie, bool shown);

    explicit DetailShellModel(QObject *parent = nullptr);
    explicit DetailShellModel(AppStore *store, QObject *parent = nullptr);

    QString itemID() const;
    QString name() const;
    bool hasItem() const;
    bool pageIsMovie() const;
    bool overview() const;
    double barHeight() const { return m_barHeight; }
    double topPadding() const;
    bool blackBackground() const { return !overview(); }
    bool barShown() const;
    double barOffset() const { return barShown() ? 0 : hiddenBarOffset; }
    int topBarHeight() const;
    int topBarLeading() const;
    int topBarTrailing() const;
    QString backToolTip() const;
    QString overviewBackToolTip() const;
    bool favorite() const;
    QString favoriteSymbol() const;
    QString favoriteToolTip() const;
    QColor favoriteTint() const;
    bool sidePanelShown() const;
    QString sidePanelToolTip() const;

    // The top bar measured itself; 0 or less is ignored.
    Q_INVOKABLE void reportBarHeight(double height);
    // Both back buttons and Escape.
    Q_INVOKABLE void back();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void toggleSidePanel();
    Q_INVOKABLE void goToDownloads();
    // Reads the page's flags again (the store announces no change of `detailHasOverview`).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();
    void barHeightChanged();

private:
    QPointer<AppStore> m_store;
    double m_barHeight = defaultBarHeight;
};
