#pragma once

#include "pages/student/stories/story_page.h"

// The full-page viewer of one story of the teacher home. Moving on replaces it with a new page for
// the next or the previous story, by the teacher home controller's cursor.
class StoryPageTeacher : public StoryPage {
    Q_OBJECT

public:
    // `story`: an entry of the teacher home's story list.
    explicit StoryPageTeacher(models::home::Storys story, QWidget* parent = nullptr);
    ~StoryPageTeacher() override;
};
