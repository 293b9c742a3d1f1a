/*
 * Converts category nodes and their pictures between JSON and records. Categories is a tree:
 * reading a node reads its children with the same fromJson, and each node carries its own list of
 * Media.
 */
#include "models/teacherModels/categories.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::categories {

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Media"));
    Media x;
    x.id = r.integer("id");
    x.name = r.textForm("name");
    x.url = r.text("url");
    x.thumb = r.text("thumb");
    x.icon = r.text("icon");
    x.formatedSize = r.text("formated_size");
    return x;
}

JsonValue Media::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("url", url);
    w.add("thumb", thumb);
    w.add("icon", icon);
    w.add("formated_size", formatedSize);
    return w.done();
}

Categories Categories::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Categories"));
    Categories x;
    x.id = r.integer("id");
    x.name = r.name("name");
    x.firstCategoryId = r.integer("first_category_id");
    // The recursion happens here: each child is again a Categories and may have children of its
    // own. The code sets no depth limit, so the depth follows the input.
    x.thirdCategories = r.listOrNull<Categories>("third_categories");
    // The flag and the list below are read separately and not checked against each other, so a
    // caller that needs pictures should look at the list itself.
    x.hasMedia = r.flag("has_media");
    x.media = r.list<Media>("media");
    x.secondCategoryId = r.integer("second_category_id");
    return x;
}

JsonValue Categories::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("first_category_id", firstCategoryId);
    w.add("third_categories", thirdCategories);
    w.add("has_media", hasMedia);
    w.add("media", media);
    w.add("second_category_id", secondCategoryId);
    return w.done();
}

} // namespace models::categories
