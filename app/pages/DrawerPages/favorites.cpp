/*
 * Shows a student's favourites in three tabs of rows, with a skeleton in their place while the
 * data is on its way. The constructor asks HomeController for the record and then registers
 * build() as the function that fills the body. Each build() first lets the load state take the
 * body; if it does not, build() makes the tab strip and a stack of three views from the record.
 * Those widgets are made anew by each build, so the chosen tab lives in m_tab, outside them. The
 * order of the tabs and the order of the views must agree, as one index drives both.
 */
#include "pages/DrawerPages/favorites.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/student/search/search_teacher.h"
#include "pages/student/teacher/see_all_courses_loading.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/card_requests.h"
#include "widgets/cards/course_widget.h"
#include "widgets/course/lecture_card.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/levels/wrap_layout.h"
#include "widgets/no_items_widget.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The empty state of a tab; its button puts the see-all list in the favourites page's place.
QWidget* emptyTab(const QString& buttonKey, const QVariantList& seeAll, QWidget* parent) {
    // The click handler keeps its own copy of seeAll, because the button is pressed long after the
    // caller's list is gone. The navigation is detached with nullptr, not with the page as load()
    // does, since the page is the very thing being replaced.
    auto* empty = new NoItemsWidget(
        QStringLiteral("assets/images/noFavorite.svg"),
        Translation::translate(QStringLiteral("No Favourites")),
        Translation::translate(
            QStringLiteral("You can add an item to your\n favourites by clicking “heart icon”")),
        Translation::translate(buttonKey), false,
        [seeAll] { engine::detach(nullptr, engine::navigator().replaceNamed(RouteName::seeAll, seeAll)); },
        parent);
    empty->setObjectName(QStringLiteral("noFavourites"));
    return empty;
}

QWidget* goToCourses(QWidget* parent) {
    // The route reads this list by position: the translated title, then a flag that is true here
    // and false for teachers, then false in both cases. Keep the order when changing it.
    return emptyTab(QStringLiteral("Go To Courses"),
                    QVariantList{Translation::translate(QStringLiteral("Courses")), true, false}, parent);
}

// One tab's list of rows, aligned to the top, with blank space after the last.
QWidget* tabList(const QString& name, QWidget* parent,
                 const std::function<void(QWidget*, QVBoxLayout*)>& rows) {
    // The rows callback runs before this function returns and is not stored, which is why build()
    // may pass lambdas that capture its locals by reference. It gets the list widget as parent for
    // the rows and the column to put them in, and may still change the column's margins.
    const double w = kitW();
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(px(w / 20), px(w / 40), px(w / 20), 0);
    column->setSpacing(px(w / 40));
    rows(list, column);
    // The fixed gap of a tenth of kitH() lets the last row scroll clear of the bottom edge. The
    // stretch after it takes up what is left when the rows are few, so they stay at the top and do
    // not spread.
    column->addSpacing(px(kitH() / 10));
    column->addStretch(1);
    // The scroll area takes ownership of the list here. The list must already have its layout at
    // this point, or Qt would not show it properly.
    scroll->setWidget(list);
    return scroll;
}

QLabel* iconLabel(const QString& asset, int size, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(assetPixmap(asset, QSize(size, size)));
    icon->setFixedSize(size, size);
    return icon;
}

