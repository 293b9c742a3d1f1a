#pragma once

#include "Controller/sending_controller.h"
#include "Enums/levels.h"
#include "engine/async/in_flight.h"
#include "engine/async/load_step.h"
#include "models/course_details.h"
#include "models/favorite.h"
#include "models/home.h"
#include "models/sections.h"
#include "models/selected_sections.h"
#include "models/sub_course_details.h"
#include "models/teachers.h"
#include "models/teachers_details.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <exception>
#include <memory>
#include <optional>

class LocalStorageService;

// Where an add to the cart comes from and what it carries besides the item (every flag false, no
// record, no sub-course index unless given).
struct CartAddOptions {
    bool addaon = false;
    bool alert = false;
    bool fromFav = false;
    bool fromTeach = false;
    bool fromdet = false;
    bool fromhome = false;
    bool fromseeAll = false;
    bool isService = false;
    std::optional<models::course_details::SubCourse> sub;
    std::optional<models::sub_course_details::SubCourse> subDet;
    int subCourseId = -1;
    // What the add carries: a course's chosen add-ons, a term's attendance. Taken from the baskets'
    // app-wide choice when the add starts.
    QList<models::course_details::AddOn> addOns;
    bool withAttendance = false;
};

struct CartRemoveOptions {
    bool isService = false;
    int subCourseId = -1;
};

// The long-lived controller of the student side: the home record, the category tree with the
// chosen level indices, the teachers, the open teacher page, the favourites and the story shown.
class HomeController : public SendingController {
    Q_OBJECT

public:
    HomeController();
    ~HomeController() override;

    QProperty<QList<models::teachers::Teachers>> teachers;
    // Why the last teachers load failed (a translation key, or the server's own message of a
    // refusal); empty while one runs and after one came through. `teachers` keeps what it held.
    QProperty<QString> teachersError;
    QProperty<models::teachers_details::TeachersDetails> teachersDetails;
    // Why the request of the last teacher page load did not go through (a translation key: the
    // client's text of a lost connection or a time-out, else "Something went wrong"); empty when
    // the server answered it, refusals included. Written as the load ends, so its caller reads its
    // own. `teachersDetails` keeps what it held.
    QProperty<QString> teacherDetailsError;
    QProperty<models::home::Home> homeData;
    QProperty<QList<models::sections::Sections>> sections;
    QProperty<int> firstLevelIndex{0};
    QProperty<int> secondLevelIndex{0};
    QProperty<int> thirdLevelIndex{0};
    // -1: no level saved.
    QProperty<int> tempFirstLevelIndex{-1};
    QProperty<int> tempSecondLevelIndex{0};
    QProperty<int> tempThirdLevelIndex{0};
    // Each load shows its own placeholders: a flag per load, true while one of that kind runs that
    // is not a silent reload. isLoading is true while any of the three is, and at construction,
    // before the first home load.
    QProperty<bool> homeLoading{true};
    QProperty<bool> teachersLoading{false};
    QProperty<bool> teacherDetailsLoading{false};
    QProperty<bool> isLoading;
    QProperty<bool> storiesLoading{true};
    QProperty<bool> sectionsLoading{true};
    QProperty<bool> favoritesLoaded{false};
    QProperty<models::favorite::Favorite> favoriteData;
    // Why the last add to the cart, removal from it or favourite toggle did not reach the server (a
    // translation key: the client's text of a lost connection or a time-out, else "Something went
    // wrong"); empty when the server answered it, taken or refused, or nothing was sent. Written as
    // the operation ends, so its caller reads its own.
    QProperty<QString> changeFailure;
    // What the favourites page shows of its load: a failure with why, for its retry.
    engine::LoadStep favoritesLoad;
    // The story the story viewer shows.
    models::home::Storys currentStory;

    int getTempFirstLevelIndex() const { return tempFirstLevelIndex; }
    void setTempFirstLevelIndex(int index) { tempFirstLevelIndex = index; }
    int getTempSecondLevelIndex() const { return tempSecondLevelIndex; }
    void setTempSecondLevelIndex(int index) { tempSecondLevelIndex = index; }

    // The level choice stored under `key` ("sectionData", "unvData", "subjectData"); none() when none
    // is stored, nothing when what is stored does not read.
    std::optional<models::SelectedSections> storedChoice(const QString& key) const;
    // The three levels chosen become the app-wide choice and are stored.
    void storeChoice(const models::SelectedSections& first, const models::SelectedSections& second,
                     const models::SelectedSections& third);

    // "first_category_id=…&second_category_id=…&third_category_id=…" of the chosen levels.
    static QString levelQuery();

