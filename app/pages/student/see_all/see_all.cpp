/*
 * Shows a scrolling list of course, package or teacher cards that is rebuilt whole whenever the
 * controllers' data changes. Property notifiers and finished loads both go through one scheduler,
 * which folds a burst of changes into a single rebuild on the next turn of the event loop. Each
 * rebuild swaps the card container, arms the end-of-list trigger again and holds back scroll
 * handling until the new content has settled. Scrolling near the end, or pulling there, asks the
 * course controller for the page that its counter names. The teacher list comes in one load
 * instead, and its scroll offset outlives the page.
 */
#include "pages/student/see_all/see_all.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/course_widget.h"
#include "widgets/cards/package_widget.h"
#include "widgets/cards/teacher_box.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/levels/level_three_widget.h"
#include "widgets/levels/wrap_layout.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace {

// Where the student left the teacher list, kept for the process.
std::optional<int> teacherListOffset;

// How far from the bottom, in scroll bar units, the next page is already asked for.
constexpr int endDistance = 100;

// The arguments are divisors of the window width, so a bigger number gives a smaller size: at a
// width of 420, byWindow(2.1, 1.14) is 200 on a large screen and about 368 on others.
double byWindow(double large, double other) {
    return kitW() / (isLargeScreen ? large : other);
}

// The orange spinner under the cards while a further page loads.
class PageSpinner : public QWidget {
public:
    explicit PageSpinner(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("seeAllMoreSpinner"));
        setAccessibleName(QStringLiteral("Loading"));
        setFixedSize(40, 40);
        auto* turn = new QVariantAnimation(this);
        turn->setStartValue(0.0);
        turn->setEndValue(360.0);
        turn->setDuration(1000);
        // A loop count of -1 repeats without end; the animation is a child of the spinner and
        // stops when the next rebuild deletes it.
        turn->setLoopCount(-1);
        connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
            m_angle = angle.toDouble();
            update();
        });
        turn->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::primary, 4, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, counter-clockwise when positive, so the
        // negated angle turns the three-quarter arc clockwise. The inset of 4 keeps the pen, which
        // reaches 2 beyond the arc's line, inside the widget.
        painter.drawArc(QRectF(rect()).adjusted(4, 4, -4, -4), int(-m_angle * 16), 270 * 16);
    }

private:
    double m_angle = 0;
};

QWidget* thinBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setFixedHeight(2);
    // A plain child widget does not fill its background by itself; without this the palette colour
    // below would not show.
    bar->setAutoFillBackground(true);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, theme::dividerGrey);
    bar->setPalette(colours);
    return bar;
}

// The white bar of the course and package lists: back arrow and the bold title in the middle.
QWidget* plainBar(const QString& title, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("seeAllBar"));
    const BarTop top = barTop(bar);
    QObject::connect(top.back, &QAbstractButton::clicked, bar, [] { engine::navigator().back(); });
    auto* label = new QLabel(title, top.row);
    label->setObjectName(QStringLiteral("seeAllTitle"));
    label->setAccessibleName(title);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(byWindow(40, 22), QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    top.row->setCentre(label);
    return bar;
}

// Teachers leaves the switch by break, so the last return serves it and the function has a value
// on each path.
QString defaultTitle(SeeAll::Kind kind) {
    switch (kind) {
    case SeeAll::Kind::Packages:
        return QStringLiteral("Packages");
    case SeeAll::Kind::Courses:
        return QStringLiteral("Courses");
    case SeeAll::Kind::Teachers:
        break;
    }
    return QStringLiteral("Teachers' Guide");
}

// Runs a load the page does not wait for; a failure is the controller's to say (it has cleared
// its flags and keeps why), the page only redraws.
[[nodiscard]] QCoro::Task<> settle(QCoro::Task<> load, QPointer<SeeAll> page, std::function<void()> after) {
    auto loading = std::move(load);
    co_await loading;
    // The page may have been closed during the wait, hence the test after it. An empty `after`
    // means that the caller relies on its notifiers alone, and a load that throws never gets here.
    if (page && after)
        after();
}

} // namespace

SeeAll::Kind SeeAll::kindOf(bool isCourses, bool isPackages) {
    if (isPackages)
        return Kind::Packages;
    return isCourses ? Kind::Courses : Kind::Teachers;
}

