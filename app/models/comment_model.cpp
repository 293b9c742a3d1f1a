/*
 * Turns a lecture comment into JSON and back, four keys each way.
 */
#include "models/comment_model.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::comment_model {

CommentModel CommentModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "CommentModel");
    CommentModel c;
    c.id = r.integer(u"id"_s);
    c.message = r.text(u"message"_s);
    c.image = r.text(u"image"_s);
    // The date passes through as text and is not parsed, so toJson hands on the server's own
    // format.
    c.date = r.text(u"date"_s);
    return c;
}

JsonValue CommentModel::toJson() const {
    return ObjectWriter().add("id", id).add("message", message).add("image", image).add("date", date).done();
}

} // namespace models::comment_model
