#include "foundation/Logging.h"

Q_LOGGING_CATEGORY(lcFoundation, "nabrio.foundation")
Q_LOGGING_CATEGORY(lcSources, "nabrio.sources")
Q_LOGGING_CATEGORY(lcStore, "nabrio.store")
Q_LOGGING_CATEGORY(lcPlayback, "nabrio.playback")
Q_LOGGING_CATEGORY(lcMetadata, "nabrio.metadata")
Q_LOGGING_CATEGORY(lcDownloads, "nabrio.downloads")
Q_LOGGING_CATEGORY(lcMaintenance, "nabrio.maintenance")
Q_LOGGING_CATEGORY(lcApp, "nabrio.app")
