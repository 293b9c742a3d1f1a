#pragma once

#include "engine/registry/controller.h"
#include "models/teacherModels/categories.h"

#include <QList>
#include <QProperty>
#include <QString>

// The course form's choices of institute and specialty: the institutes loaded for the form, and
// what the teacher picked (a name as the fields show it and its id, 0 for none).
class NewCourseController : public engine::Controller {
    Q_OBJECT

public:
    NewCourseController();
    ~NewCourseController() override;

    QProperty<QList<models::categories::Categories>> categoryList;
    QProperty<QString> instituteField;
    QProperty<QString> specialtyField;
    QProperty<qint64> chosenInstituteId{0};
    QProperty<qint64> chosenSpecialtyId{0};
};
