#include "widgets/cards/teacher_box.h"

TeacherBox::TeacherBox(models::teachers::Teachers teacher, bool fromHome, QString prePage,
                       std::function<void()> onReturn, QWidget* parent)
    : QFrame(parent)
    , m_teacher(std::move(teacher))
    , m_fromHome(fromHome)
    , m_prePage(std::move(prePage))
    , m_onReturn(std::move(onReturn)) {
    setObjectName(QStringLiteral("TeacherBox"));
}

TeacherBox::~TeacherBox() = default;
