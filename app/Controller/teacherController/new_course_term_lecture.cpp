// The term and lecture forms' operations of NewCourseController.
#include "Controller/keep_registered.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/new_course_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

using envelope::dataOf;
using envelope::succeeded;
using models::lectures::Lectures;
using models::sub_courses::SubCourses;

namespace {

// The route names the two form pages run under (pushed as page objects).
const QString termFormRoute = QStringLiteral("/NewSubCourse");
const QString lectureFormRoute = QStringLiteral("/NewLectureCourse");

// Fills a gap in one language from the other: an empty English text beside an Arabic "X" sends "X"
// under both keys. When both are empty the result is empty as well.
QString either(const QString& first, const QString& second) {
    return first.isEmpty() ? second : first;
}

// A name goes without the blanks around it; one of blanks alone counts as none.
QString nameSent(const QString& first, const QString& second) {
    // Trimming comes before the choice, so a name of two blanks beside "Algebra " sends "Algebra"
    // for both languages.
    return either(first.trimmed(), second.trimmed());
}

// "0" for no discount: an empty one, or one that reads as the price itself.
QString discountSent(const QString& price, const QString& discount) {
    // The two are compared as text, not as amounts: price "100" with discount "100" sends "0", and
    // discount "80" goes as typed.
    return discount.isEmpty() || discount == price ? QStringLiteral("0") : discount;
}

// Serves the attendance price, whose key is sent even when attendance is off: an empty field then
// goes as "0".
QString orZero(const QString& text) {
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// The date of a term as the server takes it; the time of day is dropped.
std::optional<QString> dateSent(const std::optional<QDateTime>& date) {
    if (!date)
        return std::nullopt;
    // 7 March 2025 at 14:30 becomes "2025-03-07 00:00:00".
    return date->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// The date must be set: it is read here without a test, so callers make that test first. Month and
// day get no leading zero: 7 March 2025 shows as "2025/3/7".
QString dateShown(const std::optional<QDateTime>& date) {
    const QDate day = date->date();
    return QStringLiteral("%1/%2/%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// A form is closed only while it is the page on top: the busy overlay lets taps through, and the
// teacher may have left it meanwhile.
bool formOnTop(const QString& route) {
    // Without this test, a back() or a replacement after the reply would act on whichever page the
    // teacher had moved to.
    return engine::navigator().currentRoute() == route;
}

// A reply the REST client did not already explain (no "success" false with its message).
void sayUnexplained(const ApiResponse& reply) {
    // A missing reply is passed over too: the bar appears only for a reply that came, did not
    // succeed and carries no refusal text.
    if (reply && !succeeded(reply) && envelope::refusal(reply).isEmpty())
        engine::showSnackBar(QStringLiteral("Something went wrong"));
}

} // namespace

// Each set date goes to two places: the date itself, from which a save builds the text it sends,
// and the year/month/day text on display. A missing name, description or price becomes an empty
// text, so none from an earlier form stays.
void NewCourseController::fillSubCourseData(const SubCourses& record) {
    startDate = record.startDate;
    endDate = record.endDate;
    descriptionEnController = record.description.en.value_or(QString());
    descriptionArController = record.description.ar.value_or(QString());
    if (record.startDate)
        startDateController = dateShown(record.startDate);
    if (record.endDate)
        endDateController = dateShown(record.endDate);
    // Only 1 counts as attendance, the same value the saves send for a ticked box.
    hasAttendance = record.hasAttendance == 1;
    attendancePriceController = record.attendancePrice.value_or(QString());
    subNameEnController = record.name.en.value_or(QString());
    subNameArController = record.name.ar.value_or(QString());
    priceController = record.price.value_or(QString());
    if (record.priceAfterDiscount) {
        bool number = false;
        const double discount = record.priceAfterDiscount->toDouble(&number);
        // A "0", which discountSent sends for no discount, comes back as an empty field, and so
        // does a text that is no number. A positive one such as "80" keeps the server's own
        // spelling.
        priceAfterDiscountController = number && discount > 0 ? *record.priceAfterDiscount : QString();
    }
    // The form's flag runs opposite to the record's: a term that is not online is shown as a
    // service.
    isChecked = record.isOnline == false;
}

// Sends the form as a new term of the course, hands the record that comes back to the registered
// CourseTeacherController, then replaces the form with the course details page.
QCoro::Task<> NewCourseController::createSubCourse(qint64 courseId) {
    // Holds the controller for the whole coroutine: its members are written after the reply, when
    // the page that started the save may be gone.
    auto self = shared_from_this();
    auto flight = saving.enter();
    if (!flight)
        co_return;
    if (!subCourseFormKey.validate())
        co_return;
    // An unset date leaves no date of an earlier form behind.
    starDateFormat = dateSent(startDate);
    endDateFormat = dateSent(endDate);
    const bool service = isChecked.value();
    const QString price = priceController.value();
    JsonBody body{
        {QStringLiteral("name_en"), nameSent(subNameEnController.value(), subNameArController.value())},
        {QStringLiteral("name_ar"), nameSent(subNameArController.value(), subNameEnController.value())},
        {QStringLiteral("price"), price},
        {QStringLiteral("price_after_discount"), discountSent(price, priceAfterDiscountController.value())},
        {QStringLiteral("course_id"), courseId},
        {QStringLiteral("description_en"),
         either(descriptionEnController.value(), descriptionArController.value())},
        {QStringLiteral("description_ar"),
         either(descriptionArController.value(), descriptionEnController.value())},
        {QStringLiteral("is_service"), service ? 1 : 0},
        {QStringLiteral("has_attendance"), hasAttendance.value() ? 1 : 0},
        {QStringLiteral("attendance_price"), orZero(attendancePriceController.value())},
    };
    // A service goes without the date keys altogether, while a term with an unset date sends an
    // empty text under its key.
    if (!service) {
        body.append({QStringLiteral("start_date"), starDateFormat.value_or(QString())});
        body.append({QStringLiteral("end_date"), endDateFormat.value_or(QString())});
    }
    engine::showBusy();
    // Runs when the coroutine's scope ends, so the overlay is lowered after a success, a refusal
    // or an exception alike.
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto request =
        network.postwithtoken(QStringLiteral("teacher/courses/create_sub_course"), std::move(body));
    const ApiResponse reply = co_await request;
    if (!reply || !succeeded(reply)) {
        sayUnexplained(reply);
        co_return; // the form stays open with everything typed
    }
    const SubCourses created = SubCourses::fromJson(dataOf(reply));
    subCourse = created;
    registerOrKeep<CourseTeacherController>()->insterNewSubCourse(created, -1);
    // The record has been handed on by now, so the new term is known even if the teacher has left
    // the form; only the navigation is skipped.
    if (!formOnTop(termFormRoute))
        co_return;
    // Set before the details page opens. The record's own course id comes first, and the id passed
    // in serves when the record has none.
    teacherCourseId = static_cast<int>(created.courseId.value_or(courseId));
    // Detached, so the save ends and lowers the overlay without waiting for the navigation's task.
    engine::detach(nullptr, engine::navigator().replaceNamed(RouteName::detailsCourse)); // the page stays
}

// Works like createSubCourse up to the reply, then reloads the course and closes the form with
// back() in the final step.
QCoro::Task<> NewCourseController::editSubCourse(qint64 subCourseId) {
    auto self = shared_from_this();
    auto flight = saving.enter();
    if (!flight)
        co_return;
    if (!subCourseFormKey.validate())
        co_return;
    starDateFormat = dateSent(startDate);
    endDateFormat = dateSent(endDate);
    const QString price = priceController.value();
    // Editing never turns a term into a service or back: no "is_service".
    JsonBody body{
        {QStringLiteral("name_en"), nameSent(subNameEnController.value(), subNameArController.value())},
        {QStringLiteral("name_ar"), nameSent(subNameArController.value(), subNameEnController.value())},
        {QStringLiteral("description_en"),
         either(descriptionEnController.value(), descriptionArController.value())},
        {QStringLiteral("description_ar"),
         either(descriptionArController.value(), descriptionEnController.value())},
        {QStringLiteral("price"), price},
        {QStringLiteral("price_after_discount"), discountSent(price, priceAfterDiscountController.value())},
        {QStringLiteral("sub_course_id"), subCourseId},
        {QStringLiteral("has_attendance"), hasAttendance.value() ? 1 : 0},
        {QStringLiteral("attendance_price"), orZero(attendancePriceController.value())},
    };
    // The dates go as a pair: if either is unset, both keys are left out, unlike in
    // createSubCourse, which sends an empty text.
    if (starDateFormat && endDateFormat) {
        body.append({QStringLiteral("start_date"), *starDateFormat});
        body.append({QStringLiteral("end_date"), *endDateFormat});
    }
    engine::showBusy();
    // Must stay declared before the final step, which refers to it: locals are destroyed in
    // reverse order, so the flag still exists when the step reads it.
    bool saved = false;
    const auto ending = engine::finalStep([&saved] {
        engine::hideBusy();
        // A refused or lost save keeps the form open with its values, for another try.
        if (saved && formOnTop(termFormRoute))
            engine::navigator().back();
    });
    auto request =
        network.postwithtoken(QStringLiteral("teacher/courses/update_sub_course"), std::move(body));
    const ApiResponse reply = co_await request;
    if (!reply || !succeeded(reply)) {
        sayUnexplained(reply);
        co_return;
    }
    const SubCourses edited = SubCourses::fromJson(dataOf(reply));
    subCourse = edited;
    // From here on the final step closes the form, even if the record names no course or a reload
    // below throws.
    saved = true;
    if (!edited.courseId)
        co_return;
    auto tree = registerOrKeep<CourseTeacherController>();
    auto current = tree->currentCourseDetails(*edited.courseId);
    // Both reloads are awaited, one after the other, before the scope ends: the overlay stays up
    // and the form stays open until the course and its terms have been read again.
    co_await current;
    auto terms = tree->CourseDetails(*edited.courseId);
    co_await terms;
}

// The lecture form uses the same name and price fields as the term form. Without this fill an edit
// would start from the texts the last form left there.
void NewCourseController::fillLectureData(const Lectures& record) {
    subNameEnController = record.name.en.value_or(QString());
    subNameArController = record.name.ar.value_or(QString());
    priceController = record.price.value_or(QString());
}

// The single path of both lecture saves, which differ only in address and id key: "sub_course_id"
// names the term to add to, "class_id" the lecture to change. An empty result stands for a second
// press, a failed validation, a missing reply or a refusal. The texts come by value because a
// coroutine can outlive its caller's temporaries.
QCoro::Task<std::optional<Lectures>> NewCourseController::sendLecture(QString path, QString idKey,
                                                                      qint64 id) {
    auto self = shared_from_this();
    auto flight = saving.enter();
    if (!flight)
        co_return std::nullopt;
    if (!lectureFormKey.validate())
        co_return std::nullopt;
    JsonBody body{
        {QStringLiteral("name_en"), nameSent(subNameEnController.value(), subNameArController.value())},
        {QStringLiteral("name_ar"), nameSent(subNameArController.value(), subNameEnController.value())},
        {QStringLiteral("price"), priceController.value()},
        {idKey, id},
    };
    engine::showBusy();
    bool saved = false;
    const auto ending = engine::finalStep([&saved] {
        engine::hideBusy();
        if (saved && formOnTop(lectureFormRoute))
            engine::navigator().back();
    });
    auto request = network.postwithtoken(path, std::move(body));
    const ApiResponse reply = co_await request;
    if (!reply || !succeeded(reply)) {
        sayUnexplained(reply);
        co_return std::nullopt;
    }
    const Lectures sent = Lectures::fromJson(dataOf(reply));
    lecture = sent;
    // Set after the record has been read and stored, so an exception before this point leaves the
    // form open.
    saved = true;
    co_return sent;
}

QCoro::Task<> NewCourseController::createLecture(qint64 subCourseId) {
    auto self = shared_from_this();
    auto sending = sendLecture(QStringLiteral("teacher/courses/create_class"),
                               QStringLiteral("sub_course_id"), subCourseId);
    // The locals of sendLecture are gone once this resumes, so its final step has already lowered
    // the overlay and, after a save, closed the form if it was on top.
    const std::optional<Lectures> created = co_await sending;
    if (created)
        registerOrKeep<CourseTeacherController>()->insterNewLecture(*created);
}

QCoro::Task<> NewCourseController::editLecture(qint64 lectureId) {
    auto self = shared_from_this();
    auto sending =
        sendLecture(QStringLiteral("teacher/courses/update_class"), QStringLiteral("class_id"), lectureId);
    const std::optional<Lectures> edited = co_await sending;
    // The term's lectures are read again once the form has gone.
    if (edited && edited->subCourseId) {
        auto tree = registerOrKeep<CourseTeacherController>();
        // Not awaited, unlike the reloads in editSubCourse: the edit is finished whether or not
        // the lectures have arrived.
        engine::detach(tree.get(), tree->SubCourseDetails(*edited->subCourseId));
    }
}
