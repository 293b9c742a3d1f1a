/*
 * Checks three view helpers against a test host with a real window: the busy overlay, the
 * subscribe dialog and the mirroring of icons. Each test starts with a fresh host and an empty
 * home page. The tests replace the hooks in kitPages() with lambdas that record their arguments,
 * then look widgets up by accessible name and click them as a user would. Cleanup empties the
 * hooks, the navigator and the registry, since all of them are shared between tests.
 */
#include "fake_stores.h"
#include "log_capture.h"

#include "app_controller.h"
#include "engine/host/host.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "support/test_host.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/view_helpers.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>
#include <stdexcept>

namespace {
// Searches all descendants, but not `root` itself, and returns the first match or nullptr.
// isVisible() is true only if every ancestor is shown too, which is why init() shows the window.
QWidget* withAccessibleName(QWidget* root, const QString& name) {
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->isVisible() && child->accessibleName() == name)
            return child;
    return nullptr;
}

// What `task` failed with; empty when it completed.
[[nodiscard]] QCoro::Task<QString> failureOf(QCoro::Task<> task) {
    // Turns an exception into text, so a failing task shows its message in the comparison instead
    // of ending the test. Only types derived from std::exception are caught.
    try {
        co_await task;
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

// The arguments of the last openCourseDetails call; `times` tells a single call from repeated
// ones.
struct Opened {
    qint64 course = 0;
    qint64 subCourse = 0;
    qint64 klass = 0;
    int times = 0;
};
} // namespace

class TestViewHelpers : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestHost> host;

private slots:
    void init() {
        host = std::make_unique<testing::TestHost>();
        engine::attachHost(host.get());
        // The busy overlay test works out its expected box from this size.
        host->window()->resize(600, 900);
        host->window()->show();
        engine::navigator().setHome([] { return new QWidget; });
    }
    void cleanup() {
        // Overlays, pages and registered objects are dropped while the host still exists.
        engine::resetOverlays();
        engine::navigator().reset();
        engine::registry().reset();
        // The test lambdas may hold references to locals of a finished test, so they must not stay
        // installed.
        kitPages().reportStoryStopped = nullptr;
        kitPages().openCourseDetails = nullptr;
        host.reset();
        engine::attachHost(nullptr);
        QCoreApplication::processEvents();
    }

    void busyOverlayShowsTheLoadingBox() {
        BotToastOverride();
        QVERIFY(engine::isBusy());
        QWidget* animation = withAccessibleName(host->window(), QStringLiteral("Loading animation"));
        QVERIFY(animation);
        QCOMPARE(animation->parentWidget()->size(), QSize(400, 180)); // 600 / 1.5 by 900 / 5
        engine::hideBusy();
        QVERIFY(!engine::isBusy());
    }

    void subscribeDialogLeadsToTheLectureOrTheCourse_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("subCourse");
        QTest::addColumn<qint64>("klass");
        QTest::newRow("lecture") << "Go To Lecture" << qint64(3) << qint64(5);
        // The course button is expected to pass -1 for both ids, while the lecture button passes
        // on the 3 and 5 given to the dialog.
        QTest::newRow("course") << "Go To Course" << qint64(-1) << qint64(-1);
    }
    void subscribeDialogLeadsToTheLectureOrTheCourse() {
        QFETCH(QString, button);
        QFETCH(qint64, subCourse);
        QFETCH(qint64, klass);
        QList<qint64> reported;
        kitPages().reportStoryStopped = [&reported](qint64 story) -> QCoro::Task<bool> {
            reported << story;
            co_return true;
        };
        // The hook holds its own share of the record, so it stays valid for as long as the hook is
        // stored.
        auto opened = std::make_shared<Opened>();
        kitPages().openCourseDetails = [opened](qint64 course, qint64 sub, qint64 c) {
            *opened = {course, sub, c, opened->times + 1};
        };
        int closed = 0;

        // The row checks show where the numbers go: 9 is reported as the story, 7 is the course, 3
        // the sub-course and 5 the class.
        auto task = showSubscribeDialog(
            5, 7, [&closed] { ++closed; }, 9, 3);

        // A QCoro task starts running when called, and the report hook finishes without
        // suspending, so the dialog is already open here.
        QCOMPARE(reported, QList<qint64>{9});
        QVERIFY(engine::navigator().isOverlayOpen());
        QWidget* dialog = engine::navigator().currentPage();
        QVERIFY(withAccessibleName(
            dialog, QStringLiteral("You need to subscribe to Course/Lecture to continue viewing")));
        auto* target = qobject_cast<QPushButton*>(withAccessibleName(dialog, button));
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(opened->times, 1);
        QCOMPARE(opened->course, 7);
        QCOMPARE(opened->subCourse, subCourse);
        QCOMPARE(opened->klass, klass);
        QVERIFY(engine::navigator().isOverlayOpen()); // the buttons leave the dialog open
        QCOMPARE(closed, 0);

        engine::navigator().back();
        // The callback may need the event loop, so this retries for a while instead of checking
        // once.
        QTRY_COMPARE(closed, 1);
        QVERIFY(task.isReady());
    }

    void failedStopReportShowsNoDialog() {
        // A report that answers false must end the task normally, with no dialog and no callback.
        kitPages().reportStoryStopped = [](qint64) -> QCoro::Task<bool> { co_return false; };
        int closed = 0;
        QCOMPARE(QCoro::waitFor(failureOf(showSubscribeDialog(
                     5, 7, [&closed] { ++closed; }, 9, 3))),
                 QString());
        QVERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(closed, 0);
    }

    void iconsAreMirroredInArabicOnly_data() {
        QTest::addColumn<QString>("lang"); // empty: no AppController yet
        QTest::addColumn<QColor>("leftPixel");
        QTest::newRow("English") << "en" << QColor(Qt::red);
        QTest::newRow("Arabic") << "ar" << QColor(Qt::blue);
        QTest::newRow("before start-up") << "" << QColor(Qt::red);
    }
    void iconsAreMirroredInArabicOnly() {
        QFETCH(QString, lang);
        QFETCH(QColor, leftPixel);
        testing::LogCapture quiet;
        // With an empty `lang` the registry stays without a controller, and the icon must come
        // back unmirrored.
        if (!lang.isEmpty()) {
            auto preferences = std::make_shared<testing::MemoryKeyValueStore>();
            preferences->setValue(QStringLiteral("lang"), lang);
            engine::registry().put(std::make_shared<AppController>(preferences), true);
        }
        // Two pixels are enough to show the direction: red on the left normally, blue on the left
        // once mirrored.
        QPixmap arrow(2, 1);
        {
            // The inner scope ends the painter before the pixmap is read.
            QPainter painter(&arrow);
            painter.fillRect(0, 0, 1, 1, Qt::red);
            painter.fillRect(1, 0, 1, 1, Qt::blue);
        }
        const QImage shown = respectRtLWidget(arrow).toImage();
        QCOMPARE(shown.size(), arrow.size());
        QCOMPARE(shown.pixelColor(0, 0), leftPixel);
    }
};

QTEST_MAIN(TestViewHelpers)
#include "tst_view_helpers.moc"
