#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/load_state.h"
#include "models/teacherModels/courses.h"
#include "models/teacherModels/lecture_details_teacher.h"
#include "models/teacherModels/lectures.h"
#include "models/teacherModels/sub_course_details_model.h"
#include "models/teacherModels/sub_courser_details.h"
#include "models/teacherModels/sub_courses.h"
#include "models/teacherModels/subscribers.h"

#include <QList>
#include <QProperty>
#include <QSize>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class HomeTeacherController;

// One item of a drag list of the teacher's course tree: the card of the record at `position` of its
// source list, or the filler that ends the list.
struct TeacherCard {
    enum Kind { SubCourse, Service, Lecture, Course, Filler };
    Kind kind = Filler;
    // Position of the record in its source list (terms and services count together); -1 for the filler.
    int position = -1;
    // The record's id; none for the filler.
    std::optional<qint64> id;
    bool operator==(const TeacherCard&) const = default;
};
// One drag list; a card list holds exactly one.
using TeacherDragList = QList<TeacherCard>;
using TeacherCardList = QList<TeacherDragList>;

// The teacher's course tree as the teacher's pages show it: the current courses, one open course with
// its terms and services, one open term with its lectures, one open lecture with its elements, and the
// subscribers of each. It turns the records into the card lists of the pages' drag lists and posts
// every new order. Registered for the life of the process.
class CourseTeacherController : public SendingController {
    Q_OBJECT

public:
    // One course tree for the process: a route closing never takes it with it.
    static constexpr bool livesForTheProcess = true;

    // The order types and item types the server knows.
    static inline const QString courseType = QStringLiteral("Course");
    static inline const QString subCourseType = QStringLiteral("SubCourse");
    static inline const QString lectureType = QStringLiteral("ClassCourse");
    static inline const QString activeCourseType = QStringLiteral("ActiveCourse");
    static inline const QString videoType = QStringLiteral("Video");
    static inline const QString noteType = QStringLiteral("Note");
    static inline const QString otherFileType = QStringLiteral("OtherFile");
    static inline const QString quizType = QStringLiteral("Quizz");

    CourseTeacherController();
    ~CourseTeacherController() override;

    // Visibility of the item whose settings sheet is open.
    QProperty<bool> isVisible{true};
    // The load of the tree page shown (the current courses, a course, a term, a lecture): while
    // loading the page shows its placeholder (rows that open one of them put it in loading right
    // after the push); failed when the last load asked for did not come through (no connection, a
    // refusal, a reply without its data), and the page shows its failure view with a retry
    // instead of a placeholder that never ends. A quiet lecture refresh leaves it alone until it
    // succeeds or fails.
    QProperty<engine::LoadState> treeLoad{engine::LoadState::loading()};
    QProperty<models::sub_courser_details::SubCourserDetails> subCoursesDetails;
    QProperty<models::subscribers::SubscribersCourse> subscribersCourse;
    QProperty<models::sub_course_details_model::SubCourseDetailsModel> subCourseDetailsModel;
    QProperty<models::subscribers::SubscribersSubCourse> subscribersSubCourse;
    QProperty<models::subscribers::SubscribersLecture> subscribersLecture;
    QProperty<models::lecture_details_teacher::LectureDetailsTeacher> lectureElements;
    QProperty<models::courses::Courses> currentCourse;
    QProperty<models::sub_courses::SubCourses> currentSubCourser;
    QProperty<models::lectures::Lectures> currentLecture;
    std::optional<QSize> screenSize;
    QProperty<QList<models::courses::Courses>> currentCourses;

    // The drag lists of the pages. Each ends with the filler.
    QProperty<TeacherCardList> contentsSubCourses;
    QProperty<TeacherCardList> contentsServices;
    QProperty<TeacherCardList> contentsLectures;
    QProperty<TeacherCardList> contents;

    // The ids of the cards shown, in card order (the filler has none).
    QList<qint64> subCourseIds() const;
    QList<qint64> serviceIds() const;
    QList<qint64> lectureIds() const;
    QList<qint64> courseIds() const;

    // Loaders. The two current-item loaders leave treeLoad loading when they succeed: the list loader
    // that the pages run next ends it. A failed load (a refusal, a lost connection, a reply without
    // its data) keeps the records held, fails treeLoad and notifies nothing; none throws. Of two
    // loads of one level the one asked for last decides: an older reply arriving later is dropped.
    [[nodiscard]] QCoro::Task<> currentCourseDetails(qint64 courseId);
    [[nodiscard]] QCoro::Task<> currentSubCourseDetails(qint64 subCourseId);
    [[nodiscard]] QCoro::Task<> CourseDetails(qint64 courseId);
    [[nodiscard]] QCoro::Task<> SubCourseDetails(qint64 subCourseId);
    [[nodiscard]] QCoro::Task<> lectureDetails(qint64 lectureId, bool showLoader = true);
    [[nodiscard]] QCoro::Task<> currentLectureDetails(qint64 lectureId);
    [[nodiscard]] QCoro::Task<> getCurrentCourses(std::optional<QSize> size);
    [[nodiscard]] QCoro::Task<> subscribersCourseDetails(qint64 courseId);
    [[nodiscard]] QCoro::Task<> subscribersSubCourseDetails(qint64 subCourseId);
    [[nodiscard]] QCoro::Task<> subscribersLectureDetails(qint64 lectureId);

