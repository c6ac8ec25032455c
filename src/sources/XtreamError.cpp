/*
 * Turns failures into user-facing text in the language in force. XtreamError::message picks a
 * sentence by kind, adding the status text or HTTP code when the kind carries one.
 * transportErrorMessage maps network error codes to the program's own sentences. failureMessage
 * chooses between the two by which alternative the failure holds.
 */
#include "sources/XtreamError.h"

#include "foundation/Localized.h"

QString XtreamError::message() const
{
    switch (kind) {
    case Kind::accountDisabled:
        return L("La cuenta no está activa. Estado:") + QLatin1Char(' ') + status;
    case Kind::http:
        // For example, code 404 ends the sentence with " 404.".
        return L("El servidor respondió con el código HTTP") + QLatin1Char(' ') + QString::number(code) + QLatin1Char('.');
    case Kind::badServerURL:
        return L("La dirección del servidor no es válida. Usa el formato") + QStringLiteral(" http://servidor:puerto");
    case Kind::authFailed:
        return L("Usuario o contraseña incorrectos.");
    case Kind::emptyResponse:
        return L("El servidor no devolvió datos.");
    case Kind::decoding:
        return L("No se pudo interpretar la respuesta del servidor.");
    }
    // Reached only if kind holds no named enumerator; the message is then empty.
    return {};
}

QString transportErrorMessage(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
    // A request's own time-out ends it as cancelled.
    case QNetworkReply::OperationCanceledError:
        return L("El servidor no contestó a tiempo. Puede estar saturado o caído.");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return L("Se cortó la conexión");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return L("Tu equipo no tiene conexión a internet.");
    case QNetworkReply::TooManyRedirectsError:
        return L("La dirección redirige una y otra vez sin llegar a ninguna parte.");
    case QNetworkReply::InsecureRedirectError:
        return L("El servidor redirigió de una conexión segura (https) a una sin cifrar (http); por seguridad no se siguió.");
    case QNetworkReply::SslHandshakeFailedError:
        return L("El certificado del servidor no es válido");
    default:
        // Every code not listed above, such as a refused connection, gets this generic sentence.
        return L("No se pudo conectar con el servidor.");
    }
}

QString failureMessage(const XtreamFailure &failure)
{
    if (const auto *error = std::get_if<XtreamError>(&failure))
        return error->message();
    // Anything that is not an XtreamError is a TransportError, and its stored message is returned
    // as is rather than derived from its code.
    return std::get<TransportError>(failure).message;
}
