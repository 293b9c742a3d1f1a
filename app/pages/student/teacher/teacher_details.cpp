#include "pages/student/teacher/teacher_details.h"

TeacherDetails::TeacherDetails(QString name, QString prePage, qint64 id, QWidget* parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_prePage(std::move(prePage))
    , m_id(id) {
    setObjectName(QStringLiteral("TeacherDetails"));
}

TeacherDetails::~TeacherDetails() = default;
