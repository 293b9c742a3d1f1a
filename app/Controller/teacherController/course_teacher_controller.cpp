#include "Controller/teacherController/course_teacher_controller.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "engine/registry/registry.h"

// Skeleton: the operations are filled in by the course tree work.

CourseTeacherController::CourseTeacherController() = default;

CourseTeacherController::~CourseTeacherController() = default;

namespace {
QList<qint64> idsOf(const TeacherCardList& list) {
    QList<qint64> ids;
    for (const TeacherDragList& drag : list)
        for (const TeacherCard& card : drag)
            if (card.id)
                ids.append(*card.id);
    return ids;
}
} // namespace

QList<qint64> CourseTeacherController::subCourseIds() const { return idsOf(contentsSubCourses.value()); }
QList<qint64> CourseTeacherController::serviceIds() const { return idsOf(contentsServices.value()); }
QList<qint64> CourseTeacherController::lectureIds() const { return idsOf(contentsLectures.value()); }
QList<qint64> CourseTeacherController::courseIds() const { return idsOf(contents.value()); }

QCoro::Task<> CourseTeacherController::currentCourseDetails(qint64) { co_return; }
QCoro::Task<> CourseTeacherController::currentSubCourseDetails(qint64) { co_return; }
QCoro::Task<> CourseTeacherController::CourseDetails(qint64) { co_return; }
QCoro::Task<> CourseTeacherController::SubCourseDetails(qint64) { co_return; }
QCoro::Task<> CourseTeacherController::lectureDetails(qint64, bool) { co_return; }
QCoro::Task<> CourseTeacherController::currentLectureDetails(qint64) { co_return; }
QCoro::Task<> CourseTeacherController::getCurrentCourses(std::optional<QSize> size) {
    screenSize = size;
    co_return;
}
QCoro::Task<> CourseTeacherController::subscribersCourseDetails(qint64) { co_return; }
QCoro::Task<> CourseTeacherController::subscribersSubCourseDetails(qint64) { co_return; }
QCoro::Task<> CourseTeacherController::subscribersLectureDetails(qint64) { co_return; }
void CourseTeacherController::updateContentSubCourses() {}
void CourseTeacherController::updateContentService() {}
void CourseTeacherController::updateContentLectures() {}
void CourseTeacherController::updateContentCurrentCourses() {}
void CourseTeacherController::onItemReorder(int, int, int, int) {}
void CourseTeacherController::onListReorder(int, int) {}
void CourseTeacherController::onItemReorderServices(int, int, int, int) {}
void CourseTeacherController::onListServices(int, int) {}
void CourseTeacherController::onItemReorderLecture(int, int, int, int) {}
void CourseTeacherController::onListReorderLecture(int, int) {}
void CourseTeacherController::onItemReorderCurrentCourses(int, int, int, int) {}
void CourseTeacherController::onListReorderCurrentCourses(int, int) {}
QCoro::Task<bool> CourseTeacherController::showOrder(QList<qint64>, QString) { co_return false; }
void CourseTeacherController::insterNewLecture(const models::lectures::Lectures&) {}
void CourseTeacherController::insterNewSubCourse(const models::sub_courses::SubCourses&, int) {}
void CourseTeacherController::updateInLecture(const QString&, qint64, const QString&, const QString&, bool) {}
QCoro::Task<> CourseTeacherController::changeStatus(qint64, QString) { co_return; }
void CourseTeacherController::toggleVisibleView() { isVisible = !isVisible.value(); }
QCoro::Task<> CourseTeacherController::deleteItem(bool, qint64, QString) { co_return; }
QCoro::Task<> CourseTeacherController::deleteActiveCourse(qint64) { co_return; }

std::shared_ptr<HomeTeacherController> CourseTeacherController::homeTeacherController() const {
    return engine::registry().find<HomeTeacherController>();
}
