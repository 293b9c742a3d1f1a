#pragma once

#include "models/js_result.h"

#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;
struct CartAddOptions;
namespace models::lecture_details {
struct Video;
}
namespace models {
struct FriendsCoupons;
}
namespace models::cart {
struct Order;
}

// A file chosen in the system's file dialog: its local path and size in bytes.
struct PickedFile {
    QString path;
    qint64 size = 0;
};
// What a file dialog offers: any file, video files or pictures.
enum class PickKind { AnyFile, Video, Image };

// The sheets and dialogs that controllers open, built by the views; installAppWiring sets them.
// One left unset opens nothing, so that a controller runs without any view.
struct ControllerViews {
    // The other-university alert for the add of (id, type) that the server refused with 407; its
    // "Clear Cart Then Add" repeats that add with `alert` set.
    std::function<QWidget*(qint64 id, int type, const CartAddOptions& options)> alertToAddCart;
    // The added-to-cart dialog.
    std::function<QWidget*()> continueShopping;
    // The payment page of `link`, titled `title` ("processing", or "myfatoora" for the gateway's own
    // page): the gateway's page until it reaches an address that says "completed". `paid` is the
    // order this payment is for (empty for one that placed no order): what its paid dialog shows.
    std::function<QWidget*(const QString& link, const QString& title, const models::cart::Order& paid)>
        paymentWebView;
    // The paid-successfully dialog of the payment of `paid` (empty for one that placed no order);
    // `freeOrder` when nothing was left to pay online.
    std::function<QWidget*(bool freeOrder, const models::cart::Order& paid)> paidDialog;
    // The "Sorry" dialog of a friends coupon that another student has just used.
    std::function<QWidget*()> sorryFriendCoupon;
    // The sheet of a friends coupon just created: the coupon to share, and unless `hideUse` its
    // "Use", which applies it to the checkout's payment.
    std::function<QWidget*(const models::FriendsCoupons& coupon, bool hideUse)> shareCouponFromCart;
    // The refund confirmation sheet after a successful refund check of an order, and the dialog with
    // the server's message of a refund.
    std::function<QWidget*(qint64 orderId, const std::optional<QString>& refundedAmount,
                           const QString& status)>
        withdrawSureSheet;
    std::function<QWidget*(const QString& message)> withdrawPopUp;
    // The sheet of the courses locked with a course, over SubscriptionsController::lockedCourses.
    std::function<QWidget*()> courseLockedSheet;
    // The hosted-video window for `url`, as a page over the current one; what it hands back when it
    // closes (none when it saw nothing).
    std::function<QCoro::Task<std::optional<JsResult>>(QString url,
                                                       const models::lecture_details::Video& video)>
        videoWebView;
    // The system's file dialog for one file of `kind`; none when the teacher cancels.
    std::function<QCoro::Task<std::optional<PickedFile>>(PickKind kind)> pickFile;
    // The live broadcast page of a live video just created: the ingest address, the stream key and
    // the video's id.
    std::function<void(const QString& rtmpLink, const QString& streamKey, qint64 videoId)> openStreamScreen;
    // The student's quiz page of that route name (a question, the score or a review page) over the
    // registered QuizzeController.
    std::function<QWidget*(const QString& route)> quizPage;
    // The quiz editor's question-kind sheet (right-or-wrong or multiple choice) over the current page.
    std::function<void()> quizzeTypeSheet;
    // The profile's code sheet of `kind` (1 the phone, 2 the alternate phone, 3 the e-mail) over the
    // current page, and the close of the one open.
    std::function<void(int kind)> profileCodeSheet;
    std::function<void()> closeProfileCodeSheet;
    // The coins-won dialog: `coinsWon`, and the profile step just completed (0 none), whose next
    // step it opens when its time is up.
    std::function<void(std::optional<qint64> coinsWon, int profileStep)> giftPopUp;
};

ControllerViews& controllerViews();
