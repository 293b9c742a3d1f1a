#pragma once

#include "models/course_details.h"
#include "widgets/tap_frame.h"

#include <QCoro/QCoroTask>

#include <functional>

class IconButton;

// The card of one term of a course on the course page: name, lock, price or state and lecture
// count, and the term's own cart toggle through HomeController's cart operations. Opening its
// lecture list belongs to the page; the card only joins it (square bottom corners, no margin).
class SubCourseWidget : public TapFrame {
    Q_OBJECT

public:
    SubCourseWidget(models::course_details::SubCourse sub, bool isCoursePurchased,
                    std::function<void()> onChanged, bool isExpanded, bool isCourseInCart,
                    QWidget* parent = nullptr);

    const models::course_details::SubCourse& sub() const { return m_sub; }
    bool isExpanded() const { return m_expanded; }
    // Null when the card shows no toggle.
    IconButton* cartToggle() const { return m_toggle; }
    // A term with attendance opens the attendance basket; any other is added or taken out. The
    // course page's record follows the server's answer, and `onChanged` redraws the page.
    [[nodiscard]] QCoro::Task<> cartTap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    models::course_details::SubCourse m_sub;
    std::function<void()> m_onChanged;
    bool m_expanded;
    IconButton* m_toggle = nullptr;
    bool m_running = false;
};
