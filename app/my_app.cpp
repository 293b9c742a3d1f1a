#include "my_app.h"

#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/dragdrop/drag_list.h"

#include "app_controller.h"
#include "constants/app_state.h"
#include "engine/host/first_page.h"
#include "engine/host/host.h"
#include "engine/host/startup_trace.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/focus_ring.h"
#include "engine/registry/registry.h"
#include "engine/window/window_manager.h"
#include "pages/Initial/splash.h"
#include "router/app_pages.h"
#include "router/app_wiring.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/service_locator.h"
#include "utils/translation.h"
#include "widgets/app_fonts.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QSvgRenderer>
#include <QTextEdit>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <chrono>

// --- Start-up helpers ---

namespace {

// The product's faces. Reading the font configuration and the files takes milliseconds the splash
// does not need (it draws no text): the program registers them once it is on screen, during its wait,
// on this thread, so that the thread's font cache is cleared with them.
void loadFacesOnce(bool afterFirstPage) {
    if (!afterFirstPage) {
        loadAppFonts();
        return;
    }
    engine::detach(nullptr, []() -> QCoro::Task<> {
        auto shown = engine::firstPageShown();
        co_await shown;
        loadAppFonts();
    }());
}

// The tabs' style sheet. The first page has no tabs, and a first style sheet costs milliseconds: it
// waits until that page is on screen.
void applyStyleSheet(QApplication* app, const QString& sheet) {
    if (!engine::isFirstPageShown()) {
        engine::detach(nullptr, [](QPointer<QApplication> app, QString sheet) -> QCoro::Task<> {
            auto shown = engine::firstPageShown();
            co_await shown;
            if (app)
                applyStyleSheet(app, sheet);
        }(app, sheet));
        return;
    }
    if (app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
}

// The platform's connectivity, reached once the first page is on screen: loading its backend (plugins,
// a probe of the system bus) is not needed to show the splash, and nothing asks before its wait is over.
class DeferredConnectivity final : public ConnectivitySource {
public:
    QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override {
        if (!m_source) {
            auto shown = engine::firstPageShown();
            co_await shown;
            load();
        }
        auto checking = m_source->checkConnectivity();
        co_return co_await checking;
    }

private:
    void load() {
        if (m_source)
            return;
        m_source = platformConnectivity();
        connect(m_source.get(), &ConnectivitySource::connectivityChanged, this,
                &ConnectivitySource::connectivityChanged);
    }

    std::shared_ptr<ConnectivitySource> m_source;
};

} // namespace

// --- Theme ---

AppTheme AppTheme::light() {
    AppTheme t;
    t.fontFamily = theme::fontFamily;
    t.primary = theme::primary;
    t.onPrimary = Qt::white;
    t.secondary = theme::secondary;
    t.secondary.setAlphaF(0.8f);
    t.onSecondary = Qt::black;
    t.error = theme::error;
    t.onError = Qt::white;
    t.background = theme::background;
    t.onBackground = Qt::black;
    t.hint = theme::hint;
    t.tabIndicator = theme::tabIndicator;
    t.tabUnselected = theme::tabUnselected;
    t.icon = theme::icon;
    t.scaffoldBackground = theme::background;
    return t;
}

QPalette AppTheme::palette() const {
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, scaffoldBackground);
        p.setColor(group, QPalette::Base, background);
        p.setColor(group, QPalette::AlternateBase, background);
        p.setColor(group, QPalette::Button, background);
        p.setColor(group, QPalette::WindowText, onBackground);
        p.setColor(group, QPalette::Text, onBackground);
        p.setColor(group, QPalette::ButtonText, icon);
        p.setColor(group, QPalette::Highlight, primary);
        p.setColor(group, QPalette::HighlightedText, onPrimary);
        p.setColor(group, QPalette::PlaceholderText, hint);
        p.setColor(group, QPalette::Link, secondary);
        p.setColor(group, QPalette::BrightText, error);
    }
    return p;
}

QString AppTheme::styleSheet() const {
    return QStringLiteral("QTabBar::tab { color: %1; background: transparent; padding: 6px 12px; }"
                          "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; }")
        .arg(theme::css(tabUnselected), theme::css(tabIndicator));
}

// --- Favourite hearts ---

std::optional<HeartArtboard> heartArtboardFavourite;
std::optional<HeartArtboard> heartArtboardPlain;

