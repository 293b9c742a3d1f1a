/*
 * Builds the student home as one scrolling column of sections fed by the observable fields of
 * HomeController. The constructor makes the fixed frame, the first show starts the loads through
 * startUp(), and the results reach the sections through properties: Parts splits the home record
 * into separate fields, and each addSection() call pairs a function that reads some of them with
 * one that builds widgets from what was read. homeRedirectDone swaps the list for the "No Data"
 * text. Refresh and retry are coroutines that check that the page still exists before they touch
 * its members after a wait.
 */
#include "pages/student/home/home_page.h"

#include "Controller/home_controller.h"
#include "Controller/my_drawer_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/student/home/ad_swiper.h"
#include "pages/student/home/course_loading.h"
#include "pages/student/home/home_ads_loading.h"
#include "pages/student/home/home_coupons_loading.h"
#include "pages/student/home/home_search_widget.h"
#include "pages/student/home/home_status_banner.h"
#include "pages/student/home/home_subscription_widget.h"
#include "pages/student/home/teachers_loading.h"
#include "pages/student/stories/story.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/cards/course_widget.h"
#include "widgets/cards/package_widget.h"
#include "widgets/cards/teacher_box.h"
#include "widgets/coupons/home_coupons_widget.h"
#include "widgets/home_strip.h"
#include "widgets/kit_support.h"
#include "widgets/levels/level_three_widget.h"
#include "widgets/my_appbar.h"
#include "widgets/my_divider.h"
#include "widgets/page_sections.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/story_loading.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <tuple>

namespace {

// The home's list. When the focused control goes away or is switched off (the cart button just
// pressed, while its request runs; a section rebuilt on its own), the focus goes on to the next
// control without scrolling the list to it: only Tab scrolls to the control it reaches.
class HomeList : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override {
        const QWidget* leaving = QApplication::focusWidget();
        // Qt calls this for Tab and also when the focused widget is hidden or disabled; the state
        // of the widget being left tells the two apart. QWidget's version only moves the focus,
        // while QScrollArea's also brings the new widget into view.
        if (leaving && isAncestorOf(leaving) && (!leaving->isVisible() || !leaving->isEnabled()))
            return QWidget::focusNextPrevChild(next);
        return QScrollArea::focusNextPrevChild(next);
    }
};

// Hands the widget back so that naming can sit inside an addWidget() call.
QWidget* named(QWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QWidget* space(int height, const char* name, QWidget* parent = nullptr) {
    auto* gap = new QWidget(parent);
    gap->setFixedHeight(height);
    return named(gap, name);
}

// What the grey bar under the level strip follows: it stands while there is a tree, and shows while
// the chosen second level has more than one third level.
struct LevelBar {
    bool present = false;
    bool shown = false;
    friend bool operator==(const LevelBar&, const LevelBar&) = default;
};

// Every field is read on every run, whatever the tree holds: a binding re-run inside a change's
// notification must not read more than it did before.
LevelBar levelBarOf(const HomeController& home) {
    const auto& tree = home.sections.value();
    const int first = home.firstLevelIndex.value();
    const int second = home.secondLevelIndex.value();
    qsizetype thirds = 0;
    // An index out of range or an absent third-level list leaves thirds at 0. Three third levels
    // give {true, true}, a single one gives {true, false}, and an empty tree gives {false, false}.
    if (first >= 0 && first < tree.size()) {
        const auto& seconds = tree[first].secondCategories;
        if (second >= 0 && second < seconds.size() && seconds[second].thirdCategories)
            thirds = seconds[second].thirdCategories->size();
    }
    return {!tree.isEmpty(), thirds > 1};
}

// The members of the home record the debt banner shows.
struct Banner {
    // QProperty compares the old and new Banner with operator==, so a record that differs only in
    // other fields leaves the banner alone. A further field for the banner has to be added here,
    // in the binding in Parts and where bannerSection fills its Home.
    std::optional<QString> status;
    std::optional<QString> color;
    std::optional<QString> amount;
    std::optional<qint64> toDebt;
    friend bool operator==(const Banner&, const Banner&) = default;
};

} // namespace

