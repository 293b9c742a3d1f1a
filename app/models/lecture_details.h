#pragma once

#include "models/comment_model.h"
#include "models/json_value.h"
#include "models/name_model.h"
#include "models/quizze.h"

#include <QList>
#include <QString>

#include <optional>

// One lecture as the student's lecture page shows it, with its videos, notes, quizzes and files.
namespace models::lecture_details {

struct Lecture {
    std::optional<qint64> id;
    Name name;
    std::optional<qint64> firstCategoryId;
    std::optional<qint64> secondCategoryId;
    std::optional<qint64> thirdCategoryId;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> subCourseId;
    std::optional<QString> price;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> forSale;
    std::optional<qint64> showOrder;
    std::optional<QString> priceAfterDiscount;
    Name description;
    std::optional<qint64> inCart;
    std::optional<qint64> isFavorite;
    Name courseName;
    Name subCourseName;
    std::optional<QString> discountPercentage;
    std::optional<qint64> isPurchased;
    std::optional<qint64> isBlocked;
    std::optional<qint64> isLocked;

    static Lecture fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// One rendition of a video.
struct VideoFile {
    std::optional<QString> link;
    // An integer height followed by "p".
    std::optional<QString> rendition;

    static VideoFile fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct Video {
    Video() = default;
    // The course page and the help centre build a video from its link and set the rest themselves.
    explicit Video(QString url)
        : url(std::move(url)) {}

    std::optional<qint64> id;
    Name name;
    std::optional<QString> url;
    std::optional<qint64> is_compressed;
    std::optional<qint64> isLive;
    std::optional<qint64> semesterId;
    // The position reached so far.
    std::optional<QString> currentDuration;
    std::optional<qint64> courseId;
    std::optional<qint64> classId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<QString> duration;
    std::optional<qint64> isPurchased;
    std::optional<qint64> watchPercentage;
    std::optional<QString> vimeoId;
    std::optional<QList<VideoFile>> files;
    std::optional<qint64> landscape;
    std::optional<QString> vimeoUri;
    // Scripts run inside the hosted player's page, each changing one of its controls.
    std::optional<QString> progressBarJs;
    std::optional<QString> hideDebugJs;
    std::optional<QString> replayButtonJs;
    std::optional<QString> captionButtonJs;
    std::optional<QString> transcriptButtonJs;
    std::optional<QString> thumbnail;
    std::optional<qint64> watchedTimes;
    std::optional<QString> pipClickButtonJs;
    std::optional<QString> progressBarAlterJs;
    std::optional<QString> qrUrl;

    static Video fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// A PDF document of a lecture.
struct Note {
    std::optional<qint64> id;
    std::optional<qint64> canShare;
    Name name;
    std::optional<QString> url;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> classId;
    std::optional<qint64> parentId;
    std::optional<bool> active;
    std::optional<qint64> isPurchased;
    std::optional<qint64> isWatched;
    Name description;
    std::optional<qint64> watchedTimes;

    static Note fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

// Any other file attached to a lecture.
struct Other {
    std::optional<qint64> id;
    Name name;
    std::optional<QString> url;
    std::optional<qint64> semesterId;
    std::optional<qint64> courseId;
    std::optional<qint64> classId;
    std::optional<qint64> parentId;
    std::optional<QString> ext;
    std::optional<bool> active;
    std::optional<qint64> isPurchased;
    std::optional<qint64> isWatched;

    static Other fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

struct LectureDetailsModel {
    std::optional<qint64> cartCount;
    Lecture lecture;
    QList<Video> videos;
    QList<Note> notes;
    QList<Quizze> quizzes;
    QList<Other> others;
    // The user's own comment on the lecture.
    std::optional<comment_model::CommentModel> comment;

    static LectureDetailsModel fromJson(const JsonValue& json);
    JsonValue toJson() const;
};

} // namespace models::lecture_details
