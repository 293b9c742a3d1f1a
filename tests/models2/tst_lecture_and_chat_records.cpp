/*
 * Reads stored JSON replies into lecture, comment, chat and notification records, writes some of
 * them back, and pins both directions. The slots named for full reads check chosen values, key
 * order and key counts against fixture files, then repeat the reading with nearly empty objects to
 * show what an absent key becomes. Two table-driven slots share readers(), which picks the parser
 * by file name: one alters a single spot in a good reply and compares the path at which reading
 * stops, the other feeds values that are not objects. Fixture files, rows and the reader map are
 * tied together by those file names.
 */
#include "record_fixture.h"

#include "models/chat.h"
#include "models/comment_model.h"
#include "models/lecture_details.h"
#include "models/notification.h"
#include "models/teacherModels/all_chat.h"
#include "models/teacherModels/lecture_details_teacher.h"

#include <QTest>

using fixture::JsonValue;
using namespace models;

namespace {

// Each entry throws its parsed record away, because the tables care just about whether reading
// fails. A file name used in a row must be a key here: operator[] on a const QMap returns a
// default value for an unknown key, and calling that empty std::function throws
// std::bad_function_call.
const QMap<QString, std::function<void(const JsonValue&)>>& readers() {
    static const QMap<QString, std::function<void(const JsonValue&)>> map{
        {"lecture_details.json",
         [](const JsonValue& v) { lecture_details::LectureDetailsModel::fromJson(v); }},
        {"lecture_details_teacher.json",
         [](const JsonValue& v) { lecture_details_teacher::LectureDetailsTeacher::fromJson(v); }},
        {"chat.json", [](const JsonValue& v) { chat::Chat::fromJson(v); }},
        {"all_chat.json", [](const JsonValue& v) { all_chat::AllChat::fromJson(v); }},
        {"notifications.json", [](const JsonValue& v) { notification::Notification::fromJson(v); }},
    };
    return map;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a partner of the same
// name ending in _data runs once for each row the partner adds.
class TestLectureAndChatRecords : public QObject {
    Q_OBJECT

private slots:
    void lectureReadsInFull() {
        const auto m = lecture_details::LectureDetailsModel::fromJson(fixture::data("lecture_details.json"));
        QCOMPARE(m.cartCount, 2);
        QCOMPARE(m.lecture.name.en, "Linear equations");
        QCOMPARE(m.lecture.isFavorite, 0);
        // Missing, one marker reads as 0 and the other stays empty.
        const auto bare = lecture_details::Lecture::fromJson(fixture::parse("{}"));
        // The two markers differ in type of absence: isFavorite falls back to a plain 0, while
        // inCart stays unset, so a caller can still tell "not sent" from 0.
        QCOMPARE(bare.isFavorite, 0);
        QVERIFY(!bare.inCart);
        // The full reply yields 0 here, which must not be confused with the unset value just
        // above. Testing inCart with ! asks whether a value is present, not whether it is zero.
        QCOMPARE(m.lecture.inCart, 0);
        // QCOMPARE returns from the slot on a mismatch, so checking the size first keeps the
        // indexing below within the list.
        QCOMPARE(m.videos.size(), 2);
        const auto& v = m.videos[0];
        QCOMPARE(v.currentDuration, "125");
        QCOMPARE(v.is_compressed, 1);
        QCOMPARE(v.watchPercentage, 50);
        QCOMPARE(v.files->size(), 2);
        QCOMPARE(v.files->at(1).rendition, "360p");
        QCOMPARE(v.qrUrl, "https://cdn.example.com/qr/7001.svg");
        // The second video holds the four-letter text "null" as its current duration but an empty
        // string as its duration. Code that tests just for emptiness would show the first one as
        // if it were a real value.
        QCOMPARE(m.videos[1].currentDuration, "null");
        QCOMPARE(m.videos[1].duration, "");
        QVERIFY(!m.videos[1].files);
        QCOMPARE(m.notes[0].description.en, "Lesson summary");
        QCOMPARE(m.quizzes[0].mark, 40.0);
        QCOMPARE(m.others[0].ext, "docx");
        // Comes before the next line because comment may be absent, and reading through an empty
        // one would be undefined.
        QVERIFY(m.comment);
        QCOMPARE(m.comment->message, "Very clear, thank you");

        const JsonValue out = m.toJson();
        // The comparison is between ordered lists, so moving a key in the writer fails here even
        // if the content stays the same.
        QCOMPARE(fixture::keys(out),
                 QStringList({"cart_count", "lecture", "videos", "notes", "quizzes", "others", "comment"}));
        // Five leading keys are enough to pin how the order starts; keys further back can change
        // without touching this check.
        QCOMPARE(fixture::keys(*out.member(u"lecture")).mid(0, 5),
                 QStringList({"id", "for_sale", "is_locked", "is_blocked", "is_purchased"}));
        // Index 1 is chosen on purpose: it is the video whose files are absent, so the checks
        // below cover the writer's handling of that case.
        const JsonValue video = out.member(u"videos")->array()[1];
        QCOMPARE(fixture::keys(video).mid(0, 4),
                 QStringList({"id", "is_compressed", "current_duration", "name"}));
        // The count complements the four names above: a key dropped from or added to the rest of
        // the object changes 28 and fails here.
        QCOMPARE(fixture::keys(video).size(), 28);
        // A video without renditions writes an empty list, not null.
        QVERIFY(video.member(u"files")->isArray());
        QVERIFY(video.member(u"files")->array().isEmpty());
    }

    // A video made in code differs from a parsed one: its durations are truly unset, whereas the
    // second parsed video in the test above carries the text "null" or an empty string.
    void videoBuiltFromALinkHoldsOnlyTheLink() {
        lecture_details::Video v(QStringLiteral("https://player.vimeo.com/video/1"));
        QCOMPARE(v.url, "https://player.vimeo.com/video/1");
        QVERIFY(!v.duration);
        QVERIFY(!v.currentDuration);
        // The constructor takes just the link, so the thumbnail is assigned afterwards and must
        // still reach the written form.
        v.thumbnail = QStringLiteral("https://i.vimeocdn.com/video/1.jpg");
        QCOMPARE(v.toJson().member(u"thumbnail")->text(), "https://i.vimeocdn.com/video/1.jpg");
        // An unset duration keeps its key and is written as null. Leaving the key out would be a
        // different format.
        QVERIFY(v.toJson().member(u"duration")->isNull());
    }

    // The reply is a list of pages and each page is itself a list of comments, with no enclosing
    // record. The outer level is therefore walked by hand and readList handles one page at a time,
    // which keeps the page borders: read[0][1] is the second comment of the first page.
    void commentPagesReadAsListsOfComments() {
        const JsonValue pages = fixture::data("comments.json");
        QList<QList<comment_model::CommentModel>> read;
        for (const JsonValue& page : pages.array())
            read.append(readList<comment_model::CommentModel>(page, "CommentModel"));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0][1].message, "Could you upload the notes?");
        QVERIFY(!read[0][1].image);
        QCOMPARE(fixture::keys(read[1][0].toJson()), QStringList({"id", "message", "image", "date"}));
    }

