/*
 * Sends cart and favourite changes to the server and carries the accepted ones into the records
 * that the pages draw from. The calls made by pages claim a key in m_requests, show the busy
 * overlay, turn an exception into changeFailure and leave the work to addOne, removeOne or
 * toggleFavorite, which throw where they cannot go on. addOne calls itself for add-ons and
 * attendance, so one tap can send several cart/add requests in a row. addOne and removeOne set
 * marks only after the server has accepted, and take the cart count from its reply.
 */
#include "Controller/home_controller.h"

#include "Controller/cart_reply.h"
#include "Controller/controller_views.h"
#include "Controller/course_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/record_edit.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "models/read_rules.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>

#include <exception>
#include <stdexcept>
#include <vector>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// The add of one chosen add-on: its own id as a term, or the course's attendance.
struct AddOnAdd {
    qint64 id;
    int type;
};

// An id of zero means the course's attendance, so the course id goes in its place: add-ons with id
// 31 and with id 0 of course 7 become {31, 2} and {7, 5}, in the order chosen. A missing id is not
// read as zero but throws, and then none of the add-ons is sent.
QList<AddOnAdd> addOnAdds(const QList<models::course_details::AddOn>& addOns) {
    QList<AddOnAdd> adds;
    for (qsizetype i = 0; i < addOns.size(); ++i) {
        const models::course_details::AddOn& addOn = addOns[i];
        const QString where = QStringLiteral("[%1]").arg(i);
        if (!addOn.id)
            throw models::ReadError(QStringLiteral("AddOn"), where + QStringLiteral(".id"),
                                    QStringLiteral("missing"));
        if (*addOn.id != 0) {
            adds.append({*addOn.id, 2});
        } else {
            if (!addOn.courseId)
                throw models::ReadError(QStringLiteral("AddOn"), where + QStringLiteral(".course_id"),
                                        QStringLiteral("missing"));
            adds.append({*addOn.courseId, 5});
        }
    }
    return adds;
}

// Request bodies, built outside the coroutines (GCC 12 cannot keep an initializer list in a
// coroutine frame).
JsonBody addBody(const QString& type, qint64 id, bool alert) {
    JsonBody body{{QStringLiteral("type"), type},
                  {QStringLiteral("version"), QStringLiteral("12")},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("ignore_semester_diff"), alert ? 1 : 0}};
    // A guest's cart belongs to the university chosen on the device.
    if (sessionToken.value().isEmpty())
        body.append(models::JsonValue::Member(QStringLiteral("second_category_id"), unvData.id.value_or(0)));
    return body;
}

JsonBody removeBody(const QString& type, qint64 id) {
    return JsonBody{{QStringLiteral("type"), type}, {QStringLiteral("id"), id}};
}

JsonBody favoriteBody(const QString& type, const QString& id) {
    return JsonBody{{QStringLiteral("type"), type}, {QStringLiteral("id"), id}};
}

// Sets the in-cart flag of the items with `id` in one list of one of the controller's records.
template <class Record, class Item>
void setInCart(QProperty<Record>& field, QList<Item> Record::*list, qint64 id, int value) {
    record_edit::setWhereId(field, list, id, &Item::inCart, value);
}

// This helper and its neighbours below are bound to one list apiece, because the match is by
// number alone: course 9 and lecture 9 are different items and must not mark each other.
void setHomeCourses(HomeController& home, qint64 id, int value) {
    setInCart(home.homeData, &models::home::Home::courses, id, value);
}

void setFavoriteCourses(HomeController& home, qint64 id, int value) {
    setInCart(home.favoriteData, &models::favorite::Favorite::courses, id, value);
}

void setFavoriteSubCourses(HomeController& home, qint64 id, int value) {
    setInCart(home.favoriteData, &models::favorite::Favorite::subCourses, id, value);
}

void setFavoriteLectures(HomeController& home, qint64 id, int value) {
    setInCart(home.favoriteData, &models::favorite::Favorite::lecture, id, value);
}

void setTeacherCourses(HomeController& home, qint64 id, int value) {
    setInCart(home.teachersDetails, &models::teachers_details::TeachersDetails::courses, id, value);
}

