import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nabrio

// The settings: playback, parental control, appearance, data, the TMDB key, the caches and
// "Acerca de". Every control writes the store's settings at once; the page keeps no state, so
// two pages on one store stay in step.
ScrollView {
    id: page
    objectName: "settingsPage"

    readonly property alias model: settings
    // Whether the window holding the page is on screen (the cache group measures only then).
    property bool shown: true

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn

    SettingsPageModel {
        id: settings
    }

    Column {
        id: stack
        x: 24
        width: page.availableWidth - 48
        topPadding: 20
        bottomPadding: 26
        spacing: 14

        SettingsGroup {
            objectName: "playbackGroup"
            width: stack.width
            title: qsTr("Reproducción")
            symbol: "play.rectangle"

            SettingsToggle {
                objectName: "autoplayRow"
                title: qsTr("Reproducir al seleccionar")
                detail: qsTr("Al hacer clic en un canal o película empieza de inmediato, sin pulsar play.")
                isOn: settings.autoplay
                onSwitched: on => settings.autoplay = on
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "liveFormatRow"
                title: qsTr("Formato de canales en vivo")
                detail: settings.liveFormatDetail

                SettingsPicker {
                    objectName: "liveFormatPicker"
                    options: SettingsLook.indices(settings.liveFormatTitles.length)
                    selection: settings.liveFormatIndex
                    title: function(option) { return settings.liveFormatTitles[option] ?? "" }
                    onPicked: option => settings.liveFormatIndex = option
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "vodBufferRow"
                title: qsTr("Precarga de películas y series")
                detail: qsTr("Segundos de vídeo que se descargan por delante. Más colchón aguanta mejor un proveedor que entrega a tirones, a cambio de tardar algo más en empezar. No se aplica a la TV en vivo.")

                SettingsSlider {
                    objectName: "vodBufferSlider"
                    from: 5
                    to: 120
                    value: settings.vodBufferSeconds
                    label: settings.vodBufferLabel
                    onMoved: position => settings.vodBufferSeconds = position
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "nextEpisodeRow"
                title: qsTr("Aviso del capítulo siguiente")
                detail: qsTr("Cuántos segundos antes del final aparece. Los créditos suelen durar entre 30 y 90 segundos: sube el valor si el aviso te sale con la escena aún en marcha.")

                SettingsSlider {
                    objectName: "nextEpisodeSlider"
                    from: 5
                    to: 180
                    value: settings.nextEpisodeLeadSeconds
                    label: settings.nextEpisodeLeadLabel
                    onMoved: position => settings.nextEpisodeLeadSeconds = position
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "videoEngineRow"
                title: qsTr("Motor de vídeo")
                detail: settings.videoEngineDetail

                SettingsPicker {
                    objectName: "videoEnginePicker"
                    options: SettingsLook.indices(settings.videoEngineTitles.length)
                    selection: settings.videoEngineIndex
                    title: function(option) { return settings.videoEngineTitles[option] ?? "" }
                    onPicked: option => settings.videoEngineIndex = option
                }
            }
            SettingsDivider { }
            SettingsToggle {
                objectName: "insecureFallbackRow"
                title: qsTr("Reintentar sin cifrado")
                detail: qsTr("Si el certificado del servidor no es válido, vuelve a intentarlo en http automáticamente. Es lo que resuelve el error «A TLS error caused the secure connection to fail».")
                isOn: settings.allowInsecureFallback
                onSwitched: on => settings.allowInsecureFallback = on
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "userAgentRow"
                title: qsTr("User-Agent")
                detail: qsTr("Algunos proveedores solo aceptan peticiones que se identifican como un reproductor conocido.")

                TextField {
                    objectName: "userAgentField"
                    width: 230
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 5
                    bottomPadding: 5
                    font.pixelSize: 13
                    color: Colors.primary
                    placeholderText: ""
                    text: settings.userAgent
                    onTextEdited: settings.userAgent = text
                    background: SettingsPill { }
                }
            }
        }

        ParentalSettingsSection {
            width: stack.width
        }

        SettingsGroup {
            objectName: "appearanceGroup"
            width: stack.width
            title: qsTr("Apariencia")
            symbol: "paintbrush"

            SettingsRow {
                objectName: "themeRow"
                title: qsTr("Tema")
                detail: qsTr("«Automático» sigue el ajuste del sistema.")

                SettingsSegments {
                    objectName: "themeSegments"
                    titles: settings.appearanceTitles
                    chosen: settings.appearanceIndex
                    onPicked: index => settings.appearanceIndex = index
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "darkPaletteRow"
                title: qsTr("Colores del modo oscuro")
                detail: qsTr("Noche, como el icono de Nabrio, o negro puro, como Netflix.")

                SettingsSegments {
                    objectName: "darkPaletteSegments"
                    titles: settings.darkPaletteTitles
                    chosen: settings.darkPaletteIndex
                    onPicked: index => settings.darkPaletteIndex = index
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "ratingRow"
                title: qsTr("Calificación")
                detail: qsTr("Cómo se enseña la nota de TMDB en las fichas: sobre 10 o en cinco estrellas.")

                SettingsSegments {
                    objectName: "ratingSegments"
                    titles: settings.ratingScaleTitles
                    chosen: settings.ratingScaleIndex
                    onPicked: index => settings.ratingScaleIndex = index
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "languageRow"
                title: qsTr("Idioma")
                detail: settings.languageDetail

                SettingsSegments {
                    objectName: "languageSegments"
                    titles: settings.languageTitles
                    chosen: settings.languageIndex
                    onPicked: index => settings.languageIndex = index
                }
            }
            SettingsDivider { }
            SettingsToggle {
                objectName: "signalMeterRow"
                title: qsTr("Medidor de señal sobre el vídeo")
                detail: qsTr("Barras de nivel y caudal en la barra del reproductor.")
                isOn: settings.showSignalMeter
                onSwitched: on => settings.showSignalMeter = on
            }
        }

        SettingsGroup {
            objectName: "dataGroup"
            width: stack.width
            title: qsTr("Datos")
            symbol: "externaldrive"

            SettingsRow {
                objectName: "refreshRow"
                title: qsTr("Refrescar el catálogo")
                detail: qsTr("Cada cuánto vuelve a pedir la lista completa al servidor.")

                SettingsStepper {
                    objectName: "refreshStepper"
                    label: settings.cacheMinutesLabel
                    onStepped: direction => settings.stepCacheMinutes(direction)
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "historyRow"
                title: qsTr("Continuar viendo")
                detail: qsTr("Elimina el historial de la lista activa.")

                SettingsButton {
                    objectName: "clearHistoryButton"
                    destructive: true
                    text: qsTr("Borrar historial")
                    onClicked: settings.clearRecents()
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "dataFolderRow"
                title: qsTr("Carpeta de datos")
                detail: qsTr("Catálogo, favoritos e historial. Las contraseñas van al Llavero.")

                SettingsButton {
                    objectName: "dataFolderButton"
                    text: qsTr("Abrir en Finder")
                    onClicked: settings.openDataFolder()
                }
            }
        }

        TMDBKeySection {
            objectName: "tmdbKeySection"
            width: stack.width
        }

        CacheSettingsGroup {
            objectName: "cacheGroup"
            width: stack.width
            shown: page.shown
        }

        SettingsGroup {
            objectName: "aboutGroup"
            width: stack.width
            title: qsTr("Acerca de")
            symbol: "info.circle"

            SettingsRow {
                objectName: "versionRow"
                title: qsTr("Versión")
                detail: settings.versionDetail

                BuscarActualizacionButton {
                    objectName: "checkUpdates"
                    visible: settings.offersUpdateCheck
                }
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "formatsRow"
                title: qsTr("Formatos de lista")
                detail: qsTr("M3U · M3U8 · JSON · Enigma2 · Xtream Codes")
            }
            SettingsDivider { }
            SettingsRow {
                objectName: "engineRow"
                title: qsTr("Motor VLC")
                detail: qsTr("Instalado. Se usa automáticamente para MKV, AVI, MPEG-TS y demás formatos que macOS no abre.")

                SymbolIcon {
                    name: "checkmark.circle.fill"
                    color: "#34c759"
                    size: 16
                }
            }
        }
    }
}
