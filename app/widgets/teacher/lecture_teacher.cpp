/*
 * Shows one lecture as a row with price, duration and number of notes, and answers taps and
 * settings requests for it. The constructor keeps its own copy of the lecture, and both open() and
 * settingsRequest() read from that copy. open() first records the lecture's ids in the
 * application's shared state and then calls the page route, if one is set.
 */
#include "widgets/teacher/lecture_teacher.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/teacher_item_settings_request.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace teacher_rows;

// The base class is initialized before the members, so the name and active flag are read before
// the lecture is moved into m_lecture. The constructor body must use m_lecture, as the parameter
// has been moved from by then.
LectureTeacher::LectureTeacher(models::lectures::Lectures lecture, int index, QWidget* parent)
    : TeacherTreeRow(lecture.name.translated(), lecture.active, parent)
    , m_lecture(std::move(lecture))
    , m_index(index) {
    setObjectName(QStringLiteral("LectureTeacher"));
    const double w = kitW();
    const double size = w / 32;
    // The stretch takes the spare height and pushes the line of details to the bottom of the row.
    column()->addStretch(1);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(w / 60));
    // " KD" stays as it is: the price is the server's text.
    line->addWidget(pricePill(QStringLiteral("rowPrice"),
                              m_lecture.price.value_or(QString()) + QStringLiteral(" KD"), size, this));
    line->addSpacing(px(w / 40));
    const int icon = px(w / 24);
    line->addWidget(card_parts::picture(QStringLiteral("assets/images/akar-icons_clock.svg"), {icon, icon},
                                        Translation::translate(QStringLiteral("Duration")), this));
    line->addWidget(text(QStringLiteral("rowDuration"), m_lecture.duration.value_or(QString()), size,
                         theme::subtleGrey, this));
    line->addSpacing(px(w / 40));
    line->addWidget(card_parts::picture(QStringLiteral("assets/images/notesvg.svg"), {icon, icon},
                                        Translation::translate(QStringLiteral("Notes")), this));
    // A missing number of notes is shown as 0.
    line->addWidget(
        text(QStringLiteral("rowNotes"),
             QString::number(m_lecture.notes.value_or(0)) + Translation::translate(QStringLiteral("Notes")),
             size, theme::subtleGrey, this));
    line->addStretch(1);
    column()->addLayout(line);
}

void LectureTeacher::open() {
    // An id that the lecture lacks leaves the current one in place. All three are set before the
    // route is called, so the page it opens can already read them.
    currentCourseId = static_cast<int>(m_lecture.courseId.value_or(currentCourseId));
    currentSubCourseId = static_cast<int>(m_lecture.subCourseId.value_or(currentSubCourseId));
    currentLectureId = static_cast<int>(m_lecture.id.value_or(currentLectureId));
    // Without a route the tap only writes a log line, but the current ids have changed all the
    // same.
    if (const auto show = kitPages().openTeacherLecture)
        show(m_lecture.id.value_or(0));
    else
        qInfo().noquote() << "no route for the teacher's lecture page";
}

TeacherItemSettingsRequest LectureTeacher::settingsRequest() const {
    TeacherItemSettingsRequest request;
    request.visible = m_lecture.active;
    // A lecture without an id is sent as 0.
    request.id = m_lecture.id.value_or(0);
    request.type = QStringLiteral("ClassCourse");
    request.lectureData = m_lecture;
    // The place in the loaded list, counted from 0, goes along with the copy of the lecture.
    request.i = m_index;
    return request;
}