    // This reader tolerates absent lists, unlike LectureDetailsModel, which fails when videos or
    // quizzes are gone. The writer mirrors that by leaving the key of an unset list out.
    void teacherLectureLeavesMissingListsEmpty() {
        const auto d = lecture_details_teacher::LectureDetailsTeacher::fromJson(
            fixture::data("lecture_details_teacher.json"));
        QCOMPARE(d.notificationCount, 4);
        QCOMPARE(d.lectures->subscribersCount, 37);
        QCOMPARE(d.videos->size(), 1);
        QCOMPARE(d.videos->at(0).currentDuration, "125");
        QVERIFY(!d.others);
        // "others" does not appear because the list was unset; the four lists or records that were
        // read follow the count.
        QCOMPARE(fixture::keys(d.toJson()),
                 QStringList({"notification_count", "lectures", "videos", "notes", "quizzes"}));

        const auto bare =
            lecture_details_teacher::LectureDetailsTeacher::fromJson(fixture::parse("{\"videos\": []}"));
        // An empty list and an absent one are kept apart. Given {"videos": []}, videos is present
        // with no elements, so its key is written again, while lectures, notes and quizzes vanish
        // from the output.
        QVERIFY(bare.videos && bare.videos->isEmpty());
        QVERIFY(!bare.lectures);
        QCOMPARE(fixture::keys(bare.toJson()), QStringList({"notification_count", "videos"}));
    }

