/*
 * Answers and changes everything a run keeps in memory, starting from the seed: sign-in, carts,
 * ownership, wallet, uploads, quizzes and gateway payments. The constructor unpacks the seed's
 * accounts into hashes, and later calls read item facts from the seed and write only to the run's
 * own containers. Carts, ownership and favourites compare items by type and id, and packages are
 * expanded to their courses wherever coverage matters. A phone code goes through issueCode before
 * checkCode can accept it. A gateway payment is opened with a callback, which runs once when the
 * payment ends.
 */
#include "sandbox/state.h"

#include "sandbox/money.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <utility>

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>

namespace sandbox {
namespace {

// Builds the text stored in the ownership and favourite sets, such as "Course:12". favourites()
// takes the id back out by position, so the format must change in both places.
QString itemKey(const QString& type, int id) {
    return type + QLatin1Char(':') + QString::number(id);
}

// An unknown package arrives as an empty object and gives an empty list, so callers that test for
// "all courses" have to treat an empty list on its own.
QList<int> packageCourses(const QJsonObject& package) {
    QList<int> ids;
    for (const QJsonValue& v : package["courses"].toArray())
        ids.append(v.toInt());
    return ids;
}

} // namespace

// The prefixes keep users and guests apart in the one cart hash: user 7 has the key "user:7",
// which no guest key can equal.
QString Caller::cartOwner() const {
    switch (kind) {
    case User:
        return QStringLiteral("user:%1").arg(userId);
    case Guest:
        return QStringLiteral("guest:") + guestToken;
    case Anonymous:
        break;
    }
    return {};
}

// Members are initialised in the order the class declares them, so teacherTree and quizBook read
// the seed before m_seed moves it away. Declaring m_seed above them would hand them a moved-from
// seed.
State::State(Seed seed)
    : teacherTree(seed)
    , quizBook(seed)
    , m_seed(std::move(seed)) {
    // The upper bound is exclusive, so a code runs from 1000 to 9999 and has four digits without a
    // leading zero.
    codeGenerator = [] { return QString::number(QRandomGenerator::global()->bounded(1000, 10000)); };
    for (const QJsonValue& v : std::as_const(m_seed.accounts)) {
        const QJsonObject account = v.toObject();
        const int id = account["id"].toInt();
        m_accounts.insert(id, account);
        // New ids start at 100 or just above the highest seeded id: with seeded accounts 7 and 250
        // the next one is 251, with 7 alone it stays 100.
        m_nextUserId = std::max(m_nextUserId, id + 1);
        // Only "purchased_courses" grants ownership here; the seeded orders below are recorded
        // without marking their items as owned.
        for (const QJsonValue& course : account["purchased_courses"].toArray())
            m_owned[id].insert(itemKey(QStringLiteral("Course"), course.toInt()));
        for (const QJsonValue& o : account["orders"].toArray()) {
            PlacedOrder order{o["id"].toInt(), id, {}, filsOf(o["paid"].toString()), {}};
            for (const QJsonValue& item : o["items"].toArray())
                order.items.append(CartItem{item["type"].toString(), item["id"].toInt()});
            // The instalments still due are the last ones of the order.
            const QJsonArray due = o["due"].toArray();
            const int of = o["instalments"].toInt();
            // Numbers count back from the end of the plan. With 4 instalments and 2 still due, the
            // first gets 4 - 2 + 0 + 1 = 3 and the second gets 4. Due dates are stored in the seed
            // as days from today, so they stay current whenever the run starts.
            for (qsizetype i = 0; i < due.size(); ++i)
                order.due.append(DuePayment{
                    due[i]["id"].toInt(), int(of - due.size() + i + 1), of,
                    filsOf(due[i]["amount"].toString()),
                    QDate::currentDate().addDays(due[i]["in_days"].toInt()).toString(Qt::ISODate)});
            orders.append(order);
        }
    }
}

// The pointer leads into the hash itself, so edits through it change the stored profile. Do not
// hold it across createAccount or deleteAccount, which can move or remove the entry.
QJsonObject* State::account(int userId) {
    auto it = m_accounts.find(userId);
    return it == m_accounts.end() ? nullptr : &it.value();
}

const QJsonObject* State::account(int userId) const {
    auto it = m_accounts.constFind(userId);
    return it == m_accounts.cend() ? nullptr : &it.value();
}

// Scans all accounts and needs an exact text match of both parts. A hash has no fixed order, so if
// two accounts shared a number, either could be returned.
std::optional<int> State::accountByPhone(const QString& phoneCode, const QString& phone) const {
    for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it)
        if (it.value()["phone"].toString() == phone && it.value()["phone_code"].toString() == phoneCode)
            return it.key();
    return std::nullopt;
}

