import QtQuick
import Nabrio

// The rows of one block (or of the suggestions) in columns at least 380 wide.
Grid {
    id: grid

    property var rows
    // Lays out the columns.
    property GlobalSearchModel searchModel
    signal itemOpened(var item)

    columns: searchModel ? searchModel.columns(width) : 1
    columnSpacing: 12
    rowSpacing: 12

    Repeater {
        model: grid.rows

        SearchResultRow {
            required property string itemID
            required property var model

            objectName: "result_" + itemID
            width: grid.searchModel ? grid.searchModel.rowWidth(grid.width) : grid.width
            name: model.name
            kindLabel: model.kindLabel
            isSeries: model.isSeries
            year: model.year
            rating: model.rating
            logo: model.logo
            fallbackSymbol: model.fallbackSymbol
            initials: model.initials
            item: model.item
            accessibleName: model.accessibleName
            onClicked: grid.itemOpened(model.item)
        }
    }
}
