// The third-level strip and the level sheet: what they show of the category tree and the chosen
// indices, and how they follow them.
#include "engine/async/detach.h"
#include "level_fixture.h"

#include "widgets/app_image.h"

using testing::SeeAllFixture;

class LevelWidgets : public QObject {
    Q_OBJECT

private slots:
    void stripShowsAChipPerThirdLevelFromTwoOn_data() {
        QTest::addColumn<int>("thirds");
        QTest::addColumn<bool>("visible");
        // A negative count leaves the list out of the JSON, while the next row sends an empty one;
        // neither may show the strip.
        QTest::newRow("no list of third levels") << -1 << false;
        QTest::newRow("an empty list") << 0 << false;
        // A single third level leaves nothing to choose, so the strip stays hidden and no chip
        // counts as shown.
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("three") << 3 << true;
        QTest::newRow("five") << 5 << true;
    }
    void stripShowsAChipPerThirdLevelFromTwoOn() {
        QFETCH(int, thirds);
        QFETCH(bool, visible);
        SeeAllFixture f;
        f.home->sections = testing::sectionsOf(testing::tree(thirds));
        QWidget host;
        auto* strip = new LevelThreeWidget(&host);
        host.show();
        // The strip settles through the event loop, so its visibility is polled before the chips
        // are counted once.
        QTRY_COMPARE(strip->isVisible(), visible);
        const auto chips = testing::shown<QAbstractButton>(strip, QStringLiteral("levelThreeChip"));
        // For the row with one third level this expects 0 and not 1, because the tree has an entry
        // but the strip offers no choice.
        QCOMPARE(int(chips.size()), visible ? thirds : 0);
        if (visible)
            QCOMPARE(chips.first()->accessibleName(), QStringLiteral("Subject 1"));
    }

    void theChosenChipFollowsTheThirdLevelIndex() {
        SeeAllFixture f;
        f.home->sections = testing::sectionsOf(testing::tree(4));
        // Set before the strip exists, so the first check covers the state it is built with and
        // the later change covers following a live index.
        f.home->thirdLevelIndex = 2;
        QWidget host;
        auto* strip = new LevelThreeWidget(&host);
        host.show();
        const auto checked = [&] {
            QList<int> out;
            // The chips are looked up afresh on every call, so the check holds no pointers to
            // chips that a rebuild may have replaced.
            const auto chips = testing::shown<QAbstractButton>(strip, QStringLiteral("levelThreeChip"));
            for (int i = 0; i < chips.size(); ++i)
                if (chips[i]->isChecked())
                    out.append(i);
            return out;
        };
        // Comparing the whole list also catches a second checked chip, not just a missing one.
        QTRY_COMPARE(checked(), QList<int>{2});
        f.home->thirdLevelIndex = 0;
        QTRY_COMPARE(checked(), QList<int>{0});
    }

    void sevenPlaceholdersWhileTheTreeLoads() {
        SeeAllFixture f;
        // The tree held before had no third levels; the strip shows its placeholders all the same.
        f.home->sections = testing::sectionsOf(testing::tree(-1));
        QWidget host;
        auto* strip = new LevelThreeWidget(&host);
        host.show();
        // Waiting for the hidden state first makes sure that the flag raised next, and not the
        // start-up, is what brings the strip up.
        QTRY_VERIFY(!strip->isVisible());
        f.home->sectionsLoading = true;
        QTRY_VERIFY(strip->isVisible());
        QTRY_COMPARE(testing::shown<QWidget>(strip, QStringLiteral("levelThreePlaceholder")).size(), 7);
        // The new tree goes in before the flag falls, so the strip does not pass through the old
        // tree, which had no third levels and would hide it.
        f.home->sections = testing::sectionsOf(testing::tree(3));
        f.home->sectionsLoading = false;
        QTRY_COMPARE(testing::shown<QAbstractButton>(strip, QStringLiteral("levelThreeChip")).size(), 3);
        // The placeholders must be out of sight once the chips are there; both are judged by
        // visibility, so hidden leftovers do not count.
        QVERIFY(testing::shown<QWidget>(strip, QStringLiteral("levelThreePlaceholder")).isEmpty());
    }

    void aCategoryWithoutMediaShowsItsNameOnly() {
        SeeAllFixture f;
        // With pictures on, the tree gives media to the first subject alone, so one strip holds
        // both cases: chip 0 with an image and chip 1 without.
        f.home->sections = testing::sectionsOf(testing::tree(2, true));
        QWidget host;
        auto* strip = new LevelThreeWidget(&host);
        host.show();
        QTRY_COMPARE(testing::shown<QAbstractButton>(strip, QStringLiteral("levelThreeChip")).size(), 2);
        const auto chips = testing::shown<QAbstractButton>(strip, QStringLiteral("levelThreeChip"));
        QCOMPARE(chips[0]->findChildren<AppImage*>().size(), 1);
        QVERIFY(chips[1]->findChildren<AppImage*>().isEmpty());
        QCOMPARE(chips[1]->findChild<QLabel*>()->accessibleName(), QStringLiteral("Subject 2"));
    }

