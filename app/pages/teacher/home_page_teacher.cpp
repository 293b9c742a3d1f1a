/*
 * Builds the teacher's landing page: a fixed frame made by the constructor and a scrolling column
 * of sections made by buildSections. The first showEvent starts the home load and _onRefresh
 * repeats it, but neither hands data to a widget. The controller's record and loading flags
 * change, the Parts properties follow the record, and each section that reads them is rebuilt. The
 * controllers are shared through the registry, while Parts belongs to the page and has to outlive
 * the widgets whose bindings read it.
 */
#include "pages/teacher/home_page_teacher.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/overlay/side_drawer.h"
#include "engine/registry/registry.h"
#include "pages/student/stories/story.h"
#include "pages/teacher/chart_widget.h"
#include "pages/teacher/drawerPages/drawer_page_teacher.h"
#include "pages/teacher/title_widget_loader.h"
#include "utils/translation.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/cards/course_teacher.h"
#include "widgets/home_strip.h"
#include "widgets/kit_support.h"
#include "widgets/my_appbar.h"
#include "widgets/my_divider.h"
#include "widgets/page_sections.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/story_loading.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Being a widget and not layout spacing, the gap has an object name to be found by and is deleted
// together with its parent.
QWidget* gap(double height, const char* name, QWidget* parent) {
    auto* space = new QWidget(parent);
    space->setObjectName(QString::fromLatin1(name));
    space->setFixedHeight(px(height));
    return space;
}

QWidget* divider(const char* name, QWidget* parent) {
    auto* line = new MyDivider(false, false, parent);
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

using models::courses::Courses;
using models::home_teacher::ActiveClass;

// A strip of the teacher's cards, each a little narrower than the window.
template <class Row>
HomeStrip* cardStrip(const char* name, const QList<Row>& items, CourseTeacher::Options options,
                     QWidget* box) {
    auto* row = new HomeStrip(px(8), box);
    row->setObjectName(QString::fromLatin1(name));
    for (const Row& item : items) {
        auto* card = new CourseTeacher(item, options, row->cardParent());
        // Dividing by 1.15 gives about 87% of the kit width, so the next card peeks in at the
        // edge: a width of 390 gives 339 before px.
        card->setFixedWidth(px(kitW() / 1.15));
        row->addCard(card);
    }
    return row;
}

} // namespace

// The parts of the home record that the sections show, each bound to the record: a part tells its
// readers only when it changed, so a chart year's reply, which carries the same strips, rebuilds
// the chart alone.
struct HomePageTeacher::Parts {
    // The bindings keep a bare pointer and a reference into the controller, so it must outlive
    // this object. The page ensures that by declaring m_home before m_parts, as members are
    // destroyed in reverse order.
    explicit Parts(const HomeTeacherController& home) {
        const auto* record = &home.homeData;
        // A record without stories reads as an empty list here. The two lists below stay optional,
        // because the course section draws a missing list differently from an empty one.
        stories.setBinding(
            [record] { return record->value().stories.value_or(QList<models::home::Storys>()); });
        activeClasses.setBinding([record] { return record->value().activeClasses; });
        courses.setBinding([record] { return record->value().courses; });
        activity.setBinding([&home] { return home.hasActivity(); });
    }

    QProperty<QList<models::home::Storys>> stories;
    QProperty<std::optional<QList<ActiveClass>>> activeClasses;
    QProperty<std::optional<QList<Courses>>> courses;
    QProperty<bool> activity;
};