// Overwrites any "id" the profile brings. The counter only goes up, so the id of a deleted account
// is not given out again. A number already in use is not checked here; accountByPhone answers
// that.
int State::createAccount(QJsonObject profile) {
    const int id = m_nextUserId++;
    profile.insert("id", id);
    m_accounts.insert(id, profile);
    return id;
}

void State::deleteAccount(int userId) {
    m_accounts.remove(userId);
    // Sessions are keyed by token, so finding a user's sessions takes a full pass. erase() returns
    // the next entry, which is why the iterator is advanced only when nothing was erased.
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = it.value() == userId ? m_sessions.erase(it) : std::next(it);
    // Goes through cartOwner() so the key is the very one addToCart used.
    m_carts.remove(Caller{Caller::User, userId, {}}.cartOwner());
    m_favourites.remove(userId);
    m_follows.remove(userId);
    m_owned.remove(userId);
    m_wallet.remove(userId);
}

// Draws `length` random characters and appends a counter shared by all tokens of the run. The
// counter makes two tokens of the same length differ even if their random parts match, and it
// makes the result longer than `length`: the first token(40) has 41 characters.
QString State::token(int length) {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    return out + QString::number(++m_counter);
}

QString State::runFolder() {
    if (!runFolderPath.isEmpty())
        return QDir().mkpath(runFolderPath) ? runFolderPath : QString();
    // Created on first use and kept afterwards, also when creation failed: later calls then return
    // an empty text again without a new try. The folder is deleted when the last owner of the
    // pointer goes.
    if (!m_runDir)
        m_runDir = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vask-sandbox-XXXXXX"));
    return m_runDir->isValid() ? m_runDir->path() : QString();
}

QString State::openSession(int userId) {
    const QString t = QString::number(userId) + QLatin1Char('|') + token(40);
    m_sessions.insert(t, userId);
    return t;
}

// A session counts only while its account exists, so a token is turned down even if the account
// vanished without its sessions.
std::optional<int> State::sessionUser(const QString& token) const {
    auto it = m_sessions.constFind(token);
    if (it == m_sessions.cend() || !m_accounts.contains(it.value()))
        return std::nullopt;
    return it.value();
}

void State::closeSession(const QString& token) {
    m_sessions.remove(token);
}

QString State::createGuest() {
    const QString t = QStringLiteral("guest-") + token(24);
    m_guests.insert(t);
    return t;
}

// Upper-casing can make two random parts alike, but the digits of the counter at the end still
// tell the numbers apart.
QString State::newDeviceNumber() {
    return QStringLiteral("VSK-") + token(10).toUpper();
}

void State::rememberSignIn(const QString& device, const QString& phone, bool savedPassword) {
    if (device.isEmpty())
        return;
    // The list holds each phone once, latest sign-in first: after A, B, A it reads A, B. The
    // saved-password flag belongs to the device, so the latest sign-in decides it for every phone
    // listed.
    QStringList& phones = m_devicePhones[device];
    phones.removeAll(phone);
    phones.prepend(phone);
    m_deviceSaved[device] = savedPassword;
}

// The space keeps different splits apart: "96" with "5123" and "965" with "123" would otherwise
// share one key.
QString State::phoneKey(const QString& phoneCode, const QString& phone) {
    return phoneCode + QLatin1Char(' ') + phone;
}

// A number has one pending code at a time. A new one replaces the old, even if that was issued for
// the other purpose.
QString State::issueCode(const QString& phoneCode, const QString& phone, bool forRegistration) {
    const QString code = codeGenerator();
    m_codes.insert(phoneKey(phoneCode, phone), OneTimeCode{code, forRegistration});
    return code;
}

