/*
 * Holds the teacher's courses, terms, services, lectures and lecture elements, and derives from
 * them the card lists that the pages show and reorder. Loads go through one routine that numbers
 * requests per level and applies only the latest reply. Cards refer to records by position, so a
 * change of the records must be followed by a rebuild or a repoint of the cards. A drag shows at
 * once, is posted, and is then either written into the records or undone. Status changes and
 * deletions edit the held records after the server accepts, and some start reloads.
 */
#include "Controller/teacherController/course_teacher_controller.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "utils/translation.h"

#include <QDebug>

#include <algorithm>
#include <stdexcept>

using envelope::dataOf;
using envelope::succeeded;

namespace {

using models::courses::Courses;
using models::lectures::Lectures;
using models::sub_courses::SubCourses;

// Walks the cards in the order shown and skips those without an id, such as the filler: cards 7, 3
// and the filler give 7, 3.
QList<qint64> idsOf(const TeacherCardList& list) {
    QList<qint64> ids;
    for (const TeacherDragList& drag : list)
        for (const TeacherCard& card : drag)
            if (card.id)
                ids.append(*card.id);
    return ids;
}

QString idPath(const QString& route, const QString& key, qint64 id) {
    return withQuery(route, {{key, QString::number(id)}});
}

QString itemPath(const QString& route, const QString& type, qint64 id) {
    return withQuery(route, {{QStringLiteral("type"), type}, {QStringLiteral("id"), QString::number(id)}});
}

// The cards of the records of `rows` that `keep` passes, each with its place in `rows`, then the filler.
template <typename Record, typename Keep>
TeacherCardList cardsFor(const QList<Record>& rows, TeacherCard::Kind kind, Keep keep) {
    // The stored place is the index in the full rows, not in the filtered cards. With an online
    // term, a service and another online term, the term cards carry 0 and 2.
    TeacherDragList drag;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (keep(rows[i]))
            drag.append(TeacherCard{kind, int(i), rows[i].id});
    // Added even when no record passes, so the result is one list with at least one card.
    drag.append(TeacherCard{});
    return TeacherCardList{drag};
}

const auto everyRecord = [](const auto&) { return true; };
// Terms and services are the same kind of record in one shared list. This test and the next split
// it into two card lists.
const auto onlineTerm = [](const SubCourses& term) { return term.isOnline == true; };
const auto serviceTerm = [](const SubCourses& term) { return term.isOnline == false; };

// The records of `rows` named by `ids` take the places those records held, in the order of `ids`.
template <typename Record> void reorderPlaces(QList<Record>& rows, const QList<qint64>& ids) {
    // Places are found first and filled later, so records not named stay where they are. With rows
    // 1, 2, 3, 4 and ids 4, 2 the places are 1 and 3, and the rows become 1, 4, 3, 2.
    QList<qsizetype> places;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].id && ids.contains(*rows[i].id))
            places.append(i);
    // The records are copied out before any place is overwritten; writing directly would lose a
    // record that is still to be moved. An id that no row has adds nothing.
    QList<Record> ordered;
    for (qint64 id : ids)
        for (qsizetype place : places)
            if (rows[place].id == id) {
                ordered.append(rows[place]);
                break;
            }
    if (ordered.size() != places.size())
        return; // an id twice: leave the records as they are
    for (qsizetype i = 0; i < places.size(); ++i)
        rows[places[i]] = ordered[i];
}

// Gives -1 when no record has the id. repoint stores that as the card's position, and
// removeDeleted reads it as nothing found.
template <typename Record> qsizetype placeOf(const QList<Record>& rows, qint64 id) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return i;
    return -1;
}

// A record whose active mark is unset counts as inactive, so its first flip makes it active. An
// absent list stays absent.
template <typename Record> void flipIn(std::optional<QList<Record>>& rows, qint64 id) {
    if (rows)
        for (Record& row : *rows)
            if (row.id == id)
                row.active = !row.active.value_or(false);
}

template <typename Record> void removeFrom(std::optional<QList<Record>>& rows, qint64 id) {
    if (rows)
        rows->removeIf([id](const Record& row) { return row.id == id; });
}

// The settings sheet, when it is still open on top.
void closeSheet() {
    // The check keeps back() for an open overlay; without it the call would act on the page below.
    if (engine::navigator().isOverlayOpen())
        engine::navigator().back();
}

// The server's "message" of a reply, for the green snack bar of a change it took.
using envelope::messageOf;

