/*
 * Reads a quiz result, throwing unless score is a number, and writes it back.
 */
#include "models/score_quizze.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

ScoreQuizze ScoreQuizze::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("ScoreQuizze"));
    ScoreQuizze x;
    x.questions = r.listOrNull<QuestionsScore>("questions");
    x.score = r.realFromNumber("score");
    x.coins = r.integer("coins");
    return x;
}

JsonValue ScoreQuizze::toJson() const {
    ObjectWriter w;
    // Without a value the key is left out; an empty list is still added.
    if (questions)
        w.add("questions", questions);
    w.add("score", score);
    w.add("coins", coins);
    return w.done();
}

} // namespace models