    // Card lists rebuilt from the records held.
    void updateContentSubCourses();
    void updateContentService();
    void updateContentLectures();
    void updateContentCurrentCourses();

    // Reorder handlers of the drag lists: (old item, old list, new item, new list) and
    // (old list, new list). An item move posts the new order; a failed post puts the cards back and
    // says so. The filler stays last: a move of it is ignored, a drop on or after it lands on the
    // last card's place.
    void onItemReorder(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    void onListReorder(int oldListIndex, int newListIndex);
    void onItemReorderServices(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    void onListServices(int oldListIndex, int newListIndex);
    void onItemReorderLecture(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    void onListReorderLecture(int oldListIndex, int newListIndex);
    void onItemReorderCurrentCourses(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    void onListReorderCurrentCourses(int oldListIndex, int newListIndex);

    // Posts the order of one list; true when the server took it (then the home's course list is
    // reloaded).
    [[nodiscard]] QCoro::Task<bool> showOrder(QList<qint64> ids, QString type);

    // After a form created an item.
    void insterNewLecture(const models::lectures::Lectures& lecture);
    void insterNewSubCourse(const models::sub_courses::SubCourses& subCourse, int position);
    // After the server took an element's new name; `nameAr` the Arabic one when it was sent too.
    void updateInLecture(const QString& kind, qint64 elementId, const QString& name, const QString& address,
                         bool canShare, std::optional<QString> nameAr = {});

    // The item settings operations. The state-changing requests are sent once, never retried.
    [[nodiscard]] QCoro::Task<> changeStatus(qint64 id, QString type);
    void toggleVisibleView();
    [[nodiscard]] QCoro::Task<> deleteItem(bool currentCourse, qint64 id, QString type);
    [[nodiscard]] QCoro::Task<> deleteActiveCourse(qint64 id);

private:
    // The levels of the tree, each loaded on its own: of two loads of one level the later decides.
    enum Level {
        CurrentCourseLevel,
        CurrentSubCourseLevel,
        CourseLevel,
        SubCourseLevel,
        LectureLevel,
        CurrentLectureLevel,
        CurrentCoursesLevel,
        CourseSubscribersLevel,
        SubCourseSubscribersLevel,
        LectureSubscribersLevel,
        LevelCount
    };
    // The four drag lists.
    enum DragKind { SubCoursesDrag, ServicesDrag, LecturesDrag, CurrentCoursesDrag, DragCount };
    struct OrderReply {
        bool took = false;    // "success" true
        bool refused = false; // a reply came and the REST client said why
    };
    struct LoadFlags {
        bool raise = true;          // put treeLoad in loading before the request
        bool lowerOnSuccess = true; // end it after a successful reply (always after a failed one)
        bool quiet = false;         // a refresh of what is shown: treeLoad moves only when it ends
    };
    using Apply = std::function<void(const models::JsonValue& data)>;

    std::shared_ptr<HomeTeacherController> homeTeacherController() const;
    [[nodiscard]] QCoro::Task<> load(Level level, QString path, LoadFlags flags, bool listData, Apply apply);
    [[nodiscard]] QCoro::Task<OrderReply> postOrder(QList<qint64> ids, QString type);
    [[nodiscard]] QCoro::Task<> postReorder(DragKind kind, QList<qint64> ids, quint64 ticket);
    void settleReorder(DragKind kind, const QList<qint64>& ids, quint64 ticket, OrderReply reply);
    void moveItem(DragKind kind, int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    void moveList(DragKind kind, int oldListIndex, int newListIndex);
    QProperty<TeacherCardList>& cardsOf(DragKind kind);
    void build(DragKind kind);
    // Points the cards of `kind` at the records' new places, keeping the cards' order.
    void repoint(DragKind kind);
    // Puts the records of `kind` in the order of `ids` within the places they take.
    void applyOrder(DragKind kind, const QList<qint64>& ids);
    void flipActive(const QString& type, qint64 id);
    void removeDeleted(bool currentCourse, qint64 id, const QString& type);

    std::array<quint64, LevelCount> m_loadTickets{};
    std::array<quint64, DragCount> m_orderTickets{};
};
