// Every page of the page tour, in English and in Arabic, with the sandbox's seed data: no label or
// button shows its text cut off, and every control a person can press or type into has a name for
// screen readers.
#include "page_tour.h"
#include "text_audit.h"

#include <QTest>

class TestPageTexts : public QObject {
    Q_OBJECT

    std::unique_ptr<tour::World> world;

private slots:
    void initTestCase() {
        world = std::make_unique<tour::World>();
        QVERIFY2(world->failure().isEmpty(), qPrintable(world->failure()));
    }
    void cleanupTestCase() { world.reset(); }

    void everyTextFitsAndEveryControlIsNamed_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("arabic");
        for (int i = 0; i < tour::pages().size(); ++i)
            for (const bool arabic : {false, true})
                QTest::addRow("%s %s", qPrintable(tour::pages()[i].name), arabic ? "ar" : "en")
                    << i << arabic;
    }
    void everyTextFitsAndEveryControlIsNamed() {
        QFETCH(int, page);
        QFETCH(bool, arabic);
        const tour::Page& shown = tour::pages()[page];
        QWidget* window = world->show(shown, arabic);
        QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
        QStringList found;
        for (const tour::Finding& finding : tour::audit(window))
            found << shown.name + (arabic ? QStringLiteral(" (ar): ") : QStringLiteral(" (en): ")) +
                         finding.describe();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestPageTexts)
#include "tst_page_texts.moc"
