// Every page of the page tour, in English and in Arabic, with the sandbox's seed data: no label or
// button shows its text cut off, every control a person can press or type into has a name for
// screen readers, and none asks for more room than the window has (which made the window grow past
// the screen's shape).
#include "page_tour.h"
#include "text_audit.h"

#include <QAbstractScrollArea>
#include <QTest>
#include <QWidget>

namespace {

// The shown widgets, outside scrolled content, whose least size is more than the window's, outermost
// first: where the growth comes from.
QStringList tooLarge(QWidget* window) {
    const QSize room(tour::windowWidth, tour::windowHeight);
    QStringList found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        bool scrolled = false;
        for (QWidget* up = widget->parentWidget(); up && !scrolled; up = up->parentWidget())
            scrolled = qobject_cast<QAbstractScrollArea*>(up) != nullptr;
        const QSize least = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        if (!scrolled && (least.width() > room.width() || least.height() > room.height()))
            found << QStringLiteral("%1 (%2) needs %3 x %4")
                         .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                         .arg(least.width())
                         .arg(least.height());
    }
    return found;
}

} // namespace

namespace {

// One row per page of the tour and language.
void tourRows() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("arabic");
    for (int i = 0; i < tour::pages().size(); ++i)
        for (const bool arabic : {false, true})
            QTest::addRow("%s %s", qPrintable(tour::pages()[i].name), arabic ? "ar" : "en") << i << arabic;
}

} // namespace

class TestPageTexts : public QObject {
    Q_OBJECT

    std::unique_ptr<tour::World> world;

private slots:
    void initTestCase() {
        world = std::make_unique<tour::World>();
        QVERIFY2(world->failure().isEmpty(), qPrintable(world->failure()));
    }
    void cleanupTestCase() { world.reset(); }

    void everyTextFitsAndEveryControlIsNamed_data() { tourRows(); }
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

    void everyPageKeepsTheWindowsSize_data() { tourRows(); }
    void everyPageKeepsTheWindowsSize() {
        QFETCH(int, page);
        QFETCH(bool, arabic);
        const tour::Page& shown = tour::pages()[page];
        QWidget* window = world->show(shown, arabic);
        QVERIFY2(window, qPrintable(shown.name + QStringLiteral(": ") + world->failure()));
        QVERIFY2(window->size() == QSize(tour::windowWidth, tour::windowHeight),
                 qPrintable(QStringLiteral("%1 x %2:\n").arg(window->width()).arg(window->height()) +
                            tooLarge(window).join(u'\n')));
    }
};

QTEST_MAIN(TestPageTexts)
#include "tst_page_texts.moc"
