// Paging and filtering of the sandbox's lists: the client counts "offset" in pages of "limit"
// entries, and every catalogue list is filtered by the three chosen category levels.
#include "sandbox_client.h"

using testing::SandboxClient;

// Each test builds its own SandboxClient, asks for a list and compares the ids in their order, so
// both the choice of entries and their sorting are checked. The expected ids come from the seed
// data: a course or package added there under the same levels changes these tables. Where a reply
// carries a total it is compared as well, since it must not shrink with the page.
class SandboxPaging : public QObject {
    Q_OBJECT

private slots:
    void courseListPages_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("courses");
        QTest::addColumn<int>("total");
        // Goes into catalogPageSize; with 0 the limit of the request stays in force.
        QTest::addColumn<int>("pageSize");
        QTest::newRow("first page of 25") << "&limit=25&offset=0" << QList<int>{101, 102, 103} << 3 << 0;
        QTest::newRow("second page of 25 is empty") << "&limit=25&offset=1" << QList<int>{} << 3 << 0;
        QTest::newRow("first page of 2") << "&limit=2&offset=0" << QList<int>{101, 102} << 3 << 0;
        // Offset 1 skips one page of two entries and leaves 103. If offset counted entries, the
        // reply would hold 102 and 103.
        QTest::newRow("second page of 2") << "&limit=2&offset=1" << QList<int>{103} << 3 << 0;
        QTest::newRow("third page of 2") << "&limit=2&offset=2" << QList<int>{} << 3 << 0;
        // Without limit and offset the whole list comes back in one piece.
        QTest::newRow("no paging given") << "" << QList<int>{101, 102, 103} << 3 << 0;
        // The sandbox's size of 1 replaces the limit, so offset 2 skips 2 x 1 = 2 courses and
        // gives the third. With pages of 25 the same offset would lie past the end.
        QTest::newRow("the sandbox's page of one overrides 25")
            << "&limit=25&offset=2" << QList<int>{103} << 3 << 1;
    }
    void courseListPages() {
        QFETCH(QString, query);
        QFETCH(QList<int>, courses);
        QFETCH(int, total);
        QFETCH(int, pageSize);
        SandboxClient client;
        client.api->state().catalogPageSize = pageSize;
        // The levels come first here, which is why the queries of the rows begin with an
        // ampersand.
        const QJsonObject data =
            client.get("courses?" + testing::homeLevels + query).json()["data"].toObject();
        QCOMPARE(testing::ids(data["courses"].toArray()), courses);
        // Counted before the page is cut out, so it is 3 even when the page itself is empty.
        QCOMPARE(data["total_courses"].toInt(), total);
        QCOMPARE(data["second_category_name"].toString(), QStringLiteral("Kuwait University"));
    }

    void teacherPageShowsOnePageOfCourses_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("courses");
        QTest::newRow("first page of 20")
            << "?limit=20&offset=0&" + testing::homeLevels << QList<int>{101, 102, 103};
        QTest::newRow("first page of 2")
            << "?limit=2&offset=0&" + testing::homeLevels << QList<int>{101, 102};
        QTest::newRow("second page of 2") << "?limit=2&offset=1&" + testing::homeLevels << QList<int>{103};
        // The levels are a valid branch, but one in which this teacher has no courses, so the
        // reply is an empty list and not a refusal.
        QTest::newRow("other levels show none of this teacher's courses")
            << "?limit=20&offset=0&first_category_id=3&second_category_id=31&third_category_id=311"
            << QList<int>{};
    }
    void teacherPageShowsOnePageOfCourses() {
        QFETCH(QString, query);
        QFETCH(QList<int>, courses);
        SandboxClient client;
        const QJsonObject data = client.get("teachers/2" + query).json()["data"].toObject();
        QCOMPARE(testing::ids(data["courses"].toArray()), courses);
        // The total follows the levels. Reading an empty list as a total of 0 works because the
        // empty row here is the one with other levels; a row past the last page would need 3 with
        // no courses.
        QCOMPARE(data["total_courses"].toInt(), int(courses.isEmpty() ? 0 : 3));
        // Unlike total_courses this counts the teacher's courses whatever levels are chosen, so it
        // is 3 in the last row too.
        QCOMPARE(data["courses_count"].toInt(), 3);
    }

    void theTeachersOwnListsPage_data() {
        QTest::addColumn<QString>("path");
        // The two routes name their list and their total differently, so both member names are
        // part of the row.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("courses, first page") << "teacher/courses?limit=25&offset=0"
                                             << "courses"
                                             << "total_courses" << QList<int>{101, 102, 103};
        QTest::newRow("courses, second page of 2") << "teacher/courses?limit=2&offset=1"
                                                   << "courses"
                                                   << "total_courses" << QList<int>{103};
        QTest::newRow("classes, first page of 2") << "teacher/active_classes?limit=2&offset=0"
                                                  << "active_classes"
                                                  << "total" << QList<int>{501, 502};
        // Offset 1 with a limit of 25 skips 25 entries, more than the three there are. The total
        // still says 3.
        QTest::newRow("classes, past the end") << "teacher/active_classes?limit=25&offset=1"
                                               << "active_classes"
                                               << "total" << QList<int>{};
    }
    void theTeachersOwnListsPage() {
        QFETCH(QString, path);
        QFETCH(QString, list);
        QFETCH(QString, total);
        QFETCH(QList<int>, ids);
        SandboxClient client;
        // These lists belong to the caller and take no category levels, so the token alone decides
        // whose entries are shown.
        client.signIn(testing::teacherPhone, "teacher123");
        const QJsonObject data = client.get(path).json()["data"].toObject();
        QCOMPARE(testing::ids(data[list].toArray()), ids);
        QCOMPARE(data[total].toInt(), 3);
    }

    // Twelve months for every year: zeros before the teacher's first income.
    void theTeacherHomeHoldsAYearOfIncome() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        const QJsonArray y2025 = client.get("teacher/home?year=2025").json()["data"]["chart"].toArray();
        QCOMPARE(y2025.size(), 12);
        QVERIFY(y2025[0].toInt() > 0);
        const QJsonArray y2020 = client.get("teacher/home?year=2020").json()["data"]["chart"].toArray();
        QCOMPARE(y2020, QJsonArray({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        // Signing in again on the same client replaces the teacher's token, so the next request is
        // made as the student.
        client.signIn(testing::studentPhone, "student123");
        QCOMPARE(client.get("teacher/home?year=2025").status, 411); // a student is sent home
    }

    void packagePages_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("packages");
        QTest::addColumn<int>("pageSize");
        // The reply's data is the list itself, without a total around it, so only the ids can be
        // compared.
        QTest::newRow("first page") << "&limit=25&offset=0" << QList<int>{501, 503, 504} << 0;
        QTest::newRow("a later page is empty") << "&limit=25&offset=1" << QList<int>{} << 0;
        // The limit of 25 gives way to the page size of 1: offset 1 skips one package and shows
        // the second.
        QTest::newRow("a page of one, the sandbox's size") << "&limit=25&offset=1" << QList<int>{503} << 1;
        QTest::newRow("past the last page of one") << "&limit=25&offset=3" << QList<int>{} << 1;
    }
    void packagePages() {
        QFETCH(QString, query);
        QFETCH(QList<int>, packages);
        QFETCH(int, pageSize);
        SandboxClient client;
        client.api->state().catalogPageSize = pageSize;
        QCOMPARE(testing::ids(client.get("packages?" + testing::homeLevels + query).json()["data"].toArray()),
                 packages);
    }

    void listsFollowTheChosenLevels_data() {
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QList<int>>("courses");
        QTest::addColumn<QList<int>>("teachers");
        QTest::newRow("engineering") << testing::homeLevels << QList<int>{101, 102, 103} << QList<int>{2, 3};
        // Differs from a branch with other courses in the last level at most by one number, yet
        // the list is a different one: the third level does narrow the result.
        QTest::newRow("business") << "first_category_id=1&second_category_id=11&third_category_id=112"
                                  << QList<int>{104} << QList<int>{2, 3};
        QTest::newRow("IELTS") << "first_category_id=3&second_category_id=31&third_category_id=311"
                               << QList<int>{107, 108} << QList<int>{6};
        // A branch that exists but holds nothing gives empty lists with a normal reply, unlike the
        // broken branches of levelsOutsideTheTreeAreRefused().
        QTest::newRow("a level with no courses")
            << "first_category_id=2&second_category_id=22&third_category_id=221" << QList<int>{}
            << QList<int>{};
    }
    void listsFollowTheChosenLevels() {
        QFETCH(QString, levels);
        QFETCH(QList<int>, courses);
        QFETCH(QList<int>, teachers);
        SandboxClient client;
        const QJsonObject home = client.get("home?" + levels).json()["data"].toObject();
        QCOMPARE(testing::ids(home["courses"].toArray()), courses);
        QCOMPARE(testing::ids(home["teachers"].toArray()), teachers);
        // The home page and the teachers route must agree on the teachers of a branch.
        QCOMPARE(testing::ids(client.get("teachers?" + levels).json()["data"].toArray()), teachers);
    }

    void levelsOutsideTheTreeAreRefused_data() {
        QTest::addColumn<QString>("path");
        // The levels 31 and 311 belong under 3, as the IELTS row above uses them. Each number
        // exists, but the three do not form one branch.
        const QString wrong =
            QStringLiteral("first_category_id=1&second_category_id=31&third_category_id=311");
        const QString none = QStringLiteral("first_category_id=0&second_category_id=0&third_category_id=0");
        QTest::newRow("home, levels of two branches") << "home?" + wrong;
        QTest::newRow("home, nothing chosen") << "home?" + none;
        QTest::newRow("teachers") << "teachers?" + wrong;
        QTest::newRow("courses") << "courses?" + wrong + "&limit=25&offset=0";
        QTest::newRow("packages") << "packages?" + wrong + "&limit=25&offset=0";
        QTest::newRow("search") << "home_search?key=sta&" + wrong;
    }
    void levelsOutsideTheTreeAreRefused() {
        QFETCH(QString, path);
        SandboxClient client;
        // Only the status is compared, so the rule is the same for each route that takes levels.
        QCOMPARE(client.get(path).status, 410);
    }

    void searchFindsNamesInEitherLanguage_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("courses");
        QTest::addColumn<QList<int>>("terms");
        QTest::addColumn<QList<int>>("lectures");
        QTest::addColumn<QList<int>>("teachers");
        QTest::newRow("english, any case")
            << "STATICS" << QList<int>{101} << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("arabic") << "الاستاتيكا" << QList<int>{101} << QList<int>{} << QList<int>{}
                                << QList<int>{};
        // One key can hit several entries of a kind. The space in it is also a reason for the
        // encoding done in the test.
        QTest::newRow("terms and lectures")
            << "method of" << QList<int>{} << QList<int>{} << QList<int>{404, 405} << QList<int>{};
        QTest::newRow("a term") << "trusses" << QList<int>{} << QList<int>{202} << QList<int>{}
                                << QList<int>{};
        QTest::newRow("a teacher") << "haddad" << QList<int>{} << QList<int>{} << QList<int>{}
                                   << QList<int>{2};
        // The courses of that branch are listed under first level 3, while the search runs with
        // homeLevels, so all four lists stay empty.
        QTest::newRow("another university's course is not found")
            << "IELTS" << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{};
    }
    void searchFindsNamesInEitherLanguage() {
        QFETCH(QString, key);
        QFETCH(QList<int>, courses);
        QFETCH(QList<int>, terms);
        QFETCH(QList<int>, lectures);
        QFETCH(QList<int>, teachers);
        SandboxClient client;
        // The key may hold spaces and Arabic letters; they are sent as percent-encoded UTF-8 so
        // that they cannot break the query.
        const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(key));
        const QJsonObject data =
            client.get("home_search?key=" + encoded + "&" + testing::homeLevels).json()["data"].toObject();
        QCOMPARE(testing::ids(data["courses"].toArray()), courses);
        // What the rows call terms is named sub_courses in the reply.
        QCOMPARE(testing::ids(data["sub_courses"].toArray()), terms);
        QCOMPARE(testing::ids(data["lectures"].toArray()), lectures);
        QCOMPARE(testing::ids(data["teachers"].toArray()), teachers);
    }
};

QTEST_GUILESS_MAIN(SandboxPaging)
#include "tst_sandbox_paging.moc"
