#pragma once

#include "engine/registry/controller.h"
#include "models/home.h"
#include "models/teacherModels/home_teacher.h"

#include <QList>
#include <QProperty>

// The teacher dashboard: the teacher's courses, paid classes and stories.
class HomeTeacherController : public engine::Controller {
    Q_OBJECT

public:
    HomeTeacherController();
    ~HomeTeacherController() override;

    QProperty<QList<models::home::Course>> courses;
    QProperty<QList<models::home_teacher::ActiveClass>> activeClasses;
    QProperty<models::home::Storys> story;
};
