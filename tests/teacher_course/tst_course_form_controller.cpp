// NewCourseController against a scripted server: the categories it loads, what an edit copies in,
// the course form as it goes out (parts in order, the name and description fallbacks, the discount
// rule, server addresses against local files), the picker, and how a save ends: closed on success,
// open with its values on a refusal or a lost connection, the list reloaded either way, one save at
// a time.
#include "../core/log_capture.h"
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "Controller/teacherController/new_course_controller.h"
#include "sandbox/multipart.h"
#include "services/network_service/api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using testing::await;
using testing::ScriptedReply;

namespace {

using namespace std::chrono_literals;

// Undefined and null differ here: Undefined leaves "data" out, while a default QJsonValue() is
// null and goes out as "data": null, as in the refusals below.
QByteArray envelope(const QJsonValue& data, bool success = true, const QString& message = {}) {
    QJsonObject reply{{"success", success}, {"message", message}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Refusals go out with status 200 as well; only "success" inside the body tells them from an
// accepted request.
ScriptedReply answer(const QJsonValue& data, bool success = true, const QString& message = {}) {
    return ScriptedReply::json(200, envelope(data, success, message));
}

// Institutes and specialties share this shape; institutes() adds "third_categories" to the upper
// level only.
QJsonObject node(int id, const QString& en, const QString& ar) {
    return {{"id", id},
            {"name", QJsonObject{{"en", en}, {"ar", ar}}},
            {"has_media", false},
            {"media", QJsonArray{}}};
}

// The ids matter to the tests: fill() picks institute 11 with specialty 111, the edit test expects
// their English names, and 999 is chosen there because no institute holds it.
QJsonArray institutes() {
    QJsonObject ku = node(11, "Kuwait University", "جامعة الكويت");
    ku["third_categories"] =
        QJsonArray{node(111, "Engineering", "الهندسة"), node(112, "Business", "الإدارة")};
    QJsonObject git = node(12, "Gulf Institute", "معهد الخليج");
    git["third_categories"] = QJsonArray{node(121, "Computer Science", "علوم الحاسوب")};
    return {ku, git};
}

// The parts of a multipart body, each "name=text" or "name@file name=content".
QStringList partsOf(const testing::RecordedRequest& request) {
    // The content type header carries the boundary, without which the body cannot be split into
    // parts.
    const auto parts = sandbox::parseMultipart(request.header("content-type"), request.body);
    // A body that does not parse becomes one readable entry, so the comparison with the expected
    // list fails and prints the reason instead of dereferencing an empty optional.
    if (!parts)
        return {QStringLiteral("not a multipart form")};
    QStringList out;
    for (const sandbox::FormPart& part : *parts)
        out.append(part.isFile() ? part.name + u'@' + *part.fileName + u'=' + QString::fromUtf8(part.data)
                                 : part.name + u'=' + QString::fromUtf8(part.data));
    return out;
}

// The defaults make a complete form, so each data row copies it and changes only the fields its
// case is about. Picture and intro are server addresses by default, hence nothing to upload; a
// case with local files has to replace both.
struct Form {
    QString nameEn = QStringLiteral("Statics");
    QString nameAr = QStringLiteral("الاستاتيكا");
    QString descriptionEn = QStringLiteral("<p>Forces</p>");
    QString descriptionAr = QStringLiteral("<p>القوى</p>");
    QString price = QStringLiteral("45");
    QString discount = QStringLiteral("36");
    bool hasAttendance = true;
    QString attendancePrice = QStringLiteral("10");
    QString image = QStringLiteral("https://cdn.example/cover.png");
    QString intro = QStringLiteral("http://cdn.example/intro.mp4");
};

class Fixture : public testing::NetworkFixture {
public:
    // Each test starts with a newly made NewCourseController put in the registry, so no field
    // values carry over from the test before. The list and category replies are set here because a
    // save reads the list again whatever its outcome; the update reply is left to each test.
    Fixture() {
        signIn(QStringLiteral("T-2"));
        models::setCurrentLanguageCode(QStringLiteral("en"));
        sessionToken = QStringLiteral("T-2");
        home = registerOrKeep<HomeTeacherController>();
        form = engine::registry().put(std::make_shared<NewCourseController>());
        server.on(QStringLiteral("teacher/courses"),
                  answer(QJsonObject{{"courses", QJsonArray{}}, {"total_courses", 0}}));
        server.on(QStringLiteral("teacher/current_categories"), answer(institutes()));
        // The form stands on the stack, so that a save that goes through closes it.
        engine::detach(nullptr, engine::navigator().pushPage(QStringLiteral("/NewCourse"), [] {
            return new testing::StandIn(QStringLiteral("/NewCourse"));
        }));
        // The push is detached, so the constructor waits until the form is the current route. A
        // save started earlier could find another page on top and the route checks would mean
        // nothing.
        QTRY_COMPARE(route(), QStringLiteral("/NewCourse"));
    }
    // The form controller is released before the home controller, and both while the base fixture
    // still stands.
    ~Fixture() {
        form.reset();
        home.reset();
    }

    // Copies the values into the controller's fields as the page's inputs would. Institute,
    // specialty and the WhatsApp link are the same for each caller, which is why the expected
    // lists can share those three parts.
    void fill(const Form& values) {
        form->nameEnController = values.nameEn;
        form->nameArController = values.nameAr;
        form->descriptionEnController = values.descriptionEn;
        form->descriptionArController = values.descriptionAr;
        form->priceController = values.price;
        form->priceAfterDiscountController = values.discount;
        form->hasAttendance = values.hasAttendance;
        form->attendancePriceController = values.attendancePrice;
        form->image = values.image;
        form->intro = values.intro;
        form->secondCategoryId = 11;
        form->thirdCategoryId = 111;
        form->whatsappLinkController = QStringLiteral("https://wa.me/96566654321");
    }

    // Runs the save; the name of the failure it passes on, or empty.
    QString save(std::optional<qint64> id) {
        // ApiException is caught ahead of std::exception so that a connection failure gets its own
        // fixed name; other exceptions return their text. An empty result means only that nothing
        // was thrown: a refused save and one stopped by the form's checks return it as well, so
        // callers look at the route, the snack bar or the requests to tell these apart.
        try {
            await(form->editCourse(id));
        } catch (const ApiException&) {
            return QStringLiteral("transport");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // Counts all requests to the path since the fixture was built, so a second save in one test
    // raises the number to 2 rather than starting again at 1.
    int sent(const QString& path) const { return int(server.requestsTo(path).size()); }

    std::shared_ptr<HomeTeacherController> home;
    std::shared_ptr<NewCourseController> form;
};

} // namespace

// Qt Test runs each private slot once per row of its matching _data slot, or once if there is
// none. Each test builds its own Fixture, so the tests do not depend on each other's order.
class CourseFormController : public QObject {
    Q_OBJECT

private slots:
    void theFormGoesOutInOrder_data() {
        QTest::addColumn<Form>("values");
        QTest::addColumn<std::optional<qint64>>("courseId");
        QTest::addColumn<QStringList>("expected");
        const Form full;
        // These three parts stand between the picture and the course id in each expected list.
        // They match the ids and the link that fill() sets.
        const QStringList common{"second_category_id=11", "third_category_id=111",
                                 "whatsapp_link=https://wa.me/96566654321"};
        // Builds a full expected list from what comes before and after the shared parts. It holds
        // common by reference, so it is usable only inside this function.
        const auto parts = [&common](const QStringList& head, const QStringList& tail) {
            return head + common + tail;
        };
        // Server addresses are not sent back: "intro_video" and "image" still go out, but as empty
        // text parts, and in the same position a file part would take.
        QTest::newRow("an edit with the server's files: empty fields in their place")
            << full << std::optional<qint64>(101)
            << parts({"name_en=Statics", "name_ar=الاستاتيكا", "description_en=<p>Forces</p>",
                      "description_ar=<p>القوى</p>", "price=45", "price_after_discount=36",
                      "intro_video=", "image="},
                     {"course_id=101", "has_attendance=1", "attendance_price=10"});
        // Both Arabic fields are cleared, so name_ar must repeat "Statics" and description_ar the
        // English description.
        Form english = full;
        english.nameAr.clear();
        english.descriptionAr.clear();
        QTest::newRow("only English: it fills the Arabic fields")
            << english << std::optional<qint64>(101)
            << parts({"name_en=Statics", "name_ar=Statics", "description_en=<p>Forces</p>",
                      "description_ar=<p>Forces</p>", "price=45", "price_after_discount=36",
                      "intro_video=", "image="},
                     {"course_id=101", "has_attendance=1", "attendance_price=10"});
        // The fallback also works the other way, from Arabic to English. An empty discount goes
        // out as 0, and switching attendance off changes only has_attendance: the price of 10 left
        // in the field is still sent.
        Form arabic = full;
        arabic.nameEn.clear();
        arabic.descriptionEn.clear();
        arabic.discount.clear();
        arabic.hasAttendance = false;
        QTest::newRow("only Arabic, no discount, attendance off with its price left")
            << arabic << std::optional<qint64>(101)
            << parts({"name_en=الاستاتيكا", "name_ar=الاستاتيكا", "description_en=<p>القوى</p>",
                      "description_ar=<p>القوى</p>", "price=45", "price_after_discount=0",
                      "intro_video=", "image="},
                     {"course_id=101", "has_attendance=0", "attendance_price=10"});
        // A discount of 45 against a price of 45 saves nothing, so 0 is sent in its place. The
        // cleared attendance price also becomes 0, though attendance itself stays on.
        Form equal = full;
        equal.discount = QStringLiteral("45");
        equal.attendancePrice.clear();
        QTest::newRow("a discount equal to the price is none; no attendance price is 0")
            << equal << std::optional<qint64>(101)
            << parts({"name_en=Statics", "name_ar=الاستاتيكا", "description_en=<p>Forces</p>",
                      "description_ar=<p>القوى</p>", "price=45", "price_after_discount=0",
                      "intro_video=", "image="},
                     {"course_id=101", "has_attendance=1", "attendance_price=0"});
        // "12.0" and "12" are the same amount but different strings, so the equal-price rule does
        // not apply and "12.0" goes out as typed. Comparing them as numbers would turn this part
        // into 0.
        Form typed = full;
        typed.price = QStringLiteral("12");
        typed.discount = QStringLiteral("12.0");
        QTest::newRow("the discount is compared as text")
            << typed << std::optional<qint64>(101)
            << parts({"name_en=Statics", "name_ar=الاستاتيكا", "description_en=<p>Forces</p>",
                      "description_ar=<p>القوى</p>", "price=12", "price_after_discount=12.0",
                      "intro_video=", "image="},
                     {"course_id=101", "has_attendance=1", "attendance_price=10"});
        // The "@" is replaced by the temporary folder when the test runs. Only the last part of
        // the path goes out as the file name, so http-shots/cover.png is sent as cover.png. With
        // no course id the "course_id" part is absent, not empty.
        Form local = full;
        local.image = QStringLiteral("@/http-shots/cover.png");
        local.intro = QStringLiteral("@/intro.mp4");
        QTest::newRow("a new course with picked files: file parts, no course_id")
            << local << std::optional<qint64>()
            << parts({"name_en=Statics", "name_ar=الاستاتيكا", "description_en=<p>Forces</p>",
                      "description_ar=<p>القوى</p>", "price=45", "price_after_discount=36",
                      "intro_video@intro.mp4=intro bytes", "image@cover.png=picture bytes"},
                     {"has_attendance=1", "attendance_price=10"});
    }
    void theFormGoesOutInOrder() {
        QFETCH(Form, values);
        QFETCH(std::optional<qint64>, courseId);
        QFETCH(QStringList, expected);
        Fixture f;
        // "@" stands for a fresh folder; a folder named "http-shots" still holds a local file.
        QTemporaryDir dir;
        // The folder must exist before the loop, because opening a QFile for writing does not
        // create missing parent folders.
        QDir(dir.path()).mkdir(QStringLiteral("http-shots"));
        for (const auto& [name, bytes] :
             {std::pair{"http-shots/cover.png", "picture bytes"}, std::pair{"intro.mp4", "intro bytes"}}) {
            // The file is closed when it goes out of scope at the end of each turn, which writes
            // the buffered bytes to disk before the save reads them.
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Addresses without an "@" pass through unchanged, so the same two lines serve both the
        // rows with server files and the row with local ones.
        values.image.replace(u'@', dir.path());
        values.intro.replace(u'@', dir.path());
        f.fill(values);
        f.server.on(QStringLiteral("teacher/courses/update"), answer(QJsonObject{{"id", 101}}));
        // Checked first, so that a thrown failure is reported by name before the missing or wrong
        // request is.
        QCOMPARE(f.save(courseId), QString());
        const auto updates = f.server.requestsTo(QStringLiteral("teacher/courses/update"));
        QCOMPARE(updates.size(), 1);
        // Compares names, contents and order in one go; an additional, missing or moved part fails
        // it.
        QCOMPARE(partsOf(updates.first()), expected);
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // Each row pairs the scripted replies with three separate outcomes: what save() reports, which
    // route is current and what the snack bar shows. An accepted save leaves the snack bar empty
    // and uncovers "/", the route below the form.
    void aSaveEndsByItsReply_data() {
        QTest::addColumn<QList<ScriptedReply>>("replies");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("routeAfter");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("taken: the form closes") << QList<ScriptedReply>{answer(QJsonObject{{"id", 101}})}
                                                << QString() << QStringLiteral("/") << QString();
        // The failure column is empty because a refusal is not thrown; the server's message
        // reaches the user through the snack bar alone.
        QTest::newRow("refused: the form stays with the server's reason")
            << QList<ScriptedReply>{answer(QJsonValue(), false, "The price is required.")} << QString()
            << QStringLiteral("/NewCourse") << QStringLiteral("The price is required.");
        // Here it is the other way round: the failure is thrown to the caller and no snack bar is
        // shown. Two dropped replies are scripted so that a second attempt, should one be made, is
        // dropped too.
        QTest::newRow("the connection is lost: the form stays, the failure goes on")
            << QList<ScriptedReply>{ScriptedReply::dropped(), ScriptedReply::dropped()}
            << QStringLiteral("transport") << QStringLiteral("/NewCourse") << QString();
    }
    void aSaveEndsByItsReply() {
        QFETCH(QList<ScriptedReply>, replies);
        QFETCH(QString, failure);
        QFETCH(QString, routeAfter);
        QFETCH(QString, snackBar);
        // Declared before the fixture and therefore destroyed after it, so the capture is in place
        // for the fixture's whole life.
        testing::LogCapture quiet;
        Fixture f;
        f.fill(Form{});
        f.server.on(QStringLiteral("teacher/courses/update"), replies);
        // The list is read again after the overlay has gone, and after the form closed.
        QString routeAtReload;
        // Starts as true so that the check below fails if no reload ever arrives; false would pass
        // without one.
        bool busyAtReload = true;
        // Route and overlay are read at the moment the list request arrives. Reading them after
        // the save would show only the final state and miss a reload sent too early, while the
        // form was still open or the overlay still up.
        connect(&f.server, &testing::ScriptedServer::requestReceived, &f.server,
                [&](const testing::RecordedRequest& request) {
                    // The suffix does not match "teacher/courses/update", so the save's own
                    // request, sent while the overlay may still be up, does not overwrite the
                    // recorded values.
                    if (request.path.endsWith(QLatin1String("teacher/courses"))) {
                        routeAtReload = engine::navigator().currentRoute();
                        busyAtReload = engine::isBusy();
                    }
                });
        QCOMPARE(f.save(101), failure);
        QCOMPARE(f.route(), routeAfter);
        QCOMPARE(engine::currentSnackBar(), snackBar);
        QVERIFY(!engine::isBusy());
        const auto reloads = f.server.requestsTo(QStringLiteral("teacher/courses"));
        // One reload, from offset 0: the list starts again at its first page, after a failed save
        // as well as after a good one.
        QCOMPARE(reloads.size(), 1);
        QCOMPARE(reloads.first().queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        QCOMPARE(routeAtReload, routeAfter);
        QVERIFY(!busyAtReload);
        // Whatever the outcome, the form keeps what was typed.
        QCOMPARE(f.form->nameEnController.value(), QStringLiteral("Statics"));
        QCOMPARE(f.form->priceController.value(), QStringLiteral("45"));
        // The guard has to be lowered on each of the three outcomes, including the thrown one. If
        // it stayed up, later presses would be ignored for as long as the form is open.
        QVERIFY(!f.form->saving.running());
    }

    void aFormThatFailsItsChecksSendsNothing() {
        Fixture f;
        f.fill(Form{});
        // Replaces the form's validation with one that says no, whatever the fields hold. The
        // values filled in above are complete, so the check is the only thing that can stop this
        // save.
        f.form->courseFormKey.setCheck([] { return false; });
        QCOMPARE(f.save(101), QString());
        // Gives a wrongly sent request time to reach the server before the list is checked. The
        // list must be entirely empty, so a save stopped here does not reload the courses either.
        QTest::qWait(50);
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(!engine::isBusy());
        QCOMPARE(f.route(), QStringLiteral("/NewCourse"));
    }

    void aSecondPressWhileSavingSendsNothing() {
        Fixture f;
        f.fill(Form{});
        // The delay keeps the first save waiting for its reply while the second press is made and
        // checked.
        f.server.on(QStringLiteral("teacher/courses/update"),
                    answer(QJsonObject{{"id", 101}}).delayedBy(300ms));
        // A QCoro task starts running when it is called, not when it is awaited, so the first save
        // already holds the guard when the second call begins.
        auto first = f.form->editCourse(101);
        auto second = f.form->editCourse(101);
        await(std::move(second)); // ends at once
        // The second call has ended but the guard is still up, which shows that an ignored press
        // does not release the guard belonging to the first.
        QVERIFY(f.form->saving.running());
        await(std::move(first));
        QCOMPARE(f.sent(QStringLiteral("teacher/courses/update")), 1);
        QVERIFY(!f.form->saving.running());
        // Once it ended, a save goes again.
        engine::detach(nullptr, engine::navigator().pushPage(QStringLiteral("/NewCourse"), [] {
            return new testing::StandIn(QStringLiteral("/NewCourse"));
        }));
        QTRY_COMPARE(f.route(), QStringLiteral("/NewCourse"));
        QCOMPARE(f.save(101), QString());
        // The count covers the whole test: one request from the two presses and one from this
        // later save.
        QCOMPARE(f.sent(QStringLiteral("teacher/courses/update")), 2);
    }

    // "answered" is what getCategories returns: whether a reply came, not whether it was accepted.
    // A refusal therefore still gives true with an empty list, and only the lost connection gives
    // false.
    void theCategoriesComeForTheForm_data() {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("courseIdSent");
        QTest::addColumn<QStringList>("institutes");
        QTest::addColumn<bool>("answered");
        QTest::newRow("a new course: the teacher's institutes in reply order")
            << true << answer(institutes()) << QString() << QStringList{"Kuwait University", "Gulf Institute"}
            << true;
        QTest::newRow("an edit names its course")
            << false << answer(institutes()) << QStringLiteral("101")
            << QStringList{"Kuwait University", "Gulf Institute"} << true;
        QTest::newRow("refused: none")
            << true << answer(QJsonValue(), false, "No") << QString() << QStringList{} << true;
        QTest::newRow("no answer: none, and nothing raised")
            << true << ScriptedReply::dropped() << QString() << QStringList{} << false;
    }
    void theCategoriesComeForTheForm() {
        QFETCH(bool, isNew);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, courseIdSent);
        // Inside this slot the fetched list hides the function institutes(), which is why replies
        // built from that function belong in the _data slot.
        QFETCH(QStringList, institutes);
        QFETCH(bool, answered);
        Fixture f;
        // One stale entry is put in first, so the rows that expect no institutes prove that a
        // failed load clears the list. Starting from an empty list they would pass even if nothing
        // had been touched.
        f.form->categories = QList<models::categories::Categories>{models::categories::Categories{}};
        f.server.on(QStringLiteral("teacher/current_categories"), reply);
        // 101 is passed in each row, but for a new course it must not be sent; the course_id check
        // below expects an empty value there.
        QCOMPARE(await(f.form->getCategories(isNew, 101)), answered);
        const auto requests = f.server.requestsTo(QStringLiteral("teacher/current_categories"));
        QVERIFY(!requests.isEmpty());
        // The number of requests is fixed only when a reply came. For a dropped connection the
        // test asks for at least one and leaves repeats open.
        if (answered)
            QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue(QStringLiteral("course_id")), courseIdSent);
        QStringList names;
        // Collects the English names in the order the controller holds them, so the comparison
        // also shows that the reply's order was kept.
        for (const auto& institute : f.form->categories.value())
            names.append(institute.name.en.value_or(QString()));
        QCOMPARE(names, institutes);
    }

    // Each row lists only the members that differ from the base course built in the test, then the
    // values the form should hold for the fields those changes can affect.
    void anEditCopiesTheCourseIn_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("specialty");
        QTest::addColumn<QString>("whatsapp");
        const QJsonObject none;
        QTest::newRow("a discount") << QJsonObject{{"price_after_discount", "36.000"}}
                                    << QStringLiteral("36.000") << QStringLiteral("https://cdn.example/c.png")
                                    << QStringLiteral("Engineering") << QStringLiteral("https://wa.me/1");
        // A discount that is zero empties the field, replacing the "left" put there beforehand, so
        // the form does not show 0.000 as though it were a real discount.
        QTest::newRow("0.000 is no discount")
            << QJsonObject{{"price_after_discount", "0.000"}} << QString()
            << QStringLiteral("https://cdn.example/c.png") << QStringLiteral("Engineering")
            << QStringLiteral("https://wa.me/1");
        // The same rule when the value arrives as a JSON number and not as text.
        QTest::newRow("a number 0 is no discount")
            << QJsonObject{{"price_after_discount", 0}} << QString()
            << QStringLiteral("https://cdn.example/c.png") << QStringLiteral("Engineering")
            << QStringLiteral("https://wa.me/1");
        // The base course has no price_after_discount, and without one the field is not touched,
        // so "left" survives. That differs from a zero, which clears it. A null link and an empty
        // media list both end as empty strings.
        QTest::newRow("no discount member leaves the field as it was; no link, no picture")
            << QJsonObject{{"price_after_discount", QJsonValue::Undefined},
                           {"whatsapp_link", QJsonValue::Null},
                           {"media", QJsonArray{}}}
            << QStringLiteral("left") << QString() << QStringLiteral("Engineering") << QString();
        // Institute 11 has only specialties 111 and 112, so 999 finds no name and the specialty
        // field stays empty, while the institute is still found.
        QTest::newRow("a specialty the institute does not have")
            << QJsonObject{{"price_after_discount", "36"}, {"third_category_id", 999}} << QStringLiteral("36")
            << QStringLiteral("https://cdn.example/c.png") << QString() << QStringLiteral("https://wa.me/1");
    }
    void anEditCopiesTheCourseIn() {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, discount);
        QFETCH(QString, image);
        QFETCH(QString, specialty);
        QFETCH(QString, whatsapp);
        Fixture f;
        // Has to come before fillCourseData: the record carries only the ids 11 and 111, and the
        // names shown for them are looked up in the loaded categories.
        await(f.form->getCategories(false, 101));
        // The base record has no discount on purpose, so that each row decides whether there is
        // one. Prices are texts with three decimals, and has_attendance is the number 1, not a
        // boolean.
        QJsonObject course{
            {"id", 101},
            {"name", QJsonObject{{"en", "Statics"}, {"ar", "الاستاتيكا"}}},
            {"description", QJsonObject{{"en", "<p>Forces</p>"}, {"ar", "<p>القوى</p>"}}},
            {"price", "45.000"},
            {"has_attendance", 1},
            {"attendance_price", "10.000"},
            {"intro_video", "https://cdn.example/intro.mp4"},
            {"whatsapp_link", "https://wa.me/1"},
            {"second_category_id", 11},
            {"third_category_id", 111},
            {"media", QJsonArray{QJsonObject{{"id", 1}, {"url", "https://cdn.example/c.png"}}}}};
        // insert replaces a member that already exists, so a row can override the base with a
        // null, an empty array or a different id.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            if (it.value().isUndefined())
                course.remove(it.key());
            else
                course.insert(it.key(), it.value());
        // A marker value that tells a field left alone from one that was cleared; with an empty
        // start both would look the same.
        f.form->priceAfterDiscountController = QStringLiteral("left");
        // Lowered first, so that finding it raised afterwards can only be the work of
        // fillCourseData.
        f.form->isLoading = false;
        // The object is written out as text and read by the models' own parser, so the record
        // takes the same types as one that came in a reply. The parse result is dereferenced
        // unchecked, which holds because the text comes straight from QJsonDocument.
        const auto record = models::courses::Courses::fromJson(
            *models::JsonValue::parse(QJsonDocument(course).toJson(QJsonDocument::Compact)));
        f.form->fillCourseData(record);
        QVERIFY(f.form->isLoading.value()); // the page lowers it
        QCOMPARE(f.form->priceAfterDiscountController.value(), discount);
        QCOMPARE(f.form->image.value(), image);
        QCOMPARE(f.form->instituteController.value(), QStringLiteral("Kuwait University"));
        QCOMPARE(f.form->specialtyController.value(), specialty);
        QCOMPARE(f.form->whatsappLinkController.value(), whatsapp);
        QCOMPARE(f.form->nameArController.value(), QStringLiteral("الاستاتيكا"));
        QCOMPARE(f.form->descriptionEnController.value(), QStringLiteral("<p>Forces</p>"));
        QCOMPARE(f.form->intro.value(), QStringLiteral("https://cdn.example/intro.mp4"));
        // The number 1 in the record has to become true.
        QVERIFY(f.form->hasAttendance.value());
        // The price is copied as the text it came in; "10.000" is not shortened to "10".
        QCOMPARE(f.form->attendancePriceController.value(), QStringLiteral("10.000"));
    }

    // The intro is a video of the kinds a lecture's video takes: the dialog offers only those, and a
    // name typed past its filter is refused as the element sheets refuse it.
    void thePickersAskTheDialogForTheirKind_data() {
        // "picked" is what the dialog returns and "kept" what the caller gets back. An empty
        // "kept" can mean two things, told apart by the snack bar: a refused file names the
        // allowed extensions, a cancelled dialog shows nothing.
        QTest::addColumn<bool>("picture");
        QTest::addColumn<std::optional<QString>>("picked");
        QTest::addColumn<std::optional<QString>>("kept");
        QTest::addColumn<QString>("snack");
        const auto path = [](const char* text) { return std::optional<QString>(QString::fromLatin1(text)); };
        QTest::newRow("a picture") << true << path("/home/t/cover.png") << path("/home/t/cover.png") << "";
        QTest::newRow("an intro") << false << path("/home/t/intro.mp4") << path("/home/t/intro.mp4") << "";
        // The extension is compared without regard to case, and the path comes back with its
        // capitals unchanged.
        QTest::newRow("an intro in capitals")
            << false << path("/home/t/INTRO.MOV") << path("/home/t/INTRO.MOV") << "";
        QTest::newRow("a text file as the intro")
            << false << path("/home/t/sheet.txt") << std::optional<QString>()
            << "Extention must be MOV.MP4.MPEG.MPG.AVI";
        // A name without a dot has no extension to match, so it is refused with the same message
        // as a wrong one.
        QTest::newRow("an intro without an extension")
            << false << path("/home/t/intro") << std::optional<QString>()
            << "Extention must be MOV.MP4.MPEG.MPG.AVI";
        QTest::newRow("cancelled") << true << std::optional<QString>() << std::optional<QString>() << "";
    }
    void thePickersAskTheDialogForTheirKind() {
        QFETCH(bool, picture);
        QFETCH(std::optional<QString>, picked);
        QFETCH(std::optional<QString>, kept);
        QFETCH(QString, snack);
        Fixture f;
        QList<PickKind> asked;
        // The hook stands in for the file dialog and notes each kind it is asked for. It is a
        // coroutine that reads "picked" from its own closure after the pause, so it has to stay
        // installed until the await below has returned.
        controllerViews().pickFile = [&asked,
                                      picked](PickKind kind) -> QCoro::Task<std::optional<PickedFile>> {
            asked.append(kind);
            auto later = QCoro::sleepFor(1ms); // a dialog answers on a later turn
            co_await later;
            // An empty optional is how the dialog reports that it was cancelled.
            if (!picked)
                co_return std::nullopt;
            co_return PickedFile{*picked, 10};
        };
        const std::optional<QString> path =
            picture ? await(f.form->uploadImage()) : await(f.form->uploadIntro());
        QCOMPARE(path, kept);
        // Comparing the whole list checks that the dialog was opened exactly once as well as the
        // kind; a refused file must not open it again.
        QCOMPARE(asked, QList<PickKind>{picture ? PickKind::Image : PickKind::Video});
        QCOMPARE(engine::currentSnackBar(), snack);
        QCOMPARE(f.form->image.value(), QString()); // the page takes the path
    }
};

// The application object that QTEST_MAIN creates supplies the event loop on which the awaits and
// the scripted server depend.
QTEST_MAIN(CourseFormController)
#include "tst_course_form_controller.moc"
