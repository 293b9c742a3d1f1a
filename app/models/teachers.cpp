/*
 * Reads a teacher card from JSON and writes it back under the same six keys. ObjectWriter appends
 * members in call order, so the chain in toJson fixes the order of the output.
 */
#include "models/teachers.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::teachers {

Teachers Teachers::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Teachers");
    Teachers t;
    t.id = r.integer(u"id"_s);
    t.firstName = r.text(u"first_name"_s);
    t.lastName = r.text(u"last_name"_s);
    t.isFollowing = r.integer(u"is_following"_s);
    // The one field read by a rule that requires it; its member is a plain Name with no empty
    // optional to fall back on.
    t.secondCategoryName = r.nameRequired(u"second_category_name"_s);
    t.image = r.text(u"image"_s);
    return t;
}

JsonValue Teachers::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("first_name", firstName)
        .add("last_name", lastName)
        .add("is_following", isFollowing)
        .add("second_category_name", secondCategoryName)
        .add("image", image)
        .done();
}

} // namespace models::teachers