// Builds the fixed frame once: bar, level picker, failure box and an empty entries widget that
// buildEntries() replaces. The notifiers are connected before the first build and before the first
// load, so no change in between is missed.
SeeAll::SeeAll(QString title, bool isCourses, bool isPackages, QWidget* parent)
    : QWidget(parent)
    , m_kind(kindOf(isCourses, isPackages))
    , m_home(engine::registry().find<HomeController>())
    , m_courses(engine::registry().find<CourseController>()) {
    setLayoutDirection(kitDirection());
    setObjectName(QStringLiteral("SeeAll"));
    // The default name goes through the translation too, so an empty title still ends up in the
    // student's language if a translation exists.
    m_title = Translation::translate(title.isEmpty() ? defaultTitle(m_kind) : title);
    setAccessibleName(m_title);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::background);
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_kind == Kind::Teachers) {
        CusAppbar::Options options;
        options.fromHome = false;
        options.prePage = sectionData.title.translated();
        options.pre2Page = unvData.title.translated();
        layout->addWidget(new CusAppbar(m_title, options, this));
    } else {
        layout->addWidget(plainBar(m_title, this));
    }

    m_list = new QScrollArea(this);
    m_list->setObjectName(QStringLiteral("seeAllList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the width of the viewport, so the cards wrap to it instead of running
    // off to the side.
    m_list->setWidgetResizable(true);
    auto* content = new QWidget(m_list);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(thinBar(content));
    column->addWidget(new LevelThreeWidget(content));
    column->addWidget(thinBar(content));
    m_failure = new QWidget(content);
    m_failure->setObjectName(QStringLiteral("seeAllFailure"));
    auto* failure = new QVBoxLayout(m_failure);
    const int inset = px(kitW() / 25);
    failure->setContentsMargins(inset, inset / 2, inset, inset / 2);
    m_failureText = new QLabel(m_failure);
    m_failureText->setObjectName(QStringLiteral("seeAllError"));
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setWordWrap(true);
    m_failureText->setFont(theme::font(byWindow(40, 24), QFont::DemiBold));
    m_failureText->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
    failure->addWidget(m_failureText);
    m_retry = new QPushButton(Translation::translate(QStringLiteral("Retry")), m_failure);
    m_retry->setObjectName(QStringLiteral("seeAllRetry"));
    m_retry->setAccessibleName(m_retry->text());
    m_retry->setFont(theme::font(byWindow(45, 30), QFont::DemiBold));
    m_retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px;"
                                          " padding: 8px 24px; }")
                               .arg(theme::css(theme::darkBlue)));
    connect(m_retry, &QPushButton::clicked, this, &SeeAll::retry);
    failure->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_failure->hide();
    column->addWidget(m_failure);
    m_entries = new QWidget(content);
    column->addWidget(m_entries);
    column->addSpacing(px(kitW() / 20));
    column->addStretch(1);
    m_list->setWidget(content);
    layout->addWidget(m_list, 1);
    // A second way into endNear() beside the scroll bar. Both may report the same end; m_endArmed
    // lets one of them through.
    new ListPull(m_list, ListPull::Edge::End, [this] { endNear(); });

    QScrollBar* bar = m_list->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        // While the page itself moves the bar, its values must neither overwrite the kept teacher
        // offset nor count as reaching the end.
        if (m_placing)
            return;
        if (m_kind == Kind::Teachers)
            teacherListOffset = value;
        checkEnd();
    });

    // A QPropertyNotifier disconnects when it is destroyed, so each one is kept in m_notifiers.
    // That member is declared after the controllers and therefore goes before the page lets go of
    // them. The callbacks only schedule, because several properties can change in one step.
    const auto later = [this] { schedule(); };
    if (m_kind == Kind::Teachers) {
        m_notifiers.push_back(m_home->teachers.addNotifier(later));
        // The teachers load's own flag: a home load running meanwhile does not blank this list.
        m_notifiers.push_back(m_home->teachersLoading.addNotifier(later));
        m_notifiers.push_back(m_home->teachersError.addNotifier(later));
    } else {
        if (m_kind == Kind::Courses)
            m_notifiers.push_back(m_courses->allCourses.addNotifier(later));
        else
            m_notifiers.push_back(m_courses->packages.addNotifier(later));
        m_notifiers.push_back(m_courses->courseListLoading.addNotifier(later));
        m_notifiers.push_back(m_courses->loadingMore.addNotifier(later));
        if (m_kind == Kind::Courses)
            m_notifiers.push_back(m_courses->courseListError.addNotifier(later));
        else
            m_notifiers.push_back(m_courses->packageListError.addNotifier(later));
    }
    // Shows at once whatever the controllers already hold; the load itself waits for the event
    // loop, when the constructor has returned.
    buildEntries();
    QTimer::singleShot(0, this, [this] { firstLoad(); });
}

