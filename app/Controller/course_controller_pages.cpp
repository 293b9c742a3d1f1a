/*
 * Fills the course, sub-course and lecture pages, loads a lecture's comments, plays videos and
 * reports back what was watched, opened or shared. The three page loads share loadPage: each hands
 * it a key, a path, a step and a callback that parses the reply and stores the record. Playback
 * starts in playCurrent and goes to the intro or to a video of the lecture; only the latter
 * continues through saveDuration to changeWatchPercentage, which writes the server's answer into
 * lectureData. State may change during any wait, so those updates read the property afresh
 * afterwards.
 */
#include "Controller/course_controller.h"

#include "Controller/controller_views.h"
#include "constants/app_state.h"
#include "engine/async/final_step.h"
#include "models/read_rules.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>

using envelope::dataOf;
using envelope::failureOf;
using envelope::succeeded;

namespace {

QString courseDetailsPath(qint64 courseId) {
    return withQuery(QStringLiteral("course/") + pathSegment(QString::number(courseId)),
                     {{QStringLiteral("device_number"), deviceNumber}});
}

// The route must bring its own closing slash: "lecture/" and 7 give "lecture/7".
QString idPath(const QString& route, qint64 id) {
    return route + pathSegment(QString::number(id));
}

QString idText(const std::optional<qint64>& id) {
    return id ? QString::number(*id) : QStringLiteral("none");
}

// The text a page shows for a load that ended with nothing new.
const QString somethingWrong = QStringLiteral("Something went wrong");

// An app-wide id or count follows a page's record; one the record leaves out stays as it was.
template <class Field> void follow(Field& field, const std::optional<qint64>& value) {
    if (value)
        field = int(*value);
}

} // namespace

// Gives true only if keep ran to its end, which takes a successful reply to the latest load of
// this step. A false result covers the rest: not started, left to a status handler, refused,
// overtaken or failed with an exception. The arguments are taken by value so that they live in the
// coroutine across the wait.
QCoro::Task<bool> CourseController::loadPage(PageLoad load, PageKeep keep, PageRefused refused) {
    auto self = shared_from_this();
    // Without a run there is nothing to wait for: the caller gets false and an empty error text,
    // so it does not show the failure of some earlier load.
    std::optional<engine::LoadStep::Run> run = load.step->begin(load.key);
    if (!run) {
        pageRequestFailure = QString();
        co_return false;
    }
    // Only raising the placeholder is optional. The end of the latest load lowers it in either
    // case.
    if (load.raisesPlaceholder)
        courseDetailsLoading = true;
    bool loaded = false;
    QString unreached;
    // Written as the load ends, however it ends, so that its caller reads its own.
    const auto said = engine::finalStep([this, &unreached] { pageRequestFailure = unreached; });
    {
        // Runs when the inner block is left by any route, so the placeholder is already down when
        // the outer final step writes pageRequestFailure. The run is declared outside the block
        // because this step still asks it whether it is the latest.
        const auto ending = engine::finalStep([this, &run] {
            // A later load of another item wins over an earlier one that answers late.
            if (run->latest())
                courseDetailsLoading = false;
        });
        // Set in advance as the outcome that stands if the load ends before anything better is
        // known, as on the early return for an empty reply.
        run->fail(somethingWrong);
        auto request = network.getwithToken(load.path, load.replyLog);
        try {
            const ApiResponse reply = co_await request;
            if (!reply)
                co_return false; // a status handler took over and left this page
            run->fail(failureOf(reply));
            // A refusal's "data" is not the page's record: it replaces nothing.
            if (succeeded(reply) && run->latest()) {
                // Must come before the two lines after it: if parsing throws, the catch records a
                // failure and loaded is still false.
                keep(reply);
                loaded = true;
                run->succeed();
            } else if (refused) {
                refused(reply);
            }
        } catch (const std::exception& e) {
            // The page shows why, with a retry.
            unreached = failureMessage(std::current_exception());
            // An exception's text goes both to the step and to pageRequestFailure. A refusal by
            // the server is recorded in the step alone, which lets the caller tell the two apart.
            run->fail(unreached);
            qWarning().noquote() << "load of" << load.key << "failed:" << e.what();
        }
    }
    co_return loaded;
}