// Quizzes are left out: the deletion code closes the settings sheet only for the types named here
// and for lectures.
bool isFileElement(const QString& type) {
    return type == CourseTeacherController::videoType || type == CourseTeacherController::noteType ||
           type == CourseTeacherController::otherFileType;
}

} // namespace

CourseTeacherController::CourseTeacherController() = default;

CourseTeacherController::~CourseTeacherController() = default;

// These id lists come from the cards, not the records, so they include a move that is shown but
// not yet confirmed by the server.
QList<qint64> CourseTeacherController::subCourseIds() const {
    return idsOf(contentsSubCourses.value());
}
QList<qint64> CourseTeacherController::serviceIds() const {
    return idsOf(contentsServices.value());
}
QList<qint64> CourseTeacherController::lectureIds() const {
    return idsOf(contentsLectures.value());
}
QList<qint64> CourseTeacherController::courseIds() const {
    return idsOf(contents.value());
}

// --- Loaders ---

QCoro::Task<> CourseTeacherController::load(Level level, QString path, LoadFlags flags, bool listData,
                                            Apply apply) {
    // Keeps the controller alive until the reply is handled, since the guard and apply both work
    // on it.
    auto self = shared_from_this();
    // Each level counts its own loads. If a first load gets 1 and a second of the same level gets
    // 2, the first finds 1 != 2 on return and is dropped, while loads of other levels are
    // unaffected.
    const quint64 ticket = ++m_loadTickets[level];
    // A raising load shows the loader. Any other load clears an earlier failure, unless it is
    // quiet: then the page keeps what it shows until the load ends.
    if (flags.raise)
        treeLoad = engine::LoadState::loading();
    else if (!flags.quiet && treeLoad.value().isFailed())
        treeLoad = engine::LoadState{};
    // Stays false until the data has been applied, so every early exit and every exception reaches
    // the guard as a failure unless it sets this first.
    bool done = false;
    {
        // Only the latest load of a level ends its loading; an overtaken one leaves it to that one.
        const auto ending = engine::finalStep([this, level, ticket, flags, &done] {
            if (ticket != m_loadTickets[level])
                return;
            if (!done)
                treeLoad = engine::LoadState::failedWith(QStringLiteral("Something went wrong"));
            else if (flags.lowerOnSuccess)
                treeLoad = engine::LoadState::loaded();
        });
        auto request = RequestSender::outcomeOf(network.getwithToken(path));
        const RequestSender::Outcome outcome = co_await request;
        // Checked before the reply is looked at, so an overtaken load neither applies its data nor
        // logs a failure.
        if (ticket != m_loadTickets[level])
            co_return;
        const ApiResponse& reply = outcome.reply;
        if (!outcome.failure.isEmpty()) {
            // The REST client has shown why; the page shows its failure view.
            qInfo().noquote() << path + QStringLiteral(" did not load: ") + outcome.failure;
            co_return;
        }
        if (!reply) {
            done = true; // a status handler took it over and opens another page
            co_return;
        }
        const models::JsonValue& data = dataOf(reply);
        // Checks the shape before apply runs: an array for loads that read a list, an object for
        // the rest. A reply of the wrong shape ends as a failed load and leaves the held records
        // alone.
        if (listData ? !data.isArray() : !data.isObject()) {
            qInfo().noquote() << path + QStringLiteral(" came without its data");
            co_return;
        }
        // apply may throw while reading the data. Because done is set only afterwards, the guard
        // then marks the load as failed, and the exception goes on to whoever awaits it.
        apply(data);
        done = true;
    }
}

// With lowerOnSuccess off, a success changes the record but not treeLoad, so it does not end a
// loader raised elsewhere. A failure still sets treeLoad to failed.
QCoro::Task<> CourseTeacherController::currentCourseDetails(qint64 courseId) {
    return load(CurrentCourseLevel,
                idPath(QStringLiteral("teacher/course/details"), QStringLiteral("course_id"), courseId),
                LoadFlags{.lowerOnSuccess = false}, false,
                [this](const models::JsonValue& data) { currentCourse = Courses::fromJson(data); });
}

QCoro::Task<> CourseTeacherController::currentSubCourseDetails(qint64 subCourseId) {
    return load(
        CurrentSubCourseLevel,
        idPath(QStringLiteral("teacher/sub_course/details"), QStringLiteral("sub_course_id"), subCourseId),
        LoadFlags{.lowerOnSuccess = false}, false,
        [this](const models::JsonValue& data) { currentSubCourser = SubCourses::fromJson(data); });
}

