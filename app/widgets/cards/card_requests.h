#pragma once

#include "models/home.h"

#include <QtGlobal>

#include <functional>

// Where a course card stands; each hosting page sets exactly one.
struct CourseCardPlace {
    bool fromHome = false;
    bool fromFav = false;
    bool fromTeach = false;
    bool fromSeeAll = false;
};

// The course page as a card opens it (KitPages::courseDetails).
struct CoursePageRequest {
    qint64 courseId = 0;
    // The hosting page's redraw, run by the course page after a cart or favourite change.
    std::function<void()> onChanged;
    bool fromSeeAll = false;
    int subCourseId = -1;
    int classId = -1;
};

// The add-on chooser as the course card opens it (KitPages::addOnBasket).
struct AddOnBasketRequest {
    // The course with every add-on unticked.
    models::home::Course course;
    CourseCardPlace place;
    // The chooser stands on the course page.
    bool fromdet = false;
    std::function<void()> onChanged;
};
