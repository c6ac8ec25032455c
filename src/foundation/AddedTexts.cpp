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
        // The main window's menu button, which holds the menu bar's commands on Linux.
        {"Menú", "Menu"},
        // ---- player panels
        {"Descarga", "Downloaded"},
        // ---- top bar and sidebar
        // The search button's tooltip, with the Linux shortcut, and while a search is typed.
        {"Buscar (Ctrl+F)", "Search (Ctrl+F)"},
        {"Buscando", "Searching"},
        // ---- playlist editor
        // A list address answered with an HTML page instead of a list.
        {"La dirección devolvió una página web, no una lista.", "The address returned a web page, not a playlist."},
        // A redirect loop, and a refused redirect from https to http, in a list download or a panel request.
        {"La dirección redirige una y otra vez sin llegar a ninguna parte.", "The address keeps redirecting without getting anywhere."},
        {"El servidor redirigió de una conexión segura (https) a una sin cifrar (http); por seguridad no se siguió.",
            "The server redirected from a secure connection (https) to an unencrypted one (http); it wasn't followed, for safety."},
        // Filters of the file chooser of the playlist editor.
        {"Listas de reproducción", "Playlists"},
        {"Todos los archivos", "All files"},
        // Saving a local playlist whose chosen file could not be read or copied.
        {"No se pudo leer el archivo elegido. Comprueba que sigue ahí y vuelve a elegirlo.",
            "The chosen file couldn't be read. Check that it's still there and choose it again."},
        {"No se pudo guardar la copia de la lista en la carpeta de datos.", "The copy of the playlist couldn't be saved in the data folder."},
        // ---- guide and cards
        // ---- metadata service
        // A TMDB answer that does not read as what was asked for.
        {"TMDB envió una respuesta que no se puede leer.", "TMDB sent an answer that can't be read."},
        // The key was accepted but the keyring would not keep it.
        {"TMDB acepta la clave, pero el llavero del sistema no la guardó: se usará hasta que cierres la aplicación.",
            "TMDB accepts the key, but the system keyring didn't save it: it will be used until you quit the app."},
        // ---- catalogue and search
        // ---- stage
        // A success answer without a single byte, explained on both engines.
        {"El servidor respondió sin datos", "The server answered without data"},
        {"La dirección existe, pero el servidor no envió ni un byte del vídeo: el canal no está emitiendo o tu cuenta no tiene acceso a él.",
            "The address exists, but the server didn't send a single byte of video: the channel isn't broadcasting or your account has no access to it."},
        // ---- settings kit and parental control
        // The keyring refused a new parental PIN.
        {"No se pudo guardar el PIN en el llavero del sistema.", "The PIN couldn't be saved in the system keyring."},
        // After too many wrong PINs the next check waits; the countdown ("m:ss") follows.
        {"Demasiados intentos. Vuelve a probar dentro de", "Too many attempts. Try again in"},
        // The blocked-categories footer, after the count.
        {" bloqueada(s) en total", " blocked in total"},
        // ---- transport bar
        // The mute button's tooltip while the sound is on.
        {"Silenciar", "Mute"},
    };
    return pairs;
}