// One reply feeds two card lists, because online terms and services arrive in the same list. Both
// are built after the record is stored, since build reads from it.
QCoro::Task<> CourseTeacherController::CourseDetails(qint64 courseId) {
    return load(CourseLevel,
                idPath(QStringLiteral("teacher/sub_courses"), QStringLiteral("course_id"), courseId), {},
                false, [this](const models::JsonValue& data) {
                    subCoursesDetails = models::sub_courser_details::SubCourserDetails::fromJson(data);
                    build(SubCoursesDrag);
                    build(ServicesDrag);
                });
}

QCoro::Task<> CourseTeacherController::SubCourseDetails(qint64 subCourseId) {
    return load(SubCourseLevel,
                idPath(QStringLiteral("teacher/classes"), QStringLiteral("sub_course_id"), subCourseId), {},
                false, [this](const models::JsonValue& data) {
                    subCourseDetailsModel =
                        models::sub_course_details_model::SubCourseDetailsModel::fromJson(data);
                    build(LecturesDrag);
                });
}

// showLoader drives two flags in opposite ways: true raises the loader, false makes the load
// quiet, so even an earlier failure view stays until this load ends.
QCoro::Task<> CourseTeacherController::lectureDetails(qint64 lectureId, bool showLoader) {
    return load(
        LectureLevel, idPath(QStringLiteral("teacher/class/details"), QStringLiteral("class_id"), lectureId),
        LoadFlags{.raise = showLoader, .quiet = !showLoader}, false, [this](const models::JsonValue& data) {
            // Parsed into a local value first, so an unreadable reply changes neither property. A
            // reply without a lecture record gives an empty current lecture here.
            const auto lecture = models::lecture_details_teacher::LectureDetailsTeacher::fromJson(data);
            lectureElements = lecture;
            currentLecture = lecture.lectures.value_or(Lectures());
        });
}

// Asks the same path as lectureDetails but under its own level, so neither overtakes the other. It
// sets only the current lecture and leaves the elements alone.
QCoro::Task<> CourseTeacherController::currentLectureDetails(qint64 lectureId) {
    return load(CurrentLectureLevel,
                idPath(QStringLiteral("teacher/class/details"), QStringLiteral("class_id"), lectureId),
                LoadFlags{.lowerOnSuccess = false}, false, [this](const models::JsonValue& data) {
                    const models::JsonValue* lecture = data.member(u"lectures");
                    // Here a missing record is an error, unlike in lectureDetails. The throw
                    // passes through the guard in load, which turns it into the page's failure
                    // view.
                    if (!lecture || !lecture->isObject())
                        throw std::runtime_error("the lecture came without its record");
                    currentLecture = Lectures::fromJson(*lecture);
                });
}

QCoro::Task<> CourseTeacherController::getCurrentCourses(std::optional<QSize> size) {
    screenSize = size;
    // The held list stays until the reply: the cards shown point into it.
    return load(CurrentCoursesLevel, QStringLiteral("teacher/current_courses"), {}, true,
                [this](const models::JsonValue& data) {
                    // The rows are gathered apart and stored only when all have been read, so one
                    // unreadable row leaves the held courses and their cards as they were.
                    QList<Courses> courses;
                    for (const models::JsonValue& row : data.array())
                        courses.append(Courses::fromJson(row));
                    currentCourses = courses;
                    build(CurrentCoursesDrag);
                });
}

// The three subscriber loads use separate levels, so a load for a course, a term and a lecture can
// be under way together without dropping each other's replies.
QCoro::Task<> CourseTeacherController::subscribersCourseDetails(qint64 courseId) {
    return load(CourseSubscribersLevel,
                idPath(QStringLiteral("teacher/courses/subscribers"), QStringLiteral("course_id"), courseId),
                {}, false, [this](const models::JsonValue& data) {
                    subscribersCourse = models::subscribers::SubscribersCourse::fromJson(data);
                });
}

QCoro::Task<> CourseTeacherController::subscribersSubCourseDetails(qint64 subCourseId) {
    return load(SubCourseSubscribersLevel,
                idPath(QStringLiteral("teacher/courses/sub_course_subscribers"),
                       QStringLiteral("sub_course_id"), subCourseId),
                {}, false, [this](const models::JsonValue& data) {
                    subscribersSubCourse = models::subscribers::SubscribersSubCourse::fromJson(data);
                });
}

