// The teacher's public page against a scripted server: the loaded record, the placeholders while
// it loads, a failed load and the follow button.
#include "discovery_fixture.h"

#include "engine/async/detach.h"
#include "my_app.h"
#include "pages/student/teacher/see_all_courses_loading.h"
#include "pages/student/teacher/teacher_details.h"
#include "pages/student/teacher/teacher_details_loading.h"
#include "widgets/cards/course_widget.h"

#include "support/rebuild_counter.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

using testing::DiscoveryFixture;
using testing::envelope;
using testing::ScriptedReply;

namespace {

// `picture`: the address of the course's picture; empty for none.
QByteArray course(int id, const QByteArray& picture = "") {
    const QByteArray media =
        picture.isEmpty() ? "[]" : "[{\"id\":" + QByteArray::number(id) + ",\"url\":\"" + picture + "\"}]";
    return "{\"id\":" + QByteArray::number(id) + ",\"name\":{\"en\":\"Statics " + QByteArray::number(id) +
           "\",\"ar\":\"استاتيكا\"},\"second_category_name\":{\"en\":\"Kuwait University\",\"ar\":\"جامعة "
           "الكويت\"},\"price\":\"25.000\",\"is_locked\":0,\"is_blocked\":0,\"in_cart\":0,\"is_favorite\":0,"
           "\"discount_percentage\":\"0\",\"created_at\":\"2024-01-01T00:00:00.000000Z\","
           "\"updated_at\":\"2024-01-01T00:00:00.000000Z\",\"media\":" +
           media + "}";
}

QByteArray teacher(int id, const QByteArray& first, int following,
                   const QByteArray& bio = "\"<b>Engineer</b>\"",
                   const QByteArray& courses = course(31) + "," + course(32), const QByteArray& image = "") {
    return "{\"id\":" + QByteArray::number(id) + ",\"first_name\":\"" + first +
           "\",\"last_name\":\"Haddad\",\"job\":\"Lecturer\",\"image\":\"" + image + "\",\"bio\":" + bio +
           ",\"is_following\":" + QByteArray::number(following) +
           ",\"followers\":214,\"courses_count\":2,\"second_category\":[{\"id\":1,\"second_category_id\":11,"
           "\"year\":2014,\"image\":\"\",\"name\":{\"en\":\"Kuwait University\",\"ar\":\"جامعة الكويت\"}}],"
           "\"courses\":[" +
           courses + "],\"media\":[]}";
}

// A teacher of `count` courses whose pictures (and photo) never arrive: their spinners keep turning.
QByteArray teacherWithTurningPictures(DiscoveryFixture& f, int count) {
    f.server.on(QStringLiteral("pictures/slow.png"), ScriptedReply::stalled());
    const QByteArray picture = f.server.url(QStringLiteral("pictures/slow.png")).toString().toUtf8();
    QByteArray courses;
    for (int i = 0; i < count; ++i)
        courses += (i ? "," : "") + course(31 + i, picture);
    return envelope(true, teacher(7, "Ahmad", 0, "\"<b>Engineer</b>\"", courses, picture));
}

// The cards that show at least a row of pixels inside the list's viewport.
QList<CourseWidget*> cardsInView(QScrollArea* list) {
    QList<CourseWidget*> out;
    for (CourseWidget* card : list->widget()->findChildren<CourseWidget*>()) {
        const QRect at(card->mapTo(list->viewport(), QPoint(0, 0)), card->size());
        if (card->isVisibleTo(list) && at.intersects(list->viewport()->rect()))
            out.append(card);
    }
    return out;
}

void open(qint64 id, const QString& name = QStringLiteral("Ahmad Haddad")) {
    engine::detach(nullptr, engine::navigator().push<TeacherDetails>(
                                [id, name] { return new TeacherDetails(name, QString(), id); }));
}

bool shown(DiscoveryFixture& f) {
    return f.find<QLabel>(QStringLiteral("teacherName")) != nullptr;
}

} // namespace

