// Cart state of the sandbox: what each add and remove answers, package bundling, the
// other-university rule and the in-cart marks of the records it sends afterwards.
#include "sandbox_client.h"

using testing::SandboxClient;

using testing::cartStep;

// Qt Test runs the private slots as test cases; a slot whose name ends in _data fills the table
// for the case it is named after. The tests build their own SandboxClient and rely on it starting
// with an empty cart.
class SandboxCart : public QObject {
    Q_OBJECT

private slots:
    // A step is a sign, an item type and an id: "+" adds, "-" removes and "!" adds once the
    // other-university alert has been accepted. The expected columns describe the reply to the
    // last step, so "+Package:501", "-Package:501" is judged by the removal alone.
    void cartChanges_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("cartCount");
        QTest::addColumn<int>("addPackage"); // 0: null
        QTest::addColumn<QList<int>>("addCourses");
        QTest::addColumn<int>("removePackage"); // 0: null
        QTest::addColumn<QList<int>>("removeCourses");

        QTest::newRow("one course") << "guest" << QStringList{"+Course:101"} << 200 << true << 1 << 0
                                    << QList<int>{} << 0 << QList<int>{};
        // Package 501 holds courses 101 and 102. The second add completes it, so the package
        // replaces the two courses and the count stays at 1 instead of rising to 2.
        QTest::newRow("every course of a package becomes the package")
            << "guest" << QStringList{"+Course:101", "+Course:102"} << 200 << true << 1 << 501
            << QList<int>{101, 102} << 0 << QList<int>{};
        QTest::newRow("a package") << "guest" << QStringList{"+Package:501"} << 200 << true << 1 << 501
                                   << QList<int>{101, 102} << 0 << QList<int>{};
        QTest::newRow("a package takes in its courses already in the cart")
            << "guest" << QStringList{"+Course:101", "+Package:501"} << 200 << true << 1 << 501
            << QList<int>{101, 102} << 0 << QList<int>{};
        QTest::newRow("removing a package") << "guest" << QStringList{"+Package:501", "-Package:501"} << 200
                                            << true << 0 << 0 << QList<int>{} << 501 << QList<int>{101, 102};
        // Taking 101 out dissolves the package: the reply names 501 as removed, with 101 as the
        // one course that left, and the count stays at 1 because course 102 remains as an item of
        // its own.
        QTest::newRow("removing one course of a package keeps the other")
            << "guest" << QStringList{"+Package:501", "-Course:101"} << 200 << true << 1 << 0 << QList<int>{}
            << 501 << QList<int>{101};
        QTest::newRow("a course already inside a package in the cart")
            << "guest" << QStringList{"+Package:501", "+Course:102"} << 200 << false << 1 << 0 << QList<int>{}
            << 0 << QList<int>{};
        QTest::newRow("the same course twice") << "guest" << QStringList{"+Course:101", "+Course:101"} << 200
                                               << false << 1 << 0 << QList<int>{} << 0 << QList<int>{};
        QTest::newRow("a term, a lecture and the attendance of a course")
            << "guest" << QStringList{"+SubCourse:201", "+ClassCourse:404", "+Attendance:101"} << 200 << true
            << 3 << 0 << QList<int>{} << 0 << QList<int>{};
        QTest::newRow("attendance of a course that offers none")
            << "guest" << QStringList{"+Attendance:102"} << 404 << false << 0 << 0 << QList<int>{} << 0
            << QList<int>{};
        // A status other than 200 makes cartChanges() return before the cart is compared, so the
        // zeros in such rows are fillers and say nothing about the contents. Here the first step
        // did put course 101 in.
        QTest::newRow("another university") << "guest" << QStringList{"+Course:101", "+Course:107"} << 407
                                            << false << 0 << 0 << QList<int>{} << 0 << QList<int>{};
        QTest::newRow("another university after the alert empties the cart first")
            << "guest" << QStringList{"+Course:101", "!Course:107"} << 200 << true << 1 << 0 << QList<int>{}
            << 0 << QList<int>{};
        QTest::newRow("a course the student owns") << "student" << QStringList{"+Course:103"} << 431 << false
                                                   << 0 << 0 << QList<int>{} << 0 << QList<int>{};
        QTest::newRow("a lecture of a course the student owns")
            << "student" << QStringList{"+ClassCourse:408"} << 431 << false << 0 << 0 << QList<int>{} << 0
            << QList<int>{};
        QTest::newRow("a blocked account") << "blocked student" << QStringList{"+Course:101"} << 432 << false
                                           << 0 << 0 << QList<int>{} << 0 << QList<int>{};
        QTest::newRow("an unknown item") << "student" << QStringList{"+Course:999"} << 404 << false << 0 << 0
                                         << QList<int>{} << 0 << QList<int>{};
        // Removing an absent item is answered with status 200 and success false, unlike adding an
        // unknown one, which gives 404.
        QTest::newRow("removing what is not in the cart")
            << "student" << QStringList{"-Course:101"} << 200 << false << 0 << 0 << QList<int>{} << 0
            << QList<int>{};
    }
    void cartChanges() {
        QFETCH(QString, who);
        QFETCH(QStringList, steps);
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(int, cartCount);
        QFETCH(int, addPackage);
        QFETCH(QList<int>, addCourses);
        QFETCH(int, removePackage);
        QFETCH(QList<int>, removeCourses);

        SandboxClient client;
        if (who == QLatin1String("guest"))
            client.becomeGuest();
        else
            client.signIn(testing::studentPhone, "student123");
        // The flag is set after signing in, directly in the sandbox's state for the student's
        // account 7, so the refusal met is the cart's and not one at sign-in.
        if (who == QLatin1String("blocked student"))
            client.api->state().account(7)->insert("blocked", true);
        sandbox::Reply reply;
        // The reply is overwritten step by step, so a refusal on the way goes unnoticed here; the
        // steps before the last are there to set up the cart.
        for (const QString& s : steps)
            reply = cartStep(client, s);

        QCOMPARE(reply.status, status);
        const QJsonObject body = reply.json();
        QCOMPARE(body["success"].toBool(), success);
        if (status != 200 || body["data"].isNull())
            return; // a refusal carries no cart
        const QJsonObject data = body["data"].toObject();
        QCOMPARE(data["cart_count"].toInt(), cartCount);
        // A null id is folded into 0, the table's mark for no package. Both the add and the remove
        // members are compared, so a removal must also report nothing as added.
        QCOMPARE(data["add_package_id"].isNull() ? 0 : data["add_package_id"].toInt(), addPackage);
        QCOMPARE(testing::ids(data["add_package_courses_ids"].toArray()), addCourses);
        QCOMPARE(data["remove_package_id"].isNull() ? 0 : data["remove_package_id"].toInt(), removePackage);
        QCOMPARE(testing::ids(data["remove_package_courses_ids"].toArray()), removeCourses);
    }

    void homeShowsWhatIsInTheCart() {
        SandboxClient client;
        client.becomeGuest();
        cartStep(client, "+Package:501");
        const QJsonObject home = client.get("home?" + testing::homeLevels).json()["data"].toObject();
        QCOMPARE(home["cart_count"].toInt(), 1);
        // Package 501 marks its courses too, so a listed course other than 103 must read 1
        // although the package counts as a single item in cart_count.
        for (const QJsonValue& course : home["courses"].toArray())
            QCOMPARE(course["in_cart"].toInt(), course["id"].toInt() == 103 ? 0 : 1);
        QCOMPARE(home["packages"][0]["in_cart"].toInt(), 1);

        cartStep(client, "-Package:501");
        const QJsonObject after = client.get("home?" + testing::homeLevels).json()["data"].toObject();
        QCOMPARE(after["cart_count"].toInt(), 0);
        for (const QJsonValue& course : after["courses"].toArray())
            QCOMPARE(course["in_cart"].toInt(), 0);
    }

    void removingAllEmptiesTheCart_data() {
        QTest::addColumn<bool>("guest");
        QTest::newRow("guest") << true;
        QTest::newRow("student") << false;
    }
    void removingAllEmptiesTheCart() {
        QFETCH(bool, guest);
        SandboxClient client;
        if (guest)
            client.becomeGuest();
        else
            client.signIn(testing::studentPhone, "student123");
        // Three kinds of item go in and the adds are verified, so the empty cart further down
        // can't come from an add that was refused.
        for (const char* item : {"+Package:501", "+SubCourse:201", "+ClassCourse:406"})
            QVERIFY(cartStep(client, item).json()["success"].toBool());

        const sandbox::Reply cleared = client.post("cart/remove", {{"type", "All"}, {"id", 0}});
        QCOMPARE(cleared.status, 200);
        QVERIFY(cleared.json()["success"].toBool());
        QCOMPARE(cleared.json()["data"]["cart_count"].toInt(), 0);
        const QJsonObject home = client.get("home?" + testing::homeLevels).json()["data"].toObject();
        QCOMPARE(home["cart_count"].toInt(), 0);
        QCOMPARE(home["packages"][0]["in_cart"].toInt(), 0);
        // The emptied cart takes items again, and single removals still work.
        QCOMPARE(cartStep(client, "+Course:101").json()["data"]["cart_count"].toInt(), 1);
        QCOMPARE(cartStep(client, "-Course:101").json()["data"]["cart_count"].toInt(), 0);
    }

    void eachCallerHasACartOfItsOwn() {
        SandboxClient client;
        client.becomeGuest();
        cartStep(client, "+Course:101");
        // Kept aside because becoming a guest a second time gives the client another token; this
        // one is needed to reach the first cart again.
        const QString guest = client.guestToken;
        client.becomeGuest();
        QCOMPARE(client.get("home?" + testing::homeLevels).json()["data"]["cart_count"].toInt(), 0);
        client.signIn(testing::studentPhone, "student123");
        QCOMPARE(client.get("home?" + testing::homeLevels).json()["data"]["cart_count"].toInt(), 0);
        // The sign-in token has to go before the guest token counts again. With the first guest's
        // token back, home shows the 1 item added at the start, so neither the second guest nor
        // the sign-in disturbed that cart.
        client.token.clear();
        client.guestToken = guest;
        QCOMPARE(client.get("home?" + testing::homeLevels).json()["data"]["cart_count"].toInt(), 1);
    }

    // The client neither becomes a guest nor signs in, so its request has no token to keep a cart
    // under. The answer is success false with status 200, not an authorisation status such as 401.
    void guestWithoutATokenHasNoCart() {
        SandboxClient client;
        const sandbox::Reply reply = cartStep(client, "+Course:101");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json()["success"].toBool(), false);
    }

    // Both endpoints toggle: a first call answers 1 and adds, the same call again answers 0 and
    // removes. The order of the calls therefore matters, and a repeated request is a change, not a
    // retry.
    void favouritesAndFollowsToggle() {
        SandboxClient client;
        client.signIn(testing::studentPhone, "student123");
        QCOMPARE(client.post("favorites", {{"type", "course"}, {"id", "101"}})
                     .json()["data"]["is_favorite"]
                     .toInt(),
                 1);
        QCOMPARE(client.post("favorites", {{"type", "lecture"}, {"id", "402"}})
                     .json()["data"]["is_favorite"]
                     .toInt(),
                 1);
        // A GET changes state here: this call follows teacher 2, and the identical one further
        // down unfollows. Followed teachers come back in the favourites beside courses and
        // lectures.
        QCOMPARE(client.get("teachers/follow/2").json()["data"]["is_following"].toInt(), 1);
        QJsonObject favourites = client.get("favorites").json()["data"].toObject();
        QCOMPARE(testing::ids(favourites["courses"].toArray()), QList<int>{101});
        QCOMPARE(testing::ids(favourites["lectures"].toArray()), QList<int>{402});
        QCOMPARE(testing::ids(favourites["teachers"].toArray()), QList<int>{2});
        QVERIFY(favourites["sub_courses"].toArray().isEmpty());

        // Course and teacher are toggled back; lecture 402 is not, so the checks that follow leave
        // the lectures out.
        QCOMPARE(client.post("favorites", {{"type", "course"}, {"id", "101"}})
                     .json()["data"]["is_favorite"]
                     .toInt(),
                 0);
        QCOMPARE(client.get("teachers/follow/2").json()["data"]["is_following"].toInt(), 0);
        favourites = client.get("favorites").json()["data"].toObject();
        QVERIFY(favourites["courses"].toArray().isEmpty());
        QVERIFY(favourites["teachers"].toArray().isEmpty());
    }
};

// Runs the class with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(SandboxCart)
#include "tst_sandbox_cart.moc"
