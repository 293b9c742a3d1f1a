// The course form page offscreen, opened by its route as the program opens it: a new course and an
// edit (the cover for two seconds), the free rule, the field messages, the institute before the
// specialty, and the Save steps with their snack bars and what they send.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "Controller/teacherController/new_course_controller.h"
#include "constants/route_names.h"
#include "pages/teacher/course/new_course.h"
#include "pages/teacher/teacher_routes.h"
#include "router/app_wiring.h"
#include "sandbox/multipart.h"
#include "widgets/categories_view_bottom_sheet.h"
#include "widgets/rich_text_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using testing::ScriptedReply;

namespace {

using namespace std::chrono_literals;

// Wraps the data in the success, message and data envelope with status 200. The fixture's scripted
// routes all answer through it, so a test only has to supply the data part.
ScriptedReply answer(const QJsonValue& data) {
    return ScriptedReply::json(
        200, QJsonDocument(QJsonObject{{"success", true}, {"message", ""}, {"data", data}}).toJson());
}

// One category as the server lists it: an id, a name in both languages and no media.
QJsonObject node(int id, const QString& en, const QString& ar) {
    return {{"id", id},
            {"name", QJsonObject{{"en", en}, {"ar", ar}}},
            {"has_media", false},
            {"media", QJsonArray{}}};
}

// One institute (11) with one specialty (111) nested under third_categories. The same ids and
// names are written out again in editedCourse(), fillValid() and the "institute" and "specialty"
// steps of saveShowsWhatIsMissing(), so change them together.
QJsonArray institutes() {
    QJsonObject ku = node(11, "Kuwait University", "جامعة الكويت");
    ku["third_categories"] = QJsonArray{node(111, "Engineering", "الهندسة")};
    return {ku};
}

// The course handed to the form for an edit. Its category ids match institutes(), which lets the
// form show the institute by name. Prices are strings, and the edit test expects the discount back
// exactly as "36.000", with all three decimals.
models::courses::Courses editedCourse() {
    const QJsonObject course{
        {"id", 101},
        {"name", QJsonObject{{"en", "Statics"}, {"ar", "الاستاتيكا"}}},
        {"description", QJsonObject{{"en", "<p>Forces</p>"}, {"ar", "<p>القوى</p>"}}},
        {"price", "45.000"},
        {"price_after_discount", "36.000"},
        {"has_attendance", 0},
        {"intro_video", "https://cdn.example/intro-101.mp4"},
        {"second_category_id", 11},
        {"third_category_id", 111},
        {"media", QJsonArray{QJsonObject{{"id", 1}, {"url", "https://cdn.example/c.png"}}}}};
    // The model reads a models::JsonValue and not a QJsonObject, so the course goes through
    // compact JSON text and is parsed again.
    return models::courses::Courses::fromJson(
        *models::JsonValue::parse(QJsonDocument(course).toJson(QJsonDocument::Compact)));
}

// Sets up what a test needs before the form opens: routes, wiring, language, a signed-in teacher
// and scripted replies. Its helpers then drive the open page by widget name and reach the
// controller behind it. Every test builds its own, so nothing typed or counted carries over.
struct Fixture {
    testing::NetworkFixture f;
    std::shared_ptr<HomeTeacherController> home;

    Fixture() {
        std::vector<engine::RouteEntry> routes = teacherRoutes();
        routes.push_back({QStringLiteral("/home"), [] { return new testing::StandIn("/home"); }, {}});
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // The tests compare English texts, such as the institute's name and the field messages, so
        // the language is fixed before any page is built.
        models::setCurrentLanguageCode(QStringLiteral("en"));
        f.signIn(QStringLiteral("teacher-token"));
        home = registerOrKeep<HomeTeacherController>();
        // Three replies are scripted: the categories the form asks for as it opens, an empty
        // course list for the read that follows a save, and an accepted update.
        f.server.on(QStringLiteral("teacher/current_categories"), answer(institutes()));
        f.server.on(QStringLiteral("teacher/courses"),
                    answer(QJsonObject{{"courses", QJsonArray{}}, {"total_courses", 0}}));
        f.server.on(QStringLiteral("teacher/courses/update"), answer(QJsonObject{{"id", 900}}));
    }
    // The language code is shared by the whole process, so it is set to "ar" again instead of
    // leaving the tests' English behind.
    ~Fixture() {
        home.reset();
        models::setCurrentLanguageCode(QStringLiteral("ar"));
    }

