// Renders every shared view and app bar of the UI kit, and the student home (student and guest,
// from scripted replies of a loopback server), in English and in Arabic, to PNG files:
//     vask-shots OUTPUT_FOLDER
// Arabic shots are laid out right to left, as the Arabic pages lay them out.

#include "core/fake_stores.h"
#include "support/scripted_server.h"
#include "support/test_host.h"

#include "Controller/connection_manager_controller.h"
#include "Controller/home_controller.h"
#include "Controller/my_drawer_controller.h"
#include "engine/registry/registry.h"
#include "models/name_model.h"
#include "pages/student/home/home_page.h"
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
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int Width = 600;
constexpr int Height = 900;

struct Shot {
    QString name;
    enum Kind { Bar, Dialog, Sheet, View, Page } kind;
    std::function<QWidget*()> build;
};

// The loopback server that answers the home page's requests, and the controllers it reads.
struct HomeShots {
    testing::ScriptedServer server;
    std::shared_ptr<HomeController> home;
};
HomeShots* homeShots = nullptr;

QByteArray bilingual(const char* en, const char* ar) {
    return QByteArray("{\"en\":\"") + en + "\",\"ar\":\"" + ar + "\"}";
}

// The home reply: the catalogue of the sandbox's seed, with the student's subscription and debt.
QByteArray homeReply(bool student) {
    const QByteArray ku = bilingual("Kuwait University", "جامعة الكويت");
    QByteArray courses;
    const char* names[][2] = {{"Engineering Mathematics 1", "رياضيات هندسية 1"},
                              {"Statics", "الاستاتيكا"},
                              {"Physics 101", "فيزياء 101"}};
    for (int i = 0; i < 3; ++i)
        courses +=
            (i ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(101 + i) +
            ",\"name\":" + bilingual(names[i][0], names[i][1]) + ",\"second_category_name\":" + ku +
            ",\"price\":\"25.000\",\"is_locked\":0,\"is_blocked\":0,\"add_ons\":[],\"media\":[],"
            "\"created_at\":\"2025-09-01T08:00:00.000000Z\",\"updated_at\":\"2025-09-01T08:00:00.000000Z\"}";
    const QByteArray subscriptions =
        student ? "{\"name\":" + bilingual(names[0][0], names[0][1]) + ",\"second_category_name\":" + ku +
                      ",\"model_type\":\"Course\",\"model_id\":101,\"is_locked\":0,\"is_blocked\":0}"
                : QByteArray();
    return "{\"success\":true,\"message\":\"\",\"data\":{\"cart_count\":1,\"notification_count\":2,"
           "\"installment_count\":0,\"status\":" +
           QByteArray(student ? "\"You have a debt of \"" : "\"\"") +
           ",\"color\":\"orange\",\"amount\":\"12.500\",\"to_debt\":1,"
           "\"stories\":[{\"id\":701,\"name\":\"Statics\",\"url\":\"https://example.invalid/s1\"},"
           "{\"id\":702,\"name\":\"New term\",\"url\":\"https://example.invalid/s2\"}],"
           "\"my_subscriptions\":[" +
           subscriptions +
           "],\"slides\":[\"assets/images/Group 1686551347.png\",\"assets/images/vask_logo.svg\"],"
           "\"packages\":[{\"id\":301,\"name\":" +
           bilingual("First term bundle", "باقة الفصل الأول") +
           ",\"price\":\"40.000\",\"second_category_name\":" + ku +
           "}],\"coupons\":[{\"id\":601,\"code\":\"WELCOME10\",\"title\":" +
           bilingual("Welcome to Vask", "أهلاً بك في فاسك") +
           ",\"description\":" + bilingual("10% off your first order.", "خصم 10% على طلبك الأول.") +
           ",\"amount\":\"10\",\"is_fixed\":0}],\"courses\":[" + courses +
           "],\"teachers\":[{\"id\":1,\"first_name\":\"Ahmad\",\"last_name\":\"Haddad\","
           "\"is_following\":0,\"second_category_name\":" +
           ku + "}]}}";
}

QWidget* homePage(bool student) {
    sessionToken = student ? QStringLiteral("shot-token") : QString();
    homeShots->server.on(QStringLiteral("home"), testing::ScriptedReply::json(200, homeReply(student)));
    return new HomePage;
}

// Lets animations and pictures settle before a picture is taken.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTimer wait;
        wait.setSingleShot(true);
        QEventLoop loop;
        QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
        wait.start(40);
        loop.exec();
    }
}

