// The paid-class pages against a scripted server, offscreen: the class form and its session
// editor, the pickers of its course, lectures and rooms, the details page with its link, the
// members page in both languages, and the subscribers page the course counters open.
#include "../network/network_fixture.h"
#include "class_records.h"

#include "Controller/keep_registered.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/teacherController/active_class_controller.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "constants/route_names.h"
#include "engine/share/share.h"
#include "pages/teacher/activeCourse/active_class_details.h"
#include "pages/teacher/activeCourse/active_class_members.h"
#include "pages/teacher/activeCourse/new_active_course.h"
#include "pages/teacher/drawerPages/subscribers.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "pages/teacher/teacher_routes.h"
#include "router/app_wiring.h"
#include "utils/pay_link.h"
#include "widgets/categories_view_bottom_sheet.h"
#include "widgets/delete_conformation.h"
#include "widgets/multi_select_sheet.h"
#include "widgets/tap_frame.h"
#include "widgets/teacher/session_item.h"
#include "widgets/teacher/session_wedjet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>

using testing::ScriptedReply;

namespace {

// The navigator, the share backend, the locale and the model language code are shared by the whole
// process, so a test builds a Fixture first and lets its destructor put back the share backend and
// both language settings. The expected names, ids and texts in the tests below depend on the
// records that lists() and details() supply here.
class Fixture {
public:
    // Routes and wiring go in first, then the sign-in, then the scripted replies, so everything a
    // page asks for is in place before a test opens one. Replies needed by a single test, such as
    // those to a save or a delete, are added by that test.
    Fixture() {
        std::vector<engine::RouteEntry> routes = teacherRoutes();
        // These two routes get a plain StandIn, so going to them needs no real page. The builder
        // captures name by value because it runs after the loop variable is gone.
        for (const char* route : {"/home", "/Splash"}) {
            const QString name = QString::fromLatin1(route);
            routes.push_back({name, [name] { return new testing::StandIn(name); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // The callback holds this and writes to shared, which is why the destructor must clear the
        // backend before the members go away.
        engine::setShareBackend([this](const engine::ShareRequest& r) { shared.append(r.text); });
        f.signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        registerOrKeep<HomeTeacherController>();
        f.server.on(QStringLiteral("teacher/active_classes/lists"),
                    ScriptedReply::json(200, envelope(lists())));
        f.server.on(QStringLiteral("teacher/active_class"), ScriptedReply::json(200, envelope(details())));
        f.server.on(
            QStringLiteral("teacher/active_classes"),
            ScriptedReply::json(200, envelope(QJsonObject{{"active_classes", QJsonArray{}}, {"total", 0}})));
        f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, envelope(QJsonObject{})));
    }
    // The body runs while shared still exists, so the backend is dropped before the list it
    // appends to. A failed check returns from the test function and still unwinds the Fixture, so
    // an Arabic row can't leave its language to the next test.
    ~Fixture() {
        engine::setShareBackend({});
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        models::setCurrentLanguageCode(QStringLiteral("en"));
    }

    // The push is detached and the page may appear some event loop turns later, so this polls the
    // current page until it has the wanted type. The match is on type alone, so the page on top
    // beforehand should be of another type. It returns null when the wait runs out, and callers
    // check that before they use the page.
    template <class Page> Page* open(const QString& route, const QVariant& arguments) {
        engine::detach(nullptr, engine::navigator().pushNamed(route, arguments));
        Page* page = nullptr;
        (void)QTest::qWaitFor([&] {
            page = qobject_cast<Page*>(engine::navigator().currentPage());
            return page != nullptr;
        });
        return page;
    }

    // The arguments carry the mode: {true} opens an empty form, {false, 7} opens class 7 for
    // editing. The id goes in as a qint64. The second wait holds until the save button shows, so
    // the tests don't touch a form that is still loading, but its result is dropped and the form
    // is returned even if the button never appears.
    NewActiveCourse* openForm(std::optional<qint64> classId) {
        const QVariantList arguments =
            classId ? QVariantList{false, QVariant::fromValue(*classId)} : QVariantList{true};
        NewActiveCourse* form = open<NewActiveCourse>(QString(RouteName::newActiveCourse), arguments);
        if (form)
            (void)QTest::qWaitFor([form] { return form->saveButton()->isVisibleTo(form); });
        return form;
    }

    // Tests read and change the form's state through this shared controller, so they work on the
    // same values as the open page.
    std::shared_ptr<ActiveClassController> classes() const {
        return engine::registry().find<ActiveClassController>();
    }

    // The sheet on top, once it shows.
    template <class Sheet> Sheet* sheet() {
        // The search starts at the window, not the page, because a sheet lies over the page and
        // need not be its child. It is repeated on every turn, since the sheet may be built later
        // and there may be no current page for a moment. If time runs out the result is null or a
        // sheet that is still hidden.
        Sheet* shown = nullptr;
        (void)QTest::qWaitFor([&] {
            shown = engine::navigator().currentPage()
                        ? engine::navigator().currentPage()->window()->findChild<Sheet*>()
                        : nullptr;
            return shown && shown->isVisible();
        });
        return shown;
    }

    // Fills the new-class form as a teacher does: the course, a name, a price and a room.
    void fillNewClass(NewActiveCourse* form) {
        // The course is chosen straight on the controller, so tests that only need a valid form
        // don't go through the picker.
        auto c = classes();
        c->chooseCourse(101, QStringLiteral("Statics"));
        form->nameField()->edit()->setText(QStringLiteral("Exam eve"));
        form->priceField()->edit()->setText(QStringLiteral("9.5"));
        // The session is copied out, changed and assigned back whole, so the change goes through
        // the assignment of pendingSession and not past it. Its day and times stay as the form set
        // them.
        SessionCreate pending = c->pendingSession.value();
        pending.roomId = 3;
        c->pendingSession = pending;
    }

    testing::NetworkFixture f;
    // Texts passed to the share backend, in the order they came.
    QStringList shared;
};

// A missing label and a hidden one both give an empty string, so waiting for a non-empty text also
// waits for the label to show. Visibility is judged relative to the given widget, whether or not
// that widget is itself on screen. The first label with the name is the one that counts.
QString labelText(QWidget* in, const char* name) {
    auto* label = in->findChild<QLabel*>(QString::fromLatin1(name));
    return label && label->isVisibleTo(in) ? label->text() : QString();
}

} // namespace

// A slot with a _data partner runs once per row, and the Fixture it builds is new for each run, so
// no row sees the sessions or requests of another. The row-clicking test builds its sheet alone
// and needs no Fixture.
class ActiveClassPages : public QObject {
    Q_OBJECT

private slots:
    // Two modes times three replies give six rows, named like "edit, refused".
    void aSaveClosesTheFormOnlyOnceTheServerTookIt_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("reply");
        for (const bool editing : {false, true})
            for (const char* reply : {"success", "refused", "offline"})
                QTest::addRow("%s, %s", editing ? "edit" : "new", reply)
                    << editing << QString::fromLatin1(reply);
    }
    // A refused or lost save keeps the form open with everything typed and says why.
    void aSaveClosesTheFormOnlyOnceTheServerTookIt() {
        QFETCH(bool, editing);
        QFETCH(QString, reply);
        Fixture t;
        NewActiveCourse* form = t.openForm(editing ? std::optional<qint64>(7) : std::nullopt);
        QVERIFY(form);
        // A successful save may delete the form, which sets this pointer to null. The wait below
        // therefore accepts either a deleted form or another page on top, and never follows a
        // dangling pointer.
        QPointer<NewActiveCourse> alive = form;
        if (!editing)
            t.fillNewClass(form);
        const QString path = editing ? QStringLiteral("teacher/active_classes/update")
                                     : QStringLiteral("teacher/active_classes/create");
        // The address changes only after the form has opened, so its loading succeeds and the save
        // alone meets the closed port. A refusal still comes with HTTP status 200; just the flag
        // in the envelope differs, so the form must judge the body and not the status.
        testing::ClosedPort closed;
        if (reply == u"offline")
            apiBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port());
        else
            t.f.server.on(path, ScriptedReply::json(200, envelope(QJsonValue::Null, reply == u"success")));
        // Taken before the click, so a form that clears or reloads its fields on failure is caught
        // by the comparison below. When editing, this is the name loaded with the class.
        const QString typed = form->nameField()->edit()->text();
        form->saveButton()->click();
        if (reply == u"success") {
            QTRY_VERIFY(!alive || engine::navigator().currentPage() != alive);
            return;
        }
        QTRY_VERIFY(!labelText(form, "classSaveFailure").isEmpty());
        // The refusal must show the expected message word for word, while for a lost connection it
        // is enough that some reason is shown.
        if (reply == u"refused")
            QCOMPARE(labelText(form, "classSaveFailure"), QStringLiteral("Not now"));
        QCOMPARE(engine::navigator().currentPage(), form);
        QCOMPARE(form->nameField()->edit()->text(), typed);
        // For a new class, fillNewClass sets only pendingSession, yet the list must hold a session
        // after the failed save. The prepared session must not be lost with the failure.
        QVERIFY(!t.classes()->sessionCreateList.value().isEmpty());
    }

