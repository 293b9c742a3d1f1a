/*
 * Backs the form in which a teacher creates or edits a course. getCategories loads the category
 * list, clearCourseData empties the form or fillCourseData copies a course into it, and editCourse
 * validates and sends it. The category list has to be in place before fillCourseData, which looks
 * up the shown names there. uploadImage and uploadIntro return the chosen path and leave storing
 * it to the caller. After a save has been sent, successfully or not, the course list of the home
 * controller is loaded again if that controller still exists.
 */
#include "Controller/teacherController/new_course_controller.h"

#include "Controller/controller_views.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "net/net_face.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "utils/upload_value.h"

#include <QDebug>

#include <exception>

using models::categories::Categories;

namespace {

// A number of the server as the form's text shows it.
QString textOf(const std::optional<models::JsonValue>& value) {
    // Text passes through unchanged, an integer 5 becomes "5" and a real 12.5 becomes "12.5". A
    // missing value or one of another kind gives an empty text.
    if (!value)
        return {};
    if (value->isText())
        return value->text();
    if (value->isInteger())
        return QString::number(value->toInteger());
    if (value->isReal())
        return QString::number(value->toReal());
    return {};
}

// A picture or video of the form: nothing to send for the server's own address (it keeps the file
// it has), the file itself for a local path.
QVariant uploadPart(const QString& value) {
    // The two results differ in type: a string for a file the server already has, a FilePart for
    // one to be uploaded. The request tells them apart by what the QVariant holds.
    if (isServerAddress(value))
        return QString();
    return QVariant::fromValue(FilePart{value, fileNameOf(value), {}});
}

// Lets one language stand in for the other: an empty English name with the Arabic name "X" sends
// "X" for both. If both are empty, the result is empty too.
QString orOther(const QString& text, const QString& other) {
    return text.isEmpty() ? other : text;
}

} // namespace

// Looks the home controller up only if it is already registered, so opening the form does not
// demand one. The link is weak and is locked again when needed; without a home controller, a save
// simply skips the reload.
NewCourseController::NewCourseController() {
    if (engine::registry().isRegistered<HomeTeacherController>())
        homeTeacherController = engine::registry().find<HomeTeacherController>();
}

NewCourseController::~NewCourseController() = default;

// False means only that the request threw. A refusal or a reply without an array returns true with
// an empty list, so true does not promise that there are categories.
QCoro::Task<bool> NewCourseController::getCategories(bool isNew, std::optional<qint64> id) {
    auto self = shared_from_this();
    // Emptied before the request, so a failed load does not leave the categories of an earlier
    // course on show.
    categories = QList<Categories>();
    // The course id is sent only for an existing course: isNew false with id 12 asks with
    // course_id=12, while isNew true ignores any id.
    const QString path = isNew || !id ? QStringLiteral("teacher/current_categories")
                                      : withQuery(QStringLiteral("teacher/current_categories"),
                                                  {{QStringLiteral("course_id"), QString::number(*id)}});
    ApiResponse reply;
    try {
        auto request = network.getwithToken(path);
        reply = co_await request;
    } catch (const std::exception& error) {
        // No answer: the REST client has shown why.
        qInfo().noquote() << "the teacher's categories did not load:" << error.what();
        co_return false;
    }
    if (!reply || !envelope::succeeded(reply))
        co_return true; // the REST client has shown why
    const models::JsonValue& data = envelope::dataOf(reply);
    if (!data.isArray())
        co_return true;
    QList<Categories> read;
    for (const models::JsonValue& row : data.array())
        read.append(Categories::fromJson(row));
    // Assigned once when all rows are read, so bindings see the complete list and not its growth.
    categories = read;
    co_return true;
}

// The loaded categories are not touched, since they come from the server and not from the course
// being edited.
void NewCourseController::clearCourseData() {
    isLoading = true;
    hasAttendance = false;
    attendancePriceController = QString();
    nameEnController = QString();
    nameArController = QString();
    descriptionArController = QString();
    descriptionEnController = QString();
    priceController = QString();
    priceAfterDiscountController = QString();
    intro = QString();
    image = QString();
    secondCategoryId = 0;
    thirdCategoryId = 0;
    instituteController = QString();
    specialtyController = QString();
    whatsappLinkController = QString();
    startDate.reset();
    endDate.reset();
    startDateController = QString();
    endDateController = QString();
    subNameEnController = QString();
    subNameArController = QString();
    isChecked = false;
}

// Fields this method does not write, such as the dates and the sub names, keep what they held, and
// so does the discount when the course carries none. A form used before therefore needs
// clearCourseData first.
void NewCourseController::fillCourseData(const models::courses::Courses& course) {
    isLoading = true;
    // A missing value compares unequal to 1 and so counts as no attendance.
    hasAttendance = course.hasAttendance == 1;
    attendancePriceController = course.attendancePrice.value_or(QString());
    nameEnController = course.name.en.value_or(QString());
    nameArController = course.name.ar.value_or(QString());
    descriptionArController = course.description.ar.value_or(QString());
    descriptionEnController = course.description.en.value_or(QString());
    priceController = course.price.value_or(QString());
    if (course.priceAfterDiscount) {
        // "0", "0.000" or anything that is no number is no discount.
        const QString discount = textOf(course.priceAfterDiscount);
        bool number = false;
        const double value = discount.toDouble(&number);
        // Keeps the server's own text instead of the parsed number: "15.500" stays "15.500", while
        // "0.000" and "abc" leave the field empty.
        priceAfterDiscountController = number && value > 0 ? discount : QString();
    }
    intro = course.introVideo.value_or(QString());
    const QList<models::cart::Media> media = course.media.value_or(QList<models::cart::Media>());
    // Only the first media entry is shown as the course picture; the rest are ignored.
    image = media.isEmpty() ? QString() : media.first().url.value_or(QString());
    secondCategoryId = course.secondCategoryId.value_or(0);
    thirdCategoryId = course.thirdCategoryId.value_or(0);
    // The ids above are set whether or not they are found here. The specialty is searched only
    // within the matching second category, so a third category listed under another one leaves its
    // name empty.
    QString institute;
    QString specialty;
    for (const Categories& entry : categories.value()) {
        if (entry.id != secondCategoryId.value())
            continue;
        institute = entry.name.translated();
        for (const Categories& third : entry.thirdCategories.value_or(QList<Categories>()))
            if (third.id == thirdCategoryId.value()) {
                specialty = third.name.translated();
                break;
            }
        break;
    }
    instituteController = institute;
    specialtyController = specialty;
    // A link that is missing or not text shows as an empty field.
    const std::optional<models::JsonValue>& link = course.whatsappLink;
    whatsappLinkController = link && link->isText() ? link->text() : QString();
}

