// Sessions and tokens of the sandbox: who may sign in, which tokens it honours, and the statuses
// the client acts on (403, 401, 411, 420, 443).
#include "sandbox_client.h"

using testing::SandboxClient;

// Each test talks to a sandbox of its own through SandboxClient and reads both the HTTP status and
// the "success" member, because a refusal may come with status 200. Tests that need a signed-in
// user sign in themselves; nothing carries over from one test to the next.
class SandboxSessions : public QObject {
    Q_OBJECT

private slots:
    // A wrong password for a known number is a 200 with success false, while an unknown number is
    // a 443. The role in the failing rows is a filler, read only when success is expected.
    void passwordSignIn_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("roleId");
        QTest::newRow("student") << testing::studentPhone << "student123" << 200 << true << 3;
        QTest::newRow("teacher") << testing::teacherPhone << "teacher123" << 200 << true << 2;
        QTest::newRow("wrong password") << testing::studentPhone << "student124" << 200 << false << 0;
        QTest::newRow("empty password sent as a dash") << testing::studentPhone << "-" << 200 << false << 0;
        QTest::newRow("number not registered") << "50000001"
                                               << "whatever" << 443 << false << 0;
    }
    void passwordSignIn() {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(int, roleId);
        SandboxClient client;
        const sandbox::Reply reply = client.signIn(phone, password);
        QCOMPARE(reply.status, status);
        const QJsonObject body = reply.json();
        QCOMPARE(body["success"].toBool(), success);
        QVERIFY(body["message"].isString());
        // A refused sign-in must send "data" as an explicit null. A missing member would be
        // undefined, for which isNull() is false, and the test would fail.
        if (success) {
            QVERIFY(!body["data"]["token"].toString().isEmpty());
            QCOMPARE(body["data"]["role_id"].toInt(), roleId);
            QCOMPARE(body["data"]["active"].toInt(), 1);
        } else {
            QVERIFY(body["data"].isNull());
        }
    }

    // The statuses tell three refusals apart: 403 for a token the sandbox does not honour, 401 for
    // a guest asking for a user's data, and 411 for a student on a teacher's request. A guest with
    // no token yet is served, but one with an unknown token is not.
    void tokensDecideWhoIsCalling_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("issued bearer token") << "student"
                                             << "favorites" << 200;
        QTest::newRow("bearer token never issued") << "forged"
                                                   << "favorites" << 403;
        QTest::newRow("bearer token after logout") << "logged out"
                                                   << "favorites" << 403;
        QTest::newRow("bearer token of a deleted account") << "deleted"
                                                           << "favorites" << 403;
        QTest::newRow("guest token it issued") << "guest"
                                               << "home?" + testing::homeLevels << 200;
        QTest::newRow("guest token it never issued") << "forged guest"
                                                     << "home?" + testing::homeLevels << 403;
        QTest::newRow("guest before it has a token") << "new guest"
                                                     << "home?" + testing::homeLevels << 200;
        QTest::newRow("guest asking for a user's data") << "guest"
                                                        << "favorites" << 401;
        QTest::newRow("student on a teacher's request") << "student"
                                                        << "teacher/home_search?key=st" << 411;
        QTest::newRow("teacher on a teacher's request") << "teacher"
                                                        << "teacher/home_search?key=st" << 200;
    }
    void tokensDecideWhoIsCalling() {
        QFETCH(QString, who);
        QFETCH(QString, path);
        QFETCH(int, status);
        SandboxClient client;
        // The sign-in is checked here so that a 403 in the logout and deletion rows comes from
        // ending the session, not from a sign-in that never worked. It must run before those two
        // steps.
        if (who == QLatin1String("student") || who == QLatin1String("logged out") ||
            who == QLatin1String("deleted"))
            QVERIFY(client.signIn(testing::studentPhone, "student123").json()["success"].toBool());
        if (who == QLatin1String("teacher"))
            QVERIFY(client.signIn(testing::teacherPhone, "teacher123").json()["success"].toBool());
        if (who == QLatin1String("logged out"))
            QCOMPARE(client.get("logout").status, 200);
        if (who == QLatin1String("deleted"))
            QCOMPARE(client.get("user/delete_my_account").status, 200);
        // Set without signing in, so the sandbox has issued no token at all when this one arrives.
        if (who == QLatin1String("forged"))
            client.token = QStringLiteral("7|not-a-token-it-issued");
        if (who == QLatin1String("guest"))
            client.becomeGuest();
        if (who == QLatin1String("forged guest"))
            client.guestToken = QStringLiteral("guest-unknown");

        // "new guest" matches none of the branches above and sends its request with the client as
        // it was built.
        const sandbox::Reply reply = client.get(path);
        QCOMPARE(reply.status, status);
        const QJsonObject body = reply.json();
        // For these requests success goes hand in hand with status 200, unlike a wrong password at
        // sign-in. The two members below must be present but may be null, hence contains().
        QCOMPARE(body["success"].toBool(), status == 200);
        QVERIFY(body.contains("message"));
        QVERIFY(body.contains("data"));
    }

    // Asks for a code, tries a wrong one, then the right one, then the right one again.
    void signInByOneTimeCode() {
        SandboxClient client;
        const QJsonObject who{
            {"phone", testing::studentPhone}, {"phone_code", "965"}, {"device_number", "VSK-TEST"}};
        sandbox::Reply sent = client.post("login_otp_send", who);
        QCOMPARE(sent.status, 200);
        // The "data" of this reply is a bare number. toInt() gives 0 for text, so "60" in quotes
        // would fail.
        QCOMPARE(sent.json()["data"].toInt(), 60);

        QJsonObject check = who;
        check.insert("code", "1111");
        // The wrong code goes first on purpose: the right one must still work afterwards, so a
        // failed try does not use up the code.
        QCOMPARE(client.post("login_otp_verify", check).json()["success"].toBool(), false);
        check.insert("code", "4821");
        const QJsonObject ok = client.post("login_otp_verify", check).json();
        QVERIFY(ok["success"].toBool());
        QVERIFY(!ok["data"]["token"].toString().isEmpty());
        // A code is good for one check only.
        QCOMPARE(client.post("login_otp_verify", check).json()["success"].toBool(), false);
    }

    // The same status as a password sign-in with this number, so the client can treat both alike.
    void codeForAnUnknownNumberSaysNotRegistered() {
        SandboxClient client;
        const sandbox::Reply reply =
            client.post("login_otp_send", {{"phone", "50000001"}, {"phone_code", "965"}});
        QCOMPARE(reply.status, 443);
    }

    // The same form is posted twice, refused before the number is verified and accepted after. The
    // first step must stay ahead of the verification, or it proves nothing.
    void registrationNeedsAVerifiedNumber() {
        SandboxClient client;
        client.becomeGuest();
        const QJsonObject who{
            {"phone", "50000002"}, {"phone_code", "965"}, {"device_number", "VSK-NEW"}, {"platform", "Mac"}};
        // becomeGuest() has to come earlier, because the form copies the guest token as its
        // device_token. The form also holds the right code, yet that does not stand in for
        // register_otp_verify.
        QJsonObject form{{"first_name", "Yousef"},
                         {"father_name", "Ali"},
                         {"last_name", "Karam"},
                         {"password", "secret77"},
                         {"device_number", "VSK-NEW"},
                         {"code", "4821"},
                         {"device_token", client.guestToken},
                         {"phone", "50000002"},
                         {"phone_code", "965"},
                         {"first_category_id", 1},
                         {"second_category_id", 12},
                         {"third_category_id", 121}};
        QCOMPARE(client.post("register_with_code", form).status, 420);

        QCOMPARE(client.post("register_otp_send", who).json()["data"].toInt(), 60);
        QJsonObject verify = who;
        verify.insert("code", "4821");
        QVERIFY(client.post("register_otp_verify", verify).json()["success"].toBool());
        const QJsonObject registered = client.post("register_with_code", form).json();
        QVERIFY(registered["success"].toBool());
        // Role 3 is the one the student has in the password sign-in table; the teacher's is 2.
        QCOMPARE(registered["data"]["role_id"].toInt(), 3);
        QCOMPARE(registered["data"]["second_category_id"].toInt(), 12);

        // The new account signs in with its password, and cannot register twice.
        SandboxClient& again = client;
        // "again" is another name for the same client, since a second SandboxClient would have a
        // sandbox that knows nothing of the new account. Clearing the token makes the sign-in rest
        // on the password alone.
        again.token.clear();
        QVERIFY(again.signIn("50000002", "secret77").json()["success"].toBool());
        // A registered number is refused at the first step, when the code is asked for.
        QCOMPARE(client.post("register_otp_send", who).json()["success"].toBool(), false);
    }

    // The choice is sent as true or false and read back as 1 or 0.
    void signInIsRememberedOnTheDevice_data() {
        QTest::addColumn<bool>("savePassword");
        QTest::addColumn<int>("savedFlag");
        QTest::newRow("password saved") << true << 1;
        QTest::newRow("password not saved") << false << 0;
    }
    void signInIsRememberedOnTheDevice() {
        QFETCH(bool, savePassword);
        QFETCH(int, savedFlag);
        SandboxClient client;
        // The history must start empty, or the number found later would not prove that the sign-in
        // put it there.
        QVERIFY(client.get("phone_numbers?device_number=VSK-D1")
                    .json()["data"]["phone_numbers"]
                    .toArray()
                    .isEmpty());
        // Posts the sign-in by hand because the row sets saved_password and the device number
        // itself.
        QVERIFY(client
                    .post("login", {{"phone", testing::studentPhone},
                                    {"phone_code", "965"},
                                    {"password", "student123"},
                                    {"saved_password", savePassword},
                                    {"device_number", "VSK-D1"}})
                    .json()["success"]
                    .toBool());
        const QJsonObject history =
            client.get("phone_numbers?device_number=VSK-D1").json()["data"].toObject();
        // Compares the whole list, so a number stored twice or with its phone code would fail.
        QCOMPARE(history["phone_numbers"].toArray(), QJsonArray{testing::studentPhone});
        // toInt() turns a flag into 0, so a saved_password sent as true would fail the first row.
        QCOMPARE(history["saved_password"].toInt(), savedFlag);
        // Another device number sees nothing: the history belongs to the device that signed in.
        QVERIFY(client.get("phone_numbers?device_number=VSK-D2")
                    .json()["data"]["phone_numbers"]
                    .toArray()
                    .isEmpty());
    }

    // A change with the wrong old password is refused and must leave the password as it was, since
    // the next change still gives student123 as the old one. After that the old password fails and
    // the new one works.
    void changedPasswordIsTheOneThatSignsIn() {
        SandboxClient client;
        client.signIn(testing::studentPhone, "student123");
        QCOMPARE(
            client.post("user/change_password", {{"old_password", "wrong"}, {"new_password", "newpass1"}})
                .json()["success"]
                .toBool(),
            false);
        QVERIFY(
            client
                .post("user/change_password", {{"old_password", "student123"}, {"new_password", "newpass1"}})
                .json()["success"]
                .toBool());
        // Drops the session so that the two sign-ins below are made without a token.
        client.token.clear();
        QCOMPARE(client.signIn(testing::studentPhone, "student123").json()["success"].toBool(), false);
        QVERIFY(client.signIn(testing::studentPhone, "newpass1").json()["success"].toBool());
    }

    // A token from one sandbox is unknown to another and gets the same 403 as a forged one. Other
    // tests lean on this separation when they change passwords or delete the account.
    void stateStartsAfreshForEachSandbox() {
        SandboxClient first;
        first.signIn(testing::studentPhone, "student123");
        SandboxClient second;
        second.token = first.token;
        QCOMPARE(second.get("favorites").status, 403);
    }
};

QTEST_GUILESS_MAIN(SandboxSessions)
#include "tst_sandbox_sessions.moc"