class TestTeacherDetails : public QObject {
    Q_OBJECT

private slots:
    void showsTheLoadedTeacher() {
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        sectionData.id = 1;
        f.server.on(QStringLiteral("teachers/7"),
                    ScriptedReply::json(200, envelope(true, teacher(7, "Ahmad", 1))));
        open(7);
        QTRY_VERIFY(shown(f));
        QCOMPARE(f.textOf(QStringLiteral("teacherName")), QStringLiteral("Ahmad Haddad"));
        QCOMPARE(f.textOf(QStringLiteral("teacherJob")), QStringLiteral("Lecturer"));
        QCOMPARE(f.textOf(QStringLiteral("teacherFollowers")), QStringLiteral("214\nFollowers"));
        QCOMPARE(f.textOf(QStringLiteral("teacherCoursesCount")), QStringLiteral("2\nCourses"));
        QCOMPARE(f.textOf(QStringLiteral("categoryName")), QStringLiteral("Kuwait University"));
        QVERIFY(f.textOf(QStringLiteral("teacherBio")).contains(QStringLiteral("Engineer")));
        QCOMPARE(f.find<QAbstractButton>(QStringLiteral("followButton"))->text(), QStringLiteral("UnFollow"));

        QWidget* page = engine::navigator().currentPage();
        const QList<CourseWidget*> cards = page->findChildren<CourseWidget*>();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0]->data().id, 31);
        QCOMPARE(cards[1]->data().id, 32);

        // The first page of 20 courses for the chosen levels.
        const auto requests = f.server.requestsTo(QStringLiteral("teachers/7"));
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests[0].queryValue(QStringLiteral("limit")), QStringLiteral("20"));
        QCOMPARE(requests[0].queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        QCOMPARE(requests[0].queryValue(QStringLiteral("first_category_id")), QStringLiteral("1"));
        sectionData.id = 0;
    }

    // Spinners and placeholders animate inside the rebuilt body: their ticks are no change of what the
    // page shows, so the body stays (and the program with it) until the data changes.
    void staysWhileItsAnimationsRun() {
        DiscoveryFixture f;
        f.server.on(QStringLiteral("teachers/7"), ScriptedReply::json(200, teacherWithTurningPictures(f, 2)));
        open(7);
        QTRY_VERIFY(shown(f));
        QWidget* page = engine::navigator().currentPage();
        QWidget* body = page->findChild<QWidget*>(QStringLiteral("teacherBody"));
        QVERIFY(body);
        const QPointer<QScrollArea> list = f.find<QScrollArea>(QStringLiteral("teacherList"));
        QVERIFY(list);
        testing::RebuildCounter rebuilds(body);
        QTest::qWait(1500); // a full turn of every spinner, and then some
        QCOMPARE(rebuilds.removed(), 0);
        QCOMPARE(f.find<QScrollArea>(QStringLiteral("teacherList")), list.data());

        // A change of the record does rebuild it.
        models::teachers_details::TeachersDetails changed = f.home->teachersDetails.value();
        changed.job = QStringLiteral("Professor");
        f.home->teachersDetails = changed;
        QTRY_COMPARE(f.textOf(QStringLiteral("teacherJob")), QStringLiteral("Professor"));
        QVERIFY(rebuilds.removed() > 0);
    }

    // The wheel, Page Down, End, the scroll bar's arrow and its dragged handle each bring a course
    // below the fold into view, on a narrow window and on a desktop's tall one with its card grid.
    void scrollsToTheLowerCourses_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("wide");
        for (const bool wide : {false, true})
            for (const char* how : {"wheel", "page down", "end", "scroll bar", "drag"})
                QTest::newRow(qPrintable(QString::fromLatin1(how) +
                                         (wide ? QLatin1String(", wide") : QLatin1String(", narrow"))))
                    << QString::fromLatin1(how) << wide;
    }
    void scrollsToTheLowerCourses() {
        QFETCH(QString, how);
        QFETCH(bool, wide);
        DiscoveryFixture f;
        // Every list drags, as in the program.
        MyCustomScrollBehavior dragging;
        dragging.install();
        const auto narrowAgain = qScopeGuard([] { isLargeScreen = false; });
        if (wide) {
            // The program's window on a desktop: as tall as the screen, 920/1380 of it wide.
            isLargeScreen = true;
            f.host->window()->resize(700, 1050);
        }
        f.server.on(QStringLiteral("teachers/7"),
                    ScriptedReply::json(200, teacherWithTurningPictures(f, 12)));
        open(7);
        QTRY_VERIFY(shown(f));
        const QPointer<QScrollArea> list = f.find<QScrollArea>(QStringLiteral("teacherList"));
        QVERIFY(list);
        QTRY_VERIFY(list && list->verticalScrollBar()->maximum() > 0);
        QCoreApplication::processEvents();
        const QList<CourseWidget*> before = cardsInView(list);
        CourseWidget* lower = nullptr;
        for (CourseWidget* card : list->widget()->findChildren<CourseWidget*>())
            if (!before.contains(card))
                lower = card; // the last one out of view
        QVERIFY2(lower, "every course is in view already");

        const QPointer<CourseWidget> target = lower;
        QWidget* viewport = list->viewport();
        const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
        QScrollBar* bar = list->verticalScrollBar();
        // Scrolled a step at a time, as a user does, until the course shows.
        const auto subControl = [bar](QStyle::SubControl part) {
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
        };
        // Scrolled a step at a time, as a user does, until the course shows: the wheel over what lies
        // under the pointer, the keys on what has the focus, the mouse on the bar's arrow and handle.
        const auto step = [&] {
            if (how == u"wheel") {
                QWidget* under = viewport->childAt(centre.toPoint());
                if (!under)
                    under = viewport;
                const QPointF local = under->mapFrom(viewport, centre);
                QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                // As the window system delivers it: to the parents of what does not take it.
                QSpontaneKeyEvent::setSpontaneous(&wheel);
                qApp->notify(under, &wheel); // sendEvent() would make it a synthetic one again
            } else if (how == u"page down" || how == u"end") {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : engine::navigator().currentPage(),
                                how == u"end" ? Qt::Key_End : Qt::Key_PageDown);
            } else if (how == u"scroll bar") {
                QTest::mouseClick(bar, Qt::LeftButton, {}, subControl(QStyle::SC_ScrollBarAddLine).center());
            } else {
                const QPoint from = subControl(QStyle::SC_ScrollBarSlider).center();
                const QPoint to = from + QPoint(0, subControl(QStyle::SC_ScrollBarSlider).height() / 2 + 4);
                QTest::mousePress(bar, Qt::LeftButton, {}, from);
                QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(bar, &move);
                QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
            }
        };
        (void)QTest::qWaitFor(
            [&] {
                if (!list || !target)
                    return true;
                step();
                QCoreApplication::processEvents();
                return cardsInView(list).contains(target.data());
            },
            // A bar's arrow moves a single step per click: on a loaded machine that takes a while.
            60000);
        QVERIFY2(list && target, "the list was built again under the student's hand");
        QVERIFY(cardsInView(list).contains(target.data()));
        QVERIFY(list->verticalScrollBar()->value() > 0);
    }

    void aTeacherWithoutBioShowsTheLabelAlone() {
        DiscoveryFixture f;
        f.server.on(QStringLiteral("teachers/7"),
                    ScriptedReply::json(200, envelope(true, teacher(7, "Ahmad", 0, "null"))));
        open(7);
        QTRY_VERIFY(shown(f));
        QVERIFY(!f.find<QLabel>(QStringLiteral("teacherBio")));
        QCOMPARE(f.find<QAbstractButton>(QStringLiteral("followButton"))->text(), QStringLiteral("Follow"));
    }

    void placeholdersStandWhileTheRecordLoads() {
        DiscoveryFixture f;
        f.server.on(QStringLiteral("teachers/7"),
                    ScriptedReply::json(200, envelope(true, teacher(7, "Ahmad", 0))));
        open(7);
        QWidget* page = engine::navigator().currentPage();
        QVERIFY(page->findChild<TeacherDetailsLoading*>());
        // A narrow window: three course blocks in a column.
        QVERIFY(page->findChild<SeeAllCoursesLoading*>());
        QVERIFY(!shown(f));
        QTRY_VERIFY(shown(f));
        QVERIFY(!page->findChild<TeacherDetailsLoading*>());
    }

    // A failed reload of the same teacher keeps what was shown; another teacher's record is never
    // shown in its place.
    void aFailedLoad_data() {
        QTest::addColumn<int>("before"); // the teacher loaded first, 0 for none
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("name"); // shown afterwards; empty: the error instead
        QTest::addColumn<bool>("following");
        QTest::addColumn<QString>("error"); // the failure's text; empty: none shown
        QTest::newRow("same teacher, offline") << 7 << true << "Ahmad Haddad" << true << "";
        QTest::newRow("same teacher, refused") << 7 << false << "Ahmad Haddad" << true << "";
        QTest::newRow("other teacher, offline") << 9 << true << "" << false << "No Internet connection";
        QTest::newRow("first use, refused") << 0 << false << "" << false << "Something went wrong";
    }
    void aFailedLoad() {
        QFETCH(int, before);
        QFETCH(bool, offline);
        QFETCH(QString, name);
        QFETCH(bool, following);
        QFETCH(QString, error);
        DiscoveryFixture f;
        if (before) {
            f.server.on(QStringLiteral("teachers/%1").arg(before),
                        ScriptedReply::json(200, envelope(true, teacher(before, "Ahmad", 1))));
            open(before);
            QTRY_VERIFY(shown(f));
            engine::navigator().back();
            QTRY_VERIFY(!engine::navigator().currentPage()->inherits("TeacherDetails"));
        }
        f.server.on(QStringLiteral("teachers/7"),
                    ScriptedReply::json(200, envelope(false, "null", "Not now")));
        if (offline)
            f.goOffline();
        open(7);
        auto* page = qobject_cast<TeacherDetails*>(engine::navigator().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(!page->findChild<TeacherDetailsLoading*>());
        QTRY_VERIFY(shown(f) || f.find<QLabel>(QStringLiteral("teacherError")));
        QCOMPARE(f.textOf(QStringLiteral("teacherName")), name);
        QCOMPARE(f.find<QLabel>(QStringLiteral("teacherError")) != nullptr, name.isEmpty());
        QCOMPARE(f.textOf(QStringLiteral("teacherError")), error);
        QCOMPARE(page->follow.value(), following);
        QVERIFY(!f.home->teacherDetailsLoading);
    }

    // The flag flips only once the server said "success"; the followers count stays as loaded.
    void followButton_data() {
        QTest::addColumn<QByteArray>("reply"); // empty: the connection fails
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("accepted") << envelope(true, "{\"is_following\":1}", "Following") << "UnFollow"
                                  << "";
        QTest::newRow("refused") << envelope(false, "null", "Try later") << "Follow"
                                 << "Try later";
        QTest::newRow("offline") << QByteArray() << "Follow"
                                 << "";
    }
    void followButton() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, after);
        QFETCH(QString, snackBar);
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        f.server.on(QStringLiteral("teachers/7"),
                    ScriptedReply::json(200, envelope(true, teacher(7, "Ahmad", 0))));
        if (reply.isEmpty())
            f.server.on(QStringLiteral("teachers/follow/7"), ScriptedReply::dropped());
        else
            f.server.on(QStringLiteral("teachers/follow/7"), ScriptedReply::json(200, reply));
        open(7);
        QTRY_VERIFY(shown(f));
        auto* page = qobject_cast<TeacherDetails*>(engine::navigator().currentPage());
        // The body may be drawn again after the request: find the button each time.
        const auto button = [&f] { return f.find<QAbstractButton>(QStringLiteral("followButton")); };
        QCOMPARE(button()->text(), QStringLiteral("Follow"));
        button()->click();
        // No second request while the first runs.
        QVERIFY(!button()->isEnabled());
        QTRY_VERIFY(!engine::isBusy() && button()->isEnabled());
        QCOMPARE(button()->text(), after);
        QCOMPARE(page->follow.value(), after == u"UnFollow");
        QCOMPARE(f.textOf(QStringLiteral("teacherFollowers")), QStringLiteral("214\nFollowers"));
        if (!snackBar.isEmpty())
            QCOMPARE(engine::currentSnackBar(), snackBar);
        QVERIFY(!engine::isBusy());
    }

    void followingThenUnfollowingFlipsTwice() {
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        f.server.on(QStringLiteral("teachers/7"),
                    ScriptedReply::json(200, envelope(true, teacher(7, "Ahmad", 0))));
        f.server.on(QStringLiteral("teachers/follow/7"), ScriptedReply::json(200, envelope(true, "{}")));
        open(7);
        QTRY_VERIFY(shown(f));
        const auto button = [&f] { return f.find<QAbstractButton>(QStringLiteral("followButton")); };
        button()->click();
        QTRY_VERIFY(!engine::isBusy() && button()->isEnabled());
        QCOMPARE(button()->text(), QStringLiteral("UnFollow"));
        button()->click();
        QTRY_VERIFY(!engine::isBusy() && button()->isEnabled());
        QCOMPARE(button()->text(), QStringLiteral("Follow"));
        QVERIFY(!f.server.requestsTo(QStringLiteral("teachers/follow/7")).isEmpty());
        QCOMPARE(f.server.requestsTo(QStringLiteral("teachers/follow/7"))[0].header("Authorization"),
                 QByteArray("Bearer tok-1"));
    }

    void aGuestIsSentToSignInAndNothingIsSent() {
        DiscoveryFixture f;
        f.server.on(QStringLiteral("teachers/7"),
                    ScriptedReply::json(200, envelope(true, teacher(7, "Ahmad", 0))));
        open(7);
        QTRY_VERIFY(shown(f));
        f.find<QAbstractButton>(QStringLiteral("followButton"))->click();
        QTRY_COMPARE(f.route(), QStringLiteral("/Login"));
        QVERIFY(f.server.requestsTo(QStringLiteral("teachers/follow/7")).isEmpty());
    }
};

QTEST_MAIN(TestTeacherDetails)
#include "tst_teacher_details.moc"
