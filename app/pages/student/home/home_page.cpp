#include "pages/student/home/home_page.h"

#include "Controller/home_controller.h"
#include "Controller/my_drawer_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "pages/student/home/ad_swiper.h"
#include "pages/student/home/course_loading.h"
#include "pages/student/home/home_ads_loading.h"
#include "pages/student/home/home_coupons_loading.h"
#include "pages/student/home/home_search_widget.h"
#include "pages/student/home/home_status_banner.h"
#include "pages/student/home/home_strip.h"
#include "pages/student/home/home_subscription_widget.h"
#include "pages/student/home/story_loading.h"
#include "pages/student/home/teachers_loading.h"
#include "pages/student/stories/story.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/cards/course_widget.h"
#include "widgets/cards/package_widget.h"
#include "widgets/cards/teacher_box.h"
#include "widgets/coupons/home_coupons_widget.h"
#include "widgets/kit_support.h"
#include "widgets/levels/level_three_widget.h"
#include "widgets/my_appbar.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"

#include <QAction>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <exception>

namespace {

// Runs a load whose failure the page does not show (the REST client has already said what went
// wrong); a failure is only logged.
[[nodiscard]] QCoro::Task<> quietly(QCoro::Task<> task) {
    try {
        auto running = std::move(task);
        co_await running;
    } catch (const std::exception& error) {
        qWarning().noquote() << "home load failed:" << error.what();
    } catch (...) {
        qWarning().noquote() << "home load failed";
    }
}

// Wheel steps pulled at the top of the list that start a refresh.
constexpr int pullThreshold = 240;

QWidget* named(QWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QWidget* space(int height, const char* name) {
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return named(gap, name);
}

// The third levels of the chosen second level; 0 while the tree does not hold that choice.
qsizetype thirdLevelCount(const HomeController& home) {
    const auto& tree = home.sections.value();
    const int first = home.firstLevelIndex.value();
    if (first < 0 || first >= tree.size())
        return 0;
    const auto& seconds = tree[first].secondCategories;
    const int second = home.secondLevelIndex.value();
    if (second < 0 || second >= seconds.size())
        return 0;
    return seconds[second].thirdCategories ? seconds[second].thirdCategories->size() : 0;
}

} // namespace

std::function<void()>& HomePage::openSideMenu() {
    static std::function<void()> open;
    return open;
}

HomePage::HomePage(QWidget* parent)
    : QWidget(parent)
    , m_home(engine::registry().find<HomeController>())
    , m_drawer(engine::registry().find<MyDrawerController>())
    , m_layout(new QVBoxLayout(this))
    , m_refreshIndicator(new QProgressBar(this))
    , m_scroll(new QScrollArea(this))
    , m_sections(new QWidget(m_scroll))
    , m_noData(new QWidget(this))
    , m_refreshAction(new QAction(this)) {
    setObjectName(QStringLiteral("HomePage"));
    setAccessibleName(QStringLiteral("Home"));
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
    m_scroll->viewport()->installEventFilter(this);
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
    m_layout->addWidget(m_noData, 1);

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

    m_refreshAction->setObjectName(QStringLiteral("refreshAction"));
    m_refreshAction->setText(QStringLiteral("Refresh"));
    m_refreshAction->setShortcut(QKeySequence::Refresh);
    m_refreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_refreshAction);
    connect(m_refreshAction, &QAction::triggered, this, [this] { engine::detach(this, runRefresh()); });

    // Every field the sections are built from; a change redraws once the event loop is back.
    engine::watch(this, [this] {
        (void)m_home->homeData.value();
        (void)m_home->homeLoading.value();
        (void)m_home->storiesLoading.value();
        (void)m_home->sections.value();
        (void)m_home->firstLevelIndex.value();
        (void)m_home->secondLevelIndex.value();
        (void)m_home->updates();
        scheduleRebuild();
    });
    connect(m_home.get(), &HomeController::updated, this, &HomePage::scheduleRebuild);
    rebuildNow();
}

HomePage::~HomePage() = default;

void HomePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeSupport();
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, &HomePage::startUp);
}

void HomePage::startUp() {
    engine::detach(this, quietly(initdata()));
    m_home->homeLoading = true;
    engine::detach(this, quietly(m_home->getHome()));
    engine::detach(this, quietly(m_home->getSections()));
}

