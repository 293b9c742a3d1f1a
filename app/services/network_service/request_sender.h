#pragma once

#include "services/network_service/network_service.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace engine {
class Controller;
}

// The one request sender of a controller (`SendingController::network`): the REST client's verbs,
// each request sent for that controller. A reply, or a transport failure, that comes once the
// controller is gone (closed by the registry, or deleted) is dropped: the operation awaiting it gets
// ApiResponse::dropped(), which is `!reply` like a reply a status handler took over, so it reads
// nothing, says nothing and opens nothing. The verbs keep NetworkService's headers, retries and
// status policies.
class RequestSender {
public:
    explicit RequestSender(engine::Controller* owner)
        : m_owner(owner) {}

    [[nodiscard]] QCoro::Task<ApiResponse> get(QString path, ReplyLog replyLog = ReplyLog::Shown) const;
    [[nodiscard]] QCoro::Task<ApiResponse> getwithToken(QString path,
                                                        ReplyLog replyLog = ReplyLog::Shown) const;
    [[nodiscard]] QCoro::Task<ApiResponse> getwithTokenOnce(QString path) const;
    [[nodiscard]] QCoro::Task<ApiResponse> getWithStatus(QString path) const;
    [[nodiscard]] QCoro::Task<ApiResponse> postwithtoken(QString path, JsonBody body,
                                                         std::optional<ApiType> apiType = {},
                                                         bool showPopupMessage = false) const;
    [[nodiscard]] QCoro::Task<ApiResponse> postListwithtoken(QString path, FormFields body) const;
    [[nodiscard]] QCoro::Task<ApiResponse> dioPost(QString path, MultipartFields body) const;
    [[nodiscard]] QCoro::Task<ApiResponse> postWithFormData(QString path, MultipartForm form) const;
    [[nodiscard]] QCoro::Task<ApiResponse> upload(QString path, MultipartForm form,
                                                  UploadProgress progress = {}) const;
    // NetworkService::logOut: the server is told, then the session is wiped and the start page opens.
    [[nodiscard]] QCoro::Task<> logOut() const;

    // What came of a request, in one form: the reply and, when it did not go through, why, as a page
    // says it (a refusal's message, the client's text of a lost connection or a time-out). `failure`
    // is empty for a success and for a reply nobody reads (a status handler took it, or it was
    // dropped).
    struct Outcome {
        ApiResponse reply;
        QString failure;
    };
    // Awaits `request`; a transport failure comes back in `failure` instead of as an exception.
    [[nodiscard]] static QCoro::Task<Outcome> outcomeOf(QCoro::Task<ApiResponse> request);

private:
    // A client made for each request, so that it reads the stores and the monitor registered then.
    NetworkService client() const;

    engine::Controller* m_owner;
};
