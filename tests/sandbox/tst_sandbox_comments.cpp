// The sandbox's lecture comments: the seeded threads in the caller's language, the lecture record's
// latest comment taken from them, and pictures that the sandbox really draws.
#include "sandbox_client.h"

#include "sandbox/pictures.h"

using testing::SandboxClient;

namespace {

// A request as the client sends it, in the given language.
sandbox::Reply getIn(SandboxClient& client, const QString& path, const QByteArray& locale) {
    // Builds the request by hand and gives it straight to the sandbox, so each call can choose its
    // own locale header. The guest header is read from the client at call time, so the tests here
    // call becomeGuest() before they use this.
    sandbox::Request r;
    r.method = "GET";
    r.path = path;
    r.headers.insert("locale", locale);
    r.headers.insert("guest", client.guestToken.toUtf8());
    return client.api->handle(r);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name. Two tests ask through a client; the last loads the seed itself.
class SandboxComments : public QObject {
    Q_OBJECT

private slots:
    void aLecturesThreadsAndItsLatestComment_data() {
        QTest::addColumn<int>("lecture");
        QTest::addColumn<QByteArray>("locale");
        // One entry per thread, in reply order, counting the root message too: {3, 1, 2} is three
        // threads, the second with a root and no replies.
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QString>("root");   // the first thread's root message
        QTest::addColumn<QString>("latest"); // the lecture record's comment; empty: null
        QTest::newRow("threads in English")
            << 401 << QByteArray("en") << QList<int>{3, 1, 2}
            << "In example 2, why is the angle measured from the y-axis and not "
               "the x-axis?"
            << "Yes: divide each component by the length, then check that the "
               "squares add up to 1.";
        QTest::newRow("the same in Arabic")
            << 401 << QByteArray("ar") << QList<int>{3, 1, 2}
            << "في المثال الثاني، لماذا تُقاس الزاوية من المحور الصادي وليس من "
               "المحور السيني؟"
            << "نعم: اقسم كل مركبة على الطول، ثم تأكد أن مجموع المربعات يساوي 1.";
        // The empty thread must stay in the reply as an empty array, and the latest comment must
        // still be found although the last thread has none.
        QTest::newRow("an empty thread last")
            << 406 << QByteArray("en") << QList<int>{2, 0}
            << "When the acceleration depends on time, do we integrate twice to "
               "get the position?"
            << "Yes, and use the initial velocity and position to find the two "
               "constants.";
        // With no threads the root check is skipped, and the empty latest text makes the test
        // expect null.
        QTest::newRow("no comments") << 403 << QByteArray("en") << QList<int>{} << ""
                                     << "";
    }
    void aLecturesThreadsAndItsLatestComment() {
        QFETCH(int, lecture);
        QFETCH(QByteArray, locale);
        QFETCH(QList<int>, sizes);
        QFETCH(QString, root);
        QFETCH(QString, latest);
        SandboxClient client;
        client.becomeGuest();
        const sandbox::Reply reply =
            getIn(client, QStringLiteral("comments_by_lecture/%1").arg(lecture), locale);
        QCOMPARE(reply.status, 200);
        // The route is the matched pattern, with :id standing where the path had a number such as
        // 401.
        QCOMPARE(reply.route, QStringLiteral("comments_by_lecture/:id"));
        const QJsonArray threads = reply.json()["data"].toArray();
        QList<int> got;
        for (const QJsonValue& thread : threads) {
            got.append(int(thread.toArray().size()));
            for (const QJsonValue& c : thread.toArray()) {
                // QJsonValue has a single number type, so isDouble() also holds for whole ids; an
                // id sent as text would fail.
                QVERIFY(c["id"].isDouble());
                QVERIFY(!c["message"].toString().isEmpty());
                QVERIFY(!c["date"].toString().isEmpty());
                QVERIFY2(c["image"].toString().startsWith(QStringLiteral("http://127.0.0.1:1/media/")),
                         qPrintable(c["image"].toString()));
            }
        }
        // Comparing the whole list checks the number of threads, their order and each length at
        // once. QCOMPARE leaves the test on a mismatch, so the root message read next does exist.
        QCOMPARE(got, sizes);
        if (!sizes.isEmpty())
            QCOMPARE(threads.first()[0]["message"].toString(), root);

        const sandbox::Reply details = getIn(client, QStringLiteral("lecture/%1").arg(lecture), locale);
        QCOMPARE(details.status, 200);
        // A missing key would read as undefined, for which isNull() is false, so a lecture without
        // comments must still send the key with a null value.
        const QJsonValue comment = details.json()["data"]["comment"];
        if (latest.isEmpty()) {
            QVERIFY(comment.isNull());
        } else {
            QCOMPARE(comment["message"].toString(), latest);
            QVERIFY(comment["id"].isDouble());
        }
    }

    void anUnknownLectureHasNoComments() {
        SandboxClient client;
        client.becomeGuest();
        // The error text follows the locale header as well, so an Arabic request expects the
        // Arabic message.
        const sandbox::Reply reply = getIn(client, QStringLiteral("comments_by_lecture/9999"), "ar");
        QCOMPARE(reply.status, 404);
        QCOMPARE(reply.json()["message"].toString(), QStringLiteral("لم يتم العثور على هذه المحاضرة."));
    }

    // The sandbox draws only the pictures its other seed files name: a comment's picture must be one.
    void everyCommentPictureIsDrawn() {
        sandbox::Seed seed;
        QString error;
        QVERIFY2(
            seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), QStringLiteral("http://127.0.0.1:1"), &error),
            qPrintable(error));
        // Without this an empty seed would skip the loop below and pass with nothing checked.
        QVERIFY(!seed.comments.isEmpty());
        // The comments are left out of this list on purpose: their pictures have to be found among
        // those of the other seeds.
        const QStringList drawn =
            sandbox::pictureKeys({seed.app, seed.categories, seed.accounts, seed.teachers, seed.courses,
                                  seed.packages, seed.stories});
        // Each key is a lecture id as text and must name a seeded lecture; its value is an array
        // of threads, each an array of messages.
        for (auto it = seed.comments.begin(); it != seed.comments.end(); ++it) {
            QVERIFY2(!seed.lecture(it.key().toInt()).isEmpty(), qPrintable(it.key()));
            for (const QJsonValue& thread : it.value().toArray())
                for (const QJsonValue& c : thread.toArray())
                    QVERIFY2(drawn.contains(c["picture"].toString()), qPrintable(c["picture"].toString()));
        }
    }
};

QTEST_MAIN(SandboxComments)
#include "tst_sandbox_comments.moc"
