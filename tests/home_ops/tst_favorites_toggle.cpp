// HomeController.favorites against a scripted server: the favourites record, the course copies'
// flags and the silent reloads, for each kind of item.
#include "home_ops_fixture.h"

using testing::await;
using testing::HomeOpsFixture;
using testing::ScriptedReply;

class FavoritesToggle : public QObject {
    Q_OBJECT

private slots:
    // Every list holds a course, a term and a lecture of the id 7, all favourites (flag 1).
    void toggleTouchesTheToggledKindOnly_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("teacherLoaded");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QList<int>>("favourites"); // courses, terms, lectures left
        QTest::addColumn<int>("courseFlag");        // on the home, the teacher page and the course list
        QTest::addColumn<QStringList>("reloads");
        // Whether the home record told its readers: only a change of it does.
        QTest::addColumn<bool>("homeTold");
        QTest::newRow("course removed") << "course" << 0 << true << true << QList<int>{0, 1, 1} << 0
                                        << QStringList{"home", "teachers/3"} << true;
        // The value is written as given, not flipped: the copies already said 1, so nothing changes.
        QTest::newRow("course made a favourite again") << "course" << 1 << true << true << QList<int>{0, 1, 1}
                                                       << 1 << QStringList{"home", "teachers/3"} << false;
        QTest::newRow("term") << "sub_course" << 0 << true << true << QList<int>{1, 0, 1} << 1
                              << QStringList{"home", "teachers/3"} << false;
        QTest::newRow("lecture") << "lecture" << 0 << true << true << QList<int>{1, 1, 0} << 1
                                 << QStringList{"home", "teachers/3"} << false;
        QTest::newRow("no teacher page yet")
            << "course" << 0 << false << true << QList<int>{0, 1, 1} << 0 << QStringList{"home"} << true;
        QTest::newRow("refused") << "course" << 0 << true << false << QList<int>{1, 1, 1} << 1
                                 << QStringList{"home"} << false;
    }
    void toggleTouchesTheToggledKindOnly() {
        QFETCH(QString, type);
        QFETCH(int, value);
        QFETCH(bool, teacherLoaded);
        QFETCH(bool, success);
        QFETCH(QList<int>, favourites);
        QFETCH(int, courseFlag);
        QFETCH(QStringList, reloads);
        QFETCH(bool, homeTold);
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(1);
        if (!teacherLoaded)
            f.home->teachersDetails = models::teachers_details::TeachersDetails{};
        int told = 0;
        const QPropertyNotifier listening = f.home->homeData.addNotifier([&told] { ++told; });
        f.server.on(QStringLiteral("favorites"),
                    ScriptedReply::json(200, QByteArray("{\"success\":") + (success ? "true" : "false") +
                                                 ",\"message\":\"m\",\"data\":{}}"));
        // Refused reloads keep the records as the toggle left them.
        for (const char* path : {"home", "teachers/3", "courses"})
            f.server.on(QString::fromLatin1(path),
                        ScriptedReply::json(200, "{\"success\":false,\"message\":\"later\",\"data\":null}"));
        await(f.home->favorites(QStringLiteral("7"), type, value));
        QCOMPARE(told > 0, homeTold); // the reloads were refused: only the toggle wrote

        const models::favorite::Favorite& fav = f.home->favoriteData.value();
        QCOMPARE((QList<int>{int(fav.courses.size()), int(fav.subCourses.size()), int(fav.lecture.size())}),
                 favourites);
        QCOMPARE(f.home->homeData.value().courses.first().isFavorite, std::optional<qint64>(courseFlag));
        if (teacherLoaded)
            QCOMPARE(f.home->teachersDetails.value().courses.first().isFavorite,
                     std::optional<qint64>(courseFlag));
        QCOMPARE(f.course->allCourses.value().courses.first().isFavorite, std::optional<qint64>(courseFlag));

        const auto posts = f.server.requestsTo(QStringLiteral("favorites"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(f.bodyOf(posts.first()), QJsonObject({{"type", type}, {"id", "7"}}));
        QTRY_COMPARE(f.server.requests().size(),
                     1 + reloads.size() + (f.paths().contains("courses") ? 1 : 0));
        QStringList seen = f.paths();
        seen.removeAll(QStringLiteral("favorites"));
        // The first page of the course list reloads with a course; its request belongs to that list.
        seen.removeAll(QStringLiteral("courses"));
        seen.sort();
        QCOMPARE(seen, reloads);
        QVERIFY(!engine::isBusy());
    }

    void idThatIsNoNumberSendsNothing() {
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(1);
        QVERIFY(!await(f.home->favorites(QStringLiteral("7a"), QStringLiteral("course"), 0)));
        QCOMPARE(f.home->changeFailure.value(), QStringLiteral("Something went wrong"));
        QVERIFY(f.server.requestsTo(QStringLiteral("favorites")).isEmpty());
        QCOMPARE(f.home->favoriteData.value().courses.size(), 1);
        QVERIFY(!engine::isBusy());
        // The final step still reloads the home.
        QVERIFY(f.server.waitForRequests(1));
        QCOMPARE(f.paths(), QStringList{"home"});
    }

    // A toggle that did not reach the server answers false and says why; one it answered says nothing.
    void transportFailureIsSaidToTheCaller() {
        HomeOpsFixture f;
        f.signInAsStudent();
        f.seedCopies(1);
        f.home->changeFailure = QStringLiteral("stale");
        f.goOffline();
        QVERIFY(!await(f.home->favorites(QStringLiteral("7"), QStringLiteral("course"), 0)));
        QCOMPARE(f.home->changeFailure.value(), noInternetMessage);
        QCOMPARE(f.home->favoriteData.value().courses.size(), 1);
        QCOMPARE(f.home->homeData.value().courses.first().isFavorite, std::optional<qint64>(1));
        QVERIFY(!engine::isBusy());
    }
};

QTEST_MAIN(FavoritesToggle)
#include "tst_favorites_toggle.moc"