// updateLectureDet takes no id and would mark whatever lecture is open, so callers ask here first.
bool lecturePageHolds(const CourseController& course, qint64 lectureId) {
    return course.lectureData.value().lecture.id == lectureId;
}

bool subCoursePageHolds(const CourseController& course, qint64 subCourseId) {
    return course.subCourseDetails.value().subCourse.id == subCourseId;
}

// The key decides what counts as the same request: "favorite", "course" and "7" give
// favorite:course:7. An add and a removal of one item have different keys, so neither turns the
// other away.
QString requestKey(const char* operation, const QString& type, const QString& id) {
    return QString::fromLatin1(operation) + u':' + type + u':' + id;
}

[[noreturn]] void noUsableReply(const char* path) {
    throw std::runtime_error(std::string(path) + ": the reply was taken over by the status policy");
}

} // namespace

QString HomeController::cartTypeText(int type) {
    return CartKind::typeName(type);
}

// True means that the server took the item itself, even if it refused an add-on. False with an
// empty changeFailure covers a refusal, the conflict sheet and a repeat of an add still running.
// False with a text means an exception, which can also come from an add-on after the item is
// already in the cart.
QCoro::Task<bool> HomeController::addToCartNew(qint64 id, int type, CartAddOptions options) {
    // Holds the controller for the whole coroutine, whose frame otherwise keeps only a bare
    // `this`: the page that asked may be gone before the reply arrives.
    auto self = shared_from_this();
    const QString key = requestKey("add", cartTypeText(type), QString::number(id));
    auto flight = m_requests.enter(key);
    if (!flight) {
        changeFailure = QString();
        co_return false;
    }
    // The baskets leave their choice in the app-wide lists; the add takes it over. A repeat after the
    // conflict sheet brings the choice of the add it repeats.
    if (!options.alert) {
        options.addOns = addonsListAddToCart.value();
        options.withAttendance = addonsSubCourseToAddCart.value();
    }
    engine::showBusy();
    bool added = false;
    QString failure;
    try {
        auto adding = addOne(id, type, std::move(options), true);
        added = co_await adding;
    } catch (const std::exception& error) {
        failure = failureMessage(std::current_exception());
        qWarning().noquote() << "cart/add of" << key << "failed:" << error.what();
    }
    // Released by hand: the guard would otherwise hold the key until the coroutine ends, past the
    // writes below, and code reacting to them could not start the same add again.
    flight.reset();
    engine::hideBusy();
    // What the baskets left for this add is used up however it ended, so that a later add never
    // carries another item's add-ons; the conflict sheet's repeat carries its own copy.
    addonsListAddToCart = QList<models::course_details::AddOn>();
    addonsSubCourseToAddCart = false;
    changeFailure = failure;
    co_return added;
}