// TeacherWidetLoading: a teacher row's skeleton; a photo block, a bar for the name, the university
// icon with a short bar, and a button-sized block at the far end.
QWidget* teacherRowLoading(QWidget* parent) {
    // All sizes are fractions of kitW(), so the skeleton scales with the window: at 450 the photo
    // block is 75 by 75 and the button block is 100 wide.
    const double w = kitW();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("TeacherWidetLoading"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(w / 30));
    line->addWidget(new AppLoading(w / 6, w / 6, 15, {}, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(px(w / 60));
    texts->addWidget(new AppLoading(w / 3, w / 25, 6, {}, row));
    auto* university = new QHBoxLayout;
    university->setSpacing(px(w / 60));
    university->addWidget(
        iconLabel(QStringLiteral("assets/images/fa-solid_university.svg"), px(w / 25), row));
    university->addWidget(new AppLoading(w / 5, w / 30, 6, {}, row));
    university->addStretch(1);
    texts->addLayout(university);
    // The stretch of 1 gives the text column all the spare width, and that pushes the button block
    // to the far end.
    line->addLayout(texts, 1);
    line->addWidget(new AppLoading(w / 4.5, w / 11, 10, {}, row));
    return row;
}

// LectureWidgetLoading: a lecture card's skeleton; a rounded white card with a light border holding
// a bar for the name, the notes icon with a short bar and "Notes", the heart, and beneath a tinted
// pill with a bar for the price and the clock icon with a bar for the duration.
QWidget* lectureCardLoading(QWidget* parent) {
    const double w = kitW();
    const int icon = px(w / 22);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("LectureWidgetLoading"));
    // The selector names the object, so the border and background stay on the card. A bare rule
    // would pass down to the labels inside, which are frames too. The name set above must stay
    // equal to the one in the selector.
    card->setStyleSheet(QStringLiteral("#LectureWidgetLoading { background: white; border: 1px solid #E6E6E6;"
                                       " border-radius: %1px; }")
                            .arg(px(w / 30)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(px(w / 30), px(w / 30), px(w / 30), px(w / 30));
    column->setSpacing(px(w / 40));
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(px(w / 60));
    texts->addWidget(new AppLoading(w / 2.5, w / 25, 6, {}, card));
    auto* notes = new QHBoxLayout;
    notes->setSpacing(px(w / 60));
    notes->addWidget(iconLabel(QStringLiteral("assets/images/notesvg.svg"), icon, card));
    notes->addWidget(new AppLoading(w / 12, w / 30, 6, {}, card));
    auto* notesText = new QLabel(Translation::translate(QStringLiteral("Notes")), card);
    notesText->setFont(theme::font(w / 30, QFont::Normal));
    notes->addWidget(notesText);
    notes->addStretch(1);
    texts->addLayout(notes);
    top->addLayout(texts, 1);
    // Aligned to the top, so that the heart stays level with the name bar and is not centred
    // against the taller text column.
    top->addWidget(iconLabel(QStringLiteral("assets/images/filllike.svg"), icon, card), 0, Qt::AlignTop);
    column->addLayout(top);
    auto* pill = new QFrame(card);
    pill->setObjectName(QStringLiteral("lectureLoadingPill"));
    // Styled by object name for the same reason as the card: the clock label inside the pill must
    // not take the pill's rounded background.
    pill->setStyleSheet(QStringLiteral("#lectureLoadingPill { background: #F4F1FB; border: none;"
                                       " border-radius: %1px; }")
                            .arg(px(w / 40)));
    auto* inPill = new QHBoxLayout(pill);
    inPill->setContentsMargins(px(w / 40), px(w / 60), px(w / 40), px(w / 60));
    inPill->setSpacing(px(w / 60));
    inPill->addWidget(new AppLoading(w / 7, w / 30, 6, {}, pill));
    // The stretch parts the two halves of the pill: the price bar stays at the near end, the clock
    // and its bar at the far end.
    inPill->addStretch(1);
    inPill->addWidget(iconLabel(QStringLiteral("assets/images/akar-icons_clock.svg"), icon, pill));
    inPill->addWidget(new AppLoading(w / 9, w / 30, 6, {}, pill));
    column->addWidget(pill);
    return card;
}

// FavoritesLoading: the strip of four labels over placeholder course cards, four teacher rows and
// four lecture cards.
QWidget* favoritesLoading(QWidget* parent) {
    const double w = kitW();
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("FavoritesLoading"));
    // A placeholder taller than the window is cut at its foot, never grows the window.
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    view->setAccessibleName(Translation::translate(QStringLiteral("Loading")));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    auto* tabs = searchTabBar({QStringLiteral("Courses"), QStringLiteral("Teachers"),
                               QStringLiteral("Sub-Courses"), QStringLiteral("lectures")},
                              view);
    tabs->setObjectName(QStringLiteral("favoritesLoadingTabs"));
    tabs->setAccessibleName(Translation::translate(QStringLiteral("Favorites")));
    // The strip is for show: disabled, it takes no clicks, and nothing connects it to m_tab. A tab
    // chosen earlier is therefore still the one restored when the real strip comes.
    tabs->setEnabled(false);
    column->addWidget(tabs);
    if (isLargeScreen) {
        // Ten card-sized blocks flowing in rows.
        auto* cards = new QWidget(view);
        cards->setObjectName(QStringLiteral("favoritesLoadingCards"));
        // With kitW() at 1000 a block is about 476 wide and 370 high, so two of them side by side
        // need 952 before any gap is counted.
        auto* flow = new WrapLayout(cards, px(w / 40));
        flow->setSpacing(px(w / 30));
        for (int card = 0; card < 10; ++card)
            flow->addWidget(new AppLoading(w / 2.1, w / 2.7, 20, {}, cards));
        column->addWidget(cards);
    } else {
        column->addWidget(new SeeAllCoursesLoading(7, view));
    }
    auto* blocks = new QVBoxLayout;
    // The side margins belong to this inner layout alone. The tab strip and course cards above sit
    // in the outer column, which has none.
    blocks->setContentsMargins(px(w / 20), px(w / 40), px(w / 20), 0);
    blocks->setSpacing(px(w / 30));
    for (int teacher = 0; teacher < 4; ++teacher)
        blocks->addWidget(teacherRowLoading(view));
    for (int lecture = 0; lecture < 4; ++lecture)
        blocks->addWidget(lectureCardLoading(view));
    column->addLayout(blocks);
    column->addStretch(1);
    return view;
}

} // namespace

// HomeController must be registered before the page is made, because load() uses m_home at once.
// The request is started before build() is registered, so the first build already finds the load
// under way or done.
Favorites::Favorites(QWidget* parent)
    : QWidget(parent)
    , m_home(engine::registry().find<HomeController>()) {
    setObjectName(QStringLiteral("Favorites"));
    setAccessibleName(Translation::translate(QStringLiteral("Favorites")));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CusAppbar(QStringLiteral("Favorites"), CusAppbar::Options{.fromFav = true}, this));
    // The body is a widget of its own because it alone is handed to the rebuild. The app bar stays
    // in place while everything beneath it is replaced.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("favoritesBody"));
    layout->addWidget(body, 1);
    load();
    // On the next turn: a row's own request may be what changed the list it stands in.
    engine::rebuildLater(body, [this](QWidget* container) { build(container); });
}

