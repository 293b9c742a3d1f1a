/*
 * Puts a start-up test into a known state on top of the REST fixture: English as the language, a
 * registered AppController, a filled route table and cleared session globals. A test builds the
 * fixture, scripts the server's replies, stores whatever an earlier run would have left, and then
 * opens the splash or calls a controller directly. Much of the state it resets is global to the
 * process, so the fixture has to exist before the code under test reads it.
 */
#pragma once

#include "network/network_fixture.h"

#include "app_controller.h"
#include "models/selected_sections.h"
#include "pages/Initial/startup_routes.h"

#include <QByteArray>

namespace testing {

// The REST fixture with the start-up routes in place of their stand-ins and the language known.
class StartupFixture : public NetworkFixture {
public:
    StartupFixture() {
        // Written before the AppController is built from the preferences, so the language is
        // already there when it is created.
        second->values.insert(QStringLiteral("lang"), QStringLiteral("en"));
        app = engine::registry().put(std::make_shared<AppController>(preferences), true);
        std::vector<engine::RouteEntry> routes = startupRoutes();
        // These routes are appended to the ones startupRoutes() gives, so a start that ends on one
        // of them has a page to open. The lambda copies `route` because it runs long after this
        // loop iteration is over.
        for (const char* name : {"/home", "/HomePageTeacher", "/Login", "/BasicInformation"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        // All of these are globals and outlive a test. A choice, role, device number or guest
        // token left by the previous slot could otherwise change the route or the requests of the
        // next one.
        sectionData = unvData = subjectData = models::SelectedSections::none();
        currentRoleId = 0;
        deviceNumber.clear();
        guestSessionToken.clear();
    }

    // The category tree of the scripted "sections" reply: University with Kuwait University
    // (Engineering, Science) and GUST (Business only), School with Grade 12 (no third list).
    static QByteArray sectionsReply() {
        // Positions matter as much as ids: 12 is entry 1 below section 1, and 121 is entry 0 below
        // that, which the level index test expects as 0, 1, 0. Entry 21 leaves out its
        // third_categories key altogether.
        return "{\"success\":true,\"message\":\"\",\"data\":[\n"
               "          "
               "{\"id\":1,\"name\":{\"en\":\"University\",\"ar\":\"جامعة\"},\"media\":[],\"second_"
               "categories\":[\n"
               "            {\"id\":11,\"name\":{\"en\":\"Kuwait University\",\"ar\":\"جامعة "
               "الكويت\"},\"media\":[],\"third_categories\":[\n"
               "              {\"id\":111,\"name\":{\"en\":\"Engineering\",\"ar\":\"هندسة\"},\"media\":[]},\n"
               "              {\"id\":112,\"name\":{\"en\":\"Science\",\"ar\":\"علوم\"},\"media\":[]}]},\n"
               "            {\"id\":12,\"name\":{\"en\":\"GUST\",\"ar\":\"جامعة "
               "الخليج\"},\"media\":[],\"third_categories\":[\n"
               "              "
               "{\"id\":121,\"name\":{\"en\":\"Business\",\"ar\":\"إدارة\"},\"media\":[]}]}]},\n"
               "          "
               "{\"id\":2,\"name\":{\"en\":\"School\",\"ar\":\"مدرسة\"},\"media\":[],\"second_categories\":["
               "\n"
               "            {\"id\":21,\"name\":{\"en\":\"Grade 12\",\"ar\":\"الصف 12\"},\"media\":[]}]}]}";
    }

    // Scripts every start-up request with a usable reply; `required` is the version's "required".
    void scriptStartup(const QByteArray& required = "null") {
        // The live link names this same server, so a start that adopts it keeps sending its later
        // requests here.
        const QByteArray base = server.baseUrl().toString().toUtf8();
        server.on(QStringLiteral("version/is_live"),
                  ScriptedReply::json(
                      200, "{\"success\":true,\"message\":\"\",\"data\":{\"is_live\":true,\"live_link\":\"" +
                               base + "\"}}"));
        // `required` is pasted in as raw JSON, so a text value must bring its own quotes: "\"0\""
        // gives the string, "0" the number.
        server.on(QStringLiteral("version"),
                  ScriptedReply::json(
                      200, "{\"success\":true,\"message\":\"\",\"data\":{\"required\":" + required +
                               ",\"show_marlo\":1,\"title\":\"Open day\",\"url\":\"https://example.org/o\","
                               "\"app_windows_direct_link\":\"https://example.org/vask.dmg\"}}"));
        server.on(QStringLiteral("generate_device_number"),
                  ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":\"DN-77\"}"));
        server.on(QStringLiteral("sections"), ScriptedReply::json(200, sectionsReply()));
        server.on(QStringLiteral("phone_numbers"),
                  ScriptedReply::json(
                      200,
                      "{\"success\":true,\"message\":\"\",\"data\":{\"phone_numbers\":[\"+965 55512345\"],"
                      "\"saved_password\":1}}"));
    }

    // Writes the choice through the model's own toJson(), as text. Only the English title and the
    // id are filled in.
    void storeSelection(const QString& key, const QString& en, qint64 id) {
        models::SelectedSections s{models::Name{}, id};
        s.title.en = en;
        storage->saveToDisk(key, QString::fromUtf8(s.toJson().toJson()));
    }

    // Cuts the base path off each recorded path, so that with a base path of /public/api/ the path
    // /public/api/version reads as "version". The order is that of the server's record, which lets
    // a test check the sequence.
    QStringList requestedPaths() const {
        QStringList out;
        for (const RecordedRequest& r : server.requests())
            out.append(r.path.mid(server.baseUrl().path().size()));
        return out;
    }

    std::shared_ptr<AppController> app;
};

} // namespace testing
