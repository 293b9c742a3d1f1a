/*
 * Loads what the home, teacher and favourites pages show into properties, and runs the steps for
 * following a teacher, guest tokens and stories. The loads of the home, the level tree, the
 * teachers and one teacher share a pattern: began() raises a counted flag, issue() gives a ticket,
 * claim() lets a reply in only if no newer one was applied, and ended() lowers the flag.
 * Favourites go through favoritesLoad instead. A failed load keeps the record held, except for the
 * level tree, which is emptied before its request.
 */
#include "Controller/home_controller.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/record_edit.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "models/read_rules.h"
#include "services/local_storage_service.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "services/service_locator.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// A write of a record equal to the one held tells nobody, as long as the record compares by value: a
// member without == would turn the defaulted comparison off, and every write would redraw its readers.
static_assert(QTypeTraits::has_operator_equal_v<models::home::Home>);
static_assert(QTypeTraits::has_operator_equal_v<models::favorite::Favorite>);
static_assert(QTypeTraits::has_operator_equal_v<models::teachers_details::TeachersDetails>);
static_assert(QTypeTraits::has_operator_equal_v<QList<models::sections::Sections>>);
static_assert(QTypeTraits::has_operator_equal_v<QList<models::teachers::Teachers>>);

// A level not chosen is sent as 0, the same value that getHome takes to mean that no first level
// is known yet.
QString idText(const models::SelectedSections& level) {
    return QString::number(level.id.value_or(0));
}

// Request paths and bodies, built outside the coroutines (GCC 12 cannot keep an initializer list in
// a coroutine frame).
JsonBody fcmBody(const QString& token) {
    return JsonBody{{QStringLiteral("fcm_token"), token}};
}

// Empty for a missing token and for one that is not text; guestCreate then stores nothing.
QString tokenOf(const ApiResponse& reply) {
    const models::JsonValue* token = dataOf(reply).member(u"token");
    return token && token->isText() ? token->text() : QString();
}

QString storyStoppedPath(qint64 storyId) {
    return withQuery(QStringLiteral("live_story_stopped"),
                     {{QStringLiteral("story_id"), QString::number(storyId)}});
}

QString teacherPath(qint64 id) {
    return withQuery(QStringLiteral("teachers/") + pathSegment(QString::number(id)),
                     {{QStringLiteral("limit"), QStringLiteral("20")},
                      {QStringLiteral("offset"), QStringLiteral("0")}}) +
           u'&' + HomeController::levelQuery();
}

} // namespace

HomeController::HomeController()
    : m_storage(locator.get<LocalStorageService>()) {
    // While homeLoading is true the other two flags are not even read; when it falls, the binding
    // runs again and picks them up. The level tree and the favourites do not count towards
    // isLoading. Assigning isLoading directly would drop the binding.
    isLoading.setBinding(
        [this] { return homeLoading.value() || teachersLoading.value() || teacherDetailsLoading.value(); });
}

HomeController::~HomeController() = default;

QProperty<bool>* HomeController::flagOf(Load kind) {
    switch (kind) {
    case HomeLoad:
        return &homeLoading;
    case SectionsLoad:
        return &sectionsLoading;
    case TeachersLoad:
        return &teachersLoading;
    case TeacherDetailsLoad:
        return &teacherDetailsLoading;
    default:
        return nullptr;
    }
}

// Counts instead of setting a plain flag because loads of one kind can overlap: with two running
// the count is 2, the first end leaves 1 and the flag up, and only the second end lowers it.
void HomeController::began(Load kind) {
    ++m_running[kind];
    if (QProperty<bool>* flag = flagOf(kind))
        *flag = true;
}

void HomeController::ended(Load kind) {
    // Held at 0 from below, so that an end without a beginning cannot swallow the next load's
    // beginning.
    m_running[kind] = qMax(0, m_running[kind] - 1);
    if (QProperty<bool>* flag = flagOf(kind))
        *flag = m_running[kind] > 0;
}

// Lets a reply in only if it is newer than the last one applied. With tickets 4 and 5, a reply to
// 5 that arrives first shuts out 4, while replies in order are both applied. A true answer records
// the ticket, so ask only when the reply is about to be used.
bool HomeController::claim(Load kind, quint64 ticket) {
    if (ticket <= m_applied[kind])
        return false;
    m_applied[kind] = ticket;
    return true;
}