// Deletes the child widgets while m_home and m_tab still exist. Left to the QWidget base, this
// would come after the members are gone, yet handlers of the children reach back into the page.
Favorites::~Favorites() {
    engine::deleteChildren(this);
}

// Serves both the opening and the action that build() hands to showLoadState. Passing the page to
// detach ties the request to it, and the result comes back through the controller's observables
// and not through a return value.
void Favorites::load() {
    engine::detach(this, m_home->getFavorites());
}

void Favorites::build(QWidget* body) {
    // The body must already carry a QVBoxLayout when this runs; neither the constructor nor this
    // method makes one.
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    const engine::LoadState state = m_home->favoritesLoad.state.value();
    // A true result means that the load state has put its own view in the layout. Going on would
    // add the tabs beneath it. Unlike the help centre, this page asks on every build, even when it
    // holds favourites from before.
    if (showLoadState(
            layout, state, QStringLiteral("favorites"), [this] { load(); }, favoritesLoading))
        return;
    // A local copy, so the rows below are all built from one and the same record. The row lambdas
    // refer to it, which holds because they run within this call.
    const models::favorite::Favorite favourites = m_home->favoriteData.value();
    auto* tabs = searchTabBar(
        {QStringLiteral("Courses"), QStringLiteral("Teachers"), QStringLiteral("lectures")}, body);
    tabs->setObjectName(QStringLiteral("favoritesTabs"));
    tabs->setAccessibleName(Translation::translate(QStringLiteral("Favorites")));
    layout->addWidget(tabs);
    // Each of the three branches below adds exactly one view, the empty state included. An empty
    // list therefore never shifts the others: lectures stay at index 2 even when there are no
    // courses and no teachers.
    auto* views = new QStackedWidget(body);
    views->setObjectName(QStringLiteral("favoritesViews"));

    if (favourites.courses.isEmpty())
        views->addWidget(goToCourses(views));
    else
        views->addWidget(
            tabList(QStringLiteral("favoriteCourses"), views, [&](QWidget* list, QVBoxLayout* column) {
                CourseCardPlace place;
                place.fromFav = true;
                // On a wide window the cards flow in rows, spread evenly; otherwise one card a row.
                QWidget* holder = list;
                WrapLayout* rows = nullptr;
                if (isLargeScreen) {
                    // Two cards and their gap take nearly the whole width: no side margins here.
                    const QMargins margins = column->contentsMargins();
                    // Top and bottom margins are carried over from tabList(); the sides alone
                    // become 0.
                    column->setContentsMargins(0, margins.top(), 0, margins.bottom());
                    holder = new QWidget(list);
                    holder->setObjectName(QStringLiteral("favoriteCourseRows"));
                    rows = new WrapLayout(holder, px(kitW() / 40));
                    rows->setContentsMargins(0, 0, 0, 0);
                    rows->setSpacing(px(kitW() / 40));
                    column->addWidget(holder);
                }
                for (const models::home::Course& course : favourites.courses) {
                    // A missing value counts as 0, and nothing but 1 sets the flag: 1 gives a
                    // locked card, while 0, 2 or no value gives an unlocked one. The blocked flag
                    // is read the same way.
                    auto* card = new CourseWidget(course, course.isLocked.value_or(0) == 1,
                                                  course.isBlocked.value_or(0) == 1, place, {}, holder);
                    // rows doubles as the marker of the wide layout: it is null on a narrow
                    // window, where the cards go straight into the column, centred.
                    if (rows)
                        rows->addWidget(card);
                    else
                        column->addWidget(card, 0, Qt::AlignHCenter);
                }
            }));
    if (favourites.teachers.isEmpty())
        views->addWidget(emptyTab(
            QStringLiteral("Go To Teachers’"),
            QVariantList{Translation::translate(QStringLiteral("\"Teachers’ Guide\"")), false, false},
            views));
    else
        views->addWidget(
            tabList(QStringLiteral("favoriteTeachers"), views, [&](QWidget* list, QVBoxLayout* column) {
                for (const models::search::Teacher& teacher : favourites.teachers)
                    column->addWidget(new SearchTeacher(teacher, true, list));
            }));
    if (favourites.lecture.isEmpty())
        views->addWidget(goToCourses(views));
    else
        views->addWidget(
            tabList(QStringLiteral("favoriteLectures"), views, [&](QWidget* list, QVBoxLayout* column) {
                for (const models::course_details::SubCourseLecture& lecture : favourites.lecture) {
                    // A lecture without a course or sub-course id passes 0 for it, since the
                    // inputs are filled with plain numbers and not optionals.
                    LectureCardInputs inputs;
                    inputs.lecture = lecture;
                    inputs.fromFav = true;
                    inputs.favouritesMode = true;
                    inputs.compact = true;
                    inputs.courseId = lecture.courseId.value_or(0);
                    inputs.subCourseId = lecture.subCourseId.value_or(0);
                    column->addWidget(new LectureItem(inputs, list));
                }
            }));
    layout->addWidget(views, 1);
    // Both indexes are set by hand, before the signal is connected, so restoring the tab does not
    // run the handler. After a rebuild with m_tab at 2, the new strip and the new stack both open
    // on the lectures.
    tabs->setCurrentIndex(m_tab);
    views->setCurrentIndex(m_tab);
    // The stack is the context of the connection, so the handler is dropped when a rebuild deletes
    // the stack and cannot reach a dead one. Writing m_tab here is what lets the choice outlive
    // the widgets.
    QObject::connect(tabs, &QTabBar::currentChanged, views, [this, views](int index) {
        m_tab = index;
        views->setCurrentIndex(index);
    });
}
