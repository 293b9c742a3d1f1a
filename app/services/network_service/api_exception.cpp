/*
 * Gives each kind of request failure its fixed prefix, and turns a caught exception into text that
 * a page can show.
 */
#include "services/network_service/api_exception.h"

// m_what is built from the members, since the parameters are already moved from; it must therefore
// stay declared after both. It owns the bytes that what() points to.
ApiException::ApiException(QString message, QString prefix)
    : m_message(std::move(message))
    , m_prefix(std::move(prefix))
    , m_what((m_prefix + m_message).toUtf8()) {}

FetchDataException::FetchDataException(const QString& message)
    : ApiException(message, QStringLiteral("Error During Communication: ")) {}

BadRequestException::BadRequestException(const QString& message)
    : ApiException(message, QStringLiteral("Invalid Request: ")) {}

UnauthorisedException::UnauthorisedException(const QString& message)
    : ApiException(message, QStringLiteral("Unauthorised: ")) {}

TimeOutException::TimeOutException(const QString& message)
    : ApiException(message, QStringLiteral("Connection Timeout: ")) {}

TransportException::TransportException(int networkError, const QString& text)
    : std::runtime_error(text.toStdString())
    , m_networkError(networkError) {}

QString failureMessage(const std::exception_ptr& error) {
    try {
        // Rethrowing recovers the concrete type. Other kinds, such as BadRequestException with its
        // reply body, end in the general text below.
        std::rethrow_exception(error);
    } catch (const FetchDataException& e) {
        return e.message();
    } catch (const TimeOutException& e) {
        return e.message();
    } catch (...) {
    }
    return QStringLiteral("Something went wrong");
}