QImage render(const Shot& shot, bool arabic) {
    QWidget frame;
    frame.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* view = shot.build();
    QPalette colours = frame.palette();
    colours.setColor(QPalette::Window, shot.kind == Shot::Dialog || shot.kind == Shot::Sheet
                                           ? QColor(0, 0, 0, 138)
                                           : QColor(Qt::white));
    frame.setPalette(colours);
    frame.setAutoFillBackground(true);
    switch (shot.kind) {
    case Shot::Bar:
        layout->addWidget(view);
        layout->addStretch(1);
        frame.resize(Width, 0);
        break;
    case Shot::Dialog:
        layout->addStretch(1);
        layout->addWidget(view, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        frame.resize(Width, Height);
        break;
    case Shot::Sheet:
        layout->addStretch(1);
        layout->addWidget(view);
        frame.resize(Width, Height / 2);
        break;
    case Shot::View:
        layout->addWidget(view, 0, Qt::AlignCenter);
        frame.resize(Width, 0);
        break;
    case Shot::Page:
        layout->addWidget(view);
        frame.resize(Width, Height);
        break;
    }
    frame.show();
    if (shot.kind == Shot::Page) {
        // The page loads its data after its first frame.
        settle();
        for (int i = 0; i < 100 && homeShots && homeShots->home->homeLoading.value(); ++i)
            settle();
        settle();
        return frame.grab().toImage();
    }
    frame.adjustSize();
    frame.resize(Width,
                 shot.kind == Shot::Dialog ? Height : std::max(frame.height(), view->sizeHint().height()));
    settle();
    return frame.grab().toImage();
}

QList<Shot> shots() {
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
             layout->addWidget(new AppLoading(Width * 0.8, 80));
             layout->addWidget(new MyDivider);
             layout->addWidget(new AppImage(QStringLiteral("assets/images/icon.svg"), 120, 80, 12));
             layout->addWidget(new AppImage(QString(), 120, 80, 12));
             auto* dark = new QWidget;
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
        {QStringLiteral("home_student"), Shot::Page, [] { return homePage(true); }},
        {QStringLiteral("home_guest"), Shot::Page, [] { return homePage(false); }},
    };
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);

    testing::TestHost host;
    host.window()->resize(Width, Height);
    engine::attachHost(&host);
    isLargeScreen = true; // a 600-wide window counts as wide
    const QStringList families = loadAppFonts();
    qInfo().noquote() << "fonts:" << families.join(QStringLiteral(", "));
    cartCount = 3;
    notificationCount = 12;

    // What the home page needs: the stores, the connectivity monitor, its two controllers and a
    // server that answers its requests.
    locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
    locator.registerSingleton<LocalStorageService>(std::make_shared<LocalStorageService>(
        std::make_shared<testing::MemoryKeyValueStore>(), std::make_shared<testing::MemoryCredentialStore>(),
        locator.get<LogService>()));
    HomeShots homeServer;
    homeShots = &homeServer;
    engine::registry().put(std::make_shared<ConnectionManagerController>(), true);
    homeServer.home = engine::registry().put(std::make_shared<HomeController>(), true);
    engine::registry().put(std::make_shared<MyDrawerController>(), true);
    apiBaseUrl = homeServer.server.baseUrl().toString();
    serverIsLive = true;
    guestSessionToken = QStringLiteral("shot-guest");
    sectionData = models::SelectedSections{models::Name{}, 1};
    unvData = models::SelectedSections{models::Name{}, 11};
    subjectData = models::SelectedSections{models::Name{}, 111};
    homeServer.server.on(QStringLiteral("sections"),
                         testing::ScriptedReply::json(
                             200, "{\"success\":true,\"message\":\"\",\"data\":[{\"id\":1,\"name\":" +
                                      bilingual("University", "جامعة") +
                                      ",\"media\":[],\"second_categories\":[{\"id\":11,\"name\":" +
                                      bilingual("Kuwait University", "جامعة الكويت") +
                                      ",\"media\":[],\"third_categories\":[{\"id\":111,\"name\":" +
                                      bilingual("Engineering", "هندسة") +
                                      ",\"media\":[]},{\"id\":112,\"name\":" + bilingual("Science", "علوم") +
                                      ",\"media\":[]}]}]}]}"));
    homeServer.server.on(
        QStringLiteral("guest/create"),
        testing::ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{}}"));
    homeServer.server.on(
        QStringLiteral("user/my_profile_short"),
        testing::ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{}}"));

    int written = 0;
    for (const bool arabic : {false, true}) {
        Translation::setCurrentLocale(arabic ? QLocale(QLocale::Arabic, QLocale::Kuwait)
                                             : QLocale(QLocale::English, QLocale::UnitedStates));
        models::setCurrentLanguageCode(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        for (const Shot& shot : shots()) {
            const QString file =
                QStringLiteral("%1/%2_%3.png")
                    .arg(out, shot.name, arabic ? QStringLiteral("ar") : QStringLiteral("en"));
            if (render(shot, arabic).save(file))
                ++written;
            else
                qWarning().noquote() << "could not write" << file;
        }
    }
    homeShots = nullptr;
    qInfo().noquote() << written << "shots in" << out;
    return written > 0 ? 0 : 1;
}