    void theSheetListsTheCategoriesOfItsLevel_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("firstLevel");
        QTest::addColumn<QStringList>("names");
        // The level travels through the table as an int and is cast back when the sheet is built.
        QTest::newRow("first levels") << int(Levels::level1) << 0 << QStringList{"University", "School"};
        QTest::newRow("second levels of University")
            << int(Levels::level2) << 0 << QStringList{"Kuwait University", "GUST"};
        // The first-level index picks the parent: index 1 is School, so the second-level sheet has
        // to list Grade 12 and nothing of University.
        QTest::newRow("second levels of School") << int(Levels::level2) << 1 << QStringList{"Grade 12"};
    }
    void theSheetListsTheCategoriesOfItsLevel() {
        QFETCH(int, level);
        QFETCH(int, firstLevel);
        QFETCH(QStringList, names);
        SeeAllFixture f;
        f.home->sections = testing::sectionsOf(testing::tree(2));
        // Set before the sheet is built, because the list of second levels depends on it.
        f.home->firstLevelIndex = firstLevel;
        ChangeLevelBottomSheet sheet{Levels(level)};
        sheet.show();
        QStringList shown;
        for (ChangeLevelBox* box : testing::shown<ChangeLevelBox>(&sheet, QStringLiteral("ChangeLevelBox"))) {
            shown << box->accessibleName();
            QCOMPARE(int(box->level()), level);
            // The name was appended just above, so the size less one is this tile's place: the
            // first tile must carry index 0. Taps commit this index, so it has to agree with the
            // order shown.
            QCOMPARE(box->index(), int(shown.size()) - 1);
        }
        QCOMPARE(shown, names);
        QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("levelSheetTitle"))->text(),
                 QStringLiteral("Level"));
    }

    void theCurrentTileFollowsTheIndexOfItsLevel() {
        SeeAllFixture f;
        f.home->sections = testing::sectionsOf(testing::tree(2));
        f.home->secondLevelIndex = 1;
        ChangeLevelBottomSheet sheet(Levels::level2);
        sheet.show();
        const auto current = [&] {
            QList<int> out;
            for (ChangeLevelBox* box :
                 testing::shown<ChangeLevelBox>(&sheet, QStringLiteral("ChangeLevelBox")))
                if (box->isChecked())
                    out.append(box->index());
            return out;
        };
        // These comparisons do not wait, so the tiles must follow the index at once, without a
        // turn of the event loop.
        QCOMPARE(current(), QList<int>{1});
        f.home->secondLevelIndex = 0;
        QCOMPARE(current(), QList<int>{0});
        // The first-level index does not make a second-level tile current.
        f.home->firstLevelIndex = 0;
        QCOMPARE(current(), QList<int>{0});
    }

    void aTappedTileClosesTheSheet() {
        SeeAllFixture f;
        f.home->sections = testing::sectionsOf(testing::tree(2));
        bool closed = false;
        // The flag is passed as a parameter, which the coroutine keeps in its own frame. The flag
        // itself is a local of the test and has to outlive the wait for the sheet.
        auto watch = [](bool* done) -> QCoro::Task<> {
            auto sheet = engine::navigator().showBottomSheet(
                [] { return new ChangeLevelBottomSheet(Levels::level1); });
            // Resumes when the sheet has closed, so the flag marks the end of the sheet and not
            // its opening.
            co_await sheet;
            *done = true;
        };
        engine::detach(this, watch(&closed)); // it notes when the sheet has gone
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        // With the overlay open, the current page is the sheet, which is why the tiles are
        // searched for under it.
        QWidget* top = engine::navigator().currentPage();
        // The tiles are waited for before the click, since first() on an empty list is not
        // allowed.
        QTRY_VERIFY(!testing::shown<ChangeLevelBox>(top, QStringLiteral("ChangeLevelBox")).isEmpty());
        // The tile of the level already chosen: the filter gets it unchanged, the sheet closes.
        testing::shown<ChangeLevelBox>(top, QStringLiteral("ChangeLevelBox")).first()->click();
        QTRY_VERIFY(closed);
        // The awaited call has ended and the navigator must agree that no overlay is left.
        QVERIFY(!engine::navigator().isOverlayOpen());
    }
};

QTEST_MAIN(LevelWidgets)
#include "tst_level_widgets.moc"
