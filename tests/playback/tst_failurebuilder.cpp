/*
 * Tests FailureBuilder::diagnose, which turns a failed playback attempt into a failure report. The
 * report holds a headline, a summary, ordered suggestions, whether a format switch is offered, and
 * a map of numbered technical lines. The inputs are the request (address and live flag), the
 * engine's error context, an optional HTTP probe, the live format, whether a plain-http retry was
 * already made, and the engine kind. The table test covers each diagnosis: certificate, connection
 * limit, refusal, missing content, provider failure, decode failure, empty body, unreachable
 * server, and the generic fallback. The later tests check the technical lines, credential
 * redaction, unique ids and the language of keys. All expected text is Spanish, set once in
 * initTestCase.
 */
#include "playback/EngineErrors.h"
#include "playback/FailureBuilder.h"

#include "foundation/Localized.h"
#include "foundation/Redaction.h"

#include <QTest>

using OptionalProbe = std::optional<ProbeResult>;

// Registered so each can serve as a column type in the data-driven test.
Q_DECLARE_METATYPE(OptionalProbe)
Q_DECLARE_METATYPE(LiveFormat)
Q_DECLARE_METATYPE(PlaybackEngineKind)

namespace {

// Only the address and the live flag are set; the rest of the request keeps its defaults.
PlaybackRequest request(bool live, const QString &address = QStringLiteral("http://panel.example:8080/live/ana/s3cret/42.m3u8"))
{
    PlaybackRequest request;
    request.url = QUrl(address);
    request.isLive = live;
    return request;
}

// A probe that got an HTTP answer. The status text is set only when one is given, and the fixed
// 0.25 s elapsed time shows up in the technical lines as "0.25 s".
ProbeResult answered(int status, const QString &text = {})
{
    ProbeResult probe;
    probe.statusCode = status;
    if (!text.isEmpty())
        probe.statusText = text;
    probe.elapsed = 0.25;
    return probe;
}

// A probe that never got an HTTP answer: only a transport code and description, with 12 s elapsed.
ProbeResult unreachable(int code, const QString &description)
{
    ProbeResult probe;
    probe.transportCode = code;
    probe.transportError = description;
    probe.elapsed = 12.0;
    return probe;
}

// A context with only the engine's description, for rows where nothing else is known.
PlaybackErrorContext described(const QString &description)
{
    PlaybackErrorContext context;
    context.errorDescription = description;
    return context;
}

// The format suggestion names the other live format: .ts when on HLS and .m3u8 when on TS.
const QString toTs = QStringLiteral("Prueba el otro formato: cambia a .ts.");
const QString toM3u8 = QStringLiteral("Prueba el otro formato: cambia a .m3u8.");
const QString changeEngine = QStringLiteral("Cambia el motor a VLC en Ajustes → Reproducción.");

} // namespace

class FailureBuilderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localized::setCurrent(AppLanguage::spanish); }

    void explainsEachCase_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<LiveFormat>("format");
        QTest::addColumn<PlaybackErrorContext>("context");
        QTest::addColumn<OptionalProbe>("probe");
        QTest::addColumn<bool>("triedInsecure");
        QTest::addColumn<PlaybackEngineKind>("engine");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<bool>("canSwitchFormat");

        // gst holds the avkit kind, which the technical lines print as GStreamer.
        const auto gst = PlaybackEngineKind::avkit;
        const auto vlc = PlaybackEngineKind::vlc;
        const auto hls = LiveFormat::hls;
        const QString certHeadline = QStringLiteral("El certificado del servidor no es válido");
        const QString certSummary = QStringLiteral(
            "El sistema cortó la conexión cifrada. El servidor usa un certificado caducado, autofirmado o emitido para otro dominio. "
            "Esto no se arregla con permisos de red: la validación del certificado es aparte.");
        const QStringList certRest = { QStringLiteral("Pide a tu proveedor la dirección en http, o una con certificado válido."),
            QStringLiteral("Comprueba la fecha y hora de tu equipo: un reloj desajustado invalida certificados correctos.") };
        // The same shape as the engine tests: a generic bus message with code 1, where only the
        // source error text mentions the certificate.
        EngineErrors::GstErrorReport tlsReport;
        tlsReport.domain = QString::fromLatin1(EngineErrors::gstStreamDomain);
        tlsReport.code = 1;
        tlsReport.message = QStringLiteral("Internal data stream error.");
        tlsReport.sourceError = QStringLiteral("Sending message failed: Unacceptable TLS certificate");
        const PlaybackErrorContext tls = EngineErrors::fromGStreamer(tlsReport);

        // With no probe, the engine context alone is enough for the certificate diagnosis. The
        // first suggestion offers the retry-without-encryption setting, and a format switch is
        // offered because the stream is live.
        QTest::newRow("certificate from the engine, without probe")
            << true << hls << tls << OptionalProbe() << false << gst << certHeadline << certSummary
            << (QStringList { QStringLiteral("Activa «Reintentar sin cifrado» en Ajustes → Reproducción.") } + certRest) << true;
        // Not live and already retried over http: the certificate diagnosis still beats the 404
        // answer, and the first suggestion says http was already tried.
        QTest::newRow("certificate, http already tried")
            << false << hls << tls << OptionalProbe(answered(404)) << true << gst << certHeadline << certSummary
            << (QStringList { QStringLiteral("Ya se intentó la misma dirección sin cifrar (http) y tampoco funcionó.") } + certRest)
            << false;
        // The engine description is generic here, so the certificate diagnosis has to come from
        // the probe's transport error text.
        QTest::newRow("certificate from the probe")
            << true << hls << described(QStringLiteral("Internal data stream error."))
            << OptionalProbe(unreachable(-1200, QStringLiteral("SSL handshake failed"))) << false << gst << certHeadline << certSummary
            << (QStringList { QStringLiteral("Activa «Reintentar sin cifrado» en Ajustes → Reproducción.") } + certRest) << true;

        // With nothing known, the summary says no reason was given, and the suggestions end with
        // changing the engine.
        QTest::newRow("nothing known, no probe")
            << false << hls << PlaybackErrorContext() << OptionalProbe() << false << gst << QStringLiteral("No se pudo reproducir")
            << QStringLiteral("El reproductor no entregó un motivo.")
            << QStringList { QStringLiteral("Vuelve a intentarlo."), QStringLiteral("Actualiza el catálogo con Ctrl+R."), changeEngine }
            << false;
        PlaybackErrorContext commentOnly;
        commentOnly.logComment = QStringLiteral("Sending message failed: Connection refused");
        // With no description, the generic summary falls back to logComment; on TS the format
        // suggestion points to .m3u8.
        QTest::newRow("generic live uses the log comment")
            << true << LiveFormat::ts << commentOnly << OptionalProbe() << false << vlc << QStringLiteral("No se pudo reproducir")
            << QStringLiteral("Sending message failed: Connection refused")
            << QStringList { toM3u8, QStringLiteral("Actualiza el catálogo con Ctrl+R."), changeEngine } << true;
        // 302 matches no status case, so the generic branch runs and the description becomes the
        // summary.
        QTest::newRow("302 falls through to generic")
            << true << hls << described(QStringLiteral("Found")) << OptionalProbe(answered(302, QStringLiteral("Found"))) << false << gst
            << QStringLiteral("No se pudo reproducir") << QStringLiteral("Found")
            << QStringList { toTs, QStringLiteral("Actualiza el catálogo con Ctrl+R."), changeEngine } << true;

        // Shared by the three connection-limit statuses below, which differ only in the number
        // quoted in the summary.
        const QStringList limitSuggestions
            = { QStringLiteral("Cierra el stream en otros dispositivos o en otras ranuras de la vista múltiple."),
                  QStringLiteral("Cada pantalla de la vista múltiple consume una conexión."),
                  QStringLiteral("Espera un minuto: algunos paneles tardan en liberar la sesión.") };
        // 402, 429 and 456 all count as a connection limit, and no format switch is offered even
        // though the stream is live.
        for (int status : { 402, 429, 456 }) {
            QTest::addRow("connection limit %d", status)
                << true << hls << PlaybackErrorContext() << OptionalProbe(answered(status)) << false << gst
                << QStringLiteral("Límite de conexiones alcanzado")
                << QStringLiteral("Respuesta %1. Ya tienes abiertas todas las conexiones que permite tu cuenta.").arg(status)
                << limitSuggestions << false;
        }
        // 401 and 403 give the same refusal text with the status inserted; the libVLC engine kind
        // makes no difference here.
        for (int status : { 401, 403 }) {
            QTest::addRow("refused %d", status) << true << hls << PlaybackErrorContext() << OptionalProbe(answered(status)) << false << vlc
                                                << QStringLiteral("El servidor rechazó el acceso")
                                                << QStringLiteral("Respuesta %1. Tus credenciales no fueron aceptadas para este stream, o "
                                                                  "el proveedor bloquea peticiones que no vienen de su propia app.")
                                                       .arg(status)
                                                << QStringList { QStringLiteral("Revisa usuario y contraseña en la lista."),
                                                       QStringLiteral("Cambia el User-Agent en Ajustes → Reproducción."),
                                                       QStringLiteral("Verifica que la cuenta no esté vencida.") }
                                                << false;
        }
        // Shared tail for the missing-content rows; only the first suggestion changes with the
        // live flag.
        const QStringList notThereRest = { QStringLiteral("Actualiza el catálogo con Ctrl+R: los identificadores cambian seguido."),
            QStringLiteral("Si es una lista vieja, pide la actualizada a tu proveedor.") };
        // A live HLS 404 leads with switching to .ts and offers the format switch.
        QTest::newRow("404 live hls") << true << hls << PlaybackErrorContext() << OptionalProbe(answered(404, QStringLiteral("Not Found")))
                                      << false << gst << QStringLiteral("El servidor no tiene ese contenido")
                                      << QStringLiteral("Respuesta 404: la dirección existe pero el stream no está en esa ruta.")
                                      << (QStringList { toTs } + notThereRest) << true;
        // 410 is handled like 404; for a non-live item the first suggestion is about the
        // extension, and no switch is offered.
        QTest::newRow("410 movie") << false << hls << PlaybackErrorContext() << OptionalProbe(answered(410)) << false << gst
                                   << QStringLiteral("El servidor no tiene ese contenido")
                                   << QStringLiteral("Respuesta 410: la dirección existe pero el stream no está en esa ruta.")
                                   << (QStringList { QStringLiteral("La extensión puede no coincidir. Vuelve a cargar el catálogo.") }
                                          + notThereRest)
                                   << false;
        // Statuses from 500 to 599, sampled at both ends and in the middle, are all provider
        // failures.
        for (int status : { 500, 503, 599 }) {
            QTest::addRow("provider failure %d", status)
                << true << hls << PlaybackErrorContext() << OptionalProbe(answered(status)) << false << gst
                << QStringLiteral("El servidor del proveedor falló")
                << QStringLiteral("Respuesta %1. El problema está del lado del proveedor.").arg(status)
                << QStringList { QStringLiteral("Prueba otro canal: si todos fallan, el panel está caído."),
                       QStringLiteral("Inténtalo de nuevo en unos minutos.") }
                << false;
        }
        // With the libVLC kind, a successful answer (206 here) plus an empty libVLC context gives
        // the VLC decode headline, and the summary quotes the status.
        QTest::newRow("answered but VLC could not decode")
            << true << hls << EngineErrors::fromVLC({}) << OptionalProbe(answered(206)) << false << vlc
            << QStringLiteral("VLC no pudo abrir la emisión")
            << QStringLiteral("El servidor entregó datos correctamente (206) pero VLC no consiguió decodificar la emisión. Puede ser un "
                              "stream corrupto o protegido.")
            << QStringList { QStringLiteral("Prueba otro título para descartar que sea solo ese archivo."),
                   QStringLiteral("Comprueba la misma dirección en la app de VLC de escritorio.") }
            << true;
        // The summary quotes 200, the status every row using it answers with.
        const QString formatSummary = QStringLiteral("El servidor respondió bien (200) y está enviando datos, así que la conexión y las "
                                                     "credenciales están correctas. Lo que falla es la decodificación.");
        // A live 200 answer on the avkit kind is a format problem; the suggestions are switching
        // to .ts, then changing the engine.
        QTest::newRow("html page served to a live channel")
            << true << hls << PlaybackErrorContext() << OptionalProbe(answered(200)) << false << gst
            << QStringLiteral("El formato no es compatible") << formatSummary << QStringList { toTs, changeEngine } << true;
        // The same answer for a movie replaces the format switch with trying another title, and
        // offers no switch.
        QTest::newRow("answered movie on the platform engine")
            << false << hls << PlaybackErrorContext() << OptionalProbe(answered(200)) << false << gst
            << QStringLiteral("El formato no es compatible") << formatSummary
            << QStringList { QStringLiteral("Prueba otro título del catálogo."), changeEngine } << false;

        // An empty body on a 200 answer outweighs the format diagnosis that a plain 200 gets
        // above.
        ProbeResult empty = answered(200);
        empty.emptyBody = true;
        const QString emptySummary = QStringLiteral("Respuesta 200. La dirección existe, pero el servidor no envió ni un byte del vídeo: "
                                                    "el canal no está emitiendo o tu cuenta no tiene acceso a él.");
        const QStringList emptySuggestions { QStringLiteral("Inténtalo de nuevo en unos minutos."),
            QStringLiteral("Prueba otro canal para descartar que sea solo ese stream."), QStringLiteral("Actualiza el catálogo con Ctrl+R.") };
        // The rows for both engine kinds must match exactly, so the empty-body diagnosis does not
        // depend on the engine.
        for (const auto engine : { gst, vlc }) {
            QTest::addRow("empty answer on %s", engine == gst ? "the platform engine" : "libVLC")
                << false << hls << PlaybackErrorContext() << OptionalProbe(empty) << false << engine
                << QStringLiteral("El servidor respondió sin datos") << emptySummary << emptySuggestions << false;
        }

        // For an unreachable server the summary is the transport description verbatim; only the
        // suggestions vary with the code.
        const QString unreachableHeadline = QStringLiteral("No se pudo contactar al servidor");
        // The -1001 row gets the advice about the server not answering in time, and a format
        // switch because the stream is live.
        QTest::newRow("timed out") << true << hls << PlaybackErrorContext()
                                   << OptionalProbe(unreachable(-1001, QStringLiteral("The request timed out."))) << false << gst
                                   << unreachableHeadline << QStringLiteral("The request timed out.")
                                   << QStringList { QStringLiteral("El servidor no contestó a tiempo. Puede estar saturado o caído."),
                                          QStringLiteral("Prueba otro canal para descartar que sea solo ese stream.") }
                                   << true;
        // -1009 gets only the no-internet suggestion.
        QTest::newRow("no network") << false << hls << PlaybackErrorContext()
                                    << OptionalProbe(unreachable(-1009, QStringLiteral("Network unreachable"))) << false << gst
                                    << unreachableHeadline << QStringLiteral("Network unreachable")
                                    << QStringList { QStringLiteral("Tu equipo no tiene conexión a internet.") } << false;
        const QStringList nameSuggestions = { QStringLiteral("No se pudo resolver el nombre del servidor."),
            QStringLiteral("Tu proveedor de internet podría estar bloqueando ese dominio.") };
        // -1003 and -1006 share the name-resolution suggestions.
        for (int code : { -1003, -1006 }) {
            QTest::addRow("name not resolved %d", code)
                << false << hls << PlaybackErrorContext() << OptionalProbe(unreachable(code, QStringLiteral("Host x not found"))) << false
                << gst << unreachableHeadline << QStringLiteral("Host x not found") << nameSuggestions << false;
        }
        // Other codes, including -1, fall back to the generic network advice.
        for (int code : { -1004, -1005, -1 }) {
            QTest::addRow("other network failure %d", code)
                << true << hls << PlaybackErrorContext() << OptionalProbe(unreachable(code, QStringLiteral("Connection refused"))) << false
                << vlc << unreachableHeadline << QStringLiteral("Connection refused")
                << QStringList { QStringLiteral("Revisa tu conexión y que el servidor siga en línea."),
                       QStringLiteral("Prueba la misma dirección en VLC para comparar.") }
                << true;
        }
    }

    void explainsEachCase()
    {
        QFETCH(bool, live);
        QFETCH(LiveFormat, format);
        QFETCH(PlaybackErrorContext, context);
        QFETCH(OptionalProbe, probe);
        QFETCH(bool, triedInsecure);
        QFETCH(PlaybackEngineKind, engine);
        // Each table column feeds this single diagnose call; the request uses the default address.
        const PlaybackFailure failure = FailureBuilder::diagnose(request(live), context, probe, format, triedInsecure, engine);
        QTEST(failure.headline, "headline");
        QTEST(failure.summary, "summary");
        QTEST(failure.suggestions, "suggestions");
        QTEST(failure.canSwitchFormat, "canSwitchFormat");
    }

    void technicalLinesListWhatIsKnown()
    {
        // Fills every probe field, including a transport error next to a status, so every
        // technical line appears at once.
        ProbeResult probe = answered(404, QStringLiteral("Not Found"));
        probe.contentType = QStringLiteral("text/html");
        probe.server = QStringLiteral("nginx");
        probe.bodySnippet = QStringLiteral("404 Not Found nginx");
        probe.transportError = QStringLiteral("Connection closed");
        probe.elapsed = 1.234;
        PlaybackErrorContext context;
        context.errorDomain = QString::fromLatin1(EngineErrors::gstResourceDomain);
        context.errorCode = 3;
        context.underlying = QStringLiteral("gstsouphttpsrc.c: Not Found");
        context.logStatusCode = 404;
        context.logComment = QStringLiteral("Not Found");
        context.logDomain = QStringLiteral("souphttpsrc");
        const PlaybackFailure failure = FailureBuilder::diagnose(request(false, QStringLiteral("http://h.example/movie/1.mp4")), context,
            probe, LiveFormat::hls, false, PlaybackEngineKind::avkit);

        const QList<TechnicalLine> expected = {
            { QStringLiteral("1. Dirección"), QStringLiteral("http://h.example/movie/1.mp4") },
            { QStringLiteral("2. Error de red"), QStringLiteral("Connection closed") },
            { QStringLiteral("2. Respuesta HTTP"), QStringLiteral("404 Not Found") },
            { QStringLiteral("3. Tipo de contenido"), QStringLiteral("text/html") },
            { QStringLiteral("4. Servidor"), QStringLiteral("nginx") },
            { QStringLiteral("5. Mensaje del servidor"), QStringLiteral("404 Not Found nginx") },
            { QStringLiteral("6. Tiempo de respuesta"), QStringLiteral("1.23 s") },
            { QStringLiteral("7. Código del reproductor"), QStringLiteral("404") },
            { QStringLiteral("8. Detalle del reproductor"), QStringLiteral("Not Found") },
            { QStringLiteral("9. Dominio"), QStringLiteral("souphttpsrc") },
            { QStringLiteral("10. Error del motor"), QStringLiteral("gst-resource-error-quark 3") },
            { QStringLiteral("11. Causa interna"), QStringLiteral("gstsouphttpsrc.c: Not Found") },
            { QStringLiteral("12. Motor"), QStringLiteral("GStreamer") },
        };
        QCOMPARE(failure.technicalLines(), expected);
    }

    void technicalLinesWithoutProbeHaveAddressAndEngineOnly()
    {
        PlaybackErrorContext context;
        // A zero status, an empty comment and a code without a domain all count as unknown, so
        // none of them adds a line.
        context.logStatusCode = 0;
        context.logComment = QString();
        context.errorCode = 7; // without a domain
        const PlaybackFailure failure = FailureBuilder::diagnose(
            request(true, QStringLiteral("http://h/1.ts")), context, std::nullopt, LiveFormat::hls, false, PlaybackEngineKind::vlc);
        // Without a probe only the address and engine lines remain, and the libVLC kind prints as
        // VLC.
        const QList<TechnicalLine> expected = { { QStringLiteral("1. Dirección"), QStringLiteral("http://h/1.ts") },
            { QStringLiteral("12. Motor"), QStringLiteral("VLC") } };
        QCOMPARE(failure.technicalLines(), expected);
    }

    void statusLineWithoutTextIsTrimmed()
    {
        // The empty braces give an empty context, and the probe has a status but no status text.
        const PlaybackFailure failure
            = FailureBuilder::diagnose(request(true), {}, answered(456), LiveFormat::hls, false, PlaybackEngineKind::avkit);
        // With no status text the HTTP line is just the number, with no trailing space.
        QCOMPARE(failure.technical.value(QStringLiteral("2. Respuesta HTTP")), QStringLiteral("456"));
        QCOMPARE(failure.technical.value(QStringLiteral("6. Tiempo de respuesta")), QStringLiteral("0.25 s"));
    }

    void reportNeverShowsCredentials()
    {
        // Registers the user name and password as secrets, so they are removed wherever they
        // appear: in user-info, query parameters, path segments and free text.
        Redaction::registerSecret(QStringLiteral("ana.lopez"));
        Redaction::registerSecret(QStringLiteral("s3cret-pw"));
        PlaybackErrorContext context;
        context.errorDescription = QStringLiteral("Could not open http://ana.lopez:s3cret-pw@h/x");
        context.underlying = QStringLiteral("GET http://h/get.php?username=ana.lopez&password=s3cret-pw failed");
        context.logComment = QStringLiteral("souphttpsrc: http://h:80/live/ana.lopez/s3cret-pw/7.ts");
        ProbeResult probe = unreachable(-1004, QStringLiteral("Connection to http://h/live/ana.lopez/s3cret-pw/7.ts refused"));
        probe.bodySnippet = QStringLiteral("user ana.lopez is blocked");
        const PlaybackRequest stream = request(true, QStringLiteral("http://h:80/live/ana.lopez/s3cret-pw/7.ts"));

        // Runs once without and once with the probe, because the probe brings its own texts
        // (transport error, body snippet) that must also be redacted.
        for (const auto &withProbe : { OptionalProbe(), OptionalProbe(probe) }) {
            const PlaybackFailure failure
                = FailureBuilder::diagnose(stream, context, withProbe, LiveFormat::hls, false, PlaybackEngineKind::avkit);
            // Joins every visible text, from headline to technical lines, into one string to
            // search.
            QString report = failure.headline + failure.summary + failure.suggestions.join(QString());
            for (const TechnicalLine &line : failure.technicalLines())
                report += line.key + line.value;
            QVERIFY2(!report.contains(QStringLiteral("s3cret-pw")), qPrintable(report));
            QVERIFY2(!report.contains(QStringLiteral("ana.lopez")), qPrintable(report));
            // The address line survives with its host, port and live segment, and only the
            // credential parts are removed.
            QVERIFY(failure.technical.value(QStringLiteral("1. Dirección")).startsWith(QStringLiteral("http://h:80/live/")));
        }
        // Removes the secrets registered above before the next test runs.
        Redaction::clearSecretsForTesting();
    }

    void everyFailureIsNew()
    {
        const auto first = FailureBuilder::diagnose(request(true), {}, std::nullopt, LiveFormat::hls, false, PlaybackEngineKind::avkit);
        const auto second = FailureBuilder::diagnose(request(true), {}, std::nullopt, LiveFormat::hls, false, PlaybackEngineKind::avkit);
        // Two diagnoses of identical input must still get different ids.
        QVERIFY(first.id != second.id);
    }

    void englishKeepsTheEngineNamesAndServerKeys()
    {
        // The failure is built in English, and the language is switched back before the checks so
        // the literal keys below are compared as written.
        Localized::setCurrent(AppLanguage::english);
        ProbeResult probe = answered(404);
        probe.server = QStringLiteral("nginx");
        PlaybackErrorContext context;
        context.logDomain = QStringLiteral("souphttpsrc");
        const auto failure = FailureBuilder::diagnose(request(true), context, probe, LiveFormat::hls, false, PlaybackEngineKind::avkit);
        // Evaluated while English is still current, so this is the address key in the language the
        // failure was built in.
        const QString addressKey = L("1. Dirección");
        Localized::setCurrent(AppLanguage::spanish);
        QVERIFY(failure.technical.contains(addressKey));
        // The server and domain keys are found under their Spanish text even though the failure
        // was built in English.
        QVERIFY(failure.technical.contains(QStringLiteral("4. Servidor")));
        QVERIFY(failure.technical.contains(QStringLiteral("9. Dominio")));
        // The engine name is not translated.
        QCOMPARE(failure.technical.value(QStringLiteral("12. Motor")), QStringLiteral("GStreamer"));
        // The first suggestion, the HLS-to-.ts hint, keeps its " .ts." ending in English too.
        QVERIFY(failure.suggestions.first().endsWith(QStringLiteral(" .ts.")));
    }
};

QTEST_GUILESS_MAIN(FailureBuilderTest)
#include "tst_failurebuilder.moc"
