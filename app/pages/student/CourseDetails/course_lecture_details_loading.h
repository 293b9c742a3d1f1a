#pragma once

#include "pages/student/CourseDetails/lecture_details_loading.h"

// The placeholder of the course page's lecture view: "Videos", "Quizzes" and "Other" with their
// icons, opened on the tab of `lectureTabIndex` (not the view's own tab, which it does not change).
class CourseLectureDetailsLoading : public LectureLoadingTabs {
    Q_OBJECT

public:
    explicit CourseLectureDetailsLoading(QWidget* parent = nullptr);
};
