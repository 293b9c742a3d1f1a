/*
 * Builds the row of one lecture and runs its two server actions. The constructor lays the row out
 * once from the inputs; clicks start the detached coroutines cartTap() and heartTap(), which call
 * HomeController, look at its changeFailure after the await and then run the page's onChanged
 * hook. Each action checks a running flag of its own, so a cart request does not block the heart.
 * The page may delete the card during a request, so the hook is copied beforehand and the card's
 * state is changed only after a QPointer check.
 */
#include "widgets/course/lecture_card.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "binding/course_binding.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "my_app.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/card_requests.h"
#include "widgets/course/course_card_parts.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using course_card_parts::freeOrange;
using course_card_parts::unavailableGrey;

namespace {

// The favourite heart as a button: the heart's drawing over the whole of it.
class HeartButton : public QAbstractButton {
public:
    HeartButton(int side, QWidget* parent)
        : QAbstractButton(parent)
        , m_view(new card_parts::HeartView(true, side, this)) {
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // Goes through the setter so that the accessible name is set along with the drawing; true
        // matches a LectureItem whose m_pressed is still false.
        setFavourite(true);
    }
    void setFavourite(bool favourite) {
        m_view->setFavourite(favourite);
        setAccessibleName(favourite ? Translation::translate(QStringLiteral("Remove from favourites"))
                                    : Translation::translate(QStringLiteral("Add to favourites")));
    }

protected:
    // Pure virtual in QAbstractButton, so it has to be defined; the child view does the drawing.
    void paintEvent(QPaintEvent*) override {}

private:
    card_parts::HeartView* m_view;
};

// Whether the favourite heart's drawing has the part that a tap plays ("State Machine 1"): the one
// loaded at start, or the bundled file while that is not loaded yet.
bool heartHasInput() {
    if (heartArtboardFavourite)
        return heartArtboardFavourite->hasStateMachine();
    QFile file(QString::fromLatin1(heartFavouriteAsset));
    // A file that cannot be opened counts as a heart without the part, and heartTap() then leaves
    // the drawing alone.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<HeartArtboard> artboard = HeartArtboard::import(file.readAll());
    return artboard && artboard->hasStateMachine();
}

} // namespace

// The tests run in order and the first match wins. A price of 0 is Free even when the lecture is
// bought or off sale. At a price of 5, unbought and on sale gives Price, forSale 0 gives
// NotAvailable whether bought or not, and bought but still on sale falls through to None. An unset
// forSale equals neither 0 nor 1, so a priced lecture without it also ends in None.
LecturePriceState lecturePriceState(const models::course_details::SubCourseLecture& lecture) {
    // A price that is absent or not a number cannot be bought: no label, no toggle.
    const std::optional<double> price = card_parts::number(lecture.price);
    if (!price)
        return LecturePriceState::None;
    if (*price == 0.0)
        return LecturePriceState::Free;
    if (lecture.isPurchased == 0 && lecture.forSale == 1)
        return LecturePriceState::Price;
    if (lecture.forSale == 0)
        return LecturePriceState::NotAvailable;
    return LecturePriceState::None;
}

