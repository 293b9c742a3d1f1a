#pragma once

#include "engine/navigation/navigator.h"
#include "models/teacherModels/lectures.h"
#include "models/teacherModels/sub_courses.h"

#include <QSize>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;
struct CoursePageRequest;
struct AddOnBasketRequest;
namespace models::course_details {
struct SubCourse;
}
namespace models::sub_course_details {
struct SubCourse;
}
namespace models::home {
struct Storys;
}
namespace models::lecture_details {
struct LectureDetailsModel;
}
namespace models {
struct Quizze;
}
struct TeacherItemSettingsRequest;
struct EquationPlace;

// The pages, views and controllers of other areas that views open or call: the one place where an
// area reaches another's page or sheet. installAppWiring sets them once; one left unset does
// nothing, so that a view can be shown alone (tests, screenshots) before those areas exist.
struct KitPages {
    // The course page (`CourseDetails`) as a course card opens it; the card pushes it as
    // "/CourseDetails" with the course binding and the course id as the route argument.
    std::function<QWidget*(const CoursePageRequest&)> courseDetails;
    // The course page for `courseId` with a sub-course and a class (-1: none), as the search rows,
    // the home's subscriptions and the story dialog open it.
    std::function<void(qint64 courseId, qint64 subCourseId, qint64 classId)> openCourseDetails;
    // The add-on chooser (`AddationBasket`); the card shows it as a dialog that a click outside
    // closes.
    std::function<QWidget*(const AddOnBasketRequest&)> addOnBasket;
    // The attendance chooser of a course page's term (`AttendensBasket`), shown as a dialog;
    // `onAdded` runs after the add.
    std::function<QWidget*(const models::course_details::SubCourse& sub, std::function<void()> onAdded)>
        attendanceBasket;
    // The same chooser for the term that the term page shows.
    std::function<QWidget*(const models::sub_course_details::SubCourse& subDet,
                           std::function<void()> onAdded)>
        termPageAttendanceBasket;
    // The search bar that the home's search strip holds.
    std::function<QWidget*()> searchBar;
    // Loads the courses locked with `courseId` and shows their sheet, under the busy overlay.
    std::function<QCoro::Task<>(qint64 courseId)> lockedCourses;
    // The binding of "/Search" and "/SearchAdv": registers the subscriptions and cart controllers.
    engine::Binding searchBinding;
    // Sends the stop report of a story; true when the server answered it, taken or refused.
    std::function<QCoro::Task<bool>(qint64 storyId)> reportStoryStopped;
    // The teacher's details pages that the teacher's search rows open, each for the item's id.
    std::function<void(qint64 courseId)> openTeacherCourse;
    std::function<void(qint64 subCourseId)> openTeacherSubCourse;
    std::function<void(qint64 lectureId)> openTeacherLecture;
    // The notifications history as a new page with the notification binding; `isTeacher` is
    // handed on to its app bar.
    std::function<QCoro::Task<QVariant>(bool isTeacher)> pushNotifications;
    // The teacher's conversation list of the current lecture, with its binding.
    std::function<QCoro::Task<QVariant>()> pushChatPage;
    // The student see-all page of a section, with the course binding.
    std::function<QCoro::Task<QVariant>(QString title, std::optional<bool> isCourse, bool isPackages)>
        pushSeeAll;
    // The teacher's see-all page, with the binding of the teacher home controller.
    std::function<QCoro::Task<QVariant>(QString title, bool isCourseActive)> pushSeeAllTeacher;
    // The teacher's story viewer on that very story of the teacher home's list.
    std::function<void(const models::home::Storys& story)> openTeacherStory;
    // The contact page and the settings page, in their teacher-drawer form when the flag is set.
    std::function<void(bool fromTeacherDrawer)> openContactUs;
    std::function<void(bool fromTeacherDrawer)> openSettings;
    // The teacher's page from a teacher card; `prePage` names the page it came from (empty from home).
    std::function<QCoro::Task<QVariant>(QString name, QString prePage, qint64 id)> pushTeacherDetails;
    // Clears the billing pay-all mark and its selected total (the due-instalment page's back).
    std::function<void()> resetBillingSelection;
    // From a quiz question back to its lecture: sets the current lecture, replaces the page with the
    // lecture page and marks the course controller as loading.
    std::function<void()> backFromQuiz;
    // Empties the category tree that the home controller holds.
    std::function<void()> clearCategoryTree;
    // Registers CourseController lazily (the course binding).
    engine::Binding courseBinding;
    // Ends the process; by default the event loop is left with `code`.
    std::function<void(int code)> endProcess;
    // The teacher's current-courses page (reordering), for a window of that size.
    std::function<void(QSize windowSize)> openCurrentCourses;
    // The item settings sheet of a teacher's course or active class.
    std::function<void(const TeacherItemSettingsRequest&)> teacherItemSettings;
    // The student's conversation with the instructor of a lecture (`ChatMessages` with its
    // binding), titled with the lecture's name.
    std::function<void(qint64 lectureId, QString title)> openLectureChat;
    // The teacher's side of one student's conversation about a lecture.
    std::function<void(qint64 lectureId, qint64 studentId, QString title)> openTeacherChat;
    // Opens a bought quiz of the lecture (`QuizzeController::openQuiz`): a finished one on its score,
    // any other at the question the server holds as current.
    std::function<void(const models::lecture_details::LectureDetailsModel& lecture,
                       const models::Quizze& quiz)>
        startQuiz;
    // The store purchase page for the cart's first item, named `displayName` (while the server is
    // not live, in place of the checkout).
    std::function<void(const QString& displayName)> storePurchase;
    // The content of the checkout's friends-coupon dialog: start a new friends coupon or join one.
    std::function<QWidget*()> typesFriendCoupon;
    // The add-element sheet of a lecture (kind 1 video, 2 note, 3 other file) and the edit sheet of
    // one of its elements.
    std::function<void(int kind, qint64 lectureId)> attachElementSheet;
    std::function<void(int kind, qint64 lectureId, qint64 elementId)> updateElementSheet;
    // The quiz editor: a new quiz, or the quiz `quizzId` in edit mode.
    std::function<void(std::optional<qint64> quizzId)> openQuizEditor;
    // The term form, new (no record) or editing `subCourse` at position `i`, for the course named.
    std::function<void(QString courseName, qint64 courseId,
                       std::optional<models::sub_courses::SubCourses> subCourse, std::optional<int> i)>
        openSubCourseForm;
    // The lecture form, new (no record) or editing `lecture`, for the term named.
    std::function<void(QString courseName, QString subCourseName, qint64 subCourseId,
                       std::optional<models::lectures::Lectures> lecture)>
        openLectureForm;
    // The subscribers page of a course ("Course"), term ("SubCourse") or lecture ("ClassCourse").
    std::function<void(QString type, qint64 id, QString title)> openTeacherSubscribers;
    // The equation sheet (`InsertQuestionMath`) over the current page for one equation place of the
    // quiz editor; `onClosed` runs however it closes.
    std::function<void(const EquationPlace& place, std::function<void()> onClosed)> insertQuestionMath;
};

KitPages& kitPages();
