/*
 * Builds one sub-course's page out of the state its controller holds. The constructor lays out a
 * bar, a scrolling body and a floating strip, gives each a builder through engine::rebuild, and
 * leaves the first load to the event loop. A load writes the controller's state and this page's
 * two flags; the builders read those, so load() never calls them. The body tests loading first,
 * then failure, then content, and the bar and the strip hold back the record's data in the first
 * two cases.
 */
#include "pages/student/CourseDetails/sub_course_details.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cart/bottom_floating_widget.h"
#include "widgets/course/attendance_card.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using models::sub_course_details::SubCourse;

QLabel* heading(const QString& key, QWidget* parent) {
    const QString text = Translation::translate(key);
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setFont(theme::font(kitW() / 22, QFont::Bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme::darkGrey);
    label->setPalette(palette);
    return label;
}

// The width is worked out from the body's side margins as buildBody sets them, so a change to
// those margins has to be made here too.
void addPlaceholders(QVBoxLayout* column, int count, double height, QWidget* parent) {
    const double radius = isLargeScreen ? 25 : 20;
    // As wide as the body between its side margins.
    const double width = kitW() - 2 * px(kitW() / 25);
    for (int i = 0; i < count; ++i)
        column->addWidget(new AppLoading(width, height, radius, QMargins(0, 4, 0, 4), parent));
}

} // namespace

// Cuts at the first closing parenthesis, then takes what follows the last opening one before it.
// "Algebra (Grade 10) 2024" is cut to "Algebra (Grade 10", whose parenthesis is at index 8, so the
// text from index 9 is returned. Of nested pairs the inner one wins: "A (B (C) D)" gives "C". An
// opening parenthesis that is never closed still counts: "Algebra (Grade" gives "Grade".
QString SubCourseDetails::shortCourseName(const QString& courseName) {
    const QString beforeClose = courseName.section(u')', 0, 0);
    const qsizetype open = beforeClose.lastIndexOf(u'(');
    return open < 0 ? beforeClose : beforeClose.mid(open + 1);
}

// The controller is used without a null test from here on, so the registry has to yield one before
// the page is made.
SubCourseDetails::SubCourseDetails(std::optional<qint64> id, QWidget* parent)
    : QWidget(parent)
    , m_id(id)
    , m_course(engine::registry().find<CourseController>()) {
    setLayoutDirection(kitDirection());
    setObjectName(QStringLiteral("SubCourseDetails"));
    setAccessibleName(Translation::translate(QStringLiteral("Sub-Courses")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);
    // Loading until the first load has begun, whatever the controller held before.
    m_course->courseDetailsLoading = true;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("subCourseBar"));
    bar->setFixedHeight(px(kitW() / 3.13));
    layout->addWidget(bar);
    engine::rebuild(bar, [this](QWidget* container) { buildBar(container); });
    // The body scrolls: neither its placeholders nor a long list of services may grow the window.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("subCourseScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("subCourseBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    // The rebuilt part is a child of the body, not the body itself, so the stretch below it is
    // outside what the builder fills and keeps short content at the top.
    auto* rebuilt = new QWidget(body);
    bodyColumn->addWidget(rebuilt);
    bodyColumn->addStretch(1);
    scroller->setWidget(body);
    layout->addWidget(scroller, 1);
    engine::rebuild(rebuilt, [this](QWidget* container) { buildBody(container); });
    // Placed in the page's layout below the scroller, so the strip stays in view while the body
    // scrolls.
    auto* floating = new QWidget(this);
    floating->setObjectName(QStringLiteral("subCourseFloating"));
    layout->addWidget(floating, 0, Qt::AlignHCenter);
    engine::rebuild(floating, [this](QWidget* container) { buildFloating(container); });

    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(this, load()); });
}

SubCourseDetails::~SubCourseDetails() = default;

// Serves both the first load and the retry button. Raising the flag before the request is what
// turns the body back to its placeholders.
QCoro::Task<> SubCourseDetails::load() {
    // The page can be closed while the reply is awaited, so it is watched here and tested before a
    // member is touched again.
    QPointer<SubCourseDetails> self(this);
    // A copy of the pointer keeps the controller alive across the wait even if the page, and its
    // own pointer, are gone.
    const std::shared_ptr<CourseController> course = m_course;
    course->courseDetailsLoading = true;
    // A failed load keeps its message in the controller's load state; the body shows it with a retry.
    auto loading = course->getSubCourseDetails(m_id.value_or(currentSubCourseId));
    const bool loaded = co_await loading;
    // A failed load leaves both flags as they were.
    if (!self || !loaded)
        co_return;
    const models::sub_course_details::SubCourseDetails& page = course->subCourseDetails.value();
    // Just the value 1 sets a flag; a missing value counts as 0 and clears it.
    inCart = page.inCart.value_or(0) == 1;
    isFavorite = page.isFavorite.value_or(0) == 1;
}

