#include "foundation/EnglishTable.h"

const std::vector<TextPair> &addedTextPairs()
{
    static const std::vector<TextPair> pairs = {};
    return pairs;
}
