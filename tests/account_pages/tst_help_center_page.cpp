// The help centre against a scripted server: its entries in order, each opened on its own, the
// answer's line breaks, the video box and its picture, one video at a time, and a failed load.
#include "account_pages_fixture.h"

#include "engine/async/detach.h"
#include "pages/DrawerPages/help_center.h"
#include "pages/teacher/lecture/view_video.h"
#include "widgets/accordion.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using testing::AccountPagesFixture;
using testing::ScriptedReply;

namespace {

const QByteArray entries =
    R"({"success":true,"message":"","data":[)"
    R"({"id":1,"question":{"en":"First?","ar":"الأول؟"},"answer":{"en":"Line one\r\nLine two","ar":"س\r\nص"},"has_media":false,"media":[]},)"
    R"({"id":2,"question":{"en":"Second?","ar":"الثاني؟"},"answer":{"en":"With a video","ar":"فيديو"},)"
    R"("url":"http://127.0.0.1:9/none.mp4","has_media":false,"media":[]},)"
    R"({"id":3,"question":{"en":"Third?","ar":"الثالث؟"},"answer":{"en":"With its picture","ar":"صورة"},)"
    R"("url":"http://127.0.0.1:9/other.mp4","has_media":true,"media":[{"url":"http://127.0.0.1:9/p.png","thumb":""}]},)"
    R"({"id":4,"question":{"en":"Fourth?","ar":"الرابع؟"},"answer":{"en":"Media without a video","ar":"ص"},)"
    R"("has_media":true,"media":[{"url":"http://127.0.0.1:9/p.png","thumb":""}]}]})";

QList<Accordion*> shown() {
    QWidget* page = AccountPagesFixture::page();
    return page ? page->findChildren<Accordion*>() : QList<Accordion*>{};
}

void open(AccountPagesFixture& f, const ScriptedReply& reply) {
    f.signInAs(QStringLiteral("tok-1"));
    f.server.on(QStringLiteral("faqs"), reply);
    engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/HelpCenter")));
}

} // namespace

class TestHelpCenterPage : public QObject {
    Q_OBJECT

private slots:
    // The entries in the order received, each closed; opening one leaves the others closed; the
    // video box only where there is a video, with the entry's own picture or the bundled one.
    void entriesOpenOnTheirOwn() {
        AccountPagesFixture f;
        open(f, ScriptedReply::json(200, entries));
        QVERIFY(f.find<QWidget>(QStringLiteral("HelpCenterLoading")));
        QTRY_COMPARE(shown().size(), 4);
        QStringList questions;
        for (Accordion* entry : shown()) {
            questions.append(entry->accessibleName());
            QVERIFY(!entry->isExpanded());
            QVERIFY(entry->answerLabel()->isHidden() || !entry->answerLabel()->isVisible());
        }
        QCOMPARE(questions, (QStringList{"First?", "Second?", "Third?", "Fourth?"}));

        QTest::mouseClick(shown()[0], Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(shown()[0]->isExpanded());
        QVERIFY(shown()[0]->answerLabel()->isVisible());
        QCOMPARE(shown()[0]->answerLabel()->text(), QStringLiteral("Line one<p>Line two"));
        for (int other : {1, 2, 3})
            QVERIFY(!shown()[other]->isExpanded());
        QTest::keyClick(shown()[2], Qt::Key_Space);
        QVERIFY(shown()[2]->isExpanded());
        QVERIFY(shown()[0]->isExpanded());

        QVERIFY(!shown()[0]->playButton());
        QVERIFY(shown()[1]->playButton());
        QVERIFY(!shown()[1]->findChild<AppImage*>()); // the bundled picture
        QVERIFY(shown()[2]->findChild<AppImage*>(QStringLiteral("accordionPicture")));
        QVERIFY(!shown()[3]->playButton()); // media, but no video
        QTest::mouseClick(shown()[0], Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!shown()[0]->isExpanded());
    }

    // A video file plays in the viewer page, which owns its player; a second tap while it shows
    // opens nothing more, and once it is left the next tap plays again.
    void oneVideoAtATime() {
        AccountPagesFixture f;
        open(f, ScriptedReply::json(200, entries));
        QTRY_COMPARE(shown().size(), 4);
        auto* page = qobject_cast<HelpCenter*>(f.page());
        QVERIFY(page);
        const int depth = engine::navigator().depth();
        QTest::mouseClick(shown()[1], Qt::LeftButton, {}, QPoint(5, 5));
        QAbstractButton* play = shown()[1]->playButton();
        play->click();
        play->click();
        QTRY_VERIFY(qobject_cast<ViewVideo*>(f.page()));
        QCOMPARE(engine::navigator().depth(), depth + 1);
        QVERIFY(page->isPlaying());
        engine::detach(nullptr, page->play(models::faqs::Faqs{}));
        QCOMPARE(engine::navigator().depth(), depth + 1);
        engine::navigator().back();
        QTRY_VERIFY(!page->isPlaying());
        QCOMPARE(f.page(), page);
        shown()[1]->playButton()->click();
        QTRY_VERIFY(qobject_cast<ViewVideo*>(f.page()));
        QCOMPARE(engine::navigator().depth(), depth + 1);
    }

    // A failed first load ends the placeholder with why and a retry.
    void aFailedLoadSaysWhyAndRetries_data() {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("why");
        QTest::newRow("refused") << false << "Not now";
        QTest::newRow("lost connection") << true << "No Internet connection";
    }
    void aFailedLoadSaysWhyAndRetries() {
        QFETCH(bool, lost);
        QFETCH(QString, why);
        AccountPagesFixture f;
        open(f, lost ? ScriptedReply::dropped()
                     : ScriptedReply::json(200, R"({"success":false,"message":"Not now","data":null})"));
        QTRY_VERIFY(f.find<QLabel>(QStringLiteral("helpCenterError")));
        QCOMPARE(f.find<QLabel>(QStringLiteral("helpCenterError"))->text(), why);
        f.server.on(QStringLiteral("faqs"), ScriptedReply::json(200, entries));
        f.find<QAbstractButton>(QStringLiteral("helpCenterRetry"))->click();
        QTRY_COMPARE(shown().size(), 4);
    }
};

QTEST_MAIN(TestHelpCenterPage)
#include "tst_help_center_page.moc"