// The order of the initialisers matters: Parts is built from *m_home, so the controller has to be
// found first, and it must exist in the registry because it is dereferenced at once.
HomePageTeacher::HomePageTeacher(QWidget* parent)
    : QWidget(parent)
    , m_home(engine::registry().find<HomeTeacherController>())
    , m_drawer(engine::registry().find<MyDrawerController>())
    , m_parts(std::make_unique<Parts>(*m_home))
    , m_scroll(new QScrollArea(this))
    , m_sections(new QWidget(m_scroll))
    , m_noActivities(new QLabel(this)) {
    setObjectName(QStringLiteral("HomePageTeacher"));
    setAccessibleName(Translation::translate(QStringLiteral("Teacher home")));
    setLayoutDirection(kitDirection());
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The callback reads m_sideDrawer when the button is used, which is why the bar can be made
    // before the drawer exists. The pull below relies on m_refreshAction in the same way.
    m_appBar = new MyAppbar([this] { m_sideDrawer->open(); }, true, true, this);
    m_appBar->setObjectName(QStringLiteral("teacherHomeAppBar"));
    layout->addWidget(m_appBar);

    m_scroll->setObjectName(QStringLiteral("teacherHomeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sections->setObjectName(QStringLiteral("teacherHomeSections"));
    m_sections->setAutoFillBackground(true);
    m_sections->setPalette(colours);
    auto* column = new QVBoxLayout(m_sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll->setWidget(m_sections);
    // The list and the "No Activities" label both have stretch 1. One of them is hidden at a time,
    // so the other takes all the room under the bar.
    layout->addWidget(m_scroll, 1);
    new ListPull(m_scroll, ListPull::Edge::Top, [this] { m_refreshAction->trigger(); });

    m_noActivities->setObjectName(QStringLiteral("noActivities"));
    m_noActivities->setText(Translation::translate(QStringLiteral("No Activities")));
    m_noActivities->setAccessibleName(m_noActivities->text());
    m_noActivities->setAlignment(Qt::AlignCenter);
    m_noActivities->setFont(theme::font(kitW() / 24, QFont::DemiBold));
    m_noActivities->hide();
    layout->addWidget(m_noActivities, 1);

    m_refreshAction = addRefreshAction(this, [this] { _onRefresh(); });

    m_sideDrawer = new engine::SideDrawer(
        this, [] { return static_cast<QWidget*>(new DrawerPageTeacher); }, 1 / 1.4);
    m_sideDrawer->setNames(Translation::translate(QStringLiteral("Side menu")),
                           Translation::translate(QStringLiteral("Side menu panel")));

    // The root of the teacher's pages: the back keys ask to quit.
    engine::setBackHandler(this, [] { engine::detach(nullptr, showExitSheet()); });

    buildSections(column);
    // "No Activities" takes the list's place once the loads have ended, never over the placeholders.
    engine::watch(m_noActivities, [this] {
        // Both loads must have ended before the page may count as empty. If the home comes back
        // without activity while the stories still load, idle is false and the list stays; once
        // the stories end too, the label replaces it.
        const bool idle = !m_home->isLoading.value() && !m_home->isLoadingStories.value();
        const bool none = idle && !m_parts->activity.value();
        m_noActivities->setVisible(none);
        m_scroll->setVisible(!none);
    });

    // The profile summary is asked for at once, while the home load waits until the page is first
    // shown.
    loadProfile();
}

// Members are destroyed before the QWidget base deletes its children, so leaving the children to
// Qt would let their bindings outlive m_parts and m_home. They are deleted here while both still
// exist.
HomePageTeacher::~HomePageTeacher() {
    engine::deleteChildren(this);
}

// A show event comes again whenever the page reappears, for instance on the way back from another
// page, so m_started limits this automatic load to the first one. The timer has the page as its
// context and does not fire if the page is gone by then.
void HomePageTeacher::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(this, m_home->getHome()); });
}

// Without a session token no profile request is sent. The home load does not pass through this
// test, so a refresh then still runs getHome.
void HomePageTeacher::loadProfile() {
    if (!sessionToken.value().isEmpty())
        engine::detach(this, m_drawer->myprofileShort());
}

void HomePageTeacher::_onRefresh() {
    engine::detach(this, m_home->getHome());
    loadProfile();
}

