// The teacher's term and lecture forms against a scripted server, through the program's wiring: the
// request each save sends (path, keys in order, fallbacks), the checks that stop a save before
// anything is sent, what a failed save leaves (the form, open with its values), what a successful
// one changes in the course tree and where it goes, the price and date rules, and the edit mode.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "Controller/teacherController/new_course_controller.h"
#include "constants/route_names.h"
#include "models/json_value.h"
#include "pages/teacher/course/details_course.h"
#include "pages/teacher/course/new_course.h"
#include "pages/teacher/lecture/new_lecture_course.h"
#include "pages/teacher/subCourse/new_sub_course.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "pages/teacher/teacher_routes.h"
#include "router/app_wiring.h"
#include "sandbox/multipart.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/rich_text_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

using models::JsonValue;
using models::lectures::Lectures;
using models::sub_courses::SubCourses;
using teacher_form::Field;
using testing::ScriptedReply;

namespace {

using namespace std::chrono_literals;

// The same constants script the replies and look up the requests. Fixture::nothingSent watches
// these four, but not updateCourse further down.
const QString createTerm = QStringLiteral("teacher/courses/create_sub_course");
const QString updateTerm = QStringLiteral("teacher/courses/update_sub_course");
const QString createLecture = QStringLiteral("teacher/courses/create_class");
const QString updateLecture = QStringLiteral("teacher/courses/update_class");

// data has to be JSON text already, since it is pasted in as it stands. A refusal carries the
// message "Not allowed", which aFailedSaveKeepsTheForm expects in the snack bar.
QByteArray envelope(const QByteArray& data, bool success = true) {
    return QByteArrayLiteral("{\"success\":") + (success ? "true" : "false") +
           QByteArrayLiteral(",\"message\":\"") + (success ? "Saved" : "Not allowed") +
           QByteArrayLiteral("\",\"data\":") + data + '}';
}

// Id 77 differs from the 71 of termRecord, so a test can tell the term the server returned from
// the one it started with.
const QByteArray termReply =
    R"({"id":77,"name":{"en":"Friction","ar":"الاحتكاك"},"course_id":31,"is_online":true,"active":true,"price":"18"})";
// Id 88, against 81 in lectureRecord, for the same reason.
const QByteArray lectureReply =
    R"({"id":88,"name":{"en":"Dry friction","ar":"الاحتكاك الجاف"},"course_id":31,"sub_course_id":71,"price":"4"})";

// With online true it is a term with both dates; with online false it is a service, which has
// none.
SubCourses termRecord(bool online) {
    SubCourses s;
    s.id = 71;
    s.courseId = 31;
    s.name.en = QStringLiteral("Forces");
    s.name.ar = QStringLiteral("القوى");
    s.price = QStringLiteral("20");
    // Stands for no discount: the edit form shows the field empty and sends "0".
    s.priceAfterDiscount = QStringLiteral("0.000");
    s.hasAttendance = 1;
    s.attendancePrice = QStringLiteral("6");
    s.isOnline = online;
    s.description.en = QStringLiteral("<p>Vectors</p>");
    s.description.ar = QStringLiteral("<p>المتجهات</p>");
    if (online) {
        // The single-digit month and day show the two date forms apart: "2024/3/5" in the field,
        // "2024-03-05 00:00:00" in the request.
        s.startDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        s.endDate = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
    }
    return s;
}

// Belongs to term 71 and has id 81. An edit has to send the latter as class_id.
Lectures lectureRecord() {
    Lectures l;
    l.id = 81;
    l.subCourseId = 71;
    l.courseId = 31;
    l.name.en = QStringLiteral("Force vectors");
    l.name.ar = QStringLiteral("متجهات القوى");
    l.price = QStringLiteral("5");
    return l;
}

// The body as sent, in its own order, compact.
QByteArray sent(const testing::RecordedRequest& request) {
    // Parsing and writing again evens out the spacing but keeps the keys in place, so a comparison
    // also checks their order. A body that doesn't parse comes back with a prefix, and the failed
    // comparison then prints it.
    const std::optional<JsonValue> body = JsonValue::parse(request.body);
    return body ? body->toJson() : QByteArray("not JSON: ") + request.body;
}

// Quotes and escapes a text the way sent() writes it. An editor's HTML may hold quotes or line
// breaks that can't be pasted raw into an expected body.
QByteArray jsonText(const QString& text) {
    return JsonValue(text).toJson();
}

// The course form saves to this path for a new course and an edit alike.
const QString updateCourse = QStringLiteral("teacher/courses/update");

models::courses::Courses courseRecord() {
    // Complete enough that an edit can be saved unchanged: it has both names, a price, a
    // description, a picture and an intro. Its categories 11 and 111 are those that openCourse
    // scripts.
    const QByteArray course =
        R"({"id":101,"name":{"en":"Statics","ar":"الاستاتيكا"},"description":{"en":"<p>Forces</p>"},)"
        R"("price":"45.000","price_after_discount":"36.000","has_attendance":0,)"
        R"("intro_video":"https://cdn.example/intro-101.mp4","second_category_id":11,"third_category_id":111,)"
        R"("media":[{"id":1,"url":"https://cdn.example/c.png"}]})";
    return models::courses::Courses::fromJson(*JsonValue::parse(course));
}

// The value the request gave `key`: a JSON member as the body wrote it (a text without its
// quotes), or a multipart field's text.
QString sentValue(const testing::RecordedRequest& request, const QString& key) {
    // Multipart is tried first and JSON is the fallback, so the caller need not know how a form
    // sends its body. A key that isn't there gives "(none)", which fails the comparison with a
    // readable text.
    if (const auto parts = sandbox::parseMultipart(request.header("content-type"), request.body)) {
        for (const sandbox::FormPart& part : *parts)
            if (part.name == key)
                return QString::fromUtf8(part.data);
        return QStringLiteral("(none)");
    }
    const std::optional<JsonValue> body = JsonValue::parse(request.body);
    const JsonValue* value = body ? body->member(key) : nullptr;
    if (!value)
        return QStringLiteral("(none)");
    return value->isText() ? value->text() : QString::fromUtf8(value->toJson());
}

// One term form as a test fills it in.
struct TermInput {
    // Rows fill this struct by position, so a member added in the middle would shift the values of
    // each row after it.
    bool service = false;
    QString nameEn, nameAr, price, discount;
    bool attendance = false;
    QString attendancePrice;
    std::optional<QDate> start, end;
    QString arabicDescription; // typed into the Arabic editor (a service)
};

// One running program for a test: routes and wiring, the signed-in teacher, the scripted replies
// and a home page for the forms to open over. A test builds it first, scripts its save's reply,
// opens a form, fills it, presses Save and waits with saved() or nothingSent().
class Fixture {
public:
    Fixture() {
        std::vector<engine::RouteEntry> routes = teacherRoutes();
        for (const char* route : {"/home", "/Splash"}) {
            const QString name = QString::fromLatin1(route);
            // name is captured by value, because the page is built later, when the loop's variable
            // is gone.
            routes.push_back({name, [name] { return new testing::StandIn(name); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // The messages and titles the tests compare with are the English ones. The destructor sets
        // the code back to Arabic, since it is shared by the whole process.
        models::setCurrentLanguageCode(QStringLiteral("en"));
        f.signIn(QStringLiteral("teacher-token"));
        // Registered before any form opens, and held here so that tests can put terms or lectures
        // in beforehand and read the tree once the form has closed.
        tree = engine::registry().put(std::make_shared<CourseTeacherController>(), true);
        // What the course and term pages load after a save.
        f.server.on(QStringLiteral("teacher/course/details"),
                    ScriptedReply::json(200, envelope(R"x({"id":31,"name":{"en":"Physics (Grade 10)"}})x")));
        f.server.on(QStringLiteral("teacher/sub_courses"),
                    ScriptedReply::json(200, envelope(R"({"sub_courses":[)" + termReply + "]}")));
        f.server.on(QStringLiteral("teacher/classes"),
                    ScriptedReply::json(200, envelope(R"({"lectures":[)" + lectureReply + "]}")));
        // The page the forms open over.
        engine::navigator().setHome([] { return new testing::StandIn(QStringLiteral("/")); });
    }
    ~Fixture() { models::setCurrentLanguageCode(QStringLiteral("ar")); }

    // Null when the top page is of another type. The tests use that both to wait for a form and to
    // see that it has gone.
    template <class Page> Page* top() { return qobject_cast<Page*>(engine::navigator().currentPage()); }

    // Course 31 is what a new term's body sends as course_id. Without a record the form opens for
    // a new term. Null comes back if the page isn't on top within five seconds.
    NewSubCourse* openTerm(std::optional<SubCourses> edit = std::nullopt) {
        kitPages().openSubCourseForm(QStringLiteral("Physics (Grade 10)"), 31, edit, std::nullopt);
        (void)QTest::qWaitFor([this] { return top<NewSubCourse>() != nullptr; }, 5000);
        // Called for its side effect: it takes hold of the form's controller while the route still
        // has it registered.
        form();
        return top<NewSubCourse>();
    }
    // The parent term is 71, which a new lecture sends as sub_course_id.
    NewLectureCourse* openLecture(std::optional<Lectures> edit = std::nullopt) {
        kitPages().openLectureForm(QStringLiteral("Physics (Grade 10)"), QStringLiteral("Forces"), 71, edit);
        (void)QTest::qWaitFor([this] { return top<NewLectureCourse>() != nullptr; }, 5000);
        form();
        return top<NewLectureCourse>();
    }
    // The course form, as the course list or the item settings sheet opens it.
    NewCourse* openCourse(bool edit) {
        // Held by the fixture for as long as the test runs. The replies below have to be scripted
        // before the page is pushed, since the form asks for its categories as it opens.
        home = registerOrKeep<HomeTeacherController>();
        f.server.on(
            QStringLiteral("teacher/current_categories"),
            ScriptedReply::json(
                200,
                envelope(R"([{"id":11,"name":{"en":"Kuwait University","ar":"جامعة الكويت"},)"
                         R"("has_media":false,"media":[],"third_categories":[{"id":111,)"
                         R"("name":{"en":"Engineering","ar":"الهندسة"},"has_media":false,"media":[]}]}])")));
        f.server.on(QStringLiteral("teacher/courses"),
                    ScriptedReply::json(200, envelope(R"({"courses":[],"total_courses":0})")));
        f.server.on(updateCourse, ScriptedReply::json(200, envelope(R"({"id":900})")));
        // The first argument tells a new course from an edit; an edit carries its record as the
        // second.
        const QVariantList arguments =
            edit ? QVariantList{false, QVariant::fromValue(courseRecord())} : QVariantList{true};
        // Started without waiting for its result; the wait below decides when the page is ready.
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::newCourse, arguments));
        // Loaded once its categories came: the form clears its fields before it asks for them.
        (void)QTest::qWaitFor(
            [this] {
                // isLoading may still be false before the load has begun, so the request must have
                // been seen as well. Filling the fields too early would lose them when the form
                // clears itself.
                return top<NewCourse>() &&
                       !f.server.requestsTo(QStringLiteral("teacher/current_categories")).isEmpty() &&
                       !engine::registry().find<NewCourseController>()->isLoading.value();
            },
            5000);
        form();
        NewCourse* page = top<NewCourse>();
        if (page && !edit) {
            // The reference stays valid because held keeps the controller alive after the
            // temporary pointer is gone.
            NewCourseController& c = *form();
            // Makes a new course valid in every respect, so that a test which then spoils one
            // field sees that field's message and no other. The Arabic name stays empty, as the
            // English one serves for both.
            c.nameEnController = QStringLiteral("Dynamics");
            c.priceController = QStringLiteral("30");
            c.instituteController = QStringLiteral("Kuwait University");
            c.secondCategoryId = 11;
            c.specialtyController = QStringLiteral("Engineering");
            c.thirdCategoryId = 111;
            // The description goes in through its editor, unlike the fields above, which are set
            // on the controller.
            page->findChild<RichTextEditor*>(QStringLiteral("descriptionEnEditor"))
                ->setHtml(QStringLiteral("<p>Motion</p>"));
            // Picture and intro are given as addresses, so no file has to be picked for the form
            // to pass.
            c.image = QStringLiteral("https://cdn.example/c.png");
            c.intro = QStringLiteral("https://cdn.example/intro.mp4");
        }
        return page;
    }

    // The form's controller, held here: it goes from the registry with the form's route.
    std::shared_ptr<NewCourseController> form() {
        // Looked up once and then kept, so the values can still be read after a successful save
        // has closed the form. A second form in the same test doesn't change what this returns.
        if (!held && engine::registry().isRegistered<NewCourseController>())
            held = engine::registry().find<NewCourseController>();
        return held;
    }

    // setText bypasses a line edit's validator and puts the text in at once, so tables can try
    // inputs that the keyboard would not let in.
    static void type(NewSubCourse* page, const char* field, const QString& text) {
        page->field(QString::fromLatin1(field))->edit()->setText(text);
    }
    static void fill(NewSubCourse* page, const TermInput& in) {
        // Ticked first, since a service shows other fields than a term does. An edit has no such
        // box.
        if (page->serviceBox())
            page->serviceBox()->setChecked(in.service);
        type(page, "termNameField", in.nameEn);
        type(page, "termArabicNameField", in.nameAr);
        type(page, "priceField", in.price);
        type(page, "discountField", in.discount);
        // The price has been typed by now, and a price of 0 hides the attendance fields.
        // isVisibleTo asks about the page's own layout, whether or not the window is shown.
        if (!in.service && page->attendanceBox()->isVisibleTo(page)) {
            page->attendanceBox()->setChecked(in.attendance);
            type(page, "attendancePriceField", in.attendancePrice);
        }
        // An empty optional leaves the date unset, which is how a row asks for a missing date.
        page->chooseStartDate(in.start);
        page->chooseEndDate(in.end);
        if (in.service)
            page->arabicEditor()->setHtml(in.arabicDescription);
    }

    // Waits for the save's request to `path` and for the save to end.
    bool saved(const QString& path, int count = 1) {
        // Waits in two steps: until the request is recorded, then until the controller's saving
        // guard is free again. Looking at the guard alone could succeed before the save had begun.
        const bool sent = QTest::qWaitFor([&] { return f.server.requestsTo(path).size() >= count; }, 5000);
        return sent && QTest::qWaitFor([this] { return !form()->saving.running(); }, 5000);
    }
    // Nothing was sent to any of the save paths, a moment after Save.
    bool nothingSent() {
        // Gives a request that was wrongly started time to reach the server before the paths are
        // looked at.
        QTest::qWait(50);
        // The course's path isn't among them, so tests that may save a course check updateCourse
        // as well.
        for (const QString& path : {createTerm, updateTerm, createLecture, updateLecture})
            if (!f.server.requestsTo(path).isEmpty())
                return false;
        return true;
    }

    // Declared first and so destroyed last, after the controllers below have been released.
    testing::NetworkFixture f;
    std::shared_ptr<CourseTeacherController> tree;
    std::shared_ptr<NewCourseController> held;
    std::shared_ptr<HomeTeacherController> home;
};

// One of the three forms, open and valid, whose fields a table row sets and whose Save it presses.
struct OpenForm {
    // Null when the form didn't open. The functions below use this page, so they are good for as
    // long as the form stays open.
    QWidget* page = nullptr;
    QString path; // where its save goes
    std::function<void(const QString& field, const QString& text)> set;
    std::function<void()> save;
    std::function<QString(const QString& field)> message; // the message under a field, if shown
};

// Scripts the save's reply, opens the form and makes a new one valid, so that the field a row
// spoils is the only reason for a refusal. An edit is valid through its record.
OpenForm openForm(Fixture& x, const QString& kind, bool edit) {
    OpenForm open;
    if (kind == u"course") {
        NewCourse* page = x.openCourse(edit);
        open.page = page;
        open.path = updateCourse;
        const auto c = x.form();
        // The Arabic name is emptied too. It would otherwise stand in for a blank English name,
        // and the missing name would go unnoticed. Any field other than the name and the price is
        // taken to be the discount.
        open.set = [c](const QString& field, const QString& text) {
            if (field == u"name") {
                c->nameEnController = text;
                c->nameArController = QString();
            } else {
                (field == u"price" ? c->priceController : c->priceAfterDiscountController) = text;
            }
        };
        open.save = [page] { page->save(); };
        // A label that exists but isn't shown counts as no message, whatever text it still holds.
        open.message = [page](const QString& field) {
            const char* name = field == u"name"    ? "nameEnError"
                               : field == u"price" ? "priceError"
                                                   : "discountError";
            auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
            return label && label->isVisibleTo(page) ? label->text() : QString();
        };
        return open;
    }
    // Each Field is named after its line edit with "Row" added, so "priceField" is looked up as
    // "priceFieldRow".
    const auto byField = [](QWidget* page, const char* name) {
        return page->findChildren<Field*>().isEmpty()
                   ? nullptr
                   : page->findChild<Field*>(QString::fromLatin1(name) + QStringLiteral("Row"));
    };
    QString nameField, priceField;
    if (kind == u"term") {
        const QString path = edit ? updateTerm : createTerm;
        x.f.server.on(path, ScriptedReply::json(200, envelope(termReply)));
        // The edited term is one with dates, so its date checks pass and don't mix with the field
        // under test.
        NewSubCourse* page = x.openTerm(edit ? std::optional(termRecord(true)) : std::nullopt);
        if (page && !edit)
            Fixture::fill(
                page,
                {false, "Friction", "", "18", "", false, "", QDate(2027, 1, 10), QDate(2027, 5, 30), {}});
        open.page = page;
        open.path = path;
        open.save = [page] { page->saveButton()->click(); };
        nameField = QStringLiteral("termNameField");
        priceField = QStringLiteral("priceField");
    } else {
        const QString path = edit ? updateLecture : createLecture;
        x.f.server.on(path, ScriptedReply::json(200, envelope(lectureReply)));
        NewLectureCourse* page = x.openLecture(edit ? std::optional(lectureRecord()) : std::nullopt);
        if (page && !edit) {
            page->nameField()->edit()->setText(QStringLiteral("Dry friction"));
            page->priceField()->edit()->setText(QStringLiteral("4"));
        }
        open.page = page;
        open.path = path;
        open.save = [page] { page->saveButton()->click(); };
        nameField = QStringLiteral("lectureNameField");
        priceField = QStringLiteral("lecturePriceField");
    }
    QWidget* page = open.page;
    // The term and the lecture name their fields differently; this maps the table's "name",
    // "price" and "discount" to the right one.
    const auto fieldOf = [page, byField, nameField, priceField](const QString& field) {
        const QString name = field == u"name"    ? nameField
                             : field == u"price" ? priceField
                                                 : QStringLiteral("discountField");
        return byField(page, qPrintable(name));
    };
    open.set = [page, fieldOf](const QString& field, const QString& text) {
        if (field == u"name") {
            // Empties the English and the Arabic name alike, because either one fills in for the
            // other. The text then goes into the English one alone.
            for (Field* both : page->findChildren<Field*>())
                if (both->objectName().contains(u"NameField"))
                    both->edit()->setText(QString());
        }
        fieldOf(field)->edit()->setText(text);
    };
    // As for the course, a hidden label gives an empty text.
    open.message = [page, fieldOf](const QString& field) {
        QLabel* error = fieldOf(field)->error();
        return error->isVisibleTo(page) ? error->text() : QString();
    };
    return open;
}

// Collects the labels by the ending of their names, so a new field's message is picked up without
// a change here. They come in the order the page holds them, which some tests compare as it is and
// others sort away.
QStringList shownErrors(QWidget* page) {
    QStringList out;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->objectName().endsWith(u"Error") && label->isVisibleTo(page))
            out.append(label->text());
    return out;
}

} // namespace

// Declared before the first use, so that an optimised build instantiates this specialisation.
Q_DECLARE_METATYPE(TermInput)

class TeacherForms : public QObject {
    Q_OBJECT

private slots:
    // Keeps numbers and dates the same whatever the machine's own locale is.
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }

