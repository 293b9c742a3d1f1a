#include "widgets/cards/course_widget.h"

CourseWidget::CourseWidget(models::home::Course data, bool isLocked, bool isBlocked, CourseCardPlace place,
                           std::function<void()> onChanged, QWidget* parent)
    : QFrame(parent)
    , m_data(std::move(data))
    , m_isLocked(isLocked)
    , m_isBlocked(isBlocked)
    , m_place(place)
    , m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("CourseWidget"));
}

CourseWidget::~CourseWidget() = default;