QCoro::Task<> HomePage::initdata() {
    // Copies: the page may be gone when the replies come.
    const std::shared_ptr<MyDrawerController> drawer = m_drawer;
    const std::shared_ptr<HomeController> home = m_home;
    if (!sessionToken.value().isEmpty()) {
        auto profile = drawer->myprofileShort();
        co_await profile;
    }
    auto guest = home->guestCreate();
    co_await guest;
}

QCoro::Task<> HomePage::_onRefresh() {
    const std::shared_ptr<HomeController> home = m_home;
    engine::detach(this, quietly(home->getHome()));
    engine::detach(this, quietly(home->getSections()));
    auto init = initdata();
    co_await init;
}

QCoro::Task<> HomePage::runRefresh() {
    // One refresh at a time; the "No Data" text does not pull.
    if (m_refreshing || homeRedirectDone)
        co_return;
    QPointer<HomePage> self(this);
    m_refreshing = true;
    m_refreshIndicator->show();
    auto refreshing = quietly(_onRefresh());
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
    m_retry->setEnabled(false);
    auto loading = quietly(home->getHome());
    co_await loading;
    if (!self)
        co_return;
    m_retrying = false;
    m_retry->setEnabled(true);
    rebuildNow();
}

QCoro::Task<bool> HomePage::showExitPopup() {
    engine::detach(this, engine::navigator().showBottomSheet([] { return new AreYouSureExitBottomSheet(); }));
    co_return false;
}

void HomePage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        engine::detach(this, showExitPopup());
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QScrollBar* bar = m_scroll->verticalScrollBar();
        if (wheel->angleDelta().y() > 0 && bar->value() == bar->minimum()) {
            m_pull += wheel->angleDelta().y();
            if (m_pull >= pullThreshold) {
                m_pull = 0;
                m_refreshAction->trigger();
            }
        } else {
            m_pull = 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSupport();
}

void HomePage::placeSupport() {
    const int margin = px(16);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? margin : width() - m_support->width() - margin;
    m_support->move(qMax(0, x), qMax(0, height() - m_support->height() - margin));
    m_support->raise();
}

void HomePage::scheduleRebuild() {
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            rebuildNow();
    });
}

void HomePage::rebuildNow() {
    m_pending = false;
    buildBody();
    placeSupport();
}

void HomePage::buildAppBar() {
    auto* bar = new MyAppbar(
        [] {
            if (const auto& open = openSideMenu())
                open();
        },
        false, homeRedirectDone, this);
    bar->setObjectName(QStringLiteral("homeAppBar"));
    if (m_appBar) {
        m_layout->replaceWidget(m_appBar, bar);
        m_appBar->hide();
        m_appBar->deleteLater();
    } else {
        m_layout->insertWidget(0, bar);
    }
    m_appBar = bar;
    m_shownRedirect = homeRedirectDone;
}

void HomePage::buildBody() {
    if (!m_appBar || m_shownRedirect != homeRedirectDone)
        buildAppBar();
    auto* column = static_cast<QVBoxLayout*>(m_sections->layout());
    const int offset = m_scroll->verticalScrollBar()->value();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Not deleted at once: the change that brought us here may still be notifying them.
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    m_noData->setVisible(homeRedirectDone);
    m_scroll->setVisible(!homeRedirectDone);
    if (homeRedirectDone)
        return;
    buildSections(column);
    m_sections->adjustSize();
    m_scroll->verticalScrollBar()->setValue(offset);
}