// Sends one cart/add and, once it is accepted, marks the item, takes the count and then adds what
// the item brings along. `outermost` is true for the add that addToCartNew starts and false for
// the calls this method makes to itself, so that one tap opens at most one success dialog.
QCoro::Task<bool> HomeController::addOne(qint64 id, int type, CartAddOptions options, bool outermost) {
    auto self = shared_from_this();
    const QString typeText = cartTypeText(type);
    auto request = network.postwithtoken(QStringLiteral("cart/add"), addBody(typeText, id, options.alert));
    const ApiResponse reply = co_await request;
    // The sheet is detached and not awaited, so this add ends and frees its key. The sheet's
    // repeat has the same key and would be turned away if this call were still waiting for it.
    if (reply.is407()) {
        // The cart holds another university's items: the sheet offers to empty it and add again,
        // with what this add carries.
        if (const auto& alert = controllerViews().alertToAddCart)
            engine::detach(this, engine::navigator().showBottomSheet(
                                     [alert, id, type, options] { return alert(id, type, options); }));
        co_return false;
    }
    if (!reply)
        noUsableReply("cart/add");
    if (!succeeded(reply)) {
        co_return false;
    }

    const cart_reply::CartReply counts = cart_reply::read(dataOf(reply), QStringLiteral("cart/add"));
    // Worked out before any mark is set, so that an add-on without an id throws while the pages'
    // records are unchanged. The server has already taken the item itself by then.
    QList<AddOnAdd> addOns;
    if (type == CartKind::course && !options.addOns.isEmpty())
        addOns = addOnAdds(options.addOns);

    const std::shared_ptr<CourseController> course = registerOrKeep<CourseController>();
    // The sub-course attendance additions that this add carries.
    std::vector<std::pair<qint64, CartAddOptions>> attendance;

    if (type == CartKind::course || type == CartKind::attendance) {
        setHomeCourses(*this, id, 1);
        if (options.fromFav || options.alert)
            setFavoriteCourses(*this, id, 1);
        if (options.fromTeach || options.alert)
            setTeacherCourses(*this, id, 1);
        if (options.fromdet)
            course->updateCourseDet();
        if (options.fromseeAll) {
            course->updateCourseCart(id);
            course->courseListLoading = false;
        }
    }

    if (type == CartKind::subCourse) {
        const bool withAttendance = options.withAttendance;
        // Both possible sources are checked before either is used, because their ids are
        // dereferenced below; a throw here comes before the first mark of this branch.
        if (withAttendance && ((options.sub && !options.sub->id) || (options.subDet && !options.subDet->id)))
            throw models::ReadError(QStringLiteral("SubCourse"), QStringLiteral("id"),
                                    QStringLiteral("missing"));
        if (options.sub && withAttendance) {
            CartAddOptions next;
            next.addaon = true;
            next.sub = options.sub;
            next.fromFav = options.fromFav;
            attendance.emplace_back(*options.sub->id, next);
        }
        if (options.subDet && withAttendance) {
            CartAddOptions next;
            next.addaon = true;
            next.subDet = options.subDet;
            next.fromFav = options.fromFav;
            attendance.emplace_back(*options.subDet->id, next);
            setFavoriteSubCourses(*this, *options.subDet->id, 1);
        }
        if (options.fromFav) {
            setFavoriteSubCourses(*this, id, 1);
        } else {
            // Only the term's own copies: a course that happens to share the id is another item.
            if (options.subDet)
                course->updateSubDetCart();
            course->updateSubCourseCart(id, 1);
        }
    }

    if (type == CartKind::lecture) {
        if (options.fromFav) {
            setFavoriteLectures(*this, id, 1);
        } else {
            course->updateLecture(id, options.subCourseId, options.isService, 1);
            if (lecturePageHolds(*course, id))
                course->updateLectureDet(1);
        }
    }

    if (type == CartKind::subAttendance) {
        if (subCoursePageHolds(*course, id))
            course->updatsubAtt(1);
        course->setSubCourseAttendance(id, 1);
    }

    // Set before the add-ons are sent, so that later replies overwrite it: with replies of 3, 4
    // and 5 for an item and two add-ons, the count rests at 5.
    cartCount = int(counts.cartCount);
    cart_reply::applyBundling(*this, *course, counts);

    // The add-ons go one after the other, so that the cart count ends at the last reply and a failed
    // one reaches the caller.
    // A refused add-on is the server's to explain (its snack bar); the success dialog is not shown.
    bool carriedAll = true;
    // A refused add-on clears carriedAll and the loop goes on; an exception leaves the loop, and
    // the rest is not sent. The origin flags are passed on so that the nested add marks the lists
    // of the same page.
    for (const AddOnAdd& addOn : addOns) {
        CartAddOptions next;
        next.addaon = true;
        next.fromhome = options.fromhome;
        next.fromFav = options.fromFav;
        next.fromTeach = options.fromTeach;
        next.fromseeAll = options.fromseeAll;
        auto adding = addOne(addOn.id, addOn.type, next, false);
        const bool took = co_await adding;
        carriedAll = carriedAll && took;
    }
    // 6 is the type that removeOne also treats as a term's attendance. The references stay valid
    // during the wait, since the vector lives in this coroutine's frame and no longer grows.
    for (auto& [subId, next] : attendance) {
        auto adding = addOne(subId, 6, next, false);
        const bool took = co_await adding;
        carriedAll = carriedAll && took;
    }

    if (options.alert)
        engine::detach(this, getHome()); // the home follows the emptied cart

    // An open basket is closed even when an add-on was refused, but the success dialog then stays
    // away. Without a basket, a term or a course attendance that is itself flagged as an add-on
    // opens no dialog either. continueShoppingOpen keeps a second dialog from covering one already
    // shown.
    if (outermost && !continueShoppingOpen) {
        if (addOnBasketOpen) {
            engine::navigator().back();
            addOnBasketOpen = false;
            if (carriedAll)
                openContinueShopping();
        } else if (carriedAll &&
                   !(options.addaon && (type == CartKind::subCourse || type == CartKind::attendance))) {
            openContinueShopping();
        }
    }
    co_return true;
}

