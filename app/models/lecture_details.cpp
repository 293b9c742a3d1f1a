/*
 * Converts the records of a lecture page between JSON and plain structs, in both directions.
 * LectureDetailsModel::fromJson is the outermost step: it asks its reader for the nested lecture,
 * videos, notes, quizzes, others and comment, and a video in turn asks for its files. The reader
 * method chosen for a key decides which rule that key follows. Each toJson names the same keys
 * again for an ObjectWriter; only their spelling ties the two lists together, so a new field needs
 * a line in both.
 */
#include "models/lecture_details.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::lecture_details {

Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.id = r.integer(u"id"_s);
    l.name = r.name(u"name"_s);
    l.firstCategoryId = r.integer(u"first_category_id"_s);
    l.secondCategoryId = r.integer(u"second_category_id"_s);
    l.thirdCategoryId = r.integer(u"third_category_id"_s);
    l.semesterId = r.integer(u"semester_id"_s);
    l.courseId = r.integer(u"course_id"_s);
    l.subCourseId = r.integer(u"sub_course_id"_s);
    // Price, discounted price and discount percentage stay texts: "19.90" keeps its final zero,
    // which a double would drop. Arithmetic needs a conversion first.
    l.price = r.text(u"price"_s);
    l.parentId = r.integer(u"parent_id"_s);
    l.active = r.flag(u"active"_s);
    l.forSale = r.integer(u"for_sale"_s);
    l.showOrder = r.integer(u"show_order"_s);
    l.priceAfterDiscount = r.text(u"price_after_discount"_s);
    l.description = r.name(u"description"_s);
    l.inCart = r.integer(u"in_cart"_s);
    // The only integer of this record read through integerOrZero. The field has the same optional
    // type as its neighbours, so the header does not show the different rule.
    l.isFavorite = r.integerOrZero(u"is_favorite"_s);
    l.courseName = r.name(u"course_name"_s);
    l.subCourseName = r.name(u"sub_course_name"_s);
    l.discountPercentage = r.text(u"discount_percentage"_s);
    // These marks are optional integers, not bools like active. An optional that holds 0 still
    // counts as true in a condition, so compare the value instead of testing the field.
    l.isPurchased = r.integer(u"is_purchased"_s);
    l.isBlocked = r.integer(u"is_blocked"_s);
    l.isLocked = r.integer(u"is_locked"_s);
    return l;
}

// Writes the same keys that fromJson reads, but in another order: the sale, lock and purchase
// marks follow id, and show_order comes last. A JsonValue object is an ordered list of members, so
// moving a line can change the resulting text.
JsonValue Lecture::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("for_sale", forSale)
        .add("is_locked", isLocked)
        .add("is_blocked", isBlocked)
        .add("is_purchased", isPurchased)
        .add("name", name)
        .add("first_category_id", firstCategoryId)
        .add("second_category_id", secondCategoryId)
        .add("third_category_id", thirdCategoryId)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("sub_course_id", subCourseId)
        .add("price", price)
        .add("parent_id", parentId)
        .add("active", active)
        .add("price_after_discount", priceAfterDiscount)
        .add("description", description)
        .add("in_cart", inCart)
        .add("discount_percentage", discountPercentage)
        .add("is_favorite", isFavorite)
        .add("course_name", courseName)
        .add("sub_course_name", subCourseName)
        .add("show_order", showOrder)
        .done();
}

VideoFile VideoFile::fromJson(const JsonValue& json) {
    ObjectReader r(json, "VideoFile");
    VideoFile f;
    // Both texts go through textRequired, a free function that takes the reader. The fields are
    // optionals all the same, and a default-built VideoFile has neither, so code using them still
    // has to check.
    f.link = textRequired(r, u"link"_s);
    // Stored whole: for "720p" the field holds all four characters, and the height is not split
    // off here.
    f.rendition = textRequired(r, u"rendition"_s);
    return f;
}

JsonValue VideoFile::toJson() const {
    return ObjectWriter().add("link", link).add("rendition", rendition).done();
}

Video Video::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Video");
    Video v;
    v.id = r.integer(u"id"_s);
    v.name = r.name(u"name"_s);
    v.url = r.text(u"url"_s);
    v.is_compressed = r.integer(u"is_compressed"_s);
    v.isLive = r.integer(u"is_live"_s);
    v.semesterId = r.integer(u"semester_id"_s);
    // The one text of a video read with textForm; duration below uses textOrEmpty. All land in the
    // same optional QString type, so swapping the methods compiles without a message.
    v.currentDuration = r.textForm(u"current_duration"_s);
    v.courseId = r.integer(u"course_id"_s);
    v.classId = r.integer(u"class_id"_s);
    v.parentId = r.integer(u"parent_id"_s);
    v.active = r.flag(u"active"_s);
    v.duration = r.textOrEmpty(u"duration"_s);
    v.isPurchased = r.integer(u"is_purchased"_s);
    v.watchPercentage = r.integer(u"watch_percentage"_s);
    v.vimeoId = r.text(u"vimeo_id"_s);
    // The optional lets the struct tell "no list" from an empty list, a difference that toJson
    // does not carry over.
    v.files = r.listOrNull<VideoFile>(u"files"_s);
    v.landscape = r.integer(u"landscape"_s);
    v.vimeoUri = r.text(u"vimeo_uri"_s);
    v.progressBarJs = r.text(u"progress_bar_js"_s);
    v.hideDebugJs = r.text(u"hide_debug_js"_s);
    v.replayButtonJs = r.text(u"replay_button_js"_s);
    v.captionButtonJs = r.text(u"caption_button_js"_s);
    v.transcriptButtonJs = r.text(u"transcript_button_js"_s);
    v.thumbnail = r.text(u"thumbnail"_s);
    v.watchedTimes = r.integer(u"watched_times"_s);
    v.pipClickButtonJs = r.text(u"pip_click_button_js"_s);
    v.progressBarAlterJs = r.text(u"progress_bar_alter_js"_s);
    v.qrUrl = r.text(u"qr_url"_s);
    return v;
}

