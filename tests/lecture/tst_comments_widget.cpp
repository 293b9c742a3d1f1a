// The lecture's comments panel as a student meets it: what the closed and the open section show for
// each kind of input, the arrow as the only toggle, the chat button's hook, the pictures through the
// image loader, the server's texts taken as plain text, and the header's and replies' indent side.
#include "../course_page/course_page_fixture.h"

#include "widgets/app_image.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/comments_widget.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QScrollArea>

using models::comment_model::CommentModel;
using testing::CoursePageFixture;
using testing::ScriptedReply;

namespace {

// The date is the same for each comment, so the tests can compare the date labels with one fixed
// text. Without an image argument the comment has an empty picture address.
CommentModel comment(qint64 id, const QString& message, const QString& image = QString()) {
    CommentModel c;
    c.id = id;
    c.message = message;
    c.image = image;
    c.date = QStringLiteral("2 days ago");
    return c;
}

// Threads of the given sizes; the root's message carries markup that must stay as typed.
QList<CommentThread> threadsOf(const QList<int>& sizes) {
    // The ids run on across the threads: sizes {3, 1} give a thread with ids 1, 2, 3 and one with
    // id 4. A size of 0 still appends a thread, an empty one, which the panel is expected to skip.
    QList<CommentThread> threads;
    qint64 id = 1;
    for (const int size : sizes) {
        CommentThread thread;
        for (int i = 0; i < size; ++i, ++id)
            thread.append(comment(id, i == 0 ? QStringLiteral("Why <b>sin</b> here?")
                                             : QStringLiteral("Reply %1").arg(i)));
        threads.append(thread);
    }
    return threads;
}

// Encodes a small picture in memory, so that the scripted server can send real PNG bytes and the
// loader can reach its Loaded state without a file on disk.
QByteArray png() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The panel on the fixture's board, shown at the board's width.
std::unique_ptr<CommentsWidget> shownPanel(CoursePageFixture& f, QList<CommentThread> threads,
                                           std::optional<CommentModel> latest, bool canChat = false) {
    // The panel is a child of the board and is also owned by the returned pointer. The tests
    // declare the fixture first, so the panel is destroyed first and leaves its parent; in the
    // other order the board would delete it and the pointer would delete it again.
    auto panel = std::make_unique<CommentsWidget>(
        std::move(threads), std::move(latest), QStringLiteral("Force vectors"), 401, canChat, f.board.get());
    // The width is fixed because the indent test measures distances from both edges of the panel.
    panel->setFixedWidth(f.board->width());
    panel->show();
    return panel;
}

} // namespace

