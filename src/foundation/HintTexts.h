#pragma once

// Texts whose wording is this program's own, kept here so that the views that show them and the English
// table use the same keys. Each one passes through L like any other text.
namespace HintTexts {

// The panel shown in place of a player when a stream needs the libVLC engine and libVLC cannot start on
// this computer; written for the person running the program.
inline constexpr const char *vlcExplanation
    = "No es cosa de tu cuenta ni del servidor: GStreamer no admite estos contenedores. El motor VLC sí los abre, "
      "pero no pudo arrancar en este equipo porque faltan sus paquetes o están dañados.";
inline constexpr const char *vlcStepsTitle = "Cómo instalar el motor VLC";
inline constexpr const char *vlcStepOpenTerminal = "Abre una terminal.";
inline constexpr const char *vlcStepInstallPackages = "Pega esta orden para instalar los paquetes de VLC y confirma la instalación:";
inline constexpr const char *vlcAdminNote = "Instalar paquetes pide la contraseña de administrador del equipo.";
inline constexpr const char *vlcStepReopen
    = "Cierra Nabrio y vuelve a abrirlo: usará el motor VLC para estos archivos sin que tengas que hacer nada más.";
inline constexpr const char *vlcCopyCommand = "Copiar la orden de instalación";
inline constexpr const char *vlcCopyCommandHelp = "Copia la orden para pegarla en la terminal.";
inline constexpr const char *vlcCompactHint = "Agranda la pantalla para ver cómo instalar el motor VLC.";
// Shown and copied as it is, in every language.
inline constexpr const char *vlcInstallCommand = "sudo apt-get install libvlc5 libvlc-bin vlc-plugin-base";

// The hint under the TMDB key field.
inline constexpr const char *tmdbKeyHint = "Consigue una clave gratis en themoviedb.org, en Ajustes → API de tu cuenta.";

// The second sentence of the video engine's detail in the settings; it is joined to the first with no
// separator, hence the leading blank.
inline constexpr const char *vlcInstalledSentence = " El motor libVLC está instalado.";

} // namespace HintTexts
