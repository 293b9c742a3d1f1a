#pragma once

#include "engine/story/story_view.h"
#include "models/home.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class HomeController;
class QLabel;
namespace engine {
class WakeLock;
}

// The full-page viewer of one story of the student home. Moving on replaces it with a new page for
// the next or the previous story of the home's list.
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
    void resizeEvent(QResizeEvent* event) override;

private:
    engine::StoryItem buildItem();
    void timeUp();
    // After a time-up the story shows no more free time until the home is loaded again.
    void clearTimeToShow();
    void move(bool forward);
    void buildHeader();

    std::shared_ptr<HomeController> m_home;
    models::home::Storys m_story;
    // The home's story list as it was on entry: its elements are the home's own, by identity, for as
    // long as the home is not loaded again.
    QList<models::home::Storys> m_stories;
    qsizetype m_position = -1;
    engine::StoryController* m_controller;
    engine::StoryView* m_viewer;
    QWidget* m_tapLayer;
    QWidget* m_header;
    engine::WakeLock* m_wakeLock;
    bool m_leaving = false;
};
