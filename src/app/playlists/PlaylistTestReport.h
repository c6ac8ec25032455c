#pragma once

#include "model/XtreamAccountInfo.h"
#include "sources/PlaylistParser.h"

#include <QString>

// The sentences the playlist editor's connection test shows for what it found.
namespace PlaylistTestReport {

// Whether a list test succeeded, and what it says.
struct Outcome
{
    bool ok = false;
    QString message;

    bool operator==(const Outcome &) const = default;
};

// "Conexión correcta. Estado: Active. Vence: … Conexiones: 0/1."
QString account(const XtreamAccountInfo &info);

// The detected format, the number of entries, the counts by kind and the first warning; a list
// without entries is a failure that says why.
Outcome list(const PlaylistParseResult &result);

} // namespace PlaylistTestReport
