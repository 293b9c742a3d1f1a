#pragma once

#include "models/course_details.h"
#include "widgets/tap_frame.h"

#include <QCoro/QCoroTask>

#include <functional>

class IconButton;

// The card of one service of a course under the course page's "Services" heading, with its help
// text and its own cart toggle. The service with id 0 is the course's attendance offer: it goes to
// the cart by its course's id as an attendance.
class AddOnsCourseWidget : public TapFrame {
    Q_OBJECT

public:
    AddOnsCourseWidget(models::course_details::SubCourse service, std::function<void()> onChanged,
                       bool isLastCollapsed, QWidget* parent = nullptr);

    const models::course_details::SubCourse& service() const { return m_service; }
    IconButton* cartToggle() const { return m_toggle; }
    IconButton* helpButton() const { return m_help; }
    // The text the help icon shows.
    QString helpText() const;
    [[nodiscard]] QCoro::Task<> cartTap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    models::course_details::SubCourse m_service;
    std::function<void()> m_onChanged;
    bool m_lastCollapsed;
    IconButton* m_toggle = nullptr;
    IconButton* m_help = nullptr;
    bool m_running = false;
};