// Has no leading question mark, so that callers can put it behind "?" or "&". First level 1,
// second level 2 and no third give first_category_id=1&second_category_id=2&third_category_id=0.
QString HomeController::levelQuery() {
    return withQuery(QString(), {{QStringLiteral("first_category_id"), idText(sectionData)},
                                 {QStringLiteral("second_category_id"), idText(unvData)},
                                 {QStringLiteral("third_category_id"), idText(subjectData)}})
        .mid(1);
}

// With `fromCartFav` the load is silent: it neither raises nor lowers the home's flag. The flag is
// counted, so both halves must be skipped together. storiesLoading does not follow this rule; it
// is raised until a first home has been received.
QCoro::Task<> HomeController::getHome(bool fromCartFav) {
    auto self = shared_from_this();
    if (!fromCartFav)
        began(HomeLoad);
    if (!m_homeReceived)
        storiesLoading = true;
    const quint64 ticket = issue(HomeLoad);
    {
        // The counters follow the record held, new or not.
        const auto ending = engine::finalStep([this, fromCartFav] {
            const models::home::Home& home = homeData.value();
            notificationCount = int(home.notificationCount.value_or(0));
            cartCount = int(home.cartCount.value_or(0));
            installmentCount = int(home.installmentCount.value_or(0));
            if (!fromCartFav)
                ended(HomeLoad);
            storiesLoading = false;
            engine::hideBusy();
        });
        engine::Registry& registry = engine::registry();
        // A signed-in user without a first level gets the profile first, because levelQuery()
        // below reads the levels that it brings. The wait stands outside the try: if it throws, no
        // home is requested and the error reaches the caller, after the final step has run.
        if (!sessionToken.value().isEmpty() && sectionData.id.value_or(0) == 0 &&
            registry.isRegistered<MyDrawerController>()) {
            const auto drawer = registry.find<MyDrawerController>();
            // The levels come with the full profile; the short one is the home page's own step.
            auto profile = drawer->myprofile();
            co_await profile;
        }
        try {
            auto request = network.getwithToken(QStringLiteral("home?") + levelQuery());
            const ApiResponse reply = co_await request;
            if (reply) {
                homeRedirectDone = false;
                // The order of the two tests matters: a refused reply must not use up its ticket,
                // or it would shut out an older load that still brings a good record.
                if (succeeded(reply) && claim(HomeLoad, ticket)) {
                    homeData = models::home::Home::fromJson(dataOf(reply));
                    m_homeReceived = true;
                }
            }
        } catch (const std::exception& error) {
            // The home keeps what it shows; the REST client has said what went wrong.
            qWarning().noquote() << "home load failed:" << error.what();
        }
    }
}

QCoro::Task<> HomeController::getSections() {
    auto self = shared_from_this();
    began(SectionsLoad);
    sections = QList<models::sections::Sections>();
    const quint64 ticket = issue(SectionsLoad);
    // The indexes and the redraw follow a failed load too.
    const auto ending = engine::finalStep([this] {
        ended(SectionsLoad);
        initLevelsIndex();
    });
    // Keeps the exception beyond its handler. A refusal throws nothing and leaves this null, so an
    // empty tree with no failure here is possible.
    m_sectionsFailure = nullptr;
    try {
        auto request = network.get(QStringLiteral("sections"));
        const ApiResponse reply = co_await request;
        if (succeeded(reply) && claim(SectionsLoad, ticket))
            sections =
                models::readList<models::sections::Sections>(dataOf(reply), QStringLiteral("Sections"));
    } catch (const std::exception& error) {
        // No answer, or a tree that does not read: the pages keep their empty tree.
        qDebug().noquote() << QStringLiteral("sections: ") + QString::fromUtf8(error.what());
        m_sectionsFailure = std::current_exception();
    }
}