// Not a coroutine itself; it passes on the task of loadPage. The callback captures the bare
// controller pointer, which holds because loadPage keeps a shared pointer to the controller for as
// long as it runs.
QCoro::Task<bool> CourseController::getCourseDetails(qint64 courseId) {
    PageLoad load{.key = QStringLiteral("course/") + QString::number(courseId),
                  .path = courseDetailsPath(courseId),
                  .replyLog = ReplyLog::Shown,
                  .step = &courseDetailsLoad};
    return loadPage(std::move(load), [this](const ApiResponse& reply) {
        auto course = models::course_details::CourseDetails::fromJson(dataOf(reply));
        // The ids and the cart count are read first, since the record is moved away on the last
        // line.
        follow(currentCourseId, course.id);
        follow(cartCount, course.cartCount);
        courseDetails = std::move(course);
    });
}

QCoro::Task<bool> CourseController::getSubCourseDetails(qint64 subCourseId) {
    PageLoad load{.key = QStringLiteral("sub/") + QString::number(subCourseId),
                  .path = idPath(QStringLiteral("lectures_by_sub_course_id/"), subCourseId),
                  .replyLog = ReplyLog::Shown,
                  .step = &subCourseDetailsLoad};
    return loadPage(std::move(load), [this](const ApiResponse& reply) {
        auto page = models::sub_course_details::SubCourseDetails::fromJson(dataOf(reply));
        // A sub-course can be opened without its course page, so the current course is taken from
        // the sub-course's own record. The ids come from the reply and not from the argument.
        follow(currentCourseId, page.subCourse.courseId);
        follow(currentSubCourseId, page.subCourse.id);
        follow(cartCount, page.cartCount);
        subCourseDetails = std::move(page);
    });
}

// With hasLoader false the lecture is loaded again without raising the placeholder, while the old
// content stays in place.
QCoro::Task<bool> CourseController::getLectureDetails(qint64 lectureId, bool hasLoader) {
    // The reply carries the links of bought videos: the console gets its status and ids only.
    PageLoad load{.key = QStringLiteral("lecture/") + QString::number(lectureId),
                  .path = idPath(QStringLiteral("lecture/"), lectureId),
                  .replyLog = ReplyLog::Hidden,
                  .step = &lectureLoad,
                  .raisesPlaceholder = hasLoader};
    // Stores the record last, after the log line and the app-wide ids have been taken from it,
    // because the move leaves the local page without its content.
    const auto keep = [this](const ApiResponse& reply) {
        auto page = models::lecture_details::LectureDetailsModel::fromJson(dataOf(reply));
        qInfo().noquote() << QStringLiteral("Response Deep Liniking Lecture Details: status %1, lecture %2, "
                                            "course %3, sub-course %4, %5 videos")
                                 .arg(reply.statusCode())
                                 .arg(idText(page.lecture.id), idText(page.lecture.courseId),
                                      idText(page.lecture.subCourseId))
                                 .arg(page.videos.size());
        follow(currentLectureId, page.lecture.id);
        follow(currentCourseId, page.lecture.courseId);
        follow(currentSubCourseId, page.lecture.subCourseId);
        follow(cartCount, page.cartCount);
        lectureData = std::move(page);
    };
    const auto refused = [](const ApiResponse& reply) {
        qInfo().noquote() << QStringLiteral("Response Deep Liniking Lecture Details: status %1, refused")
                                 .arg(reply.statusCode());
    };
    return loadPage(std::move(load), keep, refused);
}