// The parts of the home record and of the controller's state that the sections show, each a field
// of its own bound to what it is taken from: a part tells its readers only when it changed, so a
// write of the record rebuilds the sections whose part it changed and no other.
struct HomePage::Parts {
    // The bindings keep a pointer and a reference into the controller, so it has to outlive this
    // object.
    explicit Parts(const HomeController& home) {
        const auto* record = &home.homeData;
        stories.setBinding([record] { return record->value().stories; });
        // Kept apart from the list itself: going from two subscriptions to three changes
        // `subscriptions` but not this, so the divider section is not rebuilt.
        hasSubscriptions.setBinding([record] { return !record->value().mySubscriptions.isEmpty(); });
        subscriptions.setBinding([record] { return record->value().mySubscriptions; });
        banner.setBinding([record] {
            const models::home::Home& h = record->value();
            return Banner{h.status, h.color, h.amount, h.toDebt};
        });
        slides.setBinding([record] { return record->value().slides; });
        packages.setBinding([record] { return record->value().packages; });
        coupons.setBinding([record] { return record->value().coupons; });
        courses.setBinding([record] { return record->value().courses; });
        teachers.setBinding([record] { return record->value().teachers; });
        levelBar.setBinding([&home] { return levelBarOf(home); });
        redirected.setBinding([] { return homeRedirectDone.value(); });
    }

    QProperty<QList<models::home::Storys>> stories;
    QProperty<bool> hasSubscriptions;
    QProperty<QList<models::home::MySubscriptions>> subscriptions;
    QProperty<Banner> banner;
    QProperty<QStringList> slides;
    QProperty<QList<models::home::Package>> packages;
    QProperty<QList<models::home::HomeCoupons>> coupons;
    QProperty<QList<models::home::Course>> courses;
    QProperty<QList<models::teachers::Teachers>> teachers;
    QProperty<LevelBar> levelBar;
    QProperty<bool> redirected;
};

// One function for the whole process, returned by reference so that it can be set from outside the
// page. It starts empty, and the app bar looks it up at each press, so it may be set after the
// page is built.
std::function<void()>& HomePage::openSideMenu() {
    static std::function<void()> open;
    return open;
}

// Members are initialised in the order the class declares them, so m_home must be declared before
// m_parts, which dereferences it here, and m_scroll before m_sections. HomeController has to be in
// the registry by then.
HomePage::HomePage(QWidget* parent)
    : QWidget(parent)
    , m_home(engine::registry().find<HomeController>())
    , m_drawer(engine::registry().find<MyDrawerController>())
    , m_parts(std::make_unique<Parts>(*m_home))
    , m_layout(new QVBoxLayout(this))
    , m_refreshIndicator(new QProgressBar(this))
    , m_scroll(new HomeList(this))
    , m_sections(new QWidget(m_scroll))
    , m_noData(new QWidget(this)) {
    setObjectName(QStringLiteral("HomePage"));
    setAccessibleName(Translation::translate(QStringLiteral("Home")));
    // The children inherit this direction; placeSupport() and AdSwiper read it to mirror their
    // positions.
    setLayoutDirection(kitIsArabic() ? Qt::RightToLeft : Qt::LeftToRight);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::background);
    setPalette(colours);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_refreshIndicator->setObjectName(QStringLiteral("refreshIndicator"));
    m_refreshIndicator->setAccessibleName(QStringLiteral("Refreshing"));
    // An empty range turns the bar into a busy indicator, which shows movement and no share done.
    m_refreshIndicator->setRange(0, 0);
    m_refreshIndicator->setTextVisible(false);
    m_refreshIndicator->setFixedHeight(px(4));
    m_refreshIndicator->hide();
    m_layout->addWidget(m_refreshIndicator);

    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sections->setObjectName(QStringLiteral("homeSections"));
    auto* column = new QVBoxLayout(m_sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll->setWidget(m_sections);
    // m_refreshAction is made further down; the lambda reads it when the list is pulled, not now.
    new ListPull(m_scroll, ListPull::Edge::Top, [this] { m_refreshAction->trigger(); });
    m_layout->addWidget(m_scroll, 1);

    // "No Data": the 411 state. Its text does not scroll, so pulling does nothing; the retry runs
    // the home load again so that the page is not stuck while the server keeps answering 411.
    m_noData->setObjectName(QStringLiteral("noData"));
    auto* noData = new QVBoxLayout(m_noData);
    noData->addStretch(1);
    m_noDataText = new QLabel(Translation::translate(QStringLiteral("No Data")), m_noData);
    m_noDataText->setObjectName(QStringLiteral("noDataText"));
    m_noDataText->setAccessibleName(m_noDataText->text());
    m_noDataText->setAlignment(Qt::AlignCenter);
    m_noDataText->setFont(theme::font(kitW() / 24, QFont::DemiBold));
    noData->addWidget(m_noDataText);
    auto* retry = new QPushButton(Translation::translate(QStringLiteral("Retry")), m_noData);
    retry->setObjectName(QStringLiteral("retryHome"));
    retry->setAccessibleName(retry->text());
    retry->setFont(theme::font(kitW() / 30, QFont::DemiBold));
    retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px;"
                                        " padding: 8px 24px; } QPushButton:disabled { background: %2; }")
                             .arg(theme::css(theme::darkBlue), theme::css(theme::crumbGrey)));
    connect(retry, &QPushButton::clicked, this, [this] { engine::detach(this, retryHome()); });
    m_retry = retry;
    noData->addWidget(retry, 0, Qt::AlignHCenter);
    noData->addStretch(1);
    m_noData->hide();
    // The text and the list have the same stretch, and buildFrame() shows just one of them at a
    // time.
    m_layout->addWidget(m_noData, 1);

    // The button is in no layout: it floats over the page where placeSupport() puts it. A corner
    // radius of half its side makes it round.
    auto* support = new QPushButton(this);
    support->setObjectName(QStringLiteral("supportButton"));
    support->setAccessibleName(Translation::translate(QStringLiteral("Help Center")));
    const int side = px(kitW() / 8.5);
    support->setFixedSize(side, side);
    support->setIcon(QIcon(assetPixmap(QStringLiteral("assets/images/support.svg"), {side / 2, side / 2},
                                       false, devicePixelRatioF())));
    support->setIconSize({side / 2, side / 2});
    support->setCursor(Qt::PointingHandCursor);
    support->setStyleSheet(
        QStringLiteral("QPushButton { background: black; border-radius: %1px; }").arg(side / 2));
    connect(support, &QPushButton::clicked, this,
            [] { engine::detach(nullptr, engine::navigator().pushNamed(RouteName::helpCenter)); });
    m_support = support;

    m_refreshAction = addRefreshAction(this, [this] { engine::detach(this, runRefresh()); });

    // The back keys ask to quit here, as the root page has nowhere to go back to.
    engine::setBackHandler(this, [this] { engine::detach(this, showExitPopup()); });

    // The frame follows the redirect state only; each section follows its own fields.
    engine::rebuildLater(m_sections, [this](QWidget*) {
        // Read outside untracked(), this is the one value that makes the frame run again; what
        // buildFrame() reads on its way does not add to it.
        const bool redirected = m_parts->redirected.value();
        engine::untracked([&] { buildFrame(redirected); });
    });
}

