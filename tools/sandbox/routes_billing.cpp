// The teacher's income by paid class, by course and by pay link, and a course's subscribers by
// what they bought: enough rows for three pages and more, in the caller's language.
#include "sandbox/router.h"

namespace sandbox {
namespace {

// With the default limit of 10 this makes pages of 10, 10 and 7 rows.
constexpr int rowsPerList = 27;

const char* const firstNames[][2] = {
    {"Sara", "سارة"}, {"Omar", "عمر"}, {"Lina", "لينا"}, {"Yousef", "يوسف"}, {"Huda", "هدى"}};
const char* const lastNames[][2] = {{"Ali", "علي"}, {"Saleh", "صالح"}, {"Nasser", "ناصر"}};

// The parameter is a reference to an array of exactly two texts, English first and Arabic second,
// so a table of another width does not compile.
QString in(const Call& c, const char* const (&both)[2]) {
    return QString::fromUtf8(both[c.arabic() ? 1 : 0]);
}

// Row 13 gives month 1 + 1 = 2 and day 1 + 13 = 14, so "2026-02-14". Days stop at 28, which keeps
// the date valid in every month.
QString dayOf(int row) {
    return QStringLiteral("2026-%1-%2T09:30:00.000000Z")
        .arg(1 + row % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + row % 28, 2, 10, QLatin1Char('0'));
}

// A page of `all`: "offset" counts pages of "limit" rows.
QJsonArray pageOf(const QJsonArray& all, const Call& c) {
    // A limit that is missing, unreadable, zero or negative becomes 10, and a negative offset
    // becomes 0.
    bool known = false;
    int limit = c.request.queryValue("limit").toInt(&known);
    if (!known || limit <= 0)
        limit = 10;
    const int offset = std::max(0, c.request.queryValue("offset").toInt());
    QJsonArray out;
    // Offset 2 with limit 10 starts at index 20, so a list of 27 gives its last 7 rows; an offset
    // past the end gives an empty page. The offset is widened before multiplying so that a large
    // one does not overflow an int.
    for (qsizetype i = qsizetype(offset) * limit; i < all.size() && out.size() < limit; ++i)
        out.append(all[i]);
    return out;
}

// "total" counts the whole list, not the page, so the client can tell whether more rows follow.
QJsonObject paged(const Call& c, const QString& key, const QJsonArray& all) {
    return {{key, pageOf(all, c)}, {"total", all.size()}};
}

} // namespace

void addBillingRoutes(Router& r) {
    r.add("GET", "teacher/billings/active_classes", Access::Teacher, [](Call& c) {
        QJsonArray all;
        // The rows are built anew for each request from the row number alone, so separate page
        // requests see the same list.
        for (int i = 1; i <= rowsPerList; ++i)
            all.append(QJsonObject{{"id", 100 + i},
                                   {"name", c.say("Evening class ", "حصة مسائية ") + QString::number(i)},
                                   {"date", dayOf(i)},
                                   {"second_category_name", c.say("Mathematics", "الرياضيات")},
                                   {"total", QString::number(20 * i)},
                                   {"paid", QString::number(15 * i)}});
        return ok(paged(c, QStringLiteral("active_classes"), all));
    });
    r.add("GET", "teacher/billings/courses", Access::Teacher, [](Call& c) {
        QJsonArray all;
        for (int i = 1; i <= rowsPerList; ++i)
            all.append(QJsonObject{{"id", 200 + i},
                                   {"name", c.say("Algebra course ", "دورة الجبر ") + QString::number(i)},
                                   {"second_category_name", c.say("Grade 10", "الصف العاشر")},
                                   {"total", QString::number(30 * i)},
                                   {"paid", QString::number(25 * i)}});
        return ok(paged(c, QStringLiteral("courses"), all));
    });
    r.add("GET", "teacher/billings/pay_links", Access::Teacher, [](Call& c) {
        // Five first names and three last names share no common factor, so a pair of names comes
        // back only after 15 rows.
        QJsonArray all;
        for (int i = 1; i <= rowsPerList; ++i)
            all.append(QJsonObject{{"id", i},
                                   {"payment_id", 9000 + i},
                                   {"date", dayOf(i)},
                                   {"amount", QString::number(5 * i)},
                                   {"first_name", in(c, firstNames[i % 5])},
                                   {"last_name", in(c, lastNames[i % 3])},
                                   {"phone_code", "965"},
                                   {"phone", QString::number(50000000 + i)}});
        return ok(paged(c, QStringLiteral("pay_links"), all));
    });
    r.add("GET", "teacher/billings/subscribers", Access::Teacher, [](Call& c) {
        // A missing or unknown type is not refused; it gets the last count, 12.
        const QString type = c.request.queryValue("type");
        // Fewer buyers of the smaller items; the lectures' buyers pay in full.
        const int count = type == u"Course"      ? rowsPerList
                          : type == u"SubCourse" ? 14
                          : type == u"Service"   ? 4
                                                 : 12;
        QJsonArray all;
        int grandTotal = 0;
        int grandPaid = 0;
        for (int i = 1; i <= count; ++i) {
            // The totals run 20, 30, 40, 10 and then repeat. Every third row has paid half: row 3
            // owes 40 and has paid 20. Totals are multiples of ten, so the halves are exact.
            const int total = 10 * (1 + i % 4);
            const int paid = i % 3 == 0 ? total / 2 : total;
            // Summed over the full list before it is cut into pages, so every page shows the same
            // sums. For "Service" the four rows give 20 + 30 + 40 + 10 = 100 in total and 20 + 30
            // + 20 + 10 = 80 paid. Withdrawn rows count as well.
            grandTotal += total;
            grandPaid += paid;
            all.append(QJsonObject{{"total", QString::number(total)},
                                   {"paid", QString::number(paid)},
                                   {"withdrawn", i % 7 == 0 ? 1 : 0},
                                   {"first_name", in(c, firstNames[i % 5])},
                                   {"last_name", in(c, lastNames[i % 3])},
                                   {"phone_code", "965"},
                                   {"phone", QString::number(60000000 + i)}});
        }
        QJsonObject data = paged(c, QStringLiteral("subscribers"), all);
        data.insert("grand_total", QString::number(grandTotal));
        data.insert("grand_paid", QString::number(grandPaid));
        return ok(data);
    });
}

} // namespace sandbox
