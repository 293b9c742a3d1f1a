// The category-level filter of HomeController: which level changes commit, what is stored and which
// lists reload (the requests the scripted server sees).
#include "home_ops_fixture.h"

#include "models/read_rules.h"
#include "services/selection_store.h"

using testing::HomeOpsFixture;
using testing::ScriptedReply;

namespace {

// University (1): Kuwait University (11: Engineering 111, Science 112), GUST (12: Business 121);
// School (2): Grade 12 (21, no third levels); Institute (3): Day (31: Art 311), Evening (32: none).
QList<models::sections::Sections> tree() {
    // School's only second level leaves out the third_categories key, while Evening carries an
    // empty array, so both forms of "no third levels" pass through the reader.
    const QByteArray text = R"([
      {"id":1,"media":[],"name":{"en":"University","ar":"جامعة"},"second_categories":[
        {"id":11,"media":[],"name":{"en":"Kuwait University","ar":"جامعة الكويت"},"third_categories":[
          {"id":111,"media":[],"name":{"en":"Engineering","ar":"هندسة"}},{"id":112,"media":[],"name":{"en":"Science","ar":"علوم"}}]},
        {"id":12,"media":[],"name":{"en":"GUST","ar":"جامعة الخليج"},"third_categories":[
          {"id":121,"media":[],"name":{"en":"Business","ar":"إدارة"}}]}]},
      {"id":2,"media":[],"name":{"en":"School","ar":"مدرسة"},"second_categories":[
        {"id":21,"media":[],"name":{"en":"Grade 12","ar":"الصف 12"}}]},
      {"id":3,"media":[],"name":{"en":"Institute","ar":"معهد"},"second_categories":[
        {"id":31,"media":[],"name":{"en":"Day","ar":"صباحي"},"third_categories":[{"id":311,"media":[],"name":{"en":"Art","ar":"فن"}}]},
        {"id":32,"media":[],"name":{"en":"Evening","ar":"مسائي"},"third_categories":[]}]}])";
    // The result of parse is dereferenced unchecked, so the text above has to stay valid JSON.
    return models::readList<models::sections::Sections>(*models::JsonValue::parse(text),
                                                        QStringLiteral("Sections"));
}

// The English title "as stored" matches no name in tree(). A commit that writes the same id again
// therefore still changes the bytes on disk, and the test can tell a rewrite from no write at all.
models::SelectedSections stored(qint64 id) {
    models::SelectedSections s{models::Name{}, id};
    s.title.en = QStringLiteral("as stored");
    return s;
}

// The order carries meaning: position 0 goes with sectionData, 1 with unvData and the last with
// subjectData. The list of changed keys is built in this order too, so expected lists must follow
// it.
const QStringList levelKeys{QStringLiteral("sectionData"), QStringLiteral("unvData"),
                            QStringLiteral("subjectData")};

} // namespace

