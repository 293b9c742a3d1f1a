/*
 * Gathers four lists of favourites, reusing the records of the home, search and course pages.
 */
#pragma once

#include "models/course_details.h"
#include "models/home.h"
#include "models/json_value.h"
#include "models/search.h"

#include <QList>

// The student's favourite courses, teachers, lectures and terms.
namespace models::favorite {

struct Favorite {
    QList<home::Course> courses;
    QList<search::Teacher> teachers;
    QList<course_details::SubCourseLecture> lecture;
    QList<course_details::SubCourse> subCourses;

    static Favorite fromJson(const JsonValue& json);
    JsonValue toJson() const;
    // Lists are compared in order, so the same favourites in another order count as different.
    friend bool operator==(const Favorite&, const Favorite&) = default;
};

} // namespace models::favorite