    void chatReadsInFull() {
        const auto c = chat::Chat::fromJson(fixture::data("chat.json"));
        QCOMPARE(c.name, "Huda Salem");
        QCOMPARE(c.total, 14);
        QCOMPARE(c.messages->size(), 2);
        QCOMPARE(c.messages->at(1).pinned, 1);
        QVERIFY(!c.messages->at(1).readAt);
        // Custom fields are kept as raw JSON values, so one list can mix a text and a number.
        QCOMPARE(c.lecture.customFields, QList<JsonValue>({JsonValue("room 4"), JsonValue(2)}));
        // The time is expected in UTC, and the writer adds milliseconds and a Z, so 08:30 comes
        // back as 08:30:00.000Z further down.
        QCOMPARE(c.lecture.createdAt, QDateTime(QDate(2026, 1, 10), QTime(8, 30), Qt::UTC));
        QVERIFY(!c.lecture.parentId);
        const JsonValue out = c.toJson();
        QCOMPARE(fixture::keys(out), QStringList({"name", "image", "messages", "total", "lecture"}));
        QCOMPARE(out.member(u"lecture")->member(u"created_at")->text(), "2026-01-10T08:30:00.000Z");

        // A page without a lecture holds one whose fields are all empty.
        const auto bare = chat::Chat::fromJson(fixture::parse("{}"));
        QCOMPARE(bare.name, "");
        QVERIFY(!bare.messages);
        QVERIFY(!bare.lecture.id && !bare.lecture.createdAt && bare.lecture.customFields.isEmpty());
        // The messages key disappears when the list is unset, but the lecture is written even when
        // the reply had none, with an empty list for custom_fields and null for created_at.
        QCOMPARE(fixture::keys(bare.toJson()), QStringList({"name", "image", "total", "lecture"}));
        QVERIFY(bare.toJson().member(u"lecture")->member(u"custom_fields")->isArray());
        QVERIFY(bare.toJson().member(u"lecture")->member(u"created_at")->isNull());

        // A message the user just sent, built by the chat controller.
        messages::Messages sent{.id = 9, .message = QStringLiteral("Thanks"), .myMessage = 1};
        // Fields not named in the initializer stay unset and are written as null, but the message
        // text is an exception: a default record writes it as an empty string.
        QVERIFY(sent.toJson().member(u"pinned")->isNull());
        QCOMPARE(messages::Messages{}.toJson().member(u"message")->text(), "");
    }

    // Reply and record differ in depth. The reply has the lecture's fields directly under
    // "lecture", as the table row that removes lecture.updated_at shows, while the record wraps
    // them once more and the writer follows the record. The id 901 is therefore found at
    // lecture.lecture.id, and the written form is not the shape the reader takes.
    void teacherConversationsWriteTheLectureOneLevelDeeper() {
        const auto a = all_chat::AllChat::fromJson(fixture::data("all_chat.json"));
        QCOMPARE(a.messages[0].studentFirstName, "Omar");
        // Here an empty string stands for no reading time, whereas the chat record's readAt is
        // unset in that case.
        QCOMPARE(a.messages[0].readAt, "");
        QCOMPARE(a.messages[0].messageCount, 3);
        QCOMPARE(a.lecture.lecture.id, 901);
        const JsonValue out = a.toJson();
        QCOMPARE(fixture::keys(out), QStringList({"messages", "lecture"}));
        QCOMPARE(out.member(u"lecture")->member(u"lecture")->member(u"id")->toInteger(), 901);
        QCOMPARE(fixture::keys(out.member(u"messages")->array()[0]).size(), 13);
    }