// Each test works on a fixture of its own, but the three chosen levels are globals, so the table
// test sets them again for each row before it changes anything.
class LevelFilter : public QObject {
    Q_OBJECT

private slots:
    // Starting from University / Kuwait University / Engineering (indices 0, 0, 0).
    void levelChangeCommitsAndReloads_data() {
        // The level is cast to Levels in the test, 0 being the first level. The columns indices,
        // written and ids describe what is expected after the call: the positions, the keys
        // rewritten on disk, and the three ids in memory.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("courseController");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QList<int>>("ids");
        const QList<int> start{1, 11, 111};
        const QStringList none;
        QTest::newRow("first level already chosen") << 0 << 0 << true << QList<int>{0, 0, 0} << none << start;
        // Institute offers Day and Evening, so the choice is still open: the indices move to 2, 0,
        // 0, but ids and disk stay as they were until a second level is picked.
        QTest::newRow("first level with two second levels")
            << 0 << 2 << true << QList<int>{2, 0, 0} << none << start;
        // Grade 12 has no third levels: the third choice is empty and goes out as id 0.
        QTest::newRow("first level with one second level")
            << 0 << 1 << true << QList<int>{1, 0, 0} << levelKeys << QList<int>{2, 21, 0};
        // Index 1 under University is GUST (12). The third index falls back to 0, which is
        // Business there, hence 1, 12, 121.
        QTest::newRow("second level")
            << 1 << 1 << true << QList<int>{0, 1, 0} << levelKeys << QList<int>{1, 12, 121};
        // The ids come out unchanged, yet all three keys are expected as written: picking a second
        // level commits even when it is the current one.
        QTest::newRow("same second level again")
            << 1 << 0 << true << QList<int>{0, 0, 0} << levelKeys << start;
        QTest::newRow("second level, no course controller")
            << 1 << 1 << false << QList<int>{0, 1, 0} << levelKeys << QList<int>{1, 12, 121};
        // Only the third level changes, so subjectData alone is rewritten, with Science (112).
        QTest::newRow("third level") << 2 << 1 << true << QList<int>{0, 0, 1} << QStringList{"subjectData"}
                                     << QList<int>{1, 11, 112};
        QTest::newRow("third level, no course controller")
            << 2 << 1 << false << QList<int>{0, 0, 1} << QStringList{"subjectData"} << QList<int>{1, 11, 112};
        QTest::newRow("third level already chosen") << 2 << 0 << true << QList<int>{0, 0, 0} << none << start;
        // Kuwait University has two third levels, at 0 and 1, so index 5 must be ignored: no index
        // moves and nothing is stored.
        QTest::newRow("third level out of the list")
            << 2 << 5 << true << QList<int>{0, 0, 0} << none << start;
    }
    void levelChangeCommitsAndReloads() {
        QFETCH(int, level);
        QFETCH(int, index);
        QFETCH(bool, courseController);
        QFETCH(QList<int>, indices);
        QFETCH(QStringList, written);
        QFETCH(QList<int>, ids);
        HomeOpsFixture f;
        if (courseController)
            f.course = registerOrKeep<CourseController>();
        f.home->sections = tree();
        sectionData = stored(1);
        unvData = stored(11);
        subjectData = stored(111);
        QHash<QString, QVariant> before;
        for (const QString& key : levelKeys) {
            // The same three-way choice maps a key to its global here and in the check after the
            // call; both must agree with the order of levelKeys.
            const models::SelectedSections& s = key == levelKeys[0]   ? sectionData
                                                : key == levelKeys[1] ? unvData
                                                                      : subjectData;
            selection_store::store(*f.storage, key, s);
            // The value is read back after storing, so the later comparison is between two values
            // that came from the disk.
            before.insert(key, f.storage->getFromDisk(key));
        }

        // As after the first home load: no load runs.
        f.home->homeLoading = false;
        f.home->onchangeLevelFilter(static_cast<Levels>(level), index);

        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((QList<int>{f.home->firstLevelIndex, f.home->secondLevelIndex, f.home->thirdLevelIndex}),
                 indices);
        QStringList changed;
        for (const QString& key : levelKeys)
            if (f.storage->getFromDisk(key) != before.value(key))
                changed.append(key);
        QCOMPARE(changed, written);
        // For Grade 12 the last id is expected to hold 0, not to be empty, which is why it can be
        // dereferenced here.
        QCOMPARE((QList<int>{int(*sectionData.id), int(*unvData.id), int(*subjectData.id)}), ids);
        for (const QString& key : written)
            QCOMPARE(selection_store::read(*f.storage, key).id, (key == levelKeys[0]   ? sectionData
                                                                 : key == levelKeys[1] ? unvData
                                                                                       : subjectData)
                                                                    .id);

        // A commit starts the home and the teachers at once, with or without the course lists.
        const bool commits = !written.isEmpty();
        // No event loop has run since the call, so these flags must have been set before it
        // returned.
        QCOMPARE(f.home->homeLoading.value(), commits);
        QCOMPARE(f.home->teachersLoading.value(), commits);
        if (commits) {
            QTRY_VERIFY(!f.home->isLoading.value());
            const auto homes = f.server.requestsTo(QStringLiteral("home"));
            QCOMPARE(homes.size(), 1);
            // The row's ids are what goes out: for Grade 12 the home request carries
            // third_category_id 0 and the teachers request second_category_id 21.
            QCOMPARE(homes.first().queryValue(QStringLiteral("third_category_id")), QString::number(ids[2]));
            QCOMPARE(f.server.requestsTo(QStringLiteral("teachers")).size(), 1);
            QCOMPARE(f.server.requestsTo(QStringLiteral("teachers"))
                         .first()
                         .queryValue(QStringLiteral("second_category_id")),
                     QString::number(ids[1]));
        }
        // What remains after taking out the four known paths must be nothing. The course lists are
        // taken out without being counted, as they may or may not be asked for.
        QStringList others = f.paths();
        for (const char* path : {"home", "teachers", "courses", "packages"})
            others.removeAll(QString::fromLatin1(path));
        QCOMPARE(others, QStringList{});
        // Changing a level must not register a course controller as a side effect.
        if (!courseController)
            QVERIFY(!engine::registry().isRegistered<CourseController>());
    }

    void firstLevelChangeSavesTheIndexItReplaces() {
        HomeOpsFixture f;
        f.home->sections = tree();
        f.home->firstLevelIndex = 0;
        f.home->secondLevelIndex = 1;
        // Institute has two second levels, so this pick only moves the indices: the replaced first
        // index 0 is kept aside and the second index goes from 1 back to 0.
        f.home->onchangeLevelFilter(Levels::level1, 2);
        QCOMPARE(f.home->getTempFirstLevelIndex(), 0);
        QCOMPARE(f.home->secondLevelIndex.value(), 0);
        // The second-level pick commits the new first level; Evening has no third levels.
        f.home->onchangeLevelFilter(Levels::level2, 1);
        // Index 1 is now looked up under Institute, not University, which gives Evening (32) and
        // not GUST (12).
        QCOMPARE(sectionData.id, std::optional<qint64>(3));
        QCOMPARE(unvData.id, std::optional<qint64>(32));
        QCOMPARE(subjectData, models::SelectedSections::none());
        QVERIFY(f.home->storiesLoading.value());
        // Lets the started loads finish before the fixture goes away.
        QTRY_VERIFY(!f.home->isLoading.value());
    }
};

QTEST_MAIN(LevelFilter)
#include "tst_level_filter.moc"
