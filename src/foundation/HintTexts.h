#pragma once

// Texts whose wording is this program's own, kept here so that the views that show them and the English
// table use the same keys. Each one passes through L like any other text.
namespace HintTexts {

// The hint shown in place of a player when a stream needs the libVLC engine and the build lacks it.
inline constexpr const char *vlcExplanation
    = "No es cosa de tu cuenta ni del servidor: GStreamer no admite estos contenedores. En cuanto Nabrio se compila con libVLC, "
      "lo detecta solo y usa ese motor para estos archivos.";
inline constexpr const char *vlcStepsTitle = "Cómo añadir el motor VLC";
inline constexpr const char *vlcStepOpenTerminal = "Abre una terminal en el equipo donde compilas Nabrio.";
inline constexpr const char *vlcStepInstallPackages = "Pega esta orden para instalar los paquetes de libVLC y confirma la instalación:";
inline constexpr const char *vlcStepConfigure
    = "Vuelve a configurar el proyecto con CMake para que encuentre libVLC 3.0 y lo enlace con la app.";
inline constexpr const char *vlcStepRebuild = "Vuelve a compilar con Ctrl+B. No hay que tocar ni una línea de código.";
inline constexpr const char *vlcCopyCommand = "Copiar la orden de instalación";
inline constexpr const char *vlcCopyCommandHelp = "Copia la orden para pegarla en la terminal.";
inline constexpr const char *vlcAdminNote = "Instalar paquetes pide la contraseña de administrador del equipo.";
inline constexpr const char *vlcCompactHint = "Agranda la pantalla para ver cómo añadir el motor VLC.";
// Shown and copied as it is, in every language.
inline constexpr const char *vlcInstallCommand = "sudo apt-get install libvlc-dev libvlc-bin vlc-plugin-base";

// The hint under the TMDB key field.
inline constexpr const char *tmdbKeyHint = "Consigue una clave gratis en themoviedb.org, en Ajustes → API de tu cuenta.";

// The second sentence of the video engine's detail in the settings; it is joined to the first with no
// separator, hence the leading blank.
inline constexpr const char *vlcInstalledSentence = " El motor libVLC está instalado.";

} // namespace HintTexts
