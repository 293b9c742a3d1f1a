/*
 * Loads the student's cart and instalment plans, and adds, removes or clears items while keeping
 * the counts and marks of other pages in step. openCart() loads the cart and then, unless that
 * failed, the plans; every plans load goes through loadPlans(), which writes the plans, their
 * message and the chosen option together. addToCartNew(), removeFromCart() and clearCart() take a
 * key in m_requests, show the busy overlay, send one request, update the client's state on success
 * and then run reloadAfterChange() whether or not the request worked. The key is released and the
 * overlay hidden only after that reload. Without a session token, loads and additions also carry
 * the id held in unvData.
 */
#include "Controller/cart_controller.h"

#include "Controller/cart_reply.h"
#include "Controller/controller_views.h"
#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "models/read_rules.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

using envelope::dataOf;
using envelope::failureOf;
using envelope::succeeded;

namespace {

// The text the cart page shows for a load that brought nothing.

bool isGuest() {
    return sessionToken.value().isEmpty();
}

// Gives "0" when no id is held, so a guest's request carries the parameter in either case.
QString levelId() {
    return QString::number(unvData.id.value_or(0));
}

QString cartPath() {
    if (isGuest())
        return withQuery(QStringLiteral("carts"), {{QStringLiteral("second_category_id"), levelId()}});
    return QStringLiteral("carts");
}

// An `optionId` of 0 or less leaves installment_option_id out, and the server then picks the
// option itself. A guest asking for option 5 sends both parameters; a signed-in student asking for
// 0 sends the bare route.
QString plansPath(int optionId) {
    const QString route = QStringLiteral("installments");
    const QString option = QString::number(optionId);
    if (isGuest()) {
        if (optionId > 0)
            return withQuery(route, {{QStringLiteral("installment_option_id"), option},
                                     {QStringLiteral("second_category_id"), levelId()}});
        return withQuery(route, {{QStringLiteral("second_category_id"), levelId()}});
    }
    if (optionId > 0)
        return withQuery(route, {{QStringLiteral("installment_option_id"), option}});
    return route;
}

// An option that came without an id matches nothing, not even 0, because an empty optional never
// equals a value.
bool offers(const models::Installments& plans, qint64 id) {
    for (const models::InstallmentOption& option : plans.installmentOptions)
        if (option.id == id)
            return true;
    return false;
}

// The option the server put in force: its "selected_option" when the plans offer it, else the
// first option; 0 without options.
int optionInForce(const models::Installments& plans) {
    const std::optional<qint64> selected = plans.selectedOption.id;
    // With options 3 and 5, a selected 5 gives 5; a selected 9 is not offered, so the result is 3.
    if (selected && offers(plans, *selected))
        return int(*selected);
    if (plans.installmentOptions.isEmpty())
        return 0;
    return int(plans.installmentOptions.first().id.value_or(0));
}

// Request bodies, built outside the coroutines (GCC 12 cannot keep an initializer list in a
// coroutine frame).
JsonBody addBody(const QString& type, qint64 id) {
    JsonBody body{{QStringLiteral("type"), type},
                  {QStringLiteral("version"), QStringLiteral("12")},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("ignore_semester_diff"), 0}};
    // A guest's cart belongs to the university chosen on the device.
    if (isGuest())
        body.append(models::JsonValue::Member(QStringLiteral("second_category_id"), unvData.id.value_or(0)));
    return body;
}

JsonBody removeBody(const QString& type, qint64 id) {
    return JsonBody{{QStringLiteral("type"), type}, {QStringLiteral("id"), id}};
}

// The operation is part of the key, so adding and removing the same item do not block each other,
// while a repeated add does meet the first one's key. Item 7 gives "add:", its type name, then
// ":7".
QString itemKey(const char* operation, int code, qint64 id) {
    return QString::fromLatin1(operation) + u':' + CartKind::typeName(code) + u':' + QString::number(id);
}

// A failure that ends at the operation: the console has it.
void logFailure(const char* what, const std::exception_ptr& error) {
    // An exception_ptr can only be examined by rethrowing it. `error` must not be null, which both
    // callers check first.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning().noquote() << what << "failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << what << "failed";
    }
}

