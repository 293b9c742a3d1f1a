/*
 * Moves a flat record of ids, two whole-number marks and two times between JSON and StudentAnswer.
 * Both directions use the same nine keys, spelled out separately in each method, so a new field
 * needs a line in both.
 */
#include "models/student_answer.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

StudentAnswer StudentAnswer::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("StudentAnswer"));
    StudentAnswer x;
    x.id = r.integer("id");
    x.quizzQuestionId = r.integer("quizz_question_id");
    x.quizzAnswerId = r.integer("quizz_answer_id");
    x.quizzId = r.integer("quizz_id");
    x.studentId = r.integer("student_id");
    // Read as a whole number, not through a flag rule, so the stored value need not be 0 or 1.
    x.correct = r.integer("correct");
    x.repeated = r.integer("repeated");
    x.createdAt = r.text("created_at");
    x.updatedAt = r.text("updated_at");
    return x;
}

JsonValue StudentAnswer::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("quizz_question_id", quizzQuestionId);
    w.add("quizz_answer_id", quizzAnswerId);
    w.add("quizz_id", quizzId);
    w.add("student_id", studentId);
    w.add("correct", correct);
    w.add("repeated", repeated);
    w.add("created_at", createdAt);
    w.add("updated_at", updatedAt);
    return w.done();
}

} // namespace models
