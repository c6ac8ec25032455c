#pragma once

#include "model/StreamVariant.h"
#include "model/TrackMenu.h"
#include "model/VideoFit.h"

#include <QList>
#include <QString>

#include <optional>

// The entries of the transport bar's settings menu and the badge on its gear.
namespace GearMenuBuilder {

struct Inputs {
    QList<StreamVariant> variants;
    std::optional<StreamVariant> chosenVariant; // none: automatic
    std::optional<QString> currentQuality;
    TrackMenu tracks;
    bool hasSubtitleLoader = false;
    bool hasFitChoice = false;
    VideoFit fit = VideoFit::fit;
    bool showInspector = false;
};

// One entry. A divider has only `divider`; a submenu has `entries`; an action entry has `action`:
// "variant:" and the variant's id (empty for automatic), "audio:<id>", "subtitle:<id>",
// "loadSubtitles", "fit:<raw>", "inspector", "airPlay". Entries without an action are plain text.
struct Entry {
    QString title;
    QString symbol;
    QString action;
    bool checked = false;
    bool enabled = true;
    bool divider = false;
    QList<Entry> entries;

    bool isSubmenu() const { return !entries.isEmpty(); }
};

// The chosen variant's height and "p" when above 0, else the current quality, else empty.
QString badge(const Inputs &in);
QList<Entry> build(const Inputs &in);

} // namespace GearMenuBuilder
