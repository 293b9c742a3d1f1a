/*
 * Converts the coins page between JSON and records nested three deep: WalletCoins holds a
 * CoinsList, which holds up to four coinsModel entries, and beside it a list of CoinsHistory. Each
 * level writes itself, and writeValue passes from one to the next. Empty numbers and texts are
 * written as null, while an empty optional record or history leaves its key out.
 */
#include "models/wallet_coins.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

coinsModel coinsModel::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("coinsModel"));
    coinsModel x;
    x.coins = r.integer("coins");
    x.completed = r.integer("completed");
    return x;
}

JsonValue coinsModel::toJson() const {
    ObjectWriter w;
    // With coins at 5 and completed empty this gives {"coins": 5, "completed": null}.
    w.add("coins", coins);
    w.add("completed", completed);
    return w.done();
}

CoinsHistory CoinsHistory::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("CoinsHistory"));
    CoinsHistory x;
    x.message = r.text("message");
    x.createdAt = r.text("created_at");
    return x;
}

JsonValue CoinsHistory::toJson() const {
    ObjectWriter w;
    w.add("message", message);
    w.add("created_at", createdAt);
    return w.done();
}

CoinsList CoinsList::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("CoinsList"));
    CoinsList x;
    x.share = r.recordOrNull<coinsModel>("share");
    x.instagram = r.recordOrNull<coinsModel>("instagram");
    x.profile = r.recordOrNull<coinsModel>("profile");
    x.quizz = r.recordOrNull<coinsModel>("quizz");
    return x;
}

JsonValue CoinsList::toJson() const {
    ObjectWriter w;
    // Each way to earn is tested by itself, so with only share and quizz set the object has just
    // those two keys, in that order.
    if (share)
        w.add("share", share);
    if (instagram)
        w.add("instagram", instagram);
    if (profile)
        w.add("profile", profile);
    if (quizz)
        w.add("quizz", quizz);
    return w.done();
}

WalletCoins WalletCoins::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("WalletCoins"));
    WalletCoins x;
    x.cartCount = r.integer("cart_count");
    x.currentCoins = r.integer("current_coins");
    x.shareMessage = r.text("share_message");
    // A text on the page itself; the instagram inside coins_list is a coinsModel, so the same key
    // has another type one level down.
    x.instagram = r.text("instagram");
    // Read with record, not recordOrNull, because coinsList is a plain member that must hold a
    // value.
    x.coinsList = r.record<CoinsList>("coins_list");
    x.coinsHistory = r.listOrNull<CoinsHistory>("coins_history");
    return x;
}

JsonValue WalletCoins::toJson() const {
    ObjectWriter w;
    w.add("cart_count", cartCount);
    w.add("current_coins", currentCoins);
    w.add("share_message", shareMessage);
    w.add("instagram", instagram);
    // Written without a test: a CoinsList with none of its four entries gives {}, not null and not
    // a missing key.
    w.add("coins_list", coinsList);
    if (coinsHistory)
        w.add("coins_history", coinsHistory);
    return w.done();
}

} // namespace models
