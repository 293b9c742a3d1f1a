/*
 * Builds and paints a teacher's card for either a course or an active class. A constructor fills
 * one of m_course and m_activeClass, and the building, opening, settings and painting code
 * branches on m_activeClass, reading m_course without a test in the other case. The child widgets
 * are made once from that record, so a changed record needs a new card. A tap arrives through
 * TapFrame::tapped and ends in open(), while the event filter keeps presses on the badge and
 * Return on the settings button away from the card.
 */
#include "widgets/cards/course_teacher.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "models/read_rules.h"
#include "utils/decimal_text.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/teacher_item_settings_request.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor courseBorder{0xE9, 0xE9, 0xEC};

// A price or percentage as it is shown: exactly two decimals; a text that is no decimal number as
// it came, an absent one as 0.00.
QString shownNumber(const std::optional<QString>& text) {
    if (!text)
        return decimal_text::twoDecimals(0);
    return decimal_text::twoDecimals(*text).value_or(*text);
}

// Compares whole hundredths instead of doubles, so "0.00" is exactly zero. "12.50" gives 1250 and
// true; an absent text or one that is no decimal number gives false.
bool nonZero(const std::optional<QString>& text) {
    const std::optional<qint64> value = text ? decimal_text::hundredths(*text) : std::nullopt;
    return value && *value != 0;
}

// "price_after_discount" comes as a text or a number; null counts as absent.
std::optional<QString> textOf(const std::optional<models::JsonValue>& value) {
    // An absent member and a JSON null both end as nullopt, which the price code takes as "no
    // discounted price".
    if (!value || value->isNull())
        return std::nullopt;
    // A text is kept as it came and other values take their text form, so nonZero() and
    // shownNumber() can read either kind.
    return value->isText() ? value->text() : models::textFormOf(*value);
}

} // namespace

// The caller's isActiveClass is overwritten to match the record. build() comes last because it
// reads the record and the options.
CourseTeacher::CourseTeacher(models::courses::Courses course, Options options, QWidget* parent)
    : TapFrame(parent)
    , m_options(options)
    , m_course(std::move(course)) {
    m_options.isActiveClass = false;
    build();
}

CourseTeacher::CourseTeacher(models::home_teacher::ActiveClass activeClass, Options options, QWidget* parent)
    : TapFrame(parent)
    , m_options(options)
    , m_activeClass(std::move(activeClass)) {
    m_options.isActiveClass = true;
    build();
}

CourseTeacher::~CourseTeacher() = default;

// The accessible name is taken from the text at this moment; a caller that changes the text later
// has to set the name again.
QLabel* CourseTeacher::label(const QString& objectName, const QString& shown, double size,
                             const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(shown, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(shown);
    label->setFont(theme::font(size));
    card_parts::setTextColour(label, colour);
    return label;
}

// Lays the card out as an optional sort handle beside a column of three rows: title, institute,
// and the counts with the prices. Sizes are fractions of kitW(): at 400 the height is px(120) and
// the inset px(13.3). It adds a layout and connections, so it is meant to run once, from a
// constructor.
void CourseTeacher::build() {
    setObjectName(QStringLiteral("CourseTeacher"));
    const double w = kitW();
    setFixedHeight(px(w * 0.3));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An active class without a course name gets an empty title. The same text names the card and
    // is put into the settings button's accessible name.
    const QString title =
        m_activeClass ? m_activeClass->courseName.value_or(QString()) : m_course->name.translated();
    setAccessibleName(title);
    connect(this, &TapFrame::tapped, this, &CourseTeacher::open);

    auto* outer = new QHBoxLayout(this);
    const int inset = px(w / 30);
    outer->setContentsMargins(inset, inset, inset, inset);
    outer->setSpacing(px(w / 40));
    if (m_options.currentCourse) {
        const int side = px(w / 14);
        outer->addWidget(card_parts::picture(QStringLiteral("assets/images/sort.svg"), {side, side},
                                             Translation::translate(QStringLiteral("Drag to reorder")),
                                             this));
    }
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 60));
    outer->addLayout(column, 1);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(px(w / 50));
    if (m_options.showSettings) {
        const int side = px(w / 16);
        m_settings =
            new IconButton(QStringLiteral("assets/images/settingsTeacher.svg"), {side, side},
                           Translation::translate(QStringLiteral("Settings of %1")).arg(title), false, this);
        m_settings->setObjectName(QStringLiteral("courseTeacherSettings"));
        // Return and Enter on the focused button are its own, not the card's tap.
        m_settings->installEventFilter(this);
        connect(m_settings, &QAbstractButton::clicked, this, &CourseTeacher::openSettings);
        top->addWidget(m_settings);
    }
    auto* name = card_parts::title(QStringLiteral("courseTeacherTitle"), w / 26, this);
    name->setFullText(title);
    name->setAccessibleName(title);
    top->addWidget(name, 1);
    // An absent `active` counts as hidden, so the badge shows for it too. The test of m_course
    // keeps active classes out, as their record is not the one holding this flag.
    if (m_options.showSettings && m_course && !m_course->active.value_or(false)) {
        const int side = px(w / 18);
        m_invisible = card_parts::picture(QStringLiteral("assets/images/invisible_course.svg"), {side, side},
                                          Translation::translate(QStringLiteral("Invisible")), this);
        m_invisible->setObjectName(QStringLiteral("courseTeacherInvisible"));
        // The badge only tells; a tap on it opens nothing.
        m_invisible->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // The filter sees just the events delivered to the badge, which is why the mouse
        // transparency is switched off above: with it on, a press would go straight to the card.
        m_invisible->installEventFilter(this);
        top->addWidget(m_invisible);
    }
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(px(w / 50));
    if (m_activeClass)
        buildActiveClassRows(column, bottom);
    else
        buildCourseRows(column, bottom);
    // The stretch takes the spare height, which holds the last row at the bottom edge whatever the
    // rows above need.
    column->addStretch(1);
    column->addLayout(bottom);
}

