// The lecture's rows as a student meets them: the video row's lock, watch bar, highlight and share
// menu; the note row's colours; the other-file row's look, its opening and its report; the
// description panel; and the two placeholders' tabs.
#include "lecture_fixture.h"

#include "pages/student/CourseDetails/course_lecture_details_loading.h"
#include "pages/student/CourseDetails/lecture_details_loading.h"
#include "widgets/app_image.h"
#include "widgets/app_loading.h"
#include "widgets/lecture/lecture_description.h"
#include "widgets/lecture/lecture_parts.h"
#include "widgets/lecture/note_widget.h"
#include "widgets/lecture/other_widget.h"
#include "widgets/lecture/video_widget.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>

using testing::click;
using testing::LectureFixture;
namespace lecture = testing::lecture;
using models::lecture_details::LectureDetailsModel;

namespace {

// The data rows use this colour by name. The test of the other file's tap has a local bool with
// the same name, which hides it there.
const QColor green{0x27, 0xAE, 0x60};
const QColor black{Qt::black};

// Labels draw their text with the WindowText role unless another role is set, so this is the
// colour to compare.
QColor textColour(QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}
// A picture without the property gives an invalid colour, which equals neither of the expected
// ones, so a missing tint fails the comparison.
QColor tint(QWidget* picture) {
    return picture->property("tint").value<QColor>();
}

// Turns "52,51,53" into the ids 52, 51, 53 in that order. Empty parts are skipped, so an empty
// text gives an empty list.
QList<qint64> ids(const QString& list) {
    QList<qint64> out;
    for (const QString& id : list.split(u',', Qt::SkipEmptyParts))
        out << id.toLongLong();
    return out;
}

LectureDetailsModel lectureOf(const QList<models::lecture_details::Video>& videos,
                              const QList<models::lecture_details::Other>& others = {}) {
    LectureDetailsModel held;
    held.lecture.id = 400;
    held.videos = videos;
    held.others = others;
    return held;
}

} // namespace

class TestLectureRows : public QObject {
    Q_OBJECT

private slots:
    // These globals are shared by the whole program, so each data row starts as a guest, on the
    // first tab and with the small layout, whatever the row before it left behind.
    void init() {
        sessionToken = QString();
        lectureTabIndex = 0;
        isLargeScreen = false;
    }

    // --- The video row ---

    void aVideoRowIsLockedOnlyWhenNotBought_data() {
        // QFETCH needs the very type of the column, so the rows spell out std::optional<qint64>.
        // That also lets a row state "absent", which is a different case from 0.
        QTest::addColumn<std::optional<qint64>>("purchased");
        QTest::addColumn<bool>("lock");
        QTest::newRow("not bought") << std::optional<qint64>(0) << true;
        QTest::newRow("bought") << std::optional<qint64>(1) << false;
        QTest::newRow("absent") << std::optional<qint64>() << false;
        // The lock depends on the value being exactly 0: an absent flag and a value such as 2 both
        // leave the row open.
        QTest::newRow("another value") << std::optional<qint64>(2) << false;
    }
    void aVideoRowIsLockedOnlyWhenNotBought() {
        QFETCH(std::optional<qint64>, purchased);
        QFETCH(bool, lock);
        LectureFixture f;
        // The row is built with an empty callback and no shared media, so it must cope with both
        // being absent.
        VideoWidget row(lecture::video(51, purchased), {}, nullptr, f.board.get());
        QCOMPARE(row.showsLock(), lock);
        // The picture is looked up as well, so that the answer of showsLock() and what the row
        // really contains cannot drift apart.
        auto* picture = row.findChild<QWidget*>(QStringLiteral("videoLock"));
        QCOMPARE(picture != nullptr, lock);
        if (picture)
            QCOMPARE(picture->accessibleName(), QStringLiteral("Locked"));
    }