void SubCourseDetails::buildBar(QWidget* container) {
    const SubCourse sub = m_course->subCourseDetails.value().subCourse;
    // Nothing of a term held from before while loading or after a failed load.
    const bool loading = m_course->courseDetailsLoading.value() ||
                         !m_course->subCourseDetailsLoad.state.value().failure.isEmpty();
    const QString name = loading ? QString() : sub.name.value_or(QString());
    const qint64 id = sub.id.value_or(m_id.value_or(currentSubCourseId));
    // The second crumb captures the id by value and not the page, so it can still build its page
    // after this one has been deleted.
    QList<CrumbTarget> targets{QString(RouteName::courseDetails),
                               CrumbPage{QString(RouteName::subCourseDetails),
                                         [id] { return static_cast<QWidget*>(new SubCourseDetails(id)); }}};
    // In the order of the targets above: the course first, then the sub-course.
    const QStringList titles{shortCourseName(loading ? QString() : sub.courseName.value_or(QString())), name};
    MyCusAppbar::Options options;
    options.fromTeacher = false;
    options.withInit = true;
    options.idCourses = currentCourseId;
    container->layout()->addWidget(new MyCusAppbar(targets, titles, name, options, container));
    setAccessibleName(name.isEmpty() ? Translation::translate(QStringLiteral("Sub-Courses")) : name);
}

void SubCourseDetails::buildBody(QWidget* container) {
    // The cast is unchecked: it relies on engine::rebuild giving the container a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    column->setContentsMargins(px(kitW() / 25), 0, px(kitW() / 25), 0);
    if (m_course->courseDetailsLoading.value()) {
        column->addWidget(new SubCourseDetailsLoading(container));
        return;
    }
    // After a failed load the page never shows the term it held before: the failure and a retry.
    const QString failure = m_course->subCourseDetailsLoad.state.value().failure;
    if (!failure.isEmpty()) {
        auto* text = new QLabel(failure, container);
        text->setObjectName(QStringLiteral("subCourseError"));
        text->setAccessibleName(failure);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setFont(theme::font(kitW() / 24, QFont::DemiBold));
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, theme::error);
        text->setPalette(palette);
        column->addSpacing(px(kitH() / 4));
        column->addWidget(text);
        auto* retry = new QPushButton(Translation::translate(QStringLiteral("Retry")), container);
        retry->setObjectName(QStringLiteral("subCourseRetry"));
        retry->setAccessibleName(retry->text());
        retry->setFont(theme::font(kitW() / 24, QFont::DemiBold));
        // load() raises the loading flag as it starts, so this button gives way to the
        // placeholders while the new attempt runs.
        connect(retry, &QPushButton::clicked, this, [this] { engine::detach(this, load()); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        return;
    }
    const models::sub_course_details::SubCourseDetails page = m_course->subCourseDetails.value();
    const SubCourse& sub = page.subCourse;
    // A record without an id counts as no record: neither the message nor the services appear for
    // it.
    const bool present = sub.id.has_value();
    // The message needs both an empty lecture list and no attendance; a missing hasAttendance
    // counts as 0. A bought term with attendance but no lectures therefore shows the services card
    // and no message.
    if (page.lectures.isEmpty() && present && sub.hasAttendance.value_or(0) == 0) {
        const QString none = Translation::translate(QStringLiteral("no content"));
        auto* text = new QLabel(none, container);
        text->setObjectName(QStringLiteral("subCourseNoContent"));
        text->setAccessibleName(none);
        text->setAlignment(Qt::AlignCenter);
        text->setFont(theme::font(kitW() / 24));
        column->addSpacing(px(kitH() / 3));
        column->addWidget(text);
    }
    column->addSpacing(px(kitW() / 20));
    // Both values have to be 1. A term that has attendance but is not bought gets no card here;
    // buildFloating offers it for purchase instead.
    if (present && sub.isPurchased.value_or(0) == 1 && sub.hasAttendance.value_or(0) == 1) {
        column->addWidget(heading(QStringLiteral("Services"), container));
        column->addWidget(new AddOnsSubCourseWidget(sub, container));
    }
    column->addSpacing(px(kitW() / 3));
}

void SubCourseDetails::buildFloating(QWidget* container) {
    const models::sub_course_details::SubCourseDetails page = m_course->subCourseDetails.value();
    // A missing isPurchased counts as not bought, so the bar is shown. The id test keeps it away
    // when there is no record to buy.
    const bool shown = !m_course->courseDetailsLoading.value() &&
                       m_course->subCourseDetailsLoad.state.value().failure.isEmpty() && page.subCourse.id &&
                       page.subCourse.isPurchased.value_or(0) != 1;
    if (!shown)
        return;
    BottomFloatingWidget::Options options;
    options.itemKind = BottomFloatingWidget::SubCourse;
    options.fromSub = true;
    // The bar is built again whenever the record it reads or the heart's flag changes.
    auto* bar = new BottomFloatingWidget(inCart, isFavorite, {}, options, container);
    // For w = 300 the bar is px(300 - 20) = px(280) wide, which leaves a thirtieth of the width on
    // either side.
    const double w = kitW();
    bar->setFixedWidth(px(w - 2 * w / 30));
    container->layout()->setContentsMargins(0, px(w / 60), 0, px(w / 40));
    container->layout()->addWidget(bar);
}

// Stands in for the body with three taller bars, the "Services" heading and three shorter bars.
// Its own margins are zero because buildBody has already set the side margins on the layout it is
// added to.
SubCourseDetailsLoading::SubCourseDetailsLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SubCourseDetailsLoading"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    addPlaceholders(column, 3, kitH() / 12, this);
    column->addSpacing(px(kitW() / 20));
    column->addWidget(heading(QStringLiteral("Services"), this));
    addPlaceholders(column, 3, kitH() / 15, this);
    column->addSpacing(px(kitW() / 3));
}