SeeAll::~SeeAll() = default;

// Starts at page 0 for courses and packages. `redraw` uses the page pointer without a test, which
// holds because settle() checks it immediately before the call. Teachers pass no callback, since
// their three notifiers already schedule the rebuild.
void SeeAll::firstLoad() {
    QPointer<SeeAll> page(this);
    const auto redraw = [page] { page->schedule(); };
    switch (m_kind) {
    case Kind::Packages:
        engine::detach(this, settle(m_courses->getPackages(0), page, redraw));
        break;
    case Kind::Courses:
        engine::detach(this, settle(m_courses->getCourses(0), page, redraw));
        break;
    case Kind::Teachers:
        engine::detach(this, settle(m_home->getTeachers(), page, {}));
        break;
    }
}

// Pages count from 0, so a counter of 3 means that pages 0 to 2 came and 3 is the number to ask
// for again. Teachers have no pages and load whole.
void SeeAll::retry() {
    QPointer<SeeAll> page(this);
    const auto redraw = [page] { page->schedule(); };
    // The counters moved only for pages that came: the one asked for is the one that failed.
    switch (m_kind) {
    case Kind::Packages:
        engine::detach(this, settle(m_courses->getPackages(m_courses->packagePagesLoaded), page, redraw));
        break;
    case Kind::Courses:
        engine::detach(this, settle(m_courses->getCourses(m_courses->coursePagesLoaded), page, redraw));
        break;
    case Kind::Teachers:
        engine::detach(this, settle(m_home->getTeachers(), page, {}));
        break;
    }
}

// Runs at the start of each rebuild, so the box follows the error property of this page's kind: an
// empty string hides it, and any other text is translated and shown above the cards.
void SeeAll::showFailure() {
    QString error;
    switch (m_kind) {
    case Kind::Packages:
        error = m_courses->packageListError.value();
        break;
    case Kind::Courses:
        error = m_courses->courseListError.value();
        break;
    case Kind::Teachers:
        error = m_home->teachersError.value();
        break;
    }
    const QString text = Translation::translate(error);
    m_failureText->setText(text);
    m_failureText->setAccessibleName(text);
    m_failure->setVisible(!error.isEmpty());
}

void SeeAll::schedule() {
    // The lists and their flags change together: one rebuild on the next turn of the loop.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the build, so that a change arriving during it can schedule another one.
        m_pending = false;
        buildEntries();
    });
}