QCoro::Task<> CourseTeacherController::subscribersLectureDetails(qint64 lectureId) {
    return load(
        LectureSubscribersLevel,
        idPath(QStringLiteral("teacher/courses/class_subscribers"), QStringLiteral("class_id"), lectureId),
        {}, false, [this](const models::JsonValue& data) {
            subscribersLecture = models::subscribers::SubscribersLecture::fromJson(data);
        });
}

// --- Card lists ---

QProperty<TeacherCardList>& CourseTeacherController::cardsOf(DragKind kind) {
    // Any kind not named here, the current courses among them, falls to the default. build,
    // repoint and applyOrder split the kinds the same way and have to stay in step with this.
    switch (kind) {
    case SubCoursesDrag:
        return contentsSubCourses;
    case ServicesDrag:
        return contentsServices;
    case LecturesDrag:
        return contentsLectures;
    default:
        return contents;
    }
}

// Makes the cards anew in record order, so a dragged order that the records have not taken is
// lost. That is how settleReorder undoes a failed move. A missing record list gives only the
// filler.
void CourseTeacherController::build(DragKind kind) {
    switch (kind) {
    case SubCoursesDrag:
        contentsSubCourses = cardsFor(subCoursesDetails.value().subCourses.value_or(QList<SubCourses>()),
                                      TeacherCard::SubCourse, onlineTerm);
        break;
    case ServicesDrag:
        contentsServices = cardsFor(subCoursesDetails.value().subCourses.value_or(QList<SubCourses>()),
                                    TeacherCard::Service, serviceTerm);
        break;
    case LecturesDrag:
        contentsLectures = cardsFor(subCourseDetailsModel.value().lectures.value_or(QList<Lectures>()),
                                    TeacherCard::Lecture, everyRecord);
        break;
    default:
        contents = cardsFor(currentCourses.value(), TeacherCard::Course, everyRecord);
        break;
    }
}

void CourseTeacherController::updateContentSubCourses() {
    build(SubCoursesDrag);
}

void CourseTeacherController::updateContentService() {
    build(ServicesDrag);
}

void CourseTeacherController::updateContentLectures() {
    build(LecturesDrag);
}

void CourseTeacherController::updateContentCurrentCourses() {
    build(CurrentCoursesDrag);
}

// Keeps the cards in the order shown and only looks up their places again. If the cards read 9, 5
// and the records now stand as 5, 9, the positions become 1 and 0. A card whose record is gone
// gets -1.
void CourseTeacherController::repoint(DragKind kind) {
    TeacherCardList list = cardsOf(kind).value();
    // A generic lambda, because the three kinds of record have different types but are all
    // searched by id.
    const auto pointAt = [&list](const auto& rows) {
        for (TeacherDragList& drag : list)
            for (TeacherCard& card : drag)
                if (card.id) {
                    const qsizetype place = placeOf(rows, *card.id);
                    card.position = int(place);
                }
    };
    switch (kind) {
    case SubCoursesDrag:
    case ServicesDrag:
        pointAt(subCoursesDetails.value().subCourses.value_or(QList<SubCourses>()));
        break;
    case LecturesDrag:
        pointAt(subCourseDetailsModel.value().lectures.value_or(QList<Lectures>()));
        break;
    default:
        pointAt(currentCourses.value());
        break;
    }
    cardsOf(kind) = list;
}

// Changes the records only. The cards of the same kind are left to the caller, which chooses
// between build and repoint depending on whether a later move is pending.
void CourseTeacherController::applyOrder(DragKind kind, const QList<qint64>& ids) {
    switch (kind) {
    case SubCoursesDrag:
    case ServicesDrag: {
        auto held = subCoursesDetails.value();
        if (!held.subCourses)
            return;
        // The ids name only the dragged kind. reorderPlaces shuffles those records among their own
        // places, so a move of terms keeps the services in their places in the shared list.
        reorderPlaces(*held.subCourses, ids);
        subCoursesDetails = held;
        // Services and terms share one list: the other kind's cards follow their records too.
        repoint(kind == SubCoursesDrag ? ServicesDrag : SubCoursesDrag);
        break;
    }
    case LecturesDrag: {
        auto held = subCourseDetailsModel.value();
        if (!held.lectures)
            return;
        reorderPlaces(*held.lectures, ids);
        subCourseDetailsModel = held;
        break;
    }
    default: {
        QList<Courses> held = currentCourses.value();
        reorderPlaces(held, ids);
        currentCourses = held;
        break;
    }
    }
}

// --- Reordering ---

