// The student's profile wizard: "user/update" (multipart with the photo for the first step, JSON for
// the others) and the checks of the codes it sends when the phone, the e-mail or the alternate phone
// changes. The codes a real server would send by SMS or e-mail are printed.
#include "sandbox/records.h"
#include "sandbox/router.h"
#include "sandbox/uploads.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace sandbox {
namespace {

// The coins of the first save that completes a profile.
constexpr int completionCoins = 50;

// Strings come back as they are and numbers as whole digits, so 12 reads as "12", while a number
// with a fraction reads as "0". A missing key, null or a boolean gives an empty string, so only
// sent() can tell an absent field from a blank one.
QString field(const Call& c, const char* key) {
    const QJsonValue v = c.request.body.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toInteger()) : QString();
}
// True even for an empty value, which lets the client blank a text field by sending "".
bool sent(const Call& c, const char* key) {
    return c.request.body.contains(QLatin1String(key));
}

// Does nothing when the state has no console to print to.
void tell(Call& c, const QString& where, const QString& code, const char* purpose) {
    if (c.state.console)
        c.state.console(
            QStringLiteral("one-time code for %1 (%2): %3").arg(where, QLatin1String(purpose), code));
}

// "1990/5/3" as the server keeps it, "1990-05-03"; empty for anything else.
QString storedBirthday(const QString& text) {
    // Static, so the pattern is built once and not on each save.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    const QRegularExpressionMatch m = shape.match(text);
    // The pattern checks only the digits and slashes; QDate rejects days that do not exist.
    // "1990/2/30" matches the pattern, gives an invalid date and ends as an empty string.
    const QDate day =
        m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    return day.isValid() ? day.toString(Qt::ISODate) : QString();
}

// Keeps a photo the user sent in the run folder; its address below "/files/uploads/".
std::optional<QString> keepPhoto(Call& c, const FormPart& part) {
    // One counter for all accounts, so photos kept by the same process never share a name. A
    // number is used up even when the write below fails.
    static int next = 1;
    const QByteArray& d = part.data;
    // The kind is read from the first bytes, not from the name or type the client states. WebP
    // needs both marks: "RIFF" at byte 0 and "WEBP" at byte 8.
    const QString ext = d.startsWith("\x89PNG")                         ? QStringLiteral("png")
                        : d.startsWith("\xff\xd8")                      ? QStringLiteral("jpg")
                        : d.startsWith("RIFF") && d.mid(8, 4) == "WEBP" ? QStringLiteral("webp")
                                                                        : QString();
    // Without a run folder there is nowhere to write, and that ends like an unknown format, with
    // no address.
    const QString folder = c.state.runFolder();
    if (ext.isEmpty() || folder.isEmpty())
        return std::nullopt;
    const QString name = QStringLiteral("photo-%1.%2").arg(next++).arg(ext);
    // QSaveFile writes to a temporary file and puts it under the final name only in commit(), so a
    // failed write leaves no half photo there.
    QSaveFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(d) != d.size() || !file.commit())
        return std::nullopt;
    return c.state.seed().origin() + uploadsPrefix + name;
}

// Asks the same record that clients receive, so the coins follow the completeness the client is
// shown.
bool complete(const Seed& seed, const QJsonObject& account) {
    return shortProfile(seed, account)["profile_completed"].toInt() == 1;
}

} // namespace