// The row holds, in order: number and arrow, the name above the facts, the heart or a blank of its
// size, and last the cart toggle, a blank or nothing. The toggle has to come last because
// placeToggle() appends the first one to the end of the row.
LectureItem::LectureItem(LectureCardInputs inputs, QWidget* parent)
    : TapFrame(parent)
    , m_inputs(std::move(inputs)) {
    // Refers to the member, since the parameter has already been moved from.
    const auto& lecture = m_inputs.lecture;
    const double w = kitW();
    const double text = w / 30;
    setObjectName(QStringLiteral("lectureCard"));
    if (m_inputs.compact) {
        connect(this, &TapFrame::tapped, this, &LectureItem::openCourse);
    } else {
        // The page decides whether a tap opens anything: no hand cursor, and focus by Tab only.
        setFocusPolicy(Qt::TabFocus);
        unsetCursor();
    }
    const QString name = lecture.name.translated();
    setAccessibleName(name);

    auto* row = new QHBoxLayout(this);
    // The last card gets 4 extra pixels below for its rounded corners; the others get 1, the row
    // of pixels where paintEvent() draws the separator.
    row->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), px(w / 40) + (m_inputs.last ? 4 : 1));
    row->setSpacing(px(w / 60));

    if (m_inputs.position && !m_inputs.compact) {
        const QString number = QString::number(*m_inputs.position + 1);
        auto* position = new QLabel(number, this);
        position->setObjectName(QStringLiteral("lecturePosition"));
        position->setAccessibleName(number);
        position->setFont(theme::font(text, QFont::Bold));
        card_parts::setTextColour(position, theme::darkGrey);
        row->addWidget(position);
        const int side = px(w / 28);
        auto* arrow = new IconButton(QStringLiteral("assets/images/lecture_arrow.svg"), {side, side}, number,
                                     true, this);
        arrow->setObjectName(QStringLiteral("lectureArrow"));
        // The arrow is decoration: it takes neither focus nor mouse events, so a tap on it reaches
        // the card.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(arrow);
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 80));
    auto* head = new QHBoxLayout;
    head->setSpacing(px(w / 80));
    // The lock follows the course's flags; nothing in the lecture's own record is asked.
    if (m_inputs.courseBlocked == 1 || m_inputs.courseLocked == 1)
        head->addWidget(course_card_parts::lockIcon(w / 28, this));
    auto* title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("lectureName"));
    title->setAccessibleName(name);
    title->setFont(theme::font(text, QFont::DemiBold));
    card_parts::setTextColour(title, Qt::black);
    // The stretch gives the name all the width the lock leaves, and the elided label shortens what
    // does not fit.
    head->addWidget(title, 1);
    column->addLayout(head);

    auto* facts = new QHBoxLayout;
    facts->setSpacing(px(w / 50));
    const LecturePriceState state = lecturePriceState(lecture);
    if (state != LecturePriceState::None) {
        QLabel* chip = nullptr;
        if (state == LecturePriceState::Free) {
            chip = card_parts::chip(freeOrange, freeOrange, text * 0.9, QFont::Bold, this);
            chip->setText(Translation::translate(QStringLiteral("Free")));
        } else if (state == LecturePriceState::Price) {
            chip = card_parts::chip(Qt::black, theme::subtleGrey, text * 0.9, QFont::Bold, this);
            // The fallback to an empty string is not reached in this branch, because the Price
            // state requires a price that parsed as a number.
            chip->setText(card_parts::price(lecture.price.value_or(QString())));
        } else {
            chip = card_parts::chip(unavailableGrey, unavailableGrey, text * 0.9, QFont::Normal, this);
            chip->setText(QStringLiteral("Not Available"));
        }
        chip->setObjectName(QStringLiteral("lecturePrice"));
        chip->setAccessibleName(chip->text());
        // Prices read left to right in both languages.
        chip->setLayoutDirection(Qt::LeftToRight);
        facts->addWidget(chip);
    }
    const int iconSide = px(w / 30);
    // A missing count is shown as 0, so the notes icon and label are there for every lecture.
    const QString notes = QString::number(lecture.notesCount.value_or(0)) + u' ' +
                          Translation::translate(QStringLiteral("Notes"));
    facts->addWidget(card_parts::picture(QStringLiteral("assets/images/new_note_icon.svg"),
                                         {iconSide, iconSide}, notes, this));
    auto* notesLabel = new QLabel(notes, this);
    notesLabel->setObjectName(QStringLiteral("lectureNotes"));
    notesLabel->setAccessibleName(notes);
    notesLabel->setFont(theme::font(text * 0.85));
    card_parts::setTextColour(notesLabel, theme::subtleGrey);
    facts->addWidget(notesLabel);
    // Unlike the notes, an absent or empty duration leaves out both its icon and its label.
    if (lecture.duration && !lecture.duration->isEmpty()) {
        facts->addWidget(card_parts::picture(QStringLiteral("assets/images/new_duration.svg"),
                                             {iconSide, iconSide}, *lecture.duration, this));
        auto* duration = new QLabel(*lecture.duration, this);
        duration->setObjectName(QStringLiteral("lectureDuration"));
        duration->setAccessibleName(*lecture.duration);
        duration->setFont(theme::font(text * 0.85));
        card_parts::setTextColour(duration, theme::subtleGrey);
        facts->addWidget(duration);
    }
    facts->addStretch(1);
    column->addLayout(facts);
    row->addLayout(column, 1);

    const int side = px(w / 14);
    // Kept for cartTap(), which builds the replacement toggle at the same size.
    m_side = side;
    if (m_inputs.favouritesMode) {
        // Every lecture of the favourites can leave them, on sale or not.
        m_heartInput = heartHasInput();
        auto* heart = new HeartButton(side, this);
        heart->setObjectName(QStringLiteral("lectureHeart"));
        connect(heart, &QAbstractButton::clicked, this, [this] {
            engine::detach(this, heartTap()); // the page redraws from the records
        });
        m_heart = heart;
        row->addWidget(heart);
    } else {
        row->addSpacing(side); // the heart's place
    }
    // An unbought lecture whose parent is not in the cart gets a toggle if it is for sale at a
    // price other than 0, and otherwise a blank as wide as the toggle. A bought lecture, or one
    // whose parent is in the cart, gets neither, and m_toggle stays null.
    const bool buyable = !m_inputs.parentInCart && lecture.isPurchased == 0;
    const std::optional<double> price = card_parts::number(lecture.price);
    if (buyable && lecture.forSale.value_or(0) != 0 && price && *price != 0.0) {
        placeToggle(course_card_parts::cartToggle(lecture.inCart == 1,
                                                  QStringLiteral("assets/images/cart.svg"), side, this));
    } else if (buyable) {
        row->addSpacing(side); // keeps the rows of one list aligned
    }
}

