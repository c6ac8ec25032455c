/*
 * Decides what the transport bar shows from one Inputs value: the row of elements with their
 * symbols, help texts, sizes and keys; the timeline form; the scrub range; the delay label; and
 * the volume slider's value. Every function is pure, and no state is kept between calls. seekable,
 * timeline, elements and scrubRange all build on knowsDuration and the local hasWindow test.
 * Changing either test therefore moves buttons, key bindings and the scrub range together.
 * elementForKey rebuilds the whole row on each call, so a key acts only through an element that is
 * shown right now.
 */
#include "TransportBarRules.h"

#include "foundation/Localized.h"
#include "foundation/TextFunctions.h"

#include <algorithm>
#include <cmath>

namespace TransportBarRules {

bool knowsDuration(double duration)
{
    // NaN and infinities fail isfinite, and a duration of exactly 1 s still counts as unknown: 1.0
    // gives false, 1.5 gives true.
    return std::isfinite(duration) && duration > 1;
}

namespace {

bool hasWindow(const Inputs &in)
{
    // Both bounds must be finite; a window with a NaN or infinite end counts as no window, which
    // hides goLive and yields the liveNoWindow timeline.
    return in.liveWindow && std::isfinite(in.liveWindow->first) && std::isfinite(in.liveWindow->second);
}

} // namespace

bool seekable(const Inputs &in)
{
    // For live streams the duration plays no part; only the window decides.
    return in.isLive ? hasWindow(in) : knowsDuration(in.duration);
}

Timeline timeline(const Inputs &in)
{
    if (in.isLive)
        return hasWindow(in) ? Timeline::liveWindow : Timeline::liveNoWindow;
    // A non-live item whose duration is unknown (0, 1 or NaN) gets the liveNoWindow form, since
    // there is nothing to scrub.
    return knowsDuration(in.duration) ? Timeline::onDemand : Timeline::liveNoWindow;
}

QList<Element> elements(const Inputs &in)
{
    // Icon buttons share this size; playPause and settings pass their own sizes below.
    const int size = in.compact ? 11 : 12;
    QList<Element> row;
    auto add = [&row](QString kind, QString symbol, QString help, int points, QString key = {}) {
        row.append(Element { std::move(kind), std::move(symbol), std::move(help), points, std::move(key) });
    };

    // The order of the add calls is the row's left-to-right order.
    if (in.canPrevious)
        add(QStringLiteral("previous"), QStringLiteral("backward.end.fill"),
            in.previousTitle ? *in.previousTitle : L("Episodio anterior"), size, QStringLiteral("ctrlLeft"));
    if (seekable(in))
        add(QStringLiteral("skipBack"), QStringLiteral("gobackward.10"), L("Retroceder 10 s"), size, QStringLiteral("left"));
    add(QStringLiteral("playPause"), in.isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
        in.isPlaying ? L("Pausa") : L("Reproducir"), in.compact ? 13 : 15, QStringLiteral("space"));
    // Both branches bind "right", but they exclude each other, so that key appears at most once
    // per row. A live stream without a window gets neither button.
    if (in.isLive && hasWindow(in))
        add(QStringLiteral("goLive"), QStringLiteral("forward.end.alt.fill"), L("Ir al momento en directo"), size, QStringLiteral("right"));
    else if (!in.isLive && knowsDuration(in.duration))
        add(QStringLiteral("skipForward"), QStringLiteral("goforward.10"), L("Avanzar 10 s"), size, QStringLiteral("right"));
    if (in.canNext)
        add(QStringLiteral("next"), QStringLiteral("forward.end.fill"),
            in.nextTitle ? *in.nextTitle : L("Episodio siguiente"), size, QStringLiteral("ctrlRight"));
    // timeline and volume carry no symbol, help or key and size 0; the view fills their slots with
    // its own controls.
    add(QStringLiteral("timeline"), {}, {}, 0);
    // Written as !(volume > 0) so that a NaN volume also shows the slashed speaker. The help text
    // follows only the muted flag, so volume 0 while unmuted shows the slashed icon with
    // "Silenciar".
    const bool silent = in.muted || !(in.volume > 0);
    add(QStringLiteral("mute"), silent ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"),
        in.muted ? L("Activar el sonido") : L("Silenciar"), size, QStringLiteral("m"));
    add(QStringLiteral("volume"), {}, {}, 0);
    if (in.isLive && in.hasGuide)
        add(QStringLiteral("guide"), QStringLiteral("list.bullet.rectangle"), L("Guía del canal"), size);
    if (in.isLive && in.hasReload)
        add(QStringLiteral("reload"), QStringLiteral("arrow.clockwise"), L("Volver a cargar el canal"), size);
    add(QStringLiteral("settings"), QStringLiteral("gearshape.fill"), L("Ajustes"), in.compact ? 10 : 11);
    add(QStringLiteral("airPlay"), QStringLiteral("airplayvideo"), L("Enviar a la TV con AirPlay"), size);
    if (in.hasPictureInPicture)
        add(QStringLiteral("pictureInPicture"), in.pictureInPictureActive ? QStringLiteral("pip.exit") : QStringLiteral("pip.enter"),
            in.pictureInPictureActive ? L("Volver a meter el vídeo en Nabrio") : L("Ventana flotante (imagen en imagen)"), size);
    if (in.stageButtons) {
        add(QStringLiteral("theater"), QStringLiteral("rectangle.inset.filled"),
            in.theater ? L("Salir del modo teatro") : L("Modo teatro (Ctrl+Shift+T)"), size);
        add(QStringLiteral("fullScreen"),
            in.fullScreen ? QStringLiteral("arrow.down.right.and.arrow.up.left") : QStringLiteral("arrow.up.left.and.arrow.down.right"),
            L("Pantalla completa (F11)"), size);
    }
    return row;
}

std::optional<Element> elementForKey(const Inputs &in, const QString &key)
{
    // An empty key never matches, although several elements carry empty keys.
    if (key.isEmpty())
        return std::nullopt;
    for (const Element &element : elements(in)) {
        if (element.key == key)
            return element;
    }
    return std::nullopt;
}

std::pair<double, double> scrubRange(const Inputs &in)
{
    // The dereference is sound because the liveWindow form requires hasWindow. For example, window
    // (100, 100.5) yields (100, 101).
    if (timeline(in) == Timeline::liveWindow) {
        const double lower = in.liveWindow->first;
        return { lower, std::max(in.liveWindow->second, lower + 1) };
    }
    // Every other form gives [0, duration] when the duration is known, else [0, 1]. For example,
    // 3600 gives (0, 3600) and 0.5 gives (0, 1).
    return { 0, std::max(1.0, knowsDuration(in.duration) ? in.duration : 1.0) };
}

QString delayText(double upper, double value)
{
    const double delay = upper - value;
    // Written negated so that a NaN delay also reads "directo". For example, upper 100 and value
    // 97 give 3, which reads "directo"; value 40 gives 60, which reads U+2212 followed by
    // asClock(60).
    if (!(delay >= 5))
        return L("directo");
    return QChar(0x2212) + asClock(delay);
}

double sliderValue(const Inputs &in)
{
    // A NaN or infinite volume reads 0; finite values are clamped, so 1.4 becomes 1 and -0.2
    // becomes 0.
    if (in.muted || !std::isfinite(in.volume))
        return 0;
    return std::clamp(in.volume, 0.0, 1.0);
}

} // namespace TransportBarRules