bool State::checkCode(const QString& phoneCode, const QString& phone, const QString& code,
                      bool forRegistration) {
    const QString key = phoneKey(phoneCode, phone);
    auto it = m_codes.find(key);
    // The purpose has to match as well as the digits. A failed check leaves the code in place, so
    // the right one still works afterwards.
    if (it == m_codes.end() || it->forRegistration != forRegistration || it->code != code)
        return false;
    m_codes.erase(it); // a code is good for one check
    return true;
}

void State::markVerified(const QString& phoneCode, const QString& phone, const QString& code) {
    m_verified.insert(phoneKey(phoneCode, phone), code);
}

// Asks for the same code that was marked, and does not use it up, so it can be called repeatedly,
// unlike checkCode.
bool State::isVerified(const QString& phoneCode, const QString& phone, const QString& code) const {
    auto it = m_verified.constFind(phoneKey(phoneCode, phone));
    return it != m_verified.cend() && it.value() == code;
}

// Resolves an item to a course and reads the category there; a package carries its own. A lecture
// takes two steps, from lecture to sub-course to course. An empty result also serves addToCart as
// the test for an item that cannot be bought, including attendance where it is not offered.
std::optional<int> State::secondCategoryOf(const CartItem& item) const {
    QJsonObject course;
    if (item.type == QLatin1String("Package")) {
        const QJsonObject package = m_seed.package(item.id);
        if (package.isEmpty())
            return std::nullopt;
        return package["second_category_id"].toInt();
    }
    if (item.type == QLatin1String("Course") || item.type == QLatin1String("Attendance"))
        course = m_seed.course(item.id);
    else if (item.type == QLatin1String("SubCourse") || item.type == QLatin1String("SubAttendance"))
        course = m_seed.course(m_seed.courseOfSubCourse(item.id));
    else if (item.type == QLatin1String("ClassCourse"))
        course = m_seed.course(m_seed.courseOfSubCourse(m_seed.subCourseOfLecture(item.id)));
    // Catches unknown types, which leave `course` empty, and unknown ids: a failed sub-course
    // lookup yields 0, for which no course is found unless the seed has one with that id.
    if (course.isEmpty())
        return std::nullopt;
    if (item.type == QLatin1String("Attendance") && course["has_attendance"].toInt() != 1)
        return std::nullopt;
    if (item.type == QLatin1String("SubAttendance") &&
        m_seed.subCourse(item.id)["has_attendance"].toInt() != 1)
        return std::nullopt;
    return course["second_category_id"].toInt();
}

// Looks for the item itself first, then for wider ownership: a course covers its sub-courses,
// their attendance and their lectures, and a package counts as owned once each of its courses is.
bool State::owns(int userId, const QString& type, int id) const {
    const QSet<QString> owned = m_owned.value(userId);
    if (owned.contains(itemKey(type, id)))
        return true;
    const auto ownsCourse = [&](int courseId) {
        return owned.contains(itemKey(QStringLiteral("Course"), courseId));
    };
    if (type == QLatin1String("SubCourse") || type == QLatin1String("SubAttendance"))
        return ownsCourse(m_seed.courseOfSubCourse(id));
    if (type == QLatin1String("ClassCourse"))
        return ownsCourse(m_seed.courseOfSubCourse(m_seed.subCourseOfLecture(id)));
    if (type == QLatin1String("Package")) {
        const QList<int> courses = packageCourses(m_seed.package(id));
        // The empty test is needed because all_of is true for an empty list, which would make an
        // unknown package owned by everybody.
        return !courses.isEmpty() && std::all_of(courses.begin(), courses.end(), ownsCourse);
    }
    return false;
}

int State::inCart(const QString& owner, const QString& type, int id) const {
    const QList<CartItem> items = m_carts.value(owner);
    if (items.contains(CartItem{type, id}))
        return 1;
    if (type == QLatin1String("Course"))
        for (const CartItem& item : items)
            if (item.type == QLatin1String("Package") && packageCourses(m_seed.package(item.id)).contains(id))
                return 1;
    return 0;
}