void CourseTeacherController::moveItem(DragKind kind, int oldItemIndex, int oldListIndex, int newItemIndex,
                                       int newListIndex) {
    // The move is made on a copy and published before the request goes out, so the card stays
    // where it was dropped while the server decides.
    TeacherCardList list = cardsOf(kind).value();
    // Moves between two lists are ignored; both indexes must name the same existing list.
    if (oldListIndex < 0 || oldListIndex >= list.size() || newListIndex < 0 || newListIndex >= list.size() ||
        oldListIndex != newListIndex)
        return;
    TeacherDragList& drag = list[oldListIndex];
    qsizetype cards = drag.size();
    // Counts the cards before the trailing filler. With three cards and the filler the count is 3,
    // so index 3 cannot be dragged.
    while (cards > 0 && drag[cards - 1].kind == TeacherCard::Filler)
        --cards;
    // The filler does not move, and nothing goes after it.
    if (oldItemIndex < 0 || oldItemIndex >= cards)
        return;
    // A drop past the end lands on the last real card: with three cards, target 7 becomes 2. The
    // check above ensures at least one card, so the upper bound is not below the lower.
    const int target = std::clamp(newItemIndex, 0, int(cards) - 1);
    if (target == oldItemIndex)
        return;
    drag.move(oldItemIndex, target);
    cardsOf(kind) = list;
    // Taken after the move is shown, so a reply to an earlier move can tell that newer cards are
    // on screen. Each post carries the full order of ids, not just the one move.
    const quint64 ticket = ++m_orderTickets[kind];
    engine::detach(this, postReorder(kind, idsOf(list), ticket));
}

// Changes only the cards on show. Nothing is posted and the records keep their order, so the next
// build replaces the result.
void CourseTeacherController::moveList(DragKind kind, int oldListIndex, int newListIndex) {
    TeacherCardList list = cardsOf(kind).value();
    if (oldListIndex < 0 || oldListIndex >= list.size() || newListIndex < 0 || newListIndex >= list.size())
        return;
    list.move(oldListIndex, newListIndex);
    cardsOf(kind) = list;
}

QCoro::Task<> CourseTeacherController::postReorder(DragKind kind, QList<qint64> ids, quint64 ticket) {
    auto self = shared_from_this();
    OrderReply reply;
    {
        // Settling sits in the guard so that it also runs when the request throws. The references
        // stay valid because ids is a parameter of the coroutine and reply is declared before the
        // guard.
        const auto ending = engine::finalStep(
            [this, kind, &ids, ticket, &reply] { settleReorder(kind, ids, ticket, reply); });
        // Services are posted under the term type, since both are records of the same list.
        auto posting = postOrder(ids, kind == LecturesDrag         ? lectureType
                                      : kind == CurrentCoursesDrag ? courseType
                                                                   : subCourseType);
        reply = co_await posting;
    }
    // Comes after the block, so the cards are already settled when the wait for the home page's
    // courses begins.
    if (reply.took && engine::registry().isRegistered<HomeTeacherController>()) {
        auto reloading = homeTeacherController()->getCourses(0);
        co_await reloading;
    }
}

// Accepted orders go into the records even when a later move exists; only the cards are then
// treated differently. A failed move that has been overtaken changes nothing, because the newer
// one will settle the cards.
void CourseTeacherController::settleReorder(DragKind kind, const QList<qint64>& ids, quint64 ticket,
                                            OrderReply reply) {
    // With two quick moves numbered 1 and 2, the reply to 1 finds the counter at 2 and is not the
    // latest. If accepted, its order is stored and the cards of move 2 stay on show.
    const bool latest = ticket == m_orderTickets[kind];
    if (reply.took) {
        // The records take the order the server took, so a later rebuild keeps it.
        applyOrder(kind, ids);
        if (latest)
            build(kind);
        else
            repoint(kind); // a later move is on its way: keep showing it
    } else if (latest) {
        build(kind); // back to the order the records hold, the server's
        // A refusal gets no message from here; this one is for a request that ended without a
        // reply.
        if (!reply.refused)
            engine::showSnackBar(Translation::translate(QStringLiteral("Something went wrong")), true);
    }
}

QCoro::Task<CourseTeacherController::OrderReply> CourseTeacherController::postOrder(QList<qint64> ids,
                                                                                    QString type) {
    FormFields form{{QStringLiteral("type"), type}};
    // The index in the key carries the order: ids 7, 3 become order_array[0]=7 and
    // order_array[1]=3.
    for (qsizetype i = 0; i < ids.size(); ++i)
        form.append({QStringLiteral("order_array[%1]").arg(i), QString::number(ids[i])});
    auto posting = network.postListwithtoken(QStringLiteral("teacher/courses/show_order"), form);
    const ApiResponse reply = co_await posting;
    OrderReply out;
    // Three results fit in two flags: took for a success, refused for a reply that says no, and
    // neither when there was no reply.
    out.took = reply && succeeded(reply);
    out.refused = reply && !out.took;
    co_return out;
}

