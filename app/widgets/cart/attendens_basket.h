#pragma once

#include "models/course_details.h"
#include "models/sub_course_details.h"

#include <QFrame>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;

// The attendance basket of a term: whether to attend its classes at the training centre, then
// "confirm", which adds the term (with its attendance when ticked) and then runs `callback` (not
// after a failed add). The
// term comes from the course page (`sub`) or from its own page (`subDet`).
class AttendensBasket : public QFrame {
    Q_OBJECT
public:
    AttendensBasket(std::optional<models::course_details::SubCourse> sub,
                    std::optional<models::sub_course_details::SubCourse> subDet,
                    std::function<void()> callback, QWidget* parent = nullptr);
    ~AttendensBasket() override;

    QCheckBox* attendanceBox() const { return m_attend; }
    QAbstractButton* confirmButton() const { return m_confirm; }

private:
    [[nodiscard]] QCoro::Task<> confirm();

    std::optional<models::course_details::SubCourse> m_sub;
    std::optional<models::sub_course_details::SubCourse> m_subDet;
    std::function<void()> m_callback;
    QCheckBox* m_attend;
    QAbstractButton* m_confirm;
};
