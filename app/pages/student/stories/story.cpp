#include "pages/student/stories/story.h"

Story::Story(models::home::Storys story, bool teacher, QWidget* parent)
    : QFrame(parent)
    , m_story(std::move(story))
    , m_teacher(teacher) {
    setObjectName(QStringLiteral("Story"));
}

Story::~Story() = default;
