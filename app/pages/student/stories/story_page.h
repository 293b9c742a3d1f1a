#pragma once

#include "engine/story/story_view.h"
#include "models/home.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
namespace engine {
class WakeLock;
}

// Where a story page's stories come from: the order of a home's stories and its current story,
// which each home keeps by its own rules.
class StoryCursor {
public:
    virtual ~StoryCursor() = default;
    // Makes `story` the current one and hands back the record the page shows.
    virtual models::home::Storys enter(const models::home::Storys& story) = 0;
    // Moves the current story on from `shown` (back when not `forward`). Hands back what opens the
    // page of the new current story in place of the top page, run once the old page is done with;
    // nothing when the page closes instead: past either end, or `shown` no longer among the stories.
    virtual std::function<void()> step(const models::home::Storys& shown, bool forward) = 0;
    // After a time-up, with the shown story's free time already gone.
    virtual void timeToShowCleared() {}
};

// The full-page viewer of one story of the student home. Moving on replaces it with a new page for
// the next or the previous story of the home's list. The teacher's viewer is this page over the
// teacher home's cursor.
class StoryPage : public QWidget {
    Q_OBJECT

public:
    // `position`: where the story stands in the home's list, when the caller knows it.
    explicit StoryPage(models::home::Storys story, qsizetype position = -1, QWidget* parent = nullptr);
    ~StoryPage() override;

    // "h:m:s" (seconds may have a fraction; parts before the hours are ignored); nothing when the
    // text does not read as such numbers.
    static std::optional<std::chrono::microseconds> parseDuration(const QString& text);
    // Shown for a video story whose duration is missing or unreadable.
    static constexpr std::chrono::seconds defaultVideoDuration{15};
    static constexpr std::chrono::seconds imageDuration{6};

    const models::home::Storys& story() const { return m_story; }
    engine::StoryController* controller() const { return m_controller; }
    engine::StoryView* viewer() const { return m_viewer; }
    bool keepsScreenAwake() const;

    void nextStory();
    void previousStory();
    void close();

protected:
    // What a viewer of another home does its own way.
    struct Form {
        int headerTop;       // the header row's distance from the top
        double thumbDivisor; // the thumbnail is the window's width divided by this
        bool liveMark;       // a live story's header ends with the live icon
        // A tap on the half where reading starts goes back (the right one in Arabic); otherwise the
        // left half goes back whatever the language.
        bool backWhereReadingStarts;
        // A story that does not say whether it is a video ("is_video" missing) plays as one; else
        // as a picture.
        bool unmarkedIsVideo;
    };
    StoryPage(models::home::Storys story, std::unique_ptr<StoryCursor> cursor, Form form, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;

private:
    engine::StoryItem buildItem();
    void timeUp();
    void move(bool forward);
    // Goes back to the page below; the display may sleep again at once.
    void leave();
    void buildHeader();

    std::unique_ptr<StoryCursor> m_cursor;
    models::home::Storys m_story;
    Form m_form;
    engine::StoryController* m_controller;
    engine::StoryView* m_viewer;
    QWidget* m_tapLayer;
    QWidget* m_header;
    engine::WakeLock* m_wakeLock;
    bool m_leaving = false;
};