// Turns a reply that a status handler took over into an exception, so that a cart change ends
// through the same catch, reload and log as a lost connection.
[[noreturn]] void noUsableReply(const char* path) {
    throw std::runtime_error(std::string(path) + ": the reply was taken over by the status policy");
}

// The in-cart mark of the held record's terms and services of `id`: the first of each list.
void unmarkFirstTerm(CourseController& course, qint64 id) {
    // Works on a copy and writes it back only when a mark really changed, so the pages bound to
    // the record are not refreshed for nothing.
    models::course_details::CourseDetails record = course.courseDetails.value();
    bool changed = false;
    for (auto* list : {&record.subCourses, &record.services}) {
        for (auto& term : *list) {
            if (term.id == id) {
                changed = changed || term.inCart != 0;
                term.inCart = 0;
                // Leaves only the inner loop: the other list is still searched, so one term and
                // one service with the same id can both lose their mark.
                break;
            }
        }
    }
    if (changed)
        course.courseDetails = record;
}

// The lists a change to the cart's courses shows in, reloaded from the server without their
// placeholders.
void reloadLists(engine::Controller* owner, HomeController& home, CourseController& course) {
    // These loads are detached, so the caller goes on to its own cart reload without waiting for
    // them, and their failures do not reach its result.
    engine::detach(owner, home.getHome(true));
    engine::detach(owner, course.getCourses(0, true));
    if (const std::optional<qint64> teacher = home.teachersDetails.value().id)
        engine::detach(owner, home.getTeacherDetails(*teacher, true));
}

} // namespace

CartController::CartController() = default;
CartController::~CartController() = default;

// Debts count here, so a cart with no items but an open debt is not empty.
bool CartController::cartIsEmpty() const {
    const models::cart::CartModel& cart = cartModel.value();
    return cart.debts.isEmpty() && cart.courses.isEmpty() && cart.subCourses.isEmpty() &&
           cart.services.isEmpty() && cart.lectures.isEmpty();
}

void CartController::unmarkWhatLeftTheCart() {
    // Only a cart just read says what the server holds; debts are no item a page marks.
    const models::cart::CartModel& cart = cartModel.value();
    if (cartLoad.state.value().isFailed() || !cart.courses.isEmpty() || !cart.subCourses.isEmpty() ||
        !cart.services.isEmpty() || !cart.lectures.isEmpty())
        return;
    registerOrKeep<CourseController>()->clearCartMarks();
}

QCoro::Task<> CartController::getCart(bool fromcart) {
    // Keeps the controller alive while the coroutine is suspended, since the members are used
    // again after the reply. The other public coroutines here do the same.
    auto self = shared_from_this();
    // The page's own load ends its loading once the plans came too (openCart).
    std::optional<engine::LoadStep::Run> run =
        cartLoad.begin(std::nullopt, {.showsLoading = !fromcart, .endsLoading = false});
    auto request = network.getwithToken(cartPath());
    try {
        const ApiResponse reply = co_await request;
        if (!reply)
            co_return; // a status handler took over
        run->fail(failureOf(reply));
        if (succeeded(reply)) {
            auto cart = models::cart::CartModel::fromJson(dataOf(reply));
            // Any successful reply ends its own run, but only the latest run may write cartModel;
            // an older request that answers late must not replace a newer cart.
            run->succeed();
            if (run->latest())
                cartModel = std::move(cart);
        }
    } catch (const ApiException& e) {
        run->fail(e.message());
        throw;
    }
}

QCoro::Task<> CartController::openCart() {
    auto self = shared_from_this();
    cartLoad.state = engine::LoadState::loading();
    // However it ends, a load that no failure ended shows what it read.
    const auto ending = engine::finalStep([this] {
        // Runs as the coroutine's locals are destroyed, before `self` is, so the members are still
        // valid. A failed state is not loading and is therefore left for the page to show.
        if (cartLoad.state.value().isLoading())
            cartLoad.state = engine::LoadState::loaded();
    });
    // getCart() reports trouble in two ways: a lost request throws, while a refusal returns
    // normally with cartLoad failed. Both are tested before the plans are asked for.
    bool loaded = true;
    try {
        auto loading = getCart();
        co_await loading;
    } catch (const std::exception& error) {
        qInfo().noquote() << "cart:" << error.what();
        loaded = false;
    }
    // The plans follow a cart that came; a cart that did not shows why, with a retry.
    if (loaded && !cartLoad.state.value().isFailed()) {
        try {
            auto plans = getInstallments(0);
            co_await plans;
        } catch (const std::exception& error) {
            qInfo().noquote() << "instalment plans:" << error.what();
        }
    }
}