HomePage::~HomePage() {
    // The section callbacks capture this page and read m_parts and m_home. The children go here,
    // while those members still exist; QWidget's own destructor would delete them only after the
    // members were gone.
    engine::deleteChildren(this);
}

void HomePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeSupport();
    // The button is placed at each show, but the loads start at the first one only.
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, &HomePage::startUp);
}

void HomePage::startUp() {
    engine::detach(this, initdata());
    // Raised before getHome() so that the sections reading homeLoading show their placeholders
    // while the record loads. None of the loads started here is awaited, so they can overlap.
    m_home->homeLoading = true;
    engine::detach(this, m_home->getHome());
    // The start-up's tree serves the first page; one emptied since (a void choice, the category
    // entry) is loaded again.
    if (m_home->sections.value().isEmpty())
        engine::detach(this, m_home->getSections());
}

QCoro::Task<> HomePage::initdata() {
    // Copies: the page may be gone when the replies come.
    const std::shared_ptr<MyDrawerController> drawer = m_drawer;
    const std::shared_ptr<HomeController> home = m_home;
    // With a session token the short profile is awaited before guestCreate() starts; without one
    // only guestCreate() runs.
    if (!sessionToken.value().isEmpty()) {
        auto profile = drawer->myprofileShort();
        co_await profile;
    }
    auto guest = home->guestCreate();
    co_await guest;
}

QCoro::Task<> HomePage::_onRefresh() {
    const std::shared_ptr<HomeController> home = m_home;
    // The two loads run on their own and only initdata() is awaited, so the wait in runRefresh()
    // ends with the profile and guest calls, wherever the loads have got to.
    engine::detach(this, home->getHome());
    engine::detach(this, home->getSections());
    auto init = initdata();
    co_await init;
}

