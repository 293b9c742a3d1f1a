#include "models/comment_model.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::comment_model {

CommentModel CommentModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "CommentModel");
    CommentModel c;
    c.id = r.integer("id");
    c.message = r.text("message");
    c.image = r.text("image");
    c.date = r.text("date");
    return c;
}

JsonValue CommentModel::toJson() const {
    return ObjectWriter().add("id", id).add("message", message).add("image", image).add("date", date).done();
}

} // namespace models::comment_model
