#pragma once

#include "models/json_value.h"
#include "models/lecture_details.h"
#include "models/quizze.h"
#include "models/teacherModels/lectures.h"

#include <QList>

#include <optional>

// One lecture as the teacher's lecture page shows it, with the elements the teacher manages.
namespace models::lecture_details_teacher {

struct LectureDetailsTeacher {
    std::optional<qint64> notificationCount;
    std::optional<lectures::Lectures> lectures;
    std::optional<QList<lecture_details::Video>> videos;
    std::optional<QList<lecture_details::Note>> notes;
    std::optional<QList<Quizze>> quizzes;
    std::optional<QList<lecture_details::Other>> others;

    static LectureDetailsTeacher fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::lecture_details_teacher
