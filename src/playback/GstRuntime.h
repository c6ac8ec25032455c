#pragma once

#include <QString>

typedef struct _GstObject GstObject;

// The process-wide GStreamer set-up every player shares.
namespace GstRuntime {

// Initialises GStreamer once, from any thread, and installs the hook that keeps the HTTP
// source's own reason for a failed connection: GStreamer itself reports a refused connection
// or a rejected certificate only as "Internal data stream error.".
void ensureInitialized();

// The HTTP source's last connection failure ("Could not connect to 127.0.0.1: Connection
// refused"), kept on the element that logged it; empty when there is none.
QString networkError(GstObject *element);

} // namespace GstRuntime