QCoro::Task<> CartController::getInstallments(int optionId, bool hasLoading) {
    auto self = shared_from_this();
    try {
        auto loading = loadPlans(optionId, hasLoading, false);
        co_await loading;
    } catch (const std::exception& error) {
        // plansLoad says why.
        qWarning().noquote() << "instalment plans load failed:" << error.what();
    }
}

QCoro::Task<bool> CartController::chooseInstallmentOption(int id) {
    auto self = shared_from_this();
    // One key serves all options, so picking option 5 while option 3 is still loading is refused
    // rather than queued.
    auto flight = m_requests.enter(QStringLiteral("installmentOption"));
    if (!flight)
        co_return false;
    installmentOptionLoading = true;
    const auto ending = engine::finalStep([this] { installmentOptionLoading = false; });
    bool kept = false;
    try {
        auto loading = loadPlans(id, false, true);
        kept = co_await loading;
    } catch (const std::exception& error) {
        // plansLoad says why; the option before stays.
        qWarning().noquote() << "instalment plan of option" << id << "failed:" << error.what();
    }
    // Keeping the plans is not enough: when they do not offer `id`, loadPlans() falls back to the
    // server's option, and the pick counts as not taken.
    co_return kept&& installmentOptionId.value() == id;
}

// The result 0 also stands for an empty list, so a caller must check that there are options before
// using it as an index.
int CartController::selectedInstallmentIndex() const {
    const int chosen = installmentOptionId.value();
    const QList<models::InstallmentOption>& options = installments.value().installmentOptions;
    for (qsizetype p = 0; p < options.size(); ++p)
        if (options[p].id == chosen)
            return int(p);
    return 0;
}

QCoro::Task<bool> CartController::loadPlans(int optionId, bool hasLoading, bool picked) {
    auto self = shared_from_this();
    // A later load of other plans wins over an earlier one that answers late.
    std::optional<engine::LoadStep::Run> run = plansLoad.begin(std::nullopt, {.showsLoading = hasLoading});
    bool kept = false;
    {
        auto request = network.getwithToken(plansPath(optionId));
        try {
            const ApiResponse reply = co_await request;
            if (!reply)
                co_return false;
            // The plans do not depend on "success": a reply whose data is plans is kept.
            const models::JsonValue& data = dataOf(reply);
            // Data that is no object leaves the plans held untouched. The load is marked as failed
            // only when the reply gives a reason to show.
            if (!data.isObject()) {
                const QString refused = failureOf(reply);
                if (!refused.isEmpty())
                    run->fail(refused);
                co_return false;
            }
            // Checked before anything is written: a reply without a text message throws here, and
            // the previous plans, option and message all stay.
            const models::JsonValue* message = data.member(u"message");
            if (!message || !message->isText())
                throw models::ReadError(QStringLiteral("Installments"), QStringLiteral("message"),
                                        QStringLiteral("missing"));
            auto plans = models::Installments::fromJson(data);
            run->succeed();
            // An overtaken load writes nothing and returns false, even though its own reply was
            // good.
            if (run->latest()) {
                // The option goes with the plans it belongs to, so that the mark, the schedule and
                // what the checkout sends never part.
                installmentOptionId = picked && offers(plans, optionId) ? optionId : optionInForce(plans);
                // Moves the local plans away, so the option above has to be worked out first.
                installments = std::move(plans);
                installmentsMessage = message->text();
                kept = true;
            }
        } catch (const ApiException& e) {
            run->fail(e.message());
            throw;
        }
    }
    co_return kept;
}

