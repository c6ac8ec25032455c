#pragma once

#include <QString>

// The program's version and build number, fixed when it is built. An empty value reads as "—".
namespace AppVersion {

QString number();
QString build();

// `value`, or "—" when it is empty.
QString orDash(const QString &value);

} // namespace AppVersion