// Each test builds its own fixture and panel. A function ending in _data supplies the rows for the
// test of the same name, and Qt Test runs that test once for each row.
class TestCommentsWidget : public QObject {
    Q_OBJECT

private slots:
    void thePanelShowsWhatItsInputsHold_data() {
        QTest::addColumn<bool>("canChat");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<bool>("latest");
        // Each row's replies; an empty thread has none.
        QTest::addColumn<QList<int>>("rows");
        // The expected number is the thread's size less its root: sizes {3, 1} give rows {2, 0}.
        // In the last row, sizes {0, 2, 0} give just {1}, because the empty threads take no place
        // in the list.
        QTest::newRow("bought, two threads and a latest comment")
            << true << QList<int>{3, 1} << true << QList<int>{2, 0};
        QTest::newRow("not bought: no chat") << false << QList<int>{2} << true << QList<int>{1};
        QTest::newRow("no threads: an empty list") << true << QList<int>{} << true << QList<int>{};
        QTest::newRow("no latest comment: no preview") << false << QList<int>{2} << false << QList<int>{1};
        QTest::newRow("one comment: the root alone") << false << QList<int>{1} << true << QList<int>{0};
        QTest::newRow("an empty thread: no row") << false << QList<int>{0, 2, 0} << true << QList<int>{1};
    }
    void thePanelShowsWhatItsInputsHold() {
        QFETCH(bool, canChat);
        QFETCH(QList<int>, sizes);
        QFETCH(bool, latest);
        QFETCH(QList<int>, rows);
        CoursePageFixture f;
        // Stays empty for the rows without a latest comment, which is how the panel is told that
        // there is nothing to preview.
        std::optional<CommentModel> last;
        if (latest)
            last = comment(99, QStringLiteral("See you <i>tomorrow</i>"));
        auto panel = shownPanel(f, threadsOf(sizes), last, canChat);

        // Closed: the header, the chat button of a bought lecture, and the latest comment under it.
        QVERIFY(!panel->isExpanded());
        QVERIFY(!panel->body()->isVisible());
        QCOMPARE(panel->header()->fullText(), QStringLiteral("Comments"));
        // A lecture without chat is expected to have no button at all, so the accessor returns
        // null and the text is read only when canChat is true.
        QCOMPARE(panel->chatButton() != nullptr, canChat);
        if (canChat)
            QCOMPARE(panel->chatButton()->text(), QStringLiteral("Chat with instructor"));
        // The preview may be missing or merely hidden; the test takes both as "no preview".
        QCOMPARE(panel->preview() != nullptr && panel->preview()->isVisible(), latest);
        if (latest) {
            auto* message = panel->preview()->findChild<QLabel*>(QStringLiteral("commentsPreviewMessage"));
            QCOMPARE(message->text(), QStringLiteral("See you <i>tomorrow</i>"));
            // With PlainText the label draws the tags as typed. The text comparison alone would
            // also pass for a label that renders them.
            QCOMPARE(message->textFormat(), Qt::PlainText);
            QCOMPARE(panel->preview()->findChild<QLabel*>(QStringLiteral("commentsPreviewDate"))->text(),
                     QStringLiteral("2 days ago"));
        }

        // Open: one row per thread with comments, the root's avatar larger than the replies'.
        click(panel->arrow());
        QVERIFY(panel->isExpanded());
        QVERIFY(panel->body()->isVisible());
        const QList<CommentItem*> items = panel->items();
        // A failed QCOMPARE returns from the test, so this check also keeps rows[i] below within
        // its range.
        QCOMPARE(items.size(), rows.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QList<CommentAvatar*>& avatars = items[i]->avatars();
            // The root's avatar comes first and the replies follow, so a thread with two replies
            // has 1 + 2 = 3 avatars.
            QCOMPARE(avatars.size(), 1 + rows[i]);
            QCOMPARE(avatars.first()->size(), QSize(44, 44));
            for (qsizetype k = 1; k < avatars.size(); ++k)
                QCOMPARE(avatars[k]->size(), QSize(40, 40));
            // The labels are looked up inside the root's widget, so that a reply's label with the
            // same name cannot be found in their place.
            auto* root = items[i]->findChild<QWidget*>(QStringLiteral("commentRoot"));
            auto* message = root->findChild<QLabel*>(QStringLiteral("commentMessage"));
            QCOMPARE(message->text(), QStringLiteral("Why <b>sin</b> here?"));
            QCOMPARE(message->textFormat(), Qt::PlainText);
            QCOMPARE(root->findChild<QLabel*>(QStringLiteral("commentDate"))->text(),
                     QStringLiteral("2 days ago"));
        }
        // An empty list says nothing.
        if (rows.isEmpty())
            QVERIFY(panel->body()->widget()->findChildren<QLabel*>().isEmpty());
    }

    void onlyTheArrowTogglesAndTheOpenSectionHidesThePreview() {
        CoursePageFixture f;
        auto panel = shownPanel(f, threadsOf({2}), comment(9, QStringLiteral("Thanks")));
        // The click lands in the middle of the header, away from the arrow, and must leave the
        // panel as it was.
        click(panel->header());
        QVERIFY(!panel->isExpanded());
        QVERIFY(panel->preview()->isVisible());

        click(panel->arrow());
        QVERIFY(panel->isExpanded());
        QVERIFY(!panel->preview()->isVisible());
        // The expanded flag and the preview change at once, but the body's height is polled, as it
        // may be reached only after the click has returned.
        QTRY_COMPARE(panel->body()->height(), px(kitH() / 3));

        click(panel->arrow());
        QVERIFY(!panel->isExpanded());
        QVERIFY(panel->preview()->isVisible());
        // Closing is checked in the same way: the flag is read at once and the body is given time
        // to disappear.
        QTRY_VERIFY(!panel->body()->isVisible());
    }

