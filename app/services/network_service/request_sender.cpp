/*
 * Forwards each verb to a NetworkService made for that one call and bound to m_owner, and hands
 * back its task. The verbs are plain functions, not coroutines, so a client that cannot be made
 * throws at the call itself, before there is a task to await. outcomeOf needs no client: it takes
 * a request already started and turns its reply or its exception into one Outcome.
 */
#include "services/network_service/request_sender.h"

#include "services/network_service/envelope.h"

#include <exception>

// m_owner is a plain pointer, so a verb may be called only while the controller lives; after that
// the QPointer in the client's RequestOwner notices a deletion.
NetworkService RequestSender::client() const {
    return NetworkService(m_owner);
}

// Each operation copies what it needs from the client before it first waits, so the client made
// here may go as soon as the call returns.
QCoro::Task<ApiResponse> RequestSender::get(QString path, ReplyLog replyLog) const {
    return client().get(std::move(path), replyLog);
}

QCoro::Task<ApiResponse> RequestSender::getwithToken(QString path, ReplyLog replyLog) const {
    return client().getwithToken(std::move(path), replyLog);
}

QCoro::Task<ApiResponse> RequestSender::getwithTokenOnce(QString path) const {
    return client().getwithTokenOnce(std::move(path));
}

QCoro::Task<ApiResponse> RequestSender::getWithStatus(QString path) const {
    return client().getWithStatus(std::move(path));
}

QCoro::Task<ApiResponse> RequestSender::postwithtoken(QString path, JsonBody body,
                                                      std::optional<ApiType> apiType,
                                                      bool showPopupMessage) const {
    return client().postwithtoken(std::move(path), std::move(body), apiType, showPopupMessage);
}

QCoro::Task<ApiResponse> RequestSender::postListwithtoken(QString path, FormFields body) const {
    return client().postListwithtoken(std::move(path), std::move(body));
}

QCoro::Task<ApiResponse> RequestSender::dioPost(QString path, MultipartFields body) const {
    return client().dioPost(std::move(path), std::move(body));
}

QCoro::Task<ApiResponse> RequestSender::postWithFormData(QString path, MultipartForm form) const {
    return client().postWithFormData(std::move(path), std::move(form));
}

QCoro::Task<ApiResponse> RequestSender::upload(QString path, MultipartForm form,
                                               UploadProgress progress) const {
    return client().upload(std::move(path), std::move(form), std::move(progress));
}

QCoro::Task<> RequestSender::logOut() const {
    return client().logOut();
}

QCoro::Task<RequestSender::Outcome> RequestSender::outcomeOf(QCoro::Task<ApiResponse> request) {
    // A local, not the parameter: GCC 12 frees the frame when some awaits of a parameter resume.
    auto running = std::move(request);
    Outcome outcome;
    try {
        outcome.reply = co_await running;
    } catch (const std::exception&) {
        // The exception is current only inside this handler, so its text is taken here; `reply`
        // keeps its default value.
        outcome.failure = failureMessage(std::current_exception());
        co_return outcome;
    }
    // A request that ended without an exception may still carry a refusal, so the reply is asked
    // for its failure text.
    outcome.failure = envelope::failureOf(outcome.reply);
    co_return outcome;
}
