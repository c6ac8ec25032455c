#include "foundation/EnglishTable.h"
#include "foundation/HintTexts.h"

const std::vector<TextPair> &addedTextPairs()
{
    static const std::vector<TextPair> pairs = {
        // Sidebar group headings.
        {"INICIO", "HOME"},
        {"EXPLORAR", "BROWSE"},
        {"BIBLIOTECA", "LIBRARY"},
        {"SISTEMA", "SYSTEM"},
        {HintTexts::vlcInstalledSentence, " The libVLC engine is installed."},
    };
    return pairs;
}