    void aNewTermSendsItsForm_data() {
        // body is the whole JSON as it should be sent, keys in order. "$AR" in it stands for the
        // Arabic editor's HTML, known only once the page is open.
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("nameEn");
        QTest::addColumn<QString>("nameAr");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("attendance");
        QTest::addColumn<QString>("attendancePrice");
        QTest::addColumn<QByteArray>("body");
        const QDate s(2027, 1, 10), e(2027, 5, 30);
        Q_UNUSED(s)
        Q_UNUSED(e)
        QTest::newRow("a term, the English name for both")
            << false << "Friction"
            << ""
            << "18"
            << "15" << true << "6"
            << QByteArray(
                   R"({"name_en":"Friction","name_ar":"Friction","price":"18","price_after_discount":"15",)"
                   R"("course_id":31,"description_en":"","description_ar":"","is_service":0,)"
                   R"("has_attendance":1,"attendance_price":"6","start_date":"2027-01-10 00:00:00",)"
                   R"("end_date":"2027-05-30 00:00:00"})");
        // The discount and the price are both "18", so there is no reduction and "0" is sent. The
        // attendance price "6" still goes out although has_attendance is 0.
        QTest::newRow("a discount equal to the price, attendance unticked with its price kept")
            << false << ""
            << "الاحتكاك"
            << "18"
            << "18" << false << "6"
            << QByteArray(
                   R"({"name_en":"الاحتكاك","name_ar":"الاحتكاك","price":"18","price_after_discount":"0",)"
                   R"("course_id":31,"description_en":"","description_ar":"","is_service":0,)"
                   R"("has_attendance":0,"attendance_price":"6","start_date":"2027-01-10 00:00:00",)"
                   R"("end_date":"2027-05-30 00:00:00"})");
        // The test for equality is on the text: "10.0" isn't "10", so it isn't turned into "0". As
        // a number it isn't above the price either, so it passes and goes as typed.
        QTest::newRow("10.0 against 10 goes as typed")
            << false << "Friction"
            << "Friction ar"
            << "10"
            << "10.0" << false << ""
            << QByteArray(
                   R"({"name_en":"Friction","name_ar":"Friction ar","price":"10","price_after_discount":"10.0",)"
                   R"("course_id":31,"description_en":"","description_ar":"","is_service":0,)"
                   R"("has_attendance":0,"attendance_price":"0","start_date":"2027-01-10 00:00:00",)"
                   R"("end_date":"2027-05-30 00:00:00"})");
        // With a price of 0 the empty discount and attendance price are both sent as "0".
        QTest::newRow("a free term")
            << false << "Friction"
            << ""
            << "0"
            << "" << false << ""
            << QByteArray(
                   R"({"name_en":"Friction","name_ar":"Friction","price":"0","price_after_discount":"0",)"
                   R"("course_id":31,"description_en":"","description_ar":"","is_service":0,)"
                   R"("has_attendance":0,"attendance_price":"0","start_date":"2027-01-10 00:00:00",)"
                   R"("end_date":"2027-05-30 00:00:00"})");
        // The test chooses dates for this row too, and the body must still leave them out. With
        // just the Arabic editor filled, its text is sent for both languages.
        QTest::newRow("a service: no dates, one description for both")
            << true << "Revision"
            << ""
            << "8"
            << "" << false << ""
            << QByteArray(
                   R"({"name_en":"Revision","name_ar":"Revision","price":"8","price_after_discount":"0",)"
                   R"("course_id":31,"description_en":$AR,"description_ar":$AR,"is_service":1,)"
                   R"("has_attendance":0,"attendance_price":"0"})");
    }
    void aNewTermSendsItsForm() {
        QFETCH(bool, service);
        QFETCH(QString, nameEn);
        QFETCH(QString, nameAr);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(bool, attendance);
        QFETCH(QString, attendancePrice);
        QFETCH(QByteArray, body);
        Fixture x;
        // Scripted before Save is pressed, so that the request finds its answer.
        x.f.server.on(createTerm, ScriptedReply::json(200, envelope(termReply)));
        NewSubCourse* page = x.openTerm();
        QVERIFY(page);
        // The dates and the description are the same for each row; whether they are used depends
        // on service.
        TermInput in{service,
                     nameEn,
                     nameAr,
                     price,
                     discount,
                     attendance,
                     attendancePrice,
                     QDate(2027, 1, 10),
                     QDate(2027, 5, 30),
                     QStringLiteral("<p>Past papers</p>")};
        Fixture::fill(page, in);
        // The editor may write its HTML differently from what it was given, so the expected text
        // is taken from the editor itself.
        body.replace("$AR", jsonText(page->arabicEditor()->html())); // the page goes after the save
        page->saveButton()->click();
        QVERIFY(x.saved(createTerm));
        QCOMPARE(sent(x.f.server.requestsTo(createTerm).first()), body);
        QCOMPARE(x.f.server.requestsTo(createTerm).first().method, QByteArray("POST"));
        // The save and the pages after it asked for nothing that wasn't scripted.
        QVERIFY(x.f.server.unexpected().isEmpty());
    }

