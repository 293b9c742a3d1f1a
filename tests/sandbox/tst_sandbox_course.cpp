// The sandbox's course, term and lecture pages: each purchase state a course page shows, the links
// of bought videos only, and the watch report's reply.
#include "sandbox_client.h"

using testing::SandboxClient;

// Each test, and each data row, makes its own SandboxClient and then either signs in or becomes a
// guest before it asks for a page.
class SandboxCourse : public QObject {
    Q_OBJECT

private slots:
    void coursePageStates_data() {
        QTest::addColumn<bool>("signedIn");
        // Each item is a type and an id joined by a colon; the test splits it and posts it to the
        // cart before it opens the page.
        QTest::addColumn<QStringList>("inCart"); // "Course:101" added first
        QTest::addColumn<int>("course");
        QTest::addColumn<int>("purchased");
        QTest::addColumn<int>("cartFlag");
        QTest::addColumn<int>("locked");
        // The price is compared as text, so its three decimals matter: "45" would not match
        // "45.000".
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("terms");
        QTest::addColumn<int>("services"); // the attendance offer counts
        QTest::addColumn<bool>("whatsapp");
        QTest::addColumn<bool>("intro");
        QTest::newRow("paid, with add-ons and attendance")
            << false << QStringList{} << 101 << 0 << 0 << 0 << "45.000" << 2 << 2 << false << true;
        QTest::newRow("in the cart") << false << QStringList{"Course:102"} << 102 << 0 << 1 << 0 << "40.000"
                                     << 1 << 0 << false << false;
        // The only row that signs in, since the purchase belongs to the student's account and a
        // guest would not have it.
        QTest::newRow("bought, with its WhatsApp link and intro")
            << true << QStringList{} << 103 << 1 << 0 << 0 << "30.000" << 1 << 0 << true << true;
        QTest::newRow("locked") << false << QStringList{} << 105 << 0 << 0 << 1 << "50.000" << 1 << 0 << false
                                << false;
        QTest::newRow("without terms")
            << false << QStringList{} << 108 << 0 << 0 << 0 << "20.000" << 0 << 0 << false << false;
        QTest::newRow("free") << false << QStringList{} << 109 << 0 << 0 << 0 << "0.000" << 1 << 0 << false
                              << false;
    }
    void coursePageStates() {
        QFETCH(bool, signedIn);
        QFETCH(QStringList, inCart);
        QFETCH(int, course);
        QFETCH(int, purchased);
        QFETCH(int, cartFlag);
        QFETCH(int, locked);
        QFETCH(QString, price);
        QFETCH(int, terms);
        QFETCH(int, services);
        QFETCH(bool, whatsapp);
        QFETCH(bool, intro);
        SandboxClient client;
        // This must come before the cart and page requests, which are made as whoever the client
        // is by then.
        if (signedIn)
            client.signIn(testing::studentPhone, "student123");
        else
            client.becomeGuest();
        for (const QString& item : inCart) {
            // "Course:102" gives the type "Course" and the id 102, sent as a number.
            const QStringList parts = item.split(u':');
            client.post("cart/add", {{"type", parts[0]},
                                     {"id", parts[1].toInt()},
                                     {"version", "12"},
                                     {"ignore_semester_diff", 0},
                                     {"second_category_id", 11}});
        }
        // Asked for only after the cart is filled, because in_cart and cart_count on the page have
        // to show the items just added.
        const sandbox::Reply reply =
            client.get(QStringLiteral("course/%1?device_number=VSK-TEST").arg(course));
        QCOMPARE(reply.status, 200);
        const QJsonObject data = reply.json()["data"].toObject();
        QCOMPARE(data["id"].toInt(), course);
        QCOMPARE(data["is_purchased"].toInt(), purchased);
        QCOMPARE(data["in_cart"].toInt(), cartFlag);
        QCOMPARE(data["is_locked"].toInt(), locked);
        QCOMPARE(data["price"].toString(), price);
        QCOMPARE(data["sub_courses"].toArray().size(), terms);
        QCOMPARE(data["services"].toArray().size(), services);
        // These two look for the key itself: a course without a link or intro must leave the key
        // out, and an empty value would fail.
        QCOMPARE(data.contains("whatsapp_link"), whatsapp);
        QCOMPARE(data.contains("intro_video"), intro);
        // The page also carries the size of the whole cart: 1 in the cart row and 0 in the others.
        QCOMPARE(data["cart_count"].toInt(), int(inCart.size()));
        QVERIFY(data["name"]["ar"].toString().size() > 0);
    }

