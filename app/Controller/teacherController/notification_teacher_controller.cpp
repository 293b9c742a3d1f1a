/*
 * Keeps the teacher's choice of recipients in four groups and sends them a notification. Rows
 * drawn by recipientsOf from the loaded lists come back through choose, which writes a group's ids
 * and summary together, while setChecked empties both when the group is unticked. A send takes the
 * ids through chosen, has bodyOf flatten them into form fields and posts those. The accessors
 * checked, ids and names map a group to its property, so the other methods need no switch of their
 * own.
 */
#include "Controller/teacherController/notification_teacher_controller.h"

#include "Controller/record_load.h"
#include "constants/route_names.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/envelope.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;
using models::notification_teacher::NotificationTeacher;

namespace notification_center {

namespace {

// Ids 7 and 9 under "course_ids" become "course_ids[0]" = "7" and "course_ids[1]" = "9". An empty
// list adds no field, so a group without a choice leaves no trace in the body.
void appendIds(QList<std::pair<QString, QString>>& fields, const QString& name, const QList<qint64>& ids) {
    for (qsizetype i = 0; i < ids.size(); ++i)
        fields.append({name + u'[' + QString::number(i) + u']', QString::number(ids.at(i))});
}

// Works for any row type with an optional-like id and a translatable name. A row without an id is
// dropped, since a choice is sent by id alone.
template <class Row> void appendNamed(QList<Recipient>& out, const QList<Row>& rows) {
    for (const Row& row : rows)
        if (row.id)
            out.append({*row.id, row.name.translated()});
}

} // namespace

QList<std::pair<QString, QString>> bodyOf(const QString& title, const QString& body, const Chosen& chosen) {
    QList<std::pair<QString, QString>> fields{{QStringLiteral("title"), title},
                                              {QStringLiteral("body"), body}};
    appendIds(fields, QStringLiteral("course_ids"), chosen.courseIds);
    appendIds(fields, QStringLiteral("sub_course_ids"), chosen.subCourseIds);
    appendIds(fields, QStringLiteral("class_ids"), chosen.classIds);
    appendIds(fields, QStringLiteral("student_ids"), chosen.studentIds);
    return fields;
}

QList<Recipient> recipientsOf(const NotificationTeacher& lists, Group group) {
    QList<Recipient> out;
    switch (group) {
    case Group::Course:
        appendNamed(out, lists.courses);
        break;
    case Group::SubCourse:
        appendNamed(out, lists.subCourses);
        break;
    case Group::Lecture:
        appendNamed(out, lists.classes);
        break;
    case Group::Student:
        // Students carry a first and a last name instead of one translated name, so appendNamed
        // does not fit; rows without an id are dropped here too.
        for (const auto& student : lists.students)
            if (student.id)
                out.append({*student.id, student.firstName.value_or(QString()) + u' ' +
                                             student.lastName.value_or(QString())});
        break;
    }
    return out;
}

QString pickerText(const QString& summary, const QString& placeholder) {
    if (summary.isEmpty())
        return placeholder;
    // A summary of 35 characters is shown whole; one of 36 becomes its first 35 and "...", 38 in
    // all.
    return summary.size() <= 35 ? summary : summary.left(35) + QStringLiteral("...");
}

} // namespace notification_center

NotificationTeacherController::NotificationTeacherController() = default;
NotificationTeacherController::~NotificationTeacherController() = default;

// Returns the property itself, so callers can write through it. The student case breaks to the
// last return, which gives every path a result while the switch still names each group.
QProperty<bool>& NotificationTeacherController::checked(Group group) {
    switch (group) {
    case Group::Course:
        return courseChecked;
    case Group::SubCourse:
        return subCourseChecked;
    case Group::Lecture:
        return lectureChecked;
    case Group::Student:
        break;
    }
    return studentChecked;
}

QProperty<QList<qint64>>& NotificationTeacherController::ids(Group group) {
    switch (group) {
    case Group::Course:
        return courseIds;
    case Group::SubCourse:
        return subCourseIds;
    case Group::Lecture:
        // Lectures are called classes in the lists and the request, so classIds belongs with
        // lectureChecked and lectureNames.
        return classIds;
    case Group::Student:
        break;
    }
    return studentIds;
}

QProperty<QString>& NotificationTeacherController::names(Group group) {
    switch (group) {
    case Group::Course:
        return courseNames;
    case Group::SubCourse:
        return subCourseNames;
    case Group::Lecture:
        return lectureNames;
    case Group::Student:
        break;
    }
    return studentNames;
}

void NotificationTeacherController::setChecked(Group group, bool on) {
    checked(group) = on;
    // Ticking changes the flag alone; only unticking goes on to empty the choice.
    if (on)
        return;
    // The summary goes with the ids: a group ticked again shows nothing it would not send.
    ids(group) = QList<qint64>();
    names(group) = QString();
}

// Replaces the group's earlier choice. A repeated id counts once, at its first place: 3 "A", 5
// "B", 3 "A" gives ids 3, 5 and the summary "A  /  B". An empty choice empties both, and
// pickerText then falls back to its placeholder.
void NotificationTeacherController::choose(Group group, const QList<notification_center::Recipient>& chosen) {
    QList<qint64> kept;
    QStringList shown;
    for (const notification_center::Recipient& recipient : chosen) {
        if (kept.contains(recipient.id))
            continue;
        kept.append(recipient.id);
        shown.append(recipient.name);
    }
    ids(group) = kept;
    names(group) = shown.join(QStringLiteral("  /  "));
}

// Does not look at the ticks: an unticked group counts as empty because setChecked has cleared its
// ids.
notification_center::Chosen NotificationTeacherController::chosen() const {
    return {courseIds.value(), subCourseIds.value(), classIds.value(), studentIds.value()};
}

QCoro::Task<bool> NotificationTeacherController::getNotificationsList() {
    return loadRecord(listsLoad, QStringLiteral("teacher/notifications/lists"), notificationTeacher);
}

QCoro::Task<bool> NotificationTeacherController::createnotifications() {
    auto self = shared_from_this();
    auto flight = m_sending.enter();
    if (!flight)
        co_return false;
    if (titleController.value().isEmpty() || bodyController.value().isEmpty())
        co_return false; // the page's fields say which
    // One copy is both tested and sent, so the body holds exactly the ids that passed the test.
    const notification_center::Chosen recipients = chosen();
    if (recipients.isEmpty()) {
        sendFailure = QStringLiteral("Choose at least one recipient");
        co_return false;
    }
    // Clears the reason of an earlier attempt before the new one starts.
    sendFailure = QString();
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto request = RequestSender::outcomeOf(network.postListwithtoken(
        QStringLiteral("teacher/notifications/create"),
        notification_center::bodyOf(titleController.value(), bodyController.value(), recipients)));
    const RequestSender::Outcome outcome = co_await request;
    if (!outcome.reply || !succeeded(outcome.reply)) {
        // A refusal's message is on the client's bar already.
        if (outcome.failure != envelope::refusal(outcome.reply))
            sendFailure = outcome.failure;
        co_return false;
    }
    engine::Navigator& navigator = engine::navigator();
    // The teacher may have left while the request ran; back() would then close a different page.
    if (navigator.currentRoute() == RouteName::notificationCenter)
        navigator.back();
    const QString message = envelope::messageOf(outcome.reply);
    // A success without a message closes the page with no bar.
    if (!message.isEmpty())
        engine::showSnackBar(message, false);
    co_return true;
}