    // A created term goes first in the course's terms, and the course page takes the form's place.
    void aCreatedTermOpensTheCoursePage() {
        Fixture x;
        x.f.server.on(createTerm, ScriptedReply::json(200, envelope(termReply)));
        models::sub_courser_details::SubCourserDetails held;
        // The course already holds term 71, so finding 77 first below proves that the new one went
        // in front and not at the end.
        held.subCourses = QList<SubCourses>{termRecord(true)};
        x.tree->subCoursesDetails = held;
        NewSubCourse* page = x.openTerm();
        QVERIFY(page);
        Fixture::fill(
            page, {false, "Friction", "", "18", "", false, "", QDate(2027, 1, 10), QDate(2027, 5, 30), {}});
        page->saveButton()->click();
        QVERIFY(x.saved(createTerm));
        // The course page comes after the save has ended, hence the wait.
        QTRY_VERIFY(x.top<DetailsCourse>() != nullptr);
        QCOMPARE(x.top<DetailsCourse>()->courseId(), 31);
        QCOMPARE(engine::navigator().depth(), 2); // the form is gone, not under the page
        // The list is optional, so an absent one reads as empty and fails the next check instead
        // of the access.
        const QList<SubCourses> terms =
            x.tree->subCoursesDetails.value().subCourses.value_or(QList<SubCourses>());
        QVERIFY(!terms.isEmpty());
        QCOMPARE(terms.first().id, 77);
        // The controller holds the server's version of the term as well. It is read through the
        // fixture's own pointer, as the form's route is gone.
        QCOMPARE(x.form()->subCourse.value().id, 77);
        QVERIFY(!engine::isBusy());
    }