bool NewCourseController::newCourseValidate() const {
    return courseFormKey.validate();
}

// No value means that no dialog is installed or that the teacher cancelled; the form's `image` is
// not changed here in either case.
QCoro::Task<std::optional<QString>> NewCourseController::uploadImage() {
    auto self = shared_from_this();
    const auto pick = controllerViews().pickFile;
    if (!pick)
        co_return std::nullopt;
    auto picking = pick(PickKind::Image);
    const std::optional<PickedFile> picked = co_await picking;
    if (!picked)
        co_return std::nullopt;
    co_return picked->path;
}

QCoro::Task<std::optional<QString>> NewCourseController::uploadIntro() {
    auto self = shared_from_this();
    const auto pick = controllerViews().pickFile;
    if (!pick)
        co_return std::nullopt;
    auto picking = pick(PickKind::Video);
    const std::optional<PickedFile> picked = co_await picking;
    if (!picked)
        co_return std::nullopt;
    // The dialog's filter can be typed past: the kinds of a lecture's video are checked here too.
    const std::optional<QString> refusal = ManagerInnerElementLectureController::extensionRefusal(
        QStringLiteral("video"), extensionOf(picked->path));
    if (refusal) {
        engine::showSnackBar(*refusal, true);
        co_return std::nullopt;
    }
    co_return picked->path;
}

// The guard is held until the coroutine ends, reload included, so a second press during that time
// does nothing. Validation comes before the busy overlay, so an invalid form returns without
// showing it.
QCoro::Task<> NewCourseController::editCourse(std::optional<qint64> courseId) {
    auto self = shared_from_this();
    auto flight = saving.enter();
    if (!flight)
        co_return; // the save pressed before is still on its way
    if (!newCourseValidate())
        co_return;
    engine::showBusy();
    // An exception is stored here because co_await is not allowed inside a catch block, and both
    // hideBusy and the reload must still run after a failed save.
    std::exception_ptr failure;
    try {
        // A discount that is empty or the same text as the price is sent as "0": price "20" with
        // discount "20" gives "0", with "15" it gives "15".
        const QString price = priceController.value();
        const QString discount = priceAfterDiscountController.value();
        MultipartFields form{
            // Names go without the blanks around them.
            {QStringLiteral("name_en"),
             orOther(nameEnController.value().trimmed(), nameArController.value().trimmed())},
            {QStringLiteral("name_ar"),
             orOther(nameArController.value().trimmed(), nameEnController.value().trimmed())},
            {QStringLiteral("description_en"),
             orOther(descriptionEnController.value(), descriptionArController.value())},
            {QStringLiteral("description_ar"),
             orOther(descriptionArController.value(), descriptionEnController.value())},
            {QStringLiteral("price"), price},
            {QStringLiteral("price_after_discount"),
             discount.isEmpty() || discount == price ? QStringLiteral("0") : discount},
            {QStringLiteral("intro_video"), uploadPart(intro.value())},
            {QStringLiteral("image"), uploadPart(image.value())},
            {QStringLiteral("second_category_id"), QString::number(secondCategoryId.value())},
            {QStringLiteral("third_category_id"), QString::number(thirdCategoryId.value())},
            {QStringLiteral("whatsapp_link"), whatsappLinkController.value()},
        };
        // Without an id the server makes a new course of the same form.
        if (courseId)
            form.append({QStringLiteral("course_id"), QString::number(*courseId)});
        form.append({QStringLiteral("has_attendance"),
                     hasAttendance.value() ? QStringLiteral("1") : QStringLiteral("0")});
        // An empty attendance price goes out as "0", so the field always carries some text.
        form.append({QStringLiteral("attendance_price"),
                     orOther(attendancePriceController.value(), QStringLiteral("0"))});
        auto request = network.dioPost(QStringLiteral("teacher/courses/update"), std::move(form));
        const ApiResponse reply = co_await request;
        // A refused save is no exception: the form stays open with its input, nothing is stored in
        // `failure`, and the caller sees a normal end.
        if (reply && envelope::succeeded(reply)) {
            engine::navigator().back(); // the form
        }
    } catch (...) {
        failure = std::current_exception();
    }
    engine::hideBusy();
    // The list is read again however the save went; a failure waits for that.
    if (const auto home = homeTeacherController.lock()) {
        try {
            auto reloading = home->getCourses(0);
            co_await reloading;
        } catch (const std::exception&) {
            // the list keeps what it showed; the save's own outcome is what the caller hears of
        }
    }
    // Thrown last, so the caller learns of the failed save only after the overlay is down and the
    // list has been read again.
    if (failure)
        std::rethrow_exception(failure);
}