// Finds the positions of the chosen levels by id, each level inside the one above it. For first
// levels with ids 10, 20 and 30 and a chosen 20, firstLevelIndex becomes 1. Where no id matches,
// the index keeps its earlier value, which may not fit this tree; the range checks stop the search
// before such an index is used.
void HomeController::initLevelsIndex() {
    const QList<models::sections::Sections>& tree = sections.value();
    for (int i = 0; i < tree.size(); ++i)
        if (tree[i].id == sectionData.id) {
            firstLevelIndex = i;
            qDebug().noquote() << QStringLiteral("First Level ") + QString::number(i);
        }
    if (firstLevelIndex < 0 || firstLevelIndex >= tree.size())
        return;
    const QList<models::sections::DCategory>& seconds = tree[firstLevelIndex].secondCategories;
    for (int j = 0; j < seconds.size(); ++j)
        if (seconds[j].id == unvData.id) {
            secondLevelIndex = j;
            qDebug().noquote() << QStringLiteral("Second Level ") + QString::number(j);
        }
    if (secondLevelIndex < 0 || secondLevelIndex >= seconds.size())
        return;
    // A second level without a list of third levels has none.
    const QList<models::sections::DCategory> thirds =
        seconds[secondLevelIndex].thirdCategories.value_or(QList<models::sections::DCategory>());
    for (int k = 0; k < thirds.size(); ++k)
        if (thirds[k].id == subjectData.id) {
            thirdLevelIndex = k;
            qDebug().noquote() << QStringLiteral("Third Level ") + QString::number(k);
        }
}

QCoro::Task<> HomeController::getTeachers() {
    auto self = shared_from_this();
    began(TeachersLoad);
    teachersError = QString();
    const quint64 ticket = issue(TeachersLoad);
    // An exception and a refusal are kept apart until the end, where the exception's message comes
    // first.
    std::exception_ptr error;
    QString failure;
    try {
        auto request = network.getwithToken(QStringLiteral("teachers?") + levelQuery());
        const ApiResponse reply = co_await request;
        failure = envelope::failureOf(reply);
        if (succeeded(reply) && claim(TeachersLoad, ticket))
            teachers =
                models::readList<models::teachers::Teachers>(dataOf(reply), QStringLiteral("Teachers"));
    } catch (const std::exception& e) {
        error = std::current_exception();
        qWarning().noquote() << "teachers load failed:" << e.what();
    }
    // Only the latest load speaks for the list.
    if (ticket == m_issued[TeachersLoad])
        teachersError = error ? failureMessage(error) : failure;
    ended(TeachersLoad);
}

QCoro::Task<> HomeController::getTeacherDetails(qint64 id, bool fromCartFav) {
    auto self = shared_from_this();
    if (!fromCartFav)
        began(TeacherDetailsLoad);
    const quint64 ticket = issue(TeacherDetailsLoad);
    QString unreached;
    {
        const auto ending = engine::finalStep([this, fromCartFav] {
            if (!fromCartFav)
                ended(TeacherDetailsLoad);
        });
        try {
            const QString path = teacherPath(id);
            auto request = network.getwithToken(path);
            const ApiResponse reply = co_await request;
            if (succeeded(reply) && claim(TeacherDetailsLoad, ticket))
                teachersDetails = models::teachers_details::TeachersDetails::fromJson(dataOf(reply));
        } catch (const std::exception& e) {
            unreached = failureMessage(std::current_exception());
            qWarning().noquote() << "teacher" << id << "not loaded:" << e.what();
        }
    }
    // Only an exception gives a text here: a refusal leaves it empty, and a load that went through
    // clears the text of an earlier one.
    teacherDetailsError = unreached;
}

QCoro::Task<bool> HomeController::followingTeacher(qint64 id, bool fromFav) {
    auto self = shared_from_this();
    auto flight = m_requests.enter(QStringLiteral("follow/") + QString::number(id));
    if (!flight)
        co_return false;
    bool toggled = false;
    {
        engine::showBusy();
        const auto ending = engine::finalStep([] { engine::hideBusy(); });
        auto request = RequestSender::outcomeOf(
            network.getwithToken(QStringLiteral("teachers/follow/") + pathSegment(QString::number(id))));
        const RequestSender::Outcome outcome = co_await request;
        const ApiResponse& reply = outcome.reply;
        if (!outcome.failure.isEmpty())
            qWarning().noquote() << "follow of teacher" << id << "not taken:" << outcome.failure;
        toggled = succeeded(reply);
        // Only a follow the server took changes anything shown.
        if (toggled && fromFav) {
            record_edit::removeWhereId(favoriteData, &models::favorite::Favorite::teachers, id);
            record_edit::setWhereId(homeData, &models::home::Home::teachers, id,
                                    &models::teachers::Teachers::isFollowing, 0);
            engine::detach(this, getHome(true)); // a silent reload behind the favourites page
        }
    }
    co_return toggled;
}