// Posts an order given by the caller without touching the cards, records or tickets held here. The
// result comes only after the home page's courses have been read again, when that controller is
// registered.
QCoro::Task<bool> CourseTeacherController::showOrder(QList<qint64> ids, QString type) {
    auto self = shared_from_this();
    auto posting = postOrder(std::move(ids), std::move(type));
    const OrderReply reply = co_await posting;
    if (reply.took && engine::registry().isRegistered<HomeTeacherController>()) {
        auto reloading = homeTeacherController()->getCourses(0);
        co_await reloading;
    }
    co_return reply.took;
}

// This method and the seven after it tie moveItem or moveList to one kind of card. The item moves
// are posted to the server; the list moves are not.
void CourseTeacherController::onItemReorder(int oldItem, int oldList, int newItem, int newList) {
    moveItem(SubCoursesDrag, oldItem, oldList, newItem, newList);
}
void CourseTeacherController::onListReorder(int oldList, int newList) {
    moveList(SubCoursesDrag, oldList, newList);
}
void CourseTeacherController::onItemReorderServices(int oldItem, int oldList, int newItem, int newList) {
    moveItem(ServicesDrag, oldItem, oldList, newItem, newList);
}
void CourseTeacherController::onListServices(int oldList, int newList) {
    moveList(ServicesDrag, oldList, newList);
}
void CourseTeacherController::onItemReorderLecture(int oldItem, int oldList, int newItem, int newList) {
    moveItem(LecturesDrag, oldItem, oldList, newItem, newList);
}
void CourseTeacherController::onListReorderLecture(int oldList, int newList) {
    moveList(LecturesDrag, oldList, newList);
}
void CourseTeacherController::onItemReorderCurrentCourses(int oldItem, int oldList, int newItem,
                                                          int newList) {
    moveItem(CurrentCoursesDrag, oldItem, oldList, newItem, newList);
}
void CourseTeacherController::onListReorderCurrentCourses(int oldList, int newList) {
    moveList(CurrentCoursesDrag, oldList, newList);
}

// --- Local edits after a form ---

void CourseTeacherController::insterNewLecture(const Lectures& lecture) {
    // The new lecture goes to the end of the records, and a missing list is started with it. The
    // cards are rebuilt afterwards to give it a position.
    auto held = subCourseDetailsModel.value();
    QList<Lectures> lectures = held.lectures.value_or(QList<Lectures>());
    lectures.append(lecture);
    held.lectures = lectures;
    subCourseDetailsModel = held;
    updateContentLectures();
}

void CourseTeacherController::insterNewSubCourse(const SubCourses& subCourse, int position) {
    auto held = subCoursesDetails.value();
    QList<SubCourses> terms = held.subCourses.value_or(QList<SubCourses>());
    // -1 puts a new term first and a valid index replaces the term there. With three terms, 2
    // replaces the last, while 3 or -2 leaves everything unchanged.
    if (position == -1)
        terms.prepend(subCourse);
    else if (position >= 0 && position < terms.size())
        terms[position] = subCourse;
    else
        return;
    held.subCourses = terms;
    subCoursesDetails = held;
    // Both lists: a term put first moves every service's place in the shared list.
    build(SubCoursesDrag);
    build(ServicesDrag);
}

// Edits the element in the held lecture without a reload. A kind other than video, note or other
// file changes no row.
void CourseTeacherController::updateInLecture(const QString& kind, qint64 elementId, const QString& name,
                                              const QString& address, bool canShare,
                                              std::optional<QString> nameAr) {
    auto held = lectureElements.value();
    // Generic, because videos, notes and other files are different record types. It changes the
    // local copy, which is stored once at the end.
    const auto rename = [&](auto& rows) {
        if (rows)
            for (auto& row : *rows)
                if (row.id == elementId) {
                    row.name.en = name;
                    // Without a new Arabic name the old one stays, while the English name and the
                    // address are replaced in any case.
                    if (nameAr)
                        row.name.ar = *nameAr;
                    row.url = address;
                    // Decided when compiled: only record types that have a canShare member get it,
                    // stored as 1 or 0. For the others the argument has no effect.
                    if constexpr (requires { row.canShare; })
                        row.canShare = canShare ? 1 : 0;
                }
    };
    if (kind == videoType)
        rename(held.videos);
    else if (kind == noteType)
        rename(held.notes);
    else if (kind == otherFileType)
        rename(held.others);
    lectureElements = held;
}