// Serves both the first toggle and its replacement. A replacement takes the old button's slot, so
// the order of the row is kept; the first one is appended. Both are given the same object name and
// click handler here, so callers pass a bare button.
void LectureItem::placeToggle(IconButton* toggle) {
    toggle->setObjectName(QStringLiteral("lectureCart"));
    connect(toggle, &QAbstractButton::clicked, this, [this] {
        engine::detach(this, cartTap()); // the page redraws from the records
    });
    // The cast holds because the constructor installs a QHBoxLayout on the card; a change of
    // layout type there must be followed here.
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (m_toggle) {
        // replaceWidget() hands the old layout item to the caller, who must delete it; that does
        // not delete the button itself.
        delete row->replaceWidget(m_toggle, toggle);
        // Deferred, because the old button's click signal may still be on the call stack.
        m_toggle->deleteLater();
    } else {
        row->addWidget(toggle);
    }
    m_toggle = toggle;
}

// Adds or removes according to the inCart flag in the card's own copy of the record, where an
// unset flag means adding. A failure ends the coroutine without running the hook. Otherwise the
// hook runs, even if the card has been deleted in the meantime or the server refused the removal.
QCoro::Task<> LectureItem::cartTap() {
    if (m_running)
        co_return;
    // The page may rebuild and delete this card while the request runs.
    const QPointer<LectureItem> self(this);
    // Copied into the coroutine's frame, since m_inputs goes away with the card.
    const std::function<void()> changed = m_inputs.onChanged;
    const qint64 id = m_inputs.lecture.id.value_or(0);
    const bool inCart = m_inputs.lecture.inCart.value_or(0) != 0;
    // The numbered form names the lecture's place in the course page's record; the compact one has none.
    const bool numbered = !m_inputs.compact;
    // The shared pointer keeps the controller alive across the await, after which changeFailure is
    // read from it.
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    bool removed = false;
    {
        const card_parts::ToggleHold hold(this, m_running, m_toggle);
        // HomeController marks the lecture in the course page's record when the server took it.
        if (inCart) {
            CartRemoveOptions options;
            if (numbered) {
                options.isService = m_inputs.service;
                options.subCourseId = m_inputs.groupPosition;
            }
            auto removing = home->removeFromCart(id, CartKind::lecture, options);
            removed = co_await removing;
        } else {
            CartAddOptions options;
            options.fromFav = m_inputs.fromFav;
            if (numbered) {
                options.isService = m_inputs.service;
                options.subCourseId = m_inputs.groupPosition;
            }
            auto adding = home->addToCartNew(id, CartKind::lecture, options);
            co_await adding;
        }
        // Must be read after the await, when the outcome is known. The early return also leaves
        // the block, so the hold ends on both ways out.
        if (!home->changeFailure.value().isEmpty())
            co_return; // the flag stays as it was; nothing redraws
    }
    // A refused removal leaves the lecture in the cart: the card says so until its page reloads.
    if (self && inCart && removed) {
        // Runs after the hold's block has ended, because placeToggle() disposes of the very button
        // the hold was given. After an addition the card keeps its old flag and icon until the
        // page builds it again.
        m_inputs.lecture.inCart = 0;
        placeToggle(
            course_card_parts::cartToggle(false, QStringLiteral("assets/images/cart.svg"), m_side, this));
    }
    card_parts::runHook(changed);
}