void CourseTeacher::buildActiveClassRows(QVBoxLayout* column, QHBoxLayout* bottom) {
    const double w = kitW();
    const double small = w / 34;
    const models::home_teacher::ActiveClass& item = *m_activeClass;

    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(px(w / 40));
    auto* name = new ElidedLabel(item.name.value_or(QString()), this);
    name->setObjectName(QStringLiteral("courseTeacherClassName"));
    name->setAccessibleName(item.name.value_or(QString()));
    name->setFont(theme::font(small));
    card_parts::setTextColour(name, theme::subtleGrey);
    second->addWidget(name, 1);
    // The record holds a single institute text while CategoryRow takes a models::Name, so the same
    // text fills both of its fields.
    const QString institute = item.secondCategoryName.value_or(QString());
    auto* category = new card_parts::CategoryRow(models::Name{institute, institute}, small, this);
    category->setObjectName(QStringLiteral("courseTeacherInstitute"));
    category->label()->setAccessibleName(institute);
    second->addWidget(category, 1);
    column->addLayout(second);

    const double size = w / 32;
    // An absent number shows as 0. The label carries digits alone, so the accessible description
    // says what is counted.
    const QString students = QString::number(item.currentStudentsNumber.value_or(0)) + u' ';
    QLabel* count = label(QStringLiteral("courseTeacherStudents"), students, size, theme::darkGrey, this);
    count->setAccessibleDescription(Translation::translate(QStringLiteral("students")));
    bottom->addWidget(count);
    bottom->addStretch(1);

    // The date and the price sit in a widget of their own with a fixed direction, so the date
    // stays left of the price in a right-to-left language as well.
    auto* end = new QWidget(this);
    end->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(end);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(w / 50));
    // Without a date the text is empty and the label is hidden; a hidden widget takes no room in
    // the layout, so the price has the row to itself.
    const QString date = item.date ? item.date->toString(format) : QString();
    QLabel* day = label(QStringLiteral("courseTeacherDate"), date, size, theme::subtleGrey, end);
    day->setVisible(!date.isEmpty());
    row->addWidget(day);
    QLabel* price = card_parts::chip(theme::primary, theme::primary, size, QFont::Bold, end);
    price->setObjectName(QStringLiteral("courseTeacherPrice"));
    // The width limit keeps a long price from pushing the student count off the row. A price of
    // "7.5" reads "7.50 KD".
    card_parts::setCappedText(price, shownNumber(item.price) + QStringLiteral(" KD"), px(w / 4));
    row->addWidget(price);
    bottom->addWidget(end);
}