// Every refusal comes before the first change, so a refused item leaves the cart's contents as
// they were. The order decides which outcome is reported when several apply: an owned course that
// is not for sale gives NotForSale.
CartChange State::addToCart(const Caller& caller, const CartItem& item, bool ignoreOtherUniversity) {
    const QString owner = caller.cartOwner();
    // A reference into the hash, so the edits below act on the stored cart, and `done` counts the
    // items as they are at the moment it is called.
    QList<CartItem>& items = m_carts[owner];
    CartChange change;
    const auto done = [&](CartChange::Outcome outcome) {
        change.outcome = outcome;
        change.cartCount = int(items.size());
        return change;
    };
    const std::optional<int> university = secondCategoryOf(item);
    if (!university)
        return done(CartChange::UnknownItem);
    if (item.type == QLatin1String("Course") && m_seed.course(item.id)["for_sale"].toInt() != 1)
        return done(CartChange::NotForSale);
    if (caller.kind == Caller::User && owns(caller.userId, item.type, item.id))
        return done(CartChange::AlreadyJoined);
    if (inCart(owner, item.type, item.id))
        return done(CartChange::AlreadyInCart);
    // A cart keeps to one second-level category. With items of category 3 inside, adding one of
    // category 5 returns OtherUniversity, or, with the flag set, empties the cart first and ends
    // with a count of 1.
    const bool otherUniversity = std::any_of(
        items.begin(), items.end(), [&](const CartItem& i) { return secondCategoryOf(i) != university; });
    if (otherUniversity) {
        if (!ignoreOtherUniversity)
            return done(CartChange::OtherUniversity);
        items.clear();
    }

    // Removes whole-course entries only; terms, lectures and attendance of those courses stay in
    // the cart.
    const auto takeCourses = [&](const QList<int>& courses) {
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const CartItem& i) {
                                       return i.type == QLatin1String("Course") && courses.contains(i.id);
                                   }),
                    items.end());
    };
    if (item.type == QLatin1String("Package")) {
        const QList<int> courses = packageCourses(m_seed.package(item.id));
        takeCourses(courses); // the package covers them now
        items.append(item);
        change.addPackageId = item.id;
        change.addPackageCourses = courses;
        return done(CartChange::Added);
    }
    items.append(item);
    if (item.type == QLatin1String("Course")) {
        // A cart that holds every course of a package gets the package instead, at its price.
        for (const QJsonValue& v : std::as_const(m_seed.packages)) {
            // With a package of courses 1 and 2 and course 1 in the cart, adding 2 completes it:
            // both entries go, the package comes in and the count is 1. The new course must
            // already be appended for this test to succeed. The first complete package in seed
            // order wins, and the loop stops there because the courses it compares are gone.
            const QList<int> courses = packageCourses(v.toObject());
            if (!courses.contains(item.id))
                continue;
            const bool complete = std::all_of(courses.begin(), courses.end(), [&](int id) {
                return items.contains(CartItem{QStringLiteral("Course"), id});
            });
            if (!complete)
                continue;
            takeCourses(courses);
            items.append(CartItem{QStringLiteral("Package"), v["id"].toInt()});
            change.addPackageId = v["id"].toInt();
            change.addPackageCourses = courses;
            break;
        }
    }
    return done(CartChange::Added);
}

CartChange State::removeFromCart(const Caller& caller, const CartItem& item) {
    const QString owner = caller.cartOwner();
    QList<CartItem>& items = m_carts[owner];
    CartChange change;
    const auto done = [&](CartChange::Outcome outcome) {
        change.outcome = outcome;
        change.cartCount = int(items.size());
        return change;
    };
    // A term leaves with its attendance, which the cart shows on the term's row.
    const qsizetype attendance = item.type == QLatin1String("SubCourse")
                                     ? items.removeAll(CartItem{QStringLiteral("SubAttendance"), item.id})
                                     : 0;
    // Attendance counts as a removal too, so taking out a term whose attendance alone is in the
    // cart still reports Removed.
    if (items.removeAll(item) + attendance > 0) {
        if (item.type == QLatin1String("Package")) {
            change.removePackageId = item.id;
            change.removePackageCourses = packageCourses(m_seed.package(item.id));
        }
        return done(CartChange::Removed);
    }
    if (item.type == QLatin1String("Course")) {
        // Taking one course out of a package breaks the package: the other courses stay on their own.
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].type != QLatin1String("Package"))
                continue;
            const int packageId = items[i].id;
            const QList<int> courses = packageCourses(m_seed.package(packageId));
            if (!courses.contains(item.id))
                continue;
            // For a package of courses 1, 2 and 3, removing 2 drops the package and appends 1 and
            // 3, so one entry becomes two. The reply then lists only course 2, whereas removing
            // the package itself lists all its courses. Returning at once also keeps the loop from
            // running on over the changed list.
            items.removeAt(i);
            for (int course : courses)
                if (course != item.id)
                    items.append(CartItem{QStringLiteral("Course"), course});
            change.removePackageId = packageId;
            change.removePackageCourses = {item.id};
            return done(CartChange::Removed);
        }
    }
    return done(CartChange::NotInCart);
}