// The result has two kinds of nothing: nullopt means the request or the parsing threw, while an
// empty list means the load was not admitted, was refused, or brought data that is not an array. A
// caller that offers a retry should go by nullopt.
QCoro::Task<std::optional<CourseController::CommentThreads>>
CourseController::getCommentsByLecture(qint64 lectureId) {
    auto self = shared_from_this();
    CommentThreads threads;
    auto flight = m_pageLoads.enter(QStringLiteral("comments/") + QString::number(lectureId));
    if (!flight)
        co_return threads;
    isCommentsLoading = true;
    // Lowers the flag on each way out below, including the early returns and the one in the catch.
    const auto ending = engine::finalStep([this] { isCommentsLoading = false; });
    try {
        auto request = network.getwithToken(idPath(QStringLiteral("comments_by_lecture/"), lectureId));
        const ApiResponse reply = co_await request;
        if (!succeeded(reply))
            co_return threads;
        const models::JsonValue& data = dataOf(reply);
        if (!data.isArray())
            co_return threads;
        // The data is a list of lists, one inner list for each thread: [[a, b], [c]] becomes two
        // threads, with two comments and one.
        for (const models::JsonValue& thread : data.array())
            threads.append(
                models::readList<models::comment_model::CommentModel>(thread, QStringLiteral("Comment")));
    } catch (const std::exception& e) {
        qWarning().noquote() << "comments of lecture" << lectureId << "not loaded:" << e.what();
        co_return std::nullopt;
    }
    co_return threads;
}

// Resets only the reading state of the PDF; the loaded course, sub-course and lecture records
// stay.
void CourseController::resetData() {
    isPdfLastPage = false;
    pdfPageIndex = 0;
}

namespace {

// Exactly 0.0 becomes 1.0 and anything else becomes 0.0, so a value of 0.5 also goes to 0.0. An
// index outside the list is ignored, which covers a list that has not been filled yet.
void flip(QProperty<QList<double>>& field, int index) {
    QList<double> list = field.value();
    if (index < 0 || index >= list.size())
        return;
    list[index] = list[index] == 0.0 ? 1.0 : 0.0;
    field = list;
}

} // namespace

void CourseController::onChaangeOpacityValue(int index) {
    flip(subCoursesOpacity, index);
}

void CourseController::onChaangeServisesOpacityValue(int index) {
    flip(servicesOpacity, index);
}

// Selecting and playing are separate steps. The index is set before the purchase check, so a video
// that was not bought still becomes the selected one, but currentVideo keeps its old value and no
// window opens.
QCoro::Task<> CourseController::openVideoByIndex(std::shared_ptr<HeaderMedia> media, int index) {
    auto self = shared_from_this();
    // A copy, so the chosen video stays intact while the player is open even if lectureData is
    // replaced meanwhile.
    const QList<models::lecture_details::Video> videos = lectureData.value().videos;
    if (index < 0 || index >= videos.size())
        co_return;
    media->isVideoFinished = false;
    media->currentVideoIndex = index;
    const models::lecture_details::Video video = videos.at(index);
    // A record that does not say whether it was purchased counts as not purchased.
    if (video.isPurchased.value_or(0) != 1)
        co_return;
    media->currentVideo = video;
    const auto& open = controllerViews().videoWebView;
    if (!video.vimeoUri || !open)
        co_return;
    auto window = open(video.url.value_or(QString()), video);
    // Suspends until the player window gives its result. Without a result, or once the controller
    // is closed, nothing is reported.
    const std::optional<JsResult> result = co_await window;
    if (!result || isClosed())
        co_return;
    // Only the header that played it offers its end panel.
    if (result->completed == 1 && media->currentVideoIndex.value() == index)
        media->isVideoFinished = true;
    // Stands outside the index check on purpose: the time watched is saved for the video that was
    // played, even if the header has since moved to another.
    auto saving = saveDuration(video, *result);
    co_await saving;
}

