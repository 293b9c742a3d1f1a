#include "pages/teacher/story_page_teacher.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/helper.h"
#include "widgets/kit_support.h"

namespace {

// The teacher home's stories: its controller keeps the current one and finds a story among them
// by its content.
class TeacherCursor : public StoryCursor {
public:
    TeacherCursor()
        : m_home(engine::registry().find<HomeTeacherController>()) {}

    models::home::Storys enter(const models::home::Storys& story) override {
        m_home->currentStory = story;
        return story;
    }

    // The page's own record may have lost its free time; the controller's current story is still
    // the list's entry.
    std::function<void()> step(const models::home::Storys&, bool forward) override {
        const models::home::Storys current = m_home->currentStory.value();
        const std::optional<bool> moved =
            forward ? m_home->getNextStory(current) : m_home->getPrevStory(current);
        if (!moved.value_or(false))
            return {};
        return [next = m_home->currentStory.value()] {
            engine::detach(nullptr, engine::navigator().replace<StoryPageTeacher>(
                                        [next] { return new StoryPageTeacher(next); }));
        };
    }

private:
    std::shared_ptr<HomeTeacherController> m_home;
};

} // namespace

StoryPageTeacher::StoryPageTeacher(models::home::Storys story, QWidget* parent)
    : StoryPage(std::move(story), std::make_unique<TeacherCursor>(),
                Form{.headerTop = px(kitW() / screenDivisor(10, 5)),
                     .thumbDivisor = 8.5,
                     .liveMark = false,
                     .backWhereReadingStarts = true,
                     .unmarkedIsVideo = true},
                parent) {
    setObjectName(QStringLiteral("StoryPageTeacher"));
}

StoryPageTeacher::~StoryPageTeacher() = default;
