/*
 * Maps texts first worded for the Mac to the wording shown on Linux. Mac frameworks become
 * GStreamer, Command-key shortcuts become Ctrl ones, and names of Mac apps and devices become
 * generic terms such as the system keyring or this computer. linuxTextAdaptations keeps the pairs
 * as UTF-8 literals. linuxWording turns them into a hash once and looks up a whole text in it,
 * handing back unchanged any text without an entry.
 */
#include "foundation/LinuxWording.h"

#include "foundation/HintTexts.h"

#include <QHash>

// Each pair covers exactly one whole text. A longer message that merely contains a reworded phrase
// needs its own pair, which is why both "macOS no sabe abrir contenedores" and the longer sentence
// ending in it appear. The last two pairs take their adapted side from HintTexts constants, so the
// view that shows the text and the English table use the very same key. The vector is built on the
// first call and lives for the rest of the program.
const std::vector<TextAdaptation> &linuxTextAdaptations()
{
    // clang-format off
    static const std::vector<TextAdaptation> adaptations = {
        {"AVKit no decodifica este vídeo; cambiando al motor VLC…",
         "GStreamer no decodifica este vídeo; cambiando al motor VLC…"},
        {"Este formato no se puede enviar por AirPlay. Usa «Duplicar pantalla» en el Centro de control.",
         "Este formato no se puede enviar por AirPlay. Duplica la pantalla desde los ajustes de pantalla del sistema."},
        {"El servidor rechazó la cuenta. Puede que hayas llegado al límite de conexiones simultáneas: el iPad cuenta como una más.",
         "El servidor rechazó la cuenta. Puede que hayas llegado al límite de conexiones simultáneas: este equipo cuenta como una más."},
        {"iOS no sabe abrir ese contenedor.",
         "GStreamer no sabe abrir ese contenedor."},
        {"Instalado. Se usa automáticamente para MKV, AVI, MPEG-TS y demás formatos que macOS no abre.",
         "Instalado. Se usa automáticamente para MKV, AVI, MPEG-TS y demás formatos que GStreamer no abre."},
        {"PIN incorrecto. Si no lo recuerdas, puedes borrarlo desde Ajustes con la contraseña de tu Mac.",
         "PIN incorrecto. Si no lo recuerdas, borra «parental-pin» de NabrioIPTVPlayer en el llavero del sistema y vuelve a abrir la app."},
        {"macOS no sabe abrir contenedores",
         "GStreamer no sabe abrir contenedores"},
        {"Recomendado. Es el formato nativo de macOS.",
         "Recomendado. Es el formato que mejor funciona con GStreamer."},
        {"Solo AVKit (nativo)",
         "Solo GStreamer (nativo)"},
        {"Usa AVKit y cambia a VLC cuando el formato no sea compatible. Recomendado.",
         "Usa GStreamer y cambia a VLC cuando el formato no sea compatible. Recomendado."},
        {"Catálogo, favoritos e historial. Las contraseñas van al Llavero.",
         "Catálogo, favoritos e historial. Las contraseñas van al llavero del sistema."},
        {"Abrir en Finder",
         "Abrir en el gestor de archivos"},
        {"Si el certificado del servidor no es válido, vuelve a intentarlo en http automáticamente. Es lo que resuelve el error «A TLS error caused the secure connection to fail».",
         "Si el certificado del servidor no es válido, vuelve a intentarlo en http automáticamente. Es lo que resuelve los errores de certificado del servidor."},
        {"Noche, como el icono de Nabrio, o negro puro, como Netflix.",
         "Noche, como el icono de Nabrio, o negro puro."},
        {"Se borrará del Llavero y el control parental quedará apagado.",
         "Se borrará del llavero del sistema y el control parental quedará apagado."},
        {"Las contraseñas se guardan en el Llavero de macOS.",
         "Las contraseñas se guardan en el llavero del sistema."},
        {"Pantalla completa (⌃⌘F)",
         "Pantalla completa (F11)"},
        {"Tu Mac no tiene conexión a internet.",
         "Tu equipo no tiene conexión a internet."},
        {"Actualiza el catálogo con ⌘R.",
         "Actualiza el catálogo con Ctrl+R."},
        {"Actualiza el catálogo con ⌘R: los identificadores cambian seguido.",
         "Actualiza el catálogo con Ctrl+R: los identificadores cambian seguido."},
        {"macOS bloqueó la conexión por no ir cifrada.",
         "El sistema bloqueó la conexión por no ir cifrada."},
        {"Falta NSAppTransportSecurity con NSAllowsArbitraryLoads en el Info.plist.",
         "Revisa que ningún proxy ni cortafuegos bloquee las conexiones http sin cifrar."},
        {"Comprueba la fecha y hora de tu Mac: un reloj desajustado invalida certificados correctos.",
         "Comprueba la fecha y hora de tu equipo: un reloj desajustado invalida certificados correctos."},
        {"macOS cortó la conexión cifrada. El servidor usa un certificado caducado, autofirmado o emitido para otro dominio. Esto no se arregla con los permisos del Info.plist: la validación del certificado es aparte.",
         "El sistema cortó la conexión cifrada. El servidor usa un certificado caducado, autofirmado o emitido para otro dominio. Esto no se arregla con permisos de red: la validación del certificado es aparte."},
        {"El servidor respondió bien y está enviando datos: la conexión y las credenciales están correctas. El problema es que macOS no sabe abrir contenedores",
         "El servidor respondió bien y está enviando datos: la conexión y las credenciales están correctas. El problema es que GStreamer no sabe abrir contenedores"},
        {"No es cuestión de códec ni de ajustes: AVFoundation simplemente no los soporta. Las otras apps de IPTV lo reproducen porque usan libVLC por debajo.",
         "No es cuestión de códec ni de ajustes: GStreamer simplemente no los soporta. Las otras apps de IPTV lo reproducen porque usan libVLC por debajo."},
        {"macOS no sabe abrir el formato",
         "GStreamer no sabe abrir el formato"},
        {"Se encontraron líneas #SERVICE pero ninguna traía una dirección http. Los bouquets que apuntan a servicios DVB del receptor no se pueden reproducir desde la Mac.",
         "Se encontraron líneas #SERVICE pero ninguna traía una dirección http. Los bouquets que apuntan a servicios DVB del receptor no se pueden reproducir desde este equipo."},
        {"Agregar una lista nueva (⌘N)",
         "Agregar una lista nueva (Ctrl+N)"},
        {"Volver a descargar el catálogo (⌘R)",
         "Volver a descargar el catálogo (Ctrl+R)"},
        {"Modo teatro (⇧⌘T)",
         "Modo teatro (Ctrl+Shift+T)"},
        {"Buscar (⌘F)",
         "Buscar (Ctrl+F)"},
        {"Vuelve a compilar con ⌘B. No hay que tocar ni una línea de código.", HintTexts::vlcStepReopen},
        {"Copiar la dirección del paquete", HintTexts::vlcCopyCommand},
    };
    // clang-format on
    return adaptations;
}

// Matching is exact and case-sensitive on the whole string. "Buscar (⌘F)" becomes "Buscar
// (Ctrl+F)", but the same text with a trailing blank, or a sentence embedding it, comes back as
// given.
QString linuxWording(const QString &text)
{
    // Built once, on first use, by an immediately invoked lambda. Initialization of a
    // function-local static is thread-safe, and afterwards the hash is only read, so calls from
    // several threads can share it.
    static const QHash<QString, QString> byOriginal = [] {
        QHash<QString, QString> map;
        // The literals are decoded as UTF-8 so that accents and shortcut symbols compare equal to
        // the QStrings callers pass. Should two pairs share an original, insert keeps the later
        // one.
        for (const auto &adaptation : linuxTextAdaptations())
            map.insert(QString::fromUtf8(adaptation.original), QString::fromUtf8(adaptation.adapted));
        return map;
    }();
    // The second argument is the fallback: a text with no pair, the empty text included, is
    // returned exactly as it came.
    return byOriginal.value(text, text);
}
