#include "models/teachers.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::teachers {

Teachers Teachers::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Teachers");
    Teachers t;
    t.id = r.integer("id");
    t.firstName = r.text("first_name");
    t.lastName = r.text("last_name");
    t.isFollowing = r.integer("is_following");
    t.secondCategoryName = r.nameRequired("second_category_name");
    t.image = r.text("image");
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