    // The arguments are those of the route: true alone for a new course, or false followed by the
    // course to edit. Waits up to five seconds for the form to be the current page and to finish
    // loading, and returns null if that fails, so callers wrap the call in QVERIFY.
    NewCourse* open(const QVariantList& arguments) {
        // The push is detached and not awaited, so the test can go on working with the form while
        // it is open.
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::newCourse, arguments));
        // The page is checked first, so the controller is only dereferenced once the form is
        // current.
        if (!QTest::qWaitFor([this] { return page() && !form()->isLoading.value(); }, 5000))
            return nullptr;
        return page();
    }
    // Null whenever the current page is something other than the course form. saveSendsTheCourse()
    // relies on this to see that the form has closed.
    NewCourse* page() const { return qobject_cast<NewCourse*>(engine::navigator().currentPage()); }
    std::shared_ptr<NewCourseController> form() const {
        return engine::registry().find<NewCourseController>();
    }
    // Finds a widget by object name and type anywhere below the page, or null if none matches. It
    // dereferences page(), so call it only while the form is current.
    template <class W> W* child(const char* name) const {
        return page()->findChild<W*>(QString::fromLatin1(name));
    }
    // Asks whether the widget would be visible if the page were, so the answer does not depend on
    // the window being on screen. A name that no child carries counts as not shown.
    bool shows(const char* name) const {
        QWidget* w = child<QWidget>(name);
        return w && w->isVisibleTo(page());
    }
    // The messages under the fields, by field.
    QStringList messages() const {
        // The messages come out in the order of this list, not in the order they appeared.
        // Expected lists must follow it: the attendance price, for example, comes before the
        // specialty.
        QStringList out;
        for (const char* name :
             {"nameEnError", "nameArError", "instituteError", "priceError", "discountError",
              "attendancePriceError", "specialtyError", "whatsappError"}) {
            auto* label = child<QLabel>(name);
            if (label && label->isVisibleTo(page()))
                out.append(QString::fromLatin1(name) + u'=' + label->text());
        }
        return out;
    }
    // Replaces a field's text the way a user would. The field must exist on the page, and an empty
    // text simply leaves it cleared.
    void type(const char* field, const QString& text) {
        auto* edit = child<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        // With everything selected, one Backspace empties the field. Being a key press, it also
        // raises textEdited, which setText() would not.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Key presses go through the field's checks; a text no key map types is put in as typed.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }
    // Everything Save checks, filled in.
    void fillValid(const QString& image, const QString& intro) {
        // Only the name and price are typed. The institute and specialty are set straight on the
        // controller, each as a name and an id, which skips the bottom sheets. The Arabic name is
        // left alone, since one name is enough. The caller passes the picture and intro and may
        // leave either empty.
        type("nameEnField", QStringLiteral("Dynamics"));
        type("priceField", QStringLiteral("30"));
        // The edited course arrives with a discount price of 36.000. Against the new price of 30
        // that would be above the price and Save would refuse it, so it is cleared.
        form()->priceAfterDiscountController = QString();
        form()->instituteController = QStringLiteral("Kuwait University");
        form()->secondCategoryId = 11;
        form()->specialtyController = QStringLiteral("Engineering");
        form()->thirdCategoryId = 111;
        child<RichTextEditor>("descriptionEnEditor")->setHtml(QStringLiteral("<p>Motion</p>"));
        form()->image = image;
        form()->intro = intro;
    }
    // How many saves reached the server; 0 means Save stopped at one of its checks.
    int updates() const { return int(f.server.requestsTo(QStringLiteral("teacher/courses/update")).size()); }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The column names there must match the QFETCH names.
class CourseFormPage : public QObject {
    Q_OBJECT

private slots:
    void aNewFormOpensUncovered() {
        Fixture t;
        NewCourse* page = t.open({true});
        QVERIFY(page);
        QVERIFY(page->isNew());
        QVERIFY(page->formRevealed.value());
        QVERIFY(!t.shows("newCourseCover"));
        QCOMPARE(page->accessibleName(), QStringLiteral("New Courses"));
        const auto asked = t.f.server.requestsTo(QStringLiteral("teacher/current_categories"));
        // The categories are asked for once, and without a course_id. An edit sends the id of its
        // course.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().queryValue(QStringLiteral("course_id")).isNull());
        QVERIFY(t.child<QLineEdit>("nameEnField")->text().isEmpty());
    }

    // The fields are checked first, while the cover is still up, which shows the form is filled in
    // behind it. The cover must then outlast another 1.5 seconds and be gone within 3 seconds
    // after that.
    void anEditStaysCoveredForTwoSeconds() {
        Fixture t;
        NewCourse* page = t.open({false, QVariant::fromValue(editedCourse())});
        QVERIFY(page);
        QVERIFY(!page->isNew());
        QCOMPARE(page->accessibleName(), QStringLiteral("Edit Courses"));
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/current_categories"))
                     .first()
                     .queryValue("course_id"),
                 QStringLiteral("101"));
        QCOMPARE(t.child<QLineEdit>("nameEnField")->text(), QStringLiteral("Statics"));
        QCOMPARE(t.child<QLineEdit>("discountField")->text(), QStringLiteral("36.000"));
        QCOMPARE(t.child<QAbstractButton>("instituteField")->text(), QStringLiteral("Kuwait University"));
        QCOMPARE(t.child<RichTextEditor>("descriptionArEditor")->html(), QStringLiteral("<p>القوى</p>"));
        // The label shows only the last part of the intro's address.
        QCOMPARE(t.child<QLabel>("introName")->text(), QStringLiteral("intro-101.mp4"));
        QVERIFY(t.shows("newCourseCover"));
        // Well short of two seconds, because the cover may already have been up for a while when
        // open() returned.
        QTest::qWait(1500);
        QVERIFY(t.shows("newCourseCover"));
        QTRY_VERIFY_WITH_TIMEOUT(!t.shows("newCourseCover"), 3000);
        QVERIFY(page->formRevealed.value());
    }

    // The form is first given a discount and an attendance price, so that the zero has something
    // to clear. The test then checks both sides: the widgets are hidden, and the controller's
    // values are emptied as well, so nothing hidden could be saved.
    void aPriceOfZeroMakesTheCourseFree() {
        Fixture t;
        QVERIFY(t.open({true}));
        t.type("priceField", QStringLiteral("40"));
        t.type("discountField", QStringLiteral("30"));
        t.child<QCheckBox>("hasAttendanceBox")->click();
        // The attendance price field appears only once the box is ticked.
        QVERIFY(t.shows("attendancePriceField"));
        t.type("attendancePriceField", QStringLiteral("5"));
        t.type("priceField", QStringLiteral("0"));
        QVERIFY(!t.shows("discountField"));
        QVERIFY(!t.shows("hasAttendanceBox"));
        QVERIFY(!t.shows("attendancePriceField"));
        QVERIFY(!t.form()->hasAttendance.value());
        QCOMPARE(t.form()->priceAfterDiscountController.value(), QString());
        QCOMPARE(t.form()->attendancePriceController.value(), QString());
        // Another price brings them back, empty.
        t.type("priceField", QStringLiteral("12"));
        QVERIFY(t.shows("discountField"));
        QVERIFY(t.shows("hasAttendanceBox"));
        QVERIFY(!t.child<QCheckBox>("hasAttendanceBox")->isChecked());
        QVERIFY(t.child<QLineEdit>("discountField")->text().isEmpty());
        // Only digits and a point go into a price.
        t.type("priceField", QStringLiteral("1a2,5"));
        // The letter and the comma are refused key by key, leaving 1, 2 and 5. The comma is not
        // read as a decimal point, which would have given 12.5.
        QCOMPARE(t.child<QLineEdit>("priceField")->text(), QStringLiteral("125"));
    }

    // Each row lists the steps to carry out and the messages expected after Save, in the order
    // messages() collects them. An empty list means the fields pass.
    void saveShowsWhatIsMissing_data() {
        QTest::addColumn<QStringList>("typed"); // "field=text"; "attendance" ticks the box
        QTest::addColumn<QStringList>("messages");
        const QString required = QStringLiteral(" field is required");
        // Added to the rows about other fields, so that the missing institute and specialty do not
        // add messages of their own.
        const QStringList place{"institute", "specialty"};
        QTest::newRow("nothing typed")
            << QStringList{}
            << QStringList{"nameEnError=The Courses Name" + required,
                           "nameArError=The Arabic course name" + required,
                           "instituteError=The Institute Name" + required,
                           "priceError=The Price field is required", "specialtyError=The Major" + required};
        // Neither name message shows when either name is given: this row has only the Arabic one,
        // and the rows below only the English one.
        QTest::newRow("an Arabic name alone is a name")
            << QStringList{"nameArField=الاستاتيكا", "priceField=10"} + place << QStringList{};
        // Zero is below the price of 10 but is refused all the same, with its own message.
        QTest::newRow("a discount of 0")
            << QStringList{"nameEnField=A", "priceField=10", "discountField=0"} + place
            << QStringList{"discountError=The price after discount cannot be 0"};
        QTest::newRow("a discount above the price")
            << QStringList{"nameEnField=A", "priceField=10", "discountField=12"} + place
            << QStringList{"discountError=The price after the discount must be less than the price"};
        // The limit itself is allowed: 10 against 10 passes, while 12 against 10 is refused.
        QTest::newRow("a discount equal to the price")
            << QStringList{"nameEnField=A", "priceField=10", "discountField=10"} + place << QStringList{};
        QTest::newRow("attendance without its price")
            << QStringList{"nameEnField=A", "priceField=10", "attendance"} + place
            << QStringList{"attendancePriceError=The Attendance Price" + required};
        QTest::newRow("a WhatsApp link over http")
            << QStringList{"nameEnField=A", "priceField=10", "whatsappField=http://wa.me/965"} + place
            << QStringList{"whatsappError=The WhatsApp link must be an https:// address"};
        QTest::newRow("a WhatsApp script")
            << QStringList{"nameEnField=A", "priceField=10", "whatsappField=javascript:alert(1)"} + place
            << QStringList{"whatsappError=The WhatsApp link must be an https:// address"};
        QTest::newRow("a WhatsApp https link")
            << QStringList{"nameEnField=A", "priceField=10", "whatsappField=https://wa.me/965"} + place
            << QStringList{};
    }
    void saveShowsWhatIsMissing() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, messages);
        Fixture t;
        QVERIFY(t.open({true}));
        // The steps run in the order of the row. Anything that is not one of the three named steps
        // is read as "field=text".
        for (const QString& step : typed) {
            if (step == u"attendance") {
                t.child<QCheckBox>("hasAttendanceBox")->click();
            } else if (step == u"institute") {
                // Set on the controller in place of choosing from the sheet; the name and the id
                // go together.
                t.form()->instituteController = QStringLiteral("Kuwait University");
                t.form()->secondCategoryId = 11;
            } else if (step == u"specialty") {
                t.form()->specialtyController = QStringLiteral("Engineering");
                t.form()->thirdCategoryId = 111;
            } else {
                // Splits at the first equals sign only, so any later one stays in the text.
                // "priceField=10" gives the field priceField and the text 10.
                const auto [field, text] = std::pair{step.section(u'=', 0, 0), step.section(u'=', 1)};
                t.type(field.toLatin1().constData(), text);
            }
        }
        t.child<QAbstractButton>("saveCourseButton")->click();
        // Compared straight after the click, with no wait: the field checks run within the click
        // itself.
        QCOMPARE(t.messages(), messages);
        // Rows without messages are not counted here. They leave the description, picture and
        // intro empty, and Save goes on to check those next.
        if (!messages.isEmpty()) {
            // Gives a request that should not have been sent time to reach the server before the
            // count.
            QTest::qWait(50);
            QCOMPARE(t.updates(), 0);
        }
    }

    // With the fields valid, Save checks the description, then the picture, then the intro, and
    // the snack bar names the first one missing.
    void saveChecksTheDescriptionPictureAndIntro_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("no description") << ""
                                        << "https://x/c.png"
                                        << "https://x/i.mp4"
                                        << "The description is required";
        // The editor's markup is not empty here, but it holds no text, so it counts as no
        // description.
        QTest::newRow("an empty paragraph is none") << "<p><br></p>"
                                                    << "https://x/c.png"
                                                    << "https://x/i.mp4"
                                                    << "The description is required";
        QTest::newRow("no picture and no intro: the picture first") << "<p>Motion</p>"
                                                                    << ""
                                                                    << ""
                                                                    << "Image is required";
        QTest::newRow("no intro") << "<p>Motion</p>"
                                  << "https://x/c.png"
                                  << ""
                                  << "Attach Intro is required";
    }
    void saveChecksTheDescriptionPictureAndIntro() {
        QFETCH(QString, description);
        QFETCH(QString, image);
        QFETCH(QString, intro);
        QFETCH(QString, snackBar);
        Fixture t;
        QVERIFY(t.open({true}));
        t.fillValid(image, intro);
        // Must come after fillValid(), which puts its own valid description in the editor.
        t.child<RichTextEditor>("descriptionEnEditor")->setHtml(description);
        t.child<QAbstractButton>("saveCourseButton")->click();
        QCOMPARE(engine::currentSnackBar(), snackBar);
        QTest::qWait(50);
        QCOMPARE(t.updates(), 0);
        QCOMPARE(t.form()->nameEnController.value(), QStringLiteral("Dynamics")); // nothing is lost
    }

    void saveSendsTheCourse_data() {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("courseId");
        QTest::newRow("a new course goes without an id") << true << QString();
        QTest::newRow("an edit with a newly picked intro sends it") << false << QStringLiteral("101");
    }
    // Follows a save to its end: the request, its parts, the closing of the form and the fresh
    // read of the list.
    void saveSendsTheCourse() {
        QFETCH(bool, isNew);
        QFETCH(QString, courseId);
        Fixture t;
        QTemporaryDir dir;
        // A real file of four bytes, because the test checks that its contents arrive in the
        // request.
        const QString intro = dir.filePath(QStringLiteral("intro.mp4"));
        QFile file(intro);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("clip");
        file.close();
        QVERIFY(
            t.open(isNew ? QVariantList{true} : QVariantList{false, QVariant::fromValue(editedCourse())}));
        // In an edit this also overwrites the name, price and description the course came with.
        // The picture is a web address while the intro is a local path, so the intro is the newly
        // picked file.
        t.fillValid(QStringLiteral("https://cdn.example/c.png"), intro);
        t.child<QAbstractButton>("saveCourseButton")->click();
        // The request is sent after the click returns, so the count is polled.
        QTRY_COMPARE(t.updates(), 1);
        const auto request = t.f.server.requestsTo(QStringLiteral("teacher/courses/update")).first();
        // The content type header carries the boundary that separates the parts of the body.
        const auto parts = sandbox::parseMultipart(request.header("content-type"), request.body);
        QVERIFY(parts);
        QString sentId;
        QString introFile;
        for (const sandbox::FormPart& part : *parts) {
            if (part.name == u"course_id")
                sentId = QString::fromUtf8(part.data);
            // Joins file name and contents, so one comparison covers both. "intro.mp4=clip" also
            // shows that the name was sent without its folder; a part with no file name would
            // start with the equals sign.
            if (part.name == u"intro_video")
                introFile = part.fileName.value_or(QString()) + u'=' + QString::fromUtf8(part.data);
        }
        QCOMPARE(sentId, courseId);
        QCOMPARE(introFile, QStringLiteral("intro.mp4=clip"));
        // Taken: the form closes and the list is read again.
        QTRY_VERIFY(!t.page());
        QTRY_COMPARE(t.f.server.requestsTo(QStringLiteral("teacher/courses")).size(), 1);
    }

    // Covers the order of the two choices: the specialty does nothing until there is an institute,
    // and opening the institutes drops a specialty chosen before.
    void theSpecialtyWaitsForAnInstitute() {
        Fixture t;
        QVERIFY(t.open({true}));
        t.child<QAbstractButton>("specialtyField")->click();
        // Gives a sheet that should not open time to do so.
        QTest::qWait(50);
        QVERIFY(!engine::navigator().isOverlayOpen());
        // Opening the institutes empties the specialty, whether or not one is chosen.
        t.form()->specialtyController = QStringLiteral("Engineering");
        t.form()->thirdCategoryId = 111;
        t.child<QAbstractButton>("instituteField")->click();
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        QCOMPARE(t.form()->specialtyController.value(), QString());
        QCOMPARE(t.form()->thirdCategoryId.value(), 0);
        // Searched from the window and not from the page, so a sheet placed outside the page's own
        // widgets is found too.
        auto* sheet = engine::navigator().currentPage()->window()->findChild<CategoriesViewBottomSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->mode(), 1);
        // Picks the first entry, which is the only institute scripted in institutes().
        sheet->choose(0);
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(t.child<QAbstractButton>("instituteField")->text(), QStringLiteral("Kuwait University"));
        // The same click that did nothing at the start opens a sheet now that an institute is set.
        t.child<QAbstractButton>("specialtyField")->click();
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
    }

    // The two pickers treat a cancel differently: a cancelled picture keeps the old one, while a
    // cancelled intro leaves none.
    void thePictureAndIntroComeFromTheDialog() {
        Fixture t;
        QVERIFY(t.open({true}));
        std::optional<QString> next = QStringLiteral("/home/t/cover.png");
        // Replaces the file dialog. It captures next by reference, so the test decides each answer
        // by changing that variable: a path is a picked file, and an empty optional is a cancel.
        controllerViews().pickFile = [&next](PickKind) -> QCoro::Task<std::optional<PickedFile>> {
            // The short sleep makes the answer arrive later through the event loop, as a real
            // dialog's would. That is why the results below are polled.
            auto later = QCoro::sleepFor(1ms);
            co_await later;
            if (!next)
                co_return std::nullopt;
            co_return PickedFile{*next, 4};
        };
        t.child<QAbstractButton>("coursePicture")->click();
        QTRY_COMPARE(t.form()->image.value(), QStringLiteral("/home/t/cover.png"));
        next.reset();
        t.child<QAbstractButton>("coursePicture")->click();
        QTest::qWait(50);
        QCOMPARE(t.form()->image.value(), QStringLiteral("/home/t/cover.png")); // a cancelled pick keeps it
        next = QStringLiteral("/home/t/intro.mp4");
        // The frame is looked up as a plain QWidget, which has no click() of its own, so a mouse
        // click is sent.
        QTest::mouseClick(t.child<QWidget>("introFrame"), Qt::LeftButton);
        // The name label may not exist until an intro is set. The macro evaluates this again on
        // each try, so the missing label is read as an empty text in the meantime.
        QTRY_COMPARE(t.child<QLabel>("introName") ? t.child<QLabel>("introName")->text() : QString(),
                     QStringLiteral("intro.mp4"));
        // A new pick starts from no intro, and a cancelled one leaves none.
        next.reset();
        QTest::mouseClick(t.child<QWidget>("introFrame"), Qt::LeftButton);
        QTRY_COMPARE(t.form()->intro.value(), QString());
        // The label that invites an intro is back, so the page has followed the controller.
        QTRY_VERIFY(t.child<QLabel>("attachIntroLabel"));
    }
};

// Supplies main() with an application object for the widgets. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(CourseFormPage)
#include "tst_course_form_page.moc"