    // The home record for the chosen levels; `fromCartFav` reloads silently (no placeholders). A
    // load that did not go through is logged and keeps the record held.
    [[nodiscard]] QCoro::Task<> getHome(bool fromCartFav = false);
    // The three-level category tree, then the level indices of the stored choice. A load that got no
    // answer, or a tree that does not read, raises nothing: `sectionsFailure()` holds why.
    [[nodiscard]] QCoro::Task<> getSections();
    // Why the last tree load did not come in, for the start-up sequence that ends with it; null
    // after an answer (a refusal too: the REST client has said why).
    std::exception_ptr sectionsFailure() const { return m_sectionsFailure; }
    void initLevelsIndex();
    // A load that did not go through says why in teachersError.
    [[nodiscard]] QCoro::Task<> getTeachers();
    // A load that did not go through is logged and says why in teacherDetailsError.
    [[nodiscard]] QCoro::Task<> getTeacherDetails(qint64 id, bool fromCartFav = false);
    // The server toggles the follow; from the favourites page the teacher leaves the favourites.
    // True when the server said "success": only then has the follow changed. False, logged, when
    // the request did not go through.
    [[nodiscard]] QCoro::Task<bool> followingTeacher(qint64 id, bool fromFav = false);
    // A guest token for a guest without one; the new token is used from the next request on. A
    // request that did not go through is logged; the guest stays without one.
    [[nodiscard]] QCoro::Task<> guestCreate();
    [[nodiscard]] QCoro::Task<> getFavorites(bool withoutloader = false);
    // Tells the server that a live story stopped; true when it said "success", false when it
    // refused, nothing (logged) when the request did not go through.
    [[nodiscard]] QCoro::Task<std::optional<bool>> liveStoryStoppedApi(qint64 storyId);
    // Steps through the stories of homeData. `story` must be an element of that list (by identity);
    // nothing when it is not.
    std::optional<bool> getNextStory(const models::home::Storys& story);
    std::optional<bool> getPrevStory(const models::home::Storys& story);

    // Cart item type codes: 0 package, 1 course, 2 sub-course, 3 lecture, 5 attendance,
    // 6 sub-course attendance; anything else is sent as a lecture.
    static QString cartTypeText(int type);
    // Sends the item to the cart and marks every copy the controller (and CourseController) holds;
    // true when the server took it. False when it did not, and then changeFailure says whether the
    // request went through.
    [[nodiscard]] QCoro::Task<bool> addToCartNew(qint64 id, int type, CartAddOptions options = {});
    [[nodiscard]] QCoro::Task<bool> removeFromCart(qint64 id, int type, CartRemoveOptions options = {});
    // The cart was emptied: every in-cart mark of the home, favourites and teacher records goes to 0.
    void clearCartMarks();
    // Toggles a favourite on the server ("course", "sub_course", "lecture") and writes
    // `favoriteValue` into the course copies; true when the server said "success". False when it
    // did not, and then changeFailure says whether the request went through.
    [[nodiscard]] QCoro::Task<bool> favorites(QString id, QString type, int favoriteValue = 0);

    // The category-level filter: a change of one level, committed and reloaded when complete.
    void onchangeLevelFilter(Levels level, int index);
    [[nodiscard]] QCoro::Task<> onChangeFirstLevelValue(int index);
    [[nodiscard]] QCoro::Task<> onChangeSecondLevelValue(int index);
    [[nodiscard]] QCoro::Task<> onChangeThirdLevelValue(int index);

private:
    enum Load { HomeLoad, SectionsLoad, TeachersLoad, TeacherDetailsLoad, FavoritesLoad, LoadKinds };
    // Marks a visible load of `kind` running or ended; its flag follows the number running.
    void began(Load kind);
    void ended(Load kind);
    QProperty<bool>* flagOf(Load kind);

    std::shared_ptr<LocalStorageService> m_storage;
    // Requests of each kind are numbered; a reply is applied only when no later request of its kind
    // was applied before it.
    quint64 issue(Load kind) { return ++m_issued[kind]; }
    bool claim(Load kind, quint64 ticket);
    std::array<quint64, LoadKinds> m_issued{};
    std::exception_ptr m_sectionsFailure;
    std::array<quint64, LoadKinds> m_applied{};
    std::array<int, LoadKinds> m_running{};
    bool m_homeReceived = false;

    // One add: the request, the flags of every copy, then the add-ons it carries, awaited in order.
    // Only the outermost add opens the added-to-cart dialog.
    [[nodiscard]] QCoro::Task<bool> addOne(qint64 id, int type, CartAddOptions options, bool outermost);
    void openContinueShopping();
    // The request and the marks of a removal and of a favourite toggle; a failure reaches the
    // public operation, which says it.
    [[nodiscard]] QCoro::Task<bool> removeOne(qint64 id, int type, CartRemoveOptions options);
    [[nodiscard]] QCoro::Task<bool> toggleFavorite(QString id, QString type, int favoriteValue);
    // The cart and favourite requests running now, by operation, type and id: a second identical
    // one is not sent.
    engine::InFlightKeys m_requests;
    // The level filter: the indices become the chosen levels, then the lists follow.
    void commitLevels();
    void reloadForLevels();
};