QCoro::Task<> HomePage::runRefresh() {
    // One refresh at a time; the "No Data" text does not pull.
    if (m_refreshing || homeRedirectDone.value())
        co_return;
    // The page may be deleted during the wait. The QPointer is then null and no member may be
    // touched, so the check has to come straight after co_await and before m_refreshing is
    // cleared.
    QPointer<HomePage> self(this);
    m_refreshing = true;
    m_refreshIndicator->show();
    auto refreshing = _onRefresh();
    co_await refreshing;
    if (!self)
        co_return;
    m_refreshing = false;
    m_refreshIndicator->hide();
}

QCoro::Task<> HomePage::retryHome() {
    if (m_retrying)
        co_return;
    QPointer<HomePage> self(this);
    const std::shared_ptr<HomeController> home = m_home;
    m_retrying = true;
    // The flag stops a second run and the disabled button shows that one is under way. The return
    // to the list does not happen here: it follows homeRedirectDone through buildFrame().
    m_retry->setEnabled(false);
    auto loading = home->getHome();
    co_await loading;
    if (!self)
        co_return;
    m_retrying = false;
    m_retry->setEnabled(true);
}

QCoro::Task<bool> HomePage::showExitPopup() {
    engine::detach(nullptr, showExitSheet()); // one sheet for the process, whoever asks
    // Answers at once, without waiting for what is chosen in the sheet.
    co_return false;
}

void HomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSupport();
}

void HomePage::placeSupport() {
    const int margin = px(16);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The bottom corner at the end of the reading direction. At width 400, with a button 48 wide
    // and a margin of 16, x is 400 - 48 - 16 = 336, or 16 when right to left. On a page too small
    // for the button the offsets are held at 0.
    const int x = rtl ? margin : width() - m_support->width() - margin;
    m_support->move(qMax(0, x), qMax(0, height() - m_support->height() - margin));
    // Newer children are stacked above older ones, so the button has to be raised again after a
    // new app bar is made.
    m_support->raise();
}

void HomePage::buildAppBar(bool redirected) {
    // `redirected` goes in through the constructor, so a change of it is shown by putting a new
    // bar in the old one's place.
    auto* bar = new MyAppbar(
        [] {
            if (const auto& open = openSideMenu())
                open();
        },
        false, redirected, this);
    bar->setObjectName(QStringLiteral("homeAppBar"));
    if (m_appBar) {
        m_layout->replaceWidget(m_appBar, bar);
        // The old bar stays a child of the page until deleteLater() takes effect, so it is hidden
        // at once; otherwise it would still be drawn where it last stood.
        m_appBar->hide();
        m_appBar->deleteLater();
    } else {
        m_layout->insertWidget(0, bar);
    }
    m_appBar = bar;
    m_shownRedirect = redirected;
}

void HomePage::buildFrame(bool redirected) {
    // With the redirect state unchanged, the bar already there is kept.
    if (!m_appBar || m_shownRedirect != redirected)
        buildAppBar(redirected);
    m_noData->setVisible(redirected);
    m_scroll->setVisible(!redirected);
    // The cast relies on the QVBoxLayout given to m_sections in the constructor. While redirected,
    // no sections are built.
    if (!redirected)
        buildSections(static_cast<QVBoxLayout*>(m_sections->layout()));
    placeSupport();
}

