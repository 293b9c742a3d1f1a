#pragma once

#include "engine/registry/controller.h"
#include "models/all_courses.h"
#include "models/home.h"

#include <QList>
#include <QProperty>

// The student's course content: course lists, packages and the course, term and lecture pages.
class CourseController : public engine::Controller {
    Q_OBJECT

public:
    CourseController();
    ~CourseController() override;

    // The course page shows its placeholder while this is true.
    QProperty<bool> courseDetailsLoading{true};
    QProperty<bool> courseListLoading{true};
    QProperty<bool> loadingMore{false};
    QProperty<bool> hasMorePackages{true};
    QProperty<models::all_courses::AllCourses> allCourses;
    QProperty<QList<models::home::Package>> packages;
    // The tab of the course page (three tabs).
    QProperty<int> tabIndex{0};
    static constexpr int tabCount = 3;

protected:
    void onInit() override;
};
