#pragma once

#include "models/billing_details_model.h"
#include "models/billing_model.h"
#include "models/cart_model.h"
#include "models/contactus.h"
#include "models/countries.h"
#include "models/faqs.h"
#include "models/fieldcoins.h"
#include "models/installments.h"
#include "models/my_coupons.h"
#include "models/my_separated_coupons.h"
#include "models/mycoins.h"
#include "models/number_history.h"
#include "models/read_rules.h"
#include "models/score_quizze.h"
#include "models/sections.h"
#include "models/shortprofile.h"
#include "models/show_question.h"
#include "models/teacherModels/billing_active_class.h"
#include "models/teacherModels/billing_courses.h"
#include "models/teacherModels/billing_filter.h"
#include "models/teacherModels/billing_pay_link.h"
#include "models/teacherModels/billing_subscribers.h"
#include "models/teacherModels/categories.h"
#include "models/teacherModels/quizz_details.h"
#include "models/user.h"
#include "models/wallet_balance.h"
#include "models/wallet_coins.h"

#include <functional>
#include <vector>

namespace vask_readers {

// Every reader of a reply's "data" (or a member of it that a caller hands over whole). Each entry
// reads the value, throwing models::ReadError when it does not read, and writes the record back.
struct Entry {
    const char* name; // also the fixture's file name: tests/data/models/<name>.json
    std::function<void(const models::JsonValue&)> read;
};

template <class T> Entry record(const char* name) {
    return {name, [](const models::JsonValue& v) { (void)T::fromJson(v).toJson(); }};
}
template <class T> Entry listOf(const char* name, const char* record) {
    return {name, [record](const models::JsonValue& v) {
                for (const T& e : models::readList<T>(v, QString::fromLatin1(record)))
                    (void)e.toJson();
            }};
}

inline const std::vector<Entry>& topLevelReaders() {
    using namespace models;
    static const std::vector<Entry> entries = {
        listOf<sections::Sections>("Sections", "Sections"),
        record<User>("User"),
        record<Fieldcoins>("Fieldcoins"),
        record<Shortprofile>("Shortprofile"),
        record<NumberHistory>("NumberHistory"),
        listOf<Country>("Country", "Country"),
        record<Contactus>("Contactus"),
        listOf<faqs::Faqs>("Faqs", "Faqs"),
        record<question::Question>("Question"),
        record<ScoreQuizze>("ScoreQuizze"),
        record<ShowQuestion>("ShowQuestion"),
        record<quizz_details::QuizzDetails>("QuizzDetails"),
        listOf<categories::Categories>("Categories", "Categories"),
        record<cart::CartModel>("CartModel"),
        record<cart::Order>("Order"),
        record<Installments>("Installments"),
        record<WalletBalance>("WalletBalance"),
        record<WalletCoins>("WalletCoins"),
        record<Mycoins>("Mycoins"),
        listOf<my_coupons::MyCoupons>("MyCoupons", "MyCoupons"),
        record<MySeparatedCoupons>("MySeparatedCoupons"),
        record<FriendsCoupons>("FriendsCoupons"),
        listOf<billing::Billing>("Billing", "Billing"),
        listOf<billing::DebtData>("DebtData", "DebtData"),
        record<billing_details::BillingDetails>("BillingDetails"),
        record<billing_active_class::BillingActiveClass>("BillingActiveClass"),
        record<billing_courses::BillingCourses>("BillingCourses"),
        record<BillingPayLink>("BillingPayLink"),
        record<BillingSubscribers>("BillingSubscribers"),
        record<billing_filter::BillingFiltter>("BillingFiltter"),
    };
    return entries;
}

} // namespace vask_readers
