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
        // A panel playlist was saved but the system keyring refused its password.
        {"No se pudo guardar la contraseña en el llavero del sistema. La lista se ha guardado, pero tendrás que volver a escribir la contraseña la próxima vez que abras la aplicación.",
            "The password couldn't be saved in the system keyring. The playlist was saved, but you'll have to enter the password again the next time you open the app."},
        // Names of audio and subtitle languages in the track menus.
        {"Español", "Spanish"},
        {"Inglés", "English"},
        {"Francés", "French"},
        {"Alemán", "German"},
        {"Italiano", "Italian"},
        {"Portugués", "Portuguese"},
        {"Catalán", "Catalan"},
        {"Árabe", "Arabic"},
        {"Ruso", "Russian"},
        {"Chino", "Chinese"},
        {"Japonés", "Japanese"},
        {"Coreano", "Korean"},
        {"Turco", "Turkish"},
        {"Neerlandés", "Dutch"},
        {"Polaco", "Polish"},
        {"Griego", "Greek"},
        {"Rumano", "Romanian"},
        {"Sueco", "Swedish"},
        {"Ucraniano", "Ukrainian"},
        // Accessible names of the main window's own title-bar buttons.
        {"Minimizar", "Minimize"},
        {"Maximizar", "Zoom"},
        // ---- shell (keep each screen's added texts in its own block below its marker)
        // ---- player panels
        // ---- top bar and sidebar
        // The search button's tooltip, with the Linux shortcut, and while a search is typed.
        {"Buscar (Ctrl+F)", "Search (Ctrl+F)"},
        {"Buscando", "Searching"},
        // ---- playlist editor
        // ---- guide and cards
        // ---- catalogue and search
        // ---- stage
    };
    return pairs;
}
