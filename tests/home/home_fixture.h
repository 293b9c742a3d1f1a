/*
 * Supplies scripted replies for the home page and a fixture that opens the page on them. homeJson
 * turns the counts of a HomeShape into a reply, and sectionsJson gives a fixed tree of categories.
 * The HomeFixture constructor sets up routes, controllers, the selected sections and the replies
 * needed around the page, but scripts no "home" reply. A test adds that one, calls student() if it
 * wants a signed-in user, and then openHome().
 */
#pragma once

#include "engine/async/detach.h"
#include "network/network_fixture.h"

#include "Controller/home_controller.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/search_controller.h"
#include "pages/student/home/home_page.h"
#include "pages/student/home/home_routes.h"
#include "router/app_wiring.h"

#include <QByteArray>
#include <QStringList>

namespace testing {

// What a scripted home reply holds: how many entries of each list, and the banner's fields.
struct HomeShape {
    int stories = 0;
    int subscriptions = 0;
    int slides = 0;
    int packages = 0;
    int coupons = 0;
    int courses = 0;
    int teachers = 0;
    // Raw JSON, quotes included: the default is an empty string, and a test can put `null` or a
    // number here instead. The same goes for `color`.
    QByteArray status = "\"\"";
    QByteArray color = "\"green\"";
    // Plain text, unlike the two above: homeJson adds the quotes, the number and ".png", so the
    // first slide ends in "slide-1.png".
    QByteArray slideBase = "https://example.invalid/slide-";
    bool coursesForSale = false; // the courses carry a price and their cart button
};

// Builds the reply as text, piece by piece. Nothing is escaped, so the fields of the shape must
// already fit into JSON.
inline QByteArray homeJson(const HomeShape& s) {
    // Entries are numbered from 1, and these numbers become their ids. A count of 2 gives "[",
    // entry 1, a comma, entry 2 and "]"; a count of 0 gives the empty list "[]".
    const auto list = [](int count, const std::function<QByteArray(int)>& entry) {
        QByteArray out = "[";
        for (int i = 1; i <= count; ++i)
            out += (i > 1 ? "," : "") + entry(i);
        return out + "]";
    };
    const auto n = [](int i) { return QByteArray::number(i); };
    const QByteArray name = "{\"en\":\"Name\",\"ar\":\"اسم\"}";
    // The brace opened here stays open while the lists are added; the return at the end closes it.
    QByteArray data =
        "{\"cart_count\":2,\"notification_count\":1,\"installment_count\":0,\"status\":" + s.status +
        ",\"color\":" + s.color + ",\"amount\":\"12.500\",\"to_debt\":1";
    data += ",\"stories\":" + list(s.stories, [&](int i) {
                return "{\"id\":" + n(i) + ",\"name\":\"Story " + n(i) +
                       "\",\"url\":\"https://example.invalid/s" + n(i) + "\",\"thumb\":\"\"}";
            });
    data += ",\"my_subscriptions\":" + list(s.subscriptions, [&](int i) {
                return "{\"name\":" + name + ",\"second_category_name\":" + name +
                       ",\"model_type\":\"Course\",\"model_id\":" + n(i) +
                       ",\"is_locked\":0,\"is_blocked\":0}";
            });
    // The slides are bare strings and not objects like the entries of the other lists.
    data += ",\"slides\":" + list(s.slides, [&](int i) { return "\"" + s.slideBase + n(i) + ".png\""; });
    data += ",\"packages\":" + list(s.packages, [&](int i) {
                return "{\"id\":" + n(i) + ",\"name\":" + name +
                       ",\"price\":\"10\",\"second_category_name\":" + name + "}";
            });
    data += ",\"coupons\":" + list(s.coupons, [&](int i) {
                return "{\"id\":" + n(i) + ",\"code\":\"CODE" + n(i) + "\",\"title\":" + name +
                       ",\"description\":" + name + ",\"amount\":\"10\",\"is_fixed\":0}";
            });
    // The sale fields go in the middle of the object and bring their own trailing comma, so a
    // field has to follow them whether or not they are there.
    data += ",\"courses\":" + list(s.courses, [&](int i) {
                return "{\"id\":" + n(i) + ",\"name\":" + name + ",\"second_category_name\":" + name +
                       ",\"is_locked\":0,\"is_blocked\":0,\"add_ons\":[],\"media\":[]," +
                       (s.coursesForSale ? "\"for_sale\":1,\"price\":\"25.000\",\"in_cart\":0," : "") +
                       "\"created_at\":\"2025-09-01T08:00:00.000000Z\",\"updated_at\":\"2025-09-01T08:00:00."
                       "000000Z\"}";
            });
    data += ",\"teachers\":" + list(s.teachers, [&](int i) {
                return "{\"id\":" + n(i) + ",\"first_name\":\"T\",\"last_name\":\"" + n(i) +
                       "\",\"is_following\":0,\"second_category_name\":" + name + "}";
            });
    // The first closing brace ends `data`, the second the whole reply.
    return "{\"success\":true,\"message\":\"\",\"data\":" + data + "}}";
}

// University → Kuwait University (two third levels) and GUST (one).
inline QByteArray sectionsJson() {
    // The ids show the place in the tree: 11 and 12 lie under 1, 111 and 112 under 11, 121 under
    // 12. The fixture selects 1, 11 and 111, so these must stay in it.
    return "{\"success\":true,\"message\":\"\",\"data\":["
           "{\"id\":1,\"name\":{\"en\":\"University\",\"ar\":\"جامعة\"},\"media\":[],\"second_categories\":["
           "{\"id\":11,\"name\":{\"en\":\"KU\",\"ar\":\"ك\"},\"media\":[],\"third_categories\":["
           "{\"id\":111,\"name\":{\"en\":\"Eng\",\"ar\":\"ه\"},\"media\":[]},"
           "{\"id\":112,\"name\":{\"en\":\"Sci\",\"ar\":\"ع\"},\"media\":[]}]},"
           "{\"id\":12,\"name\":{\"en\":\"GUST\",\"ar\":\"خ\"},\"media\":[],\"third_categories\":["
           "{\"id\":121,\"name\":{\"en\":\"Bus\",\"ar\":\"إ\"},\"media\":[]}]}]}]}";
}

// The REST fixture with the home route, its neighbours as stand-ins and the two controllers the
// splash registers.
class HomeFixture : public NetworkFixture {
public:
    HomeFixture() {
        std::vector<engine::RouteEntry> routes = homeRoutes();
        for (const char* name : {"/Splash", "/InitialSettings", "/Billing", "/Subscriptions", "/HelpCenter",
                                 "/Cart", "/Coupon", "/Search", "/SearchAdv"}) {
            const QString route = QString::fromLatin1(name);
            // The route is captured by value, because the builder runs long after this turn of the
            // loop has ended.
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        {
            // Books the registrations in this block on route 0 and not on the home page's route,
            // so that disposing of that page's route does not take them along.
            engine::Registry::BindingScope scope(engine::registry(), 0);
            home = engine::registry().put(std::make_shared<HomeController>());
            drawer = engine::registry().put(std::make_shared<MyDrawerController>());
            // The search bar's controller, which the start registers.
            engine::registry().lazyPut<SearchController>(true);
        }
        serverIsLive = true;
        // Selects one path through the tree of sectionsJson, a level per line: 1, then 11, then
        // 111.
        sectionData = models::SelectedSections{models::Name{}, 1};
        unvData = models::SelectedSections{models::Name{}, 11};
        subjectData = models::SelectedSections{models::Name{}, 111};
        server.on(QStringLiteral("sections"), ScriptedReply::json(200, sectionsJson()));
        server.on(
            QStringLiteral("guest/create"),
            ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{\"token\":\"g-2\"}}"));
        server.on(QStringLiteral("user/my_profile_short"),
                  ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{}}"));
        server.on(QStringLiteral("user/my_profile"),
                  ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":{}}"));
    }

