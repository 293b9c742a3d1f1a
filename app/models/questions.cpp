/*
 * Converts one question's score row between JSON and a struct, with its media as an optional list
 * that is left out of the written object when unset.
 */
#include "models/questions.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

QuestionsScore QuestionsScore::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("QuestionsScore"));
    QuestionsScore x;
    x.id = r.integer("id");
    x.showOrder = r.integer("show_order");
    x.hasMedia = r.flag("has_media");
    x.media = r.listOrNull<media::Media>("media");
    // Missing or null counts as 0, so an absent result cannot be told from a stored 0 afterwards.
    x.correct = r.integerOrZero("correct");
    return x;
}

JsonValue QuestionsScore::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("show_order", showOrder);
    w.add("has_media", hasMedia);
    w.add("correct", correct);
    if (media)
        w.add("media", media);
    return w.done();
}

} // namespace models
