#pragma once

#include <QNetworkReply>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

// What a panel request or a playlist download reports when the server's answer is not usable.
struct XtreamError
{
    enum class Kind {
        accountDisabled, // the panel's status text of an account that is not active
        http, // an HTTP status outside 200-299
        badServerURL,
        authFailed,
        emptyResponse,
        decoding,
    };

    Kind kind = Kind::decoding;
    QString status;
    int code = 0;

    static XtreamError accountDisabled(const QString &status) { return { Kind::accountDisabled, status, 0 }; }
    static XtreamError http(int code) { return { Kind::http, {}, code }; }
    static XtreamError badServerURL() { return { Kind::badServerURL, {}, 0 }; }
    static XtreamError authFailed() { return { Kind::authFailed, {}, 0 }; }
    static XtreamError emptyResponse() { return { Kind::emptyResponse, {}, 0 }; }
    static XtreamError decoding() { return { Kind::decoding, {}, 0 }; }

    // The user's message, in the language in force.
    QString message() const;

    bool operator==(const XtreamError &) const = default;
};

// A failure of the connection itself (refused, timed out, cancelled, TLS), as the network
// reported it. The message never holds a password or a credential-bearing address.
struct TransportError
{
    QNetworkReply::NetworkError code = QNetworkReply::UnknownNetworkError;
    QString message;

    bool operator==(const TransportError &) const = default;
};

// What a failed connection tells the user, in the program's words: the network's own texts are
// English whatever the language, and may name the address that was asked for.
QString transportErrorMessage(QNetworkReply::NetworkError error);

// A redirect loop, or a refused redirect from https to http: the reply then carries the redirect's
// own status (302…), which is not the failure.
inline bool isRedirectFailure(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError;
}

using XtreamFailure = std::variant<XtreamError, TransportError>;

QString failureMessage(const XtreamFailure &failure);

// The value of a panel request, or why there is none.
template <typename T> class XtreamResult
{
public:
    XtreamResult()
        : m_failure(TransportError { QNetworkReply::OperationCanceledError, {} })
    { }
    XtreamResult(T value)
        : m_value(std::move(value))
    { }
    XtreamResult(XtreamError error)
        : m_failure(std::move(error))
    { }
    XtreamResult(TransportError error)
        : m_failure(std::move(error))
    { }
    XtreamResult(XtreamFailure failure)
        : m_failure(std::move(failure))
    { }

    bool hasValue() const { return m_value.has_value(); }
    explicit operator bool() const { return hasValue(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    T takeValue() { return std::move(*m_value); }

    // Only meaningful without a value.
    const XtreamFailure &failure() const { return *m_failure; }
    const XtreamError *xtreamError() const { return m_failure ? std::get_if<XtreamError>(&*m_failure) : nullptr; }
    const TransportError *transportError() const { return m_failure ? std::get_if<TransportError>(&*m_failure) : nullptr; }
    QString errorMessage() const { return m_failure ? failureMessage(*m_failure) : QString(); }

private:
    std::optional<T> m_value;
    std::optional<XtreamFailure> m_failure;
};