// A package is stored along with its courses, so owns() finds each course directly, and through it
// the course's terms and lectures.
void State::markOwned(int userId, const CartItem& item) {
    m_owned[userId].insert(itemKey(item.type, item.id));
    if (item.type == QLatin1String("Package"))
        for (int course : packageCourses(m_seed.package(item.id)))
            m_owned[userId].insert(itemKey(QStringLiteral("Course"), course));
}

void State::unmarkOwned(int userId, const CartItem& item) {
    m_owned[userId].remove(itemKey(item.type, item.id));
    if (item.type == QLatin1String("Package"))
        for (int course : packageCourses(m_seed.package(item.id)))
            m_owned[userId].remove(itemKey(QStringLiteral("Course"), course));
}

// An amount set during the run takes precedence; until then the balance in the profile counts. An
// unknown user or an unreadable balance gives 0.
qint64 State::walletFils(int userId) const {
    if (auto it = m_wallet.constFind(userId); it != m_wallet.cend())
        return it.value();
    const QJsonObject* a = account(userId);
    return a ? scaledDecimal(a->value("balance"), 3).value_or(0) : 0;
}

// The whole number of fils is what later reads use; the profile gets a rounded copy for display,
// 12500 fils becoming 12.5. The arithmetic therefore never passes through a double.
void State::setWalletFils(int userId, qint64 fils) {
    m_wallet.insert(userId, fils);
    // The profile summary shows the balance as a number.
    if (QJsonObject* a = account(userId))
        a->insert("balance", double(fils) / 1000);
}

namespace {

// The client's file name gives the kept file its extension only, and only a short plain one.
QString extensionOf(const QString& clientName) {
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,8}$"));
    // Only the part after the last dot counts, in lower case: "Intro.MP4" gives ".mp4" and
    // "a.tar.gz" gives ".gz". A name without a suffix fails the pattern and gets no extension.
    const QString suffix = QFileInfo(clientName).suffix().toLower();
    return plain.match(suffix).hasMatch() ? QLatin1Char('.') + suffix : QString();
}

// Compares in lower case only, which fits because extensionOf has already lowered the suffix of
// each kept file.
QByteArray typeOf(const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    if (suffix == u"png")
        return "image/png";
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "image/jpeg";
    if (suffix == u"mp4")
        return "video/mp4";
    if (suffix == u"webm")
        return "video/webm";
    return "application/octet-stream";
}

} // namespace

std::optional<QString> State::keepUpload(const FormPart& part) {
    if (uploadFolder.isEmpty() || !part.isFile())
        return std::nullopt;
    // The number is taken before the file is written, so a failed write leaves a gap rather than a
    // number used twice. The file name is read only after isFile() has passed above.
    const QString name = QStringLiteral("upload-%1%2").arg(++lastUploadId).arg(extensionOf(*part.fileName));
    QSaveFile file(QDir(uploadFolder).filePath(name));
    // QSaveFile writes to a temporary file and puts it under the final name on commit, so a short
    // write or a full disk leaves no partial file to be served.
    if (!file.open(QIODevice::WriteOnly) || file.write(part.data) != part.data.size() || !file.commit())
        return std::nullopt;
    return m_seed.origin() + QStringLiteral("/uploads/") + name;
}

