#pragma once

#include "engine/async/in_flight.h"
#include "models/sub_course_details.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class HomeController;
class IconButton;
class QLabel;

// The attendance card of a bought sub-course: attendance at the training centre, its price and
// its own cart toggle. It shows the record it was built with; the cart operation writes the
// record's "in_cart_attendance" in the course controller when the server took it, and the page
// builds the card again.
class AddOnsSubCourseWidget : public QWidget {
    Q_OBJECT
public:
    explicit AddOnsSubCourseWidget(models::sub_course_details::SubCourse subCourse,
                                   QWidget* parent = nullptr);

    // Null once the attendance is bought or not for sale.
    IconButton* cartToggle() const { return m_toggle; }
    // 15 → "15.0", 12.75 → "12.75".
    static QString priceText(double price);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    [[nodiscard]] QCoro::Task<> toggle();

    models::sub_course_details::SubCourse m_subCourse;
    std::shared_ptr<HomeController> m_home;
    IconButton* m_toggle = nullptr;
    engine::InFlight m_cart;
};
