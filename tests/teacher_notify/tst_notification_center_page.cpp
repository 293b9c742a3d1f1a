// The notification centre page against a scripted server, offscreen: the groups' boxes and
// pickers, the picker sheet, the fields' checks and one Send, in both languages.
#include "../network/network_fixture.h"
#include "notify_records.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/notification_teacher_controller.h"
#include "constants/route_names.h"
#include "models/name_model.h"
#include "pages/teacher/notification_center.h"
#include "pages/teacher/teacher_routes.h"
#include "router/app_wiring.h"
#include "utils/translation.h"
#include "widgets/multi_select_sheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using testing::ScriptedReply;

namespace {

const QString createPath = QStringLiteral("teacher/notifications/create");

// Sets up what the page needs around it: language, routes, wiring, a signed-in session and
// replies. The tests then open the page and reach its widgets by object name.
class Fixture {
public:
    // The language is set before any page is built. Arabic needs both settings: the locale for the
    // translated labels and the code for the names in the records.
    explicit Fixture(bool arabic = false) {
        if (arabic) {
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
            models::setCurrentLanguageCode(QStringLiteral("ar"));
        } else {
            models::setCurrentLanguageCode(QStringLiteral("en"));
        }
        std::vector<engine::RouteEntry> routes = teacherRoutes();
        for (const char* route : {"/home", "/Splash", "/Teacher"}) {
            const QString name = QString::fromLatin1(route);
            routes.push_back({name, [name] { return new testing::StandIn(name); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        f.signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        // Replies are scripted before the page opens, so that its requests find an answer waiting.
        f.server.on(QStringLiteral("teacher/notifications/lists"),
                    ScriptedReply::json(200, envelope(recipientLists())));
        f.server.on(createPath, ScriptedReply::json(200, envelope(QJsonValue::Null)));
        f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, envelope(QJsonObject{})));
    }
    // Locale and language code outlive the fixture, so both go back to English; otherwise an
    // Arabic row would change the tests after it.
    ~Fixture() {
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        models::setCurrentLanguageCode(QStringLiteral("en"));
    }

    // Returns null when the page does not become current in time, so callers check the result
    // before using it. Waiting for the send button as well lets the content be built first.
    NotificationCenter* open() {
        // The page opens over another, as from the drawer.
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/home")));
        (void)QTest::qWaitFor([] { return engine::navigator().currentRoute() == u"/home"; });
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::notificationCenter));
        NotificationCenter* page = nullptr;
        (void)QTest::qWaitFor([&] {
            page = qobject_cast<NotificationCenter*>(engine::navigator().currentPage());
            return page && page->findChild<QAbstractButton*>(QStringLiteral("sendButton"));
        });
        return page;
    }
    template <class W> W* child(QWidget* page, const char* name) {
        return page->findChild<W*>(QString::fromLatin1(name));
    }
    std::shared_ptr<NotificationTeacherController> centre() {
        return engine::registry().find<NotificationTeacherController>();
    }
    // Searches from the window, since the sheet need not be a child of the page. Visibility is
    // part of the wait, so a hidden sheet left from an earlier pick does not end it.
    MultiSelectSheet* sheet(QWidget* page) {
        MultiSelectSheet* shown = nullptr;
        (void)QTest::qWaitFor([&] {
            shown = page->window()->findChild<MultiSelectSheet*>();
            return shown && shown->isVisible();
        });
        return shown;
    }

    // A member here, not a base class, so tests reach the server as t.f.server.
    testing::NetworkFixture f;
};

} // namespace