    // The field is called newItems because new is a reserved word in C++; the JSON key stays
    // "new". Each group can be absent on its own: with {"new": []} the first is present but empty,
    // the second is unset, and just the first is written back.
    void notificationHistoryKeepsItsTwoGroups() {
        const auto n = notification::Notification::fromJson(fixture::data("notifications.json"));
        QCOMPARE(n.newItems->size(), 1);
        QCOMPARE(n.recent->at(0).from, "Vask");
        const auto onlyNew = notification::Notification::fromJson(fixture::parse("{\"new\": []}"));
        QVERIFY(onlyNew.newItems && onlyNew.newItems->isEmpty());
        QVERIFY(!onlyNew.recent);
        QCOMPARE(fixture::keys(onlyNew.toJson()), QStringList({"new"}));
    }

    // A change has three forms: an empty text leaves the reply as it is, "-path" removes the value
    // at that path, and "path=json" puts the given JSON there. Indexes count from 0. The last
    // column is the path where reading must stop, starting with the record's name, or empty if the
    // edited reply must still read.
    void editedRepliesReadOrFailWhereExpected_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("failsAt");

        QTest::newRow("lecture reads") << "lecture_details.json"
                                       << ""
                                       << "";
        QTest::newRow("lecture without comment") << "lecture_details.json"
                                                 << "-comment"
                                                 << "";
        // A null comment is treated like an absent one, so both rows expect success.
        QTest::newRow("lecture with null comment") << "lecture_details.json"
                                                   << "comment=null"
                                                   << "";
        QTest::newRow("lecture without videos") << "lecture_details.json"
                                                << "-videos"
                                                << "LectureDetailsModel.videos";
        QTest::newRow("lecture without quizzes") << "lecture_details.json"
                                                 << "-quizzes"
                                                 << "LectureDetailsModel.quizzes";
        QTest::newRow("lecture without lecture") << "lecture_details.json"
                                                 << "-lecture"
                                                 << "LectureDetailsModel.lecture";
        // The same field reads as 50 when it is sent as a whole number. Written as 50.0 it is
        // refused, so the reader goes by the kind of number and not by its value.
        QTest::newRow("real watch percentage") << "lecture_details.json"
                                               << "videos[0].watch_percentage=50.0"
                                               << "LectureDetailsModel.videos[0].watch_percentage";
        QTest::newRow("rendition without link") << "lecture_details.json"
                                                << "-videos[0].files[1].link"
                                                << "LectureDetailsModel.videos[0].files[1].link";
        // Together with the next row this fixes the label as text: neither null nor the number 720
        // is converted.
        QTest::newRow("rendition label null") << "lecture_details.json"
                                              << "videos[0].files[0].rendition=null"
                                              << "LectureDetailsModel.videos[0].files[0].rendition";
        QTest::newRow("rendition label a number") << "lecture_details.json"
                                                  << "videos[0].files[0].rendition=720"
                                                  << "LectureDetailsModel.videos[0].files[0].rendition";
        // The lecture inside this reply insists on a number for parent_id. The lecture inside a
        // chat accepts the same text, as a later row shows.
        QTest::newRow("lecture parent a text") << "lecture_details.json"
                                               << "lecture.parent_id=\"3\""
                                               << "LectureDetailsModel.lecture.parent_id";
        QTest::newRow("quiz without mark") << "lecture_details.json"
                                           << "-quizzes[0].mark"
                                           << "LectureDetailsModel.quizzes[0].mark";
        // When an element has the wrong kind altogether, the path ends at the element itself and
        // names no field within it.
        QTest::newRow("note element a list") << "lecture_details.json"
                                             << "notes[0]=[]"
                                             << "LectureDetailsModel.notes[0]";