namespace {

// A mark that is not set is left alone and not rewritten as 0, so a record with nothing in the
// cart stays equal to the one held, and writing it back tells no reader.
template <class Item> void clearMarks(QList<Item>& items) {
    for (Item& item : items)
        if (item.inCart)
            item.inCart = 0;
}

} // namespace

// Clears local marks alone: nothing is sent, and cartCount is left to the caller. Each record is
// copied, cleared and written back in one assignment, so its readers hear of one change and not of
// one per item.
void HomeController::clearCartMarks() {
    models::home::Home home = homeData.value();
    clearMarks(home.courses);
    clearMarks(home.packages);
    homeData = home;
    models::favorite::Favorite favorites = favoriteData.value();
    clearMarks(favorites.courses);
    clearMarks(favorites.lecture);
    clearMarks(favorites.subCourses);
    for (auto& term : favorites.subCourses)
        if (term.inCartAttendance)
            term.inCartAttendance = 0;
    favoriteData = favorites;
    models::teachers_details::TeachersDetails teacher = teachersDetails.value();
    clearMarks(teacher.courses);
    teachersDetails = teacher;
}

// The flag goes up before the dialog does, so an add that ends in the meantime finds it and opens
// no second one. This method does not lower it again.
void HomeController::openContinueShopping() {
    continueShoppingOpen = true;
    if (const auto& dialog = controllerViews().continueShopping)
        engine::detach(this, engine::navigator().showDialog(dialog, false));
}

// Reports like addToCartNew: false with an empty changeFailure for a refusal or for a removal of
// the same item still running, false with a text after an exception.
QCoro::Task<bool> HomeController::removeFromCart(qint64 id, int type, CartRemoveOptions options) {
    auto self = shared_from_this();
    const QString typeText = cartTypeText(type);
    const QString key = requestKey("remove", typeText, QString::number(id));
    auto flight = m_requests.enter(key);
    if (!flight) {
        changeFailure = QString();
        co_return false;
    }
    engine::showBusy();
    QString failure;
    bool removed = false;
    try {
        auto removing = removeOne(id, type, options);
        removed = co_await removing;
    } catch (const std::exception& error) {
        failure = failureMessage(std::current_exception());
        qWarning().noquote() << "cart/remove of" << key << "failed:" << error.what();
    }
    flight.reset();
    engine::hideBusy();
    changeFailure = failure;
    co_return removed;
}

QCoro::Task<bool> HomeController::removeOne(qint64 id, int type, CartRemoveOptions options) {
    auto self = shared_from_this();
    const QString typeText = cartTypeText(type);
    bool removed = false;
    auto request = network.postwithtoken(QStringLiteral("cart/remove"), removeBody(typeText, id));
    const ApiResponse reply = co_await request;
    if (reply.isHandled())
        noUsableReply("cart/remove");
    // A refused removal still carries the cart's state.
    const models::JsonValue& data = dataOf(reply);
    std::optional<cart_reply::CartReply> counts;
    if (data.isObject())
        counts = cart_reply::read(data, QStringLiteral("cart/remove"));
    const std::shared_ptr<CourseController> course = registerOrKeep<CourseController>();
    if (succeeded(reply)) {
        removed = true;
        // Only the copies of the removed item itself: a lecture or term may share a course's id.
        switch (type) {
        case 1:
            setHomeCourses(*this, id, 0);
            setFavoriteCourses(*this, id, 0);
            setTeacherCourses(*this, id, 0);
            course->setCourseInCart(id, 0);
            // The open course page follows only while it shows the removed course; another
            // course's page must keep its own state.
            if (course->courseDetails.value().id == id) {
                course->setCoursePageInCart(id, 0);
                course->updateCourseAfterRemove();
            }
            break;
        case 2:
            setFavoriteSubCourses(*this, id, 0);
            course->updateSubCourseCart(id, 0);
            course->setSubCoursePageInCart(id, 0);
            break;
        case 3:
            setFavoriteLectures(*this, id, 0);
            // From the favourites the index names no term of the course page.
            if (!fromFav.value()) {
                course->updateLecture(id, options.subCourseId, options.isService, 0);
                if (lecturePageHolds(*course, id))
                    course->updateLectureDet(0);
            }
            break;
        case 6:
            if (subCoursePageHolds(*course, id))
                course->updatsubAtt(0);
            course->setSubCourseAttendance(id, 0);
            break;
        default:
            break;
        }
    }
    // Stands outside the success branch so that a refusal which names the cart's state corrects
    // the count too, while `removed` stays false.
    if (counts) {
        cartCount = int(counts->cartCount);
        cart_reply::applyBundling(*this, *course, *counts);
    }
    co_return removed;
}

