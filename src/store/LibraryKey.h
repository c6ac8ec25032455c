#pragma once

// Moved to the model; kept so that older includes still build.
#include "model/LibraryKey.h"