namespace {

// A script that hides one control of the hosted player now and again every `everyMs`: the player
// draws its controls late and again after each seek.
QString hidingScript(const QString& function, const QString& selector, int everyMs) {
    // The selector is placed in the script as it is, so it must arrive as a quoted JavaScript
    // string. For hide_caption and 1000 the script defines hide_caption, calls it once right away
    // and then repeats it each 1000 ms; the check on e makes a call harmless while the control is
    // not drawn yet.
    return QStringLiteral("function %1() { var e = document.querySelector(%2); if (e) e.style.display = "
                          "'none'; } %1(); setInterval(%1, %3);")
        .arg(function, selector)
        .arg(everyMs);
}

} // namespace

// Gives nothing for a course whose intro is absent or an empty text, so a caller can use the
// result itself to decide whether there is an intro to show.
std::optional<models::lecture_details::Video>
CourseController::introVideoOf(const models::course_details::CourseDetails& course) {
    if (!course.introVideo || course.introVideo->isEmpty())
        return std::nullopt;
    models::lecture_details::Video intro(*course.introVideo);
    // Not read from the server: the marker makes the page treat it as a hosted video.
    intro.vimeoUri = QStringLiteral(" jjjj");
    intro.hideDebugJs =
        hidingScript(QStringLiteral("hide_debug"),
                     QStringLiteral("'.DebugPanelButton_module_debugPanelButton__b625b798'"), 100);
    intro.captionButtonJs = hidingScript(QStringLiteral("hide_caption"),
                                         QStringLiteral("'[aria-label=\"Choose captions\"]'"), 1000);
    intro.transcriptButtonJs = hidingScript(QStringLiteral("hide_transcript"),
                                            QStringLiteral("'[aria-label=\"Transcript\"]'"), 1000);
    intro.thumbnail = course.thumbnail;
    intro.name = course.name;
    return intro;
}

// Plays whatever currentVideo holds, so the intro must have been put there beforehand. With no
// video or no player view it ends without touching the header.
QCoro::Task<> CourseController::openIntro(std::shared_ptr<HeaderMedia> media) {
    auto self = shared_from_this();
    const std::optional<models::lecture_details::Video> intro = media->currentVideo.value();
    const auto& open = controllerViews().videoWebView;
    if (!intro || !open)
        co_return;
    media->isVideoFinished = false;
    auto window = open(intro->url.value_or(QString()), *intro);
    const std::optional<JsResult> result = co_await window; // the intro's watching is not reported
    // A negative index stands for the intro. If a lecture video was selected while the intro
    // played, the index is 0 or more and the end panel is not raised for it.
    if (result && result->completed == 1 && media->currentVideoIndex.value() < 0)
        media->isVideoFinished = true;
}

// The index is read first because media is moved into the call that follows and must not be used
// after that.
QCoro::Task<> CourseController::playCurrent(std::shared_ptr<HeaderMedia> media) {
    const int index = media->currentVideoIndex.value();
    if (index < 0) {
        auto intro = openIntro(std::move(media));
        co_await intro;
        co_return;
    }
    auto playing = openVideoByIndex(std::move(media), index);
    co_await playing;
}

// Turns the player's result into the values to report. A video without an id cannot be reported
// and is dropped here.
QCoro::Task<> CourseController::saveDuration(models::lecture_details::Video video, JsResult result) {
    if (!video.id)
        co_return;
    QString duration = result.watchedText;
    // The watched text can arrive with the quotation marks of a script string; they would get in
    // the way of reading the number and would be sent along.
    duration.remove(u'"');
    // A video seen to the end stands at its end, whatever the player's clock read once it stopped.
    if (result.completed == 1 && leadingSeconds(duration).value_or(0) == 0 && video.duration)
        duration = *video.duration;
    // The position the player reached: its end for a video seen to the end.
    const std::optional<qint64> reached =
        result.completed == 1 ? leadingSeconds(video.duration.value_or(QString())) : leadingSeconds(duration);
    // For a completed video of duration "300" whose watched text is "0", the text sent becomes
    // "300" and the seconds are read from that same 300. If the text were "280" it would be sent
    // as it is, while the seconds would still come from 300. A position that cannot be read is
    // sent as 0.
    auto report = changeWatchPercentage(duration, *video.id, result.completed, reached.value_or(0));
    co_await report;
}

