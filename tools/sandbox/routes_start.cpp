// Start-up, sign-in, registration and the account requests the start-up pages send.
#include "sandbox/records.h"
#include "sandbox/router.h"

namespace sandbox {
namespace {

// Text comes back as it is and a whole number as its digits, so a phone sent as 5550001 or as
// "5550001" reads the same. A missing member, null or a boolean gives an empty text, which is what
// the handlers' isEmpty() checks count on.
QString field(const Call& c, const char* key) {
    const QJsonValue v = c.request.body.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toInteger()) : QString();
}

// Accepts a number or a numeric text. A member that is missing or does not parse gives 0, so the
// caller cannot tell it from a sent 0.
int integerField(const Call& c, const char* key) {
    const QJsonValue v = c.request.body.value(QLatin1String(key));
    return v.isDouble() ? int(v.toInteger()) : v.toString().toInt();
}

// The reply that opens a session: the user with the new token beside its members.
Reply session(Call& c, int userId, const QString& message) {
    // The account is dereferenced unchecked, so userId must name an existing one. The handlers
    // pass an id just found by phone or just returned by createAccount.
    QJsonObject data = user(c.state.seed(), *c.state.account(userId));
    // The token goes into this reply's copy of the user only. Each call opens a session, so it
    // must come after every check that can still refuse the sign-in.
    data.insert("token", c.state.openSession(userId));
    return ok(data, message);
}

void tellCode(Call& c, const QString& phoneCode, const QString& phone, const QString& code,
              const char* purpose) {
    // Without a console callback nothing is printed, yet the code has been issued all the same,
    // because the callers issue it while building this call's arguments.
    if (c.state.console)
        c.state.console(QStringLiteral("one-time code for +%1 %2 (%3): %4")
                            .arg(phoneCode, phone, QLatin1String(purpose), code));
}

// The three sign-in routes share this refusal. Its code 443 sets an unknown phone apart from a
// wrong password or code, which are refused without a code of their own.
Reply notRegistered(const Call& c) {
    return refuse(c.say("This phone number is not registered.", "رقم الهاتف هذا غير مسجل."), 443);
}

// The seed's value, or 60 when it has no number there. Both routes that send a code return it as
// their data.
int resendSeconds(const Call& c) {
    return c.state.seed().app["otp_resend_seconds"].toInt(60);
}

QJsonObject versionEntry(const Call& c, const QString& number) {
    // The first entry with exactly this text wins: "1.0" does not match "1.0.0".
    for (const QJsonValue& v : c.state.seed().app["versions"].toArray())
        if (v["number"].toString() == number)
            return v.toObject();
    // An unknown version gives an empty object rather than an error. Its members then read as
    // undefined, and the handlers below build their replies from that.
    return {};
}

} // namespace