        QTest::newRow("teacher lecture without lectures") << "lecture_details_teacher.json"
                                                          << "-lectures"
                                                          << "";
        QTest::newRow("teacher lecture note not an object") << "lecture_details_teacher.json"
                                                            << "notes=[1]"
                                                            << "LectureDetailsTeacher.notes[0]";
        // Leaving the list out is allowed for this record, but sending something other than a list
        // is still an error.
        QTest::newRow("teacher lecture videos an object") << "lecture_details_teacher.json"
                                                          << "videos={}"
                                                          << "LectureDetailsTeacher.videos";

        QTest::newRow("chat reads") << "chat.json"
                                    << ""
                                    << "";
        // A chat may come without a lecture, yet a lecture that is present must be complete
        // enough: dropping created_at from it fails.
        QTest::newRow("chat lecture without created_at") << "chat.json"
                                                         << "-lecture.created_at"
                                                         << "Chat.lecture.created_at";
        QTest::newRow("chat lecture updated_at no date") << "chat.json"
                                                         << "lecture.updated_at=\"soon\""
                                                         << "Chat.lecture.updated_at";
        QTest::newRow("chat lecture parent a text") << "chat.json"
                                                    << "lecture.parent_id=\"3\""
                                                    << "";
        // The elements may be of mixed kinds, but the container itself must be a list.
        QTest::newRow("chat custom fields an object") << "chat.json"
                                                      << "lecture.custom_fields={}"
                                                      << "Chat.lecture.custom_fields";
        QTest::newRow("chat message id a text") << "chat.json"
                                                << "messages[1].id=\"2\""
                                                << "Chat.messages[1].id";

        QTest::newRow("conversations read") << "all_chat.json"
                                            << ""
                                            << "";
        // Nullability is decided field by field: a null message reads, while a null student_image
        // in the next row does not.
        QTest::newRow("conversation with null message") << "all_chat.json"
                                                        << "messages[0].message=null"
                                                        << "";
        QTest::newRow("conversation with null student_image") << "all_chat.json"
                                                              << "messages[0].student_image=null"
                                                              << "AllChat.messages[0].student_image";
        QTest::newRow("conversation without message_count") << "all_chat.json"
                                                            << "-messages[0].message_count"
                                                            << "AllChat.messages[0].message_count";
        // The teacher's list requires its lecture, in contrast to the chat record, which fills in
        // an empty one.
        QTest::newRow("conversations without lecture") << "all_chat.json"
                                                       << "-lecture"
                                                       << "AllChat.lecture";
        QTest::newRow("conversations lecture without dates") << "all_chat.json"
                                                             << "-lecture.updated_at"
                                                             << "AllChat.lecture.updated_at";
        QTest::newRow("conversations without messages") << "all_chat.json"
                                                        << "-messages"
                                                        << "AllChat.messages";

        QTest::newRow("history with a numeric message") << "notifications.json"
                                                        << "recent[1].message=5"
                                                        << "Notification.recent[1].message";
    }
    // failure() runs the reader and hands back the path at which it stopped, or an empty text when
    // it finished. One comparison thus covers both the rows that must read and those that must
    // fail.
    void editedRepliesReadOrFailWhereExpected() {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QString, failsAt);
        const JsonValue reply = fixture::edited(fixture::data(file), change);
        QCOMPARE(fixture::failure([&] { readers()[file](reply); }), failsAt);
    }

    // Rows are generated from the reader map, so a new entry there gets both checks without
    // further work. Five readers give ten rows, named for example "chat.json null" and "chat.json
    // list".
    void onlyAnObjectIsARecord_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("json");
        for (const QString& file : readers().keys()) {
            QTest::addRow("%s null", qPrintable(file)) << file << QByteArray("null");
            QTest::addRow("%s list", qPrintable(file)) << file << QByteArray("[{}]");
        }
    }
    void onlyAnObjectIsARecord() {
        QFETCH(QString, file);
        QFETCH(QByteArray, json);
        // Any reported failure is enough; the path is not compared. The text [{}] makes sure a
        // list holding one object is not quietly unwrapped into a record.
        QVERIFY(!fixture::failure([&] { readers()[file](fixture::parse(json)); }).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLectureAndChatRecords)
#include "tst_lecture_and_chat_records.moc"
