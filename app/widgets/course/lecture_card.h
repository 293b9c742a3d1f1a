#pragma once

#include "models/course_details.h"
#include "widgets/tap_frame.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class IconButton;
class QAbstractButton;
class QLabel;

// What the page that lists a lecture fixes for its card.
struct LectureCardInputs {
    models::course_details::SubCourseLecture lecture;
    // Called after every cart or favourite change, so that the owning page can redraw.
    std::function<void()> onChanged;
    // Passed as `fromFav` when the card adds the lecture to the cart.
    bool fromFav = false;
    // The favourites page: the card shows the favourite heart, and its deep link sets the came-from
    // flags.
    bool favouritesMode = false;
    // The compact form: no number, and a tap opens the course page at this lecture. Otherwise the
    // numbered form, whose taps the listing page handles.
    bool compact = false;
    // The deep link's course, and the sub-course it asks the course page to open.
    qint64 courseId = 0;
    qint64 subCourseId = 0;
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

// The card of one lecture in a list: its name, price state, notes and duration, and its cart toggle
// through HomeController's cart operations. In the numbered form (a course's term or service list)
// it shows the lecture's number and has no tap of its own: the page that lists it decides what a tap
// on it (tapped()) opens. In the compact form (the favourites page) a tap opens the course page at
// the lecture, and in favourites mode its heart takes the lecture out of the favourites or back in.
class LectureItem : public TapFrame {
    Q_OBJECT

public:
    explicit LectureItem(LectureCardInputs inputs, QWidget* parent = nullptr);

    const LectureCardInputs& inputs() const { return m_inputs; }
    // Null when the card shows no toggle.
    IconButton* cartToggle() const { return m_toggle; }
    // Null outside favourites mode.
    QAbstractButton* heart() const { return m_heart; }
    // The heart shows the lecture as a favourite (its animation's `Pressed` input not flipped).
    bool showsFavourite() const { return !m_pressed; }
    // Adds the lecture to the cart or takes it out; the controller's records follow the server's
    // answer, and the owning page redraws from them.
    [[nodiscard]] QCoro::Task<> cartTap();
    // Toggles the favourite on the server; a guest goes to the sign-in page instead.
    [[nodiscard]] QCoro::Task<> heartTap();
    // The compact form's tap: the course page at this lecture, on its Videos tab.
    void openCourse();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeToggle(IconButton* toggle);
    void showHeart();

    LectureCardInputs m_inputs;
    IconButton* m_toggle = nullptr;
    // The side of the heart and of the cart toggle.
    int m_side = 0;
    bool m_running = false;
    QAbstractButton* m_heart = nullptr;
    bool m_heartRunning = false;
    // The heart's drawing has the part a tap plays; without it a tap flips nothing.
    bool m_heartInput = false;
    bool m_pressed = false;
};

// The price label a lecture shows: "Free", the price in KD, "Not Available", or none.
enum class LecturePriceState { Free, Price, NotAvailable, None };
LecturePriceState lecturePriceState(const models::course_details::SubCourseLecture& lecture);
