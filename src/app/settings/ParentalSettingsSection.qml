import QtQuick
import QtQuick.Layouts
import Nabrio

// The "Control parental" group: create the PIN, switch the control on and off, hide adult
// content, block categories, protect Sistema, unlock or lock for this run, change or remove the
// PIN. Its PIN questions go to the store, which the main window answers with the PIN prompt; its
// own sheets (PIN setup, blocked categories) open here.
SettingsGroup {
    id: section
    objectName: "parentalSection"

    readonly property ParentalSectionModel model: ParentalSectionModel {
        onSetupRequested: setup.open()
    }
    readonly property alias setupSheet: setup
    readonly property alias categoriesSheet: categories

    title: qsTr("Control parental")
    symbol: "lock.shield"

    SettingsRow {
        objectName: "parentalPinRow"
        title: qsTr("Protección con PIN")
        detail: section.model.pinDetail

        SettingsSwitch {
            id: enabledSwitch
            objectName: "parentalEnabled"
            visible: section.model.hasPIN
            checked: section.model.enabled
            onToggled: {
                const on = enabledSwitch.checked
                section.model.setEnabled(on)
                enabledSwitch.checked = Qt.binding(function() { return section.model.enabled })
            }
        }
        SettingsButton {
            objectName: "parentalSetUp"
            visible: !section.model.hasPIN
            text: qsTr("Configurar…")
            onClicked: setup.open()
        }
    }

    SettingsDivider { visible: section.model.hasPIN }
    SettingsToggle {
        objectName: "parentalHideAdult"
        visible: section.model.hasPIN
        enabled: section.model.rowsEditable
        title: qsTr("Ocultar contenido para adultos")
        detail: qsTr("Esconde las categorías y los títulos que el proveedor marca con XXX, +18, Adultos y similares. No es infalible: depende de cómo los nombre tu lista.")
        isOn: section.model.hideAdult
        onSwitched: (on) => section.model.setHideAdult(on)
    }

    SettingsDivider { visible: section.model.hasPIN }
    SettingsRow {
        objectName: "parentalBlockedRow"
        visible: section.model.hasPIN
        enabled: section.model.rowsEditable
        title: qsTr("Categorías bloqueadas")
        detail: section.model.blockedDetail

        SettingsButton {
            objectName: "parentalChooseCategories"
            text: qsTr("Elegir…")
            onClicked: categories.open()
        }
    }

    SettingsDivider { visible: section.model.hasPIN }
    SettingsToggle {
        objectName: "parentalLockSystem"
        visible: section.model.hasPIN
        enabled: section.model.rowsEditable
        title: qsTr("Pedir el PIN para entrar en Sistema")
        detail: qsTr("Sistema es donde están tus listas y estos ajustes. Con esto activo, nadie los cambia sin el PIN.")
        isOn: section.model.lockSystem
        onSwitched: (on) => section.model.setLockSystem(on)
    }

    SettingsDivider { visible: section.model.hasPIN }
    SettingsRow {
        objectName: "parentalStateRow"
        visible: section.model.hasPIN
        title: qsTr("Estado")
        detail: section.model.stateDetail

        SettingsButton {
            objectName: "parentalUnlock"
            visible: section.model.stateAction === "unlock"
            text: qsTr("Desbloquear…")
            onClicked: section.model.askUnlock()
        }
        SettingsButton {
            objectName: "parentalLockNow"
            visible: section.model.stateAction === "lock"
            text: qsTr("Bloquear ahora")
            onClicked: section.model.lockNow()
        }
    }

    SettingsDivider { visible: section.model.hasPIN }
    SettingsRow {
        objectName: "parentalPinActions"
        visible: section.model.hasPIN
        title: qsTr("PIN")
        detail: qsTr("Cámbialo cuando quieras. Para quitarlo hay que teclear el actual.")

        SettingsButton {
            objectName: "parentalChange"
            text: qsTr("Cambiar…")
            onClicked: section.model.askChange()
        }
        SettingsButton {
            objectName: "parentalRemove"
            destructive: true
            text: qsTr("Quitar…")
            onClicked: section.model.askRemove()
        }
    }

    PINSetupView {
        id: setup
        onSaved: section.model.pinSaved()
    }
    BlockedCategoriesView {
        id: categories
    }
}
