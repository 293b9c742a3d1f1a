#include "pages/teacher/see_all_teacher.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/course_teacher.h"
#include "widgets/cus_appbar.h"
#include "widgets/global_appbar.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/theme.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <exception>
#include <utility>

namespace {

constexpr int endDistance = 100;
constexpr int placeholderCount = 8;

QString modeName(bool active) {
    return Translation::translate(active ? QStringLiteral("Active Class") : QStringLiteral("My Courses"));
}

// The boxes that stand in for the list while its first page loads. They do not scroll, and the
// ones below the window are cut off rather than making the page taller than the window.
class PlaceholderColumn : public QWidget {
public:
    explicit PlaceholderColumn(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("seeAllTeacherPlaceholders"));
        for (int i = 0; i < placeholderCount; ++i) {
            auto* box = new AppLoading(kitW(), kitH() / 6, 25, {}, this);
            box->setObjectName(QStringLiteral("seeAllTeacherPlaceholder"));
        }
    }
    QSize sizeHint() const override { return {px(kitW()), px(kitH())}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int gap = px(kitW() / 30);
        int y = gap;
        for (QWidget* box : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            box->move((width() - box->width()) / 2, y);
            y += box->height() + gap;
        }
    }
};

// The small spinner under the cards while a further page loads; it turns only while shown.
class MoreSpinner : public QWidget {
public:
    explicit MoreSpinner(QWidget* parent)
        : QWidget(parent)
        , m_turn(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("seeAllTeacherMore"));
        setAccessibleName(QStringLiteral("Loading"));
        setFixedSize(40, 40);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(360.0);
        m_turn->setDuration(1000);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    // Shown from inside an effect: the clock's ticks must not count as its reads.
    void showEvent(QShowEvent*) override {
        engine::untracked([this] { m_turn->start(); });
    }
    void hideEvent(QHideEvent*) override {
        engine::untracked([this] { m_turn->stop(); });
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::primary, 3, Qt::SolidLine, Qt::RoundCap));
        const double angle = m_turn->currentValue().toDouble();
        painter.drawArc(QRectF(rect()).adjusted(8, 8, -8, -8), int(-angle * 16), 270 * 16);
    }

private:
    QVariantAnimation* m_turn;
};

} // namespace

