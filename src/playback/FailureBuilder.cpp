/*
 * Turns a failed playback into a PlaybackFailure for the user. explain picks one Explanation by
 * checking the evidence in a fixed order. technicalLines collects the raw facts of the request,
 * the probe and the engine context under numbered labels. diagnose runs both and copies their
 * results into the failure. Engine and probe texts that reach a summary or a technical line pass
 * through Redaction::redact first.
 */
#include "playback/FailureBuilder.h"

#include "foundation/Localized.h"
#include "foundation/Redaction.h"

namespace {

QString number(int value)
{
    return QString::number(value);
}

// Keys are the visible numbered labels, and QMap keeps them sorted by their text. A later insert
// under the same key would replace the earlier value. A fact that is missing leaves its line out.
QMap<QString, QString> technicalLines(
    const PlaybackRequest &request, const PlaybackErrorContext &context, const std::optional<ProbeResult> &probe, PlaybackEngineKind engine)
{
    QMap<QString, QString> lines;
    // Every value passes through Redaction::redact at insertion, the request address included.
    auto put = [&lines](const QString &key, const QString &value) { lines.insert(key, Redaction::redact(value)); };

    put(L("1. Dirección"), request.url.toString(QUrl::FullyEncoded));
    // The engine's own name, the same in every language.
    put(QStringLiteral("12. Motor"), engine == PlaybackEngineKind::vlc ? QStringLiteral("VLC") : QStringLiteral("GStreamer"));
    if (probe) {
        if (probe->statusCode)
            put(L("2. Respuesta HTTP"), (number(*probe->statusCode) + QLatin1Char(' ') + probe->statusText.value_or(QString())).trimmed());
        if (probe->contentType)
            put(L("3. Tipo de contenido"), *probe->contentType);
        if (probe->server)
            put(QStringLiteral("4. Servidor"), *probe->server);
        if (probe->bodySnippet)
            put(L("5. Mensaje del servidor"), *probe->bodySnippet);
        // This label shares the number 2 with the HTTP line but differs in text, so both lines
        // appear when the probe reports both.
        if (probe->transportError)
            put(L("2. Error de red"), *probe->transportError);
        // Present whenever a probe ran; elapsed is printed to two decimals, so 1.234 shows as
        // "1.23 s".
        put(L("6. Tiempo de respuesta"), QString::asprintf("%.2f s", probe->elapsed));
    }
    if (context.logStatusCode && *context.logStatusCode != 0)
        put(L("7. Código del reproductor"), number(*context.logStatusCode));
    if (context.logComment && !context.logComment->isEmpty())
        put(L("8. Detalle del reproductor"), *context.logComment);
    if (context.logDomain && !context.logDomain->isEmpty())
        put(QStringLiteral("9. Dominio"), *context.logDomain);
    // Written only when both domain and code are known, joined by a space.
    if (context.errorDomain && context.errorCode)
        put(L("10. Error del motor"), *context.errorDomain + QLatin1Char(' ') + number(*context.errorCode));
    if (context.underlying)
        put(L("11. Causa interna"), *context.underlying);
    return lines;
}

// hls maps to ts and every other format maps to hls. The text ends in liveFormatRaw of that
// format, preceded by " ." and followed by ".".
QString formatSwitchSuggestion(LiveFormat liveFormat)
{
    const LiveFormat other = liveFormat == LiveFormat::hls ? LiveFormat::ts : LiveFormat::hls;
    return L("Prueba el otro formato: cambia a") + QStringLiteral(" .") + liveFormatRaw(other) + QLatin1Char('.');
}

// canSwitchFormat is true only for live requests, and only in the branches that pass
// request.isLive: certificate, not found, both 2xx cases, empty answer, network and generic.
struct Explanation
{
    QString headline;
    QString summary;
    QStringList suggestions;
    bool canSwitchFormat = false;
};

// The first suggestion depends on whether the plain http address was already tried.
Explanation certificate(const PlaybackRequest &request, bool triedInsecure)
{
    return { L("El certificado del servidor no es válido"),
        L("El sistema cortó la conexión cifrada. El servidor usa un certificado caducado, autofirmado o emitido para otro dominio. "
          "Esto no se arregla con permisos de red: la validación del certificado es aparte."),
        { triedInsecure ? L("Ya se intentó la misma dirección sin cifrar (http) y tampoco funcionó.")
                        : L("Activa «Reintentar sin cifrado» en Ajustes → Reproducción."),
            L("Pide a tu proveedor la dirección en http, o una con certificado válido."),
            L("Comprueba la fecha y hora de tu equipo: un reloj desajustado invalida certificados correctos.") },
        request.isLive };
}

std::optional<Explanation> byStatus(int status, const PlaybackRequest &request, LiveFormat liveFormat, PlaybackEngineKind engine)
{
    const QString code = number(status);
    // 402, 429 and 456 are all read as the account's connection limit.
    if (status == 402 || status == 429 || status == 456) {
        return Explanation { L("Límite de conexiones alcanzado"),
            L("Respuesta") + QLatin1Char(' ') + code + QStringLiteral(". ")
                + L("Ya tienes abiertas todas las conexiones que permite tu cuenta."),
            { L("Cierra el stream en otros dispositivos o en otras ranuras de la vista múltiple."),
                L("Cada pantalla de la vista múltiple consume una conexión."),
                L("Espera un minuto: algunos paneles tardan en liberar la sesión.") },
            false };
    }
    if (status == 401 || status == 403) {
        return Explanation { L("El servidor rechazó el acceso"),
            L("Respuesta") + QLatin1Char(' ') + code + QStringLiteral(". ")
                + L("Tus credenciales no fueron aceptadas para este stream, o el proveedor bloquea peticiones que no vienen de su propia "
                    "app."),
            { L("Revisa usuario y contraseña en la lista."), L("Cambia el User-Agent en Ajustes → Reproducción."),
                L("Verifica que la cuenta no esté vencida.") },
            false };
    }
    // For live requests the first suggestion is the format switch; for on-demand titles it is a
    // catalogue reload.
    if (status == 404 || status == 410) {
        return Explanation { L("El servidor no tiene ese contenido"),
            L("Respuesta") + QLatin1Char(' ') + code + QStringLiteral(": ") + L("la dirección existe pero el stream no está en esa ruta."),
            { request.isLive ? formatSwitchSuggestion(liveFormat) : L("La extensión puede no coincidir. Vuelve a cargar el catálogo."),
                L("Actualiza el catálogo con Ctrl+R: los identificadores cambian seguido."),
                L("Si es una lista vieja, pide la actualizada a tu proveedor.") },
            request.isLive };
    }
    if (status >= 500 && status <= 599) {
        return Explanation { L("El servidor del proveedor falló"),
            L("Respuesta") + QLatin1Char(' ') + code + QStringLiteral(". ") + L("El problema está del lado del proveedor."),
            { L("Prueba otro canal: si todos fallan, el panel está caído."), L("Inténtalo de nuevo en unos minutos.") }, false };
    }
    // A 2xx under libVLC has its own wording and must come before the general 2xx case, which
    // would otherwise catch it and suggest switching to VLC.
    if (status >= 200 && status <= 299 && engine == PlaybackEngineKind::vlc) {
        return Explanation { L("VLC no pudo abrir la emisión"),
            L("El servidor entregó datos correctamente") + QStringLiteral(" (") + code + QStringLiteral(") ")
                + L("pero VLC no consiguió decodificar la emisión. Puede ser un stream corrupto o protegido."),
            { L("Prueba otro título para descartar que sea solo ese archivo."),
                L("Comprueba la misma dirección en la app de VLC de escritorio.") },
            request.isLive };
    }
    if (status >= 200 && status <= 299) {
        return Explanation { L("El formato no es compatible"),
            L("El servidor respondió bien") + QStringLiteral(" (") + code + QStringLiteral(") ")
                + L("y está enviando datos, así que la conexión y las credenciales están correctas. Lo que falla es la decodificación."),
            { request.isLive ? formatSwitchSuggestion(liveFormat) : L("Prueba otro título del catálogo."),
                L("Cambia el motor a VLC en Ajustes → Reproducción.") },
            request.isLive };
    }
    // Statuses outside these ranges, 3xx and 400 among them, fall through; explain then tries the
    // transport error and then the generic text.
    return std::nullopt;
}

// The server answered success but sent nothing: neither engine has anything to play.
Explanation emptyAnswer(int status, const PlaybackRequest &request)
{
    // Chosen for any status once the probe saw an empty body, before byStatus, so a 404 with no
    // body is explained here too.
    return { L("El servidor respondió sin datos"),
        L("Respuesta") + QLatin1Char(' ') + number(status) + QStringLiteral(". ")
            + L("La dirección existe, pero el servidor no envió ni un byte del vídeo: el canal no está emitiendo o tu cuenta no tiene acceso a él."),
        { L("Inténtalo de nuevo en unos minutos."), L("Prueba otro canal para descartar que sea solo ese stream."),
            L("Actualiza el catálogo con Ctrl+R.") },
        request.isLive };
}

Explanation network(const ProbeResult &probe, const PlaybackRequest &request)
{
    QStringList suggestions;
    // An absent code counts as 0 and takes the default suggestions; each listed code changes only
    // the suggestions, never the headline.
    switch (probe.transportCode.value_or(0)) {
    case -1009:
        suggestions = { L("Tu equipo no tiene conexión a internet.") };
        break;
    case -1003:
    case -1006:
        suggestions
            = { L("No se pudo resolver el nombre del servidor."), L("Tu proveedor de internet podría estar bloqueando ese dominio.") };
        break;
    case -1001:
        suggestions = { L("El servidor no contestó a tiempo. Puede estar saturado o caído."),
            L("Prueba otro canal para descartar que sea solo ese stream.") };
        break;
    default:
        suggestions = { L("Revisa tu conexión y que el servidor siga en línea."), L("Prueba la misma dirección en VLC para comparar.") };
        break;
    }
    // The summary is the redacted transport error, or empty when the probe has none.
    return { L("No se pudo contactar al servidor"), Redaction::redact(probe.transportError.value_or(QString())), suggestions,
        request.isLive };
}

Explanation generic(const PlaybackRequest &request, const PlaybackErrorContext &context, LiveFormat liveFormat)
{
    // The summary prefers the engine's error description, then its log comment, then this fixed
    // text.
    QString summary = L("El reproductor no entregó un motivo.");
    if (context.errorDescription)
        summary = Redaction::redact(*context.errorDescription);
    else if (context.logComment)
        summary = Redaction::redact(*context.logComment);
    return { L("No se pudo reproducir"), summary,
        { request.isLive ? formatSwitchSuggestion(liveFormat) : L("Vuelve a intentarlo."), L("Actualiza el catálogo con Ctrl+R."),
            L("Cambia el motor a VLC en Ajustes → Reproducción.") },
        request.isLive };
}

Explanation explain(const PlaybackRequest &request, const PlaybackErrorContext &context, const std::optional<ProbeResult> &probe,
    LiveFormat liveFormat, bool triedInsecure, PlaybackEngineKind engine)
{
    // A certificate problem seen by the engine wins over every probe finding, even a successful
    // status.
    if (context.isTLSProblem())
        return certificate(request, triedInsecure);
    // Without a probe only the engine context is left, so the generic explanation is used.
    if (!probe)
        return generic(request, context, liveFormat);
    // The probe's transport code -1200 is explained as a certificate problem too.
    if (probe->transportCode == -1200)
        return certificate(request, triedInsecure);
    if (probe->statusCode && probe->emptyBody)
        return emptyAnswer(*probe->statusCode, request);
    if (probe->statusCode) {
        if (auto explained = byStatus(*probe->statusCode, request, liveFormat, engine))
            return *explained;
    }
    // Reached when there is no status, or when byStatus had nothing to say about it.
    if (probe->transportError)
        return network(*probe, request);
    return generic(request, context, liveFormat);
}

} // namespace

namespace FailureBuilder {

// liveFormat shapes only the format-switch suggestion, and triedInsecure only the certificate
// case's first suggestion. engine chooses between the two 2xx explanations and names the engine in
// the "12. Motor" technical line.
PlaybackFailure diagnose(const PlaybackRequest &request, const PlaybackErrorContext &context, const std::optional<ProbeResult> &probe,
    LiveFormat liveFormat, bool triedInsecure, PlaybackEngineKind engine)
{
    const Explanation explained = explain(request, context, probe, liveFormat, triedInsecure, engine);
    PlaybackFailure failure;
    failure.headline = explained.headline;
    failure.summary = explained.summary;
    failure.suggestions = explained.suggestions;
    failure.technical = technicalLines(request, context, probe, engine);
    failure.canSwitchFormat = explained.canSwitchFormat;
    return failure;
}

} // namespace FailureBuilder
