#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "engine/async/load_step.h"
#include "models/teacherModels/notification_teacher.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <utility>

namespace notification_center {

// The target groups, in the order of the page's rows and of the request body.
enum class Group { Course = 0, SubCourse, Lecture, Student };
inline constexpr std::array<Group, 4> groups{Group::Course, Group::SubCourse, Group::Lecture, Group::Student};

// One recipient a picker offers: its id and the name that both its row and the summary show.
struct Recipient {
    qint64 id = 0;
    QString name;
};

// The chosen ids of each group, in the order of the choice.
struct Chosen {
    QList<qint64> courseIds;
    QList<qint64> subCourseIds;
    QList<qint64> classIds;
    QList<qint64> studentIds;

    bool isEmpty() const {
        return courseIds.isEmpty() && subCourseIds.isEmpty() && classIds.isEmpty() && studentIds.isEmpty();
    }
};

// The form fields of a notification: "title", "body", then each group's ids numbered from 0.
QList<std::pair<QString, QString>> bodyOf(const QString& title, const QString& body, const Chosen& chosen);

// The recipients of `group` in the loaded lists; a student is named by first and last name.
QList<Recipient> recipientsOf(const models::notification_teacher::NotificationTeacher& lists, Group group);

// A picker's text: the placeholder while nothing is chosen, a long summary cut at 35 characters.
QString pickerText(const QString& summary, const QString& placeholder);

} // namespace notification_center

// The teacher's notification centre: the recipients the server offers, the groups ticked with the
// ids chosen in each and their summaries, the title and body, and the two requests (the lists and
// the send). The operations never throw for a transport failure: they return false and leave why
// in the load state or in `sendFailure`.
class NotificationTeacherController : public SendingController {
    Q_OBJECT

public:
    using Group = notification_center::Group;

    NotificationTeacherController();
    ~NotificationTeacherController() override;

    QProperty<bool> courseChecked{false};
    QProperty<bool> subCourseChecked{false};
    QProperty<bool> lectureChecked{false};
    QProperty<bool> studentChecked{false};
    QProperty<QString> titleController;
    QProperty<QString> bodyController;
    QProperty<models::notification_teacher::NotificationTeacher> notificationTeacher;
    engine::LoadStep listsLoad{engine::LoadState::loading()};
    QProperty<QList<qint64>> courseIds;
    QProperty<QList<qint64>> subCourseIds;
    QProperty<QList<qint64>> classIds;
    QProperty<QList<qint64>> studentIds;
    QProperty<QString> courseNames;
    QProperty<QString> subCourseNames;
    QProperty<QString> lectureNames;
    QProperty<QString> studentNames;
    // Why the last send did not go (no recipient, a lost connection); empty after one that went,
    // and for a refusal, whose message the client shows already.
    QProperty<QString> sendFailure;

    QProperty<bool>& checked(Group group);
    QProperty<QList<qint64>>& ids(Group group);
    QProperty<QString>& names(Group group);

    // Ticks or unticks a group; unticking forgets its choice, summary and ids alike.
    void setChecked(Group group, bool on);
    // The confirmed choice of a group's picker, in order: its summary and its ids.
    void choose(Group group, const QList<notification_center::Recipient>& chosen);
    notification_center::Chosen chosen() const;

    [[nodiscard]] QCoro::Task<bool> getNotificationsList();
    // Sends the notification once a title, a body and at least one recipient are there; true when
    // the server took it (the page then closes). Nothing goes while one runs.
    [[nodiscard]] QCoro::Task<bool> createnotifications();

private:
    engine::InFlight m_sending;
};