    // The checks of the fields run on an update too; nothing goes while one fails.
    void anEditWithoutANameIsNotSent() {
        Fixture t;
        NewActiveCourse* form = t.openForm(7);
        QVERIFY(form);
        // The other fields keep what was loaded for class 7, so the empty name is the one thing
        // that can stop the save.
        form->nameField()->edit()->clear();
        form->saveButton()->click();
        QTRY_VERIFY(form->nameField()->error()->isVisibleTo(form));
        // A count of zero proves something only after any request the click caused has had time to
        // arrive, so the fence comes before the count.
        testing::fence(t.f.server);
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/active_classes/update")).size(), 0);
    }

    // A session being prepared without its room is named on its own block, never left out.
    void aSessionWithoutItsRoomIsNamedOnItsBlock() {
        Fixture t;
        NewActiveCourse* form = t.openForm(std::nullopt);
        QVERIFY(form);
        t.fillNewClass(form);
        // fillNewClass has just chosen room 3; setting it back to 0, which means no room, leaves a
        // form that is valid except for the room.
        SessionCreate pending = t.classes()->pendingSession.value();
        pending.roomId = 0;
        t.classes()->pendingSession = pending;
        form->saveButton()->click();
        // The block is looked up on each try and tested for null first, since labelText follows
        // the pointer it is given.
        QTRY_VERIFY(form->findChild<SessionWedjet*>() &&
                    !labelText(form->findChild<SessionWedjet*>(), "sessionMessage").isEmpty());
        QCOMPARE(labelText(form->findChild<SessionWedjet*>(), "sessionMessage"),
                 QStringLiteral("Choose the room of this session"));
        testing::fence(t.f.server);
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/active_classes/create")).size(), 0);
    }