std::optional<HeartArtboard> HeartArtboard::import(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return std::nullopt;
    HeartArtboard artboard;
    artboard.m_svg = svg;
    artboard.m_stateMachine = renderer.elementExists(QStringLiteral("State Machine 1"));
    return artboard;
}

namespace {

void loadHeart(const QString& path, std::optional<HeartArtboard>& into) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo().noquote() << QStringLiteral("could not load %1: %2").arg(path, file.errorString());
        return;
    }
    if (auto artboard = HeartArtboard::import(file.readAll()))
        into = std::move(artboard);
    else
        qInfo().noquote() << QStringLiteral("could not load %1: not a drawing").arg(path);
}

} // namespace

[[nodiscard]] QCoro::Task<> getAriveFav() {
    // Each file on a turn of its own, neither waiting for the other.
    QTimer::singleShot(0, qApp, [] { loadHeart(QString::fromLatin1(heartPlainAsset), heartArtboardPlain); });
    QTimer::singleShot(0, qApp,
                       [] { loadHeart(QString::fromLatin1(heartFavouriteAsset), heartArtboardFavourite); });
    co_return;
}

// --- Scroll behaviour ---

QList<MyCustomScrollBehavior::PointerKind> MyCustomScrollBehavior::dragDevices() {
    return {PointerKind::Touch, PointerKind::Mouse, PointerKind::Stylus, PointerKind::Trackpad,
            PointerKind::Unknown};
}

void MyCustomScrollBehavior::install() {
    if (qApp)
        qApp->installEventFilter(this);
}

bool MyCustomScrollBehavior::dragScrolls(QAbstractScrollArea* area) {
    if (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area))
        return false;
    if (auto* list = qobject_cast<QAbstractItemView*>(area); list && list->dragEnabled())
        return false;
    // A left-button drag there moves a row of the drag list, not the page.
    if (area->findChild<engine::DragList*>())
        return false;
    return true;
}

namespace {

// A text field at `at` of a drag-scrolled view (a description inside a form): it keeps the drag
// for selecting its text.
bool startsOnText(QWidget* viewport, QPoint at) {
    for (QWidget* w = viewport->childAt(at); w && w != viewport; w = w->parentWidget())
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLineEdit*>(w))
            return true;
    return false;
}

} // namespace

