#pragma once

#include "model/MediaItem.h"
#include "model/RecentEntry.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// What a home banner presents and what its buttons open.
struct HomeFeature
{
    // The item the play action opens.
    MediaItem abrir;
    // The item the banner presents and whose detail page the information action opens; for a
    // resumed episode, the episode's series.
    MediaItem ficha;
    // The history entry of what is being resumed: the button's text and the progress bar.
    std::optional<RecentEntry> entrada;
    // The caption above the title, already localised.
    QString kicker;

    bool operator==(const HomeFeature &) const = default;

    // The feature a QML value holds; none for anything else.
    static std::optional<HomeFeature> fromVariant(const QVariant &value);
    QVariant toVariant() const { return QVariant::fromValue(*this); }
};

Q_DECLARE_METATYPE(HomeFeature)