    void anEditSendsNoServiceMark_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("startOnly"); // the record holds a start date and no end
        QTest::addColumn<QByteArray>("body");
        // Shared by both service rows: neither start_date nor end_date appears. The record's
        // "0.000" discount is sent as "0".
        const QByteArray service(
            R"({"name_en":"Forces","name_ar":"القوى","description_en":"<p>Vectors</p>",)"
            R"("description_ar":"<p>المتجهات</p>","price":"20","price_after_discount":"0",)"
            R"("sub_course_id":71,"has_attendance":1,"attendance_price":"6"})");
        // Both dates are there, and the record's day 5 March 2024 is sent as "2024-03-05
        // 00:00:00". No is_service key is expected.
        QTest::newRow("a term with its dates")
            << true << false
            << QByteArray(R"({"name_en":"Forces","name_ar":"القوى","description_en":"<p>Vectors</p>",)"
                          R"("description_ar":"<p>المتجهات</p>","price":"20","price_after_discount":"0",)"
                          R"("sub_course_id":71,"has_attendance":1,"attendance_price":"6",)"
                          R"("start_date":"2024-03-05 00:00:00","end_date":"2024-12-31 00:00:00"})");
        QTest::newRow("a service, without dates") << false << false << service;
        // A service that holds a start date and no end must not send the one it has.
        QTest::newRow("a service with one date sends none") << false << true << service;
    }
    void anEditSendsNoServiceMark() {
        QFETCH(bool, online);
        QFETCH(bool, startOnly);
        QFETCH(QByteArray, body);
        Fixture x;
        x.f.server.on(updateTerm, ScriptedReply::json(200, envelope(termReply)));
        SubCourses record = termRecord(online);
        if (startOnly)
            record.startDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        NewSubCourse* page = x.openTerm(record);
        QVERIFY(page);
        QVERIFY(!page->isNew());
        // An edit offers no box to turn a term into a service or back.
        QVERIFY(!page->serviceBox());
        QCOMPARE(page->accessibleName(), QStringLiteral("Edit Term"));
        // What the record shows: no discount for "0.000", dates as year/month/day.
        QCOMPARE(page->field("discountField")->edit()->text(), QString());
        if (online)
            QCOMPARE(page->field("startDateField")->edit()->text(), QStringLiteral("2024/3/5"));
        // The editors show for a service. A term keeps its description without them, and it is
        // sent back as the record had it.
        QCOMPARE(page->englishEditor()->isVisibleTo(page), !online);
        if (!online) // a service's editors are read back at Save; the page goes after it
            body.replace("\"<p>Vectors</p>\"", jsonText(page->englishEditor()->html()))
                .replace("\"<p>المتجهات</p>\"", jsonText(page->arabicEditor()->html()));
        // The expected body has to be complete before this press, because the page closes after
        // the save.
        page->saveButton()->click();
        QVERIFY(x.saved(updateTerm));
        QCOMPARE(sent(x.f.server.requestsTo(updateTerm).first()), body);
        // The course and its terms are read again, then the form closes.
        QTRY_VERIFY(x.top<NewSubCourse>() == nullptr);
        QVERIFY(!x.f.server.requestsTo(QStringLiteral("teacher/course/details")).isEmpty());
        QVERIFY(!x.f.server.requestsTo(QStringLiteral("teacher/sub_courses")).isEmpty());
    }

    void aTermThatFailsItsChecksSendsNothing_data() {
        QTest::addColumn<TermInput>("in");
        // Messages are listed from the top of the form to its end. snack is for a problem that has
        // no field to stand under.
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("snack");
        const QDate s(2027, 1, 10), e(2027, 5, 30);
        // Both messages appear when neither name is given; one name would be enough to clear them.
        QTest::newRow("no name") << TermInput{false, "", "", "18", "", false, "", s, e, {}}
                                 << QStringList{"The Term Name field is required",
                                                "The Arabic Term name field is required"}
                                 << QString();
        QTest::newRow("no price") << TermInput{false, "Friction", "", "", "", false, "", s, e, {}}
                                  << QStringList{"The Price field is required"} << QString();
        // "0.0" is compared as a number here: a typed discount of zero is refused, while an empty
        // field means none.
        QTest::newRow("a zero discount") << TermInput{false, "Friction", "", "18", "0.0", false, "", s, e, {}}
                                         << QStringList{"The price after discount cannot be 0"} << QString();
        QTest::newRow("a discount above the price")
            << TermInput{false, "Friction", "", "18", "20", false, "", s, e, {}}
            << QStringList{"The price after the discount must be less than the price"} << QString();
        // Ticking the box makes its price required; unticked, the same empty field passes in the
        // rows above.
        QTest::newRow("attendance without its price")
            << TermInput{false, "Friction", "", "18", "", true, "", s, e, {}}
            << QStringList{"The Attendance Price field is required"} << QString();
        // The two empty pairs of braces are the dates, each left unset.
        QTest::newRow("no dates") << TermInput{false, "Friction", "", "18", "", false, "", {}, {}, {}}
                                  << QStringList{"The Start Date field is required",
                                                 "The End Date field is required"}
                                  << QString();
        // A service has the same rule as a term, 9 against 8, but its message speaks of prices
        // within and without the course.
        QTest::newRow("a service above its price")
            << TermInput{true, "Revision", "", "8", "9", false, "", {}, {}, "<p>x</p>"}
            << QStringList{"The price within the course must be less than the price without the course"}
            << QString();
        // "<p></p>" holds markup but no text, so it counts as an empty description.
        QTest::newRow("a service without a description")
            << TermInput{true, "Revision", "", "8", "", false, "", {}, {}, "<p></p>"} << QStringList{}
            << "A description is required";
    }
    void aTermThatFailsItsChecksSendsNothing() {
        QFETCH(TermInput, in);
        QFETCH(QStringList, errors);
        QFETCH(QString, snack);
        Fixture x;
        NewSubCourse* page = x.openTerm();
        QVERIFY(page);
        Fixture::fill(page, in);
        page->saveButton()->click();
        QVERIFY(x.nothingSent());
        // Not sorted, so the order on the page is checked too.
        QCOMPARE(shownErrors(page), errors);
        QCOMPARE(engine::currentSnackBar(), snack);
        // Still the same page object, not a new one opened in its place.
        QCOMPARE(x.top<NewSubCourse>(), page);
    }

    // The checks of the three forms over odd inputs, on a new record and on an edit alike: each row
    // names what the save sends for the field, or the message shown under it (nothing sent).
    void theFormsCheckOddInputs_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome"); // "sent <key>=<value>" or "shown <message>"
        // The three price messages differ: nothing typed, not a plain number, and a proper number
        // that is too large.
        const QString required = QStringLiteral("shown The Price field is required");
        const QString notANumber = QStringLiteral("shown Enter a number with at most three decimals");
        const QString tooLarge = QStringLiteral("shown The price must be less than 1000000");
        struct Row {
            const char* name;
            const char* field;
            QString typed;
            QString outcome;
        };
        // The price has to stay below 1000000 with at most three decimals, so 999999.999 is the
        // largest that passes. Twenty digits are reported as too large, not as malformed. " 12" is
        // refused for its blank, and "0050.5" is sent as typed.
        const QList<Row> prices{
            {"letters", "price", "abc", notANumber},
            {"a sign", "price", "-5", notANumber},
            {"a plus sign", "price", "+5", notANumber},
            {"letters, a sign and 20 digits", "price", "abc-99999999999999999999.5555", notANumber},
            {"20 digits", "price", "99999999999999999999", tooLarge},
            {"a million", "price", "1000000", tooLarge},
            {"just below a million, three decimals", "price", "999999.999", "sent price=999999.999"},
            {"four decimals", "price", "12.5555", notANumber},
            {"two dots", "price", "1.2.3", notANumber},
            {"spaces only", "price", "   ", required},
            {"a blank around it", "price", " 12", notANumber},
            {"leading zeros", "price", "0050.5", "sent price=0050.5"},
        };
        // All are set against a price of 20. "20" is the same text and goes as "0". "20.000" is
        // equal in value but different as text, so it goes as typed. "20.001" is above the price
        // and is refused.
        const QList<Row> discounts{
            {"discount above the price", "discount", "21",
             "shown The price after the discount must be less than the price"},
            {"discount equal to the price", "discount", "20", "sent price_after_discount=0"},
            {"discount equal in other digits", "discount", "20.000", "sent price_after_discount=20.000"},
            {"discount a fils above", "discount", "20.001",
             "shown The price after the discount must be less than the price"},
            {"discount below the price", "discount", "15.5", "sent price_after_discount=15.5"},
            {"discount with four decimals", "discount", "15.5555", notANumber},
            {"discount of letters", "discount", "x", notANumber},
            {"discount of 20 digits", "discount", "99999999999999999999", tooLarge},
        };
        // Three forms, each new and edited, take 2 name rows and 12 price rows, which makes 84.
        // The course and the term add 8 discount rows in both modes, 32 more, so the table has 116
        // rows.
        for (const char* form : {"course", "term", "lecture"}) {
            for (const bool edit : {false, true}) {
                const char* mode = edit ? "edit" : "new";
                // The required-name message is built from this label, which each form words in its
                // own way.
                const QString label = QString::fromLatin1(form) == u"course" ? QStringLiteral("Courses Name")
                                      : QString::fromLatin1(form) == u"term" ? QStringLiteral("Term Name")
                                                                             : QStringLiteral("Lecture name");
                QTest::addRow("%s %s: a name of spaces only", form, mode)
                    << form << edit << "name"
                    << "   " << QStringLiteral("shown The %1 field is required").arg(label);
                // A name is trimmed before it is sent, whereas a price with a blank around it is
                // refused.
                QTest::addRow("%s %s: a name with blanks around it", form, mode)
                    << form << edit << "name"
                    << "  Week 4 " << QStringLiteral("sent name_en=Week 4");
                for (const Row& row : prices)
                    QTest::addRow("%s %s: a price of %s", form, mode, row.name)
                        << form << edit << row.field << row.typed << row.outcome;
                if (QString::fromLatin1(form) == u"lecture")
                    continue; // a lecture has no discount
                for (const Row& row : discounts)
                    QTest::addRow("%s %s: a %s of 20", form, mode, row.name)
                        << form << edit << row.field << row.typed << row.outcome;
            }
        }
    }
    void theFormsCheckOddInputs() {
        QFETCH(QString, form);
        QFETCH(bool, edit);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        Fixture x;
        OpenForm open = openForm(x, form, edit);
        QVERIFY(open.page);
        // The price is fixed first, because the discount is judged against it and the new forms
        // and records hold other prices.
        if (field == u"discount")
            open.set(QStringLiteral("price"), QStringLiteral("20"));
        open.set(field, typed);
        open.save();
        // Takes the key out of the outcome: "sent price=0050.5" gives "price=0050.5" after the
        // first space, then "price" before the sign. For a "shown" outcome the result isn't used.
        const QString key = outcome.section(u' ', 1).section(u'=', 0, 0);
        if (outcome.startsWith(u"sent ")) {
            QVERIFY(x.saved(open.path));
            // The outcome is built again from the request, so a mismatch prints the value really
            // sent.
            QCOMPARE(QStringLiteral("sent ") + key + u'=' +
                         sentValue(x.f.server.requestsTo(open.path).first(), key),
                     outcome);
        } else {
            QVERIFY(x.nothingSent());
            // Checked on its own, because nothingSent doesn't look at the course's path.
            QVERIFY(x.f.server.requestsTo(updateCourse).isEmpty());
            QCOMPARE(QStringLiteral("shown ") + open.message(field), outcome);
        }
    }

    // A message under a field goes as soon as what is typed passes, without another Save.
    void aMessageGoesOnceTheFieldIsFilled_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field"); // what is then typed: "name" (the Arabic one) or "price"
        // What is shown after a Save that failed, and what is still shown after one more character
        // has been typed.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QString nameEn = QStringLiteral("The Term Name field is required");
        const QString nameAr = QStringLiteral("The Arabic Term name field is required");
        const QString price = QStringLiteral("The Price field is required");
        const QString start = QStringLiteral("The Start Date field is required");
        const QString end = QStringLiteral("The End Date field is required");
        // One name serves for both languages, so typing the Arabic one makes the English message
        // go as well.
        QTest::newRow("term: the Arabic name clears both name messages")
            << "term"
            << "name" << QStringList{nameEn, nameAr, price, start, end} << QStringList{price, start, end};
        QTest::newRow("term: the price") << "term"
                                         << "price" << QStringList{nameEn, nameAr, price, start, end}
                                         << QStringList{nameEn, nameAr, start, end};
        QTest::newRow("lecture: the price")
            << "lecture"
            << "price"
            << QStringList{"The Lecture name field is required", "The Arabic Lecture name field is required",
                           price}
            << QStringList{"The Lecture name field is required", "The Arabic Lecture name field is required"};
        // openCourse fills in the rest of the form, so the two name messages are the only ones,
        // and none is left afterwards.
        QTest::newRow("course: the Arabic name clears both name messages")
            << "course"
            << "name"
            << QStringList{"The Courses Name field is required", "The Arabic course name field is required"}
            << QStringList{};
    }
    void aMessageGoesOnceTheFieldIsFilled() {
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        Fixture x;
        QWidget* page = nullptr;
        if (form == u"term") {
            page = x.openTerm();
            QVERIFY(page);
            static_cast<NewSubCourse*>(page)->saveButton()->click();
        } else if (form == u"lecture") {
            page = x.openLecture();
            QVERIFY(page);
            static_cast<NewLectureCourse*>(page)->saveButton()->click();
        } else {
            page = x.openCourse(false);
            QVERIFY(page);
            // The English name is the one openCourse filled in. Without it both names are empty.
            x.form()->nameEnController = QString();
            static_cast<NewCourse*>(page)->save();
        }
        QVERIFY(x.nothingSent());
        QStringList shown = shownErrors(page);
        // The order on the page doesn't matter to this test, so both sides are sorted.
        shown.sort();
        before.sort();
        QCOMPARE(shown, before);
        // These are the names of the line edits themselves, not of the Field rows around them.
        const char* edit = form == u"course" ? (field == u"name" ? "nameArField" : "priceField")
                           : form == u"term" ? (field == u"name" ? "termArabicNameField" : "priceField")
                                             : "lecturePriceField";
        auto* typed = page->findChild<QLineEdit*>(QString::fromLatin1(edit));
        QVERIFY(typed);
        typed->setFocus();
        // Typed by key and not by setText, so the message goes by the same path as when a teacher
        // types.
        QTest::keyClicks(typed, field == u"name" ? QStringLiteral("x") : QStringLiteral("4"));
        // Read at once, with no wait, so the message has to go during the key press itself.
        shown = shownErrors(page);
        shown.sort();
        after.sort();
        QCOMPARE(shown, after);
        QVERIFY(x.nothingSent());
    }

    // Save brings the first field with a message into view, wherever the form was scrolled to.
    void saveScrollsToTheFirstError_data() {
        QTest::addColumn<QString>("form");
        // When false, more than the name is missing: all fields of the term, or the name and the
        // institute of the course. The name is still the one to scroll to, as it comes first.
        QTest::addColumn<bool>("onlyTheName"); // every other field filled
        QTest::newRow("term, every field empty") << "term" << false;
        QTest::newRow("term, only the name missing, above the view") << "term" << true;
        QTest::newRow("course, only the name missing, above the view") << "course" << true;
        QTest::newRow("course, the name and the institute missing") << "course" << false;
    }
    void saveScrollsToTheFirstError() {
        QFETCH(QString, form);
        QFETCH(bool, onlyTheName);
        Fixture x;
        // Done before the form opens. In a window tall enough for the whole form there would be
        // nothing to scroll.
        x.f.host->window()->resize(800, 360); // a form taller than its view
        QWidget* page = nullptr;
        QScrollArea* scroll = nullptr;
        QWidget* first = nullptr;
        if (form == u"term") {
            auto* term = x.openTerm();
            QVERIFY(term);
            if (onlyTheName)
                Fixture::fill(
                    term, {false, "", "", "18", "", false, "", QDate(2027, 1, 10), QDate(2027, 5, 30), {}});
            page = term;
            scroll = term->findChild<QScrollArea*>(QStringLiteral("formScroll"));
            first = term->field(QStringLiteral("termNameField"));
        } else {
            auto* course = x.openCourse(false);
            QVERIFY(course);
            // Both names are now empty, since openCourse sets only the English one.
            x.form()->nameEnController = QString();
            if (!onlyTheName)
                x.form()->instituteController = QString();
            page = course;
            scroll = course->findChild<QScrollArea*>(QStringLiteral("newCourseScroll"));
            first = course->findChild<QWidget*>(QStringLiteral("nameEnField"));
        }
        QVERIFY(scroll && first);
        // The scroll range is known once the form has been laid out, which may take a turn of the
        // event loop.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // Down to the end, so that the name at the top is out of view before Save is pressed.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const auto inView = [&] {
            // The field's rectangle is moved into the viewport's coordinates, and all of it has to
            // be inside; a field cut off at the edge doesn't count as shown.
            const QRect shown(first->mapTo(scroll->viewport(), QPoint(0, 0)), first->size());
            return scroll->viewport()->rect().contains(shown);
        };
        // Guards the test itself: if the field were already in view, the last check would prove
        // nothing.
        QVERIFY(!inView());
        if (form == u"term")
            static_cast<NewSubCourse*>(page)->saveButton()->click();
        else
            static_cast<NewCourse*>(page)->save();
        QVERIFY(x.nothingSent());
        QVERIFY(x.f.server.requestsTo(updateCourse).isEmpty());
        QTRY_VERIFY(inView());
    }

    // A save the server refuses or that gets no answer leaves the form open with what was typed;
    // the busy overlay goes.
    void aFailedSaveKeepsTheForm_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("lost");
        // Four paths with two kinds of failure make eight rows.
        for (const QString& path : {createTerm, updateTerm, createLecture, updateLecture}) {
            QTest::addRow("%s refused", qPrintable(path)) << path << false;
            QTest::addRow("%s lost", qPrintable(path)) << path << true;
        }
    }
    void aFailedSaveKeepsTheForm() {
        QFETCH(QString, path);
        QFETCH(bool, lost);
        Fixture x;
        // A lost save gets no answer at all. A refused one gets status 200 with success set to
        // false, so the form must read the body and not just the status.
        x.f.server.on(path,
                      lost ? ScriptedReply::dropped() : ScriptedReply::json(200, envelope("null", false)));
        // The path alone tells which form to open and whether to open it with a record.
        const bool term = path == createTerm || path == updateTerm;
        const bool edit = path == updateTerm || path == updateLecture;
        QWidget* page = nullptr;
        QLineEdit* name = nullptr;
        if (term) {
            auto* form = x.openTerm(edit ? std::optional(termRecord(true)) : std::nullopt);
            QVERIFY(form);
            if (!edit)
                Fixture::fill(
                    form,
                    {false, "Friction", "", "18", "", false, "", QDate(2027, 1, 10), QDate(2027, 5, 30), {}});
            page = form;
            name = form->field("termNameField")->edit();
            form->saveButton()->click();
        } else {
            auto* form = x.openLecture(edit ? std::optional(lectureRecord()) : std::nullopt);
            QVERIFY(form);
            if (!edit) {
                form->nameField()->edit()->setText(QStringLiteral("Dry friction"));
                form->priceField()->edit()->setText(QStringLiteral("4"));
            }
            page = form;
            name = form->nameField()->edit();
            form->saveButton()->click();
        }
        // Read right after the press, before the reply can have come, so that it can be compared
        // with what is left later.
        const QString typed = name->text();
        // Also proves that the saving guard is released after a failure, so the teacher can press
        // Save again.
        QVERIFY(x.saved(path));
        QTest::qWait(50);
        QCOMPARE(engine::navigator().currentPage(), page);
        QCOMPARE(name->text(), typed);
        QVERIFY(!engine::isBusy());
        // The refusal's message comes from the server's reply, so the lost case, which has none,
        // isn't compared with it.
        if (!lost)
            QCOMPARE(engine::currentSnackBar(), QStringLiteral("Not allowed"));
        // The course tree started empty here and has to stay so: a failed save adds neither a term
        // nor a lecture.
        QVERIFY(x.tree->subCoursesDetails.value().subCourses.value_or(QList<SubCourses>()).isEmpty());
        QVERIFY(x.tree->subCourseDetailsModel.value().lectures.value_or(QList<Lectures>()).isEmpty());
    }

    void aSecondPressSendsNothing() {
        Fixture x;
        // The reply is held back for 300 ms, so the first save is surely still running when the
        // second call comes.
        x.f.server.on(createLecture, ScriptedReply::json(200, envelope(lectureReply)).delayedBy(300ms));
        NewLectureCourse* page = x.openLecture();
        QVERIFY(page);
        page->nameField()->edit()->setText(QStringLiteral("Dry friction"));
        page->priceField()->edit()->setText(QStringLiteral("4"));
        // Called directly, one after the other, so the guard is tested in save() itself and not in
        // the state of the button.
        page->save();
        page->save();
        QVERIFY(x.saved(createLecture));
        // Leaves time for a second request that was merely late to show up in the count.
        QTest::qWait(100);
        QCOMPARE(x.f.server.requestsTo(createLecture).size(), 1);
    }

    void aLectureSendsItsForm_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("nameEn");
        QTest::addColumn<QString>("nameAr");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("new, the English name for both")
            << false << "Dry friction"
            << ""
            << QByteArray(
                   R"({"name_en":"Dry friction","name_ar":"Dry friction","price":"4","sub_course_id":71})");
        QTest::newRow("new, the Arabic name for both")
            << false << ""
            << "الاحتكاك"
            << QByteArray(R"({"name_en":"الاحتكاك","name_ar":"الاحتكاك","price":"4","sub_course_id":71})");
        // class_id 81 takes the place of sub_course_id 71, and the rest of the body is the same as
        // for a new lecture.
        QTest::newRow("an edit names the lecture, not its term")
            << true << "Dry friction"
            << "الاحتكاك"
            << QByteArray(R"({"name_en":"Dry friction","name_ar":"الاحتكاك","price":"4","class_id":81})");
    }
    void aLectureSendsItsForm() {
        QFETCH(bool, edit);
        QFETCH(QString, nameEn);
        QFETCH(QString, nameAr);
        QFETCH(QByteArray, body);
        Fixture x;
        const QString path = edit ? updateLecture : createLecture;
        x.f.server.on(path, ScriptedReply::json(200, envelope(lectureReply)));
        models::sub_course_details_model::SubCourseDetailsModel held;
        // Lecture 81 is already in the term, so finding 88 last below means that the new one was
        // added at the end. A new term, by contrast, goes to the front.
        held.lectures = QList<Lectures>{lectureRecord()};
        x.tree->subCourseDetailsModel = held;
        NewLectureCourse* page = x.openLecture(edit ? std::optional(lectureRecord()) : std::nullopt);
        QVERIFY(page);
        QCOMPARE(page->accessibleName(),
                 edit ? QStringLiteral("Edit Lecture") : QStringLiteral("New Lecture"));
        if (edit)
            QCOMPARE(page->nameField()->edit()->text(), QStringLiteral("Force vectors"));
        // Replaces the record's names on an edit, so the body can't be right by leaving the form
        // untouched.
        page->nameField()->edit()->setText(nameEn);
        page->arabicNameField()->edit()->setText(nameAr);
        page->priceField()->edit()->setText(QStringLiteral("4"));
        page->saveButton()->click();
        QVERIFY(x.saved(path));
        QCOMPARE(sent(x.f.server.requestsTo(path).first()), body);
        QTRY_VERIFY(x.top<NewLectureCourse>() == nullptr);
        // For an edit as well, the controller holds the lecture as the server returned it, 88
        // here, and not the record with id 81.
        QCOMPARE(x.form()->lecture.value().id, 88);
        // Read after the form has closed, by which time a new lecture has to be in the list.
        const QList<Lectures> lectures =
            x.tree->subCourseDetailsModel.value().lectures.value_or(QList<Lectures>());
        if (edit) // the term's lectures are read again
            QTRY_VERIFY(!x.f.server.requestsTo(QStringLiteral("teacher/classes")).isEmpty());
        else // the new one ends the list without a reload
            QCOMPARE(lectures.last().id, 88);
        QVERIFY(!engine::isBusy());
    }

    void aLectureThatFailsItsChecksSendsNothing_data() {
        QTest::addColumn<QString>("nameEn");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("errors");
        // Both names are empty, so each language shows its message.
        QTest::newRow("no name") << ""
                                 << "4"
                                 << QStringList{"The Lecture name field is required",
                                                "The Arabic Lecture name field is required"};
        QTest::newRow("no price") << "Dry friction"
                                  << "" << QStringList{"The Price field is required"};
    }
    void aLectureThatFailsItsChecksSendsNothing() {
        QFETCH(QString, nameEn);
        QFETCH(QString, price);
        QFETCH(QStringList, errors);
        Fixture x;
        NewLectureCourse* page = x.openLecture();
        QVERIFY(page);
        page->nameField()->edit()->setText(nameEn);
        // Key clicks go through the field's input filter, which setText would bypass. Of "ab4"
        // only "4" is left, and of "ab" nothing.
        QTest::keyClicks(page->priceField()->edit(), QStringLiteral("ab") + price); // letters do not go in
        QCOMPARE(page->priceField()->edit()->text(), price);
        page->saveButton()->click();
        QVERIFY(x.nothingSent());
        QCOMPARE(shownErrors(page), errors);
    }

    // What typing into the price does to the fields under it.
    void thePriceRules_data() {
        // Later texts depend on earlier ones, so a row can't be cut down to its last entry: ""
        // leaves the fields hidden after a 0 and would not do so on its own.
        QTest::addColumn<QStringList>("typed"); // each text in turn
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("free");
        QTest::newRow("zero hides the discount and attendance") << QStringList{"0"} << "0" << true;
        QTest::newRow("emptied after zero, still hidden") << QStringList{"0", ""} << "" << true;
        // The fields come back once a price other than zero is typed. What they held before the
        // zero does not.
        QTest::newRow("a price again shows them") << QStringList{"0", "", "5"} << "5" << false;
        QTest::newRow("a leading dot is emptied") << QStringList{"."} << "" << false;
        // The last text is "1..", and the field corrects it to "1." by itself.
        QTest::newRow("a second dot goes") << QStringList{"1.", "1.."} << "1." << false;
        QTest::newRow("one trailing dot stays") << QStringList{"1."} << "1." << false;
    }
    void thePriceRules() {
        QFETCH(QStringList, typed);
        QFETCH(QString, price);
        QFETCH(bool, free);
        Fixture x;
        NewSubCourse* page = x.openTerm();
        QVERIFY(page);
        // Discount and attendance are filled first, while no price is set, so there is something
        // for a zero to clear.
        Fixture::type(page, "discountField", QStringLiteral("3"));
        page->attendanceBox()->setChecked(true);
        Fixture::type(page, "attendancePriceField", QStringLiteral("2"));
        for (const QString& text : typed)
            Fixture::type(page, "priceField", text);
        QCOMPARE(page->field("priceField")->edit()->text(), price);
        QCOMPARE(page->isFree(), free);
        QCOMPARE(page->field("discountField")->isVisibleTo(page), !free);
        QCOMPARE(page->attendanceBox()->isVisibleTo(page), !free);
        // A zero typed on the way empties them for good.
        const bool cleared = typed.contains(QStringLiteral("0"));
        // For "0", "", "5" the fields are visible again but stay empty and unticked. For "1." they
        // keep the 3 and the 2.
        QCOMPARE(x.form()->hasAttendance.value(), !cleared);
        QCOMPARE(x.form()->priceAfterDiscountController.value(), cleared ? QString() : QStringLiteral("3"));
        QCOMPARE(x.form()->attendancePriceController.value(), cleared ? QString() : QStringLiteral("2"));
    }

    void theDatesKeepTheirOrder_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // Which date is chosen first decides which one is refused: the second choice gives way,
        // and the first stays.
        QTest::addColumn<bool>("startFirst");
        QTest::addColumn<bool>("refused");
        QTest::newRow("an end after the start") << QDate(2027, 1, 10) << QDate(2027, 1, 11) << true << false;
        // The end has to be later than the start, so the same day is refused whichever of the two
        // is chosen last.
        QTest::newRow("an end on the start") << QDate(2027, 1, 10) << QDate(2027, 1, 10) << true << true;
        QTest::newRow("a start on the end") << QDate(2027, 1, 10) << QDate(2027, 1, 10) << false << true;
        QTest::newRow("a start after the end") << QDate(2027, 2, 1) << QDate(2027, 1, 10) << false << true;
    }
    void theDatesKeepTheirOrder() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, startFirst);
        QFETCH(bool, refused);
        Fixture x;
        NewSubCourse* page = x.openTerm();
        QVERIFY(page);
        if (startFirst) {
            page->chooseStartDate(start);
            page->chooseEndDate(end);
        } else {
            page->chooseEndDate(end);
            page->chooseStartDate(start);
        }
        const QString message = QStringLiteral("The end date has to be after the start date");
        QCOMPARE(engine::currentSnackBar(), refused ? message : QString());
        // The date chosen second, the one under test in both orders.
        const QDate kept = startFirst ? end : start;
        // The refused date must not appear in its field, since a date shown but not held would
        // mislead.
        QLineEdit* later = page->field(startFirst ? "endDateField" : "startDateField")->edit();
        QCOMPARE(later->text().isEmpty(), refused);
        // The reference stays valid because the fixture holds the controller. The field and the
        // controller are checked apart, as Save sends the controller's date.
        const std::optional<QDateTime>& held = startFirst ? x.form()->endDate : x.form()->startDate;
        QCOMPARE(held.has_value(), !refused);
        if (!refused)
            QCOMPARE(held->date(), kept);
    }

    // The picker by the keyboard: Return on the field opens it at today, Up moves the year on, Return
    // confirms; Escape closes it without a date.
    void theDatePickerByTheKeyboard() {
        Fixture x;
        NewSubCourse* page = x.openTerm();
        QVERIFY(page);
        QLineEdit* start = page->field("startDateField")->edit();
        // The date field is worked by a key as well as by the mouse: Return here, Space for the
        // end date further down.
        QTest::keyClick(start, Qt::Key_Return);
        DatePickerDialog* picker = nullptr;
        QTRY_VERIFY((picker = engine::navigator().currentPage()->findChild<DatePickerDialog*>()) != nullptr);
        const QDate today = QDate::currentDate();
        QCOMPARE(picker->date(), today);
        // The form lets the year go one back from today and a hundred forward.
        QCOMPARE(picker->yearField()->minimum(), today.year() - 1);
        QCOMPARE(picker->yearField()->maximum(), today.year() + 100);
        // The year has the focus when the picker opens, so Up changes the year and not the month
        // or the day.
        QTRY_COMPARE(QApplication::focusWidget(), picker->yearField());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(x.top<NewSubCourse>() == page);
        // addYears turns 29 February into the 28th when the next year has no such day. The field
        // shows month and day without leading zeros.
        const QDate next = today.addYears(1);
        QTRY_COMPARE(start->text(),
                     QStringLiteral("%1/%2/%3").arg(next.year()).arg(next.month()).arg(next.day()));

        QLineEdit* end = page->field("endDateField")->edit();
        QTest::keyClick(end, Qt::Key_Space);
        QTRY_VERIFY((picker = engine::navigator().currentPage()->findChild<DatePickerDialog*>()) != nullptr);
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        // Sent to whatever holds the focus, so the picker has to close from any of its fields.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(x.top<NewSubCourse>() == page);
        // Leaving by Escape sets neither the text nor the controller's date.
        QCOMPARE(end->text(), QString());
        QVERIFY(!x.form()->endDate);
    }

    void thePickerHoldsItsBounds() {
        // The dates are the earliest, the latest and the one to start at, in that order. The start
        // lies before the earliest on purpose.
        DatePickerOptions options{QDate(2026, 3, 15), QDate(2027, 2, 10), QDate(2026, 1, 1),
                                  QStringLiteral("Day")};
        DatePickerDialog picker(options);
        QCOMPARE(picker.date(), QDate(2026, 3, 15)); // a start before the earliest
        // The lower bound applies while the year is 2026: no month before March, and within March
        // no day before the 15th.
        QCOMPARE(picker.monthField()->minimum(), 3);
        QCOMPARE(picker.dayField()->minimum(), 15);
        // 2027 is the last year allowed, so the months end at 2; once February is chosen, its days
        // end at 10 and not at 28.
        picker.yearField()->setValue(2027);
        QCOMPARE(picker.monthField()->maximum(), 2);
        picker.monthField()->setValue(2);
        QCOMPARE(picker.dayField()->maximum(), 10);
        // A date before the earliest, set from code, is moved to the earliest just like the
        // starting date was.
        picker.setDate(QDate(2026, 2, 28));
        QCOMPARE(picker.date(), QDate(2026, 3, 15));
        // April 30 goes to May, which allows 31 days, and then to June, where the 30th still fits.
        // The bounds of each month follow the month chosen.
        picker.setDate(QDate(2026, 4, 30));
        picker.monthField()->setValue(5);
        QCOMPARE(picker.dayField()->maximum(), 31);
        picker.monthField()->setValue(6);
        QCOMPARE(picker.date(), QDate(2026, 6, 30)); // the day held within June
    }

    void theBreadcrumbs() {
        Fixture x;
        NewSubCourse* term = x.openTerm();
        QVERIFY(term);
        auto* bar = term->findChild<MyCusAppbar*>();
        QVERIFY(bar);
        QStringList crumbs;
        for (QLabel* crumb : bar->crumbs())
            crumbs.append(crumb->text());
        // The course is named "Physics (Grade 10)", and the crumb shows the part in brackets.
        // crumbText is applied to the expected texts too, so the comparison holds whatever it does
        // to a crumb.
        QCOMPARE(crumbs,
                 (QStringList{MyCusAppbar::crumbText("My Courses"), MyCusAppbar::crumbText("Grade 10"),
                              MyCusAppbar::crumbText("New Term")}));
        // Opened over the term form in the same program. Its trail has one step more, the name of
        // the term the lecture belongs to.
        NewLectureCourse* lecture = x.openLecture();
        QVERIFY(lecture);
        crumbs.clear();
        for (QLabel* crumb : lecture->findChild<MyCusAppbar*>()->crumbs())
            crumbs.append(crumb->text());
        QCOMPARE(crumbs,
                 (QStringList{MyCusAppbar::crumbText("My Courses"), MyCusAppbar::crumbText("Grade 10"),
                              MyCusAppbar::crumbText("Forces"), MyCusAppbar::crumbText("New Lecture")}));
    }
};

QTEST_MAIN(TeacherForms)
#include "tst_teacher_forms.moc"
