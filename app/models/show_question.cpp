/*
 * Reads a nested question and an optional list of score rows from JSON, and writes them back with
 * the list's key only when a list is held.
 */
#include "models/show_question.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

ShowQuestion ShowQuestion::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("ShowQuestion"));
    ShowQuestion x;
    x.question = r.record<question::Question>("question");
    x.questions = r.listOrNull<QuestionsScore>("questions");
    return x;
}

JsonValue ShowQuestion::toJson() const {
    ObjectWriter w;
    w.add("question", question);
    // This asks whether a list is held, not whether it has rows: an empty list still writes the
    // key.
    if (questions)
        w.add("questions", questions);
    return w.done();
}

} // namespace models
