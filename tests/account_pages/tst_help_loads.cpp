// The drawer controller's loads of the contact page and the help centre against a scripted
// server: what each load holds and shows after a success, a refusal, a lost connection and a
// reply it cannot read, and that the two loads keep states of their own.
#include "network/network_fixture.h"

#include "Controller/my_drawer_controller.h"

#include <QTest>

using testing::await;
using testing::ScriptedReply;

namespace {

const QByteArray contact =
    R"({"success":true,"message":"","data":{"email":"a@vask.example","website":"vask.example",
        "phone1":"1","phone2":"2","phone3":"3","locations":[{"id":1,"name":"HQ","lat":"29.3","long":"47.9"}]}})";
const QByteArray questions =
    R"({"success":true,"message":"","data":[{"id":1,"question":{"en":"Q1","ar":"س1"},"answer":{"en":"A1","ar":"ج1"},
        "has_media":false,"media":[]},{"id":2,"question":{"en":"Q2","ar":"س2"},"answer":{"en":"A2","ar":"ج2"},
        "url":"http://127.0.0.1/v.mp4","has_media":false,"media":[]}]})";
const QByteArray refused = R"({"success":false,"message":"Not now","data":null})";

// How many entries the load's field holds: the contact data's offices, or the questions.
int held(MyDrawerController& drawer, const QString& load) {
    if (load == u"contact_us")
        return int(drawer.contactData.value().locations.value_or(QList<models::Locations>()).size());
    return int(drawer.faqs.value().size());
}

engine::LoadState stateOf(MyDrawerController& drawer, const QString& load) {
    return load == u"contact_us" ? drawer.contactLoad.state.value() : drawer.faqsLoad.state.value();
}

QCoro::Task<> run(MyDrawerController& drawer, const QString& load) {
    return load == u"contact_us" ? drawer.contactUs() : drawer.getFaqs();
}

} // namespace

class TestHelpLoads : public QObject {
    Q_OBJECT

private slots:
    // A first good load, then the reply of the case: a failure says why and keeps what was held.
    void eachLoadTakesInOrSaysWhy_data() {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QString>("reply");   // "success", "refused", "lost", "unreadable"
        QTest::addColumn<QString>("failure"); // empty: loaded
        QTest::addColumn<int>("heldAfter");
        for (const auto& [load, good, count] :
             {std::tuple{"contact_us", contact, 1}, std::tuple{"faqs", questions, 2}}) {
            const QString name = QString::fromLatin1(load);
            QTest::newRow(qPrintable(name + QLatin1String(" success"))) << name << good << "success"
                                                                        << "" << count;
            QTest::newRow(qPrintable(name + QLatin1String(" refused"))) << name << good << "refused"
                                                                        << "Not now" << count;
            QTest::newRow(qPrintable(name + QLatin1String(" lost"))) << name << good << "lost"
                                                                     << "No Internet connection" << count;
            QTest::newRow(qPrintable(name + QLatin1String(" unreadable"))) << name << good << "unreadable"
                                                                           << "Something went wrong" << count;
        }
    }
    void eachLoadTakesInOrSaysWhy() {
        QFETCH(QString, load);
        QFETCH(QByteArray, good);
        QFETCH(QString, reply);
        QFETCH(QString, failure);
        QFETCH(int, heldAfter);
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        auto drawer = engine::registry().put(std::make_shared<MyDrawerController>());
        QCOMPARE(stateOf(*drawer, load).phase, engine::LoadState::Phase::Idle);

        ScriptedReply second = ScriptedReply::json(200, good);
        if (reply == u"refused")
            second = ScriptedReply::json(200, refused);
        else if (reply == u"lost")
            second = ScriptedReply::dropped();
        else if (reply == u"unreadable")
            second = ScriptedReply::json(200, R"({"success":true,"message":"","data":"not a record"})");
        f.server.on(load, QList<ScriptedReply>{ScriptedReply::json(200, good), second});
        await(run(*drawer, load));
        QVERIFY(stateOf(*drawer, load).isLoaded());
        QCOMPARE(held(*drawer, load), heldAfter);

        auto again = run(*drawer, load);
        // The second load shows as loading until its own reply is in.
        QVERIFY(stateOf(*drawer, load).isLoading());
        await(std::move(again));
        const engine::LoadState state = stateOf(*drawer, load);
        QCOMPARE(state.isLoaded(), failure.isEmpty());
        QCOMPARE(state.isFailed(), !failure.isEmpty());
        QCOMPARE(state.failure, failure);
        QCOMPARE(held(*drawer, load), heldAfter);
        QVERIFY(f.server.requestsTo(load).size() >= 2);
    }

    // The contact page's load and the help centre's do not share a state: one failing leaves the
    // other as it is.
    void theTwoLoadsKeepStatesOfTheirOwn() {
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("tok-1"));
        auto drawer = engine::registry().put(std::make_shared<MyDrawerController>());
        f.server.on(QStringLiteral("contact_us"), ScriptedReply::json(200, contact));
        f.server.on(QStringLiteral("faqs"), ScriptedReply::json(200, refused));
        await(drawer->contactUs());
        await(drawer->getFaqs());
        QVERIFY(drawer->contactLoad.state.value().isLoaded());
        QVERIFY(drawer->faqsLoad.state.value().isFailed());
        QCOMPARE(f.server.requestsTo(QStringLiteral("contact_us")).first().header("authorization"),
                 QByteArray("Bearer tok-1"));
    }
};

QTEST_MAIN(TestHelpLoads)
#include "tst_help_loads.moc"
