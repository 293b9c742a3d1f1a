#pragma once

#include "models/lecture_details.h"
#include "widgets/tap_frame.h"

#include <memory>

class CourseController;
class QLabel;

// One other file of a lecture: its icon and name (green once bought and watched), the check mark,
// and the download icon, faded while the file is not bought. A tap on a bought file opens its
// address in the system browser (web addresses only) and, for a signed-in user, reports it
// watched; the row turns green when the controller's lecture says so.
class OtherWidget : public TapFrame {
    Q_OBJECT

public:
    OtherWidget(models::lecture_details::Other other, std::shared_ptr<CourseController> course,
                QWidget* parent = nullptr);
    ~OtherWidget() override;

    const models::lecture_details::Other& other() const { return m_other; }
    QLabel* icon() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* downloadIcon() const { return m_download; }
    bool showsCheck() const;

    // What a tap does.
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showState();

    models::lecture_details::Other m_other;
    std::shared_ptr<CourseController> m_course;
    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QWidget* m_check = nullptr;
    QLabel* m_download = nullptr;
};