    void theSessionEditorWorksOnACopy_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("Cancel keeps the row") << false;
        QTest::newRow("Save changes the row") << true;
    }
    void theSessionEditorWorksOnACopy() {
        QFETCH(bool, save);
        Fixture t;
        NewActiveCourse* form = t.openForm(7);
        QVERIFY(form);
        // A copy, so it keeps the original values to compare with whichever button closes the
        // sheet.
        const SessionCreate before = t.classes()->sessionCreateList.value().first();
        QTRY_VERIFY(form->findChild<SessionItem*>());
        form->findChild<SessionItem*>()->editButton()->click();
        EditSession* editor = t.sheet<EditSession>();
        QVERIFY(editor);
        auto* block = editor->findChild<SessionWedjet*>();
        block->chooseRoom(4);
        // Choosing a start also moves the end to two hours later: 9:15 gives 11:15, which the Save
        // row expects below although no end is chosen here.
        block->chooseStart(QTime(9, 15));
        QCOMPARE(t.classes()->sessionCreateList.value().first(), before); // nothing changes under the sheet
        (save ? editor->saveButton() : editor->cancelButton())->click();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        // Read again only after the sheet has closed, when Save has written its copy back or
        // Cancel has dropped it.
        const SessionCreate after = t.classes()->sessionCreateList.value().first();
        QCOMPARE(after.roomId, save ? 4 : before.roomId);
        QCOMPARE(after.from, save ? std::optional(QTime(9, 15)) : before.from);
        QCOMPARE(after.to, save ? std::optional(QTime(11, 15)) : before.to);
        // The id must survive the edit, or the saved session could no longer be matched with its
        // row.
        QCOMPARE(after.id, before.id);
    }

    void anEndNotAfterTheStartIsRefused_data() {
        // The start is 10:00 and the end begins at 12:00. An end of 9:00 or of exactly 10:00 is
        // refused and 12:00 stays, while 11:30 is later than the start and is taken.
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QTime>("kept");
        QTest::newRow("before the start") << QTime(9, 0) << QTime(12, 0);
        QTest::newRow("at the start") << QTime(10, 0) << QTime(12, 0);
        QTest::newRow("after the start") << QTime(11, 30) << QTime(11, 30);
    }
    void anEndNotAfterTheStartIsRefused() {
        QFETCH(QTime, end);
        QFETCH(QTime, kept);
        Fixture t;
        NewActiveCourse* form = t.openForm(std::nullopt);
        QVERIFY(form);
        auto* block = form->findChild<SessionWedjet*>();
        QVERIFY(block);
        block->chooseStart(QTime(10, 0));
        // Pins the end that the refused rows must fall back to: 10:00 plus two hours.
        QCOMPARE(t.classes()->pendingSession.value().to, std::optional(QTime(12, 0)));
        block->chooseEnd(end);
        QCOMPARE(t.classes()->pendingSession.value().to, std::optional(kept));
        // The box must agree with the stored session: after a refused choice it goes back to the
        // kept time and doesn't stay on the one picked.
        QCOMPARE(block->endBox()->currentData().toTime(), kept);
    }

    // Removing a saved session asks first and sends the delete once; an unsaved one goes at once.
    void aSavedSessionGoesOnlyAfterTheConfirmation() {
        Fixture t;
        NewActiveCourse* form = t.openForm(7);
        QVERIFY(form);
        t.f.server.on(QStringLiteral("teacher/active_classes/session/delete"),
                      ScriptedReply::json(200, envelope(QJsonValue::Null)));
        QTRY_VERIFY(form->findChild<SessionItem*>());
        form->findChild<SessionItem*>()->removeButton()->click();
        DeleteConformation* confirm = t.sheet<DeleteConformation>();
        QVERIFY(confirm);
        // The sheet is open but not yet confirmed, so the fence and the zero count show that the
        // remove button alone sends nothing.
        testing::fence(t.f.server);
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/active_classes/session/delete")).size(), 0);
        confirm->deleteButton()->click();
        // Class 7 starts with two sessions, so one is left once the delete is done.
        QTRY_COMPARE(t.classes()->sessionCreateList.value().size(), 1);
        // Fencing again lets a second delete arrive, if one was sent, before the count is compared
        // with one.
        testing::fence(t.f.server);
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/active_classes/session/delete")).size(), 1);
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/active_classes/session/delete"))
                     .first()
                     .queryValue(QStringLiteral("session_id")),
                 QStringLiteral("41"));
    }

    // Editing a class presets its lectures; the search keeps the rows that hold what is typed.
    void theLecturePickerPresetsAndFilters() {
        Fixture t;
        NewActiveCourse* form = t.openForm(7);
        QVERIFY(form);
        QTRY_VERIFY(form->lecturesButton()->isVisibleTo(form));
        QCOMPARE(form->lecturesButton()->text(), QStringLiteral("Forces  /  Moments"));
        // Narrows the preset choice to lecture 11, so the picker opens with one row ticked and one
        // free.
        t.classes()->chooseLectures({{11, QStringLiteral("Forces")}});
        form->openLectures();
        MultiSelectSheet* picker = t.sheet<MultiSelectSheet>();
        QVERIFY(picker);
        // The sheet deals in row positions, not lecture ids: row 0 is "Forces", whose id is 11.
        QCOMPARE(picker->ticked(), QList<int>{0});
        // Capitals find "Moments", so the search ignores case.
        QTest::keyClicks(picker->searchField(), QStringLiteral("MOM"));
        QVERIFY(picker->list()->item(0)->isHidden());
        QVERIFY(!picker->list()->item(1)->isHidden());
        picker->list()->item(1)->setCheckState(Qt::Checked);
        picker->confirmButton()->click();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        // Row 0 was hidden by the search when the sheet was confirmed, yet 11 is still in the
        // result beside 12. Hiding a row must not untick it.
        QCOMPARE(t.classes()->lectureIds.value(), (QList<qint64>{11, 12}));
    }

    // A click ticks or unticks a row once, on its box as on its text, and so does Space.
    void aRowTicksOnceWhereverItIsClicked_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("on its box") << "box";
        QTest::newRow("on its text") << "text";
        QTest::newRow("with Space") << "space";
    }
    void aRowTicksOnceWhereverItIsClicked() {
        QFETCH(QString, where);
        // Starts at a value no confirmation can produce, so a callback that never ran can't be
        // mistaken for one that handed over an empty list.
        QList<int> handed{-1};
        MultiSelectSheet picker(QStringLiteral("Lectures"),
                                {QStringLiteral("Forces"), QStringLiteral("Moments")}, {},
                                QStringLiteral("Save"), [&handed](QList<int> ticked) { handed = ticked; });
        picker.resize(400, 500);
        picker.show();
        // The click positions come from the laid-out rows, so the window must be exposed before
        // they are measured.
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QListWidget* list = picker.list();
        QListWidgetItem* row = list->item(1);
        // Toggles the second row once in the way under test. A QVERIFY that fails in here leaves
        // just the lambda; the test is marked as failed but its body goes on.
        const auto tick = [&] {
            if (where == u"space") {
                list->setFocus();
                list->setCurrentItem(row);
                QTest::keyClick(list, Qt::Key_Space);
                return;
            }
            // Rebuilds the option the style needs to place the check box. Without the check and
            // display features and the row's text, the rectangle could differ from the one drawn.
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.rect = list->visualItemRect(row);
            option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
            option.text = row->text();
            option.checkState = row->checkState();
            option.widget = list;
            const QRect box =
                list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
            QVERIFY(!box.isEmpty());
            // The text click lands 40 pixels right of the box at the same height, and the next
            // check makes sure that this is still inside the row.
            const QPoint at = where == u"box" ? box.center() : QPoint(box.right() + 40, box.center().y());
            QVERIFY(option.rect.contains(at));
            // Sent to the viewport, because visualItemRect gives viewport coordinates.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        };
        // If both the list and the sheet reacted to one click, the row would flip twice and end
        // unticked, which the first check catches. The three toggles go on, off, on, so confirming
        // hands over row 1.
        tick();
        QCOMPARE(row->checkState(), Qt::Checked);
        QCOMPARE(picker.ticked(), QList<int>{1});
        tick();
        QCOMPARE(row->checkState(), Qt::Unchecked);
        tick();
        picker.confirmButton()->click();
        QCOMPARE(handed, QList<int>{1});
    }

    void thePickOneSheetsOfTheClassForm_data() {
        // The mode is the number given to CategoriesViewBottomSheet: 3 lists the courses and 4 the
        // rooms.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("courses") << 3 << QStringList{"Statics"};
        QTest::newRow("rooms") << 4 << QStringList{"Hall A, 30 Seats", "Hall B, 12 Seats"};
    }
    void thePickOneSheetsOfTheClassForm() {
        QFETCH(int, mode);
        QFETCH(QStringList, rows);
        Fixture t;
        NewActiveCourse* form = t.openForm(std::nullopt);
        QVERIFY(form);
        // The room callback writes here by reference, so this variable has to live until the sheet
        // has closed.
        qint64 room = 0;
        // The course sheet gets no callback and its choice shows up in the controller, while the
        // room sheet hands the chosen id to its callback. That is why the two modes are checked
        // differently at the end.
        engine::detach(nullptr, engine::navigator().showBottomSheet([mode, &room] {
            return mode == 3 ? new CategoriesViewBottomSheet(3)
                             : new CategoriesViewBottomSheet(4, [&room](qint64 id) { room = id; });
        }));
        CategoriesViewBottomSheet* sheet = t.sheet<CategoriesViewBottomSheet>();
        QVERIFY(sheet);
        QStringList shown;
        const QList<TapFrame*> frames = sheet->findChildren<TapFrame*>(QStringLiteral("categoryRow"));
        for (TapFrame* row : frames)
            shown.append(row->accessibleName());
        QCOMPARE(shown, rows);
        // The comparison above has already shown that there are rows, so last() is valid. It is
        // the only course, 101, or the second room, "Hall B" with id 4.
        emit frames.last()->tapped();
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        if (mode == 3) {
            QCOMPARE(t.classes()->courseId.value(), 101);
            QCOMPARE(form->courseField()->edit()->text(), QStringLiteral("Statics"));
        } else {
            QCOMPARE(room, 4);
        }
    }

    // The share control hands over the class link, byte for byte as the link builder makes it.
    void theDetailsShareTheClassLink() {
        Fixture t;
        ActiveClassDetails* page =
            t.open<ActiveClassDetails>(QString(RouteName::activeClassDetails), QVariantList{7, false});
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QAbstractButton*>(QStringLiteral("activeClassShare")));
        page->findChild<QAbstractButton*>(QStringLiteral("activeClassShare"))->click();
        // Comparing the whole list also proves that one click shares once.
        QCOMPARE(t.shared, QStringList{activeClassLink(7)});
        // The line above takes its expected text from the link builder itself, so this one pins
        // the ending by hand. Decoded, it reads /ActiveClass?id=7; the slash, question mark and
        // equals sign must stay percent-encoded.
        QVERIFY(t.shared.first().endsWith(QStringLiteral("%2FActiveClass%3Fid%3D7")));
    }

    // Back from a class opened on the teacher home, and from its members, goes the way it came.
    void backGoesTheWayItCame() {
        Fixture t;
        registerOrKeep<MyDrawerController>(); // the teacher home's
        // Clears the stack so that the teacher home lies at the bottom and is where the last step
        // back must end.
        engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::homePageTeacher));
        QTRY_COMPARE(engine::navigator().currentRoute(), QString(RouteName::homePageTeacher));
        // Clicks the first visible button called "Back" on the current page and returns false if
        // there is none. It returns right after the click, because the click may take away the
        // page whose buttons are being walked.
        const auto back = [] {
            QWidget* page = engine::navigator().currentPage();
            for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
                if (b->accessibleName() == u"Back" && b->isVisibleTo(page)) {
                    b->click();
                    return true;
                }
            return false;
        };
        ActiveClassDetails* page =
            t.open<ActiveClassDetails>(QString(RouteName::activeClassDetails), QVariantList{7, false});
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QAbstractButton*>(QStringLiteral("activeClassMembers")));
        page->findChild<QAbstractButton*>(QStringLiteral("activeClassMembers"))->click();
        QTRY_COMPARE(engine::navigator().currentRoute(), QString(RouteName::activeClassMembers));
        QVERIFY(back());
        // One step back must reach the details and not the home page; the second step then reaches
        // the home.
        QTRY_COMPARE(engine::navigator().currentRoute(), QString(RouteName::activeClassDetails));
        QVERIFY(back());
        QTRY_COMPARE(engine::navigator().currentRoute(), QString(RouteName::homePageTeacher));
    }

    void theMembersOfTheClassAndOfASession_data() {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<int>("tapped"); // -1: the members link
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("the class, English")
            << false << -1 << "members" << QStringList{"1) Ali Saleh, 965 5000"};
        QTest::newRow("the class, Arabic")
            << true << -1 << "الأعضاء" << QStringList{"1) Ali Saleh, 965 5000"};
        // The tapped place counts from zero and the title from one, so place 1 is titled as
        // session 2. The row numbers start again at 1 for each list of members.
        QTest::newRow("the second session, Arabic")
            << true << 1 << "الجلسة 2" << QStringList{"1) Mona Saleh, 965 5000"};
        QTest::newRow("the first session: none") << false << 0 << "Session 1" << QStringList{};
    }
    // The page takes a mode and a session's place, so its title and rows hold in either language.
    void theMembersOfTheClassAndOfASession() {
        QFETCH(bool, arabic);
        QFETCH(int, tapped);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        Fixture t;
        // Both settings change before the page opens, so its texts are built in Arabic from the
        // start: one is the locale of the translations, the other the language code used by the
        // models.
        if (arabic) {
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
            models::setCurrentLanguageCode(QStringLiteral("ar"));
        }
        ActiveClassDetails* page =
            t.open<ActiveClassDetails>(QString(RouteName::activeClassDetails), QVariantList{7, true});
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QAbstractButton*>(QStringLiteral("activeClassMembers")));
        if (tapped < 0) {
            page->findChild<QAbstractButton*>(QStringLiteral("activeClassMembers"))->click();
        } else {
            const QList<TapFrame*> sessions =
                page->findChildren<TapFrame*>(QStringLiteral("SessionInAtiveClass"));
            // Checked before at(), which must not be given a place outside the list.
            QCOMPARE(sessions.size(), 2);
            emit sessions.at(tapped)->tapped();
        }
        ActiveClassMembers* members = nullptr;
        QTRY_VERIFY((members = qobject_cast<ActiveClassMembers*>(engine::navigator().currentPage())));
        QCOMPARE(members->accessibleName(), title);
        QStringList shown;
        for (QWidget* row : members->findChildren<QWidget*>(QStringLiteral("RowStudentInActiveClass")))
            shown.append(row->accessibleName());
        QCOMPARE(shown, rows);
        // The empty notice and the rows exclude each other: the label must exist for the session
        // without members and be absent when there are rows.
        QCOMPARE(members->findChild<QLabel*>(QStringLiteral("noMembers")) != nullptr, rows.isEmpty());
    }

    // The course page's counter opens the subscribers of that course.
    void theCounterOpensTheSubscribers() {
        Fixture t;
        // Registered by hand, since the test goes straight to the subscribers without opening a
        // course page first.
        registerOrKeep<CourseTeacherController>();
        t.f.server.on(
            QStringLiteral("teacher/courses/subscribers"),
            ScriptedReply::json(
                200, envelope(QJsonObject{
                         {"name", "Statics (CE 201)"},
                         {"subscribers_count", 2},
                         {"subscribers", QJsonArray{QJsonObject{{"first_name", "Noura"},
                                                                {"last_name", "Sabah"},
                                                                {"phone_code", "965"},
                                                                {"phone", "555"},
                                                                {"date", "2026-09-18"}},
                                                    QJsonObject{{"first_name", "Lina"},
                                                                {"last_name", "Haddad"},
                                                                {"phone_code", "962"},
                                                                {"phone", "791"},
                                                                {"date", "2026-11-03"},
                                                                {"withdrawn_at", "2026-11-10"}}}}})));
        // Checked before the call, so a hook that was never set shows up as a plain test failure.
        QVERIFY(kitPages().openTeacherSubscribers);
        kitPages().openTeacherSubscribers(QStringLiteral("Course"), 101, QStringLiteral("Statics (CE 201)"));
        Subscribers* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<Subscribers*>(engine::navigator().currentPage())));
        // The page is on top before its reply has to be there, so the rows are waited for and not
        // compared at once.
        QTRY_COMPARE(page->findChildren<QWidget*>(QStringLiteral("CourseSybscriber")).size(), 2);
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/courses/subscribers"))
                     .first()
                     .queryValue(QStringLiteral("course_id")),
                 QStringLiteral("101"));
        // The withdrawn subscriber still counts, so the text says 2.
        QCOMPARE(labelText(page, "subscribersCount"), QStringLiteral("2 Subscribers"));
        // Just the second record has a withdrawn_at, and its 2026-11-10 is shown with slashes.
        QCOMPARE(labelText(page, "subscriberWithdrawn"), QStringLiteral("withdrawn in 2026/11/10"));
    }
};

// Makes the application object and runs the slots. The class is declared in a .cpp file, so its
// moc output has to be included below.
QTEST_MAIN(ActiveClassPages)
#include "tst_active_class_pages.moc"
