// The sandbox's contact data and help questions: served to guests and students alike, the offices'
// names in the caller's language, the questions in the seed's order with their video.
#include "sandbox_client.h"

using testing::SandboxClient;

// Tests two requests that need no signed-in user, "contact_us" and "faqs", through an in-process
// client. Each test makes its own SandboxClient and gives it a guest token or signs it in before
// asking. The offices' names arrive as plain strings already in the language of the client's
// locale, whereas questions and answers carry both languages and leave the choice to the caller.
class SandboxHelp : public QObject {
    Q_OBJECT

private slots:
    void contactOfficesSpeakTheCallersLanguage_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("offices");
        const QStringList english{"Kuwait City study centre", "Salmiya study centre"};
        QTest::newRow("a guest, English") << QByteArray("en") << false << english;
        QTest::newRow("a student, English") << QByteArray("en") << true << english;
        QTest::newRow("a student, Arabic") << QByteArray("ar") << true
                                           << QStringList{QStringLiteral("مركز الدراسة في مدينة الكويت"),
                                                          QStringLiteral("مركز الدراسة في السالمية")};
    }
    // The same request is made as guest or as student, and both must get the same offices in the
    // same order.
    void contactOfficesSpeakTheCallersLanguage() {
        QFETCH(QByteArray, locale);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, offices);
        SandboxClient client;
        // Set before the request, because the server picks the names' language from it.
        client.locale = locale;
        if (signedIn)
            client.signIn(QStringLiteral("55512345"), QStringLiteral("student123"));
        else
            client.guestToken = client.api->state().createGuest();
        const QJsonObject reply = client.get(QStringLiteral("contact_us")).json();
        QVERIFY(reply["success"].toBool());
        const QJsonObject data = reply["data"].toObject();
        for (const char* key : {"email", "website", "phone1", "phone2", "phone3"})
            QVERIFY2(!data[QLatin1String(key)].toString().isEmpty(), key);
        QStringList names;
        for (const QJsonValue& office : data["locations"].toArray()) {
            names.append(office["name"].toString());
            // The coordinates are strings in the reply, so a number there would read as empty and
            // fail.
            QVERIFY(!office["lat"].toString().isEmpty() && !office["long"].toString().isEmpty());
        }
        QCOMPARE(names, offices);
    }

    void questionsComeInTheSeedsOrderWithTheirVideo() {
        SandboxClient client;
        client.guestToken = client.api->state().createGuest();
        const QJsonObject reply = client.get(QStringLiteral("faqs")).json();
        QVERIFY(reply["success"].toBool());
        const QJsonArray questions = reply["data"].toArray();
        QCOMPARE(questions.size(), 3);
        QList<int> ids;
        for (const QJsonValue& q : questions) {
            ids.append(q["id"].toInt());
            QVERIFY(!q["question"]["ar"].toString().isEmpty() && !q["answer"]["en"].toString().isEmpty());
        }
        // The extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(ids, (QList<int>{1, 2, 3}));
        // The line breaks inside an answer must reach the client unchanged.
        QVERIFY(questions[0]["answer"]["en"].toString().contains(QStringLiteral("\r\n")));
        // Index 2 is question 3, whose video link must be a full address on the sandbox's origin.
        QCOMPARE(questions[2]["url"].toString(), QStringLiteral("http://127.0.0.1:1/files/video-990.mp4"));
    }
};

// These tests use no windows, so a plain core application is enough to run them.
QTEST_GUILESS_MAIN(SandboxHelp)
#include "tst_sandbox_help.moc"
