/*
 * Holds the teacher's class form and carries its requests. The free functions in active_class turn
 * form values into numbered request fields and convert times; the controller keeps the form in
 * properties that loading, editing and saving share. A new session is first prepared in
 * pendingSession and copied into the last row by newSession or saveForm. Saving then runs in a
 * fixed order: claim the in-flight guard, check the form, send, reload the teacher's home and
 * close the form. Methods that wait for a reply hold a shared pointer to the controller, so it
 * outlives the wait.
 */
#include "Controller/teacherController/active_class_controller.h"

#include "Controller/record_load.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "constants/route_names.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "services/network_service/envelope.h"
#include "utils/translation.h"
#include "utils/validator.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;
using models::active_class_details_model::ActiveClassDetailsModel;
using models::active_class_lists::ActiveClassLists;

namespace active_class {

namespace {

// Builds a numbered field name: "class_ids" with i = 0 gives "class_ids[0]", and a part is
// appended after the bracket.
QString indexed(const QString& name, qsizetype i, const char* part = nullptr) {
    QString key = name + u'[' + QString::number(i) + u']';
    if (part)
        key += QLatin1String(part);
    return key;
}

QList<std::pair<QString, QString>> classFields(const FormValues& values) {
    QList<std::pair<QString, QString>> fields{
        {QStringLiteral("name"), values.name},
        {QStringLiteral("price"), values.price},
        {QStringLiteral("course_id"), QString::number(values.courseId)}};
    // The lectures go out as class_ids[0], class_ids[1] and so on, in the order they were chosen;
    // with no lecture the field is left out altogether.
    for (qsizetype k = 0; k < values.lectureIds.size(); ++k)
        fields.append({indexed(QStringLiteral("class_ids"), k), QString::number(values.lectureIds.at(k))});
    return fields;
}

QString dayOf(const SessionCreate& row) {
    return row.date ? row.date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString timeText(const std::optional<QTime>& time, const QString& format) {
    // The time is rebuilt from hour and minute to drop its seconds: 09:30:45 is sent as "09:30:00"
    // on create and "09:30" on update. A missing time gives an empty text, which is why the
    // sessions are checked before the fields are built.
    return time ? QTime(time->hour(), time->minute()).toString(format) : QString();
}

} // namespace

std::optional<int> unsendableSession(const QList<SessionCreate>& sessions, bool update) {
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const SessionCreate& row = sessions.at(i);
        // A create needs a room, an update does not. With a complete first row and a second one
        // lacking just its room, a create gets 1 and an update gets none. Day, start and end are
        // required in both cases.
        const bool missing = update ? !row.from : row.roomId == 0;
        if (missing || !row.date || !row.from || !row.to)
            return int(i);
    }
    return std::nullopt;
}

QList<std::pair<QString, QString>> createFields(const FormValues& values) {
    QList<std::pair<QString, QString>> fields = classFields(values);
    const QString format = QStringLiteral("HH:mm:ss"); // whole minutes: the seconds are always 00
    for (qsizetype i = 0; i < values.sessions.size(); ++i) {
        const SessionCreate& row = values.sessions.at(i);
        const QString session = indexed(QStringLiteral("session"), i);
        fields.append({session + QStringLiteral("[date]"), dayOf(row)});
        fields.append({session + QStringLiteral("[from]"), timeText(row.from, format)});
        fields.append({session + QStringLiteral("[to]"), timeText(row.to, format)});
        fields.append({session + QStringLiteral("[room_id]"), QString::number(row.roomId)});
    }
    return fields;
}

QList<std::pair<QString, QString>> updateFields(qint64 classId, const FormValues& values) {
    QList<std::pair<QString, QString>> fields{{QStringLiteral("active_class_id"), QString::number(classId)}};
    fields.append(classFields(values));
    const QString format = QStringLiteral("HH:mm");
    for (qsizetype i = 0; i < values.sessions.size(); ++i) {
        const SessionCreate& row = values.sessions.at(i);
        const QString session = indexed(QStringLiteral("session"), i);
        // The id marks the row as a session the server already holds; a row added while editing
        // has none and goes without the field.
        if (row.id)
            fields.append({session + QStringLiteral("[id]"), QString::number(*row.id)});
        fields.append({session + QStringLiteral("[date]"), dayOf(row)});
        fields.append({session + QStringLiteral("[from]"), timeText(row.from, format)});
        fields.append({session + QStringLiteral("[to]"), timeText(row.to, format)});
        fields.append({session + QStringLiteral("[room_id]"), QString::number(row.roomId)});
    }
    return fields;
}

QString twelveHour(const QTime& time) {
    // Hours 0 and 12 both leave remainder 0 and are shown as 12; 13:07 gives 1 and becomes "1:07
    // PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour) + u':' + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
           u' ' + Translation::translate(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<QTime> timeOf(const QString& serverTime) {
    // The longer format is tried first and must match the whole text, so "14:30" fails it and is
    // read by the second one.
    for (const QString& format : {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(serverTime.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

QString twelveHour(const QString& serverTime) {
    const std::optional<QTime> time = timeOf(serverTime);
    // A text that cannot be read as a time is returned unchanged, so the page still shows what the
    // server sent.
    return time ? twelveHour(*time) : serverTime;
}

QDateTime roundDown(const QDateTime& time) {
    constexpr qint64 quarter = 15 * 60 * 1000;
    const qint64 ms = time.toMSecsSinceEpoch();
    // 14:52 lies 7 minutes past its quarter and becomes 14:45. The quarters are counted from the
    // epoch, so they agree with the wall clock where the UTC offset is a multiple of 15 minutes.
    qint64 rest = ms % quarter;
    // The remainder of a negative number is negative in C++, so a time before 1970 would otherwise
    // be rounded up: -1 ms leaves -1, corrected to 899999, and lands on -900000.
    if (rest < 0)
        rest += quarter;
    return QDateTime::fromMSecsSinceEpoch(ms - rest);
}

LectureSummary lectureSummary(const QList<LectureChoice>& chosen) {
    LectureSummary summary;
    QStringList names;
    for (const LectureChoice& lecture : chosen) {
        // The first occurrence keeps its place and name: the ids 4, 9, 4 give the list 4, 9 and
        // two names in the text.
        if (summary.ids.contains(lecture.id))
            continue;
        summary.ids.append(lecture.id);
        names.append(lecture.name);
    }
    summary.text = names.join(QStringLiteral("  /  "));
    return summary;
}

} // namespace active_class

ActiveClassController::ActiveClassController() {
    // Gives the pending session its day and times from the start, before a form is opened.
    updateDate();
}

ActiveClassController::~ActiveClassController() = default;

QCoro::Task<bool> ActiveClassController::getActiveClassLists() {
    return loadRecord(listsLoad, QStringLiteral("teacher/active_classes/lists"), activeClassLists);
}

QCoro::Task<bool> ActiveClassController::getActiveClassDetailst(qint64 classId) {
    auto self = shared_from_this();
    // Each call begins its own run, so that overlapping loads can be told apart when their replies
    // arrive.
    std::optional<engine::LoadStep::Run> run = detailsLoad.begin();
    auto request = RequestSender::outcomeOf(network.getwithToken(
        QStringLiteral("teacher/active_class?active_class_id=") + QString::number(classId)));
    const RequestSender::Outcome outcome = co_await request;
    if (!outcome.failure.isEmpty())
        run->fail(outcome.failure);
    // A reply overtaken by a newer load is dropped here; otherwise a slow answer for one class
    // could overwrite the form of the class opened after it.
    if (!run->latest() || !outcome.reply || !succeeded(outcome.reply))
        co_return false;
    try {
        // Parsed into a local first, so a reply that cannot be read leaves the details and the
        // form as they were.
        ActiveClassDetailsModel details = ActiveClassDetailsModel::fromJson(dataOf(outcome.reply));
        activeClassDetails = std::move(details);
    } catch (const std::exception& error) {
        qInfo().noquote() << "the active class:" << error.what();
        co_return false;
    }
    // The form is filled before the load is marked as succeeded, so a page reacting to the loaded
    // state finds the fields in place.
    fillData();
    run->succeed();
    co_return true;
}

void ActiveClassController::fillData() {
    const ActiveClassDetailsModel& details = activeClassDetails.value();
    courseNameController = details.course.name.translated();
    nameController = details.name.value_or(QString());
    priceController = details.price.value_or(QString());
    courseId = details.courseId.value_or(0);
    QList<active_class::LectureChoice> lectures;
    for (const auto& lecture : details.lectures)
        lectures.append({lecture.id.value_or(0), lecture.name.value_or(QString())});
    chooseLectures(lectures);
    QList<SessionCreate> rows;
    for (const auto& session : details.sessions) {
        SessionCreate row;
        if (session.date)
            row.date = session.date->date();
        // A start or end that is missing or unreadable stays unset, and unsendableSession then
        // reports the row when the class is saved.
        row.from = active_class::timeOf(session.from.value_or(QString()));
        row.to = active_class::timeOf(session.to.value_or(QString()));
        row.roomId = session.roomId.value_or(0);
        // The id ties the row to the server's session: updateFields sends it, removeSession
        // refuses such a row and deleteSession finds it by this id.
        row.id = session.id;
        rows.append(row);
    }
    sessionCreateList = rows;
    // A failure left from an earlier save would otherwise be shown against the newly filled rows.
    saveFailure = QString();
    failedSession = -1;
    updateDate();
}

void ActiveClassController::startNewClass() {
    // Drops the class loaded before along with its id, which updateActiveClass would use as its
    // target.
    activeClassDetails = ActiveClassDetailsModel();
    nameController = QString();
    priceController = QString();
    courseNameController = QString();
    courseId = 0;
    chooseLectures({});
    // The single empty row has neither day nor id, so preparedRow returns 0 and the first session
    // can be prepared at once.
    sessionCreateList = QList<SessionCreate>{SessionCreate()};
    saveFailure = QString();
    failedSession = -1;
    updateDate();
}

QCoro::Task<bool> ActiveClassController::openForm(std::optional<qint64> classId) {
    auto self = shared_from_this();
    if (!classId) {
        startNewClass();
        // A new class requests no details, so their load is marked as done by hand; it would
        // otherwise stay in its initial loading state.
        detailsLoad.state = engine::LoadState::loaded();
    }
    auto lists = getActiveClassLists();
    const bool listed = co_await lists;
    // The details are requested only after the lists arrived. When the lists fail, an edit ends
    // here with false and its form is not filled.
    if (!listed || !classId)
        co_return listed;
    auto details = getActiveClassDetailst(*classId);
    const bool loaded = co_await details;
    co_return loaded;
}

int ActiveClassController::preparedRow() const {
    const QList<SessionCreate>& rows = sessionCreateList.value();
    // A filled row has a day and a loaded row has an id, so either one means the last row is
    // already taken. Two rows with an empty second one give 1.
    if (rows.isEmpty() || rows.last().id || rows.last().date)
        return -1;
    return int(rows.size()) - 1;
}

bool ActiveClassController::newSession(bool editing) {
    QList<SessionCreate> rows = sessionCreateList.value();
    const int prepared = preparedRow();
    if (prepared >= 0) {
        // The rows are left untouched here. The pending session starts without a room, so this
        // stops the button until one is chosen.
        if (!pendingSession.value().complete())
            return false;
        rows[prepared] = pendingSession.value();
        // With one filled and one empty row, a new class ends up with three rows, the last one
        // empty. An edit stays at two, and the next call then appends the empty row through the
        // other branch.
        if (!editing)
            rows.append(SessionCreate());
    } else {
        rows.append(SessionCreate());
    }
    sessionCreateList = rows;
    // The pending session was copied or a new row begins, so the block starts over with the
    // current time and no room.
    updateDate();
    return true;
}

void ActiveClassController::replaceSession(int index, const SessionCreate& session) {
    QList<SessionCreate> rows = sessionCreateList.value();
    if (index < 0 || index >= rows.size())
        return;
    SessionCreate kept = session;
    kept.id = rows.at(index).id; // the server's session stays the one edited
    rows[index] = kept;
    sessionCreateList = rows;
    // The row the failure pointed at has been replaced, so its mark and message go; a failure
    // about another row stays.
    if (failedSession.value() == index) {
        failedSession = -1;
        saveFailure = QString();
    }
}

void ActiveClassController::removeSession(int index) {
    QList<SessionCreate> rows = sessionCreateList.value();
    // A row with an id exists on the server and has to go through deleteSession, so it is refused
    // here like an index out of range.
    if (index < 0 || index >= rows.size() || rows.at(index).id)
        return;
    rows.removeAt(index);
    sessionCreateList = rows;
    // The rows behind the removed one move up by one, so a remembered index could now point at the
    // wrong session.
    failedSession = -1;
}

QCoro::Task<bool> ActiveClassController::saveForm(bool editing) {
    auto self = shared_from_this();
    const int prepared = preparedRow();
    // An incomplete pending session is not copied; the empty row stays and checkForm reports it.
    // While a save runs the rows are left alone, since the call below will be turned away.
    if (prepared >= 0 && pendingSession.value().complete() && !m_saving.running()) {
        QList<SessionCreate> rows = sessionCreateList.value();
        rows[prepared] = pendingSession.value();
        sessionCreateList = rows;
    }
    auto saving = editing ? updateActiveClass() : createActiveClass();
    const bool saved = co_await saving;
    co_return saved;
}

active_class::FormValues ActiveClassController::formValues() const {
    return {nameController.value(), priceController.value(), courseId.value(), lectureIds.value(),
            sessionCreateList.value()};
}

bool ActiveClassController::checkForm(bool update) {
    // Sets the row and the message together and returns false, so each check can end with one
    // return; without a row the failure belongs to the form as a whole.
    const auto say = [this](const QString& why, int row = -1) {
        failedSession = row;
        saveFailure = why;
        return false;
    };
    // The checks stop at the first problem, so one message is shown at a time, in the order
    // course, name, price, sessions.
    if (const auto wrong = Validator::validateValue(Translation::translate(QStringLiteral("Course")),
                                                    courseNameController.value()))
        return say(*wrong);
    if (const auto wrong = Validator::validateValue(Translation::translate(QStringLiteral("courses Name")),
                                                    nameController.value()))
        return say(*wrong);
    if (const auto wrong = Validator::validateprice(priceController.value()))
        return say(*wrong);
    const QList<SessionCreate> rows = sessionCreateList.value();
    if (rows.isEmpty())
        return say(Translation::translate(QStringLiteral("Session field is required")));
    if (const std::optional<int> row = active_class::unsendableSession(rows, update)) {
        // On create, a row without a room is told to choose one even if its times are missing too.
        // On update a missing room is not what stopped the row, so the message asks for the time.
        const bool noRoom = rows.at(*row).roomId == 0 && !update;
        return say(Translation::translate(noRoom ? QStringLiteral("Choose the room of this session")
                                                 : QStringLiteral("Choose the time of this session")),
                   *row);
    }
    failedSession = -1;
    saveFailure = QString();
    return true;
}

// The path and fields are taken by value, because a coroutine's reference parameters could dangle
// once it is suspended.
QCoro::Task<bool> ActiveClassController::send(QString path, QList<std::pair<QString, QString>> fields) {
    auto self = shared_from_this();
    engine::showBusy();
    // Tied to the scope, so the overlay is hidden on each way out, including the early return
    // below.
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto request = RequestSender::outcomeOf(network.postListwithtoken(std::move(path), std::move(fields)));
    const RequestSender::Outcome outcome = co_await request;
    if (!outcome.failure.isEmpty()) {
        saveFailure = outcome.failure;
        co_return false;
    }
    // A refused reply without a failure text gives false too, and saveFailure then keeps the empty
    // text checkForm left.
    co_return outcome.reply&& succeeded(outcome.reply);
}

QCoro::Task<> ActiveClassController::refreshTeacherHome() {
    auto self = shared_from_this();
    // Without a registered home controller there are no lists on show to refresh, and the class
    // change counts as done.
    if (!engine::registry().isRegistered<HomeTeacherController>())
        co_return;
    const std::shared_ptr<HomeTeacherController> home = engine::registry().find<HomeTeacherController>();
    // The class went through: a home that cannot be read now shows its own state.
    try {
        auto classes = home->getActiveCourses(0);
        co_await classes;
        auto reload = home->getHome();
        co_await reload;
    } catch (const std::exception& error) {
        qInfo().noquote() << "the teacher home after a class change:" << error.what();
    }
}

namespace {

// The form closes once its class went through; a page opened over it since stays.
void closeForm() {
    engine::Navigator& navigator = engine::navigator();
    if (navigator.currentRoute() == RouteName::newActiveCourse)
        navigator.back();
}

} // namespace

QCoro::Task<bool> ActiveClassController::createActiveClass() {
    auto self = shared_from_this();
    // The guard is held until the coroutine ends, so a second save is also turned away while the
    // teacher's home reloads.
    auto flight = m_saving.enter();
    if (!flight)
        co_return false;
    // Has to come before createFields, which writes an empty text for a missing day or time
    // instead of failing.
    if (!checkForm(false))
        co_return false;
    auto sending =
        send(QStringLiteral("teacher/active_classes/create"), active_class::createFields(formValues()));
    const bool took = co_await sending;
    if (!took)
        co_return false;
    auto refreshing = refreshTeacherHome();
    co_await refreshing;
    closeForm();
    co_return true;
}

QCoro::Task<bool> ActiveClassController::updateActiveClass() {
    auto self = shared_from_this();
    auto flight = m_saving.enter();
    if (!flight)
        co_return false;
    // Copied before the first wait, so the request and the reload below concern the same class
    // even if other details are loaded meanwhile.
    const std::optional<qint64> classId = activeClassDetails.value().id;
    if (!classId) {
        saveFailure = QStringLiteral("Something went wrong");
        co_return false;
    }
    if (!checkForm(true))
        co_return false;
    auto sending = send(QStringLiteral("teacher/active_classes/update"),
                        active_class::updateFields(*classId, formValues()));
    const bool took = co_await sending;
    if (!took)
        co_return false;
    auto refreshing = refreshTeacherHome();
    co_await refreshing;
    closeForm();
    // The details page under the form shows the class as the server now holds it.
    auto reload = getActiveClassDetailst(*classId);
    // The result is ignored: the server took the update, so a failed reload still reports true and
    // shows in detailsLoad.
    co_await reload;
    co_return true;
}

QCoro::Task<bool> ActiveClassController::deleteSession(qint64 sessionId) {
    auto self = shared_from_this();
    // Keyed by session: a second delete of the same session is turned away while another session
    // can be deleted alongside it.
    auto flight = m_deleting.enter(QString::number(sessionId));
    if (!flight)
        co_return false;
    deleteFailure = QString();
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto request = RequestSender::outcomeOf(network.getwithTokenOnce(
        QStringLiteral("teacher/active_classes/session/delete?session_id=") + QString::number(sessionId)));
    const RequestSender::Outcome outcome = co_await request;
    if (!outcome.failure.isEmpty())
        deleteFailure = outcome.failure;
    if (!outcome.reply || !succeeded(outcome.reply))
        co_return false;
    // Read after the wait, so edits made to other rows during the request are kept.
    QList<SessionCreate> rows = sessionCreateList.value();
    // A row without an id never equals a number, so sessions not yet saved stay in the form.
    rows.removeIf([sessionId](const SessionCreate& row) { return row.id == sessionId; });
    sessionCreateList = rows;
    ActiveClassDetailsModel details = activeClassDetails.value();
    // The loaded details hold their own copy of the sessions, so the deleted one is taken out
    // there as well.
    details.sessions.removeIf([sessionId](const auto& session) { return session.id == sessionId; });
    activeClassDetails = details;
    co_return true;
}

void ActiveClassController::updateDate() {
    SessionCreate pending;
    const QDateTime now = QDateTime::currentDateTime();
    // At 14:52 the session is proposed from 14:45 to 16:45. The end is counted from the rounded
    // start, which keeps the length at two hours.
    const QDateTime start = active_class::roundDown(now);
    pending.date = now.date();
    pending.from = start.time();
    pending.to = start.addSecs(2 * 3600).time();
    pendingSession = pending;
}

void ActiveClassController::ResetlastSession() {
    QList<SessionCreate> rows = sessionCreateList.value();
    // The form keeps at least one row, so a single row is not removed.
    if (rows.size() < 2)
        return;
    rows.removeLast();
    sessionCreateList = rows;
}

void ActiveClassController::chooseLectures(const QList<active_class::LectureChoice>& chosen) {
    // Text and ids come from one summary, so the names shown match the ids sent.
    const active_class::LectureSummary summary = active_class::lectureSummary(chosen);
    lecturesText = summary.text;
    lectureIds = summary.ids;
}

void ActiveClassController::chooseCourse(qint64 id, const QString& name) {
    // Another course comes with its own lectures.
    if (id != courseId.value())
        chooseLectures({});
    courseId = id;
    courseNameController = name;
}

std::optional<models::active_class_lists::Course> ActiveClassController::chosenCourse() const {
    // Searches the loaded lists and returns a copy; before they arrive, or for a course they do
    // not hold, the result is empty.
    for (const auto& course : activeClassLists.value().courses)
        if (course.id == courseId.value())
            return course;
    return std::nullopt;
}

std::optional<models::active_class_lists::Room> ActiveClassController::roomOf(qint64 id) const {
    for (const auto& room : activeClassLists.value().rooms)
        if (room.id == id)
            return room;
    return std::nullopt;
}