void CourseTeacher::buildCourseRows(QVBoxLayout* column, QHBoxLayout* bottom) {
    const double w = kitW();
    const double small = w / 34;
    const models::courses::Courses& item = *m_course;

    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(px(w / 40));
    auto* category = new card_parts::CategoryRow(item.secondCategoryName, small, this);
    category->setObjectName(QStringLiteral("courseTeacherInstitute"));
    category->label()->setAccessibleName(item.secondCategoryName.translated());
    second->addWidget(category, 1);
    // An absent value counts as attendance, as the server's older records left it out.
    if (item.hasAttendance.value_or(1) != 0)
        second->addWidget(label(QStringLiteral("courseTeacherAttendance"),
                                Translation::translate(QStringLiteral("Has attendance")), small,
                                theme::primary, this));
    column->addLayout(second);

    const double size = w / 32;
    // An absent approval counts as not approved. Such a course shows the pending chip in place of
    // its subscriber count, never both.
    if (item.isApproved.value_or(0) != 0) {
        QLabel* count =
            label(QStringLiteral("courseTeacherSubscribers"),
                  QString::number(item.subscribersCount.value_or(0)), size, theme::darkGrey, this);
        count->setAccessibleDescription(Translation::translate(QStringLiteral("Subscribers")));
        bottom->addWidget(count);
    } else {
        QLabel* pending = card_parts::chip(theme::subtleGrey, theme::subtleGrey, size, QFont::Normal, this);
        pending->setObjectName(QStringLiteral("courseTeacherPending"));
        pending->setText(Translation::translate(QStringLiteral("Pending")));
        pending->setAccessibleName(pending->text());
        bottom->addWidget(pending);
    }
    bottom->addStretch(1);

    // Prices read left to right in both languages.
    auto* prices = new QWidget(this);
    prices->setObjectName(QStringLiteral("courseTeacherPrices"));
    prices->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(prices);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(w / 60));
    const std::optional<QString> afterDiscount = textOf(item.priceAfterDiscount);
    // `discounted` needs a price after discount and a percentage other than zero; `reduced` needs
    // that price itself to be other than zero. With price "20", after discount "15" and percentage
    // "25" both hold: the row reads 20.00 struck through, (-25.00%), then 15.00 in the chip.
    const bool discounted = afterDiscount && nonZero(item.discountPercentage);
    const bool reduced = nonZero(afterDiscount);
    // However long a price the server holds, the card keeps its width.
    const int priceRoom = px(w / 5);
    if (discounted && reduced) {
        QLabel* old = card_parts::oldPrice(QStringLiteral("courseTeacherOldPrice"), size, prices);
        card_parts::setCappedText(old, shownNumber(item.price) + QStringLiteral(" KD"), priceRoom);
        row->addWidget(old);
    }
    if (discounted) {
        QLabel* discount = card_parts::discountLabel(QStringLiteral("courseTeacherDiscount"), size, prices);
        card_parts::setCappedText(
            discount, QStringLiteral("(-") + shownNumber(item.discountPercentage) + QStringLiteral("%)"),
            px(w / 6));
        row->addWidget(discount);
    }
    QLabel* price = card_parts::chip(theme::primary, theme::primary, size, QFont::Bold, prices);
    price->setObjectName(QStringLiteral("courseTeacherPrice"));
    // The chip looks at `reduced` alone, so a discounted price that comes without a percentage is
    // still the one shown, with no old price beside it.
    card_parts::setCappedText(price,
                              shownNumber(reduced ? afterDiscount : item.price) + u' ' +
                                  Translation::translate(QStringLiteral("KD")),
                              priceRoom);
    row->addWidget(price);
    bottom->addWidget(prices);
}

void CourseTeacher::open() {
    // The breadcrumbs of the pages it opens go back the way it came.
    teacherCourseFromSeeAll = m_options.fromHome;
    if (m_activeClass) {
        // The route takes its arguments by position: the id first, then whether settings are
        // shown. A missing id goes as 0.
        const QVariantList arguments{QVariant::fromValue(m_activeClass->id.value_or(0)),
                                     m_options.showSettings};
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::activeClassDetails, arguments));
        return;
    }
    // The id is read before the hook runs, and the code after the hook uses no member of the card.
    // The loading state is set after the hook, and only when the controller is registered by then.
    const qint64 id = m_course->id.value_or(0);
    if (const auto open = kitPages().openTeacherCourse)
        open(id);
    else
        qInfo().noquote() << "no route for the teacher's course page";
    // The details page shows its placeholder until its own loads end.
    if (engine::registry().isRegistered<CourseTeacherController>())
        engine::registry().find<CourseTeacherController>()->treeLoad = engine::LoadState::loading();
}

// Describes the item to the settings sheet. Both kinds send a plain id, so `type` is what tells a
// course from an active class; an active class leaves currentCourse and coursesData at their
// defaults.
void CourseTeacher::openSettings() {
    TeacherItemSettingsRequest request;
    if (m_activeClass) {
        request.visible = true;
        request.id = m_activeClass->id.value_or(0);
        request.type = QStringLiteral("ActiveCourse");
    } else {
        // Handed on as it is, possibly empty, unlike the badge in build(), which reads an absent
        // value as hidden.
        request.visible = m_course->active;
        request.id = m_course->id.value_or(0);
        request.type = QStringLiteral("Course");
        request.currentCourse = m_options.currentCourse;
        request.coursesData = m_course;
    }
    // A copy: the sheet may rebuild the list that holds this card.
    if (const auto show = kitPages().teacherItemSettings)
        show(request);
    else
        qInfo().noquote() << "no view for the item settings sheet";
}

void CourseTeacher::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = Qt::white;
    QColor border = courseBorder;
    if (m_activeClass) {
        ground = theme::primary;
        // At a tenth of full opacity the ground is a tint, and what lies behind the card shows
        // through it.
        ground.setAlphaF(0.1);
        border = theme::primary;
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(ground);
    // A pen is centred on the outline it draws. Moving the outline in by 0.5 keeps the one pixel
    // line inside the widget: the top edge covers 0 to 1 instead of being half cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 19.5, 19.5);
    if (hasFocus()) {
        QPen focus(theme::primary, 2);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        // Drawn last, over the border. The outline lies one pixel further in and its radius is one
        // smaller, so both curves share their centres; the two pixel line covers 0.5 to 2.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 18.5, 18.5);
    }
}

// m_invisible and m_settings are null when not shown. A watched object is never null, so those
// comparisons then fail and the event goes to the base class.
bool CourseTeacher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_invisible &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        return true;
    if (watched == m_settings && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // click() emits clicked, so the key takes the same way to openSettings() as the mouse.
            // Returning true ends the event here, before the card can take it as its own.
            m_settings->click();
            return true;
        }
    }
    return TapFrame::eventFilter(watched, event);
}
