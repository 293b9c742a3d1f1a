// Renders every shared view and app bar of the UI kit, and every page of the page tour (each opened
// as the program opens it, against the sandbox's seed served from this process), in English and in
// Arabic, to PNG files:
//     vask-shots OUTPUT_FOLDER [PAGE...]
// With PAGE names (or their beginnings), only those pages of the tour are drawn, and no kit views.
// The kit's Arabic shots are laid out right to left, as the Arabic pages lay them out; the pages lay
// themselves out. What the text check of the pages finds is printed as well.

#include "page_tour.h"
#include "text_audit.h"

#include "core/fake_stores.h"
#include "support/test_host.h"

#include "Controller/home_controller.h"
#include "Controller/my_drawer_controller.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "models/name_model.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/log_service.h"
#include "services/service_locator.h"

#include "constants/app_state.h"
#include "engine/host/host.h"
#include "utils/translation.h"
#include "widgets/app_fonts.h"
#include "widgets/app_image.h"
#include "widgets/app_loading.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/cus_appbar.h"
#include "widgets/custom_dialog.h"
#include "widgets/custom_offset_animation.h"
#include "widgets/dash_line_view.h"
#include "widgets/delete_conformation.h"
#include "widgets/global_appbar.h"
#include "widgets/help_bottom_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_appbar.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/my_divider.h"
#include "widgets/no_items_widget.h"
#include "widgets/status_dialogs.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"
#include "widgets/widget_button.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Size in pixels of the kit frames and of the host window in kitShots(); the tour's pages take
// their size from page_tour.h instead. Width holds for every kit picture, while Height is the
// final height only for dialogs.
constexpr int Width = 600;
constexpr int Height = 900;

// One kit picture: `kind` decides the backdrop, the placement and the height in render(), and
// `build` makes a new parentless widget on each call. Since `build` runs only inside render(), the
// texts it translates come out in the language set at that moment.
struct Shot {
    QString name;
    enum Kind { Bar, Dialog, Sheet, View } kind;
    std::function<QWidget*()> build;
};

// Lets animations and pictures settle before a picture is taken.
void settle() {
    // Five rounds of 40 ms give about 200 ms in all. A nested event loop is used rather than a
    // plain sleep because timers, animations and posted events only advance while events are being
    // processed, and processEvents() alone returns as soon as the queue is empty.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTimer wait;
        wait.setSingleShot(true);
        QEventLoop loop;
        QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Starting before exec() loses nothing: the timeout is delivered by an event loop, so
        // quit() cannot come before the loop runs.
        wait.start(40);
        loop.exec();
    }
}

