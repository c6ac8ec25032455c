#pragma once

// TMDBTitle, TMDBPerson and TMDBEpisode.
#include "metadata/TMDBRecords.h"
