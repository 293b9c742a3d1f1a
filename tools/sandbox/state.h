#pragma once

#include "sandbox/files.h"
#include "sandbox/multipart.h"
#include "sandbox/quiz_book.h"
#include "sandbox/seed.h"
#include "sandbox/teacher_tree.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace sandbox {

// Who sent a request: a signed-in user (bearer token), a guest with a token the sandbox issued, or
// a guest without one yet (an empty "guest" header).
struct Caller {
    enum Kind { Anonymous, Guest, User };
    Kind kind = Anonymous;
    int userId = 0;
    QString guestToken;

    // Key of the cart that belongs to this caller; empty for an anonymous guest.
    QString cartOwner() const;
};

// One entry of a cart: the API's type text ("Package", "Course", "SubCourse", "ClassCourse",
// "Attendance", "SubAttendance") and the item id.
struct CartItem {
    QString type;
    int id = 0;
    bool operator==(const CartItem&) const = default;
};

// What a cart change did, as the cart replies report it.
struct CartChange {
    enum Outcome {
        Added,
        Removed,
        UnknownItem,
        AlreadyInCart,
        NotInCart,
        AlreadyJoined,   // the student owns the item already
        OtherUniversity, // the cart holds items of another second-level category
        NotForSale,
    };
    Outcome outcome = Added;
    int cartCount = 0;
    std::optional<int> addPackageId, removePackageId;
    QList<int> addPackageCourses, removePackageCourses;
};

// An instalment still owed on an order: the "number"th of "of", due on "date" (yyyy-MM-dd).
struct DuePayment {
    int id = 0;
    int number = 0;
    int of = 0;
    qint64 fils = 0;
    QString date;
};

// An order a student placed: what it bought, what has been paid and what is still owed on it.
struct PlacedOrder {
    int id = 0;
    int userId = 0;
    QList<CartItem> items;
    qint64 paidFils = 0;
    QList<DuePayment> due;
    // The discount of a friends coupon whose friends have not all joined yet: the courses wait for
    // them, or for the student to pay it ("order/withdraw_friend_coupon").
    int friendsCouponId = 0;
    qint64 lockedFils = 0;
    bool refunded = false;
};

class State;

// An amount waiting on the stand-in payment gateway page ("/gateway/<token>"). It ends once: paid
// on the page's "completed" address, or not on its "failed" or "cancelled" one (or when the
// student places another order); `finish` then settles or releases what waits for it.
struct GatewayPayment {
    qint64 fils = 0;
    QString what;
    bool paid = false;
    int userId = 0;
    bool ended = false;
    std::function<void(State&, bool paid)> finish;
};

// The one-time code handed out for a phone number, and what it is for.
struct OneTimeCode {
    QString code;
    bool forRegistration = false;
};

// Everything that changes during a run. It starts from the seed and lives in memory only.
class State {
public:
    explicit State(Seed seed);

    const Seed& seed() const { return m_seed; }

    // Accounts and sessions.
    QJsonObject* account(int userId);
    const QJsonObject* account(int userId) const;
    std::optional<int> accountByPhone(const QString& phoneCode, const QString& phone) const;
    int createAccount(QJsonObject profile);
    void deleteAccount(int userId);
    QString openSession(int userId);
    std::optional<int> sessionUser(const QString& token) const;
    void closeSession(const QString& token);
    QString createGuest();
    bool knowsGuest(const QString& token) const { return m_guests.contains(token); }

    // Devices: numbers handed out and the phone numbers that signed in on each.
    QString newDeviceNumber();
    void rememberSignIn(const QString& device, const QString& phone, bool savedPassword);
    QStringList phonesOf(const QString& device) const { return m_devicePhones.value(device); }
    bool savedPasswordOn(const QString& device) const { return m_deviceSaved.value(device); }