// Puts one freshly built view in a temporary frame, shows the frame off the screen, fixes its size
// and grabs it. The frame lives on the stack and becomes the view's parent through the layout, so
// both are gone on return and only the image remains.
QImage render(const Shot& shot, bool arabic) {
    QWidget frame;
    frame.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // The frame still gets its show, polish and layout events, so sizes and fonts are real, but no
    // window appears on the desktop.
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The view has no parent until a branch of the switch below adds it to the layout. A new kind
    // needs its own branch, or its view would be neither drawn nor deleted.
    QWidget* view = shot.build();
    QPalette colours = frame.palette();
    // Dialogs and sheets stand on black at alpha 138 of 255, about 54 percent, as on a dimmed
    // page; bars and plain views stand on white.
    colours.setColor(QPalette::Window, shot.kind == Shot::Dialog || shot.kind == Shot::Sheet
                                           ? QColor(0, 0, 0, 138)
                                           : QColor(Qt::white));
    frame.setPalette(colours);
    frame.setAutoFillBackground(true);
    switch (shot.kind) {
    case Shot::Bar:
        layout->addWidget(view);
        // The stretch takes up spare height, so the bar stays at the top at its own height.
        layout->addStretch(1);
        frame.resize(Width, 0);
        break;
    case Shot::Dialog:
        // Equal stretches above and below centre the dialog vertically, and AlignHCenter lets it
        // keep its own width instead of being pulled to the full 600.
        layout->addStretch(1);
        layout->addWidget(view, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        frame.resize(Width, Height);
        break;
    case Shot::Sheet:
        // With the only stretch above it, the sheet sits on the bottom edge across the full width.
        // The half height set here is a starting size; the final one is worked out after show().
        layout->addStretch(1);
        layout->addWidget(view);
        frame.resize(Width, Height / 2);
        break;
    case Shot::View:
        layout->addWidget(view, 0, Qt::AlignCenter);
        frame.resize(Width, 0);
        break;
    }
    frame.show();
    // Comes after show(), when styles and fonts have been applied and the size hints can be relied
    // on. It may change the width as well, which is why the width is set again right after.
    frame.adjustSize();
    // Dialogs get the full 900. Other kinds get the larger of the adjusted height and the view's
    // own hint, because adjustSize() limits a window to two thirds of the screen: a frame cut to
    // 720 around a view asking for 800 ends up 800 high.
    frame.resize(Width,
                 shot.kind == Shot::Dialog ? Height : std::max(frame.height(), view->sizeHint().height()));
    // Waits after the last resize, so that the layout and repaints it causes are finished before
    // the grab.
    settle();
    return frame.grab().toImage();
}

// The table of kit pictures. Nothing is built here, only described, so the list itself is cheap to
// make; the services the widgets read must be in place by the time render() calls `build`. Names
// become file names, so a repeated name would overwrite the earlier picture.
QList<Shot> shots() {
    // Captures nothing and is copied into the entry that uses it, so it stays valid after shots()
    // has returned.
    const auto text = [](const QString& value) {
        auto* label = new QLabel(value);
        label->setAccessibleName(value);
        return label;
    };
    return {
        {QStringLiteral("my_appbar_student"), Shot::Bar, [] { return new MyAppbar({}, false, false); }},
        {QStringLiteral("my_appbar_student_no_cart"), Shot::Bar,
         [] { return new MyAppbar({}, false, true); }},
        {QStringLiteral("my_appbar_teacher"), Shot::Bar, [] { return new MyAppbar({}, true, false); }},
        {QStringLiteral("cus_appbar_billing"), Shot::Bar,
         [] {
             CusAppbar::Options options;
             options.cartCount = 3;
             options.prePage = QStringLiteral("Wallet");
             options.pre2Page = QStringLiteral("My Coupons");
             return new CusAppbar(QStringLiteral("Billing"), options);
         }},
        {QStringLiteral("cus_appbar_long_title"), Shot::Bar,
         [] {
             CusAppbar::Options options;
             options.prePage = QStringLiteral("Settings");
             return new CusAppbar(QStringLiteral("Terms & Conditions of the service"), options);
         }},
        {QStringLiteral("global_appbar"), Shot::Bar,
         [] {
             return new GlobalAppbar({Translation::translate(QStringLiteral("My Courses"))},
                                     Translation::translate(QStringLiteral("My Courses")));
         }},
        {QStringLiteral("my_cus_appbar_lecture"), Shot::Bar,
         [] {
             MyCusAppbar::Options options;
             options.chat = true;
             options.numberNotiChat = 4;
             // Both lists have four entries. The last one, whose title is also the page title, has
             // an empty route.
             return new MyCusAppbar({QStringLiteral("/SeeAllTeacher"), QStringLiteral("/DetailsCourse"),
                                     QStringLiteral("/DetailsSubCourse"), QString()},
                                    {Translation::translate(QStringLiteral("My Courses")),
                                     QStringLiteral("Mathematics 101"), QStringLiteral("Midterm"),
                                     QStringLiteral("Limits and continuity")},
                                    QStringLiteral("Limits and continuity"), options);
         }},
        {QStringLiteral("my_cus_appbar_student"), Shot::Bar,
         [] {
             MyCusAppbar::Options options;
             options.fromTeacher = false;
             options.withInit = true;
             return new MyCusAppbar({QStringLiteral("/CourseDetails"), QString()},
                                    {QStringLiteral("Physics"), QStringLiteral("Final term")},
                                    QStringLiteral("Final term"), options);
         }},
        {QStringLiteral("title_widget_home"), Shot::Bar,
         [] {
             // Three title rows share one picture. The column's layout makes them its children, so
             // they are deleted along with the column.
             auto* column = new QWidget;
             auto* layout = new QVBoxLayout(column);
             TitleWidget::Options courses;
             courses.isCourse = true;
             courses.fromHome = true;
             layout->addWidget(new TitleWidget(QStringLiteral("Courses"), courses));
             TitleWidget::Options active;
             active.teacher = true;
             active.isCourseActive = true;
             active.fromHome = true;
             active.empty = true;
             layout->addWidget(new TitleWidget(QStringLiteral("Active Class"), active));
             TitleWidget::Options cart;
             cart.fromCart = true;
             cart.withdes = true;
             cart.description = QStringLiteral("<b>Attendance</b> at the training centre");
             cart.canChange = false;
             layout->addWidget(new TitleWidget(QStringLiteral("Previous Debts"), cart));
             return column;
         }},
        {QStringLiteral("status_430"), Shot::Dialog, [] { return statusDialog(430); }},
        {QStringLiteral("status_431"), Shot::Dialog, [] { return statusDialog(431); }},
        {QStringLiteral("status_432"), Shot::Dialog, [] { return statusDialog(432); }},
        {QStringLiteral("status_message"), Shot::Dialog,
         [] { return messageDialog(QStringLiteral("You have joined the class")); }},
        {QStringLiteral("delete_conformation"), Shot::Sheet, [] { return new DeleteConformation({}); }},
        {QStringLiteral("exit_sheet"), Shot::Sheet, [] { return new AreYouSureExitBottomSheet; }},
        {QStringLiteral("help_sheet_plain"), Shot::Sheet,
         [] {
             return new HelpBottomSheet(Translation::translate(QStringLiteral("Lectures")),
                                        Translation::translate(QStringLiteral("Lectures des")), false);
         }},
        {QStringLiteral("help_sheet_html"), Shot::Sheet,
         [] {
             // An empty title, and the third argument left at its default where the plain sheet
             // passes false.
             return new HelpBottomSheet(QString(),
                                        Translation::translate(QStringLiteral("Recommended Courses des")));
         }},
        {QStringLiteral("no_items"), Shot::View,
         [] {
             return new NoItemsWidget(QStringLiteral("assets/images/term_and_condition.svg"),
                                      Translation::translate(QStringLiteral("Notifications")),
                                      Translation::translate(QStringLiteral("Teachers' Guide des")),
                                      Translation::translate(QStringLiteral("Courses")), false, [] {});
         }},
        {QStringLiteral("small_views"), Shot::View,
         [text] {
             auto* column = new QWidget;
             auto* layout = new QVBoxLayout(column);
             // 0.8 of the 600 width, so 480 wide and 80 high.
             layout->addWidget(new AppLoading(Width * 0.8, 80));
             layout->addWidget(new MyDivider);
             layout->addWidget(new AppImage(QStringLiteral("assets/images/icon.svg"), 120, 80, 12));
             // The same size and corner value as the picture above but with an empty name, to show
             // what is drawn when there is no picture.
             layout->addWidget(new AppImage(QString(), 120, 80, 12));
             auto* dark = new QWidget;
             // A child widget does not paint its own background by default; without this the dark
             // blue set below would not show behind the row.
             dark->setAutoFillBackground(true);
             QPalette colours = dark->palette();
             colours.setColor(QPalette::Window, theme::darkBlue);
             dark->setPalette(colours);
             auto* row = new QHBoxLayout(dark);
             row->addWidget(new WidgetButton(
                 [] {}, new SvgView(QStringLiteral("assets/images/help.svg"), QStringLiteral("Help")),
                 {4, 4, 4, 4}));
             row->addWidget(new DashLineView);
             row->addWidget(text(QStringLiteral("WidgetButton · DashLineView")));
             layout->addWidget(dark);
             layout->addWidget(new MyDivider(true, true));
             return column;
         }},
        {QStringLiteral("loader"), Shot::View, [] { return new Loader; }},
    };
}

// The language is held in two places, the translation locale and the models' language code. They
// have to change together, and before a view is built, or labels and model names could come out in
// different languages.
void setLanguage(bool arabic) {
    Translation::setCurrentLocale(arabic ? QLocale(QLocale::Arabic, QLocale::Kuwait)
                                         : QLocale(QLocale::English, QLocale::UnitedStates));
    models::setCurrentLanguageCode(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
}

// For example, "shots", "loader" and true give "shots/loader_ar.png". The three values are filled
// in by a single arg() call, so a percent sign in a folder or page name is not taken for a
// placeholder.
QString fileOf(const QString& out, const QString& name, bool arabic) {
    return QStringLiteral("%1/%2_%3.png")
        .arg(out, name, arabic ? QStringLiteral("ar") : QStringLiteral("en"));
}

// The kit's views, each alone in a frame.
int kitShots(const QString& out) {
    testing::TestHost host;
    host.window()->resize(Width, Height);
    // The host is a local whose address is handed to the engine, so it has to be detached again
    // before this function returns.
    engine::attachHost(&host);
    isLargeScreen = true; // a 600-wide window counts as wide
    cartCount = 3;
    notificationCount = 12;
    // What the app bars read: the stores, the connectivity monitor and the long-lived controllers.
    locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
    // Storage is backed by in-memory stores that start out new on each run.
    locator.registerSingleton<LocalStorageService>(std::make_shared<LocalStorageService>(
        std::make_shared<testing::MemoryKeyValueStore>(), std::make_shared<testing::MemoryCredentialStore>(),
        locator.get<LogService>()));
    engine::registry().put(std::make_shared<ConnectionManagerController>(), true);
    engine::registry().put(std::make_shared<HomeController>(), true);
    engine::registry().put(std::make_shared<MyDrawerController>(), true);

    int written = 0;
    for (const bool arabic : {false, true}) {
        // Must come before the views are built, since they read their texts while being
        // constructed.
        setLanguage(arabic);
        for (const Shot& shot : shots()) {
            const QString file = fileOf(out, shot.name, arabic);
            // A picture that cannot be written is reported and left out of the count, and the run
            // goes on with the next.
            if (render(shot, arabic).save(file))
                ++written;
            else
                qWarning().noquote() << "could not write" << file;
        }
    }
    // Empties the global state filled above, so that nothing registered here outlives this
    // function. The views are already gone, as render() destroys each with its frame. Detaching
    // the host comes last, just before it goes out of scope.
    engine::navigator().reset();
    engine::resetOverlays();
    engine::registry().reset();
    locator.reset();
    engine::attachHost(nullptr);
    return written;
}

// The content of the tallest scrolled area of `page` when it is taller than its view.
QWidget* scrolledContent(QWidget* page) {
    QWidget* tallest = nullptr;
    // A null page gives an empty list and so a null result. Hidden areas are skipped, and so is
    // content that fits: with viewports of 700 and contents of 650, 900 and 1200, the one of 1200
    // is returned. On equal heights the first found stays.
    for (QScrollArea* area : page ? page->findChildren<QScrollArea*>() : QList<QScrollArea*>()) {
        QWidget* content = area->widget();
        if (area->isVisible() && content && content->height() > area->viewport()->height() &&
            (!tallest || content->height() > tallest->height()))
            tallest = content;
    }
    // The caller grabs this widget itself rather than its scroll area, so the picture spans the
    // full content height instead of the part in view.
    return tallest;
}

// Every page of the tour, in the program's window; what the text check finds goes to the console.
int pageShots(const QString& out, const QStringList& only) {
    // One world serves the whole run; each show() below starts it afresh, so pages do not depend
    // on the ones drawn before them.
    tour::World world;
    int written = 0;
    const auto wanted = [&only](const QString& name) {
        // No names means every page. Otherwise a page is wanted when its name starts with one of
        // them, with case mattering: "cart" would match both "cart" and "cart_empty".
        return only.isEmpty() || std::any_of(only.begin(), only.end(),
                                             [&name](const QString& w) { return name.startsWith(w); });
    };
    for (const bool arabic : {false, true}) {
        for (const tour::Page& page : tour::pages()) {
            if (!wanted(page.name))
                continue;
            // A page that fails to open comes back as null. It is reported with the reason and
            // passed over, so the remaining pages are still drawn.
            QWidget* window = world.show(page, arabic);
            const QString file = fileOf(out, QStringLiteral("page_") + page.name, arabic);
            if (!window) {
                qWarning().noquote() << file << "not drawn:" << world.failure();
                continue;
            }
            // Findings are only printed, tagged with page and language; they change neither the
            // count nor the exit code.
            for (const tour::Finding& finding : tour::audit(window))
                qWarning().noquote() << page.name << (arabic ? "ar:" : "en:") << finding.describe();
            // The grab covers the window as a person sees it. A long page can add a second picture
            // below, so the count may exceed the number of pages.
            if (window->grab().toImage().save(file))
                ++written;
            else
                qWarning().noquote() << "could not write" << file;
            // A page longer than the window once more, whole: the part below the fold too.
            if (QWidget* whole = scrolledContent(engine::navigator().currentPage());
                whole && whole->grab().toImage().save(fileOf(
                             out, QStringLiteral("page_") + page.name + QStringLiteral("_whole"), arabic)))
                ++written;
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // Has to exist before fonts are loaded or widgets made. It also takes Qt's own options out of
    // argc and argv, so the positions read below count only this tool's arguments.
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    // Creates missing parent folders too and accepts an existing one; saving an image does not
    // create folders.
    QDir().mkpath(out);
    // Loaded before any view is built, so that text is measured and drawn with these fonts.
    const QStringList families = loadAppFonts();
    qInfo().noquote() << "fonts:" << families.join(QStringLiteral(", "));

    QStringList only;
    for (int i = 2; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    const int written = (only.isEmpty() ? kitShots(out) : 0) + pageShots(out, only);
    qInfo().noquote() << written << "shots in" << out;
    // One written picture is enough for success. Names that match no page write nothing and give
    // exit code 1.
    return written > 0 ? 0 : 1;
}