    // These are globals that outlive the fixture, so they are emptied here and the next test does
    // not start with a live server or a session.
    ~HomeFixture() {
        serverIsLive = QVariant();
        sessionToken = QString();
    }

    // Call it before openHome(), so that the page's first loads already run as the signed-in user.
    // Both places get the same token.
    void student() {
        signIn(QStringLiteral("tok-1"));
        sessionToken = QStringLiteral("tok-1");
    }

    // Opens "/home" and waits until its start-up loads have ended.
    HomePage* openHome(bool waitLoaded = true) {
        // Opening is not awaited, yet the page is read on the next line, so it has to be the
        // current one by then. If another page is current, the cast gives null and so does this
        // method.
        engine::detach(nullptr, engine::navigator().clearAndOpen(QStringLiteral("/home")));
        auto* page = qobject_cast<HomePage*>(engine::navigator().currentPage());
        // The order of the waits matters: before the first request the loading flags may still be
        // false, and the second wait would end at once. A wait that runs out is not reported here,
        // so the test's own checks have to notice.
        if (page && waitLoaded) {
            (void)QTest::qWaitFor([&] { return server.requestsTo(QStringLiteral("home")).size() > 0; }, 5000);
            (void)QTest::qWaitFor(
                [&] { return !home->homeLoading.value() && !home->sectionsLoading.value(); }, 10000);
            QCoreApplication::processEvents(); // the sections follow on the next turn
        }
        return page;
    }

    // Adds up the requests to all the given paths; a path named twice is counted twice, and an
    // empty list gives 0.
    int count(const QStringList& paths) const {
        int total = 0;
        for (const QString& p : paths)
            total += int(server.requestsTo(p).size());
        return total;
    }

    // These hold the controllers themselves, so a test can still read them after the registry has
    // let them go.
    std::shared_ptr<HomeController> home;
    std::shared_ptr<MyDrawerController> drawer;
};

// The visible section rows of the page by object name.
inline QWidget* row(HomePage* page, const QString& name) {
    // Searches at any depth and gives null when there is no such widget, so a test can also use it
    // to check that a section is absent.
    return page->sectionList()->findChild<QWidget*>(name);
}

} // namespace testing
