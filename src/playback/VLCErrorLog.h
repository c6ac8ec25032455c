#pragma once

#include <QString>
#include <QStringList>

// The recent error lines of libVLC's log. libvlc_errmsg() stays empty when a stream fails: the reason
// ("HTTP 404 error", "connection failed: Connection refused") is only ever written to the log.
// Lines are redacted when recorded, so no address with credentials is kept. Thread-safe.
namespace VLCErrorLog {

// Keeps "module: text" unless it is known noise.
void record(const QString &module, const QString &text);

// The number the next recorded line will get; a player notes it when it starts a load.
quint64 nextSequence();

// The last `count` lines recorded from `sequence` on, oldest first.
QStringList linesSince(quint64 sequence, int count = 3);

// Errors libVLC logs on every start while avcodec tries the hardware decoders before the software path,
// and the two input lines that only repeat the address.
bool isNoise(const QString &text);

void clearForTesting();

} // namespace VLCErrorLog
