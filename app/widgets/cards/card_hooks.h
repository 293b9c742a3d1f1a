#pragma once

#include "models/home.h"

#include <QtGlobal>

#include <functional>

class QWidget;

// Where a course card stands; each hosting page sets exactly one.
struct CourseCardPlace {
    bool fromHome = false;
    bool fromFav = false;
    bool fromTeach = false;
    bool fromSeeAll = false;
};

// Views of other areas that the catalogue cards open. Each is empty until its area sets it; an
// empty one opens nothing.
namespace card_hooks {

// The course page as a card opens it.
struct CoursePage {
    qint64 courseId = 0;
    // The hosting page's redraw, run by the course page after a cart or favourite change.
    std::function<void()> onChanged;
    bool fromSeeAll = false;
    int subCourseId = -1;
    int classId = -1;
};
// Builds the course page (`CourseDetails`); the card pushes it as "/CourseDetails" with the
// course binding and the course id as the route argument.
std::function<QWidget*(const CoursePage&)>& courseDetails();

// The add-on chooser as the course card opens it.
struct AddOnBasket {
    // The course with every add-on unticked.
    models::home::Course course;
    CourseCardPlace place;
    // The chooser stands on the course page.
    bool fromdet = false;
    std::function<void()> onChanged;
};
// Builds the add-on chooser (`AddationBasket`); the card shows it as a dialog that a click outside
// closes.
std::function<QWidget*(const AddOnBasket&)>& addationBasket();

} // namespace card_hooks