SeeAllTeacher::SeeAllTeacher(std::optional<QString> title, std::optional<bool> isActive, QWidget* parent)
    : QWidget(parent)
    , m_home(engine::registry().find<HomeTeacherController>())
    , m_bar(new QWidget(this))
    , m_placeholders(new QWidget(this))
    , m_list(new QScrollArea(this)) {
    if (title)
        seeAllTitle = *title;
    if (isActive)
        seeAllIsActive = *isActive;

    setObjectName(QStringLiteral("SeeAllTeacher"));
    setAccessibleName(seeAllTitle.value().isEmpty() ? modeName(seeAllIsActive.value()) : seeAllTitle.value());
    setLayoutDirection(kitDirection());
    // Keys reach the page after a click on its background; Tab walks only its controls.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::background);
    setPalette(colours);

    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar->setObjectName(QStringLiteral("seeAllTeacherBar"));
    layout->addWidget(m_bar);
    m_placeholders->setObjectName(QStringLiteral("seeAllTeacherLoading"));
    layout->addWidget(m_placeholders, 1);

    m_list->setObjectName(QStringLiteral("seeAllTeacherList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setWidgetResizable(true);
    auto* content = new QWidget(m_list);
    content->setObjectName(QStringLiteral("seeAllTeacherContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(px(w / 20));
    auto* cards = new QWidget(content);
    cards->setObjectName(QStringLiteral("seeAllTeacherCards"));
    m_cards = new QVBoxLayout(cards);
    const int side = px(w / 25);
    m_cards->setContentsMargins(side, 0, side, 0);
    m_cards->setSpacing(px(w / 30));
    column->addWidget(cards);
    m_more = new MoreSpinner(content);
    m_more->hide();
    column->addWidget(m_more, 0, Qt::AlignHCenter);
    // Keeps the last card clear of the floating button.
    column->addSpacing(px(w / 5));
    column->addStretch(1);
    m_list->setWidget(content);
    layout->addWidget(m_list, 1);

    // Scrolling by the user (wheel, keys, the bar), not an offset the layout clamps.
    connect(m_list->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { checkEnd(); });
    new ListPull(m_list, ListPull::Edge::End, [this] { endNear(); });
    new ListPull(m_list, ListPull::Edge::Top, [this] { m_refreshAction->trigger(); });

    m_refreshAction = addRefreshAction(this, [this] { engine::detach(this, refresh()); });

    // A pill: Qt draws no rounding at all for a radius of half the height or more.
    auto* button = kitButton(QString(), theme::darkBlue, Qt::white, QColor(), w / 8, w / 28,
                             px(w / 8) / 2 - 1, QFont::Bold, this);
    button->setObjectName(QStringLiteral("seeAllTeacherNew"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button, &QAbstractButton::clicked, this, &SeeAllTeacher::openNew);
    m_new = button;

    // Each part follows its own fields.
    engine::rebuildLater(m_bar, [this](QWidget* box) {
        const bool loading = m_home->isLoading.value();
        const bool active = seeAllIsActive.value();
        const QString shown = seeAllTitle.value();
        engine::untracked([&] { buildBar(box, loading, active, shown); });
    });
    engine::rebuildLater(m_placeholders, [this](QWidget* box) {
        const bool loading = m_home->isLoading.value();
        engine::untracked([&] {
            box->setVisible(loading);
            m_list->setVisible(!loading);
            m_endArmed = true;
            if (loading)
                box->layout()->addWidget(new PlaceholderColumn(box));
            else if (std::exchange(m_toTop, false))
                m_list->verticalScrollBar()->setValue(0);
        });
    });
    engine::watch(this, [this] {
        const bool more = m_home->isLoadingMore.value();
        engine::untracked([&] {
            m_more->setVisible(more);
            m_endArmed = true;
        });
    });
    engine::watchLater(this, [this] {
        if (seeAllIsActive.value()) {
            const auto rows = m_home->allActiveCourses.value().activeClasses;
            engine::untracked(
                [&] { showActiveClasses(rows.value_or(QList<models::home_teacher::ActiveClass>())); });
        } else {
            const auto rows = m_home->allCourses.value().courses;
            engine::untracked([&] { showCourses(rows.value_or(QList<models::courses::Courses>())); });
        }
    });
    engine::watch(this, [this] {
        const bool active = seeAllIsActive.value();
        engine::untracked([&] {
            const QString label = Translation::translate(active ? QStringLiteral("New active class")
                                                                : QStringLiteral("New courses"));
            m_new->setText(QStringLiteral("+  ") + label);
            m_new->setAccessibleName(label);
            m_new->setFixedSize(px(kitW() / (active ? 2.2 : 2.5)), px(kitW() / 8));
            placeNewButton();
        });
    });
}

SeeAllTeacher::~SeeAllTeacher() {
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

QCoro::Task<> SeeAllTeacher::load(int page) {
    // A failure is the controller's to tell (the REST client has shown it, the flags are down).
    return seeAllIsActive.value() ? m_home->getActiveCourses(page) : m_home->getCourses(page);
}

void SeeAllTeacher::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeNewButton();
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, &SeeAllTeacher::firstLoad);
}

void SeeAllTeacher::firstLoad() {
    m_toTop = true;
    engine::detach(this, load(0));
}

QCoro::Task<> SeeAllTeacher::refresh() {
    // One pull at a time; the placeholders stand in until page 0 is back.
    if (m_refreshing)
        co_return;
    QPointer<SeeAllTeacher> self(this);
    m_refreshing = true;
    m_toTop = true;
    auto reloading = load(0);
    co_await reloading;
    if (self)
        m_refreshing = false;
}

void SeeAllTeacher::buildBar(QWidget* box, bool loading, bool active, const QString& title) {
    if (loading) {
        // The mode's own name until the list is in, whatever the opener called it.
        const QString name = modeName(active);
        auto* bar = new GlobalAppbar({name}, name, box);
        bar->setObjectName(QStringLiteral("seeAllTeacherLoadingBar"));
        bar->trailLabel()->setAccessibleName(name);
        box->layout()->addWidget(bar);
        return;
    }
    CusAppbar::Options options;
    options.fromHomeTeacher = true;
    if (!active) {
        const int side = px(std::max(20.0, kitW() / 22));
        auto* change = new IconButton(QStringLiteral("assets/images/switch.svg"), {side, side},
                                      Translation::translate(QStringLiteral("Current Courses")));
        change->setObjectName(QStringLiteral("seeAllTeacherSwitch"));
        connect(change, &QAbstractButton::clicked, this, &SeeAllTeacher::openCurrentCourses);
        options.actions = {change};
    }
    auto* bar = new CusAppbar(title, options, box);
    bar->setObjectName(QStringLiteral("seeAllTeacherTitleBar"));
    box->layout()->addWidget(bar);
}

void SeeAllTeacher::removeCards(qsizetype from) {
    while (m_cards->count() > from) {
        QLayoutItem* item = m_cards->takeAt(m_cards->count() - 1);
        delete item->widget();
        delete item;
    }
}

// A further page adds its cards below the ones shown; anything else (page 0 again, a row removed or
// changed, the other mode) builds them anew from the first row that differs.
template <class Row> void SeeAllTeacher::showRows(const QList<Row>& rows, QList<Row>& shown, bool active) {
    if (m_shownActive != active) {
        removeCards(0);
        m_shownClasses.clear();
        m_shownCourses.clear();
        m_shownActive = active;
    }
    qsizetype same = 0;
    while (same < rows.size() && same < shown.size() && rows[same] == shown[same])
        ++same;
    removeCards(same);
    CourseTeacher::Options options;
    options.showSettings = true;
    for (qsizetype i = same; i < rows.size(); ++i)
        m_cards->addWidget(new CourseTeacher(rows[i], options, m_cards->parentWidget()));
    shown = rows;
    m_endArmed = true;
    // The floating button is read after the cards it floats over.
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w != m_new && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    if (last)
        QWidget::setTabOrder(last, m_new);
}

void SeeAllTeacher::showCourses(const QList<models::courses::Courses>& rows) {
    showRows(rows, m_shownCourses, false);
}

void SeeAllTeacher::showActiveClasses(const QList<models::home_teacher::ActiveClass>& rows) {
    showRows(rows, m_shownClasses, true);
}

void SeeAllTeacher::checkEnd() {
    const QScrollBar* bar = m_list->verticalScrollBar();
    if (bar->sliderPosition() >= bar->maximum() - endDistance)
        endNear();
}

void SeeAllTeacher::endNear() {
    if (!m_endArmed)
        return;
    m_endArmed = false;
    // One page at a time, and only while the server holds more rows than the list. The controller
    // moves its page counter once a page is in, so a page that failed is asked for again.
    HomeTeacherController& home = *m_home;
    if (home.isLoading.value() || home.isLoadingMore.value())
        return;
    if (seeAllIsActive.value()) {
        if (home.hasMoreActiveClasses())
            engine::detach(this, load(home.activeClassPagesLoaded.value()));
    } else if (home.hasMoreCourses()) {
        engine::detach(this, load(home.coursePagesLoaded.value()));
    }
}

void SeeAllTeacher::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeNewButton();
}

void SeeAllTeacher::placeNewButton() {
    // Over the bottom corner at the end of the reading direction.
    const int margin = px(kitW() / 25);
    const int x = layoutDirection() == Qt::RightToLeft ? margin : width() - m_new->width() - margin;
    m_new->move(x, height() - m_new->height() - margin);
    m_new->raise();
}

void SeeAllTeacher::openNew() {
    const QString route = seeAllIsActive.value() ? RouteName::newActiveCourse : RouteName::newCourse;
    engine::detach(nullptr, engine::navigator().pushNamed(route, QVariantList{true}));
}

void SeeAllTeacher::openCurrentCourses() {
    if (const auto open = kitPages().openCurrentCourses)
        open(QSize(px(kitW()), px(kitH())));
    else
        qInfo().noquote() << "no route for the current-courses page";
}
