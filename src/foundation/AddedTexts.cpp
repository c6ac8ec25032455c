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
        // The stream probe's own time limit ran out.
        {"Se agotó el tiempo de espera de la solicitud.", "The request timed out."},
        // A remote list larger than the program can hold.
        {"La lista es demasiado grande: pasa de %d MB.", "The playlist is too large: it's over %d MB."},
        // A copied playlist file that is not UTF-8 text.
        {"El archivo de la lista no es texto UTF-8.", "The playlist file isn't UTF-8 text."},
    };
    return pairs;
}