// Adds the sections in the order they appear on the page. Each has a function that reads its state
// and one that builds rows from it, and both work on bare pointers to the controller and Parts, so
// the sections must be deleted before either. The width w is taken once, when the page is built.
void HomePageTeacher::buildSections(QVBoxLayout* column) {
    const double w = kitW();
    const HomeTeacherController* home = m_home.get();
    const Parts* parts = m_parts.get();
    // Takes the options by value, so the two flags common to both home titles are set on a copy
    // and the caller fills in just what differs.
    const auto title = [](const char* key, const char* name, TitleWidget::Options options, QWidget* box) {
        options.teacher = true;
        options.fromHome = true;
        auto* widget = new TitleWidget(QString::fromLatin1(key), std::move(options), box);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    const auto strip = [](const char* name, QWidget* box) {
        auto* row = new HomeStrip(px(8), box);
        row->setObjectName(QString::fromLatin1(name));
        return row;
    };

    // 1, 2. Stories and their divider.
    addSection(
        column, "storySection",
        [home, parts] { return std::tuple(home->isLoadingStories.value(), parts->stories.value()); },
        [strip](QVBoxLayout* rows, const auto& state) {
            const auto& [loading, stories] = state;
            QWidget* box = rows->parentWidget();
            if (loading) {
                rows->addWidget(new StoryLoading(box));
            } else {
                auto* row = strip("storyRow", box);
                for (const models::home::Storys& story : stories)
                    row->addCard(new Story(story, true, row->cardParent()));
                rows->addWidget(row);
            }
            // The divider belongs to the section and follows both the placeholder and the strip,
            // even a strip without stories.
            rows->addWidget(divider("storyDivider", box));
        });
    // 3, 4, 5. The paid classes.
    addSection(
        column, "activeClassSection",
        [home, parts] { return std::tuple(home->isLoading.value(), parts->activeClasses.value()); },
        [title, w](QVBoxLayout* rows, const auto& state) {
            const auto& [loading, classes] = state;
            QWidget* box = rows->parentWidget();
            if (loading) {
                rows->addWidget(new TitleWidgetLoader(QStringLiteral("Active Class"), true, box));
            } else {
                TitleWidget::Options options;
                options.isCourse = false;
                options.isCourseActive = true;
                // A missing list and an empty one are treated alike: the title stays and is told
                // that there is nothing under it.
                options.empty = !classes || classes->isEmpty();
                rows->addWidget(title("Active Class", "activeClassTitle", options, box));
            }
            if (isLargeScreen)
                rows->addWidget(gap(w / 20, "activeClassGap", box));
            if (loading) {
                rows->addWidget(courseTeacherLoading(box));
                // Stops before the strip, so cards from an earlier record do not stand beside the
                // placeholder during a reload.
                return;
            }
            rows->addWidget(cardStrip("activeClassStrip", classes.value_or(QList<ActiveClass>()), {}, box));
        });
    // Added straight to the column and not inside a section, so it stays in place while the
    // sections on either side are rebuilt.
    column->addWidget(divider("classesDivider", m_sections));
    // 7, 8, 9. The courses; a record without a course list shows no title.
    addSection(
        column, "courseSection",
        [home, parts] { return std::tuple(home->isLoading.value(), parts->courses.value()); },
        [title, w](QVBoxLayout* rows, const auto& state) {
            const auto& [loading, courses] = state;
            QWidget* box = rows->parentWidget();
            if (loading) {
                rows->addWidget(new TitleWidgetLoader(QStringLiteral("My Courses"), false, box));
            } else if (courses) {
                TitleWidget::Options options;
                options.isCourse = true;
                // This branch is reached with a list present, so empty here means a teacher whose
                // list has no courses. With no list at all the title is skipped, yet the gap and
                // an empty strip are still added.
                options.empty = courses->isEmpty();
                rows->addWidget(title("My Courses", "coursesTitle", options, box));
            }
            if (isLargeScreen)
                rows->addWidget(gap(w / 20, "courseGap", box));
            if (loading) {
                rows->addWidget(courseTeacherLoading(box));
                return;
            }
            CourseTeacher::Options fromHome;
            fromHome.fromHome = true;
            rows->addWidget(cardStrip("courseStrip", courses.value_or(QList<Courses>()), fromHome, box));
        });
    // 10. The chart, taken away during every load and built anew after it, so each load shows the
    // first third of its year. While a year loads its room stays, so the home keeps its place.
    addSection(
        column, "chartSection", [home] { return home->isLoadingChart.value(); },
        [](QVBoxLayout* rows, bool loading) {
            QWidget* box = rows->parentWidget();
            if (!loading) {
                rows->addWidget(new ChartWidget(box));
            } else if (box->isVisible()) { // the chart shown so far: the box is still its height
                auto* room = new QWidget(box);
                room->setObjectName(QStringLiteral("chartRoom"));
                // The height is read before the layout adapts to the new content. If the chart was
                // 320 high, the room is 320 too and the scroll position has no reason to jump.
                room->setFixedHeight(box->height());
                rows->addWidget(room);
            }
        });
    // 11.
    column->addWidget(gap(w / 20, "bottomGap", m_sections));
    // The scroll area stretches the column to at least its own height; this takes up the spare
    // room so that short sections stay at the top.
    column->addStretch(1);
}