    void theWatchBarHoldsAPercentageFrom0To100_data() {
        // The bar's share is the percentage divided by 100 and kept between 0 and 1: 33 gives
        // 0.33, -20 gives 0 and 250 gives 1. An absent percentage counts as 0.
        QTest::addColumn<std::optional<qint64>>("percentage");
        QTest::addColumn<double>("filled");
        QTest::newRow("absent") << std::optional<qint64>() << 0.0;
        QTest::newRow("a third") << std::optional<qint64>(33) << 0.33;
        QTest::newRow("whole") << std::optional<qint64>(100) << 1.0;
        QTest::newRow("below 0") << std::optional<qint64>(-20) << 0.0;
        QTest::newRow("above 100") << std::optional<qint64>(250) << 1.0;
    }
    void theWatchBarHoldsAPercentageFrom0To100() {
        QFETCH(std::optional<qint64>, percentage);
        QFETCH(double, filled);
        LectureFixture f;
        models::lecture_details::Video video = lecture::video(51);
        // The builder's own value of 30 has to be replaced, or the row for an absent percentage
        // would test nothing.
        video.watchPercentage = percentage;
        VideoWidget row(video, {}, nullptr, f.board.get());
        // QCOMPARE allows doubles a small relative error, so 0.33 need not match to the last bit.
        // Against 0.0 that tolerance is nil, so the clamped value must be exact.
        QCOMPARE(row.watchFraction(), filled);
    }