    void theChatButtonOpensTheLecturesChat() {
        CoursePageFixture f;
        QList<std::pair<qint64, QString>> opened;
        // Stands in for the conversation page: the test records what the button asks for.
        kitPages().openLectureChat = [&opened](qint64 lectureId, QString title) {
            opened.append({lectureId, title});
        };
        // There are no threads and no latest comment here, so the button is shown to depend on
        // neither.
        auto panel = shownPanel(f, {}, std::nullopt, true);
        click(panel->chatButton());
        // The extra parentheses keep the commas of the template arguments and the braces from
        // splitting the macro's arguments.
        QCOMPARE(opened, (QList<std::pair<qint64, QString>>{{401, QStringLiteral("Force vectors")}}));
        QVERIFY(!panel->isExpanded());
    }

    void thePicturesComeThroughTheImageLoader() {
        CoursePageFixture f;
        const ScriptedReply picture{.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = png()};
        f.server.on(QStringLiteral("/media/noura.png"), picture);
        f.server.on(QStringLiteral("/media/ahmad.png"), picture);
        // The comments carry full addresses on the test server, so loading them goes through the
        // scripted replies.
        const QString noura = f.server.url(QStringLiteral("/media/noura.png")).toString();
        const QString ahmad = f.server.url(QStringLiteral("/media/ahmad.png")).toString();
        CommentThread thread{comment(1, QStringLiteral("Question"), noura),
                             comment(2, QStringLiteral("Answer"), ahmad)};
        // The latest comment uses the same picture as the reply. The number of requests is
        // therefore checked for the root's picture, whose address appears once.
        auto panel = shownPanel(f, {thread}, comment(2, QStringLiteral("Answer"), ahmad));
        click(panel->arrow());
        const QList<CommentAvatar*> avatars = panel->items().first()->avatars();
        QCOMPARE(avatars.size(), 2);
        for (CommentAvatar* avatar : avatars)
            QTRY_COMPARE(avatar->image()->state(), AppImage::State::Loaded);
        QCOMPARE(f.server.requestsTo(QStringLiteral("/media/noura.png")).size(), 1);
        QVERIFY2(f.server.unexpected().isEmpty(), qPrintable(f.server.unexpected().join(u'\n')));
    }

    void theIndentFollowsTheLanguage_data() {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("English: from the left") << false;
        QTest::newRow("Arabic: from the right") << true;
    }
    void theIndentFollowsTheLanguage() {
        QFETCH(bool, arabic);
        CoursePageFixture f;
        // The locale is set before the panel is built, so that its texts and its layout start out
        // in that language.
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        auto panel = shownPanel(f, threadsOf({3}), std::nullopt);
        click(panel->arrow());
        // Positions are measured after the body has reached its full height; before that the rows
        // may still be moving.
        QTRY_COMPARE(panel->body()->height(), px(kitH() / 3));
        QCOMPARE(panel->header()->fullText(),
                 arabic ? QStringLiteral("التعليقات") : QStringLiteral("Comments"));
        const int indent = px(kitW() / 18);
        const QRect header(panel->header()->mapTo(panel.get(), QPoint(0, 0)), panel->header()->size());
        // QRect::right() is the last column inside the rectangle, hence the extra 1. In a panel
        // 360 wide, a header whose right() is 339 leaves 360 - 1 - 339 = 20 columns free.
        if (arabic)
            QCOMPARE(panel->width() - 1 - header.right(), indent);
        else
            QCOMPARE(header.left(), indent);
        // The replies hang on the same side, inside the root's avatar.
        const QList<CommentAvatar*> avatars = panel->items().first()->avatars();
        const auto placed = [&panel](QWidget* w) {
            return QRect(w->mapTo(panel.get(), QPoint(0, 0)), w->size());
        };
        const QRect root = placed(avatars.first());
        for (qsizetype i = 1; i < avatars.size(); ++i) {
            const QRect reply = placed(avatars[i]);
            // Each reply lies below the root's avatar, and its starting edge falls between the
            // avatar's two edges. That proves an indent on the language's side without fixing its
            // exact width.
            QVERIFY(reply.top() > root.bottom());
            if (arabic)
                QVERIFY2(reply.right() < root.right() && reply.right() > root.left(),
                         "a reply indents from the right");
            else
                QVERIFY2(reply.left() > root.left() && reply.left() < root.right(),
                         "a reply indents from the left");
        }
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included here for its
// slots to be found.
QTEST_MAIN(TestCommentsWidget)
#include "tst_comments_widget.moc"
