#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

// The failures a request raises. The text form is the kind's prefix immediately followed by the
// message: "Error During Communication: No Internet connection".
class ApiException : public std::exception {
public:
    ApiException(QString message, QString prefix);

    const QString& message() const { return m_message; }
    const QString& prefix() const { return m_prefix; }
    QString toString() const { return m_prefix + m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_prefix;
    QByteArray m_what;
};

// A socket error (refused, unreachable, connection lost), a reply longer than maxReplyBytes, or a
// status the reply mapper does not decode.
class FetchDataException : public ApiException {
public:
    explicit FetchDataException(const QString& message);
};

// Status 400; the message is the reply body.
class BadRequestException : public ApiException {
public:
    explicit BadRequestException(const QString& message);
};

// Statuses 401 and 403; the message is the reply body.
class UnauthorisedException : public ApiException {
public:
    explicit UnauthorisedException(const QString& message);
};

// An attempt that got no answer in time.
class TimeOutException : public ApiException {
public:
    explicit TimeOutException(const QString& message);
};

inline const QString noInternetMessage = QStringLiteral("No Internet connection");
inline const QString timedOutMessage = QStringLiteral("Connection timedout");
// A key of the translation tables: raised in the language shown.
inline const QString replyTooLargeMessage = QStringLiteral("The server's reply is too large");

// What a page can say of a failed request: the client's own text of a lost connection, a time-out or
// a status it does not decode, never a reply body; "Something went wrong" for anything else. A key of
// the translation tables.
QString failureMessage(const std::exception_ptr& error);

// A reply body that is not JSON; what() gives the decoder's reason.
class ReplyFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A transport failure that is neither a socket error nor a time-out: a refused TLS certificate, an
// unsupported scheme, a malformed address. Never retried.
class TransportException : public std::runtime_error {
public:
    TransportException(int networkError, const QString& text);
    // The QNetworkReply::NetworkError of the failure.
    int networkError() const { return m_networkError; }

private:
    int m_networkError;
};
