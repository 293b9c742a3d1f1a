/*
 * Converts a quiz with its questions and their answers between JSON and typed structs. The data is
 * a tree: QuizzDetails reads a list of Question, and each Question reads its own list of Answer,
 * so one call on the quiz covers all levels. Writing goes down the same tree through the list
 * members. Each struct names its keys twice, once per direction, and nothing ties the two sets
 * together, so a new field needs a line in both methods.
 */
#include "models/teacherModels/quizz_details.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::quizz_details {

Answer Answer::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Answer"));
    Answer x;
    x.id = r.integer("id");
    x.quizzId = r.integer("quizz_id");
    x.quizzQuestionId = r.integer("quizz_question_id");
    // The answer's texts are read with textOrEmpty, while the quiz's name_ar is read with text;
    // keep the two apart, since they are separate reading rules.
    x.answer = r.textOrEmpty("answer");
    x.correct = r.integer("correct");
    x.createdAt = r.dateTime("created_at");
    x.updatedAt = r.dateTime("updated_at");
    // Taken as a raw JsonValue, so unlike the two times above it is not turned into a QDateTime.
    x.deletedAt = r.asIs("deleted_at");
    x.answerAr = r.textOrEmpty("answer_ar");
    x.equation = r.textOrEmpty("equation");
    return x;
}

// Covers the same ten keys as fromJson, though the calls stand in another order; match them by
// key, not by position, when you change one.
JsonValue Answer::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("quizz_id", quizzId);
    w.add("quizz_question_id", quizzQuestionId);
    w.add("equation", equation);
    w.add("answer", answer);
    w.add("correct", correct);
    w.add("created_at", createdAt);
    w.add("updated_at", updatedAt);
    w.add("deleted_at", deletedAt);
    w.add("answer_ar", answerAr);
    return w.done();
}

Question Question::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Question"));
    Question x;
    x.id = r.integer("id");
    x.quizzId = r.integer("quizz_id");
    x.question = r.textOrEmpty("question");
    x.equation = r.textOrEmpty("equation");
    x.multi = r.integer("multi");
    x.showOrder = r.integer("show_order");
    x.createdAt = r.dateTime("created_at");
    x.updatedAt = r.dateTime("updated_at");
    x.deletedAt = r.asIs("deleted_at");
    x.questionAr = r.textOrEmpty("question_ar");
    // Builds the lowest level of the tree: a quiz of 2 questions with 4 answers each ends up as 2
    // Question and 8 Answer objects.
    x.answers = r.list<Answer>("answers");
    // The flag and the media list are read separately and not compared, so neither is derived from
    // the other.
    x.hasMedia = r.flag("has_media");
    x.media = r.list<cart::Media>("media");
    return x;
}

JsonValue Question::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("equation", equation);
    w.add("quizz_id", quizzId);
    w.add("question", question);
    w.add("multi", multi);
    w.add("show_order", showOrder);
    w.add("created_at", createdAt);
    w.add("updated_at", updatedAt);
    w.add("deleted_at", deletedAt);
    w.add("question_ar", questionAr);
    w.add("answers", answers);
    w.add("has_media", hasMedia);
    w.add("media", media);
    return w.done();
}

QuizzDetails QuizzDetails::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("QuizzDetails"));
    QuizzDetails x;
    x.id = r.integer("id");
    // The name uses textForm and lands in a plain QString, not in a Name as for lectures and
    // sub-courses.
    x.name = r.textForm("name");
    x.canRepeat = r.integer("can_repeat");
    x.semesterId = r.integer("semester_id");
    x.courseId = r.integer("course_id");
    x.subCourseId = r.integer("sub_course_id");
    x.classId = r.integer("class_id");
    x.parentId = r.integer("parent_id");
    x.active = r.flag("active");
    x.createdAt = r.dateTime("created_at");
    x.updatedAt = r.dateTime("updated_at");
    x.deletedAt = r.asIs("deleted_at");
    x.nameAr = r.text("name_ar");
    x.questions = r.list<Question>("questions");
    x.isPurchased = r.integer("is_purchased");
    // The counters and the mark come from the JSON as they are; total_questions is not counted
    // from the questions list, so adding a question in memory leaves it unchanged.
    x.totalQuestions = r.integer("total_questions");
    x.answeredQuestions = r.integer("answered_questions");
    x.mark = r.integer("mark");
    return x;
}

JsonValue QuizzDetails::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("can_repeat", canRepeat);
    w.add("semester_id", semesterId);
    w.add("course_id", courseId);
    w.add("sub_course_id", subCourseId);
    w.add("class_id", classId);
    w.add("parent_id", parentId);
    w.add("active", active);
    w.add("created_at", createdAt);
    w.add("updated_at", updatedAt);
    w.add("deleted_at", deletedAt);
    w.add("name_ar", nameAr);
    w.add("questions", questions);
    w.add("is_purchased", isPurchased);
    w.add("total_questions", totalQuestions);
    w.add("answered_questions", answeredQuestions);
    w.add("mark", mark);
    return w.done();
}

} // namespace models::quizz_details
