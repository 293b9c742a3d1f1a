// The settings page and its sheets offscreen: the rows of each visitor, what each row opens, the
// language, password, biometrics, logout and deletion sheets, and the terms and privacy page.
#include "settings_fixture.h"

#include "constants/app_state.h"
#include "engine/overlay/overlays.h"
#include "pages/Auth/auth_widgets.h"
#include "pages/DrawerPages/Setting/change_biometrics.h"
#include "pages/DrawerPages/Setting/change_language.h"
#include "pages/DrawerPages/Setting/change_password.h"
#include "pages/DrawerPages/Setting/delete_account_bottom_sheet.h"
#include "pages/DrawerPages/Setting/logout_bottom_sheet.h"
#include "pages/DrawerPages/Setting/setting.h"
#include "pages/DrawerPages/Setting/terms_and_policy.h"
#include "widgets/app_image.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/setting_item.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>

using testing::ScriptedReply;
using testing::SettingsFixture;

namespace {

// The click is sent straight to this widget at its middle, so pass the widget that handles it. The
// pointer must not be null, because its rect is read before the click.
void tap(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The settings page as the side menu opens it, or as the teacher's drawer does.
Setting* openSettings(bool fromTeacherDrawer = false) {
    // The call gives no page back, so the page is looked up on the navigator until it is visible.
    kitPages().openSettings(fromTeacherDrawer);
    Setting* page = nullptr;
    // The lambda assigns page again on each try, so a pointer from an earlier try is not kept once
    // the top page has changed.
    const bool shown = QTest::qWaitFor([&page] {
        QWidget* top = engine::navigator().currentPage();
        // The page on top may be the Setting itself or a widget that holds one; both are accepted.
        page = top ? (qobject_cast<Setting*>(top) ? qobject_cast<Setting*>(top) : top->findChild<Setting*>())
                   : nullptr;
        return page && page->isVisible();
    });
    // After a timeout page may still point to a Setting that was found but not visible, so null is
    // returned instead.
    return shown ? page : nullptr;
}

// Keeps the order of the rows, so a comparison with an expected list checks their order as well as
// their presence. The profile row has no title key to go by here and stands as "profile".
QStringList rowKeys(const Setting* page) {
    QStringList keys;
    for (SettingItem* row : page->rows())
        keys << (row->isProfile() ? QStringLiteral("profile") : row->titleKey());
    return keys;
}

// Gives the first row with this title key and skips the profile row. Null means that the page has
// no such row, which a guest's page has for "Logout".
SettingItem* row(const Setting* page, const QString& key) {
    for (SettingItem* r : page->rows())
        if (r->titleKey() == key && !r->isProfile())
            return r;
    return nullptr;
}

// The sheet of type T on top, once it is shown.
template <class T> T* topSheet() {
    T* sheet = nullptr;
    const bool shown = QTest::qWaitFor([&sheet] {
        // Without an open overlay the top counts as null, so a T on an ordinary page is not taken
        // for a sheet.
        QWidget* top = engine::navigator().isOverlayOpen() ? engine::navigator().currentPage() : nullptr;
        sheet = top ? (qobject_cast<T*>(top) ? qobject_cast<T*>(top) : top->findChild<T*>()) : nullptr;
        return sheet && sheet->isVisible();
    });
    return shown ? sheet : nullptr;
}

// Shows a new T without going through a settings row, for tests of the sheet alone. The result of
// showBottomSheet is detached, not awaited; the waiting is done by topSheet, which gives null if
// the sheet does not appear.
template <class T> T* openSheet() {
    engine::detach(nullptr, engine::navigator().showBottomSheet([] { return new T; }));
    return topSheet<T>();
}

// Reads the state at once. Callers put it in QTRY_VERIFY where the closing may still be under way.
bool noOverlay() {
    return !engine::navigator().isOverlayOpen();
}

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data to fill its table, so the two names must stay in step. Each test makes its own
// SettingsFixture, once per row of the table, so server scripts and sign-ins are set up again for
// each run. Most tests arrange the replies, open a page or sheet, tap, and then wait for the
// route, overlay or request that should follow.
class SettingsPages : public QObject {
    Q_OBJECT

private slots:
    void theRowsFollowWhoIsLooking_data() {
        QTest::addColumn<QString>("visitor");
        QTest::addColumn<bool>("fromTeacherDrawer");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("deleteLink");
        // The six rows that a student and a teacher share. The student's list puts "profile" in
        // front of them, which makes seven.
        const QStringList signedIn{"Language",       "Change password",    "Biometrics",
                                   "Privacy Policy", "Terms & Conditions", "Logout"};
        QTest::newRow("guest") << "guest" << false
                               << QStringList{"Language", "Privacy Policy", "Terms & Conditions"} << false;
        QTest::newRow("student") << "student" << false << QStringList{"profile"} + signedIn << true;
        // The two teacher rows differ only in how the page is opened: the same six rows are
        // expected, but the delete link is missing when it comes from the drawer.
        QTest::newRow("teacher from the drawer") << "teacher" << true << signedIn << false;
        QTest::newRow("teacher on the route") << "teacher" << false << signedIn << true;
    }
    void theRowsFollowWhoIsLooking() {
        QFETCH(QString, visitor);
        QFETCH(bool, fromTeacherDrawer);
        QFETCH(QStringList, rows);
        QFETCH(bool, deleteLink);
        SettingsFixture f;
        if (visitor != u"guest")
            f.signInWith(SettingsFixture::noura());
        // Student and teacher sign in with the same summary. The role is changed after the sign-in
        // and before the page opens, so the page is built for a teacher.
        if (visitor == u"teacher")
            currentRoleId = 2;
        Setting* page = openSettings(fromTeacherDrawer);
        QVERIFY(page);
        // Each way in has its own route name, and the comparison is case-sensitive.
        QCOMPARE(f.route(), fromTeacherDrawer ? QStringLiteral("/Setting") : QString(RouteName::setting));
        QCOMPARE(rowKeys(page), rows);
        // A page without the link gives null from deleteLink(), so the pointer alone tells whether
        // it is there.
        QCOMPARE(page->deleteLink() != nullptr, deleteLink);
        // The row can be used without a null check: each expected list holds "Language", and the
        // comparison of the lists above has already passed.
        QVERIFY(row(page, QStringLiteral("Language"))->accessibleName() == u"Language");
        if (SettingItem* logout = row(page, QStringLiteral("Logout")))
            QVERIFY(logout->isLogout());
    }

    // The profile row: the default avatar without an image, and the summary's changes while open.
    void theProfileRowFollowsTheSummary() {
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        Setting* page = openSettings();
        // Found by its object name because row() leaves the profile row out.
        SettingItem* profile = page->findChild<SettingItem*>(QStringLiteral("profileRow"));
        QVERIFY(profile);
        QCOMPARE(profile->shownText(), QStringLiteral("Noura Al-Sabah\n+965 55512345"));
        QVERIFY(!profile->findChild<AppImage*>(QStringLiteral("avatar"))); // the bundled default
        // The same person with a new first name and an image. The image address points at the test
        // server, so no outside host is asked for it. No picture is scripted, since the test needs
        // the avatar widget and not its pixels.
        QJsonObject renamed = SettingsFixture::noura();
        renamed.insert("first_name", "Nora");
        renamed.insert("image", f.server.url(QStringLiteral("p.png")).toString());
        f.signInWith(renamed);
        // The summary reaches the open page some time after the sign-in, hence the wait. The phone
        // line must stay as it was while the name above it changes.
        QTRY_COMPARE(profile->shownText(), QStringLiteral("Nora Al-Sabah\n+965 55512345"));
        // Needs no wait of its own: the name and the image come in the same summary, so the avatar
        // must be there once the name has changed.
        QVERIFY(profile->findChild<AppImage*>(QStringLiteral("avatar")));
        tap(profile);
        QTRY_COMPARE(f.route(), QString(RouteName::profile));
    }

    // From the teacher's drawer the app bar leads back to the teacher home with a fresh stack.
    void theTeacherDrawersSettingsLeadBackToTheTeacherHome() {
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        currentRoleId = 2;
        Setting* page = openSettings(true);
        tap(page->findChild<CusAppbar*>()->backButton());
        QTRY_COMPARE(f.route(), QString(RouteName::homePageTeacher));
        // A depth of 1 means that the settings page and whatever lay beneath it are gone, so going
        // back cannot lead to them.
        QCOMPARE(engine::navigator().depth(), 1);
    }

    // The keys are title keys of rows, except "deleteMyAccount", which stands for the delete link
    // because that is not among the page's rows.
    void eachRowOpensItsSheetOrPage_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("opens"); // the class of the sheet or page
        QTest::newRow("Language") << "Language"
                                  << "ChangeLanguage";
        QTest::newRow("Change password") << "Change password"
                                         << "ChangePassword";
        QTest::newRow("Biometrics") << "Biometrics"
                                    << "ChangeBiometrics";
        QTest::newRow("Privacy Policy") << "Privacy Policy"
                                        << "TermsAndPolicy";
        QTest::newRow("Terms & Conditions") << "Terms & Conditions"
                                            << "TermsAndPolicy";
        QTest::newRow("Logout") << "Logout"
                                << "LogoutBottomSheet";
        QTest::newRow("Delete My account") << "deleteMyAccount"
                                           << "DeleteAccountBottomSheet";
    }
    void eachRowOpensItsSheetOrPage() {
        QFETCH(QString, key);
        QFETCH(QString, opens);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        // The three loads are left unanswered, so what the tap opened cannot move on to another
        // state while it is examined.
        f.server.on(QStringLiteral("user/check_delete_my_account"), ScriptedReply::stalled());
        f.server.on(QStringLiteral("terms"), ScriptedReply::stalled());
        f.server.on(QStringLiteral("privacy_policy"), ScriptedReply::stalled());
        Setting* page = openSettings();
        // The cast gives both branches of the conditional one pointer type, since row() returns a
        // SettingItem.
        QWidget* target =
            key == u"deleteMyAccount" ? static_cast<QWidget*>(page->deleteLink()) : row(page, key);
        QVERIFY(target);
        tap(target);
        // An open sheet counts as the current page too, so one wait covers both the sheets and the
        // pushed page.
        QTRY_VERIFY(engine::navigator().currentPage() != page);
        QWidget* top = engine::navigator().currentPage();
        // The expected class name is matched against object names, so each of these sheets and the
        // page must carry its class name as its object name.
        QWidget* shown = top->objectName() == opens ? top : top->findChild<QWidget*>(opens);
        QVERIFY2(shown, qPrintable(top->metaObject()->className()));
        // Either an accessible name on the widget itself or at least one button inside it is
        // enough.
        QVERIFY(!shown->accessibleName().isEmpty() || !shown->findChildren<QAbstractButton*>().isEmpty());
    }

    // The language sheet marks the stored language (Arabic when none is stored).
    void theLanguageSheetMarksTheStoredLanguage_data() {
        // Languages are numbered from 1: English is 1 and Arabic is 2.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::newRow("none") << "" << 2;
        QTest::newRow("en") << "en" << 1;
        QTest::newRow("ar") << "ar" << 2;
    }
    void theLanguageSheetMarksTheStoredLanguage() {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        SettingsFixture f;
        // Without a stored language the key is not written at all, so the sheet meets a store that
        // lacks it.
        if (!stored.isEmpty())
            f.second->setValue(QStringLiteral("lang"), stored);
        ChangeLanguage* sheet = openSheet<ChangeLanguage>();
        QVERIFY(sheet);
        QCOMPARE(sheet->selectedLanguage(), selected);
        QVERIFY(sheet->option(selected)->isChecked());
        // With two options numbered 1 and 2, 3 - selected is the other one: 3 - 2 = 1 and 3 - 1 =
        // 2.
        QVERIFY(!sheet->option(3 - selected)->isChecked());
        QCOMPARE(sheet->option(1)->accessibleName(), QStringLiteral("English"));
    }

    // A choice switches the interface and closes the sheet before the server hears of it, once;
    // the language already in use is sent again.
    void aLanguageChoiceSwitchesClosesAndTellsTheServerOnce_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("code");
        QTest::newRow("to Arabic") << "en" << 2 << "ar";
        QTest::newRow("to English") << "ar" << 1 << "en";
        QTest::newRow("the same again") << "en" << 1 << "en";
    }
    // The order of the checks is the order of events: first the locale, then the closed sheet,
    // then the request. The stored values, the header and the redrawn page are looked at after
    // that.
    void aLanguageChoiceSwitchesClosesAndTellsTheServerOnce() {
        QFETCH(QString, stored);
        QFETCH(int, choice);
        QFETCH(QString, code);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        f.second->setValue(QStringLiteral("lang"), stored);
        f.server.on(QStringLiteral("change_language"),
                    ScriptedReply::json(200, SettingsFixture::envelope(true, {})));
        Setting* page = openSettings();
        tap(row(page, QStringLiteral("Language")));
        ChangeLanguage* sheet = topSheet<ChangeLanguage>();
        QVERIFY(sheet);
        tap(sheet->option(choice));
        // Read without a wait, so the interface must have switched within the click itself and not
        // after the sheet closed or the server answered.
        QCOMPARE(Translation::currentLocale()->language(),
                 code == u"ar" ? QLocale::Arabic : QLocale::English);
        QTRY_VERIFY(noOverlay());
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("change_language")).size(), 1);
        // The code is read back through both f.second and the storage's disk read, which must
        // agree.
        QCOMPARE(f.second->value(QStringLiteral("lang")).toString(), code);
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("lang")).toString(), code);
        // The request already carries the language chosen: with "en" stored and Arabic tapped, the
        // header must say "ar".
        QCOMPARE(f.server.requestsTo(QStringLiteral("change_language")).first().header("locale"),
                 code.toUtf8());
        // The page is drawn again in the language chosen.
        QTRY_COMPARE(page->layoutDirection(), code == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        // The row is still found by "Language" because its title key stays the same while the
        // shown text is translated. The lookup is repeated on each try, so it also works if the
        // page makes its rows anew.
        QTRY_COMPARE(row(page, QStringLiteral("Language"))->shownText(),
                     code == u"ar" ? QStringLiteral("اللغة") : QStringLiteral("Language"));
        // The wait above ends as soon as one request has come. A second could still follow, so the
        // count is read again after the fence.
        testing::fence(f.server);
        QCOMPARE(f.server.requestsTo(QStringLiteral("change_language")).size(), 1);
    }

    // The form's messages come under their fields, and nothing is sent.
    void thePasswordSheetShowsTheFormsMessages_data() {
        // Both lists are indexed by ChangePassword::Field from 0 to 2, the old password first. An
        // empty entry in "shown" means that the field must have no message.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        const QString required = QStringLiteral("The Password field is required");
        // With nothing typed, the first two fields are reported as required while the third stays
        // without a message.
        QTest::newRow("all empty") << QStringList{"", "", ""} << QStringList{required, required, ""};
        // "new1pass" and "NEW1pass" differ in case alone, so the form has to compare the two
        // exactly.
        QTest::newRow("repeat differs in case")
            << QStringList{"old1pass", "new1pass", "NEW1pass"}
            << QStringList{"", "", QStringLiteral("The Password doesn`t match")};
    }
    void thePasswordSheetShowsTheFormsMessages() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        ChangePassword* sheet = openSheet<ChangePassword>();
        QVERIFY(sheet);
        // The texts are typed key by key, not set, so the fields take them as they would from a
        // user.
        for (int i = 0; i < 3; ++i)
            QTest::keyClicks(sheet->field(ChangePassword::Field(i)), typed.at(i));
        tap(sheet->saveButton());
        for (int i = 0; i < 3; ++i) {
            QLabel* error = sheet->error(ChangePassword::Field(i));
            QTRY_COMPARE(error->text(), shown.at(i));
            // isVisibleTo asks whether the label itself is hidden below the sheet. A field without
            // a message must hide its label, not just leave it blank.
            QCOMPARE(error->isVisibleTo(sheet), !shown.at(i).isEmpty());
        }
        // An absent request proves something only after the server has had time to receive one, so
        // the fence comes before the check.
        testing::fence(f.server);
        QVERIFY(f.server.requestsTo(QStringLiteral("user/change_password")).isEmpty());
        // The sheet must still be open for the user to correct the fields.
        QVERIFY(topSheet<ChangePassword>());
    }

    // Each eye shows and hides its own field.
    void theEyeShowsAndHidesItsField() {
        SettingsFixture f;
        ChangePassword* sheet = openSheet<ChangePassword>();
        QVERIFY(sheet);
        // All three fields start hidden, which makes the later check of the old password
        // meaningful.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sheet->field(ChangePassword::Field(i))->echoMode(), QLineEdit::Password);
        tap(sheet->eye(ChangePassword::New));
        QCOMPARE(sheet->field(ChangePassword::New)->echoMode(), QLineEdit::Normal);
        // The old password stays hidden while the new one is shown, so an eye that switched all
        // the fields would fail here.
        QCOMPARE(sheet->field(ChangePassword::Old)->echoMode(), QLineEdit::Password);
        // The accessible name tells what the next tap will do: while the text is shown it offers
        // to hide it.
        QCOMPARE(sheet->eye(ChangePassword::New)->accessibleName(), QStringLiteral("Hide password"));
        tap(sheet->eye(ChangePassword::New));
        QCOMPARE(sheet->field(ChangePassword::New)->echoMode(), QLineEdit::Password);
    }

    // A change the server took closes the sheet; the next one starts empty. A refused one keeps
    // the sheet and its texts; a lost connection is said in it.
    void thePasswordSheetAfterTheServersAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("accepted") << "accepted" << true;
        QTest::newRow("refused") << "refused" << false;
        QTest::newRow("lost connection") << "offline" << false;
    }
    void thePasswordSheetAfterTheServersAnswer() {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        const QJsonObject user{{"id", 7}, {"first_name", "Noura"}, {"role_id", 3}};
        // A refusal comes with status 200 too; only the first argument of the envelope differs.
        // The sheet therefore has to go by the envelope and not by the HTTP status.
        f.server.on(QStringLiteral("user/change_password"),
                    ScriptedReply::json(200, SettingsFixture::envelope(answer == u"accepted", user, "Done")));
        if (answer == u"offline")
            f.goOffline();
        Setting* page = openSettings();
        tap(row(page, QStringLiteral("Change password")));
        ChangePassword* sheet = topSheet<ChangePassword>();
        QVERIFY(sheet);
        // QPointer turns null when the sheet is deleted, so its end can be waited for without
        // touching a dangling pointer.
        QPointer<ChangePassword> watched(sheet);
        // Field 0 gets the old password and fields 1 and 2 the same new one, so the form passes
        // and the request is made.
        for (int i = 0; i < 3; ++i)
            QTest::keyClicks(sheet->field(ChangePassword::Field(i)), i == 0 ? "old1pass" : "new1pass");
        tap(sheet->saveButton());
        if (closed) {
            // The overlay may be gone before the widget is deleted, so both are waited for. After
            // that topSheet cannot find the old sheet when the row is tapped again.
            QTRY_VERIFY(noOverlay());
            QTRY_VERIFY(!watched);
            tap(row(page, QStringLiteral("Change password")));
            ChangePassword* next = topSheet<ChangePassword>();
            QVERIFY(next);
            for (int i = 0; i < 3; ++i)
                QVERIFY(next->field(ChangePassword::Field(i))->text().isEmpty());
            return;
        }
        // Waits until the application is idle and the button can be tapped again, so the checks
        // below look at the sheet after the attempt has ended.
        QTRY_VERIFY(!engine::isBusy() && sheet->saveButton()->isEnabled());
        // An offline attempt leaves no request on the test server to count, so it is recognised by
        // its message; a refused one is recognised by its single request.
        if (answer == u"offline")
            QTRY_COMPARE(sheet->failure()->text(), QStringLiteral("No Internet connection"));
        else
            QTRY_COMPARE(f.server.requestsTo(QStringLiteral("user/change_password")).size(), 1);
        QVERIFY(watched && watched->isVisible());
        QCOMPARE(sheet->field(ChangePassword::Old)->text(), QStringLiteral("old1pass"));
        // The label inside the sheet is for the lost connection. After a refusal it stays hidden,
        // although the sheet is still open.
        QCOMPARE(sheet->failure()->isVisibleTo(sheet), answer == u"offline");
    }

    // The switches show the stored flags (on when none is stored) and store a flip at once; the
    // summary load leaves them.
    void theBiometricSwitchesStoreAtOnce() {
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        ChangeBiometrics* sheet = openSheet<ChangeBiometrics>();
        QVERIFY(sheet);
        // Nothing has been stored yet, so both switches must come up on by default.
        QVERIFY(sheet->faceSwitch()->isChecked());
        QVERIFY(sheet->fingerSwitch()->isChecked());
        QCOMPARE(sheet->faceSwitch()->accessibleName(), QStringLiteral("Face ID"));
        tap(sheet->faceSwitch());
        // The disk is read right after the tap with no wait, so the flip must be written within
        // the click and not when the sheet closes.
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("face")), QVariant(false));
        // Flipping one switch must not write the other's flag. The missing value still reads as on
        // when the sheet is opened again below.
        QVERIFY(f.storage->getFromDisk(QStringLiteral("finger")).isNull());
        engine::navigator().back();
        // The first sheet has to be gone before the next is opened, or topSheet could return the
        // old one.
        QTRY_VERIFY(noOverlay());
        // A second sign-in brings the summary in again, between the flip and the reopened sheet,
        // to show that it does not reset the stored flag.
        f.signInWith(SettingsFixture::noura());
        ChangeBiometrics* again = openSheet<ChangeBiometrics>();
        QVERIFY(!again->faceSwitch()->isChecked());
        QVERIFY(again->fingerSwitch()->isChecked());
    }

    void theLogoutSheet_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Dismmiss") << false;
    }
    void theLogoutSheet() {
        QFETCH(bool, confirm);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        f.server.on(QStringLiteral("logout"), ScriptedReply::json(200, SettingsFixture::envelope(true, {})));
        Setting* page = openSettings();
        tap(row(page, QStringLiteral("Logout")));
        LogoutBottomSheet* sheet = topSheet<LogoutBottomSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->okButton()->accessibleName(), QStringLiteral("OK"));
        // Either button closes the sheet, so the wait for the overlay is shared and only what
        // follows differs.
        tap(confirm ? sheet->okButton() : sheet->dismissButton());
        QTRY_VERIFY(noOverlay());
        if (confirm) {
            QTRY_COMPARE(f.route(), QString(RouteName::splash));
            // The token may be removed a little after the splash route is reached, so it has a
            // wait of its own.
            QTRY_VERIFY(!f.secret(QStringLiteral("token")));
            // Counted without a wait: the logout request must have reached the server by the time
            // the token is gone.
            QCOMPARE(f.server.requestsTo(QStringLiteral("logout")).size(), 1);
        } else {
            QCOMPARE(f.route(), QString(RouteName::setting));
            testing::fence(f.server);
            QVERIFY(f.server.requestsTo(QStringLiteral("logout")).isEmpty());
        }
    }

    // The deletion sheet asks as it opens; "OK" opens the sheet of the answer, and after a check
    // that failed says why with a retry instead of opening one.
    void theDeletionSheetFollowsTheCheck_data() {
        // "true" and "false" are the server's can_delete answers; "refused" and "offline" are
        // checks that bring no answer.
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("opens"); // "" for none
        QTest::newRow("may delete") << "true"
                                    << "DeleteAccountBottomSheetConf";
        QTest::newRow("payments due") << "false"
                                      << "CannotDeleteAccountBottomSheet";
        QTest::newRow("refused") << "refused"
                                 << "";
        QTest::newRow("lost connection") << "offline"
                                         << "";
    }
    void theDeletionSheetFollowsTheCheck() {
        QFETCH(QString, check);
        QFETCH(QString, opens);
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        // A check that once said yes: a failing one must not open the confirmation on that answer.
        f.drawer->canDelete = true;
        const bool answered = check == u"true" || check == u"false";
        // "refused" gives a false envelope with the message "Try later", while "false" gives a
        // true envelope whose can_delete is false. The first must show the failure and the second
        // must open the refusal sheet.
        f.server.on(QStringLiteral("user/check_delete_my_account"),
                    ScriptedReply::json(
                        200, SettingsFixture::envelope(
                                 answered, QJsonObject{{"can_delete", check == u"true"}}, "Try later")));
        Setting* page = openSettings();
        // The connection goes after the page has opened, so the request that fails is the check
        // made by the sheet.
        if (check == u"offline")
            f.goOffline();
        tap(page->deleteLink());
        DeleteAccountBottomSheet* sheet = topSheet<DeleteAccountBottomSheet>();
        QVERIFY(sheet);
        // "OK" has no effect while the check is running, so the tap must wait until it has either
        // loaded or failed.
        QTRY_VERIFY(f.drawer->deleteCheck.state.value().isLoaded() ||
                    f.drawer->deleteCheck.state.value().isFailed());
        tap(sheet->okButton());
        if (opens.isEmpty()) {
            QTRY_VERIFY(sheet->failure()->isVisibleTo(sheet));
            QCOMPARE(sheet->failure()->text(), check == u"offline" ? QStringLiteral("No Internet connection")
                                                                   : QStringLiteral("Try later"));
            QVERIFY(sheet->retryButton()->isVisibleTo(sheet));
            // The deletion sheet must still be the one on top, with no other sheet opened over it.
            QCOMPARE(topSheet<DeleteAccountBottomSheet>(), sheet);
            // Asked again, and answered this time.
            apiBaseUrl = f.server.baseUrl().toString();
            // Both failing rows go on here. The base address set above makes the server reachable
            // again after goOffline, and this reply takes the place of the refusal.
            f.server.on(
                QStringLiteral("user/check_delete_my_account"),
                ScriptedReply::json(200, SettingsFixture::envelope(true, QJsonObject{{"can_delete", true}})));
            tap(sheet->retryButton());
            QTRY_VERIFY(f.drawer->deleteCheck.state.value().isLoaded());
            // The message must be gone once the check has loaded, and the next "OK" must act on
            // the new answer and not on the earlier failure.
            QVERIFY(!sheet->failure()->isVisibleTo(sheet));
            tap(sheet->okButton());
            QVERIFY(topSheet<DeleteAccountBottomSheetConf>());
            return;
        }
        // Waits for the expected type alone, so a wrong sheet ends in null and fails below. The
        // cast gives both branches one pointer type.
        QWidget* next = opens == u"DeleteAccountBottomSheetConf"
                            ? static_cast<QWidget*>(topSheet<DeleteAccountBottomSheetConf>())
                            : topSheet<CannotDeleteAccountBottomSheet>();
        QVERIFY(next);
        if (auto* cannot = qobject_cast<CannotDeleteAccountBottomSheet*>(next)) {
            // "OK" closes the refusal and the deletion sheet beneath it.
            tap(cannot->okButton());
            QTRY_VERIFY(noOverlay());
            QCOMPARE(f.route(), QString(RouteName::setting));
            return;
        }
        // "Dismiss" closes the confirmation only; "OK" can be tapped again.
        auto* conf = qobject_cast<DeleteAccountBottomSheetConf*>(next);
        tap(conf->dismissButton());
        // Compares the pointers, so the deletion sheet must be the very one that was open before
        // and not a new copy.
        QTRY_COMPARE(topSheet<DeleteAccountBottomSheet>(), sheet);
        tap(sheet->okButton());
        conf = topSheet<DeleteAccountBottomSheetConf>();
        QVERIFY(conf);
        // The deletion itself gets its reply just before "yes" is tapped; the steps before this do
        // not need it.
        f.server.on(QStringLiteral("user/delete_my_account"),
                    ScriptedReply::json(200, SettingsFixture::envelope(true, {})));
        tap(conf->yesButton());
        QTRY_COMPARE(f.route(), QString(RouteName::splash));
        // Neither the overlay nor the token is waited for: both must be cleared by the time the
        // splash route shows.
        QVERIFY(noOverlay());
        QVERIFY(sessionToken.value().isEmpty());
    }

    // "OK" before the server has answered does nothing.
    void okBeforeTheAnswerDoesNothing() {
        SettingsFixture f;
        f.signInWith(SettingsFixture::noura());
        f.server.on(QStringLiteral("user/check_delete_my_account"), ScriptedReply::stalled());
        DeleteAccountBottomSheet* sheet = openSheet<DeleteAccountBottomSheet>();
        QVERIFY(sheet);
        QVERIFY(f.server.waitForRequests(2)); // the summary, then the check
        tap(sheet->okButton());
        // Gives a sheet opened by mistake the chance to appear before the top is examined.
        QCoreApplication::processEvents();
        QCOMPARE(topSheet<DeleteAccountBottomSheet>(), sheet);
        // An unfinished check is not a failed one, so no message may show either.
        QVERIFY(!sheet->failure()->isVisibleTo(sheet));
    }

    // The legal texts: the loader while the text comes, then the text with a paragraph at each line
    // break; a failed load says why with a retry, which loads it again.
    void theLegalTextFollowsItsLoad_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reply");
        // Two kinds by three replies make six rows, with names such as "terms success" and
        // "privacy offline".
        for (int kind : {1, 2})
            for (const char* reply : {"success", "refused", "offline"})
                QTest::addRow("%s %s", kind == 1 ? "terms" : "privacy", reply)
                    << kind << QString::fromLatin1(reply);
    }
    void theLegalTextFollowsItsLoad() {
        QFETCH(int, kind);
        QFETCH(QString, reply);
        SettingsFixture f;
        // Kind 1 loads the terms and kind 2 the privacy policy, the same numbers that the
        // TermsAndPolicy constructor takes.
        const QString path = kind == 1 ? QStringLiteral("terms") : QStringLiteral("privacy_policy");
        const QByteArray text = SettingsFixture::envelope(true, QStringLiteral("<b>One</b>\r\nTwo"));
        f.server.on(path, ScriptedReply::json(200, reply == u"refused"
                                                       ? SettingsFixture::envelope(false, {}, "Not now")
                                                       : text));
        if (reply == u"offline")
            f.goOffline();
        const QString title =
            kind == 1 ? QStringLiteral("Terms & Conditions") : QStringLiteral("Privacy Policy");
        engine::detach(nullptr, engine::navigator().push<TermsAndPolicy>(
                                    [title, kind] { return new TermsAndPolicy(title, kind); }));
        QWidget* page = engine::navigator().currentPage();
        if (reply != u"success") {
            QWidget* retry = nullptr;
            // The inner parentheses hold an assignment that is repeated on each try, so retry ends
            // up as the widget found by the last one.
            QTRY_VERIFY((retry = page->findChild<QWidget*>(QStringLiteral("legalRetry"))));
            QCOMPARE(page->findChild<QLabel*>(QStringLiteral("legalError"))->text(),
                     reply == u"offline" ? QStringLiteral("No Internet connection")
                                         : QStringLiteral("Not now"));
            QVERIFY(!page->findChild<QTextBrowser*>(QStringLiteral("legalText")));
            // Needed after goOffline, which leaves the application without a reachable server. The
            // refused rows pass through here as well, and for them the new reply is what matters.
            apiBaseUrl = f.server.baseUrl().toString();
            f.server.on(path, ScriptedReply::json(200, text));
            tap(retry);
        }
        // A first load that succeeded and a retried one meet here and must end in the same state.
        QTextBrowser* shown = nullptr;
        QTRY_VERIFY((shown = page->findChild<QTextBrowser*>(QStringLiteral("legalText"))));
        // The server sent "<b>One</b>\r\nTwo". The tag must be rendered and the "\r\n" must make
        // one break, not two, which gives "One\nTwo".
        QCOMPARE(shown->toPlainText(), QStringLiteral("One\nTwo"));
        QCOMPARE(shown->accessibleName(), title);
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("legalLoader")));
    }

    // The privacy policy right after the terms: the loader until its own text comes, never the terms.
    void thePrivacyPolicyNeverShowsTheTerms() {
        SettingsFixture f;
        f.server.on(QStringLiteral("terms"),
                    ScriptedReply::json(200, SettingsFixture::envelope(true, QStringLiteral("Terms"))));
        f.server.on(QStringLiteral("privacy_policy"), ScriptedReply::stalled());
        engine::detach(nullptr, engine::navigator().push<TermsAndPolicy>([] {
            return new TermsAndPolicy(QStringLiteral("Terms & Conditions"), 1);
        }));
        QWidget* terms = engine::navigator().currentPage();
        // The terms must be fully loaded before going back, or there would be no earlier text that
        // could turn up on the next page.
        QTRY_VERIFY(terms->findChild<QTextBrowser*>(QStringLiteral("legalText")));
        engine::navigator().back();
        QTRY_VERIFY(engine::navigator().currentPage() != terms);
        engine::detach(nullptr, engine::navigator().push<TermsAndPolicy>(
                                    [] { return new TermsAndPolicy(QStringLiteral("Privacy Policy"), 2); }));
        QWidget* privacy = engine::navigator().currentPage();
        QVERIFY(qobject_cast<TermsAndPolicy*>(privacy));
        // The two requests are the terms and the policy, so the second load has started and is
        // held by the stalled reply.
        QVERIFY(f.server.waitForRequests(2));
        // Lets pending updates run, so that an old text would have had its chance to show before
        // the two checks.
        QCoreApplication::processEvents();
        QVERIFY(privacy->findChild<QWidget*>(QStringLiteral("legalLoader")));
        QVERIFY(!privacy->findChild<QTextBrowser*>(QStringLiteral("legalText")));
    }

    // A link in the server's text leaves only as a web address.
    void aLinkInTheTextLeavesOnlyAsAWebAddress_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://vask.test/privacy" << true;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
    }
    void aLinkInTheTextLeavesOnlyAsAWebAddress() {
        QFETCH(QString, href);
        QFETCH(bool, opened);
        SettingsFixture f;
        // The href of the row is placed in the anchor, so the text that loads holds the same link
        // that is followed below.
        f.server.on(QStringLiteral("privacy_policy"),
                    ScriptedReply::json(200, SettingsFixture::envelope(
                                                 true, QStringLiteral("<a href=\"%1\">link</a>").arg(href))));
        engine::detach(nullptr, engine::navigator().push<TermsAndPolicy>(
                                    [] { return new TermsAndPolicy(QStringLiteral("Privacy Policy"), 2); }));
        QWidget* page = engine::navigator().currentPage();
        QTextBrowser* shown = nullptr;
        QTRY_VERIFY((shown = page->findChild<QTextBrowser*>(QStringLiteral("legalText"))));
        // The signal is emitted directly, which spares finding the link's position in the laid-out
        // text. What is tested is the page's handling of the address, not the click on the text.
        emit shown->anchorClicked(QUrl(href));
        // Read without a wait, so the page must decide within the signal whether the address
        // leaves.
        QCOMPARE(f.opened.size(), opened ? 1 : 0);
    }
};

// Makes the QApplication and runs the slots. The moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(SettingsPages)
#include "tst_settings_pages.moc"
