#pragma once

// Moved to the foundation; kept so that older includes still build.
#include "foundation/DataFiles.h"