void HomePage::buildSections(QVBoxLayout* column) {
    // Read once. The builders below can run after this function has returned, so they hold copies
    // of w and title, and a section rebuilt on its own keeps the sizes of this build.
    const double w = kitW();
    // Widgets are made inside their section: moving one with a style sheet styles it again.
    const auto title = [](const char* key, const char* name, TitleWidget::Options options, QWidget* box) {
        // Every title built here carries fromHome, whatever the caller put in the options.
        options.fromHome = true;
        return named(new TitleWidget(QString::fromLatin1(key), std::move(options), box), name);
    };
    using models::home::Home;

    // 1. Stories.
    addSection(
        column, "storySection",
        [this] { return std::tuple(m_home->storiesLoading.value(), m_parts->stories.value()); },
        [](QVBoxLayout* rows, const auto& state) {
            // This section waits on storiesLoading, where the other sections with placeholders
            // wait on homeLoading.
            const auto& [loading, stories] = state;
            QWidget* box = rows->parentWidget();
            if (loading) {
                rows->addWidget(new StoryLoading(box));
                return;
            }
            auto* strip = new HomeStrip(px(8), box);
            strip->setObjectName(QStringLiteral("storyRow"));
            // Each card is created with the strip's cardParent(), so it does not have to be moved
            // to another parent afterwards.
            for (const models::home::Storys& story : stories)
                strip->addCard(new Story(story, false, strip->cardParent()));
            rows->addWidget(strip);
        });
    // 2. The divider under the stories. An absent list reads as an empty one, so it shows with a
    // subscription to show.
    addSection(
        column, "storyDividerSection", [this] { return m_parts->hasSubscriptions.value(); },
        [](QVBoxLayout* rows, bool subscribed) {
            if (subscribed)
                rows->addWidget(named(new MyDivider(false, false, rows->parentWidget()), "storyDivider"));
        });
    // 3. The debt banner.
    addSection(
        column, "bannerSection",
        [this] { return std::tuple(m_home->homeLoading.value(), m_parts->banner.value()); },
        [](QVBoxLayout* rows, const auto& state) {
            const auto& [loading, banner] = state;
            // An absent status counts as an empty one. In either case, and while loading, the
            // section gets no rows.
            if (loading || banner.status.value_or(QString()).isEmpty())
                return;
            // HomeStatusBanner takes a whole Home, so one is filled with the four members Banner
            // carries; the rest keep their defaults.
            Home shown;
            shown.status = banner.status;
            shown.color = banner.color;
            shown.amount = banner.amount;
            shown.toDebt = banner.toDebt;
            rows->addWidget(new HomeStatusBanner(shown, rows->parentWidget()));
        });
    // 4, 5. Subscriptions.
    addSection(
        column, "subscriptionSection",
        [this] { return std::tuple(m_home->homeLoading.value(), m_parts->subscriptions.value()); },
        [title, w](QVBoxLayout* rows, const auto& state) {
            const auto& [loading, subscriptions] = state;
            QWidget* box = rows->parentWidget();
            // The title depends on the list and not on the flag: with an empty list, as before any
            // data has come, the placeholders stand alone, while a reload over a list that still
            // has entries keeps the title above them.
            if (!subscriptions.isEmpty()) {
                TitleWidget::Options options;
                options.isSubscription = true;
                rows->addWidget(title("My Subscriptions", "subscriptionsTitle", options, box));
            }
            if (loading) {
                auto* boxes = placeholderStrip(7, w / (isLargeScreen ? 3.2 : 1.9),
                                               w / (isLargeScreen ? 10 : 6), 8, px(8), box);
                boxes->setObjectName(QStringLiteral("subscriptionLoading"));
                rows->addWidget(boxes);
                return;
            }
            auto* strip = new HomeStrip(px(8), box);
            strip->setObjectName(QStringLiteral("subscriptionStrip"));
            for (const models::home::MySubscriptions& subscription : subscriptions)
                strip->addCard(new HomeSubscriptionWidget(subscription, strip->cardParent()));
            rows->addWidget(strip);
        });
    // 6. Slides.
    addSection(
        column, "slideSection",
        [this] { return std::tuple(m_home->homeLoading.value(), m_parts->slides.value()); },
        [](QVBoxLayout* rows, const auto& state) {
            // AdSwiper takes its slides once, at construction, so a changed list gets a new
            // carousel, which starts at the first page. An empty list gets no widget once loading
            // is over.
            const auto& [loading, slides] = state;
            if (loading)
                rows->addWidget(new HomeAdsLoading(rows->parentWidget()));
            else if (!slides.isEmpty())
                rows->addWidget(new AdSwiper(slides, rows->parentWidget()));
        });
    // 7, 8. Search and the third-level strip: built once; the strip follows the levels itself, and
    // the search field keeps what is typed in it.
    column->addWidget(new HomeSearchWidget(m_sections));
    column->addWidget(new LevelThreeWidget(m_sections));
    // 9. The strip's grey bar.
    addSection(
        column, "levelBarSection", [this] { return m_parts->levelBar.value(); },
        [w](QVBoxLayout* rows, LevelBar levels) {
            // Without a tree there is no bar. With a tree and at most one third level the bar
            // exists but is hidden and takes no room in the layout; with two or more it is
            // visible.
            if (!levels.present)
                return;
            auto* bar = new QWidget(rows->parentWidget());
            bar->setObjectName(QStringLiteral("levelBar"));
            bar->setAutoFillBackground(true);
            QPalette grey = bar->palette();
            grey.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
            bar->setPalette(grey);
            bar->setFixedHeight(px(w / 60));
            bar->setVisible(levels.shown);
            rows->addWidget(bar);
        });
    // 10, 11, 12. Packages.
    addSection(
        column, "packageSection",
        [this] { return std::tuple(m_home->homeLoading.value(), m_parts->packages.value()); },
        [title, w](QVBoxLayout* rows, const auto& state) {
            const auto& [loading, packages] = state;
            QWidget* box = rows->parentWidget();
            // The title here and the spacer at the end follow the list, while the flag picks
            // placeholders or cards between them. An empty list therefore gives neither title nor
            // spacer.
            if (!packages.isEmpty()) {
                TitleWidget::Options options;
                options.isPackages = true;
                options.isCourse = false;
                rows->addWidget(title("Packages", "packagesTitle", options, box));
            }
            if (loading) {
                rows->addWidget(new CourseLoading(box));
            } else {
                auto* strip = new HomeStrip(px(8), box);
                strip->setObjectName(QStringLiteral("packageStrip"));
                for (const models::home::Package& package : packages)
                    strip->addCard(new PackageWidget(package, {}, true, strip->cardParent()));
                rows->addWidget(strip);
            }
            if (!packages.isEmpty())
                rows->addWidget(space(px(w / 40), "packagesSpacer", box));
        });
    // 13, 14. Coupons and the thin line.
    addSection(
        column, "couponSection",
        [this] { return std::tuple(m_home->homeLoading.value(), m_parts->coupons.value()); },
        [](QVBoxLayout* rows, const auto& state) {
            // The placeholder and the coupons exclude each other. An empty list leaves no rows,
            // but the thin divider after this section is added outside it and stays.
            const auto& [loading, coupons] = state;
            if (loading)
                rows->addWidget(new HomeCouponsLoading(rows->parentWidget()));
            else if (!coupons.isEmpty())
                rows->addWidget(new HomeCouponsWidget(coupons, rows->parentWidget()));
        });
    column->addWidget(named(new MyDivider(true, false, m_sections), "thinDivider"));
    // 15, 16. Courses.
    addSection(
        column, "courseSection",
        [this] { return std::tuple(m_home->homeLoading.value(), m_parts->courses.value()); },
        [title](QVBoxLayout* rows, const auto& state) {
            const auto& [loading, courses] = state;
            QWidget* box = rows->parentWidget();
            if (!courses.isEmpty()) {
                TitleWidget::Options options;
                options.isCourse = true;
                rows->addWidget(title("Courses", "coursesTitle", options, box));
            }
            if (loading) {
                rows->addWidget(new CourseLoading(box));
                return;
            }
            auto* strip = new HomeStrip(px(8), box);
            strip->setObjectName(QStringLiteral("courseStrip"));
            for (const models::home::Course& course : courses) {
                CourseCardPlace place;
                place.fromHome = true;
                // Only a value of exactly 1 locks or blocks a course; an absent value counts as 0.
                strip->addCard(new CourseWidget(course, course.isLocked.value_or(0) == 1,
                                                course.isBlocked.value_or(0) == 1, place, {},
                                                strip->cardParent()));
            }
            rows->addWidget(strip);
        });
    // 17, 18, 19, 20. Teachers.
    addSection(
        column, "teacherSection",
        [this] { return std::tuple(m_home->homeLoading.value(), m_parts->teachers.value()); },
        [title](QVBoxLayout* rows, const auto& state) {
            const auto& [loading, teachers] = state;
            QWidget* box = rows->parentWidget();
            // A load with no teachers yet shows just this divider above the placeholders. Once
            // loaded, a list with entries brings its own divider and the title.
            if (loading)
                rows->addWidget(named(new MyDivider(false, false, box), "loadingDivider"));
            if (!teachers.isEmpty()) {
                rows->addWidget(named(new MyDivider(false, false, box), "teachersDivider"));
                TitleWidget::Options options;
                options.isCourse = false;
                rows->addWidget(title("Teachers' Guide", "teachersTitle", options, box));
            }
            if (loading) {
                rows->addWidget(new TeachersLoading(box));
                return;
            }
            // Reached with an empty list too, in which case the strip is added without cards.
            auto* strip = new HomeStrip(px(8), box);
            strip->setObjectName(QStringLiteral("teacherStrip"));
            for (const models::teachers::Teachers& teacher : teachers)
                strip->addCard(new TeacherBox(teacher, true, {}, {}, strip->cardParent()));
            rows->addWidget(strip);
        });
    // 21.
    column->addWidget(space(px(w / 5), "bottomSpace", m_sections));
}
