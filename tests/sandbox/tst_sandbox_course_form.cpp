// The sandbox's course form: its multipart reader, the teacher's institutes and specialties, and
// "teacher/courses/update" making a new course or changing one, with the files it keeps and serves.
#include "sandbox_client.h"

#include "sandbox/multipart.h"

#include "models/json_value.h"
#include "models/read_rules.h"
#include "models/teacherModels/categories.h"
#include "models/teacherModels/courses.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

using testing::SandboxClient;

namespace {

// Tests the sandbox's course form without a network. Raw multipart bodies built by the helpers
// here go through sandbox::parseMultipart, while the form tests skip that reader and hand a ready
// Request, fields and file parts apart, to the sandbox through saveCourse. Those tests sign in as
// the teacher first, because saveCourse takes its token from the client, and they point
// uploadFolder at a temporary folder before saving. They then read the outcome back through the
// teacher's lists or the course's details. The boundary XyZ must match the one written out in
// textPart and filePart.
const QByteArray formType = "multipart/form-data; boundary=XyZ";

// Ends with the line break that belongs to the next delimiter, so parts can be joined with + and
// the body is closed by adding "--XyZ--" after the last one.
QByteArray textPart(const QByteArray& name, const QByteArray& value) {
    return "--XyZ\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// The file name goes between the quotes as given, so a caller that wants a quote inside it has to
// escape it first.
QByteArray filePart(const QByteArray& name, const QByteArray& fileName, const QByteArray& data) {
    return "--XyZ\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data + "\r\n";
}

// The course form as the client sends it, its files as file parts.
sandbox::Reply saveCourse(SandboxClient& client, const QJsonObject& fields,
                          const QList<sandbox::FormPart>& files) {
    // The request is built as it stands after a multipart body has been read, so it needs no
    // boundary or content type. The client must be signed in by now, or the bearer token is not
    // the teacher's.
    sandbox::Request r;
    r.method = "POST";
    r.path = QStringLiteral("teacher/courses/update");
    r.headers.insert("locale", client.locale);
    r.headers.insert("authorization", "Bearer " + client.token.toUtf8());
    r.body = fields;
    r.files = files;
    return client.api->handle(r);
}

// A valid form for a new course: it has no course_id, and specialty 121 belongs to institute 12.
// Numbers are strings because form fields are text. Tests change single keys of it, so it has to
// stay acceptable as it is when sent with pictureAndIntro().
QJsonObject courseForm() {
    return {{"name_en", "Dynamics (CE 202)"},
            {"name_ar", "الديناميكا (CE 202)"},
            {"description_en", "<p>Motion</p>"},
            {"description_ar", "<p>الحركة</p>"},
            {"price", "40"},
            {"price_after_discount", "30"},
            {"intro_video", ""},
            {"image", ""},
            {"second_category_id", "12"},
            {"third_category_id", "121"},
            {"whatsapp_link", "https://wa.me/96566654321"},
            {"has_attendance", "1"},
            {"attendance_price", "8"}};
}

// The order counts: the intro comes first and is stored as upload-1, the picture as upload-2. The
// intro's name climbs out of its folder and has an upper-case ending, to show that the stored name
// takes neither from it.
QList<sandbox::FormPart> pictureAndIntro() {
    return {{QStringLiteral("intro_video"), QStringLiteral("../../intro.MP4"), "video/mp4", "clip"},
            {QStringLiteral("image"), QStringLiteral("cover.png"), "image/png", "png bytes"}};
}

} // namespace

class SandboxCourseForm : public QObject {
    Q_OBJECT

private slots:
    void aMultipartBodyIsRead_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("parts"); // "name=data" or "name@file=data"; empty: refused
        // The file's data itself begins and ends with a line break. The reader may strip just the
        // one break before the delimiter, so "\r\nraw\r\n" has to come back whole.
        QTest::newRow("fields and a file")
            << formType
            << textPart("name_en", "Statics") + filePart("image", "a b.png", "\r\nraw\r\n") + "--XyZ--\r\n"
            << QStringList{"name_en=Statics", "image@a b.png=\r\nraw\r\n"};
        // The quotes are not part of the boundary. This body also ends right after the closing
        // dashes, without a last line break.
        QTest::newRow("a quoted boundary") << QByteArray("multipart/form-data; boundary=\"XyZ\"")
                                           << textPart("a", "1") + "--XyZ--" << QStringList{"a=1"};
        // An empty value is still a part: it is expected as "note=", not left out.
        QTest::newRow("an empty field")
            << formType << textPart("note", "") + "--XyZ--" << QStringList{"note="};
        // On the wire the name reads say \"hi\".png. The escaped quotes must not end the name, and
        // the backslashes are dropped from the result.
        QTest::newRow("an escaped quote in a file name")
            << formType << filePart("image", "say \\\"hi\\\".png", "x") + "--XyZ--"
            << QStringList{"image@say \"hi\".png=x"};
        // The one part is complete, yet the whole body is refused, since without the closing
        // delimiter it may have been cut off.
        QTest::newRow("no closing boundary") << formType << textPart("a", "1") << QStringList{};
        // A filename parameter must not be taken for the missing name.
        QTest::newRow("a part without a name")
            << formType
            << QByteArray("--XyZ\r\nContent-Disposition: form-data; filename=\"x\"\r\n\r\nx\r\n--XyZ--")
            << QStringList{};
        QTest::newRow("no boundary") << QByteArray("multipart/form-data") << textPart("a", "1") + "--XyZ--"
                                     << QStringList{};
        // Boundary and body are both good here, so the refusal can come only from the media type.
        QTest::newRow("another type") << QByteArray("application/json; boundary=XyZ")
                                      << textPart("a", "1") + "--XyZ--" << QStringList{};
    }
    void aMultipartBodyIsRead() {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, parts);
        const auto read = sandbox::parseMultipart(type, body);
        // An empty expected list stands for a refusal, so it must match an empty optional.
        QCOMPARE(read.has_value(), !parts.isEmpty());
        // Refused rows are done here; going on would dereference an empty optional.
        if (!read)
            return;
        QStringList got;
        // isFile() is asked before fileName is dereferenced, because a plain field has no file
        // name to read.
        for (const sandbox::FormPart& part : *read)
            got.append(part.isFile() ? part.name + u'@' + *part.fileName + u'=' + QString::fromUtf8(part.data)
                                     : part.name + u'=' + QString::fromUtf8(part.data));
        QCOMPARE(got, parts);
    }

    // Each expected string is an institute, a colon and its specialties joined by commas, so the
    // order of both is checked along with the names.
    void theTeacherGetsHisInstitutesWithTheirSpecialties_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QStringList>("institutes");
        QTest::newRow("English") << QByteArray("en")
                                 << QStringList{"Kuwait University: Engineering, Business",
                                                "Gulf Institute of Technology: Computer Science"};
        QTest::newRow("Arabic") << QByteArray("ar")
                                << QStringList{"جامعة الكويت: الهندسة, العلوم الإدارية",
                                               "معهد الخليج للتكنولوجيا: علوم الحاسوب"};
    }
    void theTeacherGetsHisInstitutesWithTheirSpecialties() {
        QFETCH(QByteArray, locale);
        QFETCH(QStringList, institutes);
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        // The language is set on the models, not in the client's locale: translated() picks the
        // name from a reply that carries both languages.
        models::setCurrentLanguageCode(QString::fromLatin1(locale));
        // The list is the same for a new course and for one of the teacher's own, here 101.
        for (const QString& path : {QStringLiteral("teacher/current_categories"),
                                    QStringLiteral("teacher/current_categories?course_id=101")}) {
            const sandbox::Reply reply = client.get(path);
            QVERIFY2(reply.json()["success"].toBool(), qPrintable(path));
            const auto data = models::JsonValue::parse(reply.body);
            QStringList got;
            for (const models::JsonValue& row : data->member(u"data")->array()) {
                const auto institute = models::categories::Categories::fromJson(row);
                QStringList specialties;
                // Missing specialties are read as an empty list, which leaves "name: " and fails
                // the comparison instead of dereferencing nothing.
                for (const auto& s :
                     institute.thirdCategories.value_or(QList<models::categories::Categories>()))
                    specialties.append(s.name.translated());
                got.append(institute.name.translated() + QStringLiteral(": ") +
                           specialties.join(QStringLiteral(", ")));
            }
            QCOMPARE(got, institutes);
        }
        // Another teacher's course is not one to edit.
        QVERIFY(!client.get(QStringLiteral("teacher/current_categories?course_id=104"))
                     .json()["success"]
                     .toBool());
    }

    // Follows one new course from the saved form to the reply, the stored files and both lists of
    // the teacher.
    void aFormWithoutAnIdMakesANewCourse() {
        SandboxClient client;
        QTemporaryDir uploads;
        // Set before the form is saved, so the uploads land in a folder that is removed when the
        // test ends.
        client.api->state().uploadFolder = uploads.path();
        client.signIn(testing::teacherPhone, "teacher123");
        // Counted first, so the later check does not depend on how many courses the seed gives
        // this teacher.
        const int before = int(client.get("teacher/current_courses").json()["data"].toArray().size());
        const sandbox::Reply reply = saveCourse(client, courseForm(), pictureAndIntro());
        QVERIFY2(reply.json()["success"].toBool(), reply.body.constData());
        const QJsonObject made = reply.json()["data"].toObject();
        // The client reads it.
        const auto record = models::courses::Courses::fromJson(
            *models::JsonValue::parse(QJsonDocument(made).toJson(QJsonDocument::Compact)));
        QCOMPARE(record.name.en, QStringLiteral("Dynamics (CE 202)"));
        QCOMPARE(record.secondCategoryId, 12);
        // The form sends no first category; the sandbox has to fill it in itself.
        QCOMPARE(record.firstCategoryId, 1);
        QCOMPARE(made["price_after_discount"].toString(), QStringLiteral("30"));
        // From 40 down to 30 is 10 off, and 10 / 40 is 25 percent.
        QCOMPARE(made["discount_percentage"].toString(), QStringLiteral("25"));
        QCOMPARE(made["is_approved"].toInt(), 0);
        // The files are kept under names of the sandbox's own and served back.
        const QString picture = made["media"].toArray().first()["url"].toString();
        const QString intro = made["intro_video"].toString();
        QCOMPARE(picture, QStringLiteral("http://127.0.0.1:1/uploads/upload-2.png"));
        // The intro was sent as "../../intro.MP4"; of that name just the ending is left, in lower
        // case.
        QCOMPARE(intro, QStringLiteral("http://127.0.0.1:1/uploads/upload-1.mp4"));
        QCOMPARE(client.api->state().upload(QStringLiteral("upload-2.png"))->body, QByteArray("png bytes"));
        QCOMPARE(client.api->state().upload(QStringLiteral("upload-1.mp4"))->type, QByteArray("video/mp4"));
        // A stored file is found by its bare name, and a path leading out of the folder finds
        // nothing.
        QVERIFY(!client.api->state().upload(QStringLiteral("../upload-1.mp4")));
        // One file for the intro and one for the picture, both directly in the upload folder.
        QCOMPARE(QDir(uploads.path()).entryList(QDir::Files).size(), 2);
        // Both of the teacher's lists hold it, last.
        const QJsonArray current = client.get("teacher/current_courses").json()["data"].toArray();
        QCOMPARE(current.size(), before + 1);
        QCOMPARE(current.last()["id"], made["id"]);
        // The page holds 25 courses from the start of the list, so the new course is its last
        // entry only while the teacher's courses fit on it.
        const QJsonArray all =
            client.get("teacher/courses?limit=25&offset=0").json()["data"]["courses"].toArray();
        QCOMPARE(all.last()["id"], made["id"]);
    }

    // Sends the same form with an id and no files, then asks for the course's details, so the
    // check covers what was stored and not just the reply.
    void aFormWithAnIdChangesThatCourse() {
        SandboxClient client;
        QTemporaryDir uploads;
        client.api->state().uploadFolder = uploads.path();
        client.signIn(testing::teacherPhone, "teacher123");
        QJsonObject form = courseForm();
        form["course_id"] = "101";
        // Institute and specialty are changed together, because 111 belongs to 11 and would be
        // refused under 12.
        form["second_category_id"] = "11";
        form["third_category_id"] = "111";
        form["price_after_discount"] = "0";
        const sandbox::Reply reply = saveCourse(client, form, {});
        QVERIFY2(reply.json()["success"].toBool(), reply.body.constData());
        const QJsonObject course =
            client.get("teacher/course/details?course_id=101").json()["data"].toObject();
        QCOMPARE(course["name"]["en"].toString(), QStringLiteral("Dynamics (CE 202)"));
        QCOMPARE(course["price_after_discount"].toString(), QStringLiteral("40")); // "0": no discount
        QCOMPARE(course["whatsapp_link"].toString(), QStringLiteral("https://wa.me/96566654321"));
        // Without new files the course keeps its own.
        QVERIFY(course["intro_video"].toString().endsWith(QLatin1String("/player/intro-101")));
        // The form's image field was sent as an empty string, and that must not clear the picture.
        QVERIFY(course["media"].toArray().first()["url"].toString().contains(QLatin1String("/media/")));
    }

    void aFormTheTeacherMayNotSendIsRefused_data() {
        QTest::addColumn<QJsonObject>("changes");
        // True in the rows that test a field, so that missing files cannot be the cause of their
        // refusal.
        QTest::addColumn<bool>("files");
        QTest::newRow("another teacher's course") << QJsonObject{{"course_id", "104"}} << true;
        QTest::newRow("no such course") << QJsonObject{{"course_id", "9999"}} << true;
        // 211 is changed along with 21, which leaves the institute itself as the reason to refuse.
        QTest::newRow("an institute not his")
            << QJsonObject{{"second_category_id", "21"}, {"third_category_id", "211"}} << true;
        // The form keeps institute 12, while 111 is a specialty of 11.
        QTest::newRow("a specialty of another institute")
            << QJsonObject{{"third_category_id", "111"}} << true;
        QTest::newRow("no name") << QJsonObject{{"name_en", ""}, {"name_ar", ""}} << true;
        QTest::newRow("no price") << QJsonObject{{"price", ""}} << true;
        // Nothing is changed: the same form is accepted when it comes with its files.
        QTest::newRow("a new course without its picture and intro") << QJsonObject{} << false;
    }
    // Lays the row's changes over the valid form, then expects a refusal with a message and an
    // unchanged number of courses.
    void aFormTheTeacherMayNotSendIsRefused() {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, files);
        SandboxClient client;
        QTemporaryDir uploads;
        client.api->state().uploadFolder = uploads.path();
        client.signIn(testing::teacherPhone, "teacher123");
        const int before = int(client.get("teacher/current_courses").json()["data"].toArray().size());
        QJsonObject form = courseForm();
        // insert() replaces the value of a key the form already has and adds one it lacks, such as
        // course_id.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            form.insert(it.key(), it.value());
        const sandbox::Reply reply =
            saveCourse(client, form, files ? pictureAndIntro() : QList<sandbox::FormPart>{});
        QVERIFY(!reply.json()["success"].toBool());
        QVERIFY(!reply.json()["message"].toString().isEmpty());
        QCOMPARE(client.get("teacher/current_courses").json()["data"].toArray().size(), before);
    }
};

QTEST_MAIN(SandboxCourseForm)
#include "tst_sandbox_course_form.moc"