    void onlyBoughtLecturesCarryTheirVideoLinks_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("lecture");
        QTest::addColumn<int>("purchased");
        QTest::newRow("guest") << false << 401 << 0;
        QTest::newRow("bought through its course") << true << 408 << 1;
    }
    void onlyBoughtLecturesCarryTheirVideoLinks() {
        QFETCH(bool, signedIn);
        QFETCH(int, lecture);
        QFETCH(int, purchased);
        SandboxClient client;
        if (signedIn)
            client.signIn(testing::studentPhone, "student123");
        else
            client.becomeGuest();
        // The bought lecture is found by way of the course page, which the student's account sees
        // as purchased. The signed-in row takes the first class of the first term; the guest row
        // uses the lecture id from its table.
        const QJsonObject course103 = client.get("course/103").json()["data"].toObject();
        const int lectureId = signedIn ? course103["sub_courses"][0]["classes"][0]["id"].toInt() : lecture;
        const sandbox::Reply reply = client.get(QStringLiteral("lecture/%1").arg(lectureId));
        QCOMPARE(reply.status, 200);
        const QJsonObject data = reply.json()["data"].toObject();
        QCOMPARE(data["lecture"]["is_purchased"].toInt(), purchased);
        QCOMPARE(data["lecture"]["id"].toInt(), lectureId);
        const QJsonArray videos = data["videos"].toArray();
        // Makes sure there is a first video before the checks below read it.
        QVERIFY(!videos.isEmpty());
        // One comparison serves both rows: the link must be empty when purchased is 0 and filled
        // when it is 1.
        QCOMPARE(videos[0]["url"].toString().isEmpty(), purchased == 0);
        QCOMPARE(videos[0]["is_purchased"].toInt(), purchased);
    }

    // A guest can open a term page: it names its parent course and lists the lectures. An unknown
    // term id is recognised by the success flag in the reply body.
    void aTermPage() {
        SandboxClient client;
        client.becomeGuest();
        const QJsonObject data = client.get("lectures_by_sub_course_id/201").json()["data"].toObject();
        QCOMPARE(data["sub_course"]["id"].toInt(), 201);
        QCOMPARE(data["sub_course"]["course_id"].toInt(), 101);
        QCOMPARE(data["sub_course"]["course_name"].toString(), QStringLiteral("Statics (CE 201)"));
        QCOMPARE(data["lectures"].toArray().size(), 3);
        QCOMPARE(client.get("lectures_by_sub_course_id/9999").json()["success"].toBool(), false);
    }

    void theWatchReport_data() {
        QTest::addColumn<QString>("watched");
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QString>("reached");
        // The text holds the time reached and the full length: 3:48 is 228 seconds of 600, which
        // makes 38 percent. Only the part before " of " comes back as the current duration.
        QTest::newRow("part watched") << "00:03:48 of 00:10:00" << 0 << 38 << "00:03:48";
        // The completed flag alone gives 100 percent here, as the text has no full length and its
        // time is zero.
        QTest::newRow("to the end") << "00:00:00" << 1 << 100 << "00:00:00";
        // With no " of " there is no length to divide by, so the percentage is 0 and the text
        // comes back unchanged.
        QTest::newRow("the player's own text") << "3:48" << 0 << 0 << "3:48";
    }
    void theWatchReport() {
        QFETCH(QString, watched);
        QFETCH(int, completed);
        QFETCH(int, percentage);
        QFETCH(QString, reached);
        SandboxClient client;
        client.signIn(testing::studentPhone, "student123");
        // Reports on the same video in each row, signed in as the student; the reply's player
        // address must end in that video's id, 801.
        const sandbox::Reply reply = client.post(
            "video/change_watch_percentage",
            {{"vimeo_duration", watched}, {"video_id", 801}, {"completed", completed}, {"seconds", 0}});
        const QJsonObject data = reply.json()["data"].toObject();
        QVERIFY(reply.json()["success"].toBool());
        QCOMPARE(data["watch_percentage"].toInt(), percentage);
        QCOMPARE(data["current_duration"].toString(), reached);
        QCOMPARE(data["url"].toString(), QStringLiteral("http://127.0.0.1:1/player/801"));
    }

    void theReportsNeedAnAccount() {
        SandboxClient client;
        client.becomeGuest();
        const sandbox::Reply reply = client.post(
            "video/change_watch_percentage", {{"vimeo_duration", "00:00:01 of 00:10:00"}, {"video_id", 801}});
        // Either sign of refusal will do, a success flag that is not true or a status other than
        // 200, so the test does not tie the sandbox to one of them.
        QVERIFY(!reply.json()["success"].toBool() || reply.status != 200);
    }
};

// Supplies main() for this test program. The moc file is included after it because a class with
// Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(SandboxCourse)
#include "tst_sandbox_course.moc"
