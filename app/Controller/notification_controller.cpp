/*
 * Loads the notification history into properties that a page can bind to. One coroutine sends the
 * request, replaces the history on an accepted reply and turns an exception into a short text,
 * with the loading flag set around it all.
 */
#include "Controller/notification_controller.h"

#include "services/network_service/api_exception.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// What the page can show of a failure: the client's own text, never a reply body.
QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        // Only a lost connection and a timeout have a message fit for the page; another
        // ApiException falls through to the general text.
        if (dynamic_cast<const FetchDataException*>(&e) || dynamic_cast<const TimeOutException*>(&e))
            return e.message();
    } catch (...) {
    }
    return QStringLiteral("Something went wrong");
}

} // namespace

NoificationController::NoificationController() = default;
NoificationController::~NoificationController() = default;

QCoro::Task<> NoificationController::getNotifications() {
    auto self = shared_from_this();
    isLoading = true;
    std::exception_ptr error;
    try {
        auto request = network.getwithToken(QStringLiteral("user/notifications"));
        const ApiResponse reply = co_await request;
        if (succeeded(reply))
            notification = models::notification::Notification::fromJson(dataOf(reply));
    } catch (const std::exception& e) {
        // Kept beyond the handler so that failureText can rethrow it and tell the exception types
        // apart.
        error = std::current_exception();
        qWarning().noquote() << "notifications not loaded:" << e.what();
    }
    loadError = error ? failureText(error) : QString();
    isLoading = false;
}