    // The rows stand for the lecture as first loaded; the controller's lecture and index change after.
    void theCurrentRowFollowsTheIndexByItsPositionInTheHeldLecture_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("current"); // 0: none
        QTest::newRow("none chosen") << "51,52,53" << -1 << qint64(0);
        QTest::newRow("the first") << "51,52,53" << 0 << qint64(51);
        QTest::newRow("the second") << "51,52,53" << 1 << qint64(52);
        QTest::newRow("past the end") << "51,52,53" << 3 << qint64(0);
        // The index counts in the lecture held now, not among the rows on screen. With "52,51,53"
        // held, index 1 means video 51. With "51,53" held, it means 53, although that video has
        // the third row.
        QTest::newRow("reloaded in another order") << "52,51,53" << 1 << qint64(51);
        QTest::newRow("reloaded without one") << "51,53" << 1 << qint64(53);
    }
    void theCurrentRowFollowsTheIndexByItsPositionInTheHeldLecture() {
        QFETCH(QString, held);
        QFETCH(int, index);
        QFETCH(qint64, current);
        LectureFixture f;
        f.course->lectureData = lectureOf({lecture::video(51), lecture::video(52), lecture::video(53)});
        // The three rows share this object, so one change of its index reaches them all.
        const auto media = std::make_shared<HeaderMedia>();
        std::vector<std::unique_ptr<VideoWidget>> rows;
        for (const qint64 id : {51, 52, 53})
            rows.push_back(std::make_unique<VideoWidget>(lecture::video(id), std::function<void()>(), media,
                                                         f.board.get()));
        // No video has been chosen yet, so no row may be current, not even the first.
        for (const auto& row : rows)
            QVERIFY(!row->isCurrent());

        QList<models::lecture_details::Video> videos;
        for (const qint64 id : ids(held))
            videos << lecture::video(id);
        // The rows are kept while the lecture and then the index are replaced. They must work out
        // their state at the time of the question, since a position remembered from their
        // construction would fail the reloaded cases.
        f.course->lectureData = lectureOf(videos);
        media->currentVideoIndex = index;
        for (const auto& row : rows) {
            // No video has the id 0, so a row of data with 0 expects none of the widgets to be
            // current.
            const bool isIt = row->video().id == current;
            QCOMPARE(row->isCurrent(), isIt);
            // fromRgba reads the number as alpha, red, green, blue. 0x1A is 26 of 255, so the
            // current row has a tint of about 10 percent, while 0xFF makes the others opaque.
            QCOMPARE(row->background(), isIt ? QColor::fromRgba(0x1A435DA5) : QColor::fromRgba(0xFFFBFBFB));
        }
    }

    void aTapOutsideTheMenuOrShareIconRunsTheRowsCallback_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("video") << "video";
        QTest::newRow("note") << "note";
    }
    void aTapOutsideTheMenuOrShareIconRunsTheRowsCallback() {
        QFETCH(QString, kind);
        LectureFixture f;
        int taps = 0;
        // Both kinds of row are handled through their common base. The inner button is taken from
        // the concrete type first, because the base pointer no longer gives access to it.
        std::unique_ptr<TapFrame> row;
        QAbstractButton* inner = nullptr;
        if (kind == u"video") {
            auto* video = new VideoWidget(
                lecture::video(51), [&taps] { ++taps; }, nullptr, f.board.get());
            inner = video->menuButton();
            row.reset(video);
        } else {
            // Not bought: its share icon does nothing, and is still no part of the row's tap.
            auto* note = new NoteWidget(
                lecture::note(31, 0, 0, 1), false, [&taps] { ++taps; }, f.board.get());
            inner = note->shareButton();
            row.reset(note);
        }
        // The row stands in no layout, so it needs a size of its own before a click can land at a
        // sensible place.
        row->resize(f.board->width(), row->sizeHint().height());
        row->show();
        // The point lies near the corner, away from the inner button. It must not be (0, 0), which
        // the click helper would move to the centre.
        click(row.get(), QPoint(2, 2));
        QCOMPARE(taps, 1);
        // The Return key must act like a tap, so the count goes from 1 to 2.
        QTest::keyClick(row.get(), Qt::Key_Return);
        QCOMPARE(taps, 2);
        // The inner button handles its own click, so the count stays at 2.
        click(inner);
        QCOMPARE(taps, 2);
        // The video's button may have opened its menu, and an open popup would take the mouse
        // input that follows.
        for (QMenu* menu : row->findChildren<QMenu*>())
            menu->close();
    }

    void shareLinkCopiesTheVideosLink_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("snack");
        QTest::newRow("with a link") << "https://player.example/video/51"
                                     << "The link was copied";
        QTest::newRow("without") << ""
                                 << "This video has no link to share";
    }
    void shareLinkCopiesTheVideosLink() {
        QFETCH(QString, url);
        QFETCH(QString, snack);
        LectureFixture f;
        // A known text is put on the clipboard first, so that the row without a link can show that
        // nothing was copied over it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        models::lecture_details::Video video = lecture::video(51);
        // Without a link the field is left as the model creates it, not set to an empty string.
        if (!url.isEmpty())
            video.url = url;
        VideoWidget row(video, {}, nullptr, f.board.get());
        QCOMPARE(row.shareLinkAction()->text(), QStringLiteral("Share Link"));
        // The action is triggered directly, so the menu does not have to be opened and run.
        row.shareLinkAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), url.isEmpty() ? QStringLiteral("before") : url);
        QCOMPARE(engine::currentSnackBar(), snack);
    }

    void shareQrShowsTheVideosQrPictureElseSaysItCannot() {
        LectureFixture f;
        // A plain black square is enough: the test checks that the picture is fetched and loaded,
        // not that it can be scanned.
        const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21">)"
                               R"(<rect width="21" height="21" fill="#000"/></svg>)";
        f.server.on(QStringLiteral("qr/51.svg"), testing::ScriptedReply::text(200, svg));

        // The builder sets no QR address, so this row has nothing to show. It must answer with a
        // message and leave the overlay closed.
        VideoWidget without(lecture::video(52), {}, nullptr, f.board.get());
        QCOMPARE(without.shareQrAction()->text(), QStringLiteral("Share QR"));
        without.shareQrAction()->trigger();
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("Can't open QR right now please try again later"));
        QVERIFY(!engine::navigator().isOverlayOpen());

        models::lecture_details::Video video = lecture::video(51);
        video.qrUrl = f.server.url(QStringLiteral("qr/51.svg")).toString();
        VideoWidget row(video, {}, nullptr, f.board.get());
        row.shareQrAction()->trigger();
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        // While the overlay is open the navigator's current page is the one holding the dialog, so
        // the search starts there.
        auto* dialog = engine::navigator().currentPage()->findChild<ShareQrDialog*>();
        QVERIFY(dialog);
        auto* picture = dialog->findChild<AppImage*>(QStringLiteral("shareQrPicture"));
        // Loading ends some time after the dialog appears. Once it has, exactly one request must
        // have gone out for the picture.
        QTRY_COMPARE(picture->state(), AppImage::State::Loaded);
        QCOMPARE(f.server.requestsTo(QStringLiteral("qr/51.svg")).size(), 1);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("shareQrText"))->text(),
                 QStringLiteral("Scan the qrcode to share the course"));
        QCOMPARE(dialog->cancelButton()->accessibleName(), QStringLiteral("Cancel"));
        click(dialog->cancelButton());
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // --- The note row ---

    void aNotesColoursFollowItsWatchedAndBoughtFlags_data() {
        QTest::addColumn<std::optional<qint64>>("purchased");
        QTest::addColumn<std::optional<qint64>>("watched");
        QTest::addColumn<QColor>("icon");
        QTest::addColumn<QColor>("name");
        QTest::addColumn<bool>("check");
        // The icon turns green when watched is 1, bought or not. The name and the check need both
        // flags to be 1. So a note that is watched but not bought has a green icon, a black name
        // and no check, and a watched value of 2 counts as not watched.
        QTest::newRow("bought, watched")
            << std::optional<qint64>(1) << std::optional<qint64>(1) << green << green << true;
        QTest::newRow("watched, not bought")
            << std::optional<qint64>(0) << std::optional<qint64>(1) << green << black << false;
        QTest::newRow("bought, not watched")
            << std::optional<qint64>(1) << std::optional<qint64>(0) << black << black << false;
        QTest::newRow("neither") << std::optional<qint64>(0) << std::optional<qint64>(0) << black << black
                                 << false;
        QTest::newRow("watched 2") << std::optional<qint64>(1) << std::optional<qint64>(2) << black << black
                                   << false;
        QTest::newRow("flags absent")
            << std::optional<qint64>() << std::optional<qint64>() << black << black << false;
    }
    void aNotesColoursFollowItsWatchedAndBoughtFlags() {
        QFETCH(std::optional<qint64>, purchased);
        QFETCH(std::optional<qint64>, watched);
        QFETCH(QColor, icon);
        QFETCH(QColor, name);
        QFETCH(bool, check);
        LectureFixture f;
        // Sharing is off and the divider is kept, as neither has a part in the colours.
        NoteWidget row(lecture::note(31, purchased, watched, 0), false, {}, f.board.get());
        QCOMPARE(tint(row.icon()), icon);
        QCOMPARE(textColour(row.nameLabel()), name);
        QCOMPARE(row.showsCheck(), check);
    }

    void aNoteShowsItsShareIconAndDividerAsAsked_data() {
        QTest::addColumn<std::optional<qint64>>("canShare");
        QTest::addColumn<bool>("hideDivider");
        QTest::addColumn<bool>("share");
        QTest::newRow("may share") << std::optional<qint64>(1) << false << true;
        QTest::newRow("may not") << std::optional<qint64>(0) << false << false;
        // An absent share flag is treated like 0. This row also hides the divider, which covers
        // the last note of a list.
        QTest::newRow("absent, last") << std::optional<qint64>() << true << false;
    }
    void aNoteShowsItsShareIconAndDividerAsAsked() {
        QFETCH(std::optional<qint64>, canShare);
        QFETCH(bool, hideDivider);
        QFETCH(bool, share);
        LectureFixture f;
        NoteWidget row(lecture::note(31, 0, 0, canShare), hideDivider, {}, f.board.get());
        // The button is expected to be missing, not just hidden, when sharing is not allowed, so
        // its name is read only where it exists.
        QCOMPARE(row.shareButton() != nullptr, share);
        if (share)
            QCOMPARE(row.shareButton()->accessibleName(), QStringLiteral("Share"));
        QCOMPARE(row.showsDivider(), !hideDivider);
        auto* description = row.findChild<QLabel*>(QStringLiteral("noteDescription"));
        QVERIFY(description);
        // The description is given as "<p>Chapter one</p>"; its accessible name must be the bare
        // text, so that a screen reader does not read out the tags.
        QCOMPARE(description->accessibleName(), QStringLiteral("Chapter one"));
    }

    // --- The other-file row ---

    void anOtherFilesLookFollowsItsFlags_data() {
        QTest::addColumn<std::optional<qint64>>("purchased");
        QTest::addColumn<std::optional<qint64>>("watched");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("check");
        QTest::addColumn<double>("downloadOpacity");
        // Here the icon and the name share one colour, and green needs both flags to be 1, unlike
        // the note's icon. The download icon follows the bought flag alone: full strength for 1,
        // half for 0 or absent.
        QTest::newRow("bought, watched")
            << std::optional<qint64>(1) << std::optional<qint64>(1) << green << true << 1.0;
        QTest::newRow("bought") << std::optional<qint64>(1) << std::optional<qint64>(0) << black << false
                                << 1.0;
        QTest::newRow("watched, not bought")
            << std::optional<qint64>(0) << std::optional<qint64>(1) << black << false << 0.5;
        QTest::newRow("flags absent")
            << std::optional<qint64>() << std::optional<qint64>() << black << false << 0.5;
    }
    void anOtherFilesLookFollowsItsFlags() {
        QFETCH(std::optional<qint64>, purchased);
        QFETCH(std::optional<qint64>, watched);
        QFETCH(QColor, colour);
        QFETCH(bool, check);
        QFETCH(double, downloadOpacity);
        LectureFixture f;
        OtherWidget row(
            lecture::other(61, purchased, watched, QStringLiteral("https://files.example/61.pdf")), f.course,
            f.board.get());
        QCOMPARE(tint(row.icon()), colour);
        QCOMPARE(textColour(row.nameLabel()), colour);
        QCOMPARE(row.showsCheck(), check);
        const QColor download = tint(row.downloadIcon());
        // rgb() leaves out the alpha, so the icon's colour is checked here and its strength
        // separately below.
        QCOMPARE(download.rgb(), QColor(0x33, 0x35, 0x34).rgb());
        // Colour channels are stored as whole numbers, so 0.5 may come back slightly off. Rounding
        // to tenths compares 5 with 5 and ignores that.
        QCOMPARE(qRound(download.alphaF() * 10), qRound(downloadOpacity * 10));
    }

    // Opening and reporting are separate outcomes. A guest's tap opens the file but sends no
    // report, and a refused report leaves the file open but unmarked. A file that is not bought
    // does nothing, and a bought one with an address other than a web address gives a message
    // instead.
    void tappingAnOtherFileOpensItAndReportsIt_data() {
        QTest::addColumn<std::optional<qint64>>("purchased");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("green");
        const QString web = QStringLiteral("https://files.example/61.pdf");
        QTest::newRow("bought, signed in")
            << std::optional<qint64>(1) << "tok-1" << web << true << true << true << true;
        QTest::newRow("report refused")
            << std::optional<qint64>(1) << "tok-1" << web << false << true << true << false;
        QTest::newRow("a guest") << std::optional<qint64>(1) << "" << web << true << true << false << false;
        QTest::newRow("not bought") << std::optional<qint64>(0) << "tok-1" << web << true << false << false
                                    << false;
        QTest::newRow("an ftp address") << std::optional<qint64>(1) << "tok-1"
                                        << "ftp://files.example/61.pdf" << true << false << false << false;
        QTest::newRow("a local file") << std::optional<qint64>(1) << "tok-1"
                                      << "file:///etc/passwd" << true << false << false << false;
    }
    void tappingAnOtherFileOpensItAndReportsIt() {
        QFETCH(std::optional<qint64>, purchased);
        QFETCH(QString, token);
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QFETCH(bool, opens);
        QFETCH(bool, reports);
        QFETCH(bool, green);
        LectureFixture f;
        f.scriptReport(QStringLiteral("other_file/change_watch_state"), accepted);
        sessionToken = token;
        const models::lecture_details::Other file = lecture::other(61, purchased, 0, url);
        // The second file is there for the later report at the end of the test, so that it does
        // not touch the mark of the file under test.
        f.course->lectureData =
            lectureOf({}, {file, lecture::other(62, 1, 0, QStringLiteral("https://x.example"))});
        OtherWidget row(file, f.course, f.board.get());
        row.resize(f.board->width(), row.sizeHint().height());
        row.show();

        click(&row);
        // The report goes out in the background: straight after the tap the engine must not be
        // busy, even in the rows that send one.
        QVERIFY(!engine::isBusy());
        QCOMPARE(f.opened, opens ? QStringList{url} : QStringList{});
        // The message belongs to a bought file whose address is not allowed. An unbought file also
        // stays closed, but without a message.
        const bool refused = purchased == 1 && !opens;
        QCOMPARE(engine::currentSnackBar(), refused ? QStringLiteral("Could not launch ") + url : QString());
        if (reports) {
            QTRY_COMPARE(f.server.requestsTo(QStringLiteral("other_file/change_watch_state")).size(), 1);
            const QJsonObject body = testing::CoursePageFixture::bodyOf(
                f.server.requestsTo(QStringLiteral("other_file/change_watch_state"))[0]);
            QCOMPARE(body.value(QStringLiteral("other_file_id")).toInteger(), 61);
            // The check can be awaited only where it is expected. Its absence after a refusal
            // cannot be awaited, which is why a second report follows.
            if (green)
                QTRY_VERIFY(row.showsCheck());
        }
        // A report that is sent ends before what follows: the mark is what its reply left.
        auto later = f.course->watchOtherFile(62);
        testing::await(std::move(later));
        // The second report is sent straight through the controller in each row, so one request is
        // its own: 2 where the tap reported, 1 where it did not.
        QCOMPARE(f.server.requestsTo(QStringLiteral("other_file/change_watch_state")).size(),
                 reports ? 2 : 1);
        QCOMPARE(row.showsCheck(), green);
        // The colour is written out because `green` is the fetched bool in this function.
        QCOMPARE(textColour(row.nameLabel()), green ? QColor(0x27, 0xAE, 0x60) : QColor(Qt::black));
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // --- The description ---

    void theDescriptionStartsClosedAndItsArrowTogglesIt() {
        LectureFixture f;
        // The title also serves as the arrow's accessible name, which is checked below.
        LectureDescription panel(QStringLiteral("Limits"), QStringLiteral("<p>One</p>\r\nTwo"),
                                 f.board.get());
        panel.resize(f.board->width(), panel.sizeHint().height());
        panel.show();
        QVERIFY(!panel.isOpen());
        QVERIFY(!panel.body()->isVisible());
        QCOMPARE(panel.arrow()->accessibleName(), QStringLiteral("Limits"));
        click(panel.arrow());
        QVERIFY(panel.isOpen());
        // The open flag changes with the click, while the body is given time to appear and to gain
        // height. Closing is awaited in the same way.
        QTRY_VERIFY(panel.body()->isVisible() && panel.body()->height() > 0);
        click(panel.arrow());
        QVERIFY(!panel.isOpen());
        QTRY_VERIFY(!panel.body()->isVisible());
    }

    void theDescriptionsLineBreaksBecomeParagraphs_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("html");
        // Each "\r\n" is replaced by one "<p>", so two in a row give "<p><p>" and are not merged.
        // A "\n" without the "\r" is left alone, as is text without breaks.
        QTest::newRow("one break") << "One\r\nTwo"
                                   << "One<p>Two";
        QTest::newRow("two in a row") << "One\r\n\r\nTwo"
                                      << "One<p><p>Two";
        QTest::newRow("a bare newline stays") << "One\nTwo"
                                              << "One\nTwo";
        QTest::newRow("none") << "<b>One</b>"
                              << "<b>One</b>";
    }
    void theDescriptionsLineBreaksBecomeParagraphs() {
        QFETCH(QString, description);
        QFETCH(QString, html);
        LectureFixture f;
        LectureDescription panel(QStringLiteral("Limits"), description, f.board.get());
        QCOMPARE(panel.body()->text(), html);
    }

    void theDescriptionsLinksLeaveOnlyAsWebAddresses_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        // Only the http and https rows expect an opening. Other schemes must end in a message, and
        // nothing may reach the link opener.
        QTest::newRow("https") << "https://example.com/a?b=1" << true;
        QTest::newRow("http") << "http://example.com/" << true;
        QTest::newRow("ftp") << "ftp://example.com/x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }
    void theDescriptionsLinksLeaveOnlyAsWebAddresses() {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        LectureFixture f;
        LectureDescription panel(QStringLiteral("Limits"),
                                 QStringLiteral("<a href=\"%1\">here</a>").arg(link), f.board.get());
        // The label's signal is emitted by hand, as a click on the link would do, so the test need
        // not find where the link is drawn.
        emit panel.body()->linkActivated(link);
        QCOMPARE(f.opened, opens ? QStringList{link} : QStringList{});
        QCOMPARE(engine::currentSnackBar(), opens ? QString() : QStringLiteral("Could not launch ") + link);
    }

    void theDescriptionsPaddingStandsWhereTheTextStarts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("onTheLeft");
        QTest::newRow("English") << "en" << false << true;
        QTest::newRow("English, large screen") << "en" << true << true;
        QTest::newRow("Arabic") << "ar" << false << false;
    }
    void theDescriptionsPaddingStandsWhereTheTextStarts() {
        QFETCH(QString, language);
        QFETCH(bool, large);
        QFETCH(bool, onTheLeft);
        LectureFixture f;
        // The locale of the texts and the language code of the models are separate settings, so
        // both are set, and before the panel is built.
        Translation::setCurrentLocale(Translation::getLocaleFromLanguage(language));
        models::setCurrentLanguageCode(language);
        isLargeScreen = large;
        LectureDescription panel(QStringLiteral("Limits"), QStringLiteral("One"), f.board.get());
        const QMargins margins = panel.layout()->contentsMargins();
        // The padding stands on one side only and is narrower on a large screen. For a kitW() of
        // 360 it is 360 / 18 = 20 there and 360 / 14.7, about 24.5, otherwise, before px() is
        // applied.
        const int side = px(large ? kitW() / 18 : kitW() / 14.7);
        QCOMPARE(margins.left(), onTheLeft ? side : 0);
        QCOMPARE(margins.right(), onTheLeft ? 0 : side);
        // A failed check returns before this line, so init() resets the flag as well.
        isLargeScreen = false;
    }

    // --- The placeholders ---

    void theLecturePagesPlaceholderOpensOnTheStoredTab_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("Videos") << 0 << 0;
        QTest::newRow("Notes") << 1 << 1;
        QTest::newRow("Quizzes, after a quiz row") << 2 << 2;
        QTest::newRow("Other") << 3 << 3;
        // The page has four tabs, 0 to 3. A stored number outside them falls back to the first
        // tab.
        QTest::newRow("no such tab") << 7 << 0;
    }
    void theLecturePagesPlaceholderOpensOnTheStoredTab() {
        QFETCH(int, stored);
        QFETCH(int, shown);
        LectureFixture f;
        // The stored tab is read when the placeholder is built, so it has to be set first.
        lectureTabIndex = stored;
        LectureDetailsLoading placeholder(f.board.get());
        QTabBar* tabs = placeholder.tabBar();
        QCOMPARE(tabs->count(), 4);
        const QStringList labels{QStringLiteral("Videos"), QStringLiteral("Notes"), QStringLiteral("Quizzes"),
                                 QStringLiteral("Other")};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tabs->tabText(i), labels[i]);
            QCOMPARE(tabs->accessibleTabName(i), labels[i]);
            // Each tab's view holds four loading blocks of its own, so switching tabs while
            // waiting does not show an empty page.
            QCOMPARE(placeholder.views()->widget(i)->findChildren<AppLoading*>().size(), 4);
        }
        QCOMPARE(tabs->currentIndex(), shown);
        QCOMPARE(placeholder.views()->currentIndex(), shown);

        // The tab bar needs a real size before the rectangle of a tab can be used for a click.
        placeholder.resize(f.board->width(), 600);
        placeholder.show();
        // Picks a tab other than the one shown, so that the click must change something; after the
        // last tab, 3, it wraps to 0. For a stored 7 the first tab is shown and the click moves
        // the stored number to 1.
        const int next = (shown + 1) % 4;
        click(tabs, tabs->tabRect(next).center());
        QCOMPARE(lectureTabIndex, next);
        QCOMPARE(placeholder.views()->currentIndex(), next);
    }

    void theCourseViewsPlaceholderOpensOnTheStoredTab_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("Videos") << 0 << 0;
        QTest::newRow("Quizzes") << 1 << 1;
        QTest::newRow("Other") << 2 << 2;
        // This view has three tabs and no notes, so the same stored number can mean another tab
        // than on the lecture page: 1 is Quizzes here, and 3 is already out of range.
        QTest::newRow("no such tab") << 3 << 0;
    }
    void theCourseViewsPlaceholderOpensOnTheStoredTab() {
        QFETCH(int, stored);
        QFETCH(int, shown);
        LectureFixture f;
        lectureTabIndex = stored;
        // The course's own tab is set to 1 on purpose. A placeholder that followed it instead of
        // the stored lecture tab would fail the rows that expect 0 or 2.
        f.course->tabIndex = 1;
        CourseLectureDetailsLoading placeholder(f.board.get());
        QTabBar* tabs = placeholder.tabBar();
        QCOMPARE(tabs->count(), 3);
        const QStringList labels{QStringLiteral("Videos"), QStringLiteral("Quizzes"),
                                 QStringLiteral("Other")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tabs->tabText(i), labels[i]);
            // These tabs carry an icon beside the label, and a picture that failed to load would
            // leave it null.
            QVERIFY(!tabs->tabIcon(i).isNull());
            QCOMPARE(placeholder.views()->widget(i)->findChildren<AppLoading*>().size(), 4);
        }
        QCOMPARE(tabs->currentIndex(), shown);
    }
};

QTEST_MAIN(TestLectureRows)
#include "tst_lecture_rows.moc"
