#pragma once

#include "models/course_details.h"
#include "widgets/tap_frame.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class IconButton;
class QLabel;

// What the page that lists a lecture fixes for its card.
struct LectureCardInputs {
    models::course_details::SubCourseLecture lecture;
    // Called after every cart change, so that the owning page can redraw.
    std::function<void()> onChanged;
    // The last card of its group: no separator line, rounded bottom corners.
    bool last = false;
    // The lecture belongs to a service of the course, not to a term.
    bool service = false;
    // The course, or the lecture's term or service, is already in the cart: no cart toggle.
    bool parentInCart = false;
    qint64 courseLocked = 0;
    qint64 courseBlocked = 0;
    // Position of the lecture's term or service in the course page's record; -1 for none.
    int groupPosition = -1;
    // The lecture's position in its group, from 0; the card shows it plus 1.
    std::optional<int> position;
};

// The card of one lecture in a course's term or service list: its number, name, price state, notes
// and duration, and its cart toggle through HomeController's cart operations. The card has no tap of
// its own; the page that lists it decides what a tap on it (tapped()) opens.
class LectureItem : public TapFrame {
    Q_OBJECT

public:
    explicit LectureItem(LectureCardInputs inputs, QWidget* parent = nullptr);

    const LectureCardInputs& inputs() const { return m_inputs; }
    // Null when the card shows no toggle.
    IconButton* cartToggle() const { return m_toggle; }
    // Adds the lecture to the cart or takes it out; the controller's records follow the server's
    // answer, and the owning page redraws from them.
    [[nodiscard]] QCoro::Task<> cartTap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LectureCardInputs m_inputs;
    IconButton* m_toggle = nullptr;
    bool m_running = false;
};

// The price label a lecture shows: "Free", the price in KD, "Not Available", or none.
enum class LecturePriceState { Free, Price, NotAvailable, None };
LecturePriceState lecturePriceState(const models::course_details::SubCourseLecture& lecture);
