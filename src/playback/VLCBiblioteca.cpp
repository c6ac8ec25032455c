/*
 * Builds the process's single libVLC instance on first use: compartida() calls create() once,
 * which joins opciones() (silent audio when runsHeadless()) with any options tests added, passes
 * them to libvlc_new as UTF-8 C strings and routes libVLC's messages to logCallback. The callback
 * keeps only error-level messages and records each in VLCErrorLog with its module name. Test
 * options added after the first compartida() call never take effect.
 */
#include "playback/VLCBiblioteca.h"

#include "foundation/Logging.h"
#include "playback/VLCErrorLog.h"

#include <vlc/vlc.h>

#include <QByteArray>
#include <QList>

#include <cstdarg>
#include <cstdio>

namespace {

void logCallback(void *, int level, const libvlc_log_t *context, const char *format, va_list arguments)
{
    // Debug, notice and warning messages are dropped before any formatting.
    if (level < LIBVLC_ERROR)
        return;
    char text[1024];
    // A longer message is cut to 1,023 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    const char *module = nullptr;
    const char *file = nullptr;
    unsigned line = 0;
    libvlc_log_get_context(context, &module, &file, &line);
    VLCErrorLog::record(QString::fromUtf8(module ? module : ""), QString::fromUtf8(text));
}

QStringList &testOptions()
{
    static QStringList options;
    return options;
}

libvlc_instance_t *create()
{
    const QStringList options = VLCBiblioteca::opciones(VLCBiblioteca::runsHeadless()) + testOptions();
    // The C strings point into these byte arrays, so both lists must stay alive until libvlc_new
    // returns.
    QList<QByteArray> bytes;
    for (const QString &option : options)
        bytes.append(option.toUtf8());
    QList<const char *> arguments;
    for (const QByteArray &option : bytes)
        arguments.append(option.constData());
    libvlc_instance_t *instance = libvlc_new(int(arguments.size()), arguments.data());
    if (!instance) {
        qCWarning(lcPlayback) << "libVLC could not start with" << options;
        return nullptr;
    }
    // Without a log callback libVLC writes to stderr; with it, the reasons of a failure can be shown.
    libvlc_log_set(instance, logCallback, nullptr);
    return instance;
}

} // namespace

namespace VLCBiblioteca {

libvlc_instance_t *compartida()
{
    // A function-local static is initialised once, and a nullptr result is kept as well, so a
    // failed start is never tried again.
    static libvlc_instance_t *const instance = create();
    return instance;
}

QStringList opciones(bool silentAudio)
{
    // Quiet stops avcodec writing to stderr; the error lines still reach the log callback.
    QStringList options { QStringLiteral("--quiet"), QStringLiteral("--no-video-title-show"), QStringLiteral("--no-xlib"),
        QStringLiteral("--no-play-and-pause") };
    if (silentAudio)
        options.prepend(QStringLiteral("--aout=adummy"));
    return options;
}

void addOptionsForTesting(const QStringList &options)
{
    testOptions() += options;
}

bool runsHeadless()
{
    // NABRIO_TEST set to any value, or Qt's offscreen platform, counts as headless.
    return qEnvironmentVariableIsSet("NABRIO_TEST") || qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen");
}

} // namespace VLCBiblioteca
