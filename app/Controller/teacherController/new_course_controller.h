#pragma once

#include "Controller/form_key.h"
#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "models/teacherModels/categories.h"
#include "models/teacherModels/courses.h"
#include "models/teacherModels/lectures.h"
#include "models/teacherModels/sub_courses.h"

#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class HomeTeacherController;

// The state of the teacher's course, term and lecture forms: one instance serves whichever form is
// open, and each form clears or fills the fields it uses when it opens. The text fields are the
// texts the form's fields show; the pages keep them in step both ways.
class NewCourseController : public SendingController {
    Q_OBJECT

public:
    // Takes the registered HomeTeacherController, whose course list a course update reloads.
    NewCourseController();
    ~NewCourseController() override;

    QProperty<bool> isLoading{true};
    QProperty<bool> hasAttendance{false};
    // Term dates as sent: the date followed by " 00:00:00".
    std::optional<QString> starDateFormat;
    std::optional<QString> endDateFormat;
    // The institutes open to the teacher, each with its specialties, in reply order.
    QProperty<QList<models::categories::Categories>> categories;
    // The term and the lecture the last create or update gave back.
    QProperty<models::sub_courses::SubCourses> subCourse;
    QProperty<models::lectures::Lectures> lecture;
    // The term form's "is service".
    QProperty<bool> isChecked{false};
    std::weak_ptr<HomeTeacherController> homeTeacherController;

    QProperty<QString> attendancePriceController;
    QProperty<QString> nameEnController;
    QProperty<QString> nameArController;
    QProperty<QString> priceController;
    QProperty<QString> priceAfterDiscountController;
    QProperty<QString> whatsappLinkController;
    QProperty<QString> instituteController;
    QProperty<QString> specialtyController;
    // Descriptions as HTML.
    QProperty<QString> descriptionEnController;
    QProperty<QString> descriptionArController;
    QProperty<QString> subNameEnController;
    QProperty<QString> subNameArController;
    // Term dates as shown: year/month/day.
    QProperty<QString> startDateController;
    QProperty<QString> endDateController;
    FormKey courseFormKey;
    FormKey subCourseFormKey;
    FormKey lectureFormKey;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QProperty<qint64> secondCategoryId{0};
    QProperty<qint64> thirdCategoryId{0};
    // A server address (holds "http") or a local path picked on this machine; empty for none.
    QProperty<QString> image;
    QProperty<QString> intro;

    // Course form.
    // The institutes and majors the teacher may choose; none after a refusal. False when no answer
    // came (the connection failed), which it does not raise.
    [[nodiscard]] QCoro::Task<bool> getCategories(bool isNew, std::optional<qint64> id = {});
    void clearCourseData();
    void fillCourseData(const models::courses::Courses& course);
    bool newCourseValidate() const;
    [[nodiscard]] QCoro::Task<std::optional<QString>> uploadImage();
    // A video of a lecture's kinds (MOV, MP4, MPEG, MPG, AVI); another is refused in a snack bar.
    [[nodiscard]] QCoro::Task<std::optional<QString>> uploadIntro();
    // Sends the course update of `courseId`; no id sends the same form as a new course.
    [[nodiscard]] QCoro::Task<> editCourse(std::optional<qint64> courseId);

    // Term form.
    void fillSubCourseData(const models::sub_courses::SubCourses& record);
    [[nodiscard]] QCoro::Task<> createSubCourse(qint64 courseId);
    [[nodiscard]] QCoro::Task<> editSubCourse(qint64 subCourseId);

    // Lecture form.
    void fillLectureData(const models::lectures::Lectures& record);
    [[nodiscard]] QCoro::Task<> createLecture(qint64 subCourseId);
    [[nodiscard]] QCoro::Task<> editLecture(qint64 lectureId);

    // Raised while a save of the course, term or lecture form is on its way: a second press sends
    // nothing.
    engine::InFlight saving;

private:
    // The lecture form's create or update, the lecture's or term's id under `idKey`: the record the
    // server gave back, none when nothing was saved.
    [[nodiscard]] QCoro::Task<std::optional<models::lectures::Lectures>>
    sendLecture(QString path, QString idKey, qint64 id);
};