bool MyCustomScrollBehavior::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ScrollPrepare && watched->isWidgetType()) {
        // The scroller asks before it starts: a press on a text field inside the view says no.
        auto* viewport = static_cast<QWidget*>(watched);
        const auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        if (startsOnText(viewport, prepare->startPos().toPoint())) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::Show) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(watched);
            area && dragScrolls(area) && !QScroller::hasScroller(area->viewport())) {
            QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- Root object state ---

MyAppState::MyAppState(std::function<void()> rebuild, DeviceLocales device,
                       std::shared_ptr<ConnectivitySource> connectivity)
    : localStorageService(locator.isRegistered<LocalStorageService>() ? locator.get<LocalStorageService>()
                                                                      : nullptr)
    , m_rebuild(std::move(rebuild))
    , m_device(std::move(device))
    , m_connectivity(std::move(connectivity)) {
    if (!m_device.currentLocale)
        m_device.currentLocale = [] { return std::optional(QLocale::system().name()); };
    if (!m_device.preferredLanguages)
        m_device.preferredLanguages = []() -> std::optional<QStringList> {
            const QStringList languages = QLocale::system().uiLanguages();
            return languages.isEmpty() ? std::nullopt : std::optional(languages);
        };
}

void MyAppState::initState() {
    // After the first frame: the window size, for the record (nothing reads it back).
    QTimer::singleShot(0, this, [this] {
        if (!lockedWindowSize || !localStorageService)
            return;
        localStorageService->saveToDisk(QStringLiteral("sizeDesktopWindowsheight"),
                                        lockedWindowSize->height());
        localStorageService->saveToDisk(QStringLiteral("sizeDesktopWindowswidth"), lockedWindowSize->width());
    });
    engine::startupMark("initState: first-frame timer");
    engine::detach(this, _initPlatformState());
    engine::detach(this, getAriveFav());
    engine::startupMark("initState: locales, hearts");
    {
        // Registered under no route, so it stays for the process.
        engine::Registry::BindingScope scope(engine::registry(), 0);
        engine::registry().put(std::make_shared<ConnectionManagerController>(
            m_connectivity ? m_connectivity : std::make_shared<DeferredConnectivity>()));
    }
    engine::startupMark("initState: connection manager");
    if (engine::WindowManager* window = engine::windowManager()) {
        window->setPreventClose(true);
        connect(window, &engine::WindowManager::closeRequested, this, &MyAppState::onCloseRequested);
    }
}

void MyAppState::onCloseRequested() {
    qInfo().noquote() << "setWindowShouldCloseHandler";
    // The sheet's "Yes" is the one way out; the window itself stays open.
    engine::detach(nullptr, showExitSheet());
}

QCoro::Task<> MyAppState::_initPlatformState() {
    engine::detach(this, _getCurrentLocale());
    engine::detach(this, _getPreferedLanguages());
    co_return;
}

QCoro::Task<> MyAppState::_getCurrentLocale() {
    if (!localStorageService)
        co_return;
    if (!localStorageService->getFromDisk(QStringLiteral("lang")).isNull())
        co_return;
    const QString current = m_device.currentLocale().value_or(QStringLiteral("en"));
    if (current.contains(u"en")) {
        localStorageService->saveToDisk(QStringLiteral("lang"), QStringLiteral("en"));
        auto saving = LocalStorge::saveLanguageToDisk(QStringLiteral("en"));
        co_await saving;
    } else if (current.contains(u"ar")) {
        localStorageService->saveToDisk(QStringLiteral("lang"), QStringLiteral("ar"));
        auto saving = LocalStorge::saveLanguageToDisk(QStringLiteral("ar"));
        co_await saving;
    } else {
        localStorageService->saveToDisk(QStringLiteral("lang"), QStringLiteral("en"));
    }
    if (m_rebuild)
        m_rebuild();
}

QCoro::Task<> MyAppState::_getPreferedLanguages() {
    if (const auto languages = m_device.preferredLanguages())
        qInfo().noquote() << languages->join(QStringLiteral(", "));
    else
        qInfo().noquote() << "unable to get preferred languages";
    if (m_rebuild)
        m_rebuild();
    co_return;
}

// --- Root object ---

MyApp::MyApp(Options options, QObject* parent)
    : QObject(parent)
    , m_state(std::make_unique<MyAppState>([this] { build(); }, std::move(options.device),
                                           std::move(options.connectivity)))
    , m_facesAfterFirstPage(options.facesAfterFirstPage) {}

MyApp::~MyApp() = default;

QLocale MyApp::locale() {
    return engine::registry().find<AppController>()->lang();
}

QString MyApp::fallbackLocale() {
    return Translation::fallbackTable();
}

void MyApp::start() {
    // Should the first page never be shown (a window kept hidden), what waits for it starts anyway.
    QTimer::singleShot(std::chrono::seconds(2), [] { engine::markFirstPageShown(); });
    m_state->initState();
    engine::startupMark("initState");
    m_initDone = true;
    connect(engine::registry().find<AppController>().get(), &AppController::langChanged, this, &MyApp::build);
    build();
}

void MyApp::buildOnce() {
    engine::startupMark("theme");
    loadFacesOnce(m_facesAfterFirstPage);
    engine::startupMark("fonts");
    m_scrollBehavior.install();
    engine::FocusRing::install();

    engine::navigator().setRoutes(AppPages::routes());
    installAppWiring();
    engine::startupMark("routes");
    if (const engine::Binding initial = AppPages::initialBinding()) {
        engine::Registry::BindingScope scope(engine::registry(), 0);
        initial();
    }
    engine::startupMark("initial binding");
    engine::navigator().setHome([] { return new Splash(); }, RouteName::splash);
    engine::startupMark("home page");
}

void MyApp::build() {
    if (!m_initDone)
        return;
    ++m_builds;
    // The toolkit's own texts and directions follow the supported locale, not the client's language.
    QLocale::setDefault(supportedLocales().first());
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app) {
        const AppTheme look = AppTheme::light();
        app->setLayoutDirection(Qt::LeftToRight);
        app->setPalette(look.palette());
        QFont font = QApplication::font();
        font.setFamilies({look.fontFamily});
        app->setFont(font);
        applyStyleSheet(app, look.styleSheet());
    }
    if (!m_built) {
        m_built = true;
        buildOnce();
        return;
    }
    if (!app)
        return;
    // What shows the language is drawn again; pages, controllers and typed text stay.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

void runApp() {
    MyApp::Options options;
    options.facesAfterFirstPage = true;
    auto* app = new MyApp(std::move(options), QCoreApplication::instance());
    app->start();
}