class NotificationCenterPageTest : public QObject {
    Q_OBJECT

private slots:
    // A group's picker shows while its box is ticked, in the groups' order whatever the order of
    // ticking; its sheet lists the group and its Save puts the summary on the picker.
    void aTickedGroupPicksItsRecipients_data() {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("summary");
        // The student comes first in the expected text, as the check below joins the two summaries
        // that way. In Arabic only the course changes, because the student's name has a single
        // form in the records.
        QTest::newRow("English") << false << QStringLiteral("Sara Saleh  /  Mathematics");
        QTest::newRow("Arabic") << true << QStringLiteral("Sara Saleh  /  الرياضيات");
    }
    void aTickedGroupPicksItsRecipients() {
        QFETCH(bool, arabic);
        QFETCH(QString, summary);
        Fixture t(arabic);
        QWidget* page = t.open();
        QVERIFY(page);
        auto* students = t.child<QCheckBox>(page, "StudentGroupBox");
        auto* courses = t.child<QCheckBox>(page, "CourseGroupBox");
        auto* studentPicker = t.child<QAbstractButton>(page, "StudentPicker");
        auto* coursePicker = t.child<QAbstractButton>(page, "CoursePicker");
        // isVisibleTo asks whether the picker would show if the page did, so the answer does not
        // depend on the window itself being shown.
        QVERIFY(!studentPicker->isVisibleTo(page));
        // Students are ticked before courses, the reverse of the order on the page. The y
        // comparison below then fails if pickers were placed in the order of ticking.
        students->click();
        courses->click();
        QTRY_VERIFY(coursePicker->isVisibleTo(page) && studentPicker->isVisibleTo(page));
        QVERIFY(coursePicker->y() < studentPicker->y());
        QCOMPARE(coursePicker->text(), Translation::translate(QStringLiteral("Course Name")));

        studentPicker->click();
        MultiSelectSheet* sheet = t.sheet(page);
        QVERIFY(sheet);
        // The row names the student as the summary does.
        QCOMPARE(sheet->list()->item(0)->text(), QStringLiteral("Sara Saleh"));
        sheet->list()->item(0)->setCheckState(Qt::Checked);
        sheet->confirmButton()->click();
        // The sheet has to be gone before the other picker is clicked, or the next search could
        // find this one again.
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QTRY_COMPARE(studentPicker->text(), QStringLiteral("Sara Saleh"));

        coursePicker->click();
        sheet = t.sheet(page);
        QVERIFY(sheet);
        // Row 0 is Mathematics with id 12, the first course the server sends; the id check below
        // relies on that order.
        sheet->list()->item(0)->setCheckState(Qt::Checked);
        sheet->confirmButton()->click();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(t.centre()->courseIds.value(), QList<qint64>{12});
        QCOMPARE(t.centre()->studentNames.value() + QStringLiteral("  /  ") + t.centre()->courseNames.value(),
                 summary);
    }

    // Send checks the title and the body first; once both are there one request goes and the
    // page closes.
    void sendChecksTheFieldsThenSendsOnce() {
        Fixture t;
        QWidget* page = t.open();
        QVERIFY(page);
        // A recipient is set on the controller beforehand, so only the empty title and body can
        // hold the send back.
        t.centre()->setChecked(notification_center::Group::Course, true);
        t.centre()->choose(notification_center::Group::Course, {{12, QStringLiteral("Mathematics")}});
        auto* send = t.child<QAbstractButton>(page, "sendButton");
        send->click();
        // Looks for an exact text among the labels that are not hidden, so a message kept in a
        // hidden label does not count.
        const auto shows = [&](const char* text) {
            for (QLabel* label : page->findChildren<QLabel*>())
                if (label->isVisibleTo(page) && label->text() == QString::fromUtf8(text))
                    return true;
            return false;
        };
        QTRY_VERIFY(shows("The Title  field is required"));
        QVERIFY(shows("The Body  field is required"));
        testing::fence(t.f.server);
        QCOMPARE(t.f.server.requestsTo(createPath).size(), 0);

        // The fields' line edits carry the fields' names.
        QTest::keyClicks(t.child<QLineEdit>(page, "notificationTitleField"), QStringLiteral("Exam"));
        QTest::keyClicks(t.child<QLineEdit>(page, "notificationBodyField"), QStringLiteral("Tomorrow"));
        QCOMPARE(t.centre()->titleController.value(), QStringLiteral("Exam"));
        QCOMPARE(t.centre()->bodyController.value(), QStringLiteral("Tomorrow"));
        send->click();
        // Waits for the request, then for the page to close, and counts again at the end: a second
        // request sent while closing would make it two.
        QTRY_COMPARE(t.f.server.requestsTo(createPath).size(), 1);
        QTRY_VERIFY(engine::navigator().currentRoute() != QString(RouteName::notificationCenter));
        testing::fence(t.f.server);
        QCOMPARE(t.f.server.requestsTo(createPath).size(), 1);
    }
};

QTEST_MAIN(NotificationCenterPageTest)
#include "tst_notification_center_page.moc"