// --- Item settings ---

void CourseTeacherController::toggleVisibleView() {
    isVisible = !isVisible.value();
}

// Mirrors on the held data a switch the server has already made. A course is handed to the home
// controller if that is registered, terms and lectures also get new cards, and elements change
// only in the lecture's record.
void CourseTeacherController::flipActive(const QString& type, qint64 id) {
    if (type == courseType) {
        if (engine::registry().isRegistered<HomeTeacherController>())
            homeTeacherController()->updateVisibleCourse(id);
    } else if (type == subCourseType) {
        // The cards of both kinds are rebuilt because the flipped record may be a term or a
        // service; the type does not tell them apart.
        auto held = subCoursesDetails.value();
        flipIn(held.subCourses, id);
        subCoursesDetails = held;
        build(SubCoursesDrag);
        build(ServicesDrag);
    } else if (type == lectureType) {
        auto held = subCourseDetailsModel.value();
        flipIn(held.lectures, id);
        subCourseDetailsModel = held;
        build(LecturesDrag);
    } else {
        auto held = lectureElements.value();
        if (type == videoType)
            flipIn(held.videos, id);
        else if (type == noteType)
            flipIn(held.notes, id);
        else if (type == otherFileType)
            flipIn(held.others, id);
        else if (type == quizType)
            flipIn(held.quizzes, id);
        else
            return;
        lectureElements = held;
    }
}

QCoro::Task<> CourseTeacherController::changeStatus(qint64 id, QString type) {
    auto self = shared_from_this();
    engine::showBusy();
    // The page shows its placeholder meanwhile, and then its lecture or the failure it showed.
    const engine::LoadState before = treeLoad.value();
    // Set outside the block whose guard puts the state back, so the earlier state has to be saved
    // before this line.
    treeLoad = engine::LoadState::loading();
    // The two flags tell the guard how the request ended: not answered, answered but refused, or
    // accepted. Only a refusal keeps the sheet open.
    bool answered = false;
    bool accepted = false;
    {
        // Brings back a failure the page showed before; any other earlier state becomes loaded. It
        // runs on exceptions too, so the busy overlay and the placeholder do not stay behind.
        const auto ending = engine::finalStep([this, before, &answered, &accepted] {
            treeLoad = before.isFailed() ? before : engine::LoadState::loaded();
            engine::hideBusy();
            // A refusal leaves the sheet open with its entry as it was, for another try.
            if (accepted || !answered)
                closeSheet();
        });
        auto request = network.getwithTokenOnce(itemPath(QStringLiteral("teacher/change_status"), type, id));
        const ApiResponse reply = co_await request;
        answered = bool(reply);
        // Only a reply that says so flips the mark: the server switches the item itself.
        if (!reply || !succeeded(reply))
            co_return;
        accepted = true;
        // Runs before the guard, so the record already has its new mark when the placeholder goes
        // and the sheet closes.
        flipActive(type, id);
        toggleVisibleView();
    }
}

