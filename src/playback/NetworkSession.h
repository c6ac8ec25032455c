#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// The short-lived network manager of one probe or speed test: nothing cached, no cookies
// sent or kept, redirects followed but never from https to http.
namespace NetworkSession {

QNetworkAccessManager *createManager(QObject *parent);

// A GET of `url` with those settings; headers are the caller's.
QNetworkRequest request(const QUrl &url);

} // namespace NetworkSession