// The handlers capture nothing: whatever they need comes through the Call. Those under
// Access::Account take the account from c.caller.userId, while the sign-in and registration ones
// find it by phone code and phone, both of which have to match what was registered.
void addStartRoutes(Router& r) {
    r.add("GET", "version/is_live", Access::Public, [](Call& c) {
        const QJsonObject entry = versionEntry(c, c.request.queryValue("version"));
        // A version without an entry, or an entry without "live", is reported as not live.
        return ok(QJsonObject{{"is_live", entry["live"].toBool(false)},
                              {"live_link", c.state.seed().origin() + QStringLiteral("/public/api/")}});
    });
    r.add("GET", "version", Access::Public, [](Call& c) {
        const QJsonObject entry = versionEntry(c, c.request.queryValue("number"));
        const QJsonObject link = c.state.seed().app["drawer_link"].toObject();
        // For an unknown version "required" is undefined, and QJsonObject leaves out a member
        // inserted as undefined, so the key is absent from the reply instead of being false.
        return ok(QJsonObject{{"required", entry.value("required")},
                              {"show_marlo", link["show"]},
                              {"title", link["title"]},
                              {"url", link["url"]},
                              {"app_windows_direct_link", c.state.seed().app["direct_download_link"]}});
    });
    r.add("GET", "generate_device_number", Access::Public,
          [](Call& c) { return ok(c.state.newDeviceNumber()); });
    r.add("GET", "phone_numbers", Access::Public, [](Call& c) {
        const QString device = c.request.queryValue("device_number");
        // "saved_password" is the number 1 or 0 here, not a boolean, and tells only whether a
        // password is saved for the device, not which one.
        return ok(QJsonObject{{"phone_numbers", QJsonArray::fromStringList(c.state.phonesOf(device))},
                              {"saved_password", c.state.savedPasswordOn(device) ? 1 : 0}});
    });
    r.add("GET", "sections", Access::Public, [](Call& c) { return ok(sections(c.state.seed())); });

    r.add("POST", "login", Access::Caller, [](Call& c) {
        const QString phone = field(c, "phone"), code = field(c, "phone_code");
        const std::optional<int> id = c.state.accountByPhone(code, phone);
        // This has to come before the password check, which dereferences the account that *id
        // names.
        if (!id)
            return notRegistered(c);
        if (c.state.account(*id)->value("password").toString() != field(c, "password"))
            return refuse(c.say("The phone number or the password is incorrect.",
                                "رقم الهاتف أو كلمة المرور غير صحيحة."));
        // Reached only once the password has matched, so a failed attempt leaves no phone on the
        // device. toBool() accepts JSON true alone: a "saved_password" sent as 1 or "1" counts as
        // false.
        c.state.rememberSignIn(field(c, "device_number"), phone,
                               c.request.body.value("saved_password").toBool());
        return session(c, *id, c.say("Welcome back!", "أهلاً بعودتك!"));
    });
    r.add("POST", "login_otp_send", Access::Caller, [](Call& c) {
        const QString phone = field(c, "phone"), code = field(c, "phone_code");
        // Checked before a code is made, so a phone without an account neither gets a code nor
        // prints one.
        if (!c.state.accountByPhone(code, phone))
            return notRegistered(c);
        // The false passed to issueCode marks a sign-in code, and login_otp_verify passes the same
        // false to checkCode. The registration pair passes true in both places. Changing the flag
        // in one route of a pair means changing it in the other.
        tellCode(c, code, phone, c.state.issueCode(code, phone, false), "sign-in");
        return ok(resendSeconds(c), c.say("The code has been sent.", "تم إرسال الرمز."));
    });
    r.add("POST", "login_otp_verify", Access::Caller, [](Call& c) {
        const QString phone = field(c, "phone"), code = field(c, "phone_code");
        const std::optional<int> id = c.state.accountByPhone(code, phone);
        if (!id)
            return notRegistered(c);
        if (!c.state.checkCode(code, phone, field(c, "code"), false))
            return refuse(c.say("The code is incorrect.", "الرمز غير صحيح."));
        // No password was typed in this sign-in, so the device is remembered without a saved one.
        c.state.rememberSignIn(field(c, "device_number"), phone, false);
        return session(c, *id, c.say("Welcome back!", "أهلاً بعودتك!"));
    });
    r.add("POST", "register_otp_send", Access::Caller, [](Call& c) {
        const QString phone = field(c, "phone"), code = field(c, "phone_code");
        if (phone.isEmpty())
            return refuse(c.say("Please enter your phone number.", "يرجى إدخال رقم الهاتف."));
        // The reverse of the sign-in check: here an existing account is the reason to refuse,
        // again before any code is issued.
        if (c.state.accountByPhone(code, phone))
            return refuse(c.say("This phone number is already registered. Please sign in.",
                                "رقم الهاتف هذا مسجل مسبقاً. يرجى تسجيل الدخول."));
        tellCode(c, code, phone, c.state.issueCode(code, phone, true), "registration");
        return ok(resendSeconds(c), c.say("The code has been sent.", "تم إرسال الرمز."));
    });
    r.add("POST", "register_otp_verify", Access::Caller, [](Call& c) {
        const QString phone = field(c, "phone"), code = field(c, "phone_code"), otp = field(c, "code");
        if (!c.state.checkCode(code, phone, otp, true))
            return refuse(c.say("The code is incorrect.", "الرمز غير صحيح."));
        // The phone is recorded as verified together with the code that proved it. No account or
        // session exists yet: the client has to send the same code again to register_with_code,
        // which looks up all three values.
        c.state.markVerified(code, phone, otp);
        return ok(QJsonValue::Null, c.say("Your number has been verified.", "تم التحقق من رقمك."));
    });
    r.add("POST", "register_with_code", Access::Caller, [](Call& c) {
        const QString phone = field(c, "phone"), code = field(c, "phone_code");
        // Registration relies on the record left by register_otp_verify, so that route must have
        // succeeded first with this phone code, phone and code. The refusal carries 420, unlike
        // the form errors below.
        if (!c.state.isVerified(code, phone, field(c, "code")))
            return refuse(c.say("Please verify your phone number first.", "يرجى التحقق من رقم هاتفك أولاً."),
                          420);
        // Asked again although register_otp_send asked it already, since an account for this phone
        // may have been created between the two requests.
        if (c.state.accountByPhone(code, phone))
            return refuse(c.say("This phone number is already registered. Please sign in.",
                                "رقم الهاتف هذا مسجل مسبقاً. يرجى تسجيل الدخول."));
        // The father's name is optional and is stored empty when not sent. A password of 5
        // characters is refused and one of 6 passes.
        if (field(c, "first_name").isEmpty() || field(c, "last_name").isEmpty() ||
            field(c, "password").size() < 6)
            return refuse(c.say("Please fill in your name and a password of at least 6 characters.",
                                "يرجى إدخال اسمك وكلمة مرور من 6 أحرف على الأقل."));
        // Everything that can refuse stands above, so no half-checked account is created. The
        // three category ids become 0 when the form leaves them out.
        const int id =
            c.state.createAccount(QJsonObject{{"role_id", 3},
                                              {"first_name", field(c, "first_name")},
                                              {"father_name", field(c, "father_name")},
                                              {"last_name", field(c, "last_name")},
                                              {"phone_code", code},
                                              {"phone", phone},
                                              {"password", field(c, "password")},
                                              {"first_category_id", integerField(c, "first_category_id")},
                                              {"second_category_id", integerField(c, "second_category_id")},
                                              {"third_category_id", integerField(c, "third_category_id")},
                                              {"device_number", field(c, "device_number")},
                                              {"coins", 0},
                                              {"balance", 0},
                                              {"active", 1}});
        // A new account's device is remembered with its password saved, whatever the form says,
        // whereas login leaves that choice to the caller.
        c.state.rememberSignIn(field(c, "device_number"), phone, true);
        return session(c, id, c.say("Welcome to Vask!", "أهلاً بك في فاسك!"));
    });
    r.add("POST", "user/change_password", Access::Account, [](Call& c) {
        // This is a pointer to the account, not a copy, so the insert further down changes the
        // account itself and nothing has to be written back.
        QJsonObject* account = c.state.account(c.caller.userId);
        if (account->value("password").toString() != field(c, "old_password"))
            return refuse(c.say("The current password is incorrect.", "كلمة المرور الحالية غير صحيحة."));
        // The same minimum of 6 characters as in register_with_code; the two limits should change
        // together.
        if (field(c, "new_password").size() < 6)
            return refuse(c.say("The new password must have at least 6 characters.",
                                "يجب أن تتكون كلمة المرور الجديدة من 6 أحرف على الأقل."));
        account->insert("password", field(c, "new_password"));
        return ok(user(c.state.seed(), *account),
                  c.say("Your password has been changed.", "تم تغيير كلمة المرور."));
    });
    r.add("GET", "user/delete_my_account", Access::Account, [](Call& c) {
        c.state.deleteAccount(c.caller.userId);
        return ok(QJsonValue::Null, c.say("Your account has been deleted.", "تم حذف حسابك."));
    });
    r.add("GET", "logout", Access::Caller, [](Call& c) {
        const QByteArray authorization = c.request.header("authorization");
        // Skips the 7 characters of "Bearer " to reach the token. Without such a header there is
        // no session to close, and the reply is a success all the same.
        if (authorization.startsWith("Bearer "))
            c.state.closeSession(QString::fromUtf8(authorization.mid(7)));
        return ok(QJsonValue::Null, c.say("You have signed out.", "تم تسجيل الخروج."));
    });
    // An account with instalments still due may not be deleted.
    r.add("GET", "user/check_delete_my_account", Access::Account, [](Call& c) {
        bool due = false;
        // One order with a non-empty "due" list is enough to block deletion. An account without
        // orders skips the loop and may be deleted.
        for (const QJsonValue& order : (*c.state.account(c.caller.userId))["orders"].toArray())
            due = due || !order["due"].toArray().isEmpty();
        return ok(QJsonObject{{"can_delete", !due}});
    });
    // The language is not stored: this route and the guest one below just acknowledge the request.
    r.add("GET", "change_language", Access::Account, [](Call&) { return ok(QJsonValue::Null); });
    r.add("POST", "guest/change_language", Access::Caller, [](Call&) { return ok(QJsonValue::Null); });
    r.add("POST", "guest/create", Access::Caller, [](Call& c) {
        return ok(QJsonObject{{"token", c.state.createGuest()}});
    });
    r.add("GET", "user/my_profile", Access::Account, [](Call& c) {
        const Seed& seed = c.state.seed();
        // Only "user" depends on the account. The coins for each profile field and the countries
        // are fixed lists, the same for every caller.
        return ok(QJsonObject{
            {"user", user(seed, *c.state.account(c.caller.userId))},
            {"field_coins", QJsonObject{{"image", 10},
                                        {"secondary_phone", 5},
                                        {"birthday", 5},
                                        {"gender", 5},
                                        {"bio", 10},
                                        {"address", 10},
                                        {"email", 10}}},
            {"countries", QJsonArray{QJsonObject{{"en", "Kuwait"}, {"ar", "الكويت"}, {"id", 1}},
                                     QJsonObject{{"en", "Saudi Arabia"}, {"ar", "السعودية"}, {"id", 2}},
                                     QJsonObject{{"en", "Bahrain"}, {"ar", "البحرين"}, {"id", 3}}}}});
    });
    r.add("GET", "user/my_profile_short", Access::Account,
          [](Call& c) { return ok(shortProfile(c.state.seed(), *c.state.account(c.caller.userId))); });
}

} // namespace sandbox