    // One-time codes, keyed by country code and number. The code generator can be replaced so that
    // tests know the code.
    QString issueCode(const QString& phoneCode, const QString& phone, bool forRegistration);
    bool checkCode(const QString& phoneCode, const QString& phone, const QString& code, bool forRegistration);
    void markVerified(const QString& phoneCode, const QString& phone, const QString& code);
    bool isVerified(const QString& phoneCode, const QString& phone, const QString& code) const;
    std::function<QString()> codeGenerator;
    // Where the sandbox tells its operator what a user would receive by SMS.
    std::function<void(const QString&)> console;
    // Entries of a course or package page whatever "limit" asks for; 0 keeps the request's limit.
    // A small size pages the few seed courses of one level like a full catalogue.
    int catalogPageSize = 0;

    // Cart.
    CartChange addToCart(const Caller& caller, const CartItem& item, bool ignoreOtherUniversity);
    CartChange removeFromCart(const Caller& caller, const CartItem& item);
    void clearCart(const QString& owner) { m_carts.remove(owner); }
    QList<CartItem> cart(const QString& owner) const { return m_carts.value(owner); }
    int cartCount(const QString& owner) const { return int(m_carts.value(owner).size()); }
    // 1 when the item is in the owner's cart, on its own or (for a course) inside a package.
    int inCart(const QString& owner, const QString& type, int id) const;

    // Ownership, favourites and follows of signed-in users.
    bool owns(int userId, const QString& type, int id) const;
    // What an order gives the student (a package: its courses too), and what a refund takes back.
    void markOwned(int userId, const CartItem& item);
    void unmarkOwned(int userId, const CartItem& item);
    bool toggleFavourite(int userId, const QString& type, int id);
    bool isFavourite(int userId, const QString& type, int id) const;
    QList<int> favourites(int userId, const QString& type) const;
    bool toggleFollow(int userId, int teacherId);
    bool follows(int userId, int teacherId) const;
    QList<int> followed(int userId) const;
    int followers(int teacherId) const;

    // The user has opened the notification history: the home's unread count is 0 from then on.
    void markNotificationsSeen(int userId) { m_notificationsSeen.insert(userId); }
    bool notificationsSeen(int userId) const { return m_notificationsSeen.contains(userId); }

    // What a student has opened or watched: "note", "other" and "video" items. A video keeps the
    // share watched and the position reached.
    void markWatched(int userId, const QString& kind, int id) {
        m_watched[userId].insert(kind + u':' + QString::number(id));
    }
    bool watched(int userId, const QString& kind, int id) const {
        return m_watched.value(userId).contains(kind + u':' + QString::number(id));
    }
    struct VideoProgress {
        int percentage = 0;
        QString reached = QStringLiteral("00:00:00");
    };
    void setVideoProgress(int userId, int videoId, VideoProgress progress) {
        m_progress[userId][videoId] = progress;
    }
    VideoProgress videoProgress(int userId, int videoId) const {
        return m_progress.value(userId).value(videoId);
    }

    // The lecture conversations by "lecture:student", each message as routes_chat.cpp keeps it;
    // one the seed has is copied in at its first request.
    QHash<QString, QJsonArray> conversations;
    int lastMessageId = 5000;

    // Money of the checkout: the wallet in fils, the orders placed (seeded ones first), the
    // students who joined a friends coupon during the run, and the gateway's open payments.
    qint64 walletFils(int userId) const;
    void setWalletFils(int userId, qint64 fils);
    QList<PlacedOrder> orders;
    int lastOrderId = 3200;
    int lastPaymentId = 9200;
    QHash<int, QJsonArray> couponStudents;
    // The friends coupons students created during the run ("coupon/create_friends_coupon"), each
    // with its "owner", after the seed's.
    QJsonArray createdCoupons;
    int lastCouponId = 700;
    QHash<QString, GatewayPayment> gateway;
    // Opens a payment on the gateway page; the token names it in the page's address.
    QString openGatewayPayment(qint64 fils, const QString& what, int userId = 0,
                               std::function<void(State&, bool paid)> finish = {});
    // Ends the open payment of `token` (paid or not) and runs what waits for it; an ended or
    // unknown one stays as it is.
    void endGatewayPayment(const QString& token, bool paid);
    // Ends, unpaid, every open payment of `userId` that something waits for.
    void dropGatewayPayments(int userId);

