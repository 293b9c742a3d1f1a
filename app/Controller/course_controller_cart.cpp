/*
 * Keeps the cart and favourite marks on records the controller already holds in step with what the
 * user just did, without asking the server. The setters work alike: take a copy of a property's
 * record, change the copy, assign it back, because the change reaches the property and its
 * bindings only through that assignment. Some find their target by id or index, others act on
 * whatever page is currently held. Clearing differs from setting: it lowers marks that exist but
 * never creates one on a record that had none.
 */
#include "Controller/course_controller.h"

#include "constants/app_state.h"

namespace {

// Goes through the whole list and does not stop at the first match, so duplicates of an id are all
// marked. An id that is not in the list changes nothing. Unlike clearMark, this also gives a value
// to an entry whose mark was absent.
template <class Item> void setInCart(QList<Item>& items, qint64 id, int value) {
    for (Item& item : items)
        if (item.id == id)
            item.inCart = value;
}

// Out of the cart: a mark that was set goes to 0, one the record left out stays out.
void clearMark(std::optional<qint64>& mark) {
    if (mark)
        mark = 0;
}

template <class Item> void clearMarks(QList<Item>& items) {
    for (Item& item : items)
        clearMark(item.inCart);
}

// Lowers three levels for each term: its own mark, its attendance mark and the marks of its
// classes. Services are held in the same type, so clearCartMarks uses this for both lists.
void clearTerms(QList<models::course_details::SubCourse>& terms) {
    for (auto& term : terms) {
        clearMark(term.inCart);
        clearMark(term.inCartAttendance);
        clearMarks(term.classes);
    }
}

} // namespace

void CourseController::updateCourseCart(qint64 courseId) {
    setCourseInCart(courseId, 1);
}

void CourseController::setCourseInCart(qint64 courseId, int value) {
    models::all_courses::AllCourses list = allCourses.value();
    setInCart(list.courses, courseId, value);
    allCourses = list;
}

// Takes no id: the course now held is the one marked.
void CourseController::updateCourseDet() {
    models::course_details::CourseDetails course = courseDetails.value();
    course.inCart = 1;
    // The whole course includes its terms and services.
    for (auto& sub : course.subCourses)
        sub.inCart = 0;
    for (auto& service : course.services)
        service.inCart = 0;
    courseDetails = course;
}

// Touches services only, and only those whose mark is exactly 1, so an absent mark stays absent.
void CourseController::updateCourseAfterRemove() {
    models::course_details::CourseDetails course = courseDetails.value();
    for (auto& service : course.services)
        if (service.inCart == 1)
            service.inCart = 0;
    courseDetails = course;
}

// The id is looked up in both lists because the caller does not say whether it names a term or a
// service.
void CourseController::updateSubCourseCart(qint64 subCourseId, int value) {
    models::course_details::CourseDetails course = courseDetails.value();
    setInCart(course.subCourses, subCourseId, value);
    setInCart(course.services, subCourseId, value);
    courseDetails = course;
}

void CourseController::updateSubDetCart() {
    models::sub_course_details::SubCourseDetails page = subCourseDetails.value();
    page.inCart = 1;
    page.subCourse.inCart = 1;
    for (auto& lecture : page.lectures)
        lecture.inCart = 0;
    subCourseDetails = page;
}

// A held page without a sub-course id is left alone, so no attendance mark lands on an empty
// record.
void CourseController::updatsubAtt(int value) {
    models::sub_course_details::SubCourseDetails page = subCourseDetails.value();
    if (page.subCourse.id) {
        page.subCourse.inCartAttendance = value;
        subCourseDetails = page;
    }
}

// The index counts within the list that isService selects. The list is a reference into the local
// copy, so the write below reaches the course that is assigned back. An index of 2 in a list of
// two entries is out of range and changes nothing.
void CourseController::updateLecture(qint64 lectureId, int subCourseIndex, bool isService, int value) {
    models::course_details::CourseDetails course = courseDetails.value();
    QList<models::course_details::SubCourse>& list = isService ? course.services : course.subCourses;
    if (subCourseIndex >= 0 && subCourseIndex < list.size()) {
        setInCart(list[subCourseIndex].classes, lectureId, value);
        courseDetails = course;
    }
}

void CourseController::updateLectureDet(int value) {
    models::lecture_details::LectureDetailsModel page = lectureData.value();
    page.lecture.inCart = value;
    lectureData = page;
}

void CourseController::updateFav(const QString& courseId, int value) {
    bool whole = false;
    // Text that is not entirely a number, such as "12a", leaves the flag false and the list
    // untouched.
    const qint64 id = courseId.toLongLong(&whole);
    if (whole) {
        models::all_courses::AllCourses list = allCourses.value();
        // The caller's value is the new state: flipping would undo a change made twice.
        for (auto& course : list.courses)
            if (course.id == id)
                course.isFavorite = value;
        allCourses = list;
    }
}

void CourseController::setSubCoursePageInCart(qint64 subCourseId, int value) {
    models::sub_course_details::SubCourseDetails page = subCourseDetails.value();
    // The page on show may belong to another sub-course by now; only a matching one takes the
    // mark.
    if (page.subCourse.id != subCourseId)
        return;
    page.inCart = value;
    page.subCourse.inCart = value;
    subCourseDetails = page;
}

void CourseController::setCoursePageInCart(qint64 courseId, int value) {
    models::course_details::CourseDetails course = courseDetails.value();
    if (course.id != courseId)
        return;
    course.inCart = value;
    courseDetails = course;
}

void CourseController::setPackageInCart(qint64 packageId, int value) {
    QList<models::home::Package> list = packages.value();
    setInCart(list, packageId, value);
    packages = list;
}

void CourseController::setSubCourseAttendance(qint64 subCourseId, int value) {
    models::course_details::CourseDetails course = courseDetails.value();
    // Walks pointers to the two lists, so the entries of the copy itself are changed and not those
    // of temporary lists.
    for (auto* list : {&course.subCourses, &course.services})
        for (auto& sub : *list)
            if (sub.id == subCourseId)
                sub.inCartAttendance = value;
    courseDetails = course;
}

// Each of the five held records is copied, cleared and assigned on its own, so a newly held record
// with cart marks needs its own block here.
void CourseController::clearCartMarks() {
    models::all_courses::AllCourses list = allCourses.value();
    clearMarks(list.courses);
    allCourses = list;
    QList<models::home::Package> packageList = packages.value();
    clearMarks(packageList);
    packages = packageList;

    models::course_details::CourseDetails course = courseDetails.value();
    clearMark(course.inCart);
    clearTerms(course.subCourses);
    clearTerms(course.services);
    courseDetails = course;

    models::sub_course_details::SubCourseDetails page = subCourseDetails.value();
    clearMark(page.inCart);
    clearMark(page.subCourse.inCart);
    clearMark(page.subCourse.inCartAttendance);
    clearMarks(page.lectures);
    subCourseDetails = page;

    models::lecture_details::LectureDetailsModel lecture = lectureData.value();
    clearMark(lecture.lecture.inCart);
    lectureData = lecture;
}