// Holds no reference to the controller itself; every caller keeps its own `self` across the await.
QCoro::Task<CartController::Outcome> CartController::reloadAfterChange(bool withPlans,
                                                                       std::exception_ptr error) {
    try {
        auto cart = getCart(true);
        co_await cart;
        if (withPlans) {
            // Read after the cart came, so it is the option chosen by then. It is only a request:
            // with `picked` false, the server's selected option becomes the chosen one, even if it
            // differs.
            auto plans = loadPlans(installmentOptionId.value(), true, false);
            co_await plans;
        }
    } catch (...) {
        // The first failure wins: a failed reload must not hide why the change itself failed. A
        // throwing cart load also skips the plans.
        if (!error)
            error = std::current_exception();
    }
    co_return Outcome{error};
}

bool CartController::settleChange(const char* what, bool done, const std::exception_ptr& error) {
    // No error does not mean the change was made: a refusal arrives with `done` false and clears
    // changeFailure. The reverse also holds: a change the server took, followed by a failed
    // reload, returns false with the reason set.
    if (!error) {
        changeFailure = QString();
        return done;
    }
    logFailure(what, error);
    changeFailure = failureMessage(error);
    return false;
}

QCoro::Task<bool> CartController::addToCartNew(qint64 id, int code) {
    auto self = shared_from_this();
    auto flight = m_requests.enter(itemKey("add", code, id));
    if (!flight) {
        changeFailure = QString();
        co_return false;
    }
    const QString type = CartKind::typeName(code);
    engine::showBusy();
    bool added = false;
    bool conflict = false;
    // Kept rather than handled in the catch block, because C++ does not allow co_await inside a
    // handler and the reload has to be awaited after a failure too.
    std::exception_ptr error;
    try {
        auto request = network.postwithtoken(QStringLiteral("cart/add"), addBody(type, id));
        const ApiResponse reply = co_await request;
        // A conflict is not an error: `error` stays null, so the call returns false with
        // changeFailure empty, and the sheet below takes over.
        if (reply.is407()) {
            conflict = true;
        } else if (!reply) {
            noUsableReply("cart/add");
        } else if (succeeded(reply)) {
            // Counts the item at once; the server's own figure replaces this below. If reading
            // that figure throws, the added one stays until something else sets the count.
            cartCount = cartCount.value() + 1;
            const std::shared_ptr<HomeController> home = registerOrKeep<HomeController>();
            if (code == CartKind::course)
                engine::detach(this, home->getHome(true));
            const std::shared_ptr<CourseController> course = registerOrKeep<CourseController>();
            if (code == CartKind::subAttendance) {
                // Only the term page that shows this term.
                if (course->subCourseDetails.value().subCourse.id == id)
                    course->updatsubAtt(1);
                course->setSubCourseAttendance(id, 1);
            }
            added = true;
            const cart_reply::CartReply counts = cart_reply::read(dataOf(reply), QStringLiteral("cart/add"));
            cartCount = int(counts.cartCount);
            cart_reply::applyBundling(*home, *course, counts);
        }
    } catch (...) {
        error = std::current_exception();
    }
    auto reloading = reloadAfterChange(true, error);
    const Outcome ended = co_await reloading;
    error = ended.error;
    // Released only after the reload, so a second tap during it is still refused, but before the
    // sheet opens, so the same item can be added again from there.
    flight.reset();
    engine::hideBusy();
    // The controller may have been closed during the awaits, and then no sheet is opened.
    if (conflict && !isClosed()) {
        // The cart holds another university's items: the sheet offers to empty it and add again, and
        // the cart shown follows what it did.
        if (const auto& alert = controllerViews().alertToAddCart) {
            // Captures nothing and takes everything as parameters: a coroutine copies its
            // parameters into its frame, whereas captures would die with this local lambda while
            // the detached sheet is still open.
            auto resolving =
                [](std::shared_ptr<CartController> self, qint64 id, int code,
                   std::function<QWidget*(qint64, int, const CartAddOptions&)> alert) -> QCoro::Task<> {
                auto sheet =
                    engine::navigator().showBottomSheet([alert, id, code] { return alert(id, code, {}); });
                co_await sheet;
                auto reloading = self->reloadAfterChange(true, {});
                const Outcome outcome = co_await reloading;
                if (outcome.error)
                    std::rethrow_exception(outcome.error);
            };
            engine::detach(this, resolving(std::static_pointer_cast<CartController>(self), id, code, alert));
        }
    }
    co_return settleChange("cart/add", added, error);
}

