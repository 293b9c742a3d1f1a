#include "models/lecture_details.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::lecture_details {

Lecture Lecture::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Lecture");
    Lecture l;
    l.id = r.integer("id");
    l.name = r.name("name");
    l.firstCategoryId = r.integer("first_category_id");
    l.secondCategoryId = r.integer("second_category_id");
    l.thirdCategoryId = r.integer("third_category_id");
    l.semesterId = r.integer("semester_id");
    l.courseId = r.integer("course_id");
    l.subCourseId = r.integer("sub_course_id");
    l.price = r.text("price");
    l.parentId = r.integer("parent_id");
    l.active = r.flag("active");
    l.forSale = r.integer("for_sale");
    l.showOrder = r.integer("show_order");
    l.priceAfterDiscount = r.text("price_after_discount");
    l.description = r.name("description");
    l.inCart = r.integer("in_cart");
    l.isFavorite = r.integerOrZero("is_favorite");
    l.courseName = r.name("course_name");
    l.subCourseName = r.name("sub_course_name");
    l.discountPercentage = r.text("discount_percentage");
    l.isPurchased = r.integer("is_purchased");
    l.isBlocked = r.integer("is_blocked");
    l.isLocked = r.integer("is_locked");
    return l;
}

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
    f.link = textRequired(r, "link");
    f.rendition = textRequired(r, "rendition");
    return f;
}

JsonValue VideoFile::toJson() const {
    return ObjectWriter().add("link", link).add("rendition", rendition).done();
}

Video Video::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Video");
    Video v;
    v.id = r.integer("id");
    v.name = r.name("name");
    v.url = r.text("url");
    v.is_compressed = r.integer("is_compressed");
    v.isLive = r.integer("is_live");
    v.semesterId = r.integer("semester_id");
    v.currentDuration = r.textForm("current_duration");
    v.courseId = r.integer("course_id");
    v.classId = r.integer("class_id");
    v.parentId = r.integer("parent_id");
    v.active = r.flag("active");
    v.duration = r.textOrEmpty("duration");
    v.isPurchased = r.integer("is_purchased");
    v.watchPercentage = r.integer("watch_percentage");
    v.vimeoId = r.text("vimeo_id");
    v.files = r.listOrNull<VideoFile>("files");
    v.landscape = r.integer("landscape");
    v.vimeoUri = r.text("vimeo_uri");
    v.progressBarJs = r.text("progress_bar_js");
    v.hideDebugJs = r.text("hide_debug_js");
    v.replayButtonJs = r.text("replay_button_js");
    v.captionButtonJs = r.text("caption_button_js");
    v.transcriptButtonJs = r.text("transcript_button_js");
    v.thumbnail = r.text("thumbnail");
    v.watchedTimes = r.integer("watched_times");
    v.pipClickButtonJs = r.text("pip_click_button_js");
    v.progressBarAlterJs = r.text("progress_bar_alter_js");
    v.qrUrl = r.text("qr_url");
    return v;
}

JsonValue Video::toJson() const {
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
    n.id = r.integer("id");
    n.canShare = r.integer("can_share");
    n.name = r.name("name");
    n.url = r.text("url");
    n.semesterId = r.integer("semester_id");
    n.courseId = r.integer("course_id");
    n.classId = r.integer("class_id");
    n.parentId = r.integer("parent_id");
    n.active = r.flag("active");
    n.isPurchased = r.integer("is_purchased");
    n.isWatched = r.integer("is_watched");
    n.description = r.name("description");
    n.watchedTimes = r.integer("watched_times");
    return n;
}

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
    o.id = r.integer("id");
    o.name = r.name("name");
    o.url = r.text("url");
    o.semesterId = r.integer("semester_id");
    o.courseId = r.integer("course_id");
    o.classId = r.integer("class_id");
    o.parentId = r.integer("parent_id");
    o.ext = r.text("ext");
    o.active = r.flag("active");
    o.isPurchased = r.integer("is_purchased");
    o.isWatched = r.integer("is_watched");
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
    m.cartCount = r.integer("cart_count");
    m.lecture = r.record<Lecture>("lecture");
    m.videos = r.list<Video>("videos");
    m.notes = r.list<Note>("notes");
    m.quizzes = r.list<Quizze>("quizzes");
    m.others = r.list<Other>("others");
    m.comment = r.recordOrNull<comment_model::CommentModel>("comment");
    return m;
}

JsonValue LectureDetailsModel::toJson() const {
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
