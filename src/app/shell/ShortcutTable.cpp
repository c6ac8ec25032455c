/*
 * Builds the shortcuts sheet's content afresh on every call, so each L() text follows the language
 * in force at that moment. Groups and rows come out in the order written here. `heading`
 * upper-cases a group's title for display.
 */
#include "ShortcutTable.h"

#include "foundation/Localized.h"

namespace ShortcutTable {

QList<ShortcutGroup> groups()
{
    // Key-cap labels shared by several rows; these glyphs are fixed, not localized.
    const QString ctrl = QStringLiteral("Ctrl");
    const QString shift = QStringLiteral("⇧");
    const QString left = QStringLiteral("←");
    const QString right = QStringLiteral("→");
    // Each row lists its keys in display order, with modifiers before the key.
    return {
        { L("General"),
            {
                { { ctrl, QStringLiteral("N") }, L("Agregar una lista") },
                { { ctrl, QStringLiteral("R") }, L("Actualizar el catálogo") },
                { { ctrl, QStringLiteral("F") }, L("Ir al buscador") },
                { { ctrl, QStringLiteral(",") }, L("Abrir los ajustes") },
                { { ctrl, QStringLiteral("W") }, L("Cerrar la ventana") },
                { { ctrl, QStringLiteral("Q") }, L("Salir de la app") },
            } },
        { L("Reproducción"),
            {
                { { L("Espacio") }, L("Pausa o reanudar") },
                { { left }, L("Retroceder 10 segundos") },
                { { right }, L("Avanzar 10 segundos, o ir al directo") },
                { { QStringLiteral("M") }, L("Silenciar o activar el sonido") },
            } },
        { L("Series"),
            {
                { { ctrl, left }, L("Episodio anterior") },
                { { ctrl, right }, L("Episodio siguiente") },
            } },
        { L("Pantalla"),
            {
                { { shift, ctrl, QStringLiteral("T") }, L("Modo teatro") },
                { { QStringLiteral("F11") }, L("Pantalla completa") },
                { { shift, ctrl, QStringLiteral("W") }, L("Cerrar lo que estoy viendo") },
                { { QStringLiteral("Esc") }, L("Volver al catálogo") },
            } },
    };
}

QString heading(const ShortcutGroup &group)
{
    return group.title.toUpper();
}

} // namespace ShortcutTable