std::optional<ServedFile> State::upload(const QString& name) const {
    // Matches the names keepUpload gives out. A name with a slash or ".." does not fit, so the
    // lookup stays inside uploadFolder.
    static const QRegularExpression kept(QStringLiteral("^upload-[0-9]+(\\.[a-z0-9]{1,8})?$"));
    if (uploadFolder.isEmpty() || !kept.match(name).hasMatch())
        return std::nullopt;
    QFile file(QDir(uploadFolder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ServedFile{typeOf(name), file.readAll()};
}

bool State::studentSees(const Quiz& quiz) const {
    if (!quiz.published)
        return false;
    // Goes through the lecture's own list because being published is not enough: the quiz must
    // still have a row there, and that row must be active.
    for (const Quiz* q : studentQuizzes(quiz.teacherId, quiz.lectureId))
        if (q->id == quiz.id)
            return true;
    return false;
}

// Follows the order of the lecture's rows and returns the quiz book's own pointers, not copies. A
// row without "active" counts as shown, and a row whose quiz is gone from the book is skipped.
QList<const Quiz*> State::studentQuizzes(int teacherId, int lectureId) const {
    QList<const Quiz*> out;
    const std::optional<TeacherTree::Found> at = teacherTree.lecture(teacherId, lectureId);
    if (!at)
        return out;
    for (const QJsonValue& row : at->lecture["quizzes"].toArray()) {
        const Quiz* quiz = quizBook.quiz(row["id"].toInt());
        if (quiz && quiz->published && row["active"].toBool(true))
            out.append(quiz);
    }
    return out;
}

QString State::openGatewayPayment(qint64 fils, const QString& what, int userId,
                                  std::function<void(State&, bool paid)> finish) {
    const QString t = QStringLiteral("pay-") + token(16);
    gateway.insert(t, GatewayPayment{fils, what, false, userId, false, std::move(finish)});
    return t;
}

void State::endGatewayPayment(const QString& token, bool paid) {
    const auto payment = gateway.find(token);
    if (payment == gateway.end() || payment->ended)
        return;
    // Set before the callback runs, so a callback that ends the same payment again returns at the
    // check above.
    payment->ended = true;
    payment->paid = paid;
    // Taken out first: what it runs may open payments of its own.
    const std::function<void(State&, bool)> finish = std::exchange(payment->finish, {});
    // The iterator must not be used from here on: a payment opened by the callback can make the
    // hash move its entries. The ended payment stays in the hash with its result.
    if (finish)
        finish(*this, paid);
}

void State::dropGatewayPayments(int userId) {
    // Tokens are collected first because ending a payment runs its callback, which may add to the
    // hash while it is being walked. If one callback ends another payment on the list,
    // endGatewayPayment ignores the second call.
    QStringList open;
    for (auto p = gateway.cbegin(); p != gateway.cend(); ++p)
        if (p->userId == userId && !p->ended && p->finish)
            open.append(p.key());
    for (const QString& t : std::as_const(open))
        endGatewayPayment(t, false);
}

// Returns the new state: true when the item is now a favourite, false when it was one and has been
// removed.
bool State::toggleFavourite(int userId, const QString& type, int id) {
    QSet<QString>& set = m_favourites[userId];
    const QString key = itemKey(type, id);
    if (set.remove(key))
        return false;
    set.insert(key);
    return true;
}

bool State::isFavourite(int userId, const QString& type, int id) const {
    return m_favourites.value(userId).contains(itemKey(type, id));
}

QList<int> State::favourites(int userId, const QString& type) const {
    QList<int> ids;
    // For type "Course" the key "Course:12" is cut after 6 + 1 characters, leaving 12. The colon
    // in the prefix stops a type from matching a longer one that begins the same way.
    for (const QString& key : m_favourites.value(userId))
        if (key.startsWith(type + QLatin1Char(':')))
            ids.append(key.mid(type.size() + 1).toInt());
    // A set has no stable order, so sorting gives callers the same list each time.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool State::toggleFollow(int userId, int teacherId) {
    QSet<int>& set = m_follows[userId];
    if (set.remove(teacherId))
        return false;
    set.insert(teacherId);
    return true;
}

bool State::follows(int userId, int teacherId) const {
    return m_follows.value(userId).contains(teacherId);
}

QList<int> State::followed(int userId) const {
    QList<int> ids = m_follows.value(userId).values();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Adds the follows made in this run to the seeded figure: 120 seeded and 2 new ones give 122. The
// constructor puts nothing into m_follows, so seeded followers are not counted twice.
int State::followers(int teacherId) const {
    int count = m_seed.teacher(teacherId)["followers"].toInt();
    for (const QSet<int>& set : m_follows)
        count += set.contains(teacherId) ? 1 : 0;
    return count;
}

} // namespace sandbox