void HomePage::buildSections(QVBoxLayout* column) {
    const models::home::Home& home = m_home->homeData.value();
    const bool loading = m_home->homeLoading.value();
    const double w = kitW();
    QPointer<HomePage> self(this);
    const auto redraw = [self] {
        if (self)
            self->scheduleRebuild();
    };
    const auto title = [&redraw](const char* key, const char* name, TitleWidget::Options options) {
        options.fromHome = true;
        options.setState = redraw;
        return named(new TitleWidget(QString::fromLatin1(key), std::move(options)), name);
    };

    // 1. Stories.
    if (m_home->storiesLoading.value()) {
        column->addWidget(new StoryLoading);
    } else {
        auto* stories = new HomeStrip(px(8));
        stories->setObjectName(QStringLiteral("storyRow"));
        for (const models::home::Storys& story : home.stories)
            stories->addCard(new Story(story, false));
        column->addWidget(stories);
    }
    // 2. The divider under the stories. An absent list reads as an empty one, so it shows with a
    // subscription to show.
    if (!home.mySubscriptions.isEmpty())
        column->addWidget(named(new MyDivider, "storyDivider"));
    // 3. The debt banner.
    if (!loading && !home.status.value_or(QString()).isEmpty())
        column->addWidget(new HomeStatusBanner(home));
    // 4, 5. Subscriptions.
    if (!home.mySubscriptions.isEmpty()) {
        TitleWidget::Options options;
        options.isSubscription = true;
        column->addWidget(title("My Subscriptions", "subscriptionsTitle", options));
    }
    if (loading) {
        auto* boxes =
            placeholderStrip(7, w / (isLargeScreen ? 3.2 : 1.9), w / (isLargeScreen ? 10 : 6), 8, px(8));
        boxes->setObjectName(QStringLiteral("subscriptionLoading"));
        column->addWidget(boxes);
    } else {
        auto* subscriptions = new HomeStrip(px(8));
        subscriptions->setObjectName(QStringLiteral("subscriptionStrip"));
        for (const models::home::MySubscriptions& subscription : home.mySubscriptions)
            subscriptions->addCard(new HomeSubscriptionWidget(subscription));
        column->addWidget(subscriptions);
    }
    // 6. Slides.
    if (loading)
        column->addWidget(new HomeAdsLoading);
    else if (!home.slides.isEmpty())
        column->addWidget(new AdSwiper(home.slides));
    // 7, 8, 9. Search, the third-level strip and its grey bar.
    column->addWidget(new HomeSearchWidget);
    column->addWidget(new LevelThreeWidget);
    if (!m_home->sections.value().isEmpty()) {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("levelBar"));
        bar->setAutoFillBackground(true);
        QPalette grey = bar->palette();
        grey.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
        bar->setPalette(grey);
        bar->setFixedHeight(px(w / 60));
        bar->setVisible(thirdLevelCount(*m_home) > 1);
        column->addWidget(bar);
    }
    // 10, 11, 12. Packages.
    if (!home.packages.isEmpty()) {
        TitleWidget::Options options;
        options.isPackages = true;
        options.isCourse = false;
        column->addWidget(title("Packages", "packagesTitle", options));
    }
    if (loading) {
        column->addWidget(new CourseLoading);
    } else {
        auto* packages = new HomeStrip(px(8));
        packages->setObjectName(QStringLiteral("packageStrip"));
        for (const models::home::Package& package : home.packages)
            packages->addCard(new PackageWidget(package, redraw, true));
        column->addWidget(packages);
    }
    if (!home.packages.isEmpty())
        column->addWidget(space(px(w / 40), "packagesSpacer"));
    // 13, 14. Coupons and the thin line.
    if (loading)
        column->addWidget(new HomeCouponsLoading);
    else if (!home.coupons.isEmpty())
        column->addWidget(new HomeCouponsWidget(home.coupons));
    column->addWidget(named(new MyDivider(true), "thinDivider"));
    // 15, 16. Courses.
    if (!home.courses.isEmpty()) {
        TitleWidget::Options options;
        options.isCourse = true;
        column->addWidget(title("Courses", "coursesTitle", options));
    }
    if (loading) {
        column->addWidget(new CourseLoading);
    } else {
        auto* courses = new HomeStrip(px(8));
        courses->setObjectName(QStringLiteral("courseStrip"));
        for (const models::home::Course& course : home.courses) {
            CourseCardPlace place;
            place.fromHome = true;
            courses->addCard(new CourseWidget(course, course.isLocked.value_or(0) == 1,
                                              course.isBlocked.value_or(0) == 1, place, redraw));
        }
        column->addWidget(courses);
    }
    // 17, 18, 19, 20. Teachers.
    if (loading)
        column->addWidget(named(new MyDivider, "loadingDivider"));
    if (!home.teachers.isEmpty()) {
        column->addWidget(named(new MyDivider, "teachersDivider"));
        TitleWidget::Options options;
        options.isCourse = false;
        column->addWidget(title("Teachers' Guide", "teachersTitle", options));
    }
    if (loading) {
        column->addWidget(new TeachersLoading);
    } else {
        auto* teachers = new HomeStrip(px(8));
        teachers->setObjectName(QStringLiteral("teacherStrip"));
        for (const models::teachers::Teachers& teacher : home.teachers)
            teachers->addCard(new TeacherBox(teacher, true));
        column->addWidget(teachers);
    }
    // 21.
    column->addWidget(space(px(w / 5), "bottomSpace"));
}
