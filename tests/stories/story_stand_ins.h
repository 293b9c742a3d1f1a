#pragma once

#include "fake_web_view.h"

#include "media/media_face.h"
#include "pages/student/stories/story_page.h"
#include "pages/student/stories/story_vimeo.h"

#include <QTest>

#include <memory>

namespace testing {

// What a story page plays, while a test runs: the fake web view for hosted videos, and a plain
// widget for video files, since Qt Multimedia's player cannot start without the desktop's media
// plugins. The factories held before come back when it goes.
class StoryStandIns {
public:
    StoryStandIns()
        : web(std::make_shared<FakeStoryWebView::Log>())
        , m_webViews(storyWebViewFactory())
        , m_videoViews(StoryItem::videoViewFactory()) {
        storyWebViewFactory() = [log = web] { return std::make_unique<FakeStoryWebView>(log); };
        StoryItem::videoViewFactory() = [](const QString&, engine::StoryController&) {
            auto* video = new QWidget;
            video->setObjectName(QStringLiteral("storyVideo"));
            return video;
        };
    }
    ~StoryStandIns() {
        storyWebViewFactory() = m_webViews;
        StoryItem::videoViewFactory() = m_videoViews;
    }
    StoryStandIns(const StoryStandIns&) = delete;
    StoryStandIns& operator=(const StoryStandIns&) = delete;

    const std::shared_ptr<FakeStoryWebView::Log> web;

private:
    StoryWebViewFactory m_webViews;
    StoryItem::VideoViewFactory m_videoViews;
};

// A tap on the right or the left half of a story page's tap layer.
inline void tapStory(StoryPage* page, bool right) {
    auto* layer = page->findChild<QWidget*>(QStringLiteral("storyTapLayer"));
    QVERIFY(layer && layer->width() > 0);
    QTest::mouseClick(layer, Qt::LeftButton, {},
                      QPoint(right ? layer->width() * 3 / 4 : layer->width() / 4, layer->height() / 2));
}

// One way of leaving a story: "right" or "left" (a tap on that half), "end" (its item is done),
// "swipe" (a vertical drag on the tap layer) or "back" (the back button).
inline void stepStory(StoryPage* page, QStringView step) {
    if (step == u"right" || step == u"left") {
        tapStory(page, step == u"right");
    } else if (step == u"end") {
        page->controller()->next();
    } else if (step == u"swipe") {
        auto* layer = page->findChild<QWidget*>(QStringLiteral("storyTapLayer"));
        QTest::mousePress(layer, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(layer, Qt::LeftButton, {}, QPoint(50, 250));
    } else {
        QVERIFY2(step == u"back", "not a way of leaving a story");
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("storyBack")), Qt::LeftButton);
    }
}

} // namespace testing
