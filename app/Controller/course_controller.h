#pragma once

#include "Controller/header_media.h"
#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "engine/async/load_step.h"
#include "engine/async/paged_list.h"
#include "models/all_courses.h"
#include "models/comment_model.h"
#include "models/course_details.h"
#include "models/home.h"
#include "models/js_result.h"
#include "models/lecture_details.h"
#include "models/sub_course_details.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ApiResponse;
enum class ReplyLog;

// The student's course content: course lists, packages and the course, term and lecture pages.
class CourseController : public SendingController {
    Q_OBJECT

public:
    CourseController();
    ~CourseController() override;

    // The course, sub-course and lecture pages show their placeholders while this is true; any of
    // their loads lowers it when it ends.
    QProperty<bool> courseDetailsLoading{true};
    // The loads of the course, sub-course and lecture pages (the one asked for last wins, one per
    // item at a time): loading while one runs, failed with why (a translation key, or the server's
    // own message). The page shows a failure with a retry, never the record it held before.
    engine::LoadStep courseDetailsLoad;
    engine::LoadStep subCourseDetailsLoad;
    engine::LoadStep lectureLoad{engine::LoadState::loading()};
    QProperty<bool> isCommentsLoading{false};
    QProperty<bool> courseListLoading{true};
    QProperty<bool> loadingMore{false};
    QProperty<bool> hasMorePackages{true};
    QProperty<models::all_courses::AllCourses> allCourses;
    QProperty<QList<models::home::Package>> packages;
    // The tab of the course page (three tabs).
    QProperty<int> tabIndex{0};
    static constexpr int tabCount = 3;
    // The course, sub-course and lecture pages' records.
    QProperty<models::course_details::CourseDetails> courseDetails;
    QProperty<models::sub_course_details::SubCourseDetails> subCourseDetails;
    QProperty<models::lecture_details::LectureDetailsModel> lectureData;

    // Paged catalogue lists of the chosen levels (25 a page; the page number goes as "offset"), one
    // page of a list on its way at a time; a page 0 load drops what older pages bring, and a later
    // page appends the rows whose id the list does not hold yet. `fromfav` reloads without the
    // loading state. A load that did not go through is logged and says why in courseListError
    // (packageListError).
    [[nodiscard]] QCoro::Task<> getCourses(int page, bool fromfav = false);
    [[nodiscard]] QCoro::Task<> getPackages(int page);
    // Pages of each list that arrived for the current levels (page 0 counts): the number of the next
    // page to ask for. A page 0 load starts them at 0 again; a failed page leaves them.
    QProperty<int> coursePagesLoaded{0};
    QProperty<int> packagePagesLoaded{0};
    // Whether the next page of each list may bring more: no page came back empty and, for the
    // courses, the list holds fewer than `total_courses`. Set again by every page 0 load.
    QProperty<bool> hasMoreCourses{true};
    // Why the last page of each list failed (a translation key, or the server's own message of a
    // refusal); empty while a page loads and after one came through. The list keeps what it held.
    QProperty<QString> courseListError;
    QProperty<QString> packageListError;
    // Loads the course page's record; true when it came. Only a reply that says "success" replaces
    // a record, moves the current ids and the cart badge; a request that did not go through
    // answers false, fails the page's load with why and says it in pageRequestFailure, after the
    // loading flags are lowered.
    [[nodiscard]] QCoro::Task<bool> getCourseDetails(qint64 courseId);
    [[nodiscard]] QCoro::Task<bool> getSubCourseDetails(qint64 subCourseId);
    [[nodiscard]] QCoro::Task<bool> getLectureDetails(qint64 lectureId, bool hasLoader = true);
    // Why the request of the last of those loads to end did not go through (a translation key: the
    // client's text of a lost connection or a time-out, else "Something went wrong"); empty when
    // the server answered it, refusals included, or none was sent. Written as the load ends, so its
    // caller reads its own.
    QProperty<QString> pageRequestFailure;
    // The comment threads of a lecture; empty when refused, none (logged) when the request did not
    // go through. Stores nothing.
    using CommentThreads = QList<QList<models::comment_model::CommentModel>>;
    [[nodiscard]] QCoro::Task<std::optional<CommentThreads>> getCommentsByLecture(qint64 lectureId);
    // What the lecture views keep of the lecture's comments.
    CommentThreads comments;