void SeeAll::buildEntries() {
    // Set before anything is touched: swapping the entries changes the scroll range, which can
    // move the bar and fire valueChanged.
    m_placing = true;
    showFailure();
    // Has no parent until insertWidget() below puts it into the column, so it is filled out of
    // sight.
    QWidget* replacement = new QWidget();
    replacement->setObjectName(QStringLiteral("seeAllEntries"));
    auto* wrap = new WrapLayout(replacement, px(kitW() / 40));
    wrap->setSpacing(px(kitW() / 30));

    QPointer<SeeAll> page(this);
    const std::function<void()> redraw = [page] {
        if (page)
            page->schedule();
    };
    const auto placeholders = [&](int count, double width, double height) {
        for (int i = 0; i < count; ++i) {
            auto* box = new AppLoading(width, height, 20, {}, replacement);
            box->setObjectName(QStringLiteral("seeAllPlaceholder"));
            box->setAccessibleName(QStringLiteral("Loading"));
            wrap->addWidget(box);
        }
    };
    const double cardW = byWindow(2.1, 1.14);
    const double cardH = byWindow(2.7, 1.6);
    switch (m_kind) {
    case Kind::Packages:
        // For packages the placeholders stand in place of the cards. Courses further down differ:
        // cards already held stay below the placeholders, and a further page adds the spinner
        // after the last card.
        if (m_courses->courseListLoading.value()) {
            placeholders(10, cardW, cardH);
        } else {
            for (const models::home::Package& package : m_courses->packages.value())
                wrap->addWidget(new PackageWidget(package, redraw, false, replacement));
        }
        break;
    case Kind::Courses: {
        if (m_courses->courseListLoading.value())
            placeholders(10, cardW, cardH);
        for (const models::home::Course& course : m_courses->allCourses.value().courses) {
            CourseCardPlace place;
            place.fromSeeAll = true;
            wrap->addWidget(new CourseWidget(course, course.isLocked.value_or(0) == 1,
                                             course.isBlocked.value_or(0) == 1, place, redraw, replacement));
        }
        if (m_courses->loadingMore.value())
            wrap->addWidget(new PageSpinner(replacement));
        break;
    }
    case Kind::Teachers:
        if (m_home->teachersLoading.value()) {
            placeholders(8, byWindow(4.3, 2.3), byWindow(2.9, 1.5));
        } else {
            for (const models::teachers::Teachers& teacher : m_home->teachers.value())
                wrap->addWidget(new TeacherBox(teacher, false, m_title, redraw, replacement));
        }
        break;
    }

    // The replacement takes the old widget's index, which keeps it between the failure box and the
    // closing space and stretch. The old one is hidden explicitly because deleteLater() frees it
    // only once control is back in the event loop, and outside the layout it would remain painted
    // over the new cards until then.
    auto* column = static_cast<QVBoxLayout*>(m_list->widget()->layout());
    const int at = column->indexOf(m_entries);
    column->insertWidget(at, replacement);
    column->removeWidget(m_entries);
    m_entries->hide();
    m_entries->deleteLater();
    m_entries = replacement;
    // New content has a new end, so it may be reported once more.
    m_endArmed = true;

    if (m_kind == Kind::Teachers) {
        restoreTeacherOffset();
    } else {
        // Offsets clamped by the new content's size are not the student's.
        QTimer::singleShot(0, this, [this] { m_placing = false; });
    }
}

// Waits one turn so that the layout has measured the new cards and the bar has its new range; set
// earlier, the offset could be clamped to the old one. The bar then glides from where it stands to
// the kept offset, or to 0 when none was kept.
void SeeAll::restoreTeacherOffset() {
    QTimer::singleShot(0, this, [this] {
        QScrollBar* bar = m_list->verticalScrollBar();
        auto* move = new QPropertyAnimation(bar, "value", this);
        move->setDuration(300);
        move->setEasingCurve(QEasingCurve::OutCubic);
        move->setStartValue(bar->value());
        move->setEndValue(teacherListOffset.value_or(0));
        // Scroll handling comes back only here, so the steps of the 300 ms animation are not
        // stored as the student's own position.
        connect(move, &QAbstractAnimation::finished, this, [this] { m_placing = false; });
        move->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// With a maximum of 1500 the end counts as near from 1400 on. A maximum of 0 means that everything
// fits and there is nothing to scroll; without that test such a list would report its end on any
// value change.
void SeeAll::checkEnd() {
    const QScrollBar* bar = m_list->verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - endDistance)
        endNear();
}

void SeeAll::endNear() {
    if (!m_endArmed)
        return;
    // Dropped before the checks below, so this end is used up even when a load is running or no
    // page is left. The rebuild that follows a finished load arms it again.
    m_endArmed = false;
    // One further page at a time; the counters move only when a page arrived, so a failed page is
    // asked for again at the next end.
    CourseController& courses = *m_courses;
    // Courses and packages share these two flags, so a running load of either kind holds back the
    // next page.
    if (courses.courseListLoading.value() || courses.loadingMore.value())
        return;
    QPointer<SeeAll> page(this);
    const auto redraw = [page] { page->schedule(); };
    switch (m_kind) {
    case Kind::Courses:
        if (courses.hasMoreCourses.value())
            engine::detach(this, settle(courses.getCourses(courses.coursePagesLoaded), page, redraw));
        break;
    case Kind::Packages:
        if (courses.hasMorePackages.value())
            engine::detach(this, settle(courses.getPackages(courses.packagePagesLoaded), page, redraw));
        break;
    case Kind::Teachers:
        // The whole list came with the first load.
        break;
    }
}