// One report per video at a time is the purpose of the key: when it is not admitted, nothing is
// sent. Nothing is caught here, so an exception from the request passes through saveDuration to
// the player coroutine.
QCoro::Task<> CourseController::changeWatchPercentage(QString duration, qint64 videoId, int completed,
                                                      qint64 seconds) {
    auto self = shared_from_this();
    auto flight = m_pageLoads.enter(QStringLiteral("watch/") + QString::number(videoId));
    if (!flight)
        co_return;
    JsonBody body;
    body.append({QStringLiteral("vimeo_duration"), models::JsonValue(duration)});
    body.append({QStringLiteral("video_id"), models::JsonValue(videoId)});
    body.append({QStringLiteral("completed"), models::JsonValue(qint64(completed))});
    body.append({QStringLiteral("seconds"), models::JsonValue(seconds)});
    auto request = network.postwithtoken(QStringLiteral("video/change_watch_percentage"), std::move(body));
    const ApiResponse reply = co_await request;
    if (succeeded(reply) && dataOf(reply).isObject()) {
        const models::ObjectReader r(dataOf(reply), "video");
        // Read after the wait, so a page loaded in the meantime is not overwritten with an older
        // copy. Videos are matched by id; if another lecture is on show by then, none matches and
        // its videos stay unchanged.
        models::lecture_details::LectureDetailsModel page = lectureData.value();
        for (models::lecture_details::Video& video : page.videos) {
            if (video.id != videoId)
                continue;
            video.watchPercentage = r.integer(QStringLiteral("watch_percentage"));
            video.currentDuration = r.text(QStringLiteral("current_duration"));
            video.url = r.text(QStringLiteral("url"));
        }
        lectureData = page;
    }
}

// Reports that an attached file was opened and then marks it as watched in the held lecture. The
// mark is set here without reading the reply's data, and the page is taken only after the wait,
// for the same reason as in changeWatchPercentage.
QCoro::Task<> CourseController::watchOtherFile(qint64 otherFileId) {
    auto self = shared_from_this();
    auto flight = m_pageLoads.enter(QStringLiteral("other/") + QString::number(otherFileId));
    if (!flight)
        co_return;
    JsonBody body;
    body.append({QStringLiteral("other_file_id"), models::JsonValue(otherFileId)});
    auto request = network.postwithtoken(QStringLiteral("other_file/change_watch_state"), std::move(body));
    const ApiResponse reply = co_await request;
    // A refused report leaves the file as it was.
    if (succeeded(reply)) {
        models::lecture_details::LectureDetailsModel page = lectureData.value();
        for (models::lecture_details::Other& other : page.others)
            if (other.id == otherFileId)
                other.isWatched = 1;
        lectureData = page;
    }
}

// Sends the fixed action "shared" and changes no held record, so the outcome shows only in the
// log.
QCoro::Task<> CourseController::noteSharePrintApi(qint64 noteId) {
    auto self = shared_from_this();
    auto flight = m_pageLoads.enter(QStringLiteral("note/") + QString::number(noteId));
    if (!flight)
        co_return;
    JsonBody body;
    body.append({QStringLiteral("note_id"), models::JsonValue(noteId)});
    body.append({QStringLiteral("action"), models::JsonValue(QStringLiteral("shared"))});
    auto request = network.postwithtoken(QStringLiteral("note/note_actions"), std::move(body));
    const ApiResponse reply = co_await request;
    qInfo().noquote() << QStringLiteral("note/note_actions: ") +
                             (succeeded(reply) ? QStringLiteral("done") : QStringLiteral("refused"));
}
