#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppStore;

// The rules of the search bar at the top of the home screen: the clear button shows while there
// is search text, the border brightens while the field has the focus, and the request to focus
// the search ("Buscar", Ctrl+F) reaches the bar only while the home section is shown.
class HomeSearchBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY showsClearChanged)
    // The home screen shows the search results instead of its rows: the text has more than
    // white space.
    Q_PROPERTY(bool showsResults READ showsResults NOTIFY showsClearChanged)

public:
    explicit HomeSearchBarModel(QObject *parent = nullptr);
    explicit HomeSearchBarModel(AppStore *store, QObject *parent = nullptr);

    // The white border's opacity.
    Q_INVOKABLE static double borderOpacity(bool focused) { return focused ? 0.45 : 0.18; }

    bool showsClear() const;
    bool showsResults() const;
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void showsClearChanged();
    // The field should take the keyboard focus.
    void focusRequested();

private:
    void focusSearchRequested();

    QPointer<AppStore> m_store;
};
