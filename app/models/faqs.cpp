/*
 * Converts help centre entries and their pictures between JSON and the structs. Faqs::fromJson
 * builds its picture list through Media::fromJson, and both writers give out the same keys that
 * the readers take, so the two sides of each type must change together.
 */
#include "models/faqs.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::faqs {

Media Media::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Media"));
    Media x;
    x.url = r.text("url");
    x.thumb = r.text("thumb");
    return x;
}

JsonValue Media::toJson() const {
    ObjectWriter w;
    w.add("url", url);
    w.add("thumb", thumb);
    return w.done();
}

Faqs Faqs::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Faqs"));
    Faqs x;
    x.id = r.integer("id");
    x.question = r.name("question");
    x.answer = r.name("answer");
    x.url = r.text("url");
    x.hasMedia = r.flag("has_media");
    // hasMedia is read on its own and not checked against this list, which is empty when the key
    // is missing.
    x.media = r.listOrEmpty<Media>("media");
    x.vimeoUri = r.text("vimeo_uri");
    // The members ending in Js are carried as plain text and neither run nor checked here.
    x.progressBarJs = r.text("progress_bar_js");
    x.hideDebugJs = r.text("hide_debug_js");
    x.replayButtonJs = r.text("replay_button_js");
    x.captionButtonJs = r.text("caption_button_js");
    x.transcriptButtonJs = r.text("transcript_button_js");
    return x;
}

JsonValue Faqs::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("question", question);
    w.add("answer", answer);
    w.add("url", url);
    w.add("has_media", hasMedia);
    w.add("media", media);
    w.add("vimeo_uri", vimeoUri);
    w.add("progress_bar_js", progressBarJs);
    w.add("hide_debug_js", hideDebugJs);
    w.add("replay_button_js", replayButtonJs);
    w.add("caption_button_js", captionButtonJs);
    w.add("transcript_button_js", transcriptButtonJs);
    return w.done();
}

} // namespace models::faqs