    // The course page's header player at half the window's height. What a header shows is its
    // page's own `HeaderMedia`.
    QProperty<bool> isVideoEnlarged{false};
    QProperty<int> pdfPageIndex{0};
    QProperty<bool> isPdfLastPage{false};
    // One entry per term (and per service) of the course page: 1.0 while its lecture list is open.
    QProperty<QList<double>> subCoursesOpacity;
    QProperty<QList<double>> servicesOpacity;
    void onChaangeOpacityValue(int index);
    void onChaangeServisesOpacityValue(int index);
    // Clears the viewing state; the records and lists stay.
    void resetData();

    // The course's intro as the course page plays it: its link, its thumbnail and name, a marker that
    // makes it a hosted video and the scripts that hide the player's debug, captions and transcript
    // buttons. None when the course has no intro.
    static std::optional<models::lecture_details::Video>
    introVideoOf(const models::course_details::CourseDetails& course);
    // Opens the hosted-video window on the intro held as `media`'s current video; its watching is
    // not reported.
    [[nodiscard]] QCoro::Task<> openIntro(std::shared_ptr<HeaderMedia> media);
    // The course page header's play: the intro while no lecture video was chosen, else that video.
    [[nodiscard]] QCoro::Task<> playCurrent(std::shared_ptr<HeaderMedia> media);

    // Plays video `index` of the lecture in the header of `media`: a bought hosted video opens in
    // the hosted-video window, and what the window hands back is reported. An index outside the
    // videos does nothing.
    [[nodiscard]] QCoro::Task<> openVideoByIndex(std::shared_ptr<HeaderMedia> media, int index);
    [[nodiscard]] QCoro::Task<> saveDuration(models::lecture_details::Video video, JsResult result);
    // Reports how far video `videoId` was watched: `duration` as the window read it, and `seconds`,
    // the position it reached.
    [[nodiscard]] QCoro::Task<> changeWatchPercentage(QString duration, qint64 videoId, int completed,
                                                      qint64 seconds);
    // Marks an other file watched once the server accepted it.
    [[nodiscard]] QCoro::Task<> watchOtherFile(qint64 otherFileId);
    [[nodiscard]] QCoro::Task<> noteSharePrintApi(qint64 noteId);

    // In-place cart and favourite flags of the held records; each notifies.
    void updateCourseCart(qint64 courseId);
    void updateCourseDet();
    void updateCourseAfterRemove();
    void updateSubCourseCart(qint64 subCourseId, int value);
    void updateSubDetCart();
    void updatsubAtt(int value);
    void updateLecture(qint64 lectureId, int subCourseIndex, bool isService, int value);
    void updateLectureDet(int value);
    void updateFav(const QString& courseId, int value);
    // The same flags with the value given, on the copy of that id only; each notifies.
    void setCourseInCart(qint64 courseId, int value);
    void setCoursePageInCart(qint64 courseId, int value);
    void setSubCoursePageInCart(qint64 subCourseId, int value);
    void setPackageInCart(qint64 packageId, int value);
    // The attendance flag of the course page's terms and services of that id.
    void setSubCourseAttendance(qint64 subCourseId, int value);
    // The cart was emptied: every in-cart mark of the lists and pages held goes to 0.
    void clearCartMarks();

protected:
    void onInit() override;

private:
    // What one of the course, sub-course and lecture page loads asks for and which step shows it.
    struct PageLoad {
        QString key; // of the item: one load of it at a time
        QString path;
        ReplyLog replyLog;
        engine::LoadStep* step;
        // courseDetailsLoading is lowered by every load, raised only when this says so.
        bool raisesPlaceholder = true;
    };
    // Takes in a reply that says "success" and is the latest of its kind.
    using PageKeep = std::function<void(const ApiResponse& reply)>;
    // Told of a reply that came back and was not taken in: a refusal, or one a later load overtook.
    using PageRefused = std::function<void(const ApiResponse& reply)>;
    [[nodiscard]] QCoro::Task<bool> loadPage(PageLoad load, PageKeep keep, PageRefused refused = {});
    // The page loads and the reports, one at a time for each item.
    engine::InFlightKeys m_pageLoads;
    // What every page load does at its end, after settling its list.
    void finishPage(bool visible, bool further);
    void beganLoad(bool visible, bool further);
    void endedLoad(bool visible, bool further);
    // The catalogue's pages may come short before the last: without a total, only an empty page
    // ends a list.
    static constexpr int listPageSize = 25;
    engine::PagedList<models::home::Course> m_coursePages{listPageSize,
                                                          engine::PageTurns::EndWithoutTotal::EmptyPage};
    engine::PagedList<models::home::Package> m_packagePages{listPageSize,
                                                            engine::PageTurns::EndWithoutTotal::EmptyPage};
    int m_loadsRunning = 0;
    int m_furtherRunning = 0;
};