    // The files teachers send (course pictures and intros), kept in `uploadFolder` as
    // "upload-<n>.<ext>" whatever the client called them, and served at "<origin>/uploads/<that name>".
    // Without a folder nothing is kept.
    QString uploadFolder;
    int lastUploadId = 0;
    // The address the kept file is served at; none when it could not be written.
    std::optional<QString> keepUpload(const FormPart& part);
    // A kept file by its name below "/uploads/"; none for any other name.
    std::optional<ServedFile> upload(const QString& name) const;

    // The teachers' course trees, edited by the teacher's side, and the paid classes deleted.
    TeacherTree teacherTree;
    // Ids of the elements the teachers add during the run, and where the live lectures are sent.
    int lastElementId = 9500;
    QString rtmpBase = QStringLiteral("rtmp://127.0.0.1:1935/live");
    // The stream keys of the live videos made in this run, oldest first: what a test plays back
    // from the ingest ("/__sandbox/live").
    QStringList liveStreamKeys;
    // The folder of the files uploaded during the run (made at the first upload, removed at exit
    // unless `runFolderPath` names one); empty when it cannot be made.
    QString runFolder();
    QString runFolderPath;
    // A new random text of `length` letters and digits (stream keys).
    QString randomToken(int length) { return token(length); }
    QSet<int> deletedActiveClasses;
    // The teachers' paid classes as the run holds them, each with its lectures, sessions and
    // members: the seed's, with what the class form created and changed since.
    QJsonArray activeClassesOf(int teacherId) const {
        return m_activeClasses.contains(teacherId) ? m_activeClasses.value(teacherId)
                                                   : m_seed.teacher(teacherId)["active_classes"].toArray();
    }
    void setActiveClasses(int teacherId, const QJsonArray& classes) {
        m_activeClasses.insert(teacherId, classes);
    }
    int lastActiveClassId = 600;
    int lastSessionId = 8900;

    // The lectures' quizzes, their questions and the students' attempts.
    QuizBook quizBook;
    // A quiz students may take: published, still listed by its lecture and shown there.
    bool studentSees(const Quiz& quiz) const;
    // The quizzes students see on a lecture of the teacher, in his order.
    QList<const Quiz*> studentQuizzes(int teacherId, int lectureId) const;

    // The second-level category an item belongs to; empty for an unknown item.
    std::optional<int> secondCategoryOf(const CartItem& item) const;

private:
    static QString phoneKey(const QString& phoneCode, const QString& phone);
    QString token(int length);

    Seed m_seed;
    QHash<int, QJsonArray> m_activeClasses;
    QHash<int, QJsonObject> m_accounts;
    int m_nextUserId = 100;
    QHash<QString, int> m_sessions;
    QSet<QString> m_guests;
    QHash<QString, QStringList> m_devicePhones;
    QHash<QString, bool> m_deviceSaved;
    QHash<QString, OneTimeCode> m_codes;
    QHash<QString, QString> m_verified;
    QHash<QString, QList<CartItem>> m_carts;
    QHash<int, QSet<QString>> m_favourites; // "type:id"
    QHash<int, QSet<int>> m_follows;
    QSet<int> m_notificationsSeen;
    QHash<int, QSet<QString>> m_owned;   // "type:id"
    QHash<int, QSet<QString>> m_watched; // "kind:id"
    QHash<int, QHash<int, VideoProgress>> m_progress;
    QHash<int, qint64> m_wallet;
    quint64 m_counter = 0;
    std::shared_ptr<QTemporaryDir> m_runDir;
};

} // namespace sandbox