JsonValue Video::toJson() const {
    // When files is nullopt, value_or supplies an empty list, so the key is written either way.
    // Nullopt and an empty list give the same JSON, and the output cannot show which one it was.
    return ObjectWriter()
        .add("id", id)
        .add("is_compressed", is_compressed)
        .add("current_duration", currentDuration)
        .add("name", name)
        .add("url", url)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("class_id", classId)
        .add("parent_id", parentId)
        .add("active", active)
        .add("duration", duration)
        .add("is_purchased", isPurchased)
        .add("watch_percentage", watchPercentage)
        .add("vimeo_id", vimeoId)
        .add("files", files.value_or(QList<VideoFile>{}))
        .add("landscape", landscape)
        .add("vimeo_uri", vimeoUri)
        .add("progress_bar_js", progressBarJs)
        .add("hide_debug_js", hideDebugJs)
        .add("replay_button_js", replayButtonJs)
        .add("caption_button_js", captionButtonJs)
        .add("transcript_button_js", transcriptButtonJs)
        .add("thumbnail", thumbnail)
        .add("is_live", isLive)
        .add("watched_times", watchedTimes)
        .add("pip_click_button_js", pipClickButtonJs)
        .add("progress_bar_alter_js", progressBarAlterJs)
        .add("qr_url", qrUrl)
        .done();
}

Note Note::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Note");
    Note n;
    n.id = r.integer(u"id"_s);
    n.canShare = r.integer(u"can_share"_s);
    n.name = r.name(u"name"_s);
    n.url = r.text(u"url"_s);
    n.semesterId = r.integer(u"semester_id"_s);
    n.courseId = r.integer(u"course_id"_s);
    n.classId = r.integer(u"class_id"_s);
    n.parentId = r.integer(u"parent_id"_s);
    n.active = r.flag(u"active"_s);
    n.isPurchased = r.integer(u"is_purchased"_s);
    n.isWatched = r.integer(u"is_watched"_s);
    // A description is a Name, like the name itself, and not a plain QString.
    n.description = r.name(u"description"_s);
    n.watchedTimes = r.integer(u"watched_times"_s);
    return n;
}

// Keys follow the order in which fromJson reads them, so the two lists can be compared line by
// line after a change.
JsonValue Note::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("can_share", canShare)
        .add("name", name)
        .add("url", url)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("class_id", classId)
        .add("parent_id", parentId)
        .add("active", active)
        .add("is_purchased", isPurchased)
        .add("is_watched", isWatched)
        .add("description", description)
        .add("watched_times", watchedTimes)
        .done();
}

Other Other::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Other");
    Other o;
    o.id = r.integer(u"id"_s);
    o.name = r.name(u"name"_s);
    o.url = r.text(u"url"_s);
    o.semesterId = r.integer(u"semester_id"_s);
    o.courseId = r.integer(u"course_id"_s);
    o.classId = r.integer(u"class_id"_s);
    o.parentId = r.integer(u"parent_id"_s);
    // Taken from its own key; it is not derived from the ending of the url or the name.
    o.ext = r.text(u"ext"_s);
    o.active = r.flag(u"active"_s);
    o.isPurchased = r.integer(u"is_purchased"_s);
    o.isWatched = r.integer(u"is_watched"_s);
    return o;
}

JsonValue Other::toJson() const {
    return ObjectWriter()
        .add("id", id)
        .add("name", name)
        .add("url", url)
        .add("semester_id", semesterId)
        .add("course_id", courseId)
        .add("class_id", classId)
        .add("parent_id", parentId)
        .add("ext", ext)
        .add("active", active)
        .add("is_purchased", isPurchased)
        .add("is_watched", isWatched)
        .done();
}

LectureDetailsModel LectureDetailsModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, "LectureDetailsModel");
    LectureDetailsModel m;
    m.cartCount = r.integer(u"cart_count"_s);
    // Held by value, so the model has a Lecture even when none of its fields is set. Check a field
    // such as lecture.id, as the lecture itself has no absent state.
    m.lecture = r.record<Lecture>(u"lecture"_s);
    // The four lists are plain QLists: unlike a video's files, they have no state for "no list",
    // only an empty one.
    m.videos = r.list<Video>(u"videos"_s);
    m.notes = r.list<Note>(u"notes"_s);
    m.quizzes = r.list<Quizze>(u"quizzes"_s);
    m.others = r.list<Other>(u"others"_s);
    // The only nested record here that can be absent; test it before use.
    m.comment = r.recordOrNull<comment_model::CommentModel>(u"comment"_s);
    return m;
}

JsonValue LectureDetailsModel::toJson() const {
    // The chain works on a temporary ObjectWriter that lives until this statement ends. done() has
    // to stay last, as it gives the finished value.
    return ObjectWriter()
        .add("cart_count", cartCount)
        .add("lecture", lecture)
        .add("videos", videos)
        .add("notes", notes)
        .add("quizzes", quizzes)
        .add("others", others)
        .add("comment", comment)
        .done();
}

} // namespace models::lecture_details
