/*
 * Converts the balance page and its movements between JSON and records. WalletBalance reads its
 * history as a list of BalanceHistory, and on writing, writeValue calls BalanceHistory::toJson for
 * each entry in list order.
 */
#include "models/wallet_balance.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

BalanceHistory BalanceHistory::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("BalanceHistory"));
    BalanceHistory x;
    x.message = r.text("message");
    x.date = r.text("date");
    return x;
}

JsonValue BalanceHistory::toJson() const {
    ObjectWriter w;
    w.add("message", message);
    w.add("date", date);
    return w.done();
}

WalletBalance WalletBalance::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("WalletBalance"));
    WalletBalance x;
    x.cartCount = r.integer("cart_count");
    x.currentBalance = r.text("current_balance");
    x.balanceHistory = r.listOrNull<BalanceHistory>("balance_history");
    return x;
}

JsonValue WalletBalance::toJson() const {
    ObjectWriter w;
    w.add("cart_count", cartCount);
    w.add("current_balance", currentBalance);
    // No history leaves the key out, where cart_count and current_balance would be written as
    // null. An empty history is still written as [].
    if (balanceHistory)
        w.add("balance_history", balanceHistory);
    return w.done();
}

} // namespace models
