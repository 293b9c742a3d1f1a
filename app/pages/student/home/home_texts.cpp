#include "pages/student/home/home_texts.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"

#include <QHash>

namespace {

// Keys the shared tables do not hold.
const QHash<QString, QString>& arabic() {
    static const QHash<QString, QString> table{
        {QStringLiteral("No Data"), QStringLiteral("لا توجد بيانات")},
        {QStringLiteral("Retry"), QStringLiteral("إعادة المحاولة")},
        {QStringLiteral("No Internet connection"), QStringLiteral("لا يوجد اتصال بالإنترنت")},
        {QStringLiteral("Connection timedout"), QStringLiteral("انتهت مهلة الاتصال")},
        {QStringLiteral("Something went wrong"), QStringLiteral("حدث خطأ ما")},
        {QStringLiteral("My Subscriptions"), QStringLiteral("اشتراكاتي")},
        {QStringLiteral("Packages"), QStringLiteral("الباقات")},
        {QStringLiteral("Continue"), QStringLiteral("تابع")},
        {QStringLiteral("Journey"), QStringLiteral("رحلتك")},
        {QStringLiteral("Help Center"), QStringLiteral("مركز المساعدة")},
        {QStringLiteral("Click to Copy"), QStringLiteral("اضغط للنسخ")},
        {QStringLiteral("Coupon code was copied to the clipboard"), QStringLiteral("تم نسخ رمز الكوبون")},
        {QStringLiteral("You have a debt of "), QStringLiteral("عليك دين بقيمة ")},
        {QStringLiteral("Your next instalment is "), QStringLiteral("قسطك القادم ")},
        {QStringLiteral("Your account is blocked until you pay "), QStringLiteral("حسابك موقوف حتى تدفع ")},
    };
    return table;
}

} // namespace

QString homeText(const QString& key) {
    const QString shared = Translation::translate(key);
    if (shared != key || !kitIsArabic())
        return shared;
    return arabic().value(key, key);
}
