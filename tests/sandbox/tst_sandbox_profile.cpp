// The profile wizard's routes of the sandbox: what a save keeps, the codes it sends for a new phone,
// e-mail or alternate phone and their checks, and the coins of the first complete profile.
#include "sandbox_client.h"

using testing::SandboxClient;

namespace {

// When data is missing or no object this gives an empty object, and reads from it give 0, false or
// an empty string. Tests that depend on a request having worked therefore check its success flag
// first.
QJsonObject dataOf(const sandbox::Reply& reply) {
    return reply.json()["data"].toObject();
}

} // namespace

// The tests sign in as the same seeded student, send a save to user/update and then read the
// profile back with a second request, because the stored state counts and not what the save's own
// reply says. Changes of phone, e-mail and alternate phone wait for a code, which goes to
// user/verify_phone_profile or user/verify_code; other members are kept at once.
class SandboxProfile : public QObject {
    Q_OBJECT

private slots:
    // A changed member is kept only once its code came back; the others at once. Each row sends
    // one save; `code` says which code it issues.
    void aSaveKeepsWhatNeedsNoCode_data() {
        QTest::addColumn<QJsonObject>("save");
        // Empty when no code is due. For e-mail and alternate phone it is the name of the member
        // that appears in the reply; "phone" stands for the phone_changed flag.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a name") << QJsonObject{{"first_name", "Nour"}} << ""
                                << "first_name"
                                << "Nour";
        // The date is stored in one form, with dashes and two digits for month and day, whatever
        // separators came in.
        QTest::newRow("a birthday") << QJsonObject{{"birthday", "1990/5/3"}} << ""
                                    << "birthday"
                                    << "1990-05-03";
        QTest::newRow("a gender") << QJsonObject{{"gender", "male"}} << ""
                                  << "gender"
                                  << "male";
        QTest::newRow("the bio") << QJsonObject{{"bio", "Hello"}} << ""
                                 << "bio"
                                 << "Hello";
        // The value expected afterwards is the old number, since the new one still waits for its
        // code. The e-mail row works the same way.
        QTest::newRow("a new phone") << QJsonObject{{"phone", "55577777"}, {"phone_code", "965"}} << "phone"
                                     << "phone"
                                     << "55512345";
        QTest::newRow("a new e-mail") << QJsonObject{{"email", "n@vask.test"}} << "email_activation_code"
                                      << "email"
                                      << "noura@student.vask.test";
        // The student has no alternate phone yet, so what is kept until the code arrives is an
        // empty string.
        QTest::newRow("an alternate phone")
            << QJsonObject{{"secondary_phone", "99887766"}, {"secondary_phone_code", "965"}}
            << "secondary_activation_code"
            << "secondary_phone"
            << "";
    }
    void aSaveKeepsWhatNeedsNoCode() {
        QFETCH(QJsonObject, save);
        QFETCH(QString, code);
        QFETCH(QString, member);
        QFETCH(QString, kept);
        SandboxClient client;
        client.signIn("55512345", "student123");
        QStringList printed;
        // Set after the sign-in, so that only lines printed from here on are counted.
        client.api->state().console = [&printed](const QString& line) { printed.append(line); };
        const sandbox::Reply reply = client.post("user/update", save);
        QVERIFY(reply.json()["success"].toBool());
        const QJsonObject user = dataOf(reply)["user"].toObject();
        QCOMPARE(user["phone_changed"].toBool(), code == u"phone");
        // Both members are looked for in each row, so a code sent for the wrong member fails as
        // well as one that is missing.
        for (const char* key : {"email_activation_code", "secondary_activation_code"})
            QCOMPARE(user.contains(QLatin1String(key)), code == QLatin1String(key));
        // A code is announced by one console line; a save that needs none prints nothing.
        QCOMPARE(printed.size(), code.isEmpty() ? 0 : 1);
        const QJsonObject stored = dataOf(client.get("user/my_profile"))["user"].toObject();
        QCOMPARE(stored[member].toString(), kept);
    }

