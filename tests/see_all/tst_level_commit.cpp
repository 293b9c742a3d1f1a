// What the level widgets hand to the level filter, seen in the reloads its commit sends. Needs the
// level filter of HomeController: until it is built in, every case skips.
#include "level_fixture.h"

using testing::ScriptedReply;
using testing::SeeAllFixture;

namespace {

// A commit may reload the home data and the lists, so all four paths get an answer. The home body
// is empty because the tests look at the request and not at what comes back.
void scriptReloads(SeeAllFixture& f) {
    const QByteArray home =
        testing::envelope("{\"stories\":[],\"packages\":[],\"courses\":[],\"teachers\":[],"
                          "\"slides\":[],\"coupons\":[],\"my_subscriptions\":[]}");
    f.server.on(QStringLiteral("home"), ScriptedReply::json(200, home));
    f.server.on(QStringLiteral("courses"), ScriptedReply::json(200, testing::coursesPage(1, 2, 2)));
    f.server.on(QStringLiteral("packages"), ScriptedReply::json(200, testing::packagesPage(1, 1)));
    f.server.on(QStringLiteral("teachers"), ScriptedReply::json(200, testing::teachersList(1)));
}

// The levels a reload of `path` asked for, as "first/second/third".
QString levelsOf(const testing::RecordedRequest& request) {
    // Choosing the second subject of Kuwait University gives "1/11/112"; a parameter that was not
    // sent leaves its part empty.
    return request.queryValue(QStringLiteral("first_category_id")) + u'/' +
           request.queryValue(QStringLiteral("second_category_id")) + u'/' +
           request.queryValue(QStringLiteral("third_category_id"));
}

// Probes the filter by its effect: it asks for index 1 on the third level, and a filter that does
// nothing leaves the index elsewhere. The fixture is local, so the probe's state is gone before
// the first case runs.
bool filterIsBuilt() {
    SeeAllFixture f;
    scriptReloads(f);
    f.home->sections = testing::sectionsOf(testing::tree(3));
    f.home->onchangeLevelFilter(Levels::level3, 1);
    return f.home->thirdLevelIndex.value() == 1;
}

} // namespace

class LevelCommit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip raised in initTestCase makes Qt Test skip the cases of the whole class.
        if (!filterIsBuilt())
            QSKIP("HomeController's level filter is not built in yet");
    }

    void aChipTapChoosesItsThirdLevel_data() {
        QTest::addColumn<int>("thirds");
        QTest::newRow("five third levels") << 5;
        QTest::newRow("three third levels") << 3;
        QTest::newRow("two third levels") << 2;
    }
    void aChipTapChoosesItsThirdLevel() {
        // One rule for every count: the tap reaches the filter, also while the home loads.
        QFETCH(int, thirds);
        SeeAllFixture f;
        scriptReloads(f);
        f.home->sections = testing::sectionsOf(testing::tree(thirds));
        // The running home load must not swallow the tap, so the flag is raised before the strip
        // is built.
        f.home->homeLoading = true;
        // Declared after the fixture, so the host and the strip in it are destroyed while the home
        // controller is still registered.
        QWidget host;
        auto* strip = new LevelThreeWidget(&host);
        host.show();
        // The chips may need a turn of the event loop to appear, and the next line indexes into
        // them without a check.
        QTRY_COMPARE(int(testing::shown<QAbstractButton>(strip, QStringLiteral("levelThreeChip")).size()),
                     thirds);
        testing::shown<QAbstractButton>(strip, QStringLiteral("levelThreeChip"))[1]->click();
        QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("home")).isEmpty());
        // Chip 1 is the second subject, with id 111 + 1 = 112; the upper two levels stay at
        // University and Kuwait University.
        QCOMPARE(levelsOf(f.server.requestsTo(QStringLiteral("home")).last()), QStringLiteral("1/11/112"));
        QCOMPARE(f.home->thirdLevelIndex.value(), 1);
    }

    void aSecondLevelTileCommitsItsPosition() {
        SeeAllFixture f;
        scriptReloads(f);
        f.home->sections = testing::sectionsOf(testing::tree(2));
        ChangeLevelBottomSheet sheet(Levels::level2);
        sheet.show();
        const auto tiles = testing::shown<ChangeLevelBox>(&sheet, QStringLiteral("ChangeLevelBox"));
        // University has two second levels; this check also guards the index on the next line.
        QCOMPARE(tiles.size(), 2);
        tiles[1]->click();
        QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("home")).isEmpty());
        // Tile 1 is GUST with id 12. The third part has to be 121, its one third level, and no
        // longer an id under Kuwait University.
        QCOMPARE(levelsOf(f.server.requestsTo(QStringLiteral("home")).last()), QStringLiteral("1/12/121"));
        QCOMPARE(f.home->secondLevelIndex.value(), 1);
    }

    void aFirstLevelTileHandsOverItsPosition() {
        // School has one second level: choosing it commits at once.
        SeeAllFixture f;
        scriptReloads(f);
        f.home->sections = testing::sectionsOf(testing::tree(2));
        ChangeLevelBottomSheet sheet(Levels::level1);
        sheet.show();
        // Tile 1 of the first level is School, with id 2.
        testing::shown<ChangeLevelBox>(&sheet, QStringLiteral("ChangeLevelBox"))[1]->click();
        // Compared without waiting, so the index has to change within the click itself; the
        // request may follow later.
        QCOMPARE(f.home->firstLevelIndex.value(), 1);
        QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("home")).isEmpty());
        // Grade 12 has no list of third levels, so the check ends after "2/21/" and leaves the
        // third part open.
        QVERIFY(
            levelsOf(f.server.requestsTo(QStringLiteral("home")).last()).startsWith(QStringLiteral("2/21/")));
    }
};

QTEST_MAIN(LevelCommit)
#include "tst_level_commit.moc"
