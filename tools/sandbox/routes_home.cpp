// The student home and what the student reaches from it: teachers, favourites, the two cart
// operations, notifications, the course and package lists and the searches.
#include "sandbox/checkout.h"
#include "sandbox/records.h"
#include "sandbox/router.h"

namespace sandbox {
namespace {

// Answers the student side's requests, and the teacher's search of her own courses. The catalogue
// lists read the chosen levels from the query, answer 410 when the seed does not know them, then
// filter the seed's arrays and turn each match into a card for the viewer. The handlers only read
// the seed; follows, favourites, carts and seen notifications change in c.state. A viewer joins
// the two: its user id is 0 for anyone but a signed-in user, while its cart owner is taken from
// the caller separately, so the two must not be swapped.
Viewer viewerOf(const Call& c) {
    return Viewer{c.state, c.caller.kind == Caller::User ? c.caller.userId : 0, c.caller.cartOwner()};
}

// The 410 sets outdated levels apart from the 404 that these routes give for a single missing
// item.
Reply levelsGone(const Call& c) {
    return refuse(c.say("The chosen categories are no longer available. Please choose them again.",
                        "الفئات المختارة لم تعد متاحة. يرجى اختيارها مرة أخرى."),
                  410);
}

// One page of a list. The client counts "offset" in pages of "limit" entries.
QJsonArray page(const QJsonArray& all, const Request& request, int defaultLimit, int forcedLimit = 0) {
    bool ok = false;
    int limit = request.queryValue("limit").toInt(&ok);
    // A missing, unreadable, zero or negative limit falls back to the route's default.
    if (!ok || limit <= 0)
        limit = defaultLimit;
    // A forced limit wins over the client's, and the offset then counts pages of the forced size:
    // limit 50 and offset 2 with a forced 10 give the entries at 20 to 29. Zero means that nothing
    // is forced.
    if (forcedLimit > 0)
        limit = forcedLimit;
    const int offset = std::max(0, request.queryValue("offset").toInt());
    QJsonArray out;
    // The offset is widened before the multiplication, so a large page number does not overflow an
    // int. A page beyond the end gives an empty array.
    for (qsizetype i = qsizetype(offset) * limit; i < all.size() && out.size() < limit; ++i)
        out.append(all[i]);
    return out;
}

// A teacher may belong to several categories, and one match is enough; a teacher without
// categories matches none.
bool teachesIn(const QJsonObject& teacher, int secondCategoryId) {
    for (const QJsonValue& c : teacher["categories"].toArray())
        if (c["second_category_id"].toInt() == secondCategoryId)
            return true;
    return false;
}

// Looks in both languages whatever the caller's own is, ignoring case. An empty key is contained
// in every text, so both searches have to rule it out before they call this.
bool mentions(const QJsonValue& bilingual, const QString& key) {
    const QJsonObject o = bilingual.toObject();
    return o["en"].toString().contains(key, Qt::CaseInsensitive) ||
           o["ar"].toString().contains(key, Qt::CaseInsensitive);
}

// Matches exactly, case included, and returns the table's own static text, which stays valid after
// the request. Null means an unknown type, which cartItem turns into no item.
const char* typeText(const QString& type) {
    static const char* const known[] = {"Package",     "Course",     "SubCourse",
                                        "ClassCourse", "Attendance", "SubAttendance"};
    for (const char* k : known)
        if (type == QLatin1String(k))
            return k;
    return nullptr;
}

QJsonObject cartData(const CartChange& change) {
    // An absent id is sent as JSON null, so the answer has the same keys after every cart
    // operation.
    const auto optional = [](const std::optional<int>& v) {
        return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
    };
    const auto list = [](const QList<int>& ids) {
        QJsonArray a;
        for (int id : ids)
            a.append(id);
        return a;
    };
    return {{"cart_count", change.cartCount},
            {"add_package_id", optional(change.addPackageId)},
            {"remove_package_id", optional(change.removePackageId)},
            {"add_package_courses_ids", list(change.addPackageCourses)},
            {"remove_package_courses_ids", list(change.removePackageCourses)}};
}

// The cart item of a request body {"type", "id"}; the id may come as a number or a text.
std::optional<CartItem> cartItem(const Call& c) {
    const char* type = typeText(c.request.body.value("type").toString());
    const QJsonValue id = c.request.body.value("id");
    // A missing id, a text such as "12a" and a fraction such as 2.5 all give 0, which the test
    // below refuses together with negative ids.
    const int number = id.isDouble() ? int(id.toInteger()) : id.toString().toInt();
    if (!type || number <= 0)
        return std::nullopt;
    return CartItem{QString::fromLatin1(type), number};
}

Reply noCartYet(const Call& c) {
    return refuse(c.say("Please sign in or try again in a moment.",
                        "يرجى تسجيل الدخول أو المحاولة مرة أخرى بعد قليل."));
}

// The group is a key of the seed's notifications, "new" or "recent" here; a key that is absent
// there gives an empty list.
QJsonArray notificationList(const Call& c, const char* group) {
    QJsonArray out;
    for (const QJsonValue& n : c.state.seed().notifications[QLatin1String(group)].toArray())
        out.append(QJsonObject{
            {"date", n["date"].toString()},
            {"message", c.arabic() ? n["message"]["ar"].toString() : n["message"]["en"].toString()},
            // A sender is a name in both languages; a plain text stands for both.
            {"from", n["from"].isObject()
                         ? (c.arabic() ? n["from"]["ar"].toString() : n["from"]["en"].toString())
                         : n["from"].toString()}});
    return out;
}

} // namespace

void addHomeRoutes(Router& r) {
    r.add("GET", "home", Access::Caller, [](Call& c) {
        const Seed& seed = c.state.seed();
        const Levels levels = Levels::fromQuery(c.request.query);
        if (!levels.validIn(seed))
            return levelsGone(c);
        const Viewer v = viewerOf(c);
        QJsonArray stories, packages, courses, teachers, coupons, subscriptions;
        // Stories, packages and teachers are chosen by the second category alone, while courses
        // must satisfy levels.matches.
        for (const QJsonValue& s : seed.stories)
            if (s["second_category_id"].toInt() == levels.second)
                stories.append(story(v, s.toObject(), c.arabic()));
        for (const QJsonValue& p : seed.packages)
            if (p["second_category_id"].toInt() == levels.second)
                packages.append(packageCard(v, p.toObject()));
        for (const QJsonValue& course : seed.courses)
            if (levels.matches(course.toObject()))
                courses.append(homeCourse(v, course.toObject()));
        for (const QJsonValue& t : seed.teachers)
            if (teachesIn(t.toObject(), levels.second))
                teachers.append(teacherCard(v, t.toObject()));
        // The home offers the coupons anyone may use; a friends coupon is passed on by its code.
        for (const QJsonValue& coupon : seed.coupons)
            if (coupon["for_friends"].toInt() != 1 && !couponExpired(coupon.toObject()))
                coupons.append(couponCard(coupon.toObject()));
        // Runs over all the seed's courses and not just the chosen levels, so a purchased course
        // from another category is still listed.
        for (const QJsonValue& course : seed.courses)
            if (v.purchased("Course", course["id"].toInt()))
                subscriptions.append(subscription(seed, course.toObject()));
        // Opening the history marks the new notifications as seen.
        const int unread = v.userId && !c.state.notificationsSeen(v.userId)
                               ? int(seed.notifications["new"].toArray().size())
                               : 0;
        // The debt banner of a student whose account carries one; nothing for anyone else.
        const QJsonObject* account = v.userId ? c.state.account(v.userId) : nullptr;
        // Without an account the object is empty, and the defaults below give the neutral banner:
        // no status, "green", "0.000" and a debt flag of 0.
        const QJsonObject banner = account ? (*account)["home_status"].toObject() : QJsonObject();
        // The cart is counted by its owner and not by the user id, which is 0 for a guest even
        // though a guest can have a cart.
        return ok(QJsonObject{{"cart_count", c.state.cartCount(v.cartOwner)},
                              {"notification_count", unread},
                              {"installment_count", 0},
                              {"status", banner["status"].toString()},
                              {"color", banner["color"].toString("green")},
                              {"amount", banner["amount"].toString("0.000")},
                              {"to_debt", banner["to_debt"].toInt()},
                              {"stories", stories},
                              {"packages", packages},
                              {"courses", courses},
                              {"teachers", teachers},
                              {"slides", seed.app["slides"].toArray()},
                              {"coupons", coupons},
                              {"my_subscriptions", subscriptions}});
    });
    r.add("GET", "teachers", Access::Caller, [](Call& c) {
        const Levels levels = Levels::fromQuery(c.request.query);
        if (!levels.validIn(c.state.seed()))
            return levelsGone(c);
        const Viewer v = viewerOf(c);
        QJsonArray out;
        for (const QJsonValue& t : c.state.seed().teachers)
            if (teachesIn(t.toObject(), levels.second))
                out.append(teacherCard(v, t.toObject()));
        return ok(out);
    });
    r.add("GET", "teachers/:id", Access::Caller, [](Call& c) {
        const QJsonObject teacher = c.state.seed().teacher(c.arg(0));
        // An empty object is how the lookup reports an unknown id.
        if (teacher.isEmpty())
            return refuse(c.say("This teacher was not found.", "لم يتم العثور على هذا المعلم."), 404);
        const Levels levels = Levels::fromQuery(c.request.query);
        // Levels are optional on this route: a first level of 0 skips the check, and only levels
        // that were given can be refused.
        if (levels.first != 0 && !levels.validIn(c.state.seed()))
            return levelsGone(c);
        bool ok1 = false;
        int limit = c.request.queryValue("limit").toInt(&ok1);
        // Same fallback as in page, but with 20 as the default; the cutting itself is left to
        // teacherDetails, which receives both numbers.
        if (!ok1 || limit <= 0)
            limit = 20;
        const int offset = std::max(0, c.request.queryValue("offset").toInt());
        return ok(teacherDetails(viewerOf(c), teacher, levels, limit, offset));
    });
    r.add("GET", "teachers/follow/:id", Access::Account, [](Call& c) {
        const QJsonObject teacher = c.state.seed().teacher(c.arg(0));
        if (teacher.isEmpty())
            return refuse(c.say("This teacher was not found.", "لم يتم العثور على هذا المعلم."), 404);
        // Flips the state although the request is a GET, so sending it twice undoes it. The result
        // is the state after the change, and the answer's flag and wording follow it. The teacher
        // is looked up first so that an unknown id is never recorded.
        const bool following = c.state.toggleFollow(c.caller.userId, c.arg(0));
        return ok(QJsonObject{{"is_following", following ? 1 : 0}},
                  following ? c.say("You are now following this teacher.", "أنت تتابع هذا المعلم الآن.")
                            : c.say("You no longer follow this teacher.", "لم تعد تتابع هذا المعلم."));
    });
    r.add("GET", "favorites", Access::Account, [](Call& c) {
        const Seed& seed = c.state.seed();
        const Viewer v = viewerOf(c);
        const int user = c.caller.userId;
        QJsonArray courses, teachers, lectures, terms;
        // The state holds only ids, so each entry is looked up in the seed again and built as a
        // fresh card for this viewer.
        for (int id : c.state.favourites(user, "course"))
            courses.append(homeCourse(v, seed.course(id)));
        for (int id : c.state.followed(user))
            teachers.append(teacherCard(v, seed.teacher(id)));
        for (int id : c.state.favourites(user, "lecture")) {
            // A lecture's row needs its parents, found upwards: the lecture id gives the term id,
            // and the term id gives the course.
            const int term = seed.subCourseOfLecture(id);
            lectures.append(
                lectureOfTerm(v, seed.lecture(id), term, seed.course(seed.courseOfSubCourse(term))));
        }
        for (int id : c.state.favourites(user, "sub_course"))
            terms.append(termOfCourse(v, seed.subCourse(id), seed.course(seed.courseOfSubCourse(id))));
        return ok(QJsonObject{
            {"courses", courses}, {"teachers", teachers}, {"lectures", lectures}, {"sub_courses", terms}});
    });
    r.add("POST", "favorites", Access::Account, [](Call& c) {
        const Seed& seed = c.state.seed();
        const QString type = c.request.body.value("type").toString();
        const QJsonValue idValue = c.request.body.value("id");
        const int id = idValue.isDouble() ? int(idValue.toInteger()) : idValue.toString().toInt();
        // The type and the id must fit together: a course's id sent as "lecture" is refused unless
        // a lecture has that id too. These three words are also the keys under which the GET route
        // reads the favourites back. Teachers are not among them, as they are kept by following.
        const bool known = (type == QLatin1String("course") && !seed.course(id).isEmpty()) ||
                           (type == QLatin1String("sub_course") && !seed.subCourse(id).isEmpty()) ||
                           (type == QLatin1String("lecture") && !seed.lecture(id).isEmpty());
        if (!known)
            return refuse(c.say("This item is no longer available.", "هذا العنصر لم يعد متاحاً."), 404);
        // A toggle like toggleFollow: the same request adds the item the first time and removes it
        // the second, and the returned value is the new state.
        const bool favourite = c.state.toggleFavourite(c.caller.userId, type, id);
        return ok(QJsonObject{{"is_favorite", favourite ? 1 : 0}},
                  favourite ? c.say("Added to your favourites.", "تمت الإضافة إلى المفضلة.")
                            : c.say("Removed from your favourites.", "تمت الإزالة من المفضلة."));
    });
    r.add("GET", "live_story_stopped", Access::Caller, [](Call& c) {
        const int id = c.request.queryValue("story_id").toInt();
        // Success, with null as its data, means that the seed still lists the story; only an
        // unknown id is answered with 404.
        for (const QJsonValue& s : c.state.seed().stories)
            if (s["id"].toInt() == id)
                return ok(QJsonValue::Null);
        return refuse(c.say("This story has ended.", "انتهت هذه القصة."), 404);
    });
    r.add("POST", "cart/add", Access::Caller, [](Call& c) {
        // Comes before the body is read, so an anonymous caller gets this answer whatever was
        // sent.
        if (c.caller.kind == Caller::Anonymous)
            return noCartYet(c);
        const std::optional<CartItem> item = cartItem(c);
        if (!item)
            return refuse(c.say("This item is no longer available.", "هذا العنصر لم يعد متاحاً."), 404);
        // Guests have to name their category with each addition, as a JSON number; a missing value
        // or a text such as "3" is refused. Signed-in users are not asked.
        if (c.caller.kind == Caller::Guest && !c.request.body.value("second_category_id").isDouble())
            return refuse(c.say("Please choose your university first.", "يرجى اختيار الجامعة أولاً."));
        // The kind is tested first so that an account is looked up for signed-in users only. The
        // check stands before addToCart, so a blocked student's cart stays unchanged.
        if (c.caller.kind == Caller::User && c.state.account(c.caller.userId)->value("blocked").toBool())
            return refuse(c.say("Your account is blocked. Please pay all debts first.",
                                "حسابك محظور. يرجى سداد جميع الديون أولاً."),
                          432);
        // Only the number 1 counts as consent; a missing value or a text reads as 0.
        const bool ignoreOther = c.request.body.value("ignore_semester_diff").toInt() == 1;
        const CartChange change = c.state.addToCart(c.caller, *item, ignoreOther);
        // Some refusals carry a status of their own, 431 for a joined course and 407 for another
        // university, so a client can tell them apart without reading the message. The others
        // differ only in their text.
        switch (change.outcome) {
        case CartChange::Added:
            return ok(cartData(change), c.say("Added to your cart.", "تمت الإضافة إلى السلة."));
        case CartChange::AlreadyJoined:
            return refuse(c.say("You have already joined this course.", "أنت مشترك في هذه الدورة بالفعل."),
                          431);
        case CartChange::OtherUniversity:
            return refuse(c.say("Your cart holds items from another university.",
                                "تحتوي سلتك على عناصر من جامعة أخرى."),
                          407);
        case CartChange::AlreadyInCart:
            return refuse(c.say("This item is already in your cart.", "هذا العنصر موجود في سلتك بالفعل."));
        case CartChange::NotForSale:
            return refuse(c.say("This course is not for sale.", "هذه الدورة غير متاحة للبيع."));
        // Outcomes not named above leave the switch and get the same 404 as an item that could not
        // be read.
        default:
            break;
        }
        return refuse(c.say("This item is no longer available.", "هذا العنصر لم يعد متاحاً."), 404);
    });
    r.add("POST", "cart/remove", Access::Caller, [](Call& c) {
        if (c.caller.kind == Caller::Anonymous)
            return noCartYet(c);
        // "All" is not in typeText's table, so cartItem would reject it; it has to be handled
        // before that call. No id is needed here.
        if (c.request.body.value("type").toString() == QLatin1String("All")) {
            c.state.clearCart(c.caller.cartOwner());
            // A count of 0 is written directly, as the cart has just been emptied.
            return ok(cartData(CartChange{CartChange::Removed, 0}),
                      c.say("Your cart is empty now.", "أصبحت سلتك فارغة."));
        }
        const std::optional<CartItem> item = cartItem(c);
        if (!item)
            return refuse(c.say("This item is no longer available.", "هذا العنصر لم يعد متاحاً."), 404);
        const CartChange change = c.state.removeFromCart(c.caller, *item);
        // Unlike the refusals above, this one sends the cart data along, so the client can correct
        // its count when its view of the cart is out of date.
        if (change.outcome != CartChange::Removed)
            return envelope(200, false, c.say("This item is not in your cart.", "هذا العنصر ليس في سلتك."),
                            cartData(change));
        return ok(cartData(change), c.say("Removed from your cart.", "تمت الإزالة من السلة."));
    });
    r.add("GET", "user/notifications", Access::Account, [](Call& c) {
        // From here on the home reports 0 unread for this user. The lists below come from the
        // seed's groups, so marking does not move entries from "new" to "recent".
        c.state.markNotificationsSeen(c.caller.userId);
        return ok(
            QJsonObject{{"new", notificationList(c, "new")}, {"recent", notificationList(c, "recent")}});
    });
    r.add("GET", "courses", Access::Caller, [](Call& c) {
        const Seed& seed = c.state.seed();
        const Levels levels = Levels::fromQuery(c.request.query);
        if (!levels.validIn(seed))
            return levelsGone(c);
        const Viewer v = viewerOf(c);
        // The whole list is built before it is cut, because total_courses counts every match: with
        // 60 matches, no forced size, limit 25 and offset 2, the client gets the last 10 courses
        // and a total of 60.
        QJsonArray all;
        for (const QJsonValue& course : seed.courses)
            if (levels.matches(course.toObject()))
                all.append(homeCourse(v, course.toObject()));
        const QJsonObject second = secondCategoryName(seed, levels.second);
        return ok(QJsonObject{{"cart_count", c.state.cartCount(v.cartOwner)},
                              {"second_category_name", second[c.arabic() ? "ar" : "en"].toString()},
                              {"courses", page(all, c.request, 25, c.state.catalogPageSize)},
                              {"total_courses", int(all.size())}});
    });
    r.add("GET", "packages", Access::Caller, [](Call& c) {
        const Seed& seed = c.state.seed();
        const Levels levels = Levels::fromQuery(c.request.query);
        if (!levels.validIn(seed))
            return levelsGone(c);
        const Viewer v = viewerOf(c);
        QJsonArray all;
        for (const QJsonValue& p : seed.packages)
            if (p["second_category_id"].toInt() == levels.second)
                all.append(packageCard(v, p.toObject()));
        // Only the page itself is sent, without the total that the course list gives.
        return ok(page(all, c.request, 25, c.state.catalogPageSize));
    });
    r.add("GET", "home_search", Access::Caller, [](Call& c) {
        const Seed& seed = c.state.seed();
        const Levels levels = Levels::fromQuery(c.request.query);
        if (!levels.validIn(seed))
            return levelsGone(c);
        const QString key = c.request.queryValue("key").trimmed();
        const Viewer v = viewerOf(c);
        QJsonArray courses, teachers, terms, lectures;
        // An empty key, or one of spaces only, gives four empty lists and still succeeds; without
        // this test it would match every name.
        if (!key.isEmpty()) {
            for (const QJsonValue& cv : seed.courses) {
                const QJsonObject course = cv.toObject();
                // Compares the second category only and not the full levels, so the search reaches
                // further than the course list does.
                if (course["second_category_id"].toInt() != levels.second)
                    continue;
                // Course, term and lecture names are tested independently: a lecture can be found
                // although neither its term nor its course mentions the key, and one course can
                // add rows to all three lists.
                if (mentions(course["name"], key))
                    courses.append(searchCourse(v, course));
                for (const QJsonValue& t : course["terms"].toArray()) {
                    if (mentions(t["name"], key))
                        terms.append(searchRow(v, course, t.toObject(), {}));
                    for (const QJsonValue& l : t["lectures"].toArray())
                        if (mentions(l["name"], key))
                            lectures.append(searchRow(v, course, t.toObject(), l.toObject()));
                }
            }
            for (const QJsonValue& t : seed.teachers) {
                // Joined with a space so that a key running from the first name into the last one
                // still matches. These names are plain texts, not language pairs, so mentions does
                // not fit.
                const QString full =
                    t["first_name"].toString() + QLatin1Char(' ') + t["last_name"].toString();
                if (teachesIn(t.toObject(), levels.second) && full.contains(key, Qt::CaseInsensitive))
                    teachers.append(teacherCard(v, t.toObject()));
            }
        }
        return ok(QJsonObject{
            {"courses", courses}, {"teachers", teachers}, {"sub_courses", terms}, {"lectures", lectures}});
    });
    r.add("GET", "teacher/home_search", Access::Teacher, [](Call& c) {
        const Seed& seed = c.state.seed();
        const QString key = c.request.queryValue("key").trimmed();
        QJsonArray courses, terms, lectures;
        for (const QJsonValue& cv : seed.courses) {
            const QJsonObject course = cv.toObject();
            // An empty key skips every course and so gives three empty lists. The owner test keeps
            // other teachers' courses out; no levels are asked for here.
            if (key.isEmpty() || course["teacher_id"].toInt() != c.caller.userId)
                continue;
            if (mentions(course["name"], key))
                courses.append(teacherSideCourse(seed, course, 0));
            for (const QJsonValue& t : course["terms"].toArray()) {
                if (mentions(t["name"], key))
                    terms.append(teacherSideSubCourse(t.toObject(), course));
                for (const QJsonValue& l : t["lectures"].toArray())
                    if (mentions(l["name"], key))
                        lectures.append(teacherSideLecture(l.toObject(), t.toObject(), course));
            }
        }
        return ok(QJsonObject{{"courses", courses}, {"sub_courses", terms}, {"lectures", lectures}});
    });
}

} // namespace sandbox
