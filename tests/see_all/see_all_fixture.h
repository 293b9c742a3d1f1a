/*
 * Sets up an application in which the see-all page can run against a scripted server, and supplies
 * the JSON bodies that server sends. The fixture installs the routes and the page hook, fills the
 * global level choice and registers the home controller; a test then scripts replies, opens the
 * page and drives it by scrolling. Results are read back in two ways, from the cards on screen and
 * from the requests the server recorded. Replies must be scripted before the page opens, since
 * opening it starts the first load.
 */
#pragma once

#include "../network/network_fixture.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "engine/async/detach.h"
#include "models/selected_sections.h"
#include "pages/student/see_all/see_all.h"
#include "pages/student/see_all/see_all_routes.h"
#include "router/app_wiring.h"
#include "widgets/kit_pages.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace testing {

// One envelope around `data`.
inline QByteArray envelope(const QByteArray& data, bool success = true) {
    // The data goes in as it stands, so it must already be JSON; "null" serves for a refusal,
    // whose message is then "Not now".
    return "{\"success\":" + QByteArray(success ? "true" : "false") + ",\"message\":\"" +
           QByteArray(success ? "" : "Not now") + "\",\"data\":" + data + "}";
}

inline QByteArray bilingual(const QByteArray& en, const QByteArray& ar) {
    // Nothing is escaped, so a quote or backslash in a name would break the body.
    return "{\"en\":\"" + en + "\",\"ar\":\"" + ar + "\"}";
}

// Courses `first`, `first` + 1, ... of a list of `total`; `total` < 0 leaves it out.
inline QByteArray coursesPage(int first, int count, int total) {
    // With first 26 and count 25 the ids run from 26 to 50; a count of zero gives an empty list,
    // which serves as the page that ends a catalogue.
    QByteArray courses;
    for (int id = first; id < first + count; ++id) {
        if (!courses.isEmpty())
            courses += ',';
        courses += "{\"id\":" + QByteArray::number(id) + ",\"name\":" +
                   bilingual("Course " + QByteArray::number(id), "مقرر " + QByteArray::number(id)) +
                   ",\"second_category_name\":" + bilingual("Kuwait University", "جامعة الكويت") +
                   ",\"is_locked\":0,\"is_blocked\":0,\"media\":[],\"created_at\":\"2026-09-01T08:00:00."
                   "000000Z\",\"updated_at\":\"2026-11-20T10:15:00.000000Z\"}";
    }
    QByteArray data =
        "{\"cart_count\":0,\"second_category_name\":\"Kuwait University\",\"courses\":[" + courses + "]";
    if (total >= 0)
        data += ",\"total_courses\":" + QByteArray::number(total);
    return envelope(data + "}");
}

// The list is the data itself, with no place for a total, so a client can learn that the packages
// have ended just from the pages.
inline QByteArray packagesPage(int first, int count) {
    QByteArray packages;
    for (int id = first; id < first + count; ++id) {
        if (!packages.isEmpty())
            packages += ',';
        packages += "{\"id\":" + QByteArray::number(id) + ",\"name\":" +
                    bilingual("Bundle " + QByteArray::number(id), "حزمة " + QByteArray::number(id)) +
                    ",\"price\":\"65.000\",\"old_price\":\"76.000\",\"in_cart\":0}";
    }
    return envelope("[" + packages + "]");
}

inline QByteArray teachersList(int count) {
    QByteArray teachers;
    for (int id = 1; id <= count; ++id) {
        if (!teachers.isEmpty())
            teachers += ',';
        teachers +=
            "{\"id\":" + QByteArray::number(id) + ",\"first_name\":\"Ahmad\",\"last_name\":\"Haddad\"," +
            "\"is_following\":0,\"second_category_name\":" + bilingual("Kuwait University", "جامعة الكويت") +
            "}";
    }
    return envelope("[" + teachers + "]");
}

// The REST fixture with the see-all route and the kit's hook installed, the home controller
// registered and University → Kuwait University → Engineering chosen.
class SeeAllFixture : public NetworkFixture {
public:
    SeeAllFixture() {
        std::vector<engine::RouteEntry> routes = seeAllRoutes();
        for (const char* name : {"/Splash", "/home", "/InitialSettings"}) {
            const QString route = QString::fromLatin1(name);
            // The route name is captured by value, because the builder runs long after this loop
            // variable has gone.
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // These globals carry ids 1, 11 and 111, the same as the first branch of the test category
        // tree, and the paging test expects them back as the category parameters of a request.
        sectionData = {models::Name{}, 1};
        unvData = {models::Name{}, 11};
        subjectData = {models::Name{}, 111};
        models::setCurrentLanguageCode(QStringLiteral("en"));
        home = registerOrKeep<HomeController>();
        // No section load runs here, so the flag is cleared by hand; widgets that watch it would
        // otherwise stand in their loading state.
        home->sectionsLoading = false;
    }
    // The hooks are global, so they are put back to their defaults and do not reach into the next
    // fixture.
    ~SeeAllFixture() { kitPages() = KitPages{}; }

    // Opens the page as a section title does and waits for it.
    SeeAll* open(const QString& title, bool isCourses, bool isPackages) {
        // Not awaited: it completes when the page closes.
        engine::detach(nullptr, kitPages().pushSeeAll(title, isCourses, isPackages));
        // A page that does not appear within the wait gives null, which callers can check with
        // QVERIFY.
        if (!QTest::qWaitFor(
                [] { return qobject_cast<SeeAll*>(engine::navigator().currentPage()) != nullptr; }))
            return nullptr;
        return qobject_cast<SeeAll*>(engine::navigator().currentPage());
    }

    static QScrollArea* list(SeeAll* page) {
        return page->findChild<QScrollArea*>(QStringLiteral("seeAllList"));
    }

    // Scrolls to the end of the list and pulls past it once more.
    static void reachEnd(SeeAll* page) {
        QScrollArea* area = list(page);
        QScrollBar* bar = area->verticalScrollBar();
        // Setting a bar that is already at its maximum emits no signal, so the wheel event below
        // is what reports the end a second time.
        bar->setValue(bar->maximum());
        const QPointF at(area->viewport()->width() / 2.0, area->viewport()->height() / 2.0);
        // An angle of -120 is one wheel notch downwards, sent at the middle of the viewport.
        QWheelEvent pull(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area->viewport(), &pull);
    }

    // The offsets of the requests to `path`, in order.
    QList<int> offsets(const QString& path) const {
        QList<int> out;
        // A request without the parameter reads as 0 here, the same as one for the first page.
        for (const RecordedRequest& r : server.requestsTo(path))
            out.append(r.queryValue(QStringLiteral("offset")).toInt());
        return out;
    }

    // The cards shown (a rebuilt list's old cards are hidden until they go).
    template <class Card> static int cards(SeeAll* page) {
        int shown = 0;
        // Visibility is asked relative to the page, so the count does not depend on the window
        // itself being shown.
        for (Card* card : page->template findChildren<Card*>())
            shown += card->isVisibleTo(page) ? 1 : 0;
        return shown;
    }
    static int placeholders(SeeAll* page) {
        int shown = 0;
        for (QWidget* box : page->findChildren<QWidget*>(QStringLiteral("seeAllPlaceholder")))
            shown += box->isVisibleTo(page) ? 1 : 0;
        return shown;
    }

    std::shared_ptr<HomeController> home;
};

} // namespace testing