// The value sent is the state being asked for. On a fresh card m_pressed is false, so the first
// tap sends 0 and takes the lecture out; a success flips m_pressed, and the next tap sends 1 to
// put it back. Where m_heartInput is false nothing flips, so a further tap sends 0 again.
QCoro::Task<> LectureItem::heartTap() {
    if (m_heartRunning)
        co_return;
    // A guest leaves before any request or hold, and the hook is not run because nothing has
    // changed.
    if (sessionToken.value().isEmpty()) {
        engine::detach(this, engine::navigator().pushNamed(RouteName::login));
        co_return;
    }
    const QPointer<LectureItem> self(this);
    const std::function<void()> changed = m_inputs.onChanged;
    const QString id = QString::number(m_inputs.lecture.id.value_or(0));
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    {
        const card_parts::ToggleHold hold(this, m_heartRunning, m_heart);
        // The value the course copies take: the heart shows a favourite until it is flipped.
        auto toggle = home->favorites(id, QStringLiteral("lecture"), m_pressed ? 1 : 0);
        co_await toggle;
        if (!home->changeFailure.value().isEmpty())
            co_return; // the heart stays as it was
    }
    // The guard is tested first, since m_heartInput belongs to a card that may be gone.
    if (self && m_heartInput) {
        m_pressed = !m_pressed;
        showHeart();
    }
    card_parts::runHook(changed);
}

// m_heart is held as a QAbstractButton because HeartButton is local to this file. The constructor
// stores nothing else in it, so the downcast holds.
void LectureItem::showHeart() {
    if (m_heart)
        static_cast<HeartButton*>(m_heart)->setFavourite(!m_pressed);
}

// The global flags and the tab index are written before the page is looked up, so they change even
// when no course page is registered and the tap opens nothing.
void LectureItem::openCourse() {
    if (m_inputs.favouritesMode) {
        ::fromFav = true;
        // Set as a group, so that of the four came-from flags just the favourites one is true.
        fromSearchPage = false;
        fromSubscription = false;
        fromHome = false;
    }
    lectureTabIndex = 0; // Videos
    const auto& page = kitPages().courseDetails;
    if (!page)
        return;
    // Filled as a value and captured by copy in the builder below, which therefore does not depend
    // on this card still existing.
    CoursePageRequest request;
    request.courseId = m_inputs.courseId;
    request.onChanged = m_inputs.onChanged;
    request.subCourseId = int(m_inputs.subCourseId);
    // A lecture without an id is passed as -1 here, while the cart and favourite requests send 0.
    request.classId = int(m_inputs.lecture.id.value_or(-1));
    // The page raises the course controller's loading flag, so it opens on its placeholder.
    engine::detach(this,
                   engine::navigator().pushPage(
                       RouteName::courseDetails, [page, request] { return page(request); },
                       QVariant::fromValue(m_inputs.courseId), bindingOf<CourseBinding>())); // not awaited
}

void LectureItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (m_inputs.last) {
        // Each lower corner is a quadratic curve with the box's corner as its control point,
        // joining the edges 20 pixels away. In a box of 300 by 80 the right one runs from (300,
        // 60) to (280, 80).
        const QRectF box(rect());
        const qreal r = 20;
        QPainterPath path;
        path.moveTo(box.topLeft());
        path.lineTo(box.topRight());
        path.lineTo(box.right(), box.bottom() - r);
        path.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
        path.lineTo(box.left() + r, box.bottom());
        path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
        path.closeSubpath();
        painter.drawPath(path);
        return;
    }
    painter.drawRect(rect());
    painter.setBrush(theme::dividerGrey.darker(106));
    // Inset by the row's own side margin, so the line starts and ends with the content: a margin
    // of 14 in a card 420 wide gives a line of 392.
    painter.drawRect(QRect(px(kitW() / 30), height() - 1, width() - 2 * px(kitW() / 30), 1));
}
