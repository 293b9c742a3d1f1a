#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "engine/async/load_step.h"
#include "models/teacherModels/active_class_details_model.h"
#include "models/teacherModels/active_class_lists.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QString>
#include <QTime>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

// One session of the class form: a day, a start and an end time, a room (0: none chosen yet) and,
// for a session the server holds, its id.
struct SessionCreate {
    std::optional<QDate> date;
    std::optional<QTime> from;
    std::optional<QTime> to;
    qint64 roomId = 0;
    std::optional<qint64> id;

    // Day, start, end and room all chosen.
    bool complete() const { return date && from && to && roomId != 0; }
    bool operator==(const SessionCreate&) const = default;
};

// What the class form sends, and the rules of its two bodies.
namespace active_class {

struct FormValues {
    QString name;
    QString price;
    qint64 courseId = 0;
    QList<qint64> lectureIds;
    QList<SessionCreate> sessions;
};

// The first session a body cannot carry: on create one without its room, on update one without
// its start; none when every row can go.
std::optional<int> unsendableSession(const QList<SessionCreate>& sessions, bool update);

// The form fields of a create ("HH:mm:ss" times) or of an update of class `classId` ("HH:mm" times,
// "session[i][id]" for a session the server holds), every row of `values.sessions` numbered by its
// place; build them only once unsendableSession() found none.
QList<std::pair<QString, QString>> createFields(const FormValues& values);
QList<std::pair<QString, QString>> updateFields(qint64 classId, const FormValues& values);

// A time of day on the 12-hour clock: "12:15 PM", "12:05 AM", "2:30 PM" (AM and PM translated).
QString twelveHour(const QTime& time);
// The same of the server's "HH:mm" or "HH:mm:ss"; the text itself when it is neither.
QString twelveHour(const QString& serverTime);
// The server's "HH:mm" or "HH:mm:ss"; none for anything else.
std::optional<QTime> timeOf(const QString& serverTime);

// The quarter hour at or before `time`.
QDateTime roundDown(const QDateTime& time);

// The chosen lectures' names as the form shows them, joined by "  /  ", each lecture once (by id).
struct LectureChoice {
    qint64 id = 0;
    QString name;
};
struct LectureSummary {
    QString text;
    QList<qint64> ids;
};
LectureSummary lectureSummary(const QList<LectureChoice>& chosen);

} // namespace active_class

// The teacher's paid classes: what the class form offers (his courses with their lectures, the
// centre's rooms), one class in full for the details and members pages, the form's working state,
// and every request of a class: lists, details, create, update, session delete. The operations
// never throw for a transport failure: they return false and leave why in a load state or in
// `saveFailure`.
class ActiveClassController : public SendingController {
    Q_OBJECT

public:
    ActiveClassController();
    ~ActiveClassController() override;

    QProperty<models::active_class_details_model::ActiveClassDetailsModel> activeClassDetails;
    QProperty<models::active_class_lists::ActiveClassLists> activeClassLists;
    // The creation lists' load and the class's load, each with its failure for the page's retry.
    engine::LoadStep listsLoad{engine::LoadState::loading()};
    engine::LoadStep detailsLoad{engine::LoadState::loading()};

    // The form's fields.
    QProperty<QString> nameController;
    QProperty<QString> priceController;
    QProperty<QString> courseNameController;
    QProperty<qint64> courseId{0};
    QProperty<QString> lecturesText;
    QProperty<QList<qint64>> lectureIds;
    QProperty<QList<SessionCreate>> sessionCreateList;
    // The session the form's session block prepares, copied into the last row by the form.
    QProperty<SessionCreate> pendingSession;

    // Why the last save did not go through (a refusal's message, a lost connection, a field or a
    // session the form must show); empty after a save that went through.
    QProperty<QString> saveFailure;
    // The row of `sessionCreateList` the failure is about; -1 when it is about no row.
    QProperty<int> failedSession{-1};
    // Why the last session delete did not go through.
    QProperty<QString> deleteFailure;

    [[nodiscard]] QCoro::Task<bool> getActiveClassLists();
    // Loads the class and then fills the form from it.
    [[nodiscard]] QCoro::Task<bool> getActiveClassDetailst(qint64 classId);
    // Copies the loaded class into the form: its name, price, course, lectures and sessions.
    void fillData();
    // Starts a new form: nothing chosen, one empty session row.
    void startNewClass();
    // What the form opens with: the lists, and for an edit the class (`classId`) filling the form;
    // a new class starts empty. True when everything came.
    [[nodiscard]] QCoro::Task<bool> openForm(std::optional<qint64> classId);

    // The form's values as they stand.
    active_class::FormValues formValues() const;
    // Checks the fields and the sessions and sends the class; true when the server took it (then
    // the teacher home's lists are read again and the form closes). Nothing goes while one runs.
    [[nodiscard]] QCoro::Task<bool> createActiveClass();
    [[nodiscard]] QCoro::Task<bool> updateActiveClass();
    // Save: the pending session goes into the last row when that row is the one being prepared,
    // then the class is created (`editing` false) or updated.
    [[nodiscard]] QCoro::Task<bool> saveForm(bool editing);
    // Deletes a session the server holds; true when it went (then its row goes too). Sent once,
    // never again while it runs.
    [[nodiscard]] QCoro::Task<bool> deleteSession(qint64 sessionId);

    // The pending session afresh: today, from the quarter hour at or before now for two hours, no room.
    void updateDate();
    // Drops the last session row while more than one is left.
    void ResetlastSession();
    // "New Session": the pending session goes into the last row when that row is being prepared
    // and the pending session is complete (a new class then opens the next row); a row being
    // prepared with an incomplete session stays, and false says so; otherwise a new row starts.
    bool newSession(bool editing);
    // The session editor's Save, and the removal of a row the server does not hold yet.
    void replaceSession(int index, const SessionCreate& session);
    void removeSession(int index);
    // The row the pending session is prepared in: the last one, while it has no day yet and the
    // server does not hold it; -1 when there is none.
    int preparedRow() const;
    // A session's time as a page shows it.
    static QString getTime(const QString& time) { return active_class::twelveHour(time); }
    // The chosen lectures: the summary and ids in their order, each once.
    void chooseLectures(const QList<active_class::LectureChoice>& chosen);
    // The course chosen in the form; the lectures of another course are chosen anew.
    void chooseCourse(qint64 id, const QString& name);

    // The lists' course of `courseId`, if they hold it.
    std::optional<models::active_class_lists::Course> chosenCourse() const;
    // The lists' room of `id`, if they hold it.
    std::optional<models::active_class_lists::Room> roomOf(qint64 id) const;

private:
    // The field checks of the form; false with `saveFailure` set when one fails.
    bool checkForm(bool update);
    [[nodiscard]] QCoro::Task<bool> send(QString path, QList<std::pair<QString, QString>> fields);
    [[nodiscard]] QCoro::Task<> refreshTeacherHome();

    engine::InFlight m_saving;
    engine::InFlightKeys m_deleting;
};
