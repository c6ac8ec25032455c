/*
 * Holds the fixed Spanish-to-English pairs from which Localized::english() builds its lookup
 * table.
 */
#include "foundation/EnglishTable.h"

const std::vector<TextPair> &englishTextPairs()
{
    static const std::vector<TextPair> pairs = {
        {"Ajustes", "Settings"},
    };
    return pairs;
}
