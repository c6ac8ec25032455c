#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The one object the trailer page reaches through the web channel. It offers nothing but the
// method the page's avisar() calls, and hands each message to its owner.
class TrailerEvents : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &)>;

    explicit TrailerEvents(Handler handler, QObject *parent = nullptr);

    Q_INVOKABLE void avisar(const QString &message);

private:
    Handler m_handler;
};
