// The teacher's billing lists in the sandbox: each pages ten rows at a time to its total, in the
// caller's language, for the signed-in teacher only.
#include "sandbox_client.h"

#include <QJsonDocument>
#include <QRegularExpression>

using testing::SandboxClient;

// Walks each billing list page by page, as a client that scrolls to the end would, and compares
// the rows received with the total the sandbox states.
class SandboxBilling : public QObject {
    Q_OBJECT

private slots:
    void eachListPagesToItsTotal_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("locale");
        // Four lists in two languages make eight rows, named like "courses, ar".
        for (const char* locale : {"en", "ar"}) {
            const auto row = [&](const char* name, const char* path, const char* key) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, locale)))
                    << QString::fromLatin1(path) << QString::fromLatin1(key) << QByteArray(locale);
            };
            row("paid classes", "teacher/billings/active_classes?limit=10", "active_classes");
            row("courses", "teacher/billings/courses?limit=10", "courses");
            row("pay links", "teacher/billings/pay_links?limit=10", "pay_links");
            row("a course's buyers", "teacher/billings/subscribers?limit=10&type=Course&id=201",
                "subscribers");
        }
    }
    void eachListPagesToItsTotal() {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QFETCH(QByteArray, locale);
        SandboxClient client;
        client.locale = locale;
        // No one is signed in yet, so this request must fail, either by its status or by its
        // success flag.
        const sandbox::Reply stranger = client.get(path + QStringLiteral("&offset=0"));
        QVERIFY(stranger.status != 200 || !stranger.json()["success"].toBool());
        client.signIn(testing::teacherPhone, "teacher123");
        int held = 0;
        // -1 means that the total is not known yet, so the loop runs at least once and takes it
        // from the first page.
        int total = -1;
        int pages = 0;
        // The offset counts pages, not rows: 0, 1, 2 and so on.
        for (int page = 0; total < 0 || held < total; ++page) {
            const QJsonObject data =
                client.get(path + QStringLiteral("&offset=%1").arg(page)).json()["data"].toObject();
            const QJsonArray rows = data[key].toArray();
            QVERIFY(rows.size() <= 10);
            // An empty page before the total is reached would otherwise keep the loop going for
            // ever.
            QVERIFY(!rows.isEmpty());
            if (total < 0)
                total = data["total"].toInt();
            held += int(rows.size());
            ++pages;
            const QString text = QJsonDocument(rows.first().toObject()).toJson();
            // Looks for an Arabic letter anywhere in the first row: Arabic replies must have one,
            // English ones none.
            const bool arabic = text.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")));
            QCOMPARE(arabic, locale == "ar");
        }
        QCOMPARE(held, total);
        // Three pages of ten need at least 21 rows, so the seed must hold that many for each list.
        QVERIFY(pages >= 3);
    }
};

QTEST_MAIN(SandboxBilling)
#include "tst_sandbox_billing.moc"
