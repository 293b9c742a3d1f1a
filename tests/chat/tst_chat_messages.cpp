// The lecture conversation page, offscreen, against a scripted server: the days and their labels,
// the two sides and the read marks, the teacher's pins, the alignment of each script, the send
// control (nothing for an empty field, once for a double press, the text kept when the send fails),
// older pages asked for at the top only while the server holds more, and the poll.
#include "../network/network_fixture.h"

#include "Controller/chat_controller.h"
#include "binding/chat_binding.h"
#include "pages/teacher/chat/chat_messages.h"
#include "router/app_wiring.h"
#include "widgets/message_widget.h"

#include <QAbstractButton>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

using testing::ScriptedReply;
using namespace std::chrono_literals;

namespace {

// The same constants script the replies and pick out the recorded requests, so a test counts
// exactly the calls it has scripted.
const QString messagesPath = QStringLiteral("user/messages");
const QString sendPath = QStringLiteral("user/send_message");
const QString pinPath = QStringLiteral("teacher/chats/pin_message");

// Wraps data in the server's usual reply shape. With success false the message becomes "Not now",
// and the caller still chooses the HTTP status: the refused send below travels as a 200 whose body
// alone says no.
QByteArray envelope(const QJsonValue& data, bool success = true) {
    return QJsonDocument(
               QJsonObject{{"success", success}, {"message", success ? "" : "Not now"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// One message as the server would list it. The defaults describe an own, unread, unpinned message
// from a past day, so a test sets only what it is about. Tests fill it by position, as in Row{5,
// today("10:05")}, so id and createdAt must stay the first two members.
struct Row {
    int id;
    QString createdAt = QStringLiteral("2024-03-05T18:20:00.000000Z");
    // Three states: 1 for an own message, 0 for the other side's, and empty to leave the key out
    // of the JSON altogether.
    std::optional<int> mine = 1;
    QString text = QStringLiteral("Hello");
    bool read = false;
    int pinned = 0;
};

// Turns a Row into the server's JSON. An unread message carries read_at as null, not as a missing
// key.
QJsonObject messageJson(const Row& r) {
    QJsonObject m{{"id", r.id},
                  {"message", r.text},
                  {"image", ""},
                  {"created_at", r.createdAt},
                  {"read_at", r.read ? QJsonValue("2024-03-05T19:00:00.000000Z") : QJsonValue()},
                  {"pinned", r.pinned}};
    // An empty optional must not become 0 or null here, or the "unmarked" rows would test
    // something else.
    if (r.mine)
        m.insert("my_message", *r.mine);
    return m;
}

// Builds one page of the conversation. The rows go out in the order given, and the tests give them
// newest first. The total is passed separately because it stands for what the server holds: ten
// rows with a total of 25 mean that older ones remain.
ScriptedReply pageReply(const QList<Row>& rows, int total) {
    QJsonArray list;
    for (const Row& r : rows)
        list.append(messageJson(r));
    const QJsonObject data{
        {"name", "Noura Al-Sabah"},
        {"image", ""},
        {"messages", list},
        {"total", total},
        {"lecture", QJsonObject{{"id", 408},
                                {"course_id", 103},
                                {"sub_course_id", 204},
                                {"name", QJsonObject{{"en", "Limits and continuity"}, {"ar", "النهايات"}}},
                                {"created_at", "2024-09-01T08:00:00.000000Z"},
                                {"updated_at", "2024-09-01T08:00:00.000000Z"}}}};
    return ScriptedReply::json(200, envelope(data));
}

// Counts down with both ends included: rows(30, 21) gives ten messages, 30 first and 21 last. All
// carry the default time, so only their ids tell them apart. A from below to gives an empty list.
QList<Row> rows(int from, int to) {
    QList<Row> out;
    for (int id = from; id >= to; --id)
        out.append(Row{id});
    return out;
}

// Builds a stamp on the day of the run, since the "Today" label cannot be tested with a fixed
// date: "10:05" becomes that day's date followed by T10:05:00.000000Z.
QString today(const QString& time) {
    return QDate::currentDate().toString(Qt::ISODate) + u'T' + time + QStringLiteral(":00.000000Z");
}

// Joins the scripted server to the real app wiring and offers what the tests do with the page.
// Each test makes its own, so replies and recorded requests do not mix. The language code is set
// through a free function and outlives the object, which is why both constructor and destructor
// set it.
class Fixture : public testing::NetworkFixture {
public:
    explicit Fixture(bool arabic = false) {
        signIn(QStringLiteral("S-7"));
        sessionToken = QStringLiteral("S-7");
        installAppWiring();
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        // Set for English too, not just for Arabic: the destructor leaves "ar" behind, and an
        // English test following another one would otherwise read the lecture's names in Arabic.
        models::setCurrentLanguageCode(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    }
    ~Fixture() { models::setCurrentLanguageCode(QStringLiteral("ar")); }

    // Opens the conversation as its openers do, on the page `initial` answers; the test drives
    // the poll itself.
    ChatMessages* open(bool teacher, const ScriptedReply& initial) {
        // Scripted before the page is opened, because opening it already sends the first request.
        server.on(messagesPath, initial);
        // A teacher has to say which student's conversation is meant, so the page is pushed with
        // both ids; the student's way in needs the lecture and its title only.
        if (teacher) {
            ChatMessages::Options options;
            options.lectureId = 408;
            options.studentId = 7;
            options.isTeacher = true;
            // The push is started without waiting for its result; the wait below finds out when
            // the page has become the current one.
            engine::detach(
                nullptr, engine::navigator().push<ChatMessages>(
                             [options] { return new ChatMessages(options); }, {}, bindingOf<ChatBinding>()));
        } else {
            kitPages().openLectureChat(408, QStringLiteral("Limits and continuity"));
        }
        // A null result is the caller's sign of failure: every test checks the page with QVERIFY
        // before it goes on.
        if (!QTest::qWaitFor([] { return qobject_cast<ChatMessages*>(engine::navigator().currentPage()); }))
            return nullptr;
        auto* page = qobject_cast<ChatMessages*>(engine::navigator().currentPage());
        // Stopped before the first load is awaited. A poll firing in between would add a second
        // request, and both the wait below and the request counts in the tests rely on there being
        // just one.
        page->pollTimer()->stop();
        // Waits for the request and for the end of loading together. Loading alone could read as
        // finished before the request had even gone out.
        if (!QTest::qWaitFor(
                [&] { return server.requestsTo(messagesPath).size() == 1 && !chat()->isLoading.value(); }))
            return nullptr;
        QCoreApplication::processEvents(); // the list is drawn on the next turn
        return page;
    }

    static std::shared_ptr<ChatController> chat() { return engine::registry().find<ChatController>(); }

    // The rows and day labels from the top down.
    static QList<QWidget*> topDown(ChatMessages* page) {
        QList<QWidget*> shown;
        // The search goes through all levels below the scrolled widget and returns children in
        // object order, which need not be the order on screen; hence the sort. Hidden widgets are
        // left out, so a label that exists but is not shown does not count.
        for (QWidget* w : page->conversation()->widget()->findChildren<QWidget*>())
            if ((qobject_cast<MessageWidget*>(w) || w->objectName() == u"chatDayLabel") &&
                w->isVisibleTo(page))
                shown.append(w);
        // Positions are mapped to the page first, since y values are comparable only in one common
        // coordinate system and the widgets may have different parents.
        std::sort(shown.begin(), shown.end(), [page](QWidget* a, QWidget* b) {
            return a->mapTo(page, QPoint()).y() < b->mapTo(page, QPoint()).y();
        });
        return shown;
    }
    // Collected afresh at each call, without the day labels. The tests ask again after a wait
    // instead of keeping a widget pointer across it.
    static QList<MessageWidget*> messages(ChatMessages* page) {
        QList<MessageWidget*> out;
        for (QWidget* w : topDown(page))
            if (auto* m = qobject_cast<MessageWidget*>(w))
                out.append(m);
        return out;
    }
    // Gives null while the message is not drawn, so QTRY_VERIFY(message(page, id)) serves as the
    // wait for its arrival.
    static MessageWidget* message(ChatMessages* page, int id) {
        for (MessageWidget* m : messages(page))
            if (m->property("messageId").toInt() == id)
                return m;
        return nullptr;
    }
    // Replaces the whole content at once and sends no key events; the test of the Enter key types
    // with QTest::keyClicks instead.
    static void type(ChatMessages* page, const QString& text) { page->field()->setPlainText(text); }
    static void press(ChatMessages* page) { QTest::mouseClick(page->sendButton(), Qt::LeftButton); }

    // Fails with the list of requests that the server had no script for. QVERIFY2 returns from
    // this helper only, not from the test, so the tests that use it call it as their last step.
    void checkExpected() const {
        QVERIFY2(server.unexpected().isEmpty(), qPrintable(server.unexpected().join(u'\n')));
    }
};

} // namespace

// Each slot opens the page in a fixture of its own and drives it by clicks, keys or direct calls.
// Results are read from the widgets and from the requests recorded by the server, mostly with QTRY
// macros because replies arrive through the event loop.
class TestChatMessages : public QObject {
    Q_OBJECT

private slots:
    // The days and times in the user's language: Arabic month names and "ص"/"م" in Arabic.
    void messagesAreGroupedByDay_data() {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("fourth");
        QTest::addColumn<QString>("fifth");
        QTest::addColumn<QString>("evening");
        QTest::addColumn<QString>("morning");
        // The times keep the hours of the stamps: 18:20Z is expected as 6:20 PM and 08:00Z as 8:00
        // AM.
        QTest::newRow("en") << false << "04 March 2024"
                            << "05 March 2024"
                            << "6:20 PM"
                            << "8:00 AM";
        QTest::newRow("ar") << true << "04 مارس 2024"
                            << "05 مارس 2024"
                            << "6:20 م"
                            << "8:00 ص";
    }
    void messagesAreGroupedByDay() {
        QFETCH(bool, arabic);
        QFETCH(QString, fourth);
        QFETCH(QString, fifth);
        QFETCH(QString, evening);
        QFETCH(QString, morning);
        Fixture f(arabic);
        // Five messages over three days, newest first as the server sends them, so the page has to
        // turn the order round as well as group it.
        ChatMessages* page = f.open(
            false,
            pageReply({Row{5, today("10:05")}, Row{4, today("09:00")}, Row{3, "2024-03-05T18:20:00.000000Z"},
                       Row{2, "2024-03-05T08:00:00.000000Z"}, Row{1, "2024-03-04T12:00:00.000000Z"}},
                      5));
        QVERIFY(page);
        QTRY_COMPARE(Fixture::messages(page).size(), 5);
        QStringList seen;
        // Flattens the screen into one list, ids for messages and texts for labels, so a single
        // comparison covers order, grouping and the number of labels.
        for (QWidget* w : Fixture::topDown(page)) {
            if (auto* m = qobject_cast<MessageWidget*>(w))
                seen << QString::number(m->property("messageId").toInt());
            else
                seen << qobject_cast<QLabel*>(w)->text();
        }
        const QString todayLabel = arabic ? QStringLiteral("اليوم") : QStringLiteral("Today");
        // Each label stands once, above the first message of its day: message 1 under 4 March, 2
        // and 3 under 5 March, 4 and 5 under today.
        QCOMPARE(seen, (QStringList{fourth, "1", fifth, "2", "3", todayLabel, "4", "5"}));
        QCOMPARE(Fixture::message(page, 3)->timeLabel()->text(), evening);
        QCOMPARE(Fixture::message(page, 2)->timeLabel()->text(), morning);
        // The header: the opener's title and the other side's name.
        QCOMPARE(page->titleLabel()->accessibleName(), QStringLiteral("Limits and continuity"));
        QCOMPARE(page->nameLabel()->accessibleName(), QStringLiteral("Noura Al-Sabah"));
        f.checkExpected();
    }

    void ownMessagesStandAtTheEndSide_data() {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<std::optional<int>>("myMessage");
        QTest::addColumn<bool>("mine");
        for (const bool arabic : {false, true}) {
            const char* language = arabic ? "ar" : "en";
            QTest::addRow("%s, own", language) << arabic << std::optional<int>(1) << true;
            QTest::addRow("%s, other side", language) << arabic << std::optional<int>(0) << false;
            // The key is missing from this message, and the page is expected to treat it like a 1.
            QTest::addRow("%s, unmarked counts as own", language) << arabic << std::optional<int>() << true;
        }
    }
    void ownMessagesStandAtTheEndSide() {
        QFETCH(bool, arabic);
        QFETCH(std::optional<int>, myMessage);
        QFETCH(bool, mine);
        Fixture f(arabic);
        Row row{1};
        row.mine = myMessage;
        ChatMessages* page = f.open(false, pageReply({row}, 1));
        QVERIFY(page);
        QTRY_VERIFY(Fixture::message(page, 1));
        MessageWidget* shown = Fixture::message(page, 1);
        QCOMPARE(shown->isMine(), mine);
        // The bubble's middle, in the coordinates of its full-width row, so comparing it with half
        // the row's width tells the side.
        const int centre = shown->bubble()->mapTo(shown, shown->bubble()->rect().center()).x();
        // The end side is the right in English and the left in Arabic.
        QCOMPARE(centre > shown->width() / 2, mine != arabic);
        QCOMPARE(shown->readMark() != nullptr, mine);
    }

    void ownMessagesCarryTheirReadMark() {
        Fixture f;
        Row unread{3};
        Row read{2};
        read.read = true;
        Row other{1};
        other.mine = 0;
        // Marked as read on purpose: a read_at on the other side's message must still not give it
        // a mark.
        other.read = true;
        ChatMessages* page = f.open(false, pageReply({unread, read, other}, 3));
        QVERIFY(page);
        QTRY_COMPARE(Fixture::messages(page).size(), 3);
        QCOMPARE(Fixture::message(page, 3)->readMark()->property("read").toBool(), false);
        QCOMPARE(Fixture::message(page, 3)->readMark()->accessibleName(), QStringLiteral("Sent"));
        QCOMPARE(Fixture::message(page, 2)->readMark()->property("read").toBool(), true);
        QCOMPARE(Fixture::message(page, 2)->readMark()->accessibleName(), QStringLiteral("Read"));
        QVERIFY(!Fixture::message(page, 1)->readMark());
    }

    void onlyTheTeacherPins_data() {
        QTest::addColumn<bool>("teacher");
        QTest::newRow("student") << false;
        QTest::newRow("teacher") << true;
    }
    void onlyTheTeacherPins() {
        QFETCH(bool, teacher);
        Fixture f;
        Row own{2};
        // Pinned already, so the teacher's page has one checked and one unchecked button to show,
        // and the student's page is tested with a pin present and still no button.
        own.pinned = 1;
        Row other{1};
        other.mine = 0;
        ChatMessages* page = f.open(teacher, pageReply({own, other}, 2));
        QVERIFY(page);
        QTRY_COMPARE(Fixture::messages(page).size(), 2);
        if (!teacher) {
            QVERIFY(page->findChildren<PinButton*>().isEmpty());
            return;
        }
        // Beside the bubble, on the side towards the middle.
        for (const int id : {1, 2}) {
            MessageWidget* m = Fixture::message(page, id);
            QVERIFY(m->pinButton());
            // The page is in English, so an own bubble stands at the right and its pin to the left
            // of it; for the other side's bubble it is the reverse.
            const bool leftOfBubble =
                m->pinButton()->geometry().center().x() < m->bubble()->geometry().center().x();
            QCOMPARE(leftOfBubble, m->isMine());
        }
        QVERIFY(Fixture::message(page, 2)->pinButton()->isChecked());
        QVERIFY(!Fixture::message(page, 1)->pinButton()->isChecked());

        // This one script answers both clicks below. It names only the id, so the reply does not
        // say whether the message is now pinned.
        f.server.on(pinPath, ScriptedReply::json(200, envelope(QJsonObject{{"id", 1}})));
        // The first click pins and the second unpins the same message.
        for (const bool pinned : {true, false}) {
            QTest::mouseClick(Fixture::message(page, 1)->pinButton(), Qt::LeftButton);
            QTRY_VERIFY(Fixture::message(page, 1) &&
                        Fixture::message(page, 1)->pinButton()->isChecked() == pinned);
            // A disabled button takes no click, so the next round has to wait until this one's
            // request is over.
            QTRY_VERIFY(Fixture::message(page, 1)->pinButton()->isEnabled());
        }
        const QList<testing::RecordedRequest> sent = f.server.requestsTo(pinPath);
        QCOMPARE(sent.size(), 2);
        // Both requests have the same body: the wanted state is not sent, and each request asks
        // for a flip.
        for (const testing::RecordedRequest& r : sent)
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), (QJsonObject{{"message_id", 1}}));
        f.checkExpected();
    }

    void eachScriptIsAlignedItsOwnWay_data() {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fromTheRight");
        for (const bool arabic : {false, true}) {
            const char* language = arabic ? "ar" : "en";
            // The expected side depends on the text alone and is the same on both pages.
            QTest::addRow("%s page, Arabic text", language) << arabic << QStringLiteral("شكراً أستاذ") << true;
            QTest::addRow("%s page, Latin text", language) << arabic << QStringLiteral("Thank you") << false;
        }
    }
    void eachScriptIsAlignedItsOwnWay() {
        QFETCH(bool, arabic);
        QFETCH(QString, text);
        QFETCH(bool, fromTheRight);
        Fixture f(arabic);
        Row row{1};
        row.text = text;
        ChatMessages* page = f.open(false, pageReply({row}, 1));
        QVERIFY(page);
        QTRY_VERIFY(Fixture::message(page, 1));
        const Qt::Alignment alignment = Fixture::message(page, 1)->textLabel()->alignment();
        // Without AlignAbsolute Qt swaps left and right in a right-to-left layout. The flag is
        // checked first because only then does AlignRight mean the right-hand side on both pages.
        QVERIFY(alignment & Qt::AlignAbsolute);
        QCOMPARE(bool(alignment & Qt::AlignRight), fromTheRight);
    }

    void theFieldSendsWhatIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty: nothing") << "";
        QTest::newRow("blanks are sent as they are") << "   ";
        QTest::newRow("a line break stays") << "Line one\nline two";
    }
    void theFieldSendsWhatIsTyped() {
        QFETCH(QString, typed);
        Fixture f;
        ChatMessages* page = f.open(false, pageReply({}, 0));
        QVERIFY(page);
        // Answers with the trimmed text, while the check below wants the typed one in the request.
        // For "   " the reply therefore holds an empty message, and its row 9 must appear all the
        // same.
        f.server.on(sendPath, ScriptedReply::json(200, envelope(QJsonObject{{"id", 9},
                                                                            {"created_at", today("10:00")},
                                                                            {"message", typed.trimmed()}})));
        Fixture::type(page, typed);
        Fixture::press(page);
        if (typed.isEmpty()) {
            // A send raises its flag before it waits for anything.
            QVERIFY(!Fixture::chat()->bindableSending().value());
            // One more turn of the event loop, so that a request put off until then would be
            // counted too.
            QCoreApplication::processEvents();
            QCOMPARE(f.server.requestsTo(sendPath).size(), 0);
            return;
        }
        QTRY_COMPARE(f.server.requestsTo(sendPath).size(), 1);
        // Compared with the typed text character for character: the page neither trims blanks nor
        // touches the line break.
        QCOMPARE(
            QJsonDocument::fromJson(f.server.requestsTo(sendPath).first().body).object().value("message"),
            QJsonValue(typed));
        QTRY_VERIFY(Fixture::message(page, 9));
        // Emptied after the send has succeeded; the failing case further down expects the
        // opposite.
        QCOMPARE(page->field()->toPlainText(), QString());
    }

    // Enter sends what is typed; Shift+Enter breaks the line, which goes with the message.
    void enterSendsShiftEnterBreaksTheLine() {
        Fixture f;
        ChatMessages* page = f.open(false, pageReply({}, 0));
        QVERIFY(page);
        f.server.on(sendPath,
                    ScriptedReply::json(200, envelope(QJsonObject{{"id", 9},
                                                                  {"created_at", today("10:00")},
                                                                  {"message", "Line one\nline two"}})));
        QTextEdit* field = page->field();
        // Focus goes to the field before typing, as it would for a user at the keyboard.
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Line one"));
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(field, QStringLiteral("line two"));
        // Checked before the plain Enter, since otherwise a message sent by Shift+Enter would be
        // taken for the right one.
        QCOMPARE(f.server.requestsTo(sendPath).size(), 0);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(f.server.requestsTo(sendPath).size(), 1);
        // The break made with Shift+Enter has to arrive as a plain \n within a single message.
        QCOMPARE(
            QJsonDocument::fromJson(f.server.requestsTo(sendPath).first().body).object().value("message"),
            QJsonValue(QStringLiteral("Line one\nline two")));
        QTRY_VERIFY(Fixture::message(page, 9));
        QCOMPARE(field->toPlainText(), QString());
        QTest::keyClick(field, Qt::Key_Enter); // the keypad's, on an empty field: nothing
        QCoreApplication::processEvents();
        QCOMPARE(f.server.requestsTo(sendPath).size(), 1);
        QCOMPARE(field->toPlainText(), QString());
    }

    void aDoublePressSendsOnce() {
        Fixture f;
        ChatMessages* page = f.open(false, pageReply({Row{1}}, 1));
        QVERIFY(page);
        // The delay keeps the first send open while the second press and the direct call are
        // tried. With an instant reply they could count as sends of their own.
        f.server.on(sendPath, ScriptedReply::json(200, envelope(QJsonObject{{"id", 2},
                                                                            {"created_at", today("10:00")},
                                                                            {"message", "Hello"}}))
                                  .delayedBy(400ms));
        Fixture::type(page, QStringLiteral("Hello"));
        Fixture::press(page);
        QTRY_VERIFY(!page->sendButton()->isEnabled()); // busy while its request runs
        Fixture::press(page);
        page->sendTyped(); // the key, say, while the button cannot be pressed
        QTRY_VERIFY(Fixture::message(page, 2));
        QTRY_VERIFY(page->sendButton()->isEnabled());
        // Counted only after the reply has come and the button is free again, so a send queued
        // behind the first would show up here.
        QCOMPARE(f.server.requestsTo(sendPath).size(), 1);
        QCOMPARE(page->field()->toPlainText(), QString());
        QCOMPARE(Fixture::messages(page).last()->property("messageId").toInt(), 2); // at the bottom
        f.checkExpected();
    }

    void aFailedSendKeepsTheText_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("refused") << "refused";
        QTest::newRow("connection lost") << "dropped";
    }
    void aFailedSendKeepsTheText() {
        QFETCH(QString, ending);
        Fixture f;
        ChatMessages* page = f.open(false, pageReply({Row{1}}, 1));
        QVERIFY(page);
        // Two ways to fail: a reply that arrives and says no, and a connection that ends without
        // one. Two drops are scripted so that a second attempt, if one is made, ends in the same
        // way.
        if (ending == u"refused")
            f.server.on(sendPath, ScriptedReply::json(200, envelope(QJsonObject{}, false)));
        else
            f.server.on(sendPath, QList<ScriptedReply>{ScriptedReply::dropped(), ScriptedReply::dropped()});
        Fixture::type(page, QStringLiteral("Will the midterm cover limits?"));
        Fixture::press(page);
        // First the request, then the button: an enabled button means that the send is over only
        // once it is known to have begun. The number of attempts is left open.
        QTRY_VERIFY(!f.server.requestsTo(sendPath).isEmpty());
        QTRY_VERIFY(page->sendButton()->isEnabled());
        QCOMPARE(page->field()->toPlainText(), QStringLiteral("Will the midterm cover limits?"));
        // Just the message from the first load: the failed one must not stay in the conversation.
        QCOMPARE(Fixture::messages(page).size(), 1);
    }

    void theTopAsksForOlderPagesOnlyWhileTheServerHoldsMore_data() {
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("offsets"); // asked for after two reports at the top
        // Offsets count pages, not messages. With 10 and then 20 messages shown out of 25, both
        // reports ask for more; with 10 out of 10 neither does.
        QTest::newRow("student, more on the server") << false << 25 << QList<int>{0, 1, 2};
        QTest::newRow("teacher, more on the server") << true << 25 << QList<int>{0, 1, 2};
        QTest::newRow("all in the first reply") << false << 10 << QList<int>{0};
    }
    void theTopAsksForOlderPagesOnlyWhileTheServerHoldsMore() {
        QFETCH(bool, teacher);
        QFETCH(int, total);
        QFETCH(QList<int>, offsets);
        Fixture f;
        ChatMessages* page = f.open(teacher, pageReply(rows(30, 21), total));
        QVERIFY(page);
        QTRY_COMPARE(Fixture::messages(page).size(), 10);
        QScrollBar* bar = page->conversation()->verticalScrollBar();
        // Replaces the first script with the two older pages, handed out in turn.
        f.server.on(messagesPath,
                    QList<ScriptedReply>{pageReply(rows(20, 11), total), pageReply(rows(10, 1), total)});
        for (int report = 0; report < 2; ++report) {
            // Taken before the scroll, so that the wait below looks for a new request and is not
            // satisfied by earlier ones.
            const qsizetype asked = f.server.requestsTo(messagesPath).size();
            // triggerAction emits its signal even if the bar already stands at its minimum, where
            // setting the value again would emit nothing.
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            // The list grows to 20 and then to 30 messages. Loading must be over too before the
            // next report. With everything already shown there is nothing to wait for, and the
            // offsets below prove that no request was made.
            if (total > 10)
                QTRY_VERIFY(f.server.requestsTo(messagesPath).size() > asked &&
                            Fixture::messages(page).size() == 10 * (report + 2) &&
                            !Fixture::chat()->isLoading.value());
            QCoreApplication::processEvents();
        }
        // Holds the first load as well, which is why each expected list begins with 0.
        QList<int> asked;
        for (const testing::RecordedRequest& r : f.server.requestsTo(messagesPath))
            asked.append(r.queryValue("offset").toInt());
        QCOMPARE(asked, offsets);
        // The older messages came in above the ones shown.
        if (total > 10)
            QCOMPARE(Fixture::messages(page).first()->property("messageId").toInt(), 1);
        f.checkExpected();
    }

    void thePollBringsANewMessageToTheBottom() {
        Fixture f;
        ChatMessages* page = f.open(false, pageReply(rows(3, 1), 3));
        QVERIFY(page);
        // A QPointer turns null when the timer is destroyed, so it can be looked at after the page
        // has gone.
        QPointer<QTimer> timer = page->pollTimer();
        Row incoming{4};
        incoming.mine = 0;
        // Three of the four messages are on screen already. The count of 4 below shows that they
        // are matched and not added a second time.
        f.server.on(messagesPath, pageReply({incoming, Row{3}, Row{2}, Row{1}}, 4));
        // Called directly, since opening the page in the fixture stopped the timer.
        page->poll();
        QTRY_COMPARE(Fixture::messages(page).size(), 4);
        QCOMPARE(Fixture::messages(page).last()->property("messageId").toInt(), 4);
        // The poll asks for the newest page again, whatever has been loaded before.
        QCOMPARE(f.server.requestsTo(messagesPath).last().queryValue("offset"), QStringLiteral("0"));
        // The timer goes with the page.
        timer->start();
        engine::navigator().back();
        QTRY_VERIFY(timer.isNull());
        f.checkExpected();
    }
};

// Creates a full QApplication, which the widgets need.
QTEST_MAIN(TestChatMessages)
#include "tst_chat_messages.moc"
