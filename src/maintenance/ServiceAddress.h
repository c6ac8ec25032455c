#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where the program's own web service lives. The build names it (empty: no service, so no library
// sync and no update check); NABRIO_SERVICE_URL in the environment overrides the build's value.
// Only https is used, and plain http only to this machine.
namespace ServiceAddress {

// The service's base address, when one is set and allowed.
std::optional<QUrl> base();

// The program's download page: NABRIO_DOWNLOAD_PAGE in the environment, else the build's value;
// nothing when unset or not allowed.
std::optional<QUrl> downloadPage();

// `base` with one more path component ("v1/sync" under "https://h/api" gives "https://h/api/v1/sync").
QUrl endpoint(const QUrl &base, const QString &component);

// An https address with a host, or an http one to the loopback interface.
bool isAllowed(const QUrl &url);

// The host names 127.0.0.0/8, ::1 or localhost.
bool isLoopbackHost(const QString &host);

} // namespace ServiceAddress