QCoro::Task<bool> HomeController::favorites(QString id, QString type, int favoriteValue) {
    auto self = shared_from_this();
    const QString key = requestKey("favorite", type, id);
    auto flight = m_requests.enter(key);
    if (!flight) {
        changeFailure = QString();
        co_return false;
    }
    engine::showBusy();
    QString failure;
    bool toggled = false;
    try {
        auto toggling = toggleFavorite(id, type, favoriteValue);
        toggled = co_await toggling;
    } catch (const std::exception& error) {
        failure = failureMessage(std::current_exception());
        qWarning().noquote() << "favorites of" << key << "failed:" << error.what();
    }
    flight.reset();
    // Started after a refusal or a failure too, so the home is read again whatever became of the
    // toggle. The overlay does not wait for it.
    engine::detach(this, getHome(true)); // a silent reload
    engine::hideBusy();
    changeFailure = failure;
    co_return toggled;
}

// Two values steer what is shown: the server's is_favorite decides whether the item stays on the
// favourites list, while the caller's favoriteValue becomes the mark on the home's and the
// teacher's copies of a course.
QCoro::Task<bool> HomeController::toggleFavorite(QString id, QString type, int favoriteValue) {
    auto self = shared_from_this();
    bool whole = false;
    // Checked before anything is sent, since toLongLong answers 0 for text such as "12a" and the
    // edits below would then look for item 0.
    const qint64 number = id.toLongLong(&whole);
    if (!whole)
        throw std::invalid_argument("favorites: the id is not a whole number");
    auto request = network.postwithtoken(QStringLiteral("favorites"), favoriteBody(type, id));
    const ApiResponse reply = co_await request;
    if (!reply)
        noUsableReply("favorites");
    if (!succeeded(reply))
        co_return false;
    const bool loadedTeacher = teachersDetails.value().id.has_value();
    // The server toggles the mark and says where it stands now: an item it still holds as a
    // favourite stays on the favourites list, which is read again.
    const bool stillFavourite = envelope::integerOf(dataOf(reply), u"is_favorite", 0) == 1;
    // A reply without is_favorite reads as 0 and counts as removed. A removed item is taken off
    // the held list by its number, with no new request for that list.
    if (stillFavourite)
        engine::detach(this, getFavorites(true)); // a silent reload of the list
    if (type == QLatin1String("course")) {
        if (!stillFavourite)
            record_edit::removeWhereId(favoriteData, &models::favorite::Favorite::courses, number);
        record_edit::setWhereId(homeData, &models::home::Home::courses, number,
                                &models::home::Course::isFavorite, favoriteValue);
        record_edit::setWhereId(teachersDetails, &models::teachers_details::TeachersDetails::courses, number,
                                &models::home::Course::isFavorite, favoriteValue);
        const std::shared_ptr<CourseController> course = registerOrKeep<CourseController>();
        course->updateFav(id, favoriteValue);
        engine::detach(this, course->getCourses(0, true)); // a silent reload of the first page
    } else if (type == QLatin1String("sub_course") && !stillFavourite) {
        record_edit::removeWhereId(favoriteData, &models::favorite::Favorite::subCourses, number);
    } else if (type == QLatin1String("lecture") && !stillFavourite) {
        record_edit::removeWhereId(favoriteData, &models::favorite::Favorite::lecture, number);
    }
    if (loadedTeacher)
        engine::detach(this, getTeacherDetails(*teachersDetails.value().id,
                                               true)); // a silent reload
    co_return true;
}