// The three routes share state through the account. "user/update" parks a new e-mail or phone
// under "pending_" keys and the verify routes move it to its real key. The alternate phone is not
// parked: the client sends it again along with its code.
void addProfileRoutes(Router& r) {
    r.add("POST", "user/update", Access::Account, [](Call& c) {
        QJsonObject* account = c.state.account(c.caller.userId);
        // Has to be read before any field changes, because the coins depend on the step from
        // incomplete to complete within this one save.
        const bool wasComplete = complete(c.state.seed(), *account);
        // Codes that also go back in the reply. The code of the main phone is not among them; it
        // is only printed.
        QJsonObject issued;
        // Other file parts are ignored. If several are named "image", the last one stays as the
        // photo.
        for (const FormPart& part : c.request.files) {
            if (part.name != u"image")
                continue;
            const std::optional<QString> url = keepPhoto(c, part);
            if (!url)
                return refuse(c.say("The picture must be a PNG, JPEG or WebP image.",
                                    "يجب أن تكون الصورة بصيغة PNG أو JPEG أو WebP."));
            account->insert("photo_url", *url);
        }
        // A key that is absent leaves the stored value alone, so each step of the wizard can send
        // just its own fields.
        for (const char* key :
             {"first_name", "father_name", "last_name", "city", "street", "building_number", "bio"})
            if (sent(c, key))
                account->insert(QLatin1String(key), field(c, key));
        // Stored as numbers; blank or non-numeric text becomes 0.
        for (const char* key : {"first_category_id", "second_category_id", "third_category_id"})
            if (sent(c, key))
                account->insert(QLatin1String(key), field(c, key).toInt());
        if (sent(c, "country"))
            account->insert("country", field(c, "country"));
        if (sent(c, "gender")) {
            const QString gender = field(c, "gender");
            if (gender != u"male" && gender != u"female")
                return refuse(c.say("Choose male or female.", "اختر ذكراً أو أنثى."));
            account->insert("gender", gender);
        }
        // Unlike the text fields, a birthday that is sent but empty is refused, since
        // storedBirthday() gives an empty string for it.
        if (sent(c, "birthday")) {
            const QString day = storedBirthday(field(c, "birthday"));
            if (day.isEmpty())
                return refuse(c.say("The birthday is not a date.", "تاريخ الميلاد غير صحيح."));
            account->insert("birthday", day);
        }
        // A new e-mail, phone or alternate phone is kept once its code comes back.
        const QString email = field(c, "email");
        // Sending the address already on the account starts no check, so a form that repeats all
        // its fields issues no needless code.
        if (!email.isEmpty() && email != account->value("email").toString()) {
            account->insert("pending_email", email);
            const QString code = c.state.issueCode(QStringLiteral("email"), email, false);
            tell(c, email, code, "profile e-mail");
            issued.insert("email_activation_code", code);
        }
        const QString phone = field(c, "phone"), phoneCode = field(c, "phone_code");
        // The number and its country code count as one value: the same number under another code
        // is a change. A "phone_code" without a "phone" is ignored.
        const bool phoneChanged = !phone.isEmpty() && (phone != account->value("phone").toString() ||
                                                       phoneCode != account->value("phone_code").toString());
        if (phoneChanged) {
            // Both halves are parked, because the verify route gets only the code from the client
            // and must check it against the same pair it was issued for.
            account->insert("pending_phone", phone);
            account->insert("pending_phone_code", phoneCode);
            tell(c, u'+' + phoneCode + u' ' + phone, c.state.issueCode(phoneCode, phone, false),
                 "profile phone");
        }
        const QString second = field(c, "secondary_phone"), secondCode = field(c, "secondary_phone_code");
        if (!second.isEmpty() && (second != account->value("secondary_phone").toString() ||
                                  secondCode != account->value("secondary_phone_code").toString())) {
            // The code is issued for this exact pair, and "user/verify_code" checks the pair it
            // receives in the same way.
            const QString code = c.state.issueCode(secondCode, second, false);
            tell(c, u'+' + secondCode + u' ' + second, code, "alternate phone");
            issued.insert("secondary_activation_code", code);
        }
        int coins = 0;
        // Paid at most once per account. With 20 coins stored, the first completing save leaves 70
        // and reports 50. If the profile later becomes incomplete and is completed again, the
        // "completion_coins" flag keeps the payment at 0.
        if (!wasComplete && complete(c.state.seed(), *account) &&
            !account->value("completion_coins").toBool()) {
            coins = completionCoins;
            account->insert("completion_coins", true);
            account->insert("coins", account->value("coins").toInt() + coins);
        }
        // The codes are added to this reply object only and are never written into the account.
        QJsonObject shown = user(c.state.seed(), *account);
        for (auto it = issued.begin(); it != issued.end(); ++it)
            shown.insert(it.key(), it.value());
        shown.insert("phone_changed", phoneChanged);
        return ok(QJsonObject{{"coins", coins}, {"user", shown}},
                  c.say("Your profile has been saved.", "تم حفظ ملفك الشخصي."));
    });
    // The client sends only the code; the number comes from the pending keys.
    r.add("POST", "user/verify_phone_profile", Access::Account, [](Call& c) {
        QJsonObject* account = c.state.account(c.caller.userId);
        const QString phone = account->value("pending_phone").toString();
        const QString phoneCode = account->value("pending_phone_code").toString();
        // The empty test comes first, so no code is checked when no phone change is waiting.
        if (phone.isEmpty() || !c.state.checkCode(phoneCode, phone, field(c, "activation_code"), false))
            return refuse(c.say("The code is incorrect.", "الرمز غير صحيح."));
        account->insert("phone", phone);
        account->insert("phone_code", phoneCode);
        // Clearing the pending pair ends the change, so a repeated call is refused.
        account->remove("pending_phone");
        account->remove("pending_phone_code");
        return ok(user(c.state.seed(), *account),
                  c.say("Your number has been verified.", "تم التحقق من رقمك."));
    });
    // Serves two checks: a "secondary_phone" key in the body selects the alternate phone, and its
    // absence means the e-mail.
    r.add("POST", "user/verify_code", Access::Account, [](Call& c) {
        QJsonObject* account = c.state.account(c.caller.userId);
        const QString code = field(c, "activation_code");
        if (sent(c, "secondary_phone")) {
            const QString second = field(c, "secondary_phone"), secondCode = field(c, "secondary_phone_code");
            if (!c.state.checkCode(secondCode, second, code, false))
                return refuse(c.say("The code is incorrect.", "الرمز غير صحيح."));
            account->insert("secondary_phone", second);
            account->insert("secondary_phone_code", secondCode);
        } else {
            const QString email = field(c, "email");
            // The address must be the one parked last. After a second change of e-mail, the first
            // address is refused before its code is looked at.
            if (email != account->value("pending_email").toString() ||
                !c.state.checkCode(QStringLiteral("email"), email, code, false))
                return refuse(c.say("The code is incorrect.", "الرمز غير صحيح."));
            account->insert("email", email);
            account->remove("pending_email");
        }
        return ok(user(c.state.seed(), *account), c.say("Verified.", "تم التحقق."));
    });
}

} // namespace sandbox
