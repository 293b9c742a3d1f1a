/*
 * Reads an answer option from JSON and writes it back under the same eight keys, so a key renamed
 * in one direction has to be renamed in the other.
 */
#include "models/answers.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Answers Answers::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Answers"));
    Answers x;
    x.id = r.integer("id");
    x.quizzId = r.integer("quizz_id");
    x.quizzQuestionId = r.integer("quizz_question_id");
    x.answer = r.text("answer");
    // The equation goes through textOrEmpty, not the text read used for the answer, so the two
    // rules have to stay apart here.
    x.equation = r.textOrEmpty("equation");
    x.correct = r.integer("correct");
    x.createdAt = r.text("created_at");
    x.updatedAt = r.text("updated_at");
    return x;
}

JsonValue Answers::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("quizz_id", quizzId);
    w.add("equation", equation);
    w.add("quizz_question_id", quizzQuestionId);
    w.add("answer", answer);
    w.add("correct", correct);
    w.add("created_at", createdAt);
    w.add("updated_at", updatedAt);
    return w.done();
}

} // namespace models
