/*
 * Converts a quiz question with its answers, media and the student's answer between JSON and a
 * struct. The nested parts are requested from the same ObjectReader as the scalars, so one failing
 * part makes the whole read throw. Answers and media may be unset, which writing shows by leaving
 * their keys out.
 */
#include "models/question.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::question {

Question Question::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Question"));
    Question x;
    x.id = r.integer("id");
    x.quizzId = r.integer("quizz_id");
    x.question = r.text("question");
    // Missing or null becomes an empty text, so test for emptiness rather than for an unset
    // optional.
    x.equation = r.textOrEmpty("equation");
    x.multi = r.integer("multi");
    x.showOrder = r.integer("show_order");
    x.createdAt = r.text("created_at");
    x.updatedAt = r.text("updated_at");
    x.answers = r.listOrNull<Answers>("answers");
    // The flag reader takes a JSON true or false; 1 or 0 throws.
    x.hasNext = r.flag("has_next");
    x.hasMedia = r.flag("has_media");
    x.media = r.listOrNull<media::Media>("media");
    // Yields a plain StudentAnswer, not an optional, so presence has to be judged from its own
    // members.
    x.studentAnswer = r.recordOrEmpty<StudentAnswer>("student_answer");
    x.totalQuestion = r.integer("total_question");
    x.currentQuestion = r.integer("current_question");
    return x;
}

JsonValue Question::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("quizz_id", quizzId);
    w.add("question", question);
    w.add("multi", multi);
    w.add("equation", equation);
    w.add("show_order", showOrder);
    w.add("created_at", createdAt);
    w.add("updated_at", updatedAt);
    if (answers)
        w.add("answers", answers);
    w.add("total_question", totalQuestion);
    w.add("current_question", currentQuestion);
    w.add("has_next", hasNext);
    w.add("has_media", hasMedia);
    if (media)
        w.add("media", media);
    w.add("student_answer", studentAnswer);
    return w.done();
}

} // namespace models::question