QCoro::Task<bool> CartController::removeFromCart(qint64 id, int code) {
    auto self = shared_from_this();
    auto flight = m_requests.enter(itemKey("remove", code, id));
    if (!flight) {
        changeFailure = QString();
        co_return false;
    }
    const QString type = CartKind::typeName(code);
    engine::showBusy();
    bool removed = false;
    std::exception_ptr error;
    try {
        auto request = network.postwithtoken(QStringLiteral("cart/remove"), removeBody(type, id));
        const ApiResponse reply = co_await request;
        if (!reply)
            noUsableReply("cart/remove");
        if (succeeded(reply)) {
            // Never goes below zero: a count of 0 stays 0 until the server's figure replaces it.
            cartCount = std::max(0, cartCount.value() - 1);
            const std::shared_ptr<HomeController> home = registerOrKeep<HomeController>();
            const std::shared_ptr<CourseController> course = registerOrKeep<CourseController>();
            if (code == CartKind::course)
                reloadLists(this, *home, *course);
            if (code == CartKind::subCourse)
                unmarkFirstTerm(*course, id);
            removed = true;
            const cart_reply::CartReply counts =
                cart_reply::read(dataOf(reply), QStringLiteral("cart/remove"));
            cartCount = int(counts.cartCount);
            cart_reply::applyBundling(*home, *course, counts);
        }
    } catch (...) {
        error = std::current_exception();
    }
    // Runs after a refusal or failure as well, so the cart shown follows the server and not what
    // the client assumed.
    auto reloading = reloadAfterChange(true, error);
    const Outcome ended = co_await reloading;
    error = ended.error;
    flight.reset();
    engine::hideBusy();
    co_return settleChange("cart/remove", removed, error);
}

QCoro::Task<bool> CartController::clearCart() {
    auto self = shared_from_this();
    auto flight = m_requests.enter(QStringLiteral("clear"));
    // Returns without touching changeFailure, which speaks for single additions and removals only.
    if (!flight)
        co_return false;
    // The confirmation sheet it was started from.
    if (engine::navigator().isOverlayOpen())
        engine::navigator().back();
    // Shown only after the sheet was left, so the overlay check above cannot be answering for this
    // operation's own busy overlay.
    engine::showBusy();
    bool cleared = false;
    std::exception_ptr error;
    try {
        // A single removal request of type "All" empties the cart; the 0 names no item.
        auto request =
            network.postwithtoken(QStringLiteral("cart/remove"), removeBody(QStringLiteral("All"), 0));
        const ApiResponse reply = co_await request;
        if (!reply)
            noUsableReply("cart/remove");
        if (succeeded(reply)) {
            const std::shared_ptr<HomeController> home = registerOrKeep<HomeController>();
            const std::shared_ptr<CourseController> course = registerOrKeep<CourseController>();
            reloadLists(this, *home, *course);
            // Nothing is in the cart any more: no mark the client holds may say otherwise.
            home->clearCartMarks();
            course->clearCartMarks();
            cartCount = 0;
            // Clears the lists cartIsEmpty() looks at in a copy and assigns it once, so the cart's
            // other fields survive and bindings never see a half-emptied cart. The page also shows
            // it empty if the reload below fails.
            models::cart::CartModel emptied = cartModel.value();
            emptied.courses.clear();
            emptied.debts.clear();
            emptied.lectures.clear();
            emptied.subCourses.clear();
            emptied.services.clear();
            cartModel = emptied;
            cleared = true;
        }
    } catch (...) {
        error = std::current_exception();
    }
    // The plans are not reloaded here, so those of the emptied cart stay held until the next plans
    // load.
    auto reloading = reloadAfterChange(false, error);
    const Outcome ended = co_await reloading;
    error = ended.error;
    flight.reset();
    engine::hideBusy();
    if (error) {
        // The cart shown is the one the reload brought, or says why it did not come.
        logFailure("clearing the cart", error);
        co_return false;
    }
    co_return cleared;
}
