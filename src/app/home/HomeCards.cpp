/*
 * Pure helpers that QML calls to size and show the parts of a home card: the 16:9 image height,
 * whether the progress bar, badge, badge symbol and row link appear, the bar's fill width, the
 * initials placeholder taken from CastParser, and a fallback poster symbol for each media kind.
 */
#include "HomeCards.h"

#include "metadata/CastParser.h"

#include <algorithm>
#include <cmath>

int HomeCards::wideImageHeight(double width)
{
    // Example: width 300 gives 168.75, which lround makes 169.
    return int(std::lround(width * 9.0 / 16.0));
}

bool HomeCards::showsProgress(double progress)
{
    // The limit is exclusive: 0.01 hides the bar and 0.011 shows it.
    return progress > 0.01;
}

double HomeCards::progressFill(double width, double progress)
{
    if (!showsProgress(progress))
        return 0;
    // Example: width 200 with progress 0.5 gives 100, and with progress 1.3 gives 200.
    return width * std::min(progress, 1.0);
}

bool HomeCards::showsBadge(const QString &badge)
{
    return !badge.isEmpty();
}

bool HomeCards::showsBadgeSymbol(const QString &badge, const QString &symbol)
{
    return showsBadge(badge) && !symbol.isEmpty();
}

bool HomeCards::showsLink(const QString &actionTitle, bool hasAction)
{
    return !actionTitle.isEmpty() && hasAction;
}

QString HomeCards::initials(const QString &title)
{
    return CastParser::initials(title);
}

QString HomeCards::posterSymbol(MediaKind kind)
{
    switch (kind) {
    case MediaKind::live:
        return QStringLiteral("play.tv.fill");
    case MediaKind::radio:
        return QStringLiteral("dot.radiowaves.left.and.right");
    case MediaKind::movie:
        return QStringLiteral("film.fill");
    case MediaKind::series:
        return QStringLiteral("rectangle.stack.fill");
    }
    return QStringLiteral("film.fill");
}
