#pragma once

#include "engine/registry/controller.h"

#include <QProperty>

// The teacher's course lists and detail pages.
class CourseTeacherController : public engine::Controller {
    Q_OBJECT

public:
    CourseTeacherController();
    ~CourseTeacherController() override;

    // The course, sub-course and lecture details pages show their placeholder while this is true;
    // rows that open one of them set it right after the push.
    QProperty<bool> isLoading{true};
};