    // Each code comes back through its check and the change it confirms is kept; a wrong one is
    // refused and keeps nothing.
    void aCodeConfirmsItsChange_data() {
        // The save starts the change and `check` is the body that confirms it. The phone has a
        // route of its own and needs just the code; user/verify_code serves two kinds of change,
        // so its body repeats the new value.
        QTest::addColumn<QJsonObject>("save");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("check");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("value");
        QTest::newRow("phone") << QJsonObject{{"phone", "55577777"}, {"phone_code", "965"}}
                               << "user/verify_phone_profile" << QJsonObject{} << "phone"
                               << "55577777";
        QTest::newRow("e-mail") << QJsonObject{{"email", "n@vask.test"}} << "user/verify_code"
                                << QJsonObject{{"email", "n@vask.test"}} << "email"
                                << "n@vask.test";
        QTest::newRow("alternate phone")
            << QJsonObject{{"secondary_phone", "99887766"}, {"secondary_phone_code", "965"}}
            << "user/verify_code"
            << QJsonObject{{"secondary_phone", "99887766"}, {"secondary_phone_code", "965"}}
            << "secondary_phone"
            << "99887766";
    }
    void aCodeConfirmsItsChange() {
        QFETCH(QJsonObject, save);
        QFETCH(QString, path);
        QFETCH(QJsonObject, check);
        QFETCH(QString, member);
        QFETCH(QString, value);
        SandboxClient client;
        client.signIn("55512345", "student123");
        // Read before the save, to prove below that a wrong code leaves the old value in place.
        const QString before = dataOf(client.get("user/my_profile"))["user"].toObject()[member].toString();
        QVERIFY(client.post("user/update", save).json()["success"].toBool());
        QJsonObject wrong = check;
        // The wrong code goes first on purpose: the right one must still work afterwards, so a
        // failed try does not throw the waiting change away.
        wrong.insert("activation_code", "0000");
        QVERIFY(!client.post(path, wrong).json()["success"].toBool());
        QCOMPARE(dataOf(client.get("user/my_profile"))["user"].toObject()[member].toString(), before);
        QJsonObject right = check;
        // The sandbox accepts this same code in all three rows.
        right.insert("activation_code", "4821");
        QVERIFY(client.post(path, right).json()["success"].toBool());
        QCOMPARE(dataOf(client.get("user/my_profile"))["user"].toObject()[member].toString(), value);
    }

    // The save that completes the profile wins coins once.
    void theFirstCompleteProfileWinsCoins() {
        SandboxClient client;
        client.signIn("55512345", "student123");
        QCOMPARE(dataOf(client.get("user/my_profile_short"))["profile_completed"].toInt(), 0);
        // The balance before the save. The coins in the reply of user/update are something else:
        // the amount won by that one save.
        const int coins = dataOf(client.get("user/my_profile_short"))["coins"].toInt();
        // The bio is the last thing this student's profile lacks, so this save completes it and
        // wins 50 coins; the balance below must have grown by the same 50.
        QCOMPARE(dataOf(client.post("user/update", {{"bio", "Maths"}}))["coins"].toInt(), 50);
        QCOMPARE(dataOf(client.get("user/my_profile_short"))["profile_completed"].toInt(), 1);
        QCOMPARE(dataOf(client.get("user/my_profile_short"))["coins"].toInt(), coins + 50);
        // The profile is complete already, so another change to it wins nothing.
        QCOMPARE(dataOf(client.post("user/update", {{"bio", "Maths and physics"}}))["coins"].toInt(), 0);
    }

    // What is not a date or a gender is refused, in the caller's language.
    void aWrongValueIsRefused_data() {
        QTest::addColumn<QJsonObject>("save");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("message");
        QTest::newRow("a birthday") << QJsonObject{{"birthday", "3 May"}} << QByteArray("en")
                                    << "The birthday is not a date.";
        QTest::newRow("a gender in Arabic")
            << QJsonObject{{"gender", "x"}} << QByteArray("ar") << "اختر ذكراً أو أنثى.";
    }
    void aWrongValueIsRefused() {
        QFETCH(QJsonObject, save);
        QFETCH(QByteArray, locale);
        QFETCH(QString, message);
        SandboxClient client;
        client.signIn("55512345", "student123");
        // Changed after the sign-in, so it is the save that is answered in this language.
        client.locale = locale;
        const sandbox::Reply reply = client.post("user/update", save);
        QVERIFY(!reply.json()["success"].toBool());
        QCOMPARE(reply.json()["message"].toString(), message);
    }
};

QTEST_MAIN(SandboxProfile)
#include "tst_sandbox_profile.moc"