QCoro::Task<> HomeController::guestCreate() {
    auto self = shared_from_this();
    const QVariant stored = m_storage->getFromDisk(QStringLiteral("guestToken"));
    // Asks for a token only when none is stored and nobody is signed in. Otherwise the line at the
    // end decides: a stored token is taken up even while a user is signed in, and without one the
    // guest token is emptied. A failed request leaves the guest token as it was.
    if (stored.isNull() && sessionToken.value().isEmpty()) {
        auto request = RequestSender::outcomeOf(
            network.postwithtoken(QStringLiteral("guest/create"), fcmBody(guestSessionToken)));
        const RequestSender::Outcome outcome = co_await request;
        const ApiResponse& reply = outcome.reply;
        if (!outcome.failure.isEmpty())
            qWarning().noquote() << "guest token not created:" << outcome.failure;
        if (succeeded(reply)) {
            const QString token = tokenOf(reply);
            if (!token.isEmpty()) {
                // Stored on disk as well, so that a later call finds it and does not create
                // another guest.
                m_storage->saveToDisk(QStringLiteral("guestToken"), token);
                // The next request already goes out with the new token.
                guestSessionToken = token;
            }
        }
        co_return;
    }
    guestSessionToken = stored.isNull() ? QString() : stored.toString();
}

QCoro::Task<> HomeController::getFavorites(bool withoutloader) {
    auto self = shared_from_this();
    if (!withoutloader)
        favoritesLoaded = false;
    std::optional<engine::LoadStep::Run> run =
        favoritesLoad.begin(std::nullopt, {.showsLoading = !withoutloader});
    auto request = RequestSender::outcomeOf(network.getwithToken(QStringLiteral("favorites")));
    const RequestSender::Outcome outcome = co_await request;
    if (!outcome.failure.isEmpty()) {
        run->fail(outcome.failure);
        co_return;
    }
    if (!outcome.reply)
        co_return; // a status handler took it over
    try {
        // Read into a local first, so that a reply which does not parse leaves the held favourites
        // untouched.
        models::favorite::Favorite read = models::favorite::Favorite::fromJson(dataOf(outcome.reply));
        run->succeed();
        // Stricter than claim(): an older run writes nothing once a newer one has begun, even if
        // its reply arrives first. A silent run leaves favoritesLoaded as it found it.
        if (run->latest()) {
            favoriteData = std::move(read);
            if (!withoutloader)
                favoritesLoaded = true;
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("favorites: ") + QString::fromUtf8(e.what());
    }
}

// True and false pass on whether the reply was a success; no value means that the request threw.
// The overlay is taken down on both ways out.
QCoro::Task<std::optional<bool>> HomeController::liveStoryStoppedApi(qint64 storyId) {
    auto self = shared_from_this();
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    try {
        auto request = network.getwithToken(storyStoppedPath(storyId));
        const ApiResponse reply = co_await request;
        co_return succeeded(reply);
    } catch (const std::exception& error) {
        qWarning().noquote() << "live story stop report failed:" << error.what();
    }
    co_return std::nullopt;
}

// Moves currentStory one on and returns true; false means that `story` is the last one, and no
// value that there are no stories or that it was not found. The last story is known by its url,
// the others by address, so `story` must refer to an element of the held list: a copy of a middle
// story is not found.
std::optional<bool> HomeController::getNextStory(const models::home::Storys& story) {
    const QList<models::home::Storys>& stories = homeData.value().stories;
    if (stories.isEmpty())
        return std::nullopt;
    if (story.url == stories.last().url) {
        return false;
    }
    for (qsizetype i = 0; i + 1 < stories.size(); ++i)
        if (&stories[i] == &story) {
            currentStory = stories[i + 1];
            qDebug().noquote() << QStringLiteral("find nextStory ") +
                                      QString::fromUtf8(currentStory.toJson().toJson());
            return true;
        }
    return std::nullopt;
}

// Mirrors getNextStory, with one difference: at the first story it returns false but still makes
// that story the current one. The search stops at index 1, so that i - 1 never falls below 0.
std::optional<bool> HomeController::getPrevStory(const models::home::Storys& story) {
    const QList<models::home::Storys>& stories = homeData.value().stories;
    if (stories.isEmpty())
        return std::nullopt;
    if (story.url == stories.first().url) {
        currentStory = story;
        return false;
    }
    for (qsizetype i = stories.size() - 1; i >= 1; --i)
        if (&stories[i] == &story) {
            currentStory = stories[i - 1];
            qDebug().noquote() << QStringLiteral("find Prev ") +
                                      QString::fromUtf8(currentStory.toJson().toJson());
            return true;
        }
    return std::nullopt;
}
