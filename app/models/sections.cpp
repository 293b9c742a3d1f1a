/*
 * Reads and writes a category tree: Sections holds a list of DCategory, which may hold further
 * DCategory records, and both carry Media. A failure at any level throws, and each list above it
 * adds its step to the path.
 */
#include "models/sections.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::sections {

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Media"));
    Media x;
    x.id = r.integer("id");
    // textForm takes a number too: 12 becomes the text "12" and is kept as a text from then on.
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

DCategory DCategory::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("DCategory"));
    DCategory x;
    x.id = r.integer("id");
    x.name = r.nameRequired("name");
    // Calls this reader again for each child, as deep as the JSON goes. A missing or null list
    // leaves the optional empty and ends the descent; [] gives a list without entries.
    x.thirdCategories = r.listOrNull<DCategory>("third_categories");
    x.hasMedia = r.flag("has_media");
    x.media = r.list<Media>("media");
    return x;
}

JsonValue DCategory::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("third_categories", thirdCategories);
    w.add("has_media", hasMedia);
    w.add("media", media);
    return w.done();
}

Sections Sections::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Sections"));
    Sections x;
    x.id = r.integer("id");
    x.name = r.name("name");
    // An integer whose key differs from that of the list below just in spelling; the two are
    // separate members.
    x.secondCategoriesValue = r.integer("secondCategories");
    x.secondCategories = r.list<DCategory>("second_categories");
    x.hasMedia = r.flag("has_media");
    x.media = r.list<Media>("media");
    return x;
}

JsonValue Sections::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("secondCategories", secondCategoriesValue);
    w.add("second_categories", secondCategories);
    w.add("has_media", hasMedia);
    w.add("media", media);
    return w.done();
}

} // namespace models::sections
