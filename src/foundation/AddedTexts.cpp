#include "foundation/EnglishTable.h"

const std::vector<TextPair> &addedTextPairs()
{
    static const std::vector<TextPair> pairs = {
        // Sidebar group headings.
        {"INICIO", "HOME"},
        {"EXPLORAR", "BROWSE"},
        {"BIBLIOTECA", "LIBRARY"},
        {"SISTEMA", "SYSTEM"},
    };
    return pairs;
}
