/*
 * Converts a media record between JSON and a struct of optionals, with the keys in the same order
 * both ways.
 */
#include "models/media.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::media {

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Media"));
    Media x;
    x.id = r.integer("id");
    x.name = r.text("name");
    x.url = r.text("url");
    x.thumb = r.text("thumb");
    x.icon = r.text("icon");
    // The key has one "t" in both directions; changing one side alone breaks the round trip.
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

} // namespace models::media