// Called after the server has confirmed the deletion. Each branch removes the record from where it
// is held and rebuilds the cards drawn from it; lectures, videos and notes also start reloads.
void CourseTeacherController::removeDeleted(bool currentCourse, qint64 id, const QString& type) {
    if (type == courseType) {
        // The flag tells which list showed the course: the current courses held here, or those of
        // the home controller, which then does the removal.
        if (currentCourse) {
            QList<Courses> held = currentCourses.value();
            held.removeIf([id](const Courses& course) { return course.id == id; });
            currentCourses = held;
            build(CurrentCoursesDrag);
        } else if (engine::registry().isRegistered<HomeTeacherController>()) {
            homeTeacherController()->deleteCousre(id);
        }
    } else if (type == subCourseType) {
        auto held = subCoursesDetails.value();
        // The id may belong to a term or a service, so both card lists are rebuilt from the shared
        // list after the removal.
        removeFrom(held.subCourses, id);
        subCoursesDetails = held;
        build(SubCoursesDrag);
        build(ServicesDrag);
    } else if (type == lectureType) {
        auto held = subCourseDetailsModel.value();
        const QList<Lectures> lectures = held.lectures.value_or(QList<Lectures>());
        // The reloads name the deleted lecture's own course and term, taken before it goes: the
        // list may hold no other lecture.
        const qsizetype at = placeOf(lectures, id);
        // A copy, because the removal on the next line takes the record out of the list. When the
        // id is not found this stays empty and no reload starts.
        const std::optional<Lectures> deleted = at >= 0 ? std::optional(lectures[at]) : std::nullopt;
        removeFrom(held.lectures, id);
        subCourseDetailsModel = held;
        build(LecturesDrag);
        closeSheet();
        // The reloads run detached, so the deletion does not wait for them. They belong to
        // different levels and cannot overtake each other.
        if (deleted && deleted->courseId)
            engine::detach(this, CourseDetails(*deleted->courseId));
        if (deleted && deleted->subCourseId)
            engine::detach(this, SubCourseDetails(*deleted->subCourseId));
    } else {
        auto held = lectureElements.value();
        // The lecture that owns the elements, kept for its id and its term's id, which the reloads
        // below need.
        const std::optional<Lectures> lecture = held.lectures;
        if (type == videoType)
            removeFrom(held.videos, id);
        else if (type == noteType)
            removeFrom(held.notes, id);
        else if (type == otherFileType)
            removeFrom(held.others, id);
        else if (type == quizType)
            removeFrom(held.quizzes, id);
        else
            return;
        lectureElements = held;
        // A deleted quiz leaves the sheet alone here.
        if (isFileElement(type))
            closeSheet();
        // Only a deleted video or note reads the lecture and its term again. Other files and
        // quizzes rely on the local removal alone.
        if ((type == videoType || type == noteType) && lecture) {
            if (lecture->id)
                engine::detach(this, lectureDetails(*lecture->id));
            if (lecture->subCourseId)
                engine::detach(this, SubCourseDetails(*lecture->subCourseId));
        }
    }
}

// Removes locally only what the server agreed to delete. A refusal leaves the records and the
// sheet as they were; an accepted deletion is passed to removeDeleted, which also closes the sheet
// where needed.
QCoro::Task<> CourseTeacherController::deleteItem(bool currentCourse, qint64 id, QString type) {
    auto self = shared_from_this();
    engine::showBusy();
    bool answered = false;
    {
        // Covers the case where removeDeleted never ran because no reply came. answered is set as
        // soon as a reply exists, so a refused deletion does not close the sheet here.
        const auto ending = engine::finalStep([&answered, &type] {
            // Without an answer the sheet of a file element, still open, goes too.
            if (!answered && isFileElement(type))
                closeSheet();
            engine::hideBusy();
        });
        auto request = network.getwithTokenOnce(itemPath(QStringLiteral("teacher/delete_item"), type, id));
        const ApiResponse reply = co_await request;
        answered = bool(reply);
        if (!reply || !succeeded(reply))
            co_return;
        removeDeleted(currentCourse, id, type);
        // Shown after the removal, so the lists no longer hold the item when the server's message
        // appears.
        engine::showSnackBar(messageOf(reply), false);
    }
}

QCoro::Task<> CourseTeacherController::deleteActiveCourse(qint64 id) {
    auto self = shared_from_this();
    engine::showBusy();
    // Placed in the outer scope, unlike in the other operations, so the overlay also covers the
    // reload below and is hidden when the held failure is thrown again.
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    // The active classes are read again however the request ends, and the overlay waits for that:
    // an awaited step cannot run in a scope guard, so a failure is held until then.
    std::exception_ptr failure;
    try {
        auto request = network.getwithTokenOnce(
            idPath(QStringLiteral("teacher/active_classes/delete"), QStringLiteral("active_class_id"), id));
        const ApiResponse reply = co_await request;
        if (reply && succeeded(reply))
            engine::showSnackBar(messageOf(reply), false);
    } catch (...) {
        // Only stored here, since the reload has to be awaited first and a coroutine cannot await
        // inside a catch block.
        failure = std::current_exception();
    }
    if (engine::registry().isRegistered<HomeTeacherController>()) {
        auto reloading = homeTeacherController()->getActiveCourses(0);
        co_await reloading;
    }
    // Passes the request's failure on to the caller once the active classes have been read again.
    if (failure)
        std::rethrow_exception(failure);
}

// Callers in this class check isRegistered before they use the result, because they call through
// the pointer at once.
std::shared_ptr<HomeTeacherController> CourseTeacherController::homeTeacherController() const {
    return engine::registry().find<HomeTeacherController>();
}
